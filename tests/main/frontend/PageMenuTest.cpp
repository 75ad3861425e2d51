/*
 * Feeds buttons and stick positions into a page menu and checks the focus, the callbacks, the
 * titles and the drawn picture. Tests set the global pad and call update(); the menu passes the
 * input to its current page, whose controls call back into TestMenu, and this notes the calls in
 * order. A button or direction acts once until it is let go, so the helpers press() and push()
 * also release what they set.
 */
#include "main/frontend/PageMenu.h"

#include "elem/gorel/Drawing.h"
#include "elem/kesh/gamecube/Controller.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Screen.h"
#include "main/framework/GameController.h"
#include "main/frontend/PageControls.h"
#include "support/Screen.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using testing::ElementsAre;

// Notes each callback as text, so that a test can compare both the order and the values. Its
// methods are cast to the base class's member pointers, which is valid only because the menu that
// the pages call is a TestMenu.
class TestMenu : public PageMenu {
public:
    TestMenu() : PageMenu(0, nullptr) {}

    void confirmed() { calls.push_back("confirm"); }
    void cancelled() { calls.push_back("cancel"); }
    void pressed() { calls.push_back("press"); }
    void setting(int value) { calls.push_back("setting " + std::to_string(value)); }

    std::vector<std::string> calls;
};

constexpr kesh::Vec2f kButtonSize{200, 60};

class PageMenuTest : public support::WorldTest {
protected:
    PageMenuTest() {
        // The menu reads its buttons through these globals, so they have to be set before the
        // first update.
        BUTTON_ACCEPT = kesh::Button::A;
        BUTTON_CANCEL = kesh::Button::B;
        BUTTON_MENU = kesh::Button::Start;
    }
    ~PageMenuTest() override { pad().initControllerState(); }

    static kesh::ControllerState& pad() { return getGameController(); }

    /// Presses a button for one update and lets it go.
    void press(kesh::Button button) {
        pad().buttons[button] = 1;
        menu.update();
        pad().buttons[button] = 0;
        // Without this the menu would take the next press for the one it has already acted on.
        pad().acknowledged[button] = false;
    }

    /// Pushes the main stick for one update and lets it come back to the centre.
    void push(kesh::Vec2f stick) {
        pad().mainStick = stick;
        menu.update();
        pad().mainStick = {};
        // The second update shows the menu a centred stick; without it, two pushes in a row would
        // count as one held direction.
        menu.update();
    }

    Page* addPage(int index) {
        auto* page = new Page(&menu, nullptr, true);
        menu.addPage(page, index);
        return page;
    }

    Button* addButton(Page* page, const char* key) {
        auto* button =
            new Button(key, kButtonSize, static_cast<PageAction>(&TestMenu::pressed), page, nullptr, nullptr, nullptr);
        page->addControl(button);
        return button;
    }

    TestMenu menu;
};

TEST_F(PageMenuTest, TheStickMovesTheFocusWithinThePage) {
    Page* page = addPage(0);
    addButton(page, "one");
    addButton(page, "two");
    menu.setCurrentPage(0);
    // A negative y goes down to the next control, a positive one up.
    push({0, -1});
    EXPECT_EQ(page->getFocus(), 1);
    push({0, -1});
    EXPECT_EQ(page->getFocus(), 1) << "the last control keeps the focus";
    push({0, 1});
    push({0, 1});
    EXPECT_EQ(page->getFocus(), 0);

    // Stick and pad each give a step in the same update. From control 0 the second step is held at
    // 1, the last control.
    pad().mainStick = {0, -1};
    pad().dpad = {0, -1};
    menu.update();
    EXPECT_EQ(page->getFocus(), 1) << "stick and pad together move twice, to the end";
    menu.update();
    EXPECT_EQ(page->getFocus(), 1) << "a held direction moves once";
}

TEST_F(PageMenuTest, APageWithoutControlsConfirmsAndCancelsSafely) {
    Page* page = addPage(0);
    page->confirmCallback = static_cast<PageAction>(&TestMenu::confirmed);
    // This callback must stay silent: the page has no back page, and cancel is ignored before the
    // callback is reached.
    page->cancelCallback = static_cast<PageAction>(&TestMenu::cancelled);
    page->addControl(new ProgressDisplay("wait/frame", 15, 5, page, nullptr));
    menu.setCurrentPage(0);
    push({0, -1});
    push({1, 0});
    press(kesh::Button::A);
    press(kesh::Button::B);
    EXPECT_THAT(menu.calls, ElementsAre("confirm")) << "no back page: cancel does nothing";

    Page* empty = addPage(1);
    empty->confirmCallback = static_cast<PageAction>(&TestMenu::confirmed);
    menu.setCurrentPage(1);
    push({0, -1});
    EXPECT_EQ(empty->getFocus(), 0);
    press(kesh::Button::A);
    EXPECT_THAT(menu.calls, ElementsAre("confirm", "confirm"));
}

TEST_F(PageMenuTest, CancelGoesBackWithoutTheBackPagesDefaultFocus) {
    Page* first = addPage(0);
    addButton(first, "a");
    addButton(first, "b");
    first->setDefaultFocus(1);
    Page* second = addPage(3);
    second->backPage = 0;
    menu.setCurrentPage(0);
    // Focus 0 is set by hand against the default of 1, so the value after going back tells whether
    // the default was applied again.
    first->setFocus(0);
    menu.setCurrentPage(3);
    press(kesh::Button::B);
    EXPECT_EQ(menu.getCurrentPage(), 0);
    EXPECT_EQ(first->getFocus(), 0) << "its default focus would have been 1";

    menu.setCurrentPage(9);
    EXPECT_EQ(menu.getCurrentPage(), 0) << "a page that was never added is ignored";
    second->backPage = 9;
    menu.setCurrentPage(3);
    press(kesh::Button::B);
    EXPECT_EQ(menu.getCurrentPage(), 3);
}

TEST_F(PageMenuTest, AcceptPressesTheFocusedButtonOnce) {
    Page* page = addPage(0);
    addButton(page, "one");
    menu.setCurrentPage(0);
    // Set directly and not by press(), because the button has to stay down over both updates.
    pad().buttons[kesh::Button::A] = 1;
    menu.update();
    menu.update();
    EXPECT_THAT(menu.calls, ElementsAre("press")) << "a held button acts once";
    EXPECT_TRUE(menu.inputHandled == false);
}

TEST_F(PageMenuTest, ASliderPushedAgainstItsEndStillTellsItsOwner) {
    Page* page = addPage(0);
    auto* slider =
        new TwoPosSlider("rumble", {200, 60}, 0, static_cast<PageSetting>(&TestMenu::setting), page, nullptr);
    page->addControl(slider);
    menu.setCurrentPage(0);
    // The return value tells whether the slider moved, while the callback runs either way: left at
    // 0 gives false and "setting 0". The reset goes back to the initial 0 and reports that too.
    EXPECT_FALSE(slider->left());
    EXPECT_TRUE(slider->right());
    EXPECT_FALSE(slider->right());
    slider->reset();
    EXPECT_THAT(menu.calls, ElementsAre("setting 0", "setting 1", "setting 1", "setting 0"));
}

TEST_F(PageMenuTest, OnlyTheFirstIntegerPlaceholderIsFilled) {
    // The texts come from data, so a placeholder other than the first integer must not reach
    // printf: %s would read a missing argument and %n would write to memory. In "%d%% of %d" the
    // first %d becomes 17, %% becomes a single sign and the second %d stays. A width is kept, so
    // %3d pads 17 to three places.
    const std::pair<const char*, const char*> cases[] = {
        {"Needs %d blocks.", "Needs 17 blocks."},
        {"%d%% of %d", "17% of %d"},
        {"%s has %d", "%s has 17"},
        {"[%3d]", "[ 17]"},
        {"100%%", "100%"},
        {"%n%", "%n%"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_STREQ(formatWithOneInteger(format, 17).c_str(), expected) << format;

    lua.run(R"(helptext = {generic = {no_space = {text = "%s: %d free"}}})");
    Page* page = addPage(0);
    page->setFormattedTitle("no_space", 4);
    EXPECT_STREQ(page->getTitle(), "%s: 4 free");
    page->setTitle("missing_key");
    EXPECT_STREQ(page->getTitle(), "helptext.generic.missing_key");
}

TEST_F(PageMenuTest, TitlesWrapAtSpacesOnly) {
    lua.run(R"(helptext = {generic = {long = {text = "aaaa bbbb cccc dddd"}, word = {text = "abcdefghijklmnop"}}})");
    Page* page = addPage(0);
    // The width is measured with the menu's font, plus one for rounding, so that exactly two words
    // fit on a line whatever the font.
    page->titleWrapWidth = static_cast<int>(vorn::ui::stringExtent(menu.getFont(), "aaaa bbbb") + 1);
    page->setTitle("long");
    EXPECT_STREQ(page->getTitle(), "aaaa bbbb\ncccc dddd");
    // Far too narrow for the word, which must still stay whole since it has no space to break at.
    page->titleWrapWidth = 10;
    page->setTitle("word");
    EXPECT_STREQ(page->getTitle(), "abcdefghijklmnop");
}

TEST_F(PageMenuTest, ATitleEndsOnNoLoneWord) {
    lua.run(R"(helptext = {generic = {three = {text = "aaaa bbbb cccc"}, seven = {text = "aa bb cc dd ee ff gg"},
                                      two = {text = "aaaa bbbb"}}})");
    Page* page = addPage(0);
    page->titleWrapWidth = static_cast<int>(vorn::ui::stringExtent(menu.getFont(), "aaaa bbbb") + 1);
    // Plain filling would give "aaaa bbbb" and then "cccc" alone, so "bbbb" moves down to join it.
    page->setTitle("three");
    EXPECT_STREQ(page->getTitle(), "aaaa\nbbbb cccc");
    page->titleWrapWidth = static_cast<int>(vorn::ui::stringExtent(menu.getFont(), "aa bb cc") + 1);
    // Filled plainly, the lines end with "dd ee ff" and a lone "gg"; "ff" moves down and the first
    // line stays as it was.
    page->setTitle("seven");
    EXPECT_STREQ(page->getTitle(), "aa bb cc\ndd ee\nff gg");
    // One word a line: nothing to take along.
    page->titleWrapWidth = static_cast<int>(vorn::ui::stringExtent(menu.getFont(), "aaaa") + 1);
    page->setTitle("two");
    EXPECT_STREQ(page->getTitle(), "aaaa\nbbbb");
}

TEST_F(PageMenuTest, AWaitPictureLoopsThroughItsFrames) {
    Page* page = addPage(0);
    // Three frames of two updates each: the fourth update reaches frame 02 and the sixth wraps
    // round to frame 00.
    auto* wait = new ProgressDisplay("wait/frame", 3, 2, page, nullptr);
    page->addControl(wait);
    std::vector<std::string> names{wait->getFrameName()};
    for (int i = 0; i < 6; ++i) {
        wait->update();
        names.push_back(wait->getFrameName());
    }
    EXPECT_THAT(names, ElementsAre("wait/frame00.tif", "wait/frame00.tif", "wait/frame01.tif", "wait/frame01.tif",
                                   "wait/frame02.tif", "wait/frame02.tif", "wait/frame00.tif"));
}

TEST_F(PageMenuTest, EachMenuLooksItsPromptPicturesUpAgain) {
    {
        support::TestDisc disc;
        disc.load(R"(file:texture{name = "interface/frontend/textures/back.tif", width = 4,
                                  pixel = function() return 1, 1, 1 end})");
        // Making a menu looks the texture up and stores it in a static pointer. This menu is
        // destroyed before the disc, being declared after it.
        TestMenu withPicture;
        EXPECT_NE(Page::s_backTexture, nullptr);
    }
    // A new menu must replace the pointer even when it finds nothing, or it would keep pointing at
    // an unloaded texture.
    TestMenu afterUnload;
    EXPECT_EQ(Page::s_backTexture, nullptr) << "the file that held it has gone";
}

class PageMenuPicture : public PageMenuTest, public support::Screen {};

TEST_F(PageMenuPicture, APageShowsItsTitleControlsAndPrompts) {
    lua.run(R"(helptext = {generic = {pick = {text = "Choose a save slot"}, mnu_one = {text = "Slot one"},
                                      mnu_two = {text = "Slot two"}, mnu_select = {text = "Select"},
                                      mnu_back = {text = "Back"}}})");
    Page* page = addPage(0);
    page->setTitle("pick");
    page->setTitlePos({0, 150});
    page->backPage = 1;
    addButton(page, "one");
    addButton(page, "two");
    page->layoutVert(-100, 40, -40);
    menu.setCurrentPage(0);
    // Moves the focus to the second button, so that the picture shows one button with it and one
    // without.
    push({0, -1});

    beginFrame(kesh::Color4f{0.2f, 0.4f, 0.2f, 1});
    vorn::ui::setupTransform();
    vorn::ui::setOrigin(vorn::ui::Anchor::Center);
    menu.render();
    save("/tmp/ostravel-pagemenu.png");

    const support::Image image = frame();
    EXPECT_TRUE(support::looksLike(image.at(320, 240 - 40 - 5), {191, 191, 191}, 10))
        << "a button in the menu's dim backing colour";
    // The clear colour in bytes: 0.2 * 255 is 51 and 0.4 * 255 is 102.
    EXPECT_TRUE(support::looksLike(image.at(10, 10), {51, 102, 51}, 3)) << "the background is left alone";
}

}  // namespace
}  // namespace game
