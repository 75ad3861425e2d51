#include "elem/vorn/debug/Menu.h"

#include "elem/gorel/Drawing.h"
#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/records/FontResource.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

namespace vorn {
namespace {

constexpr float kAxisThreshold = 0.4f;
/// 0.4 x tan 22.5 degrees: the other component must stay below this for a direction to count.
constexpr float kCrossThreshold = 0.1656854f;
constexpr float kRepeatStart = 0.05f - 1.0f / 3;
constexpr float kRepeatInterval = 0.05f;

float lineHeight(const plim::FontResource* font) {
    return static_cast<float>(font->height);
}

bool vertical(const MenuInput& input) {
    return std::abs(input.y) > kAxisThreshold && std::abs(input.x) < kCrossThreshold;
}

bool horizontal(const MenuInput& input) {
    return std::abs(input.x) > kAxisThreshold && std::abs(input.y) < kCrossThreshold;
}

/// A press seen once; reading it uses it up.
bool pressed(kesh::ControllerState& pad, int first, int second) {
    return pad.acknowledge(kesh::buttonFromNumber(first)) || pad.acknowledge(kesh::buttonFromNumber(second));
}

MenuInput readInput(float dt) {
    kesh::ControllerState& pad = kesh::getPhysicalController(0);
    MenuInput input;
    input.dt = dt;
    input.x = pad.mainStick.x + pad.cStick.x + pad.dpad.x;
    input.y = pad.mainStick.y + pad.cStick.y + pad.dpad.y;
    input.ok = pressed(pad, MenuButtons::BUTTON_MENU_OK, MenuButtons::BUTTON_MENU_OK2);
    input.okNeg = pressed(pad, MenuButtons::BUTTON_MENU_OKNEG, MenuButtons::BUTTON_MENU_OKNEG2);
    input.cancel = pressed(pad, MenuButtons::BUTTON_MENU_CANCEL, MenuButtons::BUTTON_MENU_CANCEL2);
    input.pageUp = pad.buttons[kesh::buttonFromNumber(MenuButtons::BUTTON_MENU_PGUP)] > 0;
    input.pageDown = pad.buttons[kesh::buttonFromNumber(MenuButtons::BUTTON_MENU_PGDN)] > 0;
    return input;
}

}  // namespace

MenuItem::MenuItem(const char* line) : text(line ? line : "") {}

MenuItem::MenuItem(const kesh::FString<100>& line) : text(line) {}

MenuItem::~MenuItem() {
    clearChildren();
}

void MenuItem::onSelect() {
    if (selectCallback)
        selectCallback(this, selectData);
}

void MenuItem::onSelectNeg() {
    if (selectNegCallback)
        selectNegCallback(this, selectNegData);
}

void MenuItem::onHighlight(bool on) {
    if (on)
        colorIndex = MenuRenderAttr::kHighlight;
    else if (fixedColor != kAutomaticColor)
        colorIndex = fixedColor;
    else
        colorIndex = !parent             ? MenuRenderAttr::kTitle
                     : !children.empty() ? MenuRenderAttr::kParent
                                         : MenuRenderAttr::kLeaf;
}

void MenuItem::updateItem() {
    onUpdate();
    for (const kesh::ref<MenuItem>& child : children)
        child->updateItem();
}

void MenuItem::setText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    text.vprintf(format, arguments);
    va_end(arguments);
}

MenuItem* MenuItem::lineItem(const char* format, ...) {
    auto* line = new MenuItem();
    va_list arguments;
    va_start(arguments, format);
    line->text.vprintf(format, arguments);
    va_end(arguments);
    addChild(line);
    return line;
}

void MenuItem::addChild(MenuItem* child) {
    child->parent = this;
    children.emplace_back(child);
}

void MenuItem::clearChildren() {
    for (const kesh::ref<MenuItem>& child : children)
        if (child->parent == this)
            child->parent = nullptr;
    children.clear();
}

void MenuItem::sortChildren() {
    sortChildren(0, static_cast<int>(children.size()));
}

void MenuItem::sortChildren(int from, int to) {
    from = std::clamp(from, 0, static_cast<int>(children.size()));
    to = std::clamp(to, from, static_cast<int>(children.size()));
    std::sort(children.begin() + from, children.begin() + to, [](const auto& a, const auto& b) {
        return kesh::tolower(a->text.view()) < kesh::tolower(b->text.view());
    });
}

int MenuItem::getLineCount() const {
    int count = 0;
    for (const MenuItem* item = this; item; item = const_cast<MenuItem*>(item)->nextInOrder())
        ++count;
    return count;
}

MenuItem* MenuItem::nextInOrder() {
    if (!children.empty())
        return children.front().get();
    return parent ? parent->getNext(this) : nullptr;
}

MenuItem* MenuItem::prevInOrder() {
    return parent ? parent->getPrev(this) : nullptr;
}

MenuItem* MenuItem::getNext(MenuItem* child) {
    const auto found = std::ranges::find_if(children, [&](const auto& c) { return c.get() == child; });
    if (found != children.end() && found + 1 != children.end())
        return (found + 1)->get();
    return parent ? parent->getNext(this) : nullptr;
}

MenuItem* MenuItem::getPrev(MenuItem* child) {
    const auto found = std::ranges::find_if(children, [&](const auto& c) { return c.get() == child; });
    if (found == children.begin() || found == children.end())
        return this;
    return (found - 1)->get()->getLast();
}

MenuItem* MenuItem::getLast() {
    MenuItem* item = this;
    while (!item->children.empty())
        item = item->children.back().get();
    return item;
}

int MenuItem::getFlatIndex() {
    int index = 0;
    for (MenuItem* item = prevInOrder(); item; item = item->prevInOrder())
        ++index;
    return index;
}

Menu* MenuItem::getMenu() {
    for (MenuItem* item = this; item; item = item->parent)
        if (Menu* page = item->isMenu())
            return page;
    return nullptr;
}

Menu* MenuItem::getTopMenu() {
    for (MenuItem* item = this; item; item = item->parent)
        if (Menu* page = item->isMenu(); page && page->getStack())
            return page;
    return nullptr;
}

int MenuItem::render(kesh::Vec2f pos, const MenuRenderAttr& attr, int skip, int maxLines) {
    const plim::FontResource* font = attr.font;
    if (skip <= 0) {
        ui::setupFontShader(font, attr.colors[std::clamp(colorIndex, 0, 7)]);
        ui::drawText(font, pos, text.view());
        gorel::drawing::flush();
        pos.y -= lineHeight(font);
    }
    pos.x += attr.indent * static_cast<float>(ui::getGlyph(font, L' ').advance);
    if (children.empty())
        return 1;
    int used = 1;
    for (std::size_t i = 0; i < children.size() && used < maxLines; ++i) {
        const int childSkip = skip - used;
        const int lines = children[i]->render(pos, attr, childSkip, maxLines - used);
        pos.y -= static_cast<float>(lines - std::clamp(childSkip, 0, lines)) * lineHeight(font);
        used += lines;
    }
    return used;
}

void MenuItem::subMenuCallback(MenuItem* item, void*) {
    item->expanded = item->onExpandCollapse(!item->expanded);
    if (Menu* page = item->getTopMenu())
        page->showItem(item->getLast());
}

Menu::Menu() : MenuItem("No title") {}

Menu::~Menu() {
    pendingReveals.clear();
    selection = nullptr;
}

void Menu::showItem(MenuItem* item) {
    if (item)
        pendingReveals.emplace_back(item);
}

void Menu::grabInput(GrabCallback callback, void* data) {
    grabCallback = callback;
    grabData = data;
}

void Menu::releaseInput() {
    grabCallback = nullptr;
    grabData = nullptr;
}

void Menu::moveSelection(int steps) {
    // A line that has left the tree, though something still holds it, counts as no selection.
    MenuItem* start = selection.get() && selection->getMenu() == this ? selection.get() : this;
    MenuItem* current = start;
    while (current && !current->isSelectable())
        current = current->prevInOrder();
    if (!current) {
        current = this;
        while (current && !current->isSelectable())
            current = current->nextInOrder();
    }
    MenuItem* candidate = current;
    int missing = 0;
    if (current && steps > 0) {
        int taken = 0;
        for (MenuItem* item = current->nextInOrder(); item && taken < steps; item = item->nextInOrder())
            if (item->isSelectable()) {
                candidate = item;
                ++taken;
            }
    } else if (current && steps < 0) {
        int taken = 0;
        for (MenuItem* item = current->prevInOrder(); item && taken < -steps; item = item->prevInOrder())
            if (item->isSelectable()) {
                candidate = item;
                ++taken;
            }
        missing = -steps - taken;
    }
    if (candidate != selection.get()) {
        if (MenuItem* old = selection.get())
            old->onHighlight(false);
        if (candidate)
            candidate->onHighlight(true);
        selection = candidate;
        selectionIndex = candidate ? candidate->getFlatIndex() : 0;
    }
    if (missing > 0 && topLine > 1)
        topLine = std::max(1, topLine - missing);
}

void Menu::select(bool negative) {
    if (MenuItem* item = selection.get()) {
        if (negative)
            item->onSelectNeg();
        else
            item->onSelect();
        moveSelection(0);
    }
}

void Menu::handleInput(float dt) {
    runState(readInput(dt));
}

void Menu::runState(const MenuInput& input) {
    const auto startRepeat = [&](InputState state) {
        repeatTimer = kRepeatStart;
        inputState = state;
    };
    const auto repeatDue = [&] {
        repeatTimer += input.dt;
        if (repeatTimer < kRepeatInterval)
            return false;
        repeatTimer = 0;
        return true;
    };
    switch (inputState) {
    case InputState::JustMade:
        moveSelection(0);
        inputState = InputState::WaitForRelease;
        break;
    case InputState::Idle:
        if (grabCallback) {
            inputState = InputState::Grabbed;
        } else if (input.ok) {
            inputState = InputState::OkPressed;
        } else if (input.okNeg) {
            inputState = InputState::OkNegPressed;
        } else if (input.cancel) {
            inputState = InputState::CancelPressed;
        } else if (vertical(input)) {
            startRepeat(InputState::VerticalHeld);
            moveSelection(input.y < 0 ? 1 : -1);
        } else if (horizontal(input)) {
            startRepeat(InputState::HorizontalHeld);
            select(input.x < 0);
        } else if (input.pageDown) {
            startRepeat(InputState::PageDownHeld);
            moveSelection(pageStep);
        } else if (input.pageUp) {
            startRepeat(InputState::PageUpHeld);
            moveSelection(-pageStep);
        }
        break;
    case InputState::WaitForRelease:
        if (!input.ok && !input.okNeg && !input.cancel && !input.pageUp && !input.pageDown &&
            std::abs(input.y) < kAxisThreshold)
            inputState = InputState::Idle;
        break;
    case InputState::HorizontalHeld:
        if (std::abs(input.x) > kAxisThreshold && std::abs(input.y) <= kCrossThreshold) {
            if (repeatDue())
                select(input.x < 0);
        } else {
            inputState = InputState::Idle;
        }
        break;
    case InputState::VerticalHeld:
        if (std::abs(input.y) > kAxisThreshold && std::abs(input.x) <= kCrossThreshold) {
            if (repeatDue())
                moveSelection(input.y < 0 ? 1 : -1);
        } else {
            inputState = InputState::Idle;
        }
        break;
    case InputState::PageDownHeld:
    case InputState::PageUpHeld: {
        const bool down = inputState == InputState::PageDownHeld;
        if (down ? input.pageDown : input.pageUp) {
            if (repeatDue())
                moveSelection(down ? pageStep : -pageStep);
        } else {
            inputState = InputState::Idle;
        }
        break;
    }
    case InputState::OkPressed:
        if (!input.ok)
            inputState = InputState::Select;
        break;
    case InputState::OkNegPressed:
        if (!input.okNeg)
            inputState = InputState::NegativeSelect;
        break;
    case InputState::CancelPressed:
        if (!input.cancel)
            inputState = InputState::Cancel;
        break;
    case InputState::Select:
        select(false);
        inputState = InputState::WaitForRelease;
        break;
    case InputState::NegativeSelect:
        select(true);
        inputState = InputState::WaitForRelease;
        break;
    case InputState::Cancel:
        if (cancelCallback) {
            cancelCallback(this, cancelData);
            moveSelection(0);
        }
        inputState = InputState::WaitForRelease;
        break;
    case InputState::Grabbed:
        if (grabCallback)
            grabCallback(&input, grabData);
        else
            inputState = InputState::WaitForRelease;
        break;
    }
}

void Menu::scrollToReveal(int index, int visible) {
    if (index < topLine)
        topLine = index;
    else if (index > topLine + visible - 2)
        topLine = index - visible + 2;
}

void Menu::renderUI() {
    ui::setOrigin(ui::Anchor::Center, {1, 1});
    const kesh::Vec2f screen = ui::getScreenDim();
    const float boxWidth = 0.95f * screen.x;
    const float available = 0.5f * screen.y;
    attr.font = ui::getDefaultFont();
    if (!attr.font)
        return;
    const float lh = lineHeight(attr.font);
    const int count = getLineCount();
    const int visible = std::max(std::min(static_cast<int>(available / lh), count), 2);
    const float boxHeight = static_cast<float>(visible) * lh;
    const float left = std::floor(-0.5f * boxWidth + 0.5f);
    const float top = std::floor(0.5f * boxHeight + 0.5f);

    const kesh::Vec2f& m = attr.margin;
    gorel::drawing::setupShader(attr.colors[MenuRenderAttr::kBackground], nullptr);
    gorel::drawing::drawQuad(left - m.x, top - boxHeight - m.y, boxWidth + 2 * m.x, boxHeight + 2 * m.y);
    gorel::drawing::setupShader(attr.colors[MenuRenderAttr::kFrame], nullptr);
    const kesh::Vec2f corners[4] = {{left - m.x, top + m.y},
                                    {left + boxWidth + m.x, top + m.y},
                                    {left + boxWidth + m.x, top - boxHeight - m.y},
                                    {left - m.x, top - boxHeight - m.y}};
    for (int i = 0; i < 4; ++i)
        gorel::drawing::drawLine(corners[i], corners[(i + 1) % 4]);
    gorel::drawing::flush();

    for (const kesh::ref<MenuItem>& item : pendingReveals)
        scrollToReveal(item->getFlatIndex(), visible);
    pendingReveals.clear();
    if (selection.get())
        scrollToReveal(selectionIndex, visible);
    topLine = std::max(std::min(topLine, count - visible + 1), 1);

    const float ascent = static_cast<float>(attr.font->ascent);
    render({left, top - ascent}, attr, 0, 1);
    render({left, top - (lh + ascent)}, attr, topLine, topLine + visible - 1);
    pageStep = visible - 2;
}

MenuStack::~MenuStack() {
    clear();
}

void MenuStack::pushMenu(kesh::ref<Menu> page) {
    if (!page)
        return;
    if (page->stack)
        page->stack->removeMenu(page);
    pages.push_back(page);
    page->stack = this;
}

void MenuStack::removeMenu(kesh::ref<Menu> page) {
    if (!page)
        return;
    std::erase(pages, page);
    page->stack = nullptr;
}

void MenuStack::popMenu() {
    if (pages.empty())
        return;
    pages.back()->stack = nullptr;
    pages.pop_back();
}

void MenuStack::handleInput(float dt) {
    if (pages.empty())
        return;
    const kesh::ref<Menu> top = pages.back();
    top->handleInput(dt);
}

void MenuStack::renderUI() {
    if (pages.empty())
        return;
    const kesh::ref<Menu> top = pages.back();
    top->renderUI();
}

void MenuStack::clear() {
    for (const kesh::ref<Menu>& page : pages)
        page->stack = nullptr;
    pages.clear();
}

}  // namespace vorn
