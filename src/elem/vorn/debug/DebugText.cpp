#include "elem/vorn/debug/DebugText.h"

#include "elem/gorel/Drawing.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/util/DebugDB.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Text.h"

#include <algorithm>

namespace vorn {
namespace {

/// World units per font unit at one unit from the eye.
constexpr float kScalePerUnit = 0.003125f;

}  // namespace

void renderDebugData() {
    static const plim::FontResource* s_font = ui::getDefaultFont();
    if (!s_font)
        return;
    const auto entries = kesh::DebugDB::getDebugDB().getEntries();
    if (entries.empty())
        return;
    gorel::setWorldMatrix(kesh::Mat4f::identity);
    kesh::Mat4f viewInverse;
    kesh::invert4x4f(&gorel_internals::g_viewMatrix.m[0][0], viewInverse.data());
    const kesh::Vec3f right = viewInverse.row(0);
    const kesh::Vec3f up = viewInverse.row(1);
    const kesh::Vec3f eye = gorel_internals::g_cameraMatrix.translation();
    for (const kesh::DebugDB::Entry& entry : entries) {
        const float scale = std::clamp((entry.position - eye).length(), 1.0f, 15.0f) * kScalePerUnit;
        ui::setupFontShader(s_font, entry.color);
        ui::Cursor cursor{.font = s_font,
                          .lineStart = entry.position,
                          .pos = entry.position,
                          .up = up * scale,
                          .right = right * scale};
        cursor.drawText(entry.text.view());
    }
    gorel::drawing::flush();
}

void clearDebugData() {
    kesh::DebugDB::getDebugDB().clear();
}

}  // namespace vorn
