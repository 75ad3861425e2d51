/*
 * Builds themes from Lua tables and walks them from segment to segment, putting each segment
 * entered on the music stream's queue. A theme's place in that walk is `current`: `start` and both
 * forms of `doTransition` move it, and null means that the theme has nothing more to add. Nothing
 * here looks at how much is queued, so the caller decides when to take a step.
 */
#include "elem/vorn/audio/DynamicTheme.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/audio/Streaming.h"
#include "elem/vorn/script/ConfigTable.h"

namespace vorn {
namespace {

using kesh::PathString;

// The result points into `names`, and stays good only while that list is unchanged.
const std::string* pickFrom(const std::vector<std::string>& names) {
    return names.empty() ? nullptr : &names[kesh::irand(static_cast<std::uint32_t>(names.size()))];
}

std::vector<std::string> readTransitions(const ConfigTable& table) {
    std::vector<std::string> names;
    // The count of names read so far gives the next number, so the list ends at the first gap:
    // after transition_to1 and transition_to2, a transition_to4 is not read.
    while (const char* name = table.getString(PathString::formatted("transition_to%zu", names.size() + 1), nullptr))
        names.emplace_back(name);
    return names;
}

// `path` is that of a theme or of a segment, as both can hold such rules. Several rules for one
// theme add up to a single list to pick from. The first rule that is missing or lacks `to_theme`
// ends the reading.
ThemeChangeRules readThemeChanges(const char* path) {
    ThemeChangeRules rules;
    ConfigTable rule;
    for (int index = 1; rule.findTable(PathString::formatted("%s.on_change_theme%d", path, index)); ++index) {
        const char* theme = rule.getString("to_theme", nullptr);
        if (!theme)
            break;
        for (std::string& segment : readTransitions(rule))
            rules.add(theme, std::move(segment));
    }
    return rules;
}

// False ends the theme's list of segments: there is no table, no id or resource, or the id is one
// that an earlier segment has.
bool readSegment(const char* path, DynamicTheme& theme) {
    ConfigTable table;
    if (!table.findTable(path))
        return false;
    const char* id = table.getString("id", nullptr);
    const char* resource = table.getString("resource", nullptr);
    DynamicSegment* segment = id && resource ? theme.createSegment(id, resource) : nullptr;
    if (!segment)
        return false;
    segment->transitions = readTransitions(table);
    segment->themeChanges = readThemeChanges(path);
    return true;
}

}  // namespace

const std::string* ThemeChangeRules::pick(std::string_view theme) const {
    const auto found = entries.find(theme);
    return found != entries.end() ? pickFrom(found->second) : nullptr;
}

const std::string* DynamicSegment::getRandomTransition() const {
    return pickFrom(transitions);
}

std::unique_ptr<DynamicTheme> DynamicTheme::load(const char* path) {
    ConfigTable table;
    const char* id = table.findTable(path) ? table.getString("id", nullptr) : nullptr;
    if (!id)
        return nullptr;

    auto theme = std::make_unique<DynamicTheme>(id);
    if (table.getBool("fade_transition", false))
        theme->setFadeTransitions(table.getFloat("fade_out", 0), table.getFloat("fade_in", 0));
    theme->themeChanges = readThemeChanges(path);
    for (int index = 1; readSegment(PathString::formatted("%s.segment%d", path, index), *theme);)
        ++index;
    // Read after the segments, since `setStart` and `setEnd` look the name up among those that
    // exist.
    if (const char* start = table.getString("theme_start", nullptr))
        theme->setStart(start);
    if (const char* end = table.getString("theme_end", nullptr))
        theme->setEnd(end);
    return theme;
}

DynamicSegment* DynamicTheme::createSegment(const std::string& segmentName, std::string resource) {
    const auto [place, added] = segments.try_emplace(segmentName, DynamicSegment{std::move(resource)});
    // Pointers to segments can be kept, because a map does not move its elements when others are
    // added.
    if (!startSegment)
        startSegment = &place->second;
    return added ? &place->second : nullptr;
}

const DynamicSegment* DynamicTheme::findSegment(std::string_view segmentName) const {
    const auto found = segments.find(segmentName);
    return found != segments.end() ? &found->second : nullptr;
}

void DynamicTheme::setStart(std::string_view segmentName) {
    if (const DynamicSegment* segment = findSegment(segmentName))
        startSegment = segment;
}

void DynamicTheme::setEnd(std::string_view segmentName) {
    if (const DynamicSegment* segment = findSegment(segmentName))
        endSegment = segment;
}

void DynamicTheme::setFadeTransitions(float outSeconds, float inSeconds) {
    fades = true;
    fadeOutTime = outSeconds;
    fadeInTime = inSeconds;
}

// Without a segment the place in the theme stays as it was, so a transition to an unknown name is
// followed by another pick at the caller's next step.
void DynamicTheme::enter(const DynamicSegment* segment) {
    if (!segment)
        return;
    current = segment;
    streaming::queue(segment->getResource().c_str());
}

void DynamicTheme::start() {
    enter(startSegment);
    if (startSegment)
        streaming::play(0);
}

void DynamicTheme::end() {
    // `enter` makes the end segment current; clearing that afterwards means that nothing follows
    // it. A theme without an end segment is simply done.
    enter(endSegment);
    current = nullptr;
}

// On false the current segment is kept, so that its rules can still choose how the next theme is
// entered. A segment without transitions is the last one: the theme is then done, and the result
// is true.
bool DynamicTheme::doTransition() {
    const std::string* next = current ? current->getRandomTransition() : nullptr;
    if (!next)
        current = nullptr;
    else if (*next == kPreviousTheme)
        return false;
    else
        enter(findSegment(*next));
    return true;
}

void DynamicTheme::doTransition(DynamicTheme* from) {
    const std::string* entry = nullptr;
    // The rules of the segment being left go before those of its whole theme, which count only
    // when the segment has none for this theme.
    if (from && !from->done()) {
        entry = from->current->getTransitionSegmentID(name);
        if (!entry)
            entry = from->themeChanges.pick(name);
    }
    const DynamicSegment* segment = entry ? findSegment(*entry) : startSegment;
    // Cleared before `enter`, so that the new segment stays current even if `from` is this theme.
    if (segment && from)
        from->current = nullptr;
    enter(segment);
}

}  // namespace vorn
