#include "main/framework/LoadingScreen.h"

#include "elem/gorel/Device.h"
#include "elem/gorel/Drawing.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/records/FontResource.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/ui/Text.h"
#include "main/framework/Localization.h"
#include "main/framework/Reset.h"

#include <array>

namespace game {
namespace {

constexpr const char* kFont = "interface/hud/fonts/glinde_mt_regular24b";
constexpr kesh::Color4f kTextColor{0.38f, 0.34f, 0.23f, 1.0f};

constexpr std::array<const char*, kLanguageCount> kMessages{"Loading", "Chargement en cours", "Cargando",
                                                            "Caricamento in corso...", "Laden ..."};

/// Begins the frame and draws the word; the caller ends it.
void drawLoadingText() {
    checkReset();
    gorel::beginScene();
    const auto* font = vorn::findResource<plim::FontResource>(kFont);
    if (!font)
        font = vorn::ui::getDefaultFont();
    const kesh::Vec2f size = gorel::getRenderBufferSize();
    gorel::setViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    gorel::clearViewport(kesh::Color4f::BLACK, gorel::ClearFlags::All);
    gorel::setOrthoProjectionAndFrustum(0, size.x, 0, size.y, -2, 2);
    vorn::ui::setupTransform();
    vorn::ui::setOrigin(vorn::ui::Anchor::Center, {1, 1});
    vorn::ui::setupFontShader(font, kTextColor);
    const char* message = getLoadingMessage();
    vorn::ui::drawText(font, kesh::Vec2f{-vorn::ui::stringExtent(font, message) / 2, size.y * 0.25f}, message);
    gorel::drawing::flush();
}

}  // namespace

const char* getLoadingMessage() {
    const int index = Localization::getLocalization().getLanguageIndex();
    return kMessages[index >= 1 && index < kLanguageCount ? index : 0];
}

void loadingLevelProgressTextOnly(bool /*loading*/) {
    const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
    drawLoadingText();
    gorel::endScene(true);
}

void loadingLevelProgress(bool /*loading*/) {
    const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
    drawLoadingText();
    // PENDING(game::loading_eye_graph) draws the eye once "menus/hud/fx_loading_eye_02" is on the disc
    gorel::endScene(true);
}

}  // namespace game
