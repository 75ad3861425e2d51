// The game's language, and the names and texts that follow from it.
#pragma once

namespace game {

enum class Language { English = 0, French = 1, Spanish = 2, Italian = 3, German = 4 };

inline constexpr int kLanguageCount = 5;

/// The game runs in German: nothing in it asks the console.
class Localization {
public:
    static Localization& getLocalization() { return sm_localization; }

    Language getLanguage() const { return language; }
    int getLanguageIndex() const { return static_cast<int>(language); }
    /// The word that localised file names carry, such as "german".
    const char* getLanguageString() const;
    const char* getLuaLanguageString() const { return getLanguageString(); }
    const char* getLocalizedLuaResourceFile() const;
    /// What the console's card manager shows under the game's name.
    const char* getSaveGameComment1() const;
    /// The folder of the movies, without a closing slash.
    const char* getMoviePath() const;

    /// Takes the console's language; English for one that the game lacks.
    void getLanguageFromHardware();

private:
    static Localization sm_localization;

    Language language = Language::German;
};

}  // namespace game
