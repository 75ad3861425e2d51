/*
 * Lays out marked-up text in a TextWidget and compares the resulting pages, then opens help texts
 * from a Lua table and steps them tick by tick. The layout tests feed strings through parsePage
 * and read back phrases, fonts, colours and tick counts. The others fill `helptext`, call enable,
 * hold a button and call update, watching the current page, the picture and the fade. Narration
 * tests advance the sound system in step with the widget, since a playing clip holds its page. The
 * held button lives in a controller shared with other code, so the fixture resets it after each
 * test.
 */
#include "main/hud/TextWidget.h"

#include "elem/gorel/Device.h"
#include "elem/kesh/gamecube/Controller.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/ui/Font.h"
#include "main/framework/GameController.h"
#include "main/hud/TextManager.h"
#include "support/Speakers.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using testing::ElementsAre;
using testing::Field;

// Gives each test a widget with the default font, plus helpers to size its box, flatten its pages
// into strings and hold a button. Tests that need an untouched page list make a widget of their
// own and pass it to the static overloads.
class TextWidgetTest : public support::WorldTest {
protected:
    TextWidgetTest() {
        widget.setFont(vorn::ui::getDefaultFont());
        // Binds the button that turns pages, which is why the tests below hold B.
        BUTTON_CANCEL_CUT_SCENE = kesh::Button::B;
    }
    // A button set through hold() stays down until something clears it, so without this reset the
    // next test could start with its pages already turning.
    ~TextWidgetTest() override { kesh::getPhysicalController(0).initControllerState(); }

    /// A box `characters` widths of "m" wide and two lines high.
    void box(int characters) { box(widget, characters); }
    static void box(TextWidget& widget, int characters) {
        // The extra 1 gives slack, so that a run of exactly `characters` letters still fits
        // instead of wrapping on a rounding difference.
        const float width = vorn::ui::stringExtent(vorn::ui::getDefaultFont(), std::string(characters, 'm')) + 1;
        const float line = static_cast<float>(vorn::ui::getDefaultFont()->height);
        widget.setTextBox(0, 0, width, -2.5f * line);
    }

    std::vector<std::vector<std::string>> layOut(std::string text) { return layOut(widget, std::move(text)); }
    // Returns what getPages() holds after parsing, with each phrase followed by one '|' per line
    // break, so "a|" is the text "a" and one break. The list may also hold pages from an earlier
    // call on the same widget, which is why tests that lay out twice look at back().
    static std::vector<std::vector<std::string>> layOut(TextWidget& widget, std::string text) {
        // parsePage takes one page's worth off the front of `text`, so the loop runs until nothing
        // is left. The test comes after the call because an empty string must still yield a page,
        // the {"|"} of the first case below.
        do
            widget.parsePage(text);
        while (!text.empty());
        std::vector<std::vector<std::string>> pages;
        for (const TextPage& page : widget.getPages()) {
            pages.emplace_back();
            for (const Phrase& phrase : page.phrases)
                pages.back().push_back(phrase.text + std::string(phrase.lineBreaks, '|'));
        }
        return pages;
    }

    // Buttons are stored as an analogue amount, so down is 1 and up is 0. The value persists over
    // updates until it is set again.
    static void hold(kesh::Button button, bool down) { getGameController().buttons[button] = down ? 1.0f : 0.0f; }

    TextWidget widget;
};

// A break on the heels of another gives a phrase without text, and the end of the text closes its
// last line, hence "b|". A page ended by a page tag gets no such break, hence "one". The nonsense
// and settab tags vanish without splitting the run around them. In the ten-wide box two words of
// four letters and their space fit on a line and a third does not, so eight words make four lines,
// the fourth of which opens a second page.
TEST_F(TextWidgetTest, MarkUpBreaksLinesAndPages) {
    box(20);
    using Pages = std::vector<std::vector<std::string>>;
    const std::pair<const char*, Pages> cases[] = {
        {"", {{"|"}}},
        {"<page>", {{}}},
        {"a<br><br>b", {{"a|", "|", "b|"}}},
        {"one<page>two", {{"one"}, {"two|"}}},
        {"a<nonsense>b", {{"ab|"}}},
        {"a<settab 40>b", {{"ab|"}}},
        {"mmmm mmmm mmmm", {{"mmmm mmmm|", "mmmm|"}}},
        {"mmmm mmmm mmmm mmmm mmmm mmmm mmmm mmmm", {{"mmmm mmmm|", "mmmm mmmm|", "mmmm mmmm|"}, {"mmmm mmmm|"}}},
    };
    for (const auto& [text, pages] : cases) {
        // A new widget per case keeps the pages of one case out of the comparison for the next. It
        // needs its own font, since the fixture sets one just on its member.
        TextWidget fresh;
        fresh.setFont(vorn::ui::getDefaultFont());
        box(fresh, 10);
        EXPECT_EQ(layOut(fresh, text), pages) << text;
    }
}

// Eight letters cannot fit a box of four. The run is neither cut nor dropped: it overflows on a
// line by itself and the next word starts below it. The second half checks that parsing goes on
// normally after such a run that follows other text.
TEST_F(TextWidgetTest, ARunTooWideForTheBoxTakesALineOfItsOwn) {
    box(4);
    EXPECT_EQ(layOut("mmmmmmmm mm"), (std::vector<std::vector<std::string>>{{"mmmmmmmm|", "mm|"}}));
    box(4);
    EXPECT_EQ(layOut("a mmmmmmmm<br>b").back().back(), "b|");
}

// A tab tag starts a new phrase even when the stop is 0, so "a" and "b" are separate but the
// second has no offset. With a stop of 25, two tabs in a row give 25 + 25 = 50 on the phrase that
// follows them.
TEST_F(TextWidgetTest, ATabStopOfZeroMovesNothing) {
    box(20);
    widget.setTabStop(0);
    layOut("a<tab>b");
    const auto& phrases = widget.getPages().front().phrases;
    // Stops the test here if the tab did not split the text, because the next line indexes the
    // second phrase.
    ASSERT_EQ(phrases.size(), 2u);
    EXPECT_EQ(phrases[1].tabOffset, 0);

    widget.setTabStop(25);
    layOut("a<tab><tab>b");
    // The page is fetched again because the second layout may have grown the list that `phrases`
    // refers into.
    EXPECT_EQ(widget.getPages().back().phrases.back().tabOffset, 50) << "the second tab adds the same stop again";
}

// A tag that takes effect ends the current run, so five letters become four phrases: "a", "bc",
// "d" and "e". The unknown font changes nothing and therefore does not part "b" from "c". Font and
// colour are kept separately, so a colour change leaves the font "big" in force.
TEST_F(TextWidgetTest, FontAndColourTagsChangeTheRunsThatFollowAndAnUnknownFontOnlyGoes) {
    support::TestDisc disc;
    disc.load(R"(file:font{name = "big", face = "mono", size = 50, lineGap = 3})");
    // The table serves two purposes at once: its own `red` is the colour for a tag without a name,
    // while `rust` is an entry that a tag can name.
    lua.run(R"(TextColors = {red = 0.5, rust = {red = 0.8, green = 0.2}})");
    box(40);
    layOut("a<font big>b<font nothing>c<color rust>d<color>e");
    const auto& phrases = widget.getPages().front().phrases;
    ASSERT_EQ(phrases.size(), 4u);
    EXPECT_EQ(phrases[0].text, "a");
    EXPECT_EQ(phrases[0].font, vorn::ui::getDefaultFont());
    EXPECT_EQ(phrases[1].text, "bc") << "an unknown font leaves the run whole";
    EXPECT_EQ(phrases[1].font, vorn::findResource<plim::FontResource>("big"));
    EXPECT_EQ(phrases[2].color.r, 0.8f);
    EXPECT_EQ(phrases[2].color.g, 0.2f);
    EXPECT_EQ(phrases[2].color.a, 1.0f) << "an entry without alpha is opaque";
    EXPECT_EQ(phrases[3].text, "e");
    EXPECT_EQ(phrases[3].color.r, 0.5f) << "without a name the keys of the table itself";
    EXPECT_EQ(phrases[3].font, vorn::findResource<plim::FontResource>("big")) << "the font holds across the tags";
}

// No typing rate is set, so the two letters cost no time and typingTicks is the pause alone, 2 *
// 30 = 60. The end of the page then adds its default pause of 30 ticks.
TEST_F(TextWidgetTest, APauseDelaysThePageEnd) {
    box(20);
    layOut("a<pause 2>b");
    EXPECT_EQ(widget.getPages().front().typingTicks, 60);
    EXPECT_EQ(widget.getPages().front().endTick, 90) << "two seconds of pause and one at the end, at 30 ticks";
}

// The lookup for "hint" prefers the level's table and its gc_ form over the generic entry, so
// "level gc" wins although a plain "hint" exists. A button argument of -1 leaves the choice to the
// entry, where 2.7 is cut to 2. An argument other than -1 overrides the entry: 99 gives the
// unmapped 12, not the entry's 2.
TEST_F(TextWidgetTest, EntriesAreFoundInTheirOrderAndButtonsAreChecked) {
    lua.run(R"(helptext = {level = {gc_hint = {text = "level gc", button = 40}},
                           generic = {hint = {text = "generic"}, other = {text = "x", button = 2.7}}})");
    EXPECT_FALSE(widget.enable("absent", -1, true));
    ASSERT_TRUE(widget.enable("hint", -1, true));
    EXPECT_EQ(widget.getPages().front().phrases.front().text, "level gc");
    EXPECT_EQ(widget.getButton(), 12) << "a number that names no button is unmapped";
    ASSERT_TRUE(widget.enable("other", -1, true));
    EXPECT_EQ(widget.getButton(), 2);
    ASSERT_TRUE(widget.enable("other", 99, true));
    EXPECT_EQ(widget.getButton(), 12);
}

// The pause of 0.1 seconds is 3 ticks at 30 a second, so two updates leave the first page up and
// the third turns it. The button is held throughout and needs no fresh press for each page. The
// turn after the last page has nowhere to go: it starts the fade and releases the pause.
TEST_F(TextWidgetTest, AHeldButtonTurnsEachPageOfABlockingTextAsSoonAsItMayBeLeft) {
    lua.run(R"(helptext = {generic = {t = {text = "a<page>b<page>c", blocking = true, endOfPagePause = 0.1}}})");
    ASSERT_TRUE(widget.enable("t", -1, true));
    EXPECT_TRUE(widget.wantGamePaused());
    hold(kesh::Button::B, true);
    widget.update();
    widget.update();
    EXPECT_EQ(widget.getCurrentPage(), 0) << "the page ends after three ticks";
    widget.update();
    EXPECT_EQ(widget.getCurrentPage(), 1);
    // The three ticks are counted anew for each page, so a page does not inherit time spent on the
    // one before.
    for (int i = 0; i < 3; ++i)
        widget.update();
    EXPECT_EQ(widget.getCurrentPage(), 2);
    for (int i = 0; i < 3; ++i)
        widget.update();
    EXPECT_FALSE(widget.wantGamePaused()) << "the last turn lets the game go on";
    EXPECT_TRUE(widget.isFadingOut());
}

// Three numbered pictures accompany two pages, and a turn moves both on while both have something
// left. The first update shows page 1 with picture 1, the second keeps page 1 and shows picture 2,
// and the third finds neither left and starts the fade. With an end pause of 0, one update is
// enough for each turn.
TEST_F(TextWidgetTest, NumberedPicturesTurnWithThePagesAndOutlastThem) {
    support::TestDisc disc;
    disc.load(R"(local function white() return 1, 1, 1 end
                 for i = 0, 2 do file:texture{name = string.format("pics/p%02d.tif", i), width = 4, pixel = white} end
                 file:texture{name = "pics/single", width = 4, pixel = white})");
    lua.run(R"(helptext = {generic = {t = {text = "a<page>b", blocking = true, endOfPagePause = 0, image = "pics/p",
                                           imagePos = {left = 0.25, right = 0.75, top = 0.25, bottom = 0.75}},
                                      one = {text = "a", image = "pics/single"},
                                      none = {text = "a", image = "pics/missing"}}})");
    ASSERT_TRUE(widget.enable("t", -1, true));
    ASSERT_EQ(widget.getImages().size(), 3u);
    const kesh::Vec2f& screen = gorel::getUpdateBufferSize();
    // imagePos gives fractions of the screen, while the rectangle is position and size measured
    // from the screen's centre. The left edge 0.25 becomes (0.25 - 0.5) of the width and the size
    // 0.75 - 0.25 = 0.5 of it, so a buffer of 640 by 480 would give -160, -120, 320, 240.
    EXPECT_THAT(widget.getImageRect(), ElementsAre(-screen.x / 4, -screen.y / 4, screen.x / 2, screen.y / 2));
    hold(kesh::Button::B, true);
    widget.update();
    EXPECT_EQ(widget.getCurrentPage(), 1);
    EXPECT_EQ(widget.getCurrentImage(), 1u);
    widget.update();
    EXPECT_EQ(widget.getCurrentPage(), 1) << "the last page stays while a picture is left";
    EXPECT_EQ(widget.getCurrentImage(), 2u);
    EXPECT_FALSE(widget.isFadingOut());
    widget.update();
    EXPECT_TRUE(widget.isFadingOut());

    TextWidget single;
    ASSERT_TRUE(single.enable("one", -1, true));
    EXPECT_EQ(single.getImages().size(), 1u) << "the plain name when no numbered picture exists";
    TextWidget none;
    // A picture that cannot be found does not stop the text from opening; it just shows none.
    ASSERT_TRUE(none.enable("none", -1, true));
    EXPECT_TRUE(none.getImages().empty());
}

// The rate tag changes the speed for the letters after it, so the page's typing time is summed run
// by run.
TEST_F(TextWidgetTest, ATeletypeRateGivesThePageItsTypingTime) {
    lua.run(R"(helptext = {generic = {t = {text = "abcdef<rate 3>xyz", teletypeRate = 6, endOfPagePause = 1}}})");
    ASSERT_TRUE(widget.enable("t", -1, true));
    // Six characters at 6 a second and three at 3: a second of typing each, in whole ticks, then the second of pause.
    const TextPage& page = widget.getPages().front();
    // The cast cuts off any fraction, and a float quotient can land just under the whole number,
    // so the expected count is derived from the tick length instead of being written as 30.
    const int typingOfASecond = static_cast<int>(1 / vorn::g_secondsPerUpdateTick);
    EXPECT_EQ(page.typingTicks, 2 * typingOfASecond);
    EXPECT_EQ(page.endTick, static_cast<int>(vorn::g_updateTicksPerSecond + 2 * typingOfASecond));
}

// A length of 2 allows two pages of the five. The first update turns to the second page, and the
// next starts the fade there, so getCurrentPage() stays at 1 and the remaining three are not
// reached.
TEST_F(TextWidgetTest, ASequenceLengthEndsTheTextEarly) {
    lua.run(R"(helptext = {generic = {t = {text = "1<page>2<page>3<page>4<page>5", blocking = true,
                                           endOfPagePause = 0, sequenceLength = 2}}})");
    ASSERT_TRUE(widget.enable("t", -1, true));
    hold(kesh::Button::B, true);
    widget.update();
    widget.update();
    EXPECT_EQ(widget.getCurrentPage(), 1);
    EXPECT_TRUE(widget.isFadingOut());
}

// While a page is still to come, fadeout() is ignored. After the one turn this text has, the
// widget is on its last page and the same call takes effect.
TEST_F(TextWidgetTest, AMustClickThroughTextRefusesToCloseUntilTurned) {
    lua.run(R"(helptext = {generic = {t = {text = "a<page>b", mustClickThrough = true, endOfPagePause = 0}}})");
    ASSERT_TRUE(widget.enable("t", -1, true));
    widget.fadeout();
    EXPECT_FALSE(widget.isFadingOut());
    hold(kesh::Button::B, true);
    widget.update();
    EXPECT_EQ(widget.getCurrentPage(), 1);
    widget.fadeout();
    EXPECT_TRUE(widget.isFadingOut());
}

// disable() empties the page list, so update() and render() must both cope with having no current
// page, even while the turning button is down.
TEST_F(TextWidgetTest, ADroppedTextNeitherTurnsNorDraws) {
    lua.run(R"(helptext = {generic = {t = {text = "a<page>b", blocking = true, endOfPagePause = 0}}})");
    ASSERT_TRUE(widget.enable("t", -1, true));
    widget.disable();
    hold(kesh::Button::B, true);
    widget.update();
    widget.render();
    EXPECT_TRUE(widget.getPages().empty());
}

// Clip names are the audio prefix and a three-digit number counted from sequenceStart, one per
// page: "t" pairs its pages with line001, line002 and line003. There is no line002, so the second
// page turns as soon as its pause of 0 allows. "late" starts at that gap, and then line003 is not
// collected although it exists.
TEST_F(TextWidgetTest, AFixedSequenceOfClipsLeavesAPageWithoutItsClipFreeToTurn) {
    support::TestDisc disc;
    disc.load(R"(file:sound{name = "line001", pitch = 500, seconds = 0.5}
                 file:sound{name = "line003", pitch = 700, seconds = 0.5})");
    support::Speakers speakers;
    lua.run(R"(helptext = {generic = {
        t = {text = "a<page>b<page>c", blocking = true, endOfPagePause = 0, audio = "line", sequenceStart = 1,
             sequenceLength = 3},
        late = {text = "a<page>b", blocking = true, endOfPagePause = 0, audio = "line", sequenceStart = 2,
                sequenceLength = 2}}})");
    hold(kesh::Button::B, true);
    // Each step advances the widget by one tick and then the sound by one, so clip lengths can be
    // counted in updates. Half a second is about 15 steps.
    const auto step = [&](TextWidget& text, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            text.update();
            speakers.tick();
        }
    };
    ASSERT_TRUE(widget.enable("t", -1, false));
    step(widget, 10);
    EXPECT_EQ(widget.getCurrentPage(), 0) << "held by the first clip";
    // Steps singly so as to stop right at the turn, which makes the counts below start from a
    // known moment. The bound of 20 makes a page that never turns fail the next assertion instead
    // of hanging.
    for (int i = 0; i < 20 && widget.getCurrentPage() == 0; ++i)
        step(widget, 1);
    ASSERT_EQ(widget.getCurrentPage(), 1);
    step(widget, 2);
    EXPECT_EQ(widget.getCurrentPage(), 2) << "the second page has no clip to wait for";
    step(widget, 8);
    EXPECT_FALSE(widget.isFadingOut()) << "held by the third clip";
    // Together with the 10 steps before, this makes 22 since the turn to this page at the latest,
    // past the 15 or so that the clip lasts.
    step(widget, 12);
    EXPECT_TRUE(widget.isFadingOut());

    // When the first clip of the sequence is missing, none is collected and nothing holds a page.
    TextWidget late;
    late.setFont(vorn::ui::getDefaultFont());
    ASSERT_TRUE(late.enable("late", -1, false));
    step(late, 2);
    EXPECT_EQ(late.getCurrentPage(), 1);
    step(late, 3);
    EXPECT_TRUE(late.isFadingOut()) << "the third clip was not collected either";
    // The widget belongs to the fixture and outlives the local `speakers`, so it has to drop its
    // clips before this function returns.
    widget.disable();  // while the sound system still runs
}

// Without a sequenceStart the clips are numbered from 000. The test lets the first clip run out,
// takes the second away from under the widget and starts an unrelated sound that may receive the
// same handle. The widget must then neither wait for that sound nor stop it.
TEST_F(TextWidgetTest, NarrationHoldsThePageAndAReclaimedClipIsNeverTouchedAgain) {
    support::TestDisc disc;
    disc.load(R"(file:sound{name = "voice000", pitch = 500, seconds = 0.5}
                 file:sound{name = "voice001", pitch = 700, seconds = 0.5}
                 file:sound{name = "hum", pitch = 300, seconds = 0.2, loop = true})");
    support::Speakers speakers;
    lua.run(
        R"(helptext = {generic = {t = {text = "a<page>b", blocking = true, endOfPagePause = 0, audio = "voice"}}})");
    ASSERT_TRUE(widget.enable("t", -1, false));
    hold(kesh::Button::B, true);
    const auto step = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            widget.update();
            speakers.tick();
        }
    };
    step(10);
    EXPECT_EQ(widget.getCurrentPage(), 0) << "a third of a second into a clip of half a second";
    step(10);
    EXPECT_EQ(widget.getCurrentPage(), 1) << "the clip has ended";

    // The sound system takes every handle back; another sound may then be given the narration's.
    vorn::stopAllSounds(true);
    // The hum loops, so if it is silent at the end, something stopped it; it cannot have run out
    // by itself.
    const vorn::OwnedSound hum(vorn::Sound::play(vorn::findResource<plim::SoundDataResource>("hum"),
                                                 plim::EffectsChannel | vorn::Sound::kLooping));
    ASSERT_TRUE(hum);
    step(1);
    EXPECT_TRUE(widget.isFadingOut()) << "a reclaimed clip no longer holds the page";
    widget.disable();
    speakers.tick(2);
    EXPECT_TRUE(hum->isPlaying()) << "turning the page and dropping the text leave the other sound alone";
}

// Enabling a name first closes whatever is open, without waiting for its fade and even when the
// new name is unknown. Left alone, a text with fadeoutTicks = 2 is still enabled after three ticks
// and gone on the fourth.
TEST_F(TextWidgetTest, TheManagerShowsOneTextAtATime) {
    lua.run(R"(helptext = {generic = {a = {text = "a", fadeoutTicks = 2}, b = {text = "b"}}})");
    std::unique_ptr<vorn::HelpTextManager> previous;
    // make() hands the manager that was in place out through `previous`, which must be kept until
    // the end of the test.
    TextManager* manager = TextManager::make(&menuScheduler, &previous);
    EXPECT_FALSE(manager->wantGamePaused());
    manager->enable("a", -1);
    ASSERT_NE(manager->find("a"), nullptr);
    manager->disable("a");
    manager->enable("b", -1);
    EXPECT_EQ(manager->find("a"), nullptr) << "a text that fades out goes at once";
    ASSERT_NE(manager->find("b"), nullptr);

    manager->enable("missing", -1);
    EXPECT_FALSE(manager->isEnabled()) << "an unknown name still closes what was open";

    manager->enable("a", -1);
    manager->disable("a");
    tick(3);
    EXPECT_TRUE(manager->isEnabled()) << "until the next update after the fade";
    tick(1);
    EXPECT_FALSE(manager->isEnabled());
    // Puts the former manager back so that later tests do not meet this one. `manager` is not to
    // be used after this.
    sim.helpText = std::move(previous);
}

}  // namespace
}  // namespace game
