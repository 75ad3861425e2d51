// Music themes: segments, each a track of the stream archive, and the rules by which one leads to another.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

/// Stands for the theme that played before, as a transition or as the name of a theme.
inline constexpr char kPreviousTheme[] = "[previous_theme]";

/// For each theme that may come next, the segments of that theme by which it may be entered.
class ThemeChangeRules {
public:
    void add(const std::string& theme, std::string segment) { entries[theme].push_back(std::move(segment)); }
    /// One of them at random; null when there is none.
    const std::string* pick(std::string_view theme) const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> entries;
};

struct DynamicSegment {
    const std::string& getResource() const { return resource; }
    bool hasTransitions() const { return !transitions.empty(); }
    /// Both give null when there is nothing to choose from.
    const std::string* getRandomTransition() const;
    const std::string* getTransitionSegmentID(std::string_view theme) const { return themeChanges.pick(theme); }

    std::string resource;
    std::vector<std::string> transitions;  ///< the segments that may follow; a repeat makes one more likely
    ThemeChangeRules themeChanges;
};

/// Each step queues a segment on the music stream. A step to a segment that does not exist queues nothing.
class DynamicTheme {
public:
    /// Reads the Lua table at `path`. Null when there is none, or it has no "id".
    static std::unique_ptr<DynamicTheme> load(const char* path);

    explicit DynamicTheme(std::string name) : name(std::move(name)) {}

    /// Null when the name is taken. The first segment is the start, until `setStart` names another.
    DynamicSegment* createSegment(const std::string& segmentName, std::string resource);
    /// Both ignore a name that no segment has.
    void setStart(std::string_view segmentName);
    void setEnd(std::string_view segmentName);
    void setFadeTransitions(float outSeconds, float inSeconds);

    const std::string& getName() const { return name; }
    bool usesFades() const { return fades; }
    /// Both are 0 without fades.
    float getFadeOutTime() const { return fadeOutTime; }
    float getFadeInTime() const { return fadeInTime; }

    /// Queues the start segment and lets the stream play.
    void start();
    void end();
    /// Moves on to one of the current segment's transitions. False when that is `kPreviousTheme`.
    bool doTransition();
    /// Enters this theme as the rules of `from`, which may be null, would have it, or else by the start segment.
    void doTransition(DynamicTheme* from);
    bool done() const { return !current; }

private:
    const DynamicSegment* findSegment(std::string_view segmentName) const;
    void enter(const DynamicSegment* segment);

    std::string name;
    std::map<std::string, DynamicSegment, std::less<>> segments;
    const DynamicSegment* startSegment = nullptr;
    const DynamicSegment* endSegment = nullptr;
    const DynamicSegment* current = nullptr;
    ThemeChangeRules themeChanges;
    bool fades = false;
    float fadeOutTime = 0;
    float fadeInTime = 0;
};

}  // namespace vorn
