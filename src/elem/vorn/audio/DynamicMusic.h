// The dynamic music player: themes of segments, described in Lua, played as endless varying sequences.
#pragma once

namespace vorn {

class DynamicMusic {
public:
    /// Starts the player's task on the system scheduler.
    static void init();
    /// Takes the player's task off the scheduler, so that it no longer sets the stream's volume; `init` puts it back.
    static void terminate();

    /// Reads `theme1`, `theme2`... of the Lua table at that path; a theme that is loaded already stays as it is.
    /// False when there is no such table.
    static bool loadThemes(const char* table);
    /// The theme can no longer be asked for by name, but plays on if it is playing.
    static void unloadTheme(const char* name);
    /// `unloadTheme` for each theme of the table.
    static void unloadThemes(const char* table);
    /// What is queued plays out, and nothing follows it.
    static void unloadAllThemes();

    /// Changes to the theme when the queue runs low or, if the current theme fades, once it has faded out.
    /// "[previous_theme]" names the one that played before.
    static void playTheme(const char* name);
    /// Finishes with the current theme's end segment.
    static void endTheme();
    static void stopMusic(float fadeSeconds);
    static void setVolume(float decibels, float fadeSeconds);

    static bool isPlaying();
    /// Null when there is none.
    static const char* currentTheme();
};

}  // namespace vorn
