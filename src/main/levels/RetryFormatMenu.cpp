/*
 * Shows one page of buttons picked by a bit mask and leaves the answer in the global
 * `gHWMenuSelection`. The constructor walks `kButtons` and adds a button for each bit that is set,
 * with a member function as its action. Apart from `manage`, those actions go through `choose`,
 * which stores the answer and marks the menu finished. Whoever runs the menu must read the answer
 * before destroying it, because the destructor sets the global back to `None`.
 */
#include "main/levels/RetryFormatMenu.h"
#include "main/frontend/PageControls.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/world/Sim.h"
#include "platform/Os.h"

#include <array>

namespace game {
namespace {

constexpr const char* kButtonTexture = "interface/frontend/textures/button_01.tif";
constexpr const char* kBrightButtonTexture = "interface/frontend/textures/button_01_bright.tif";
constexpr kesh::Vec2f kButtonSize{290, 70};
constexpr kesh::Vec2f kButtonTextOffset{-1, 28};
constexpr kesh::Vec2f kTitlePos{0, 110};
constexpr float kButtonsX = -260;
constexpr float kFirstButtonY = -54;
constexpr float kButtonStep = -62;
constexpr int kNoControl = -1;

struct PromptButton {
    int bit;
    const char* key;
    void (RetryFormatMenu::*action)();
};

// The order of this table, not the value of the bits, is the order in which buttons are added.
// "no_load" and "no_save" differ in label only: both give `ContinueWithoutSaving`.
constexpr std::array kButtons{
    PromptButton{RetryFormatMenu::kRetry, "retry", &RetryFormatMenu::retry},
    PromptButton{RetryFormatMenu::kFormat, "format", &RetryFormatMenu::format},
    PromptButton{RetryFormatMenu::kNoLoad, "no_load", &RetryFormatMenu::continueWithoutSaving},
    PromptButton{RetryFormatMenu::kNoSave, "no_save", &RetryFormatMenu::continueWithoutSaving},
    PromptButton{RetryFormatMenu::kYes, "yes", &RetryFormatMenu::yes},
    PromptButton{RetryFormatMenu::kNo, "no", &RetryFormatMenu::no},
    PromptButton{RetryFormatMenu::kOk, "ok", &RetryFormatMenu::ok},
    PromptButton{RetryFormatMenu::kDelete, "delete", &RetryFormatMenu::del},
    PromptButton{RetryFormatMenu::kManage, "manage_mc", &RetryFormatMenu::manage},
};

std::uint32_t systemFrame() {
    return kesh::getSystemScheduler().getCurrentFrame();
}

}  // namespace

HWMenuSelection gHWMenuSelection = HWMenuSelection::None;

RetryFormatMenu::RetryFormatMenu(const char* title, int buttons, int startPage, const char* font, int delaySeconds,
                                 int titleNumber)
    : PageMenu(startPage, font), createdFrame(systemFrame()), firstInputFrame(createdFrame) {
    // At 30 ticks a second a delay of 2 gives 60 frames. With 0 or less, `firstInputFrame` stays
    // at the creation frame and input is taken from the first update.
    if (delaySeconds > 0)
        firstInputFrame +=
            kesh::truncateTo<std::uint32_t>(static_cast<float>(delaySeconds) * vorn::g_updateTicksPerSecond);
    gHWMenuSelection = HWMenuSelection::None;
    auto* page = new Page(this, font, true);
    addPage(page, 0);
    if (titleNumber >= 0)
        page->setFormattedTitle(title, titleNumber);
    else
        page->setTitle(title);
    // A mask of 0x60, for example, adds "yes" and "no". The cast to `PageAction` is sound only
    // while the action is run on a `RetryFormatMenu`, as `this` is here.
    for (const PromptButton& button : kButtons) {
        if (buttons & button.bit)
            page->addControl(new Button(button.key, kButtonSize, kButtonTextOffset,
                                        static_cast<PageAction>(button.action), page, kButtonTexture,
                                        kBrightButtonTexture, font));
    }
    page->setTitlePos(kTitlePos);
    page->layoutPackedVert(kButtonsX, kFirstButtonY, kButtonStep);
    page->reset();
    page->setFocus(kNoControl);
}

RetryFormatMenu::~RetryFormatMenu() {
    gHWMenuSelection = HWMenuSelection::None;
}

void RetryFormatMenu::setDefaultOption(int control) {
    if (Page* page = getPage(0))
        page->setDefaultFocus(control);
}

// During the delay the base update is not run at all, so the page neither moves nor finishes,
// while `renderMenu` has no such check and can still draw it.
int RetryFormatMenu::update() {
    if (systemFrame() < firstInputFrame)
        return 0;
    return PageMenu::update();
}

void RetryFormatMenu::renderMenu() {
    render();
}

void RetryFormatMenu::choose(HWMenuSelection selection) {
    gHWMenuSelection = selection;
    finished = true;
}

void RetryFormatMenu::retry() {
    choose(HWMenuSelection::Retry);
}

void RetryFormatMenu::format() {
    choose(HWMenuSelection::Format);
}

void RetryFormatMenu::continueWithoutSaving() {
    choose(HWMenuSelection::ContinueWithoutSaving);
}

void RetryFormatMenu::yes() {
    choose(HWMenuSelection::Yes);
}

void RetryFormatMenu::no() {
    choose(HWMenuSelection::No);
}

void RetryFormatMenu::ok() {
    choose(HWMenuSelection::Ok);
}

void RetryFormatMenu::del() {
    choose(HWMenuSelection::Delete);
}

// Does not go through `choose`, so no answer is left behind: sound and music are stopped, and then
// the system reset ends the game.
void RetryFormatMenu::manage() {
    vorn::stopAllSounds(true);
    vorn::DynamicMusic::stopMusic(0);
    platform::OSResetSystem(platform::ResetKind::HotReset, 0, true);
}

}  // namespace game
