// Textured rectangles drawn over the picture in one global order, and the empty registry of interface elements.
#pragma once

#include "elem/kesh/math/Vec.h"

#include <list>

namespace plim {
struct SurfaceResource;
}

namespace game {

/// A shown quad is in the draw list, drawn after (over) those before it. A new quad is shown at once.
class UIQuad {
public:
    /// `origin` and `originVector` select the 2D origin (`vorn::ui::setOrigin`) that the quad is drawn from. A texture
    /// that is not loaded is null, and the quad is drawn untextured.
    UIQuad(float x, float y, float width, float height, const char* texture, int origin,
           const kesh::Vec2f& originVector);
    UIQuad(float x, float y, float width, float height, plim::SurfaceResource* texture, int origin,
           const kesh::Vec2f& originVector);
    UIQuad(const UIQuad&) = delete;
    UIQuad& operator=(const UIQuad&) = delete;
    virtual ~UIQuad();

    /// On top of every other quad, unless it is shown already.
    void show();
    /// Under every other quad.
    void showUnder();
    void hide();
    bool visible() const { return listPosition != visibleQuads().end(); }

    void setTexture(const char* name);
    void setTexture(plim::SurfaceResource* surface) { texture = surface; }
    void move(float newX, float newY) { x = newX, y = newY; }
    void resize(float newWidth, float newHeight) { width = newWidth, height = newHeight; }
    /// The drawn corner lies this far from (x, y), the other way.
    void setHotspot(float hx, float hy) { hotspotX = hx, hotspotY = hy; }

    float getX() const { return x; }
    float getY() const { return y; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    plim::SurfaceResource* getTexture() const { return texture; }

    void draw() const;
    /// Draws every shown quad, unless "render/ui lua quads " is 0 or "disableLuaQuads" is set.
    static void drawFrame();
    /// The draw list, bottom first.
    static const std::list<UIQuad*>& getVisibleQuads() { return visibleQuads(); }

private:
    static std::list<UIQuad*>& visibleQuads();
    void drawOne() const;

    plim::SurfaceResource* texture;
    std::list<UIQuad*>::iterator listPosition;
    float x, y;
    float width, height;
    float hotspotX = 0, hotspotY = 0;
    int origin;
    kesh::Vec2f originVector;
};

class UIElement {
public:
    virtual ~UIElement() = default;
    /// Null when no factory has that name.
    static UIElement* newUIElement(const char* name);
};

/// Stores a factory of interface elements by name, replacing one of the same name.
struct AutoRegisterUIFactory {
    AutoRegisterUIFactory(const char* name, UIElement* (*factory)());
};

}  // namespace game
