/*
 * Links each quad into one shared draw list on construction and unlinks it on destruction. The
 * list holds plain pointers and owns nothing; each quad keeps its own iterator, with the list's
 * end standing for hidden, so show and hide need no search. drawFrame walks the list, while draw
 * ignores it. A separate map from names to factories serves newUIElement.
 */
#include "main/hud/UIQuad.h"

#include "elem/gorel/Drawing.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/ui/Screen.h"

#include <string>
#include <unordered_map>

namespace game {
namespace {

kesh::DebugOption s_renderLuaQuads("render/ui lua quads ", 1, 0, 2);

bool quadsDisabled() {
    static vorn::GameStateVar s_disableLuaQuads("disableLuaQuads");
    return !s_renderLuaQuads || s_disableLuaQuads.get() != 0;
}

// Built on first use, so a registrar that is a static object in another source file can add to it
// before main, whatever the initialisation order.
std::unordered_map<std::string, UIElement* (*)()>& uiFactories() {
    static std::unordered_map<std::string, UIElement* (*)()> s_uiFactories;
    return s_uiFactories;
}

plim::SurfaceResource* lookUp(const char* name) {
    return name ? vorn::findResource<plim::SurfaceResource>(name) : nullptr;
}

}  // namespace

std::list<UIQuad*>& UIQuad::visibleQuads() {
    static std::list<UIQuad*> s_visibleQuads;
    return s_visibleQuads;
}

UIQuad::UIQuad(float x, float y, float width, float height, const char* name, int origin,
               const kesh::Vec2f& originVector)
    : UIQuad(x, y, width, height, lookUp(name), origin, originVector) {}

// listPosition starts at the list's end so that visible() is false and show() links the quad.
UIQuad::UIQuad(float x, float y, float width, float height, plim::SurfaceResource* surface, int origin,
               const kesh::Vec2f& originVector)
    : texture(surface), listPosition(visibleQuads().end()), x(x), y(y), width(width), height(height), origin(origin),
      originVector(originVector) {
    show();
}

UIQuad::~UIQuad() {
    hide();
}

void UIQuad::show() {
    if (!visible())
        listPosition = visibleQuads().insert(visibleQuads().end(), this);
}

void UIQuad::showUnder() {
    // A quad has one place in the list, so a shown one is unlinked before it goes to the front.
    hide();
    listPosition = visibleQuads().insert(visibleQuads().begin(), this);
}

void UIQuad::hide() {
    if (!visible())
        return;
    // Erasing invalidates this iterator only; the other quads' positions stay valid. Resetting it
    // to the end makes a second hide() do nothing.
    visibleQuads().erase(listPosition);
    listPosition = visibleQuads().end();
}

void UIQuad::setTexture(const char* name) {
    texture = lookUp(name);
}

void UIQuad::drawOne() const {
    vorn::ui::setOrigin(static_cast<vorn::ui::Anchor>(origin), originVector);
    gorel::drawing::setupShader(kesh::Color4f::WHITE, texture, 0, gorel::drawing::ShaderFlag::Clamp);
    gorel::drawing::drawQuad(x - hotspotX, y - hotspotY, width, height);
    gorel::drawing::flush();
}

void UIQuad::draw() const {
    drawOne();
    gorel::drawing::flush();
}

void UIQuad::drawFrame() {
    if (quadsDisabled())
        return;
    for (const UIQuad* quad : visibleQuads())
        quad->drawOne();
    gorel::drawing::flush();
}

UIElement* UIElement::newUIElement(const char* name) {
    const auto found = uiFactories().find(name ? name : "");
    return found == uiFactories().end() ? nullptr : found->second();
}

AutoRegisterUIFactory::AutoRegisterUIFactory(const char* name, UIElement* (*factory)()) {
    uiFactories()[name] = factory;
}

}  // namespace game
