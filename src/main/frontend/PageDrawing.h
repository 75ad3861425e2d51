// The 2D drawing that the page menus and their controls share: screen quads and text in the menu's pixels.
#pragma once

#include "elem/kesh/math/Color.h"

#include <string_view>

namespace plim {
struct FontResource;
struct SurfaceResource;
}  // namespace plim

namespace game::pagedraw {

/// The loaded texture or font of that name; null for a null name or one that is not loaded.
plim::SurfaceResource* texture(const char* name);
const plim::FontResource* fontNamed(const char* name);

/// A quad of `surface` (none draws plain `color`) with its top-left corner at (x, y).
void quad(plim::SurfaceResource* surface, const kesh::Color4f& color, float x, float y, float width, float height);
/// A line of text from (x, y); nothing without a font.
void text(const plim::FontResource* font, const kesh::Color4f& color, float x, float y, std::string_view line);
/// How wide `line` is in `font`; 0 without a font.
float width(const plim::FontResource* font, std::string_view line);

}  // namespace game::pagedraw
