/*
 * Assembles pages from a title, textured buttons and an animated picture, handing each new page to
 * its menu and each new control to its page.
 */
#include "main/frontend/FrontEndPages.h"
#include "main/frontend/PageControls.h"

namespace game {
namespace {

// Fifteen pictures held for five updates each make a loop of 75 updates. The count must match the
// numbered textures, 00 to 14.
constexpr int kWaitFrames = 15;
constexpr int kWaitTicksPerFrame = 5;
constexpr kesh::Vec2f kWaitPicturePos{200, -180};

}  // namespace

Page* addDialogPage(PageMenu& menu, int index, const char* titleKey, float titleY) {
    auto* page = new Page(&menu, nullptr, true);
    menu.addPage(page, static_cast<unsigned>(index));
    if (titleKey)
        page->setTitle(titleKey);
    page->setTitlePos({0, titleY});
    return page;
}

void addDialogButton(Page& page, const char* key, float width, PageAction action) {
    page.addControl(new Button(key, {width, kDialogButtonHeight}, action, &page, kDialogButtonTexture,
                               kDialogButtonBrightTexture, nullptr));
}

void addWaitPicture(Page& page, const char* prefix) {
    auto* picture = new ProgressDisplay(prefix, kWaitFrames, kWaitTicksPerFrame, &page, nullptr);
    picture->pos = kWaitPicturePos;
    page.addControl(picture);
}

}  // namespace game
