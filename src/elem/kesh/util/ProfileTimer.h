// Named timers for profiling, with a history of ten frames. Main thread only.
#pragma once

#include "elem/kesh/util/FString.h"
#include "platform/Clock.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kesh {

/// A node in the tree of timers. Every moment is charged to exactly one of them, the innermost that is running or else
/// the root, so the own ticks of a frame add up to its length.
class ProfileTimer {
public:
    static constexpr int kHistoryFrames = 10;
    /// How many timers can run inside each other, the root included; one more is fatal.
    static constexpr int kMaxDepth = 20;

    struct History {
        std::array<platform::Ticks, kHistoryFrames> frames{};  ///< a ring, indexed by getFrameIndex
        // As of the last tally:
        platform::Ticks minimum = 0;
        platform::Ticks maximum = 0;
        platform::Ticks total = 0;
    };

    /// The timer of a dotted path such as "render.opaque", made on first use. Each name is cut to 63 characters.
    static ProfileTimer* get(const char* path);
    /// Moves on to the next frame of the history, and clears it.
    static void newFrame();
    static int getFrameIndex();
    /// Tallies the tree and formats its times per frame in milliseconds: average, minimum and maximum.
    static std::string report();
    /// Deletes every timer.
    static void cleanUp();

    void start();
    /// This must be the innermost running timer.
    void stop();
    /// Takes the time since the last timer event, and goes on running.
    void finish();
    /// Clears the current frame of this timer and all below it.
    void reset();
    /// Works out the inclusive times and the summaries of this timer and all below it.
    void tally();

    const char* getName() const { return name; }
    ProfileTimer* getParent() const { return parent; }
    const History& getOwn() const { return own; }
    /// With all the timers below, as of the last tally.
    const History& getInclusive() const { return inclusive; }

private:
    using Name = FString<64>;

    ProfileTimer(const Name& name, ProfileTimer* parent) : name(name), parent(parent) {}

    static ProfileTimer& root();
    ProfileTimer* findOrMakeChild(const Name& childName);
    void appendReport(std::string& text, int indent) const;

    Name name;
    ProfileTimer* parent;
    std::vector<std::unique_ptr<ProfileTimer>> children;  ///< sorted by name
    History own;
    History inclusive;
};

}  // namespace kesh
