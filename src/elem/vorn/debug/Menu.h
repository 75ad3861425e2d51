// The debug menus: trees of text lines in a framed box, driven by controller port 0. A `Menu` is the root of one tree
// and the page that is shown; pages lie on a `MenuStack`, whose top page alone takes input and is drawn.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/Counted.h"
#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/WeakPtr.h"

#include <array>
#include <vector>

namespace plim {
struct FontResource;
}

namespace vorn {

class Menu;
class MenuStack;

/// The button indices that the debug menus read.
struct MenuButtons {
    static constexpr int BUTTON_MENU_OK = 7;
    static constexpr int BUTTON_MENU_OK2 = 0;
    static constexpr int BUTTON_MENU_OKNEG = 12;
    static constexpr int BUTTON_MENU_OKNEG2 = 12;
    static constexpr int BUTTON_MENU_CANCEL = 4;
    static constexpr int BUTTON_MENU_CANCEL2 = 1;
    static constexpr int BUTTON_MENU_PGUP = 5;
    static constexpr int BUTTON_MENU_PGDN = 6;
};

struct MenuRenderAttr {
    enum ColorIndex { kTitle, kParent, kLeaf, kHighlight, kBackground, kFrame, kEditing, kAnnotation };

    std::array<kesh::Color4f, 8> colors{{
        {0.27f, 0.30f, 0.94f, 1.0f},
        {0.13f, 0.85f, 0.33f, 1.0f},
        {0.84f, 0.46f, 0.15f, 1.0f},
        {0.84f, 0.84f, 0.16f, 1.0f},
        {0.0f, 0.0f, 0.0f, 0.75f},
        {1.0f, 0.0f, 0.0f, 1.0f},
        {1.0f, 0.3f, 0.3f, 1.0f},
        {0.63f, 0.47f, 0.92f, 1.0f},
    }};
    kesh::Vec2f margin{5, 5};
    const plim::FontResource* font = nullptr;
    float indent = 3.0f;  ///< in widths of a space
};

/// The raw input of one tick, for a page's input grab.
struct MenuInput {
    float dt = 0;
    float x = 0;  ///< main stick, C-stick and D-pad added up
    float y = 0;
    bool ok = false;
    bool okNeg = false;
    bool cancel = false;
    bool pageUp = false;
    bool pageDown = false;
};

/// One line of a tree, which may own children shown indented under it.
class MenuItem : public kesh::Counted, public virtual kesh::Weakable {
public:
    using Callback = void (*)(MenuItem* item, void* data);
    static constexpr int kAutomaticColor = -1;

    MenuItem() = default;
    explicit MenuItem(const char* text);
    explicit MenuItem(const kesh::FString<100>& text);
    ~MenuItem() override;

    virtual Menu* isMenu() { return nullptr; }
    virtual bool isSelectable() { return true; }
    virtual void onSelect();
    virtual void onSelectNeg();
    virtual void onHighlight(bool on);
    virtual void onUpdate() {}
    virtual void updateItem();
    /// True when the item has expanded.
    virtual bool onExpandCollapse(bool /*expand*/) { return false; }

    [[gnu::format(printf, 2, 3)]] void setText(const char* format, ...);
    /// Adds a plain line as the last child.
    [[gnu::format(printf, 2, 3)]] MenuItem* lineItem(const char* format, ...);
    void addChild(MenuItem* child);
    void clearChildren();
    /// By text, without regard to case.
    void sortChildren();
    void sortChildren(int from, int to);

    /// This item and everything after it in its tree.
    int getLineCount() const;
    MenuItem* nextInOrder();
    MenuItem* prevInOrder();
    MenuItem* getNext(MenuItem* child);
    MenuItem* getPrev(MenuItem* child);
    MenuItem* getLast();
    int getFlatIndex();
    Menu* getMenu();
    /// The nearest page up the tree that lies on a stack.
    Menu* getTopMenu();

    /// Draws the subtree from line `skip` on, in at most `maxLines` lines; returns the lines it took.
    int render(kesh::Vec2f pos, const MenuRenderAttr& attr, int skip, int maxLines);

    /// The select callback of an item that expands.
    static void subMenuCallback(MenuItem* item, void*);

    const char* getText() const { return text.c_str(); }
    MenuItem* getParent() const { return parent; }
    const std::vector<kesh::ref<MenuItem>>& getChildren() const { return children; }

    int colorIndex = MenuRenderAttr::kLeaf;
    int fixedColor = kAutomaticColor;
    Callback selectCallback = nullptr;
    void* selectData = nullptr;
    Callback selectNegCallback = nullptr;
    void* selectNegData = nullptr;
    bool expanded = false;

protected:
    MenuItem* parent = nullptr;
    std::vector<kesh::ref<MenuItem>> children;
    kesh::FString<100> text;
};

/// The root of a tree: the page that is shown, with its own input machine.
class Menu : public MenuItem {
public:
    using GrabCallback = void (*)(const MenuInput* input, void* data);

    enum class InputState {
        Idle = 0,
        WaitForRelease = 1,
        HorizontalHeld = 2,
        VerticalHeld = 3,
        PageDownHeld = 4,
        PageUpHeld = 5,
        OkPressed = 6,
        OkNegPressed = 7,
        CancelPressed = 8,
        Select = 9,
        NegativeSelect = 10,
        Cancel = 11,
        Grabbed = 12,
        JustMade = 13,
    };

    Menu();
    ~Menu() override;

    Menu* isMenu() override { return this; }
    bool isSelectable() override { return false; }

    void setTitle(const char* title) { text = title; }
    void handleInput(float dt);
    void renderUI();
    void moveSelection(int steps);
    /// Scrolls the item into view at the next draw.
    void showItem(MenuItem* item);
    void grabInput(GrabCallback callback, void* data);
    void releaseInput();

    MenuItem* getSelection() const { return selection.get(); }
    int getSelectionIndex() const { return selectionIndex; }
    int getTopLine() const { return topLine; }
    InputState getInputState() const { return inputState; }
    MenuStack* getStack() const { return stack; }

    MenuRenderAttr attr;
    Callback cancelCallback = nullptr;
    void* cancelData = nullptr;

private:
    friend class MenuStack;

    void runState(const MenuInput& input);
    void select(bool negative);
    void scrollToReveal(int index, int visible);

    InputState inputState = InputState::JustMade;
    float repeatTimer = 0;
    kesh::WeakPtr<MenuItem> selection;
    int selectionIndex = 0;
    int topLine = 1;
    std::vector<kesh::ref<MenuItem>> pendingReveals;
    int pageStep = 1;
    GrabCallback grabCallback = nullptr;
    void* grabData = nullptr;
    MenuStack* stack = nullptr;
};

class MenuStack {
public:
    MenuStack() = default;
    MenuStack(const MenuStack&) = delete;
    MenuStack& operator=(const MenuStack&) = delete;
    ~MenuStack();

    /// Takes the page off any other stack first.
    void pushMenu(kesh::ref<Menu> page);
    /// Every copy of it.
    void removeMenu(kesh::ref<Menu> page);
    /// Nothing on an empty stack.
    void popMenu();
    void handleInput(float dt);
    void renderUI();
    Menu* top() const { return pages.empty() ? nullptr : pages.back().get(); }
    bool empty() const { return pages.empty(); }
    /// Every page leaves the stack.
    void clear();

private:
    std::vector<kesh::ref<Menu>> pages;
};

}  // namespace vorn
