/*
 * Runs a menu of numbered pages, one tick and one frame at a time. In a tick the current page
 * first updates its controls, decorations and callback; then Accept, Cancel or the sticks act on
 * the focused control or on the page's callbacks, which are members of the owning menu. The
 * current page index, each page's focus and the `finished` flag carry state between these steps. A
 * page needs its controls before its layout calls, which place only those already added. Titles
 * are looked up and wrapped when set, so that drawing only splits them at their newlines.
 */
#include "main/frontend/PageMenu.h"

#include "elem/gorel/Drawing.h"
#include "elem/gorel/TextureCache.h"
#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/FontResource.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/audio/Streaming.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/ui/Text.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/GameController.h"
#include "main/framework/GameLoop.h"
#include "main/framework/PlaySound.h"
#include "main/frontend/PageControls.h"
#include "main/frontend/PageDrawing.h"
#include "main/frontend/TitleOptions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace game {

// Namespace-scope constants are private to their file by default; the extern declarations in
// PageMenu.h, included above, are what make these four visible elsewhere.
const kesh::Color4f DIM_TEXT_COLOR{0.5f, 0.5f, 0.5f, 1};
const kesh::Color4f BRIGHT_TEXT_COLOR{1, 1, 1, 1};
const kesh::Color4f DIM_BACK_COLOR{0.75f, 0.75f, 0.75f, 1};
const kesh::Color4f BRIGHT_BACK_COLOR{0.75f, 0.75f, 0.75f, 1};

namespace {

using pagedraw::fontNamed;
using pagedraw::quad;
using pagedraw::text;
using pagedraw::texture;
using pagedraw::width;

kesh::DebugOption s_showTitleSafe("show title safe area", 0, 0, 2);
kesh::DebugOption s_showActionSafe("show action safe area", 0, 0, 2);
kesh::DebugOption s_drawTitles("draw frontend titles", 1, 0, 2);
kesh::DebugOption s_drawFrontend("draw frontend", 1, 0, 2);

constexpr float kDeadZone = 0.05f;
constexpr kesh::Vec2f kPromptSize{128, 64};
// The highest y at which the first line of a title may start.
constexpr float kTitleTop = 195;

/// The built-in font stands in for a menu font that is not loaded.
const plim::FontResource* menuFont(const char* name) {
    const plim::FontResource* font = fontNamed(name ? name : kMenuFont);
    return font ? font : vorn::ui::getDefaultFont();
}

/// "text" of the GameCube variant, else of the plain entry, else the plain entry's path.
template <std::size_t N>
kesh::FString<N> localised(const char* plainFormat, const char* gcFormat, const char* key) {
    const kesh::FString<80> plain = kesh::FString<80>::formatted(plainFormat, key ? key : "");
    const kesh::FString<80> gc = kesh::FString<80>::formatted(gcFormat, key ? key : "");
    const vorn::ConfigTable plainTable(plain.c_str());
    const vorn::ConfigTable gcTable(gc.c_str());
    vorn::ConfigTable probe;
    // For the key "back", getString tries helptext.generic.mnu_back and then
    // helptext.generic.gc_mnu_back, whose text wins where it exists. With neither entry the result
    // is the path "helptext.generic.mnu_back" itself, so a missing text shows up on screen by
    // name.
    const std::string first =
        probe.findTable(plain.c_str()) ? plainTable.getString("text", plain.c_str()) : plain.c_str();
    const std::string chosen = probe.findTable(gc.c_str()) ? gcTable.getString("text", first.c_str()) : first;
    return kesh::FString<N>(chosen.c_str());
}

bool newlyPressed(kesh::ControllerState& pad, kesh::Button button) {
    return pad.acknowledge(button);
}

}  // namespace

// With the value 3, "Slot %02d of %d, 50%%" becomes "Slot 03 of %d, 50%": the first placeholder is
// filled, the second is copied and the doubled sign shrinks to one. A null format gives an empty
// string.
kesh::FString<512> formatWithOneInteger(const char* format, int value) {
    std::string out;
    bool filled = false;
    for (const char* c = format ? format : ""; *c; ++c) {
        if (*c != '%') {
            out += *c;
            continue;
        }
        if (c[1] == '%') {
            out += '%';
            ++c;
            continue;
        }
        // The first integer conversion, with its flags and width, takes the value; anything else stays as it is.
        const char* end = c + 1;
        while (*end && std::string_view("-+ #0123456789").find(*end) != std::string_view::npos)
            ++end;
        if (!filled && (*end == 'd' || *end == 'i')) {
            // Only the sign, flags and width reach the formatter, closed by a "d" added here, so
            // no other conversion from the text can ask for an argument that was not passed. For
            // "%02d" the spec is "%02".
            const std::string spec(c, end);
            out += kesh::FString<64>::formatted((spec + "d").c_str(), value).c_str();
            filled = true;
            // Leaves c on the conversion letter, which the loop's own increment then steps over.
            c = end;
        } else {
            out += *c;
        }
    }
    return kesh::FString<512>(out.c_str());
}

PageMenu::PageMenu(int start, const char* fontName) : startPage(start), font(menuFont(fontName)), currentPage(start) {
    Page::s_backTexture = texture("interface/frontend/textures/back.tif");
    Page::s_selectTexture = texture("interface/frontend/textures/select.tif");
    vorn::streaming::setVolume(g_TitleOptions.musicVolume, g_TitleOptions.musicVolume);
    kesh::getPhysicalController(0).rumble = 0;
}

// The pages and their controls are destroyed here in the body, before the texture cache is
// invalidated; left to the member destructors, they would go after it.
PageMenu::~PageMenu() {
    currentPage = kNoPage;
    pages.clear();
    gorel::invalidateTextureCache();
}

// Indices may be added in any order: the gaps that resizing leaves hold null, which getPage
// reports as no page. A page already at the index is deleted, so no pointer to it may be kept.
void PageMenu::addPage(Page* page, unsigned index) {
    if (pages.size() <= index)
        pages.resize(index + 1);
    pages[index].reset(page);
}

Page* PageMenu::getPage(int index) const {
    return index >= 0 && index < static_cast<int>(pages.size()) ? pages[index].get() : nullptr;
}

// A page with a negative default focus keeps the focus it had when it was last shown.
void PageMenu::setCurrentPage(unsigned index) {
    Page* page = getPage(static_cast<int>(index));
    if (!page)
        return;
    currentPage = static_cast<int>(index);
    if (page->defaultFocus >= 0)
        page->focus = page->defaultFocus;
    page->markFocus();
}

kesh::FString<256> PageMenu::getString(const char* key) {
    return localised<256>("helptext.generic.mnu_%s", "helptext.generic.gc_mnu_%s", key);
}

void PageMenu::playMenuSound(const char* name) {
    playSound(name, playSoundTempPos, false);
}

int PageMenu::update() {
    // Cleared before any callback runs, so a callback has to set it during this tick for the
    // return value to carry it.
    finished = false;
    if (currentPage == kNoPage) {
        finished = true;
        return 1;
    }
    inputHandled = false;
    kesh::ControllerState& pad = getGameController();
    Page* page = getPage(currentPage);
    if (!page || s_previewingPages)
        return finished;

    // The page pointer stays on the page the tick began with, even when the index moves below, so
    // a page's callback must not replace its own page through addPage. Without a back page the
    // index becomes kNoPage, and the next call reports the end of the menu.
    if (page->update() != 0) {
        if (page->backPage == kNoPage)
            currentPage = kNoPage;
        else if (getPage(page->backPage))
            currentPage = page->backPage;
    }
    // Only input stops here; the page's update above has already run, so timers and progress
    // callbacks go on.
    if (isControllerMessageUp() || page->inputBlocked)
        return finished;

    if (newlyPressed(pad, BUTTON_ACCEPT) || (page->menuButtonAccepts && newlyPressed(pad, BUTTON_MENU))) {
        acceptOn(*page);
        return finished;
    }
    if (newlyPressed(pad, BUTTON_CANCEL)) {
        cancelOn(*page);
        return finished;
    }
    // One latch for each stick and the d-pad, so that holding one does not block the others. Being
    // static, the latches are shared by all menus: a stick held while one menu gives way to
    // another must be centred before it acts again.
    static bool s_waitingForCentre[3] = {};
    const kesh::Vec2f inputs[3] = {pad.mainStick, pad.cStick, pad.dpad};
    for (int i = 0; i < 3; ++i)
        steerOn(*page, inputs[i], s_waitingForCentre[i]);
    return finished;
}

// A selectable control takes precedence over the page's confirm callback, which gets the press
// only when the focus is on nothing selectable. The input counts as handled even when neither
// takes it.
void PageMenu::acceptOn(Page& page) {
    Control* focused = page.getFocusedControl();
    if (focused && focused->hasSelect()) {
        playMenuSound("menus/sounds/select_fe");
        focused->buttonDown();
    } else if (page.confirmCallback) {
        (this->*page.confirmCallback)();
        playMenuSound("menus/sounds/select_fe");
    }
    inputHandled = true;
}

// Without a back page the press is ignored altogether, cancel callback included. Otherwise the
// callback runs before the page change, so a page it selects is overridden by an existing back
// page; the back page is read again afterwards, so changing that does take effect.
void PageMenu::cancelOn(Page& page) {
    if (page.backPage == kNoPage)
        return;
    if (page.cancelCallback)
        (this->*page.cancelCallback)();
    playMenuSound("menus/sounds/select_fe");
    inputHandled = true;
    if (getPage(page.backPage))
        currentPage = page.backPage;
}

// One push gives one step: after any move the latch holds until both axes are back in the dead
// zone. The horizontal axis is tested first, so a diagonal of (0.3, -0.9) goes right and not down.
// The latch is set even when the control could not move, which only leaves out the sound.
void PageMenu::steerOn(Page& page, const kesh::Vec2f& stick, bool& waitingForCentre) {
    if (waitingForCentre) {
        if (std::abs(stick.x) <= kDeadZone && std::abs(stick.y) <= kDeadZone)
            waitingForCentre = false;
        return;
    }
    Control* focused = page.getFocusedControl();
    if (stick.x < -kDeadZone) {
        if (focused && focused->hasLeft() && focused->left())
            playMenuSound("menus/sounds/left");
    } else if (stick.x > kDeadZone) {
        if (focused && focused->hasRight() && focused->right())
            playMenuSound("menus/sounds/right");
    } else if (stick.y < -kDeadZone) {
        page.down();
    } else if (stick.y > kDeadZone) {
        page.up();
    } else {
        return;
    }
    waitingForCentre = true;
    inputHandled = true;
}

void PageMenu::render() {
    drawTVSafe();
    if (Page* page = getPage(currentPage))
        page->render();
}

// Only the start page has its controls reset, and it keeps its focus: unlike setCurrentPage, this
// does not apply the default focus.
void PageMenu::reset() {
    currentPage = startPage;
    if (Page* page = getPage(startPage)) {
        page->reset();
        page->markFocus();
    }
}

void PageMenu::refresh() {
    font = menuFont(nullptr);
    for (const auto& page : pages)
        if (page)
            page->refresh();
}

void PageMenu::drawTVSafe() {
    const kesh::Vec2f half = vorn::ui::getScreenDim() * 0.5f;
    // Shades the border outside the given fraction of the screen. On a 640 by 480 screen, 0.8
    // gives an inner half size of 256 by 192: two strips of 640 by 48 and, between them, two of 64
    // by 384. The strips do not overlap, so the half-transparent colour is even at the corners.
    const auto guide = [&](float fraction, const kesh::Color4f& color) {
        const float iw = half.x * fraction;
        const float ih = half.y * fraction;
        gorel::drawing::setupShader(color, nullptr, 0, gorel::drawing::ShaderFlag::Clamp);
        gorel::drawing::drawQuad(-half.x, -half.y, 2 * half.x, half.y - ih);
        gorel::drawing::drawQuad(-half.x, ih, 2 * half.x, half.y - ih);
        gorel::drawing::drawQuad(-half.x, -ih, half.x - iw, 2 * ih);
        gorel::drawing::drawQuad(iw, -ih, half.x - iw, 2 * ih);
        gorel::drawing::flush();
    };
    if (s_showTitleSafe)
        guide(0.8f, {1, 0, 0, 0.5f});
    if (s_showActionSafe)
        guide(0.9f, {1, 1, 1, 0.5f});
}

void PageMenu::startPageTimer(int seconds) {
    if (seconds == -1)
        seconds = static_cast<int>(s_minProgressTime);
    // The deadline is a frame number, not a time: 6 seconds from frame 1000 at 30 ticks a second
    // gives 1180, and the timer has elapsed from frame 1181 on.
    pageTimerDeadline =
        static_cast<float>(kesh::getSystemScheduler().getCurrentFrame()) + seconds * vorn::g_updateTicksPerSecond;
}

bool PageMenu::checkPageTimerElapsed() {
    // While the flag is set, each check starts the timer again with the default length, whatever
    // length it was first given, so the wait counts only from when the flag clears.
    if (controllerPulled) {
        startPageTimer(-1);
        return false;
    }
    return static_cast<float>(kesh::getSystemScheduler().getCurrentFrame()) > pageTimerDeadline;
}

Page::Page(PageMenu* owner, const char* fontName, bool prompts)
    : showPrompts(prompts), menu(owner), font(fontNamed(fontName)) {
    // The flag is exchanged and tested in one step, so only the first page made goes on to fill
    // the shared settings.
    if (std::exchange(s_initialized, true))
        return;
    const vorn::ConfigTable ui("uiSettings");
    // Passes the present value as the default, so a key that the table lacks leaves the built-in
    // position in place. The table holds floats, which are cut to whole pixels.
    const auto read = [&](const char* key, int& value) {
        value = kesh::truncateTo<int>(ui.getFloat(key, static_cast<float>(value)));
    };
    read("backAlonePosX", s_backAloneX);
    read("backAlonePosY", s_backAloneY);
    read("backRightPosX", s_backRightX);
    read("backRightPosY", s_backRightY);
    read("selectLeftPosX", s_selectLeftX);
    read("selectLeftPosY", s_selectLeftY);
    s_selectText = PageMenu::getString("select");
    s_backText = PageMenu::getString("back");
    s_confirmText = PageMenu::getString("confirm");
    s_cancelText = PageMenu::getString("cancel");
    s_smallFont = menuFont(kMenuFont);
}

// Defined here because PageMenu.h only declares Control, and deleting the owned controls needs the
// complete type.
Page::~Page() = default;

// The order of adding is the order of the focus indices and of the layout positions.
void Page::addControl(Control* control) {
    controls.emplace_back(control);
}

// Decorations are updated and drawn with the page, but cannot take the focus and are left out of
// layout, reset and refresh.
void Page::addDecoration(Control* control) {
    decorations.emplace_back(control);
}

void Page::setTitle(const char* key) {
    title = localised<512>("helptext.generic.%s", "helptext.generic.gc_%s", key);
    wrapTitle();
}

void Page::setFormattedTitle(const char* key, int value) {
    // Localised text is no format to trust: only its first integer placeholder is filled.
    title = formatWithOneInteger(localised<512>("helptext.generic.%s", "helptext.generic.gc_%s", key).c_str(), value);
    wrapTitle();
}

// Starts by turning old breaks into spaces, so it can be called again after titleWrapWidth
// changes; setting a title wraps it only at the width in force then. Without a font each width is
// 0 and the title stays on one line.
void Page::wrapTitle() {
    std::string line = title.c_str();
    std::ranges::replace(line, '\n', ' ');
    const plim::FontResource* measureFont = getFont();
    const auto tooWide = [&](std::size_t from, std::size_t to) {
        return width(measureFont, std::string_view(line).substr(from, to - from)) > titleWrapWidth;
    };
    std::size_t segmentStart = 0;
    std::size_t lastBreak = std::string::npos;
    // Breaks at the last space that still fitted. With characters 10 wide and a limit of 100,
    // "Choose a slot to load" measures 80 up to the space after "a" and 130 up to the one after
    // "slot", so the break goes after "a" and the next line starts at "slot".
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != ' ')
            continue;
        if (!tooWide(segmentStart, i)) {
            lastBreak = i;
        } else if (lastBreak != std::string::npos) {
            line[lastBreak] = '\n';
            segmentStart = lastBreak + 1;
            lastBreak = i;
        }
    }
    // The loop measures only up to spaces, so the last word needs its own check. In the example
    // "slot to load" is 120 wide, and "load" moves to a third line.
    if (lastBreak != std::string::npos && lastBreak >= segmentStart && tooWide(segmentStart, line.size()))
        line[lastBreak] = '\n';
    // A last line of one word takes the word before it along, where the line above keeps a word and the two fit.
    const std::size_t lastLine = line.rfind('\n');
    // In the example "load" stands alone, so the break moves back one word: "slot to" and "load"
    // become "slot" and "to load", which is 70 wide.
    if (lastLine != std::string::npos && line.find(' ', lastLine) == std::string::npos) {
        const std::size_t lineAbove = line.rfind('\n', lastLine - 1);
        const std::size_t aboveStart = lineAbove == std::string::npos ? 0 : lineAbove + 1;
        const std::size_t moved = line.rfind(' ', lastLine - 1);
        if (moved != std::string::npos && moved > aboveStart && !tooWide(moved + 1, line.size())) {
            line[lastLine] = ' ';
            line[moved] = '\n';
        }
    }
    title = line.c_str();
}

// Spreads the controls evenly with both ends included: three controls from 100 to -100 land at
// 100, 0 and -100. A single control goes in the middle, which also avoids dividing by count - 1
// when that is 0.
void Page::layoutVert(float x, float firstY, float lastY) {
    const int count = getControlCount();
    if (count == 1)
        controls[0]->pos = {x, (firstY + lastY) / 2};
    for (int i = 0; count > 1 && i < count; ++i)
        controls[i]->pos = {x, firstY + i * (lastY - firstY) / (count - 1)};
}

// Keeps a fixed distance whatever the number of controls: from 100 with a step of -40 they land at
// 100, 60 and 20.
void Page::layoutPackedVert(float x, float firstY, float step) {
    for (int i = 0; i < getControlCount(); ++i)
        controls[i]->pos = {x, firstY + i * step};
}

void Page::setDefaultFocus(int newFocus) {
    defaultFocus = newFocus;
    setFocus(newFocus);
}

void Page::setFocus(int newFocus) {
    if (newFocus >= 0)
        focus = newFocus;
    markFocus();
}

// The controls' own flags are copies of the focus index, so each change of the index must be
// followed by this call. An index outside the controls clears all the flags.
void Page::markFocus() {
    for (int i = 0; i < getControlCount(); ++i)
        controls[i]->focused = i == focus;
}

Control* Page::getFocusedControl() const {
    return focusInRange() ? controls[focus].get() : nullptr;
}

const plim::FontResource* Page::getFont() const {
    return font ? font : menu->getFont();
}

int Page::update() {
    for (const auto& control : controls)
        control->update();
    for (const auto& decoration : decorations)
        decoration->update();
    // The callback comes last and so sees controls that are already updated for this tick. A
    // non-zero result makes PageMenu::update leave the page.
    return updateCallback ? (menu->*updateCallback)(this) : 0;
}

void Page::render() {
    // Later drawing lies on top: decorations cover controls, and the title and prompts cover both.
    for (const auto& control : controls)
        control->render();
    for (const auto& decoration : decorations)
        decoration->render();
    drawTitle();
    if (showPrompts)
        drawPrompts();
    gorel::drawing::flush();
}

void Page::drawTitle() {
    if (!s_drawTitles || title.empty())
        return;
    const plim::FontResource* heightFont = font ? font : vorn::ui::getDefaultFont();
    const plim::FontResource* lineFont = getFont();
    if (!heightFont || !lineFont)
        return;
    const float lineHeight = static_cast<float>(heightFont->height) * 1.25f;
    std::vector<std::string_view> lines;
    for (std::string_view rest = title.view();;) {
        const std::size_t end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    const auto newlines = std::ranges::count(title.view(), '\n');
    // Centres the lines on titlePos.y unless the first would then start above kTitleTop. With a
    // line height of 30 and three lines, a title at 150 draws at 180, 150 and 120; at 180 the half
    // height is cut from 30 to 15, giving 195, 165 and 135.
    const float halfHeight = std::min(static_cast<float>(newlines) * lineHeight * 0.5f, kTitleTop - titlePos.y);
    float blockWidth = 0;
    for (std::string_view line : lines)
        blockWidth = std::max(blockWidth, width(lineFont, line));
    // Drawn before the text so that it lies behind it. The x and width offsets of 5 and 10 leave a
    // margin of 5 on either side of the widest line, and 60 per cent gives an alpha of 0.6.
    quad(nullptr, {0, 0, 0, s_titleAlpha / 100.0f}, titlePos.x - blockWidth / 2 - s_titleXOffset,
         titlePos.y - halfHeight - s_titleYOffset, blockWidth + s_titleWidthOffset,
         static_cast<float>(newlines + 1) * lineHeight + s_titleHeightOffset);
    float y = titlePos.y + halfHeight;
    for (std::string_view line : lines) {
        text(lineFont, kesh::Color4f::WHITE, titlePos.x - width(lineFont, line) / 2, y, line);
        y -= lineHeight;
    }
    gorel::drawing::flush();
}

// The same test as in PageMenu::acceptOn, so the prompt agrees with what Accept will do.
bool Page::selectPromptShown() const {
    Control* focused = getFocusedControl();
    return focused && focused->hasSelect();
}

void Page::drawPrompt(plim::SurfaceResource* surface, const char* label, int x, int y) {
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    quad(surface, kesh::Color4f::WHITE, px, py, kPromptSize.x, kPromptSize.y);
    text(s_smallFont, kesh::Color4f::WHITE, px + s_pageButtonTextOffsetX, py + s_pageButtonTextOffsetY, label);
}

void Page::drawPrompts() {
    plim::SurfaceResource* back = s_backTexture;
    plim::SurfaceResource* select = s_selectTexture;
    // Follows the precedence of acceptOn: even on a page that can be confirmed, a focused
    // selectable control shows the select prompt instead. The option to hide prompts while
    // updating does not reach such pages, since this branch returns first.
    if (confirmCallback) {
        drawPrompt(back, s_cancelText.c_str(), s_optionsCancelX, s_optionsCancelY);
        if (selectPromptShown())
            drawPrompt(select, s_selectText.c_str(), s_selectLeftX, s_selectLeftY);
        else
            drawPrompt(select, s_confirmText.c_str(), s_optionsConfirmX, s_optionsConfirmY);
        return;
    }
    if (promptsHiddenWhileUpdating && updateCallback)
        return;
    // With a back page both prompts have places of their own; without one, the select prompt uses
    // the separate options position.
    if (backPage >= 0) {
        drawPrompt(back, s_backText.c_str(), s_backRightX, s_backRightY);
        if (selectPromptShown())
            drawPrompt(select, s_selectText.c_str(), s_selectLeftX, s_selectLeftY);
    } else if (selectPromptShown()) {
        drawPrompt(select, s_selectText.c_str(), s_optionsSelectX, s_optionsSelectY);
    }
}

void Page::reset() {
    for (const auto& control : controls)
        control->reset();
}

void Page::refresh() {
    for (const auto& control : controls)
        control->refresh();
}

// Unlike a press through PageMenu::acceptOn, this plays the sound even with nothing focused, does
// not ask hasSelect and leaves inputHandled alone.
void Page::pressCurrentButton() {
    playSound("menus/sounds/select_fe", playSoundTempPos, false);
    if (Control* focused = getFocusedControl())
        focused->buttonDown();
}

void Page::confirm() {
    if (!confirmCallback)
        return;
    (menu->*confirmCallback)();
    playSound("menus/sounds/select_fe", playSoundTempPos, false);
}

// Runs the callback and the sound only; going to the back page is left to PageMenu::cancelOn.
void Page::cancel() {
    if (cancelCallback)
        (menu->*cancelCallback)();
    playSound("menus/sounds/select_fe", playSoundTempPos, false);
}

void Page::left() {
    if (Control* focused = getFocusedControl(); focused && focused->hasLeft() && focused->left())
        playSound("menus/sounds/left", playSoundTempPos, false);
}

void Page::right() {
    if (Control* focused = getFocusedControl(); focused && focused->hasRight() && focused->right())
        playSound("menus/sounds/right", playSoundTempPos, false);
}

// Stops at the last control without wrapping round, and the sound plays only when the focus has
// moved.
void Page::down() {
    if (controls.empty())
        return;
    if (++focus >= getControlCount())
        focus = getControlCount() - 1;
    else
        playSound("menus/sounds/down", playSoundTempPos, false);
    markFocus();
}

void Page::up() {
    if (controls.empty())
        return;
    if (--focus < 0)
        focus = 0;
    else
        playSound("menus/sounds/up", playSoundTempPos, false);
    markFocus();
}

}  // namespace game
