/*
 * Turns the current language into file names, folders and texts by looking up one table row. The
 * getters read the language at each call, so a change made by getLanguageFromHardware shows in the
 * next call, but strings fetched earlier stay as they were.
 */
#include "main/framework/Localization.h"

#include "platform/Os.h"

namespace game {
namespace {

struct LanguageNames {
    const char* word;
    const char* luaFile;
    const char* saveGameComment;
    const char* moviePath;
};

// The rows follow the values of Language, so German, 4, takes the last. A new language needs its
// enum value, its row here and a higher kLanguageCount together.
constexpr LanguageNames kNames[kLanguageCount] = {
    {"english", "lua_english.res", "Save Game", "loc/movies/english"},
    {"french", "lua_french.res", "Save Game", "loc/movies/french"},
    {"spanish", "lua_spanish.res", "Save Game", "loc/movies/spanish"},
    {"italian", "lua_italian.res", "Save Game", "loc/movies/italian"},
    {"german", "lua_german.res", "Gespeichertes Spiel", "loc/movies/german"},
};

Language languageFor(platform::ConsoleLanguage setting) {
    switch (setting) {
    case platform::ConsoleLanguage::German: return Language::German;
    case platform::ConsoleLanguage::French: return Language::French;
    case platform::ConsoleLanguage::Spanish: return Language::Spanish;
    case platform::ConsoleLanguage::Italian: return Language::Italian;
    default: return Language::English;
    }
}

}  // namespace

// Ready before any dynamic initialisation, already set to German.
constinit Localization Localization::sm_localization;

const char* Localization::getLanguageString() const {
    return kNames[getLanguageIndex()].word;
}

const char* Localization::getLocalizedLuaResourceFile() const {
    return kNames[getLanguageIndex()].luaFile;
}

const char* Localization::getSaveGameComment1() const {
    return kNames[getLanguageIndex()].saveGameComment;
}

const char* Localization::getMoviePath() const {
    return kNames[getLanguageIndex()].moviePath;
}

void Localization::getLanguageFromHardware() {
    language = languageFor(platform::OSGetLanguage());
}

}  // namespace game
