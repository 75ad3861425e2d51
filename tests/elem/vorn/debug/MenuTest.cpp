/*
 * Checks the menu tree, its highlight and the stacks of pages on one small tree. The fixture holds
 * the page by a ref, while the item pointers are raw and last only as long as their parents keep
 * the items. Some tests move the highlight directly. Another sets the stick of controller 0 and
 * lets a stack's input handling move it.
 */
#include "elem/vorn/debug/Menu.h"

#include "elem/kesh/gamecube/Controller.h"

#include <gmock/gmock.h>

namespace vorn {
namespace {

/// A heading that cannot be selected.
class Heading : public MenuItem {
public:
    using MenuItem::MenuItem;
    bool isSelectable() override { return false; }
};

class DebugMenuTest : public testing::Test {
protected:
    // Counting the page itself as 0, the flat order is a 1, a1 2, a2 3, heading 4, b 5.
    DebugMenuTest() {
        a = page->lineItem("a");
        a1 = a->lineItem("a1");
        a2 = a->lineItem("a2");
        auto* heading = new Heading("heading");
        page->addChild(heading);
        b = page->lineItem("b");
    }
    // The controller outlives the test, so a stick left held would still be held in the next one.
    ~DebugMenuTest() override { kesh::getPhysicalController(0).initControllerState(); }

    kesh::ref<Menu> page = new Menu();
    MenuItem *a, *a1, *a2, *b;
};

TEST_F(DebugMenuTest, TheTreeIsWalkedInPreOrder) {
    EXPECT_EQ(page->getLineCount(), 6);
    EXPECT_EQ(page->nextInOrder(), a);
    EXPECT_EQ(a2->nextInOrder()->getText(), std::string("heading"));
    EXPECT_EQ(b->prevInOrder()->getText(), std::string("heading"));
    EXPECT_EQ(a->getLast(), a2);
    EXPECT_EQ(b->getFlatIndex(), 5);
    EXPECT_EQ(b->nextInOrder(), nullptr);
    EXPECT_EQ(b->getMenu(), page.get());
    EXPECT_EQ(b->getTopMenu(), nullptr) << "the page is on no stack";
    MenuItem::subMenuCallback(a, nullptr);
}

TEST_F(DebugMenuTest, TheHighlightSkipsWhatCannotBeSelected) {
    page->moveSelection(0);
    EXPECT_EQ(page->getSelection(), a);
    EXPECT_EQ(a->colorIndex, MenuRenderAttr::kHighlight);
    // Three selectable steps from a are a1, a2 and b; the heading between the last two costs no
    // step.
    page->moveSelection(3);
    EXPECT_EQ(page->getSelection(), b);
    EXPECT_EQ(page->getSelectionIndex(), 5);
    EXPECT_EQ(a->colorIndex, MenuRenderAttr::kParent);
    page->moveSelection(1);
    EXPECT_EQ(page->getSelection(), b) << "the end of the tree";
    page->moveSelection(-1);
    EXPECT_EQ(page->getSelection(), a2);

    // This destroys a2, which has the highlight, so neither a1 nor a2 may be used from here on.
    a->clearChildren();
    EXPECT_EQ(page->getSelection(), nullptr) << "the item died";
    page->moveSelection(0);
    EXPECT_EQ(page->getSelection(), a);
}

TEST_F(DebugMenuTest, AHeldStickRepeatsAfterAThirdOfASecondAndThenQuickly) {
    MenuStack stack;
    stack.pushMenu(page);
    stack.handleInput(0.01f);
    stack.handleInput(0.01f);
    ASSERT_EQ(page->getInputState(), Menu::InputState::Idle);
    kesh::getPhysicalController(0).mainStick = {0, -1};
    std::vector<int> moves;
    MenuItem* last = page->getSelection();
    // At 60 frames a second the first repeat comes after 20 frames, a third of a second, and the
    // next 3 frames later.
    for (int frame = 0; frame < 25; ++frame) {
        stack.handleInput(1.0f / 60);
        if (page->getSelection() != last)
            moves.push_back(frame);
        last = page->getSelection();
    }
    // Down from a: a1, a2, then past the heading to b, where it stays.
    EXPECT_THAT(moves, testing::ElementsAre(0, 20, 23));
}

TEST_F(DebugMenuTest, StacksHandOverTheirPages) {
    MenuStack first, second;
    first.pushMenu(page);
    first.pushMenu(page);
    second.pushMenu(page);
    EXPECT_TRUE(first.empty()) << "both copies left the first stack";
    EXPECT_EQ(page->getStack(), &second);
    second.popMenu();
    second.popMenu();
    EXPECT_EQ(page->getStack(), nullptr);
}

}  // namespace
}  // namespace vorn
