/*
 * Measures time in a tree of named timers, of which the one on top of the stack is running.
 * Starting or stopping a timer books the ticks since the previous booking to the one that was
 * running, so each holds its own time without its children's; tally adds those up for the report.
 * All timers write to the history slot that s_frameIndex selects. The stack and clock are set up
 * by the first call of root, which must come before any start or stop.
 */
#include "elem/kesh/util/ProfileTimer.h"

#include "elem/kesh/util/Debug.h"
#include "elem/kesh/util/FixedVector.h"
#include "elem/kesh/util/Timer.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <utility>

namespace kesh {
namespace {

constexpr int kReportLabelWidth = 40;
constexpr int kReportIndent = 2;

constinit ProfileTimer* s_rootTimer = nullptr;
constinit int s_frameIndex = 0;
constinit platform::Ticks s_lastTime = 0;
constinit FixedVector<ProfileTimer*, ProfileTimer::kMaxDepth> s_timerStack;

void summarise(ProfileTimer::History& history) {
    history.minimum = std::ranges::min(history.frames);
    history.maximum = std::ranges::max(history.frames);
    history.total = std::reduce(history.frames.begin(), history.frames.end());
}

std::string reportLabel(int indent, const char* name) {
    return std::string(indent, ' ') + name + ':';
}

void appendLine(std::string& text, int indent, const char* name, const ProfileTimer::History& history) {
    const auto milliseconds = [](platform::Ticks ticks) { return static_cast<float>(ticks) * TICKS_TO_MS; };
    std::string label = reportLabel(indent, name);
    // Pads short labels only; a longer one stays whole and pushes its figures to the right.
    label.resize(std::max<std::size_t>(label.size(), kReportLabelWidth), ' ');
    text += label;
    text += FString<64>::formatted("%9.3f%9.3f%9.3f\n", milliseconds(history.total) / ProfileTimer::kHistoryFrames,
                                   milliseconds(history.minimum), milliseconds(history.maximum))
                .view();
}

}  // namespace

ProfileTimer& ProfileTimer::root() {
    if (!s_rootTimer) {
        s_rootTimer = new ProfileTimer("root", nullptr);
        // Root stays at the bottom of the stack, so there is a timer to go back to when another
        // stops.
        s_timerStack = {s_rootTimer};
        s_lastTime = CycleTimer::readRDTSC();
    }
    return *s_rootTimer;
}

ProfileTimer* ProfileTimer::get(const char* path) {
    ProfileTimer* timer = &root();
    for (std::string_view rest = path; !rest.empty();) {
        const std::string_view segment = rest.substr(0, rest.find('.'));
        timer = timer->findOrMakeChild(Name(segment));
        // Drops the segment and its dot; the last segment has no dot, hence the limit. An empty
        // path gives root itself.
        rest.remove_prefix(std::min(segment.size() + 1, rest.size()));
    }
    return timer;
}

ProfileTimer* ProfileTimer::findOrMakeChild(const Name& childName) {
    // Children are kept sorted by name, so this is either the child or the place to insert it.
    auto place = std::ranges::find_if(children, [&](const auto& child) { return child->name >= childName; });
    if (place == children.end() || (*place)->name != childName)
        place = children.emplace(place, new ProfileTimer(childName, this));
    return place->get();
}

// Expects root to be the running timer, since the time up to now is booked to it whatever is on
// the stack.
void ProfileTimer::newFrame() {
    root().finish();
    // Moves on only after the booking, which belongs to the old slot. The new slot still has the
    // figures of kHistoryFrames frames ago until the reset empties it throughout the tree.
    s_frameIndex = (s_frameIndex + 1) % kHistoryFrames;
    root().reset();
}

int ProfileTimer::getFrameIndex() {
    return s_frameIndex;
}

void ProfileTimer::cleanUp() {
    delete std::exchange(s_rootTimer, nullptr);
}

void ProfileTimer::start() {
    s_timerStack.back()->finish();
    if (!s_timerStack.push_back(this))
        die("Profile timers are nested too deeply at \"%s\".", getName());
}

void ProfileTimer::stop() {
    // Timers must stop in the reverse order of starting, and root cannot be stopped.
    if (s_timerStack.size() == 1 || s_timerStack.back() != this)
        die("Profile timer \"%s\" is not the running one.", getName());
    finish();
    s_timerStack.pop_back();
}

void ProfileTimer::finish() {
    const platform::Ticks now = CycleTimer::readRDTSC();
    // Moving the clock to now as it is read leaves no gap between bookings and counts no tick
    // twice. Adding lets a timer run several times in a frame.
    own.frames[s_frameIndex] += now - std::exchange(s_lastTime, now);
}

void ProfileTimer::reset() {
    own.frames[s_frameIndex] = 0;
    for (const auto& child : children)
        child->reset();
}

void ProfileTimer::tally() {
    inclusive.frames = own.frames;
    for (const auto& child : children) {
        // Must come first, as the child's inclusive times are read next.
        child->tally();
        for (int frame = 0; frame < kHistoryFrames; ++frame)
            inclusive.frames[frame] += child->inclusive.frames[frame];
    }
    summarise(own);
    summarise(inclusive);
}

std::string ProfileTimer::report() {
    root().tally();
    std::string text;
    root().appendReport(text, 0);
    return text;
}

void ProfileTimer::appendReport(std::string& text, int indent) const {
    // Leaves out a whole branch that used no time in the history.
    if (inclusive.total == 0)
        return;
    if (children.empty()) {
        appendLine(text, indent, name, own);
        return;
    }
    text += reportLabel(indent, name) + '\n';
    for (const auto& child : children)
        child->appendReport(text, indent + kReportIndent);
    // With 2 ms of its own and 3 ms in its children, a timer shows 2 as other and 5 as total.
    appendLine(text, indent + kReportIndent, "other", own);
    appendLine(text, indent + kReportIndent, "total", inclusive);
}

}  // namespace kesh
