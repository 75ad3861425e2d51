// The Lua globals through which scripts control music and sound.
#pragma once

struct lua_State;

namespace vorn {

/// load_music_themes, unload_music_theme, unload_all_music_themes, play_music_theme, end_music_theme, stop_music,
/// set_music_volume and is_music_playing. They do nothing while the debug option "background music" is off.
void luaopen_music(lua_State* lua);

/// play_sound and set_ducking_parameters.
void luaopen_sound(lua_State* lua);

}  // namespace vorn
