/*
 * Lets Lua scripts drive the music system, play sounds and set the ducking. Each binding reads its
 * arguments from the Lua stack, forwards them and returns how many results it pushed. The music
 * bindings are registered through a wrapper that looks at a debug option on every call; the sound
 * bindings are not, so they work whatever the option says.
 */
#include "elem/vorn/audio/AudioBindings.h"

#include "elem/kesh/util/DebugOption.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/AudioDucker.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/Lua.h"

namespace vorn {
namespace {

constexpr float kDefaultStopSeconds = 0.25f;

/// The levels declare the same option.
kesh::DebugOption s_backgroundMusic("background music", 1, 0, 2);

int loadMusicThemes(lua_State* lua) {
    if (const char* table = lua_totext(lua, 1))
        DynamicMusic::loadThemes(table);
    return 0;
}

int unloadMusicTheme(lua_State* lua) {
    if (const char* theme = lua_totext(lua, 1))
        DynamicMusic::unloadTheme(theme);
    return 0;
}

int unloadAllMusicThemes(lua_State*) {
    DynamicMusic::unloadAllThemes();
    return 0;
}

int playMusicTheme(lua_State* lua) {
    // The text is passed on unchecked, so DynamicMusic decides what a missing name means.
    DynamicMusic::playTheme(lua_totext(lua, 1));
    return 0;
}

int endMusicTheme(lua_State*) {
    DynamicMusic::endTheme();
    return 0;
}

int stopMusic(lua_State* lua) {
    // Only a missing or non-numeric argument gets the default; an explicit 0 is passed on.
    DynamicMusic::stopMusic(lua_isnumber(lua, 1) ? lua_tofloat(lua, 1) : kDefaultStopSeconds);
    return 0;
}

int setMusicVolume(lua_State* lua) {
    DynamicMusic::setVolume(lua_tofloat(lua, 1), lua_tofloat(lua, 2));
    return 0;
}

int isMusicPlaying(lua_State* lua) {
    // No result reads as nil in Lua, which is also what scripts get while music is off. Scripts
    // should test for truth, since nil does not equal false.
    if (!DynamicMusic::isPlaying())
        return 0;
    lua_pushboolean(lua, true);
    return 1;
}

// The binding is a template argument because Lua wants a plain function pointer; each
// instantiation is one.
template <lua_CFunction Function>
int whileMusicIsOn(lua_State* lua) {
    return s_backgroundMusic ? Function(lua) : 0;
}

int playSound(lua_State* lua) {
    if (const char* name = lua_totext(lua, 1))
        Sound::playAndRelease(findResource<plim::SoundDataResource>(name));
    return 0;
}

int setDucking(lua_State* lua) {
    setDuckingParameters(lua_tofloat(lua, 1), lua_tofloat(lua, 2), lua_tofloat(lua, 3));
    return 0;
}

}  // namespace

void luaopen_music(lua_State* lua) {
    lua_register(lua, "load_music_themes", whileMusicIsOn<loadMusicThemes>);
    lua_register(lua, "unload_music_theme", whileMusicIsOn<unloadMusicTheme>);
    lua_register(lua, "unload_all_music_themes", whileMusicIsOn<unloadAllMusicThemes>);
    lua_register(lua, "play_music_theme", whileMusicIsOn<playMusicTheme>);
    lua_register(lua, "end_music_theme", whileMusicIsOn<endMusicTheme>);
    lua_register(lua, "stop_music", whileMusicIsOn<stopMusic>);
    lua_register(lua, "set_music_volume", whileMusicIsOn<setMusicVolume>);
    lua_register(lua, "is_music_playing", whileMusicIsOn<isMusicPlaying>);
}

void luaopen_sound(lua_State* lua) {
    lua_register(lua, "play_sound", playSound);
    lua_register(lua, "set_ducking_parameters", setDucking);
}

}  // namespace vorn
