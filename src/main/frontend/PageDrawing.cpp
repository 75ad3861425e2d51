/*
 * Thin helpers over the engine's resource lookup, shader set-up and text drawing. The lookups turn
 * a null name into a null pointer, and the text functions accept a null font, so callers can pass
 * lookup results straight on without testing them.
 */
#include "main/frontend/PageDrawing.h"

#include "elem/gorel/Drawing.h"
#include "elem/records/FontResource.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Text.h"

namespace game::pagedraw {

plim::SurfaceResource* texture(const char* name) {
    return name ? vorn::findResource<plim::SurfaceResource>(name) : nullptr;
}

const plim::FontResource* fontNamed(const char* name) {
    return name ? vorn::findResource<plim::FontResource>(name) : nullptr;
}

// The order matters: the quad is drawn with the shader, colour and surface set up just before it.
void quad(plim::SurfaceResource* surface, const kesh::Color4f& color, float x, float y, float width, float height) {
    gorel::drawing::setupShader(color, surface, 0, gorel::drawing::ShaderFlag::Clamp);
    gorel::drawing::drawQuad(x, y, width, height);
}

void text(const plim::FontResource* font, const kesh::Color4f& color, float x, float y, std::string_view line) {
    if (!font)
        return;
    vorn::ui::setupFontShader(font, color);
    vorn::ui::drawText(font, {x, y}, line);
}

float width(const plim::FontResource* font, std::string_view line) {
    return font ? vorn::ui::stringExtent(font, line) : 0;
}

}  // namespace game::pagedraw
