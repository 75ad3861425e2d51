// The font that needs no file, so that the loading and error screens can always draw their text.
#include "elem/records/FontResource.h"
#include "elem/vorn/resource/FindResource.h"

namespace vorn::ui {

/// A whole "font" record. The build bakes it with tools/mkfont.
extern unsigned char g_builtInFontData[];

namespace {

[[maybe_unused]] const plim::FontResource* const s_installed = wendle::glindeFont =
    reinterpret_cast<plim::FontResource*>(g_builtInFontData);

}  // namespace
}  // namespace vorn::ui
