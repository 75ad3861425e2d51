/*
 * Turns each table entry of the Lua global `ui` into a hidden screen quad and keeps the action
 * button's texture in step with the targeter. `init` reads the entries into two stores keyed by
 * name, one for the texture data and one for the quads. `update` looks the action button up in
 * both, so a button that either store lacks is left alone. `uninit` destroys the quads, while the
 * texture data stays for the next `init` and is freed at process exit.
 */
#include "main/hud/LUI.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/vorn/script/LuaHost.h"
#include "main/hud/InGameHUD.h"
#include "main/player/Targeter.h"

#include <lua.hpp>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace game {
namespace {

// Keys are cut to this length before they are stored, so two names that agree in their first 79
// characters share one entry.
constexpr std::size_t kMaxNameLength = 79;

/// Every indexed quad made since the last `uninit`, and by name the last one of each name.
struct QuadRegistry {
    std::vector<std::unique_ptr<IndexedUIQuad>> owned;
    std::unordered_map<std::string, IndexedUIQuad*> byName;
};

// The registry object is allocated on first use and never destroyed, so it stays usable even while
// other statics are being torn down.
QuadRegistry& indexedQuads() {
    static auto* registry = new QuadRegistry;
    return *registry;
}

std::unordered_map<std::string, std::unique_ptr<WendleQuadData>>& s_quadData() {
    static auto* data = new std::unordered_map<std::string, std::unique_ptr<WendleQuadData>>;
    return *data;
}

std::string cutName(std::string_view name) {
    return std::string(name.substr(0, kMaxNameLength));
}

/// The keys of an entry that give the texture of an action code.
struct CodeTexture {
    const char* key;
    int code;
};
constexpr CodeTexture kCodeTextures[] = {
    {"actionDoorTexture", 1},   {"actionDeployTexture", 2}, {"actionPushTexture", 4},
    {"actionPickupTexture", 6}, {"actionTalkTexture", 7},   {"actionOtherTexture", 9},
};

/// The origin numbers of the table, as the screen's origins.
int originOf(int value) {
    // Numbers other than 1 to 4 pass through, so an entry may also give a screen origin directly:
    // 2 becomes 33, but 18 stays 18.
    switch (value) {
    case 1: return 34;
    case 2: return 33;
    case 3: return 18;
    case 4: return 3;
    default: return value;
    }
}

// Reads from the table on top of the stack and leaves the stack as it was. A missing field counts
// as 0, and text that Lua can convert to a number is accepted.
float numberField(lua_State* state, const char* key) {
    lua_getfield(state, -1, key);
    const float value = lua_isnumber(state, -1) ? static_cast<float>(lua_tonumber(state, -1)) : 0.0f;
    lua_pop(state, 1);
    return value;
}

std::string stringField(lua_State* state, const char* key) {
    lua_getfield(state, -1, key);
    // The text is copied before the pop, since Lua keeps the pointer good only while the value is
    // on the stack.
    std::string value = lua_isstring(state, -1) ? lua_tostring(state, -1) : "";
    lua_pop(state, 1);
    return value;
}

/// The key at `index` as text; a copy, so that converting a number leaves `lua_next` its key.
std::string keyText(lua_State* state, int index) {
    lua_pushvalue(state, index);
    std::string text = lua_isstring(state, -1) ? lua_tostring(state, -1) : "";
    lua_pop(state, 1);
    return text;
}

void freeQuadData() {
    s_quadData().clear();
}

}  // namespace

IndexedUIQuad::IndexedUIQuad(const char* name, float x, float y, float width, float height, const char* texture,
                             int origin, const kesh::Vec2f& originVector)
    : UIQuad(x, y, width, height, texture, origin, originVector) {
    QuadRegistry& registry = indexedQuads();
    // Ownership passes to the registry inside the constructor, so an indexed quad must be made
    // with `new` and never deleted by its maker.
    registry.owned.emplace_back(this);
    registry.byName[cutName(name ? name : "")] = this;
}

IndexedUIQuad* IndexedUIQuad::find(const kesh::FString<80>& name) {
    const auto& byName = indexedQuads().byName;
    const auto found = byName.find(name.c_str());
    return found == byName.end() ? nullptr : found->second;
}

WendleQuadData::WendleQuadData(const char* text) : name(cutName(text ? text : "")) {}

WendleQuadData* WendleQuadData::make(const char* text) {
    auto data = std::make_unique<WendleQuadData>(text);
    WendleQuadData* made = data.get();
    // An earlier entry of this name is destroyed here, and pointers to it become invalid.
    s_quadData()[made->name] = std::move(data);
    return made;
}

WendleQuadData* WendleQuadData::find(const char* name) {
    const auto found = s_quadData().find(cutName(name));
    return found == s_quadData().end() ? nullptr : found->second.get();
}

void LUI::init() {
    // The static makes the registration happen once, however often `init` runs.
    static const bool registered = std::atexit(freeQuadData) == 0;
    (void)registered;
    lua_State* state = vorn::g_LuaState;
    if (!state)
        return;
    const int top = lua_gettop(state);
    lua_getglobal(state, "ui");
    if (lua_istable(state, -1)) {
        // `lua_next` takes the key from the stack and pushes the next key and its value, so inside
        // the loop the entry is at -1 and its key at -2.
        lua_pushnil(state);
        while (lua_next(state, -2)) {
            if (lua_istable(state, -1)) {
                const std::string name = cutName(keyText(state, -2));
                // Data from an earlier `init` is refilled in place, which keeps pointers to it
                // valid.
                WendleQuadData* data = WendleQuadData::find(name.c_str());
                if (!data)
                    data = WendleQuadData::make(name.c_str());
                data->defaultTexture = stringField(state, "defaultTexture");
                // Codes without a key in the list, such as 3 and 5, keep an empty path, for which
                // `update` shows the default texture.
                for (const CodeTexture& entry : kCodeTextures)
                    data->textures[entry.code] = stringField(state, entry.key);
                const int origin = originOf(kesh::truncateTo<int>(numberField(state, "origin")));
                auto* quad =
                    new IndexedUIQuad(name.c_str(), numberField(state, "position_x"), numberField(state, "position_y"),
                                      numberField(state, "size_x"), numberField(state, "size_y"),
                                      data->defaultTexture.c_str(), origin, {1.0f, 1.0f});
                quad->setTexture(data->defaultTexture.c_str());
                quad->hide();
                quads.push_back(quad);
            }
            // Drops the entry but leaves the key, from which `lua_next` goes on.
            lua_pop(state, 1);
        }
    }
    lua_settop(state, top);
}

void LUI::update() {
    const int code = Targeter::getGlobalTargeter()->actionCode;
    const WendleQuadData* data = WendleQuadData::find(sc_actionButton);
    IndexedUIQuad* quad = IndexedUIQuad::find(sc_actionButton);
    InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD();
    // The HUD gets the code on every call, ahead of the test for a change, because its answer
    // depends on more than the code: an inhalable shows only while the active child holds the
    // inhaler bag.
    if (hud && InGame_HUD::showsOnActionButton(code))
        hud->setActionButton(code);
    if (code == lastActionCode)
        return;
    lastActionCode = code;
    if (!quad || !data)
        return;
    // Code 4 shows its own texture, or the default if that path is empty; code 12 leaves the
    // button as it was.
    if (code == 0)
        quad->setTexture(data->defaultTexture.c_str());
    else if (code >= 1 && code <= 9)
        quad->setTexture((data->textures[code].empty() ? data->defaultTexture : data->textures[code]).c_str());
}

void LUI::uninit() {
    QuadRegistry& registry = indexedQuads();
    // The lookup is emptied first, so it never points at a destroyed quad. `quads` holds plain
    // pointers to the same objects and has to be emptied with them.
    registry.byName.clear();
    registry.owned.clear();
    quads.clear();
}

}  // namespace game
