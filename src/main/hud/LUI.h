// HUD elements of plain screen quads described by the Lua table `ui`: every entry becomes a named quad, and the one
// named "actionButton" shows a texture per action code.
#pragma once

#include "elem/kesh/util/FString.h"
#include "main/hud/UIQuad.h"

#include <array>
#include <string>
#include <vector>

namespace game {

/// A quad entered by name in a registry, which owns it; a later quad of the same name replaces it in the lookup.
class IndexedUIQuad : public UIQuad {
public:
    IndexedUIQuad(const char* name, float x, float y, float width, float height, const char* texture, int origin,
                  const kesh::Vec2f& originVector);

    static IndexedUIQuad* find(const kesh::FString<80>& name);
};

/// The textures of one `ui` entry, by action code.
struct WendleQuadData {
    static constexpr int kCodes = 14;

    explicit WendleQuadData(const char* name);

    /// Made and entered in the registry, replacing an entry of the same name.
    static WendleQuadData* make(const char* name);
    static WendleQuadData* find(const char* name);

    std::string name;
    std::array<std::string, kCodes> textures;  ///< only codes 1 to 9 are looked up
    std::string defaultTexture;
};

class LUI {
public:
    static constexpr const char* sc_actionButton = "actionButton";
    static constexpr const char* sc_healthBar = "healthBar";

    LUI() = default;
    LUI(const LUI&) = delete;
    LUI& operator=(const LUI&) = delete;

    /// Passes the targeter's code to the in-game HUD, and shows its texture on the action button.
    virtual void update();
    /// A hidden quad for each entry of `ui`.
    virtual void init();
    /// The quads belong to the registry, which `uninit` empties.
    virtual ~LUI() = default;
    virtual void uninit();

    const std::vector<IndexedUIQuad*>& getQuads() const { return quads; }

private:
    int lastActionCode = 0;
    std::vector<IndexedUIQuad*> quads;
};

}  // namespace game
