/*
 * Turns failed lookups into harmless results: a missing table becomes an empty one and a missing
 * sound plays nothing, so callers need no checks of their own.
 */
#include "main/minigames/MiniGameTables.h"

#include "elem/kesh/math/Random.h"
#include "elem/records/MixingChannel.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/Lua.h"

namespace game {
namespace {

vorn::ConfigTable emptyTable() {
    // lua_newtable leaves the table on top of the Lua stack, so nothing may be pushed before the
    // ConfigTable is built from it.
    lua_newtable(vorn::g_LuaState);
    return {vorn::g_LuaState, true};
}

}  // namespace

vorn::ConfigTable tableOrEmpty(const char* path) {
    vorn::ConfigTable table;
    return table.findTable(path) ? table : emptyTable();
}

vorn::ConfigTable subTableOrEmpty(const vorn::ConfigTable& parent, const char* name) {
    vorn::ConfigTable table(parent);
    return table.findSubTable(name) ? table : emptyTable();
}

void playDialogLine(const char* name) {
    if (const auto* line = vorn::findResource<plim::SoundDataResource>(name))
        vorn::Sound::playAndRelease(line, plim::DialogChannel);
}

void playRandomDialogLine(std::span<const char* const> names) {
    // An empty list has no index to draw; three names give 0, 1 or 2.
    if (!names.empty())
        playDialogLine(names[kesh::irand(static_cast<std::uint32_t>(names.size()))]);
}

}  // namespace game
