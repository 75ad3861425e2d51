/*
 * Drives the front end through its new game, load, format, delete and extras flows against a
 * simulated memory card, and checks the page or exit that each step leads to. A call such as
 * gotoNewGamePage starts a card check; tick() then lets the card answer and the front end move on,
 * and reach() repeats this until a page shows. Much of the state is global, such as the save file
 * in memory, the title options and the page to return to, so the fixture resets it and tests clear
 * the save file before they trust what came from the card.
 */
#include "main/frontend/FrontEnd.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/gamecube/MemCard.h"
#include "main/frontend/PageControls.h"
#include "main/frontend/TitleOptions.h"
#include "main/save/CardChecks.h"
#include "main/save/SaveGame.h"
#include "platform/Card.h"
#include "platform/Retrace.h"
#include "support/Card.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace game {
namespace {

using platform::CardCondition;

/// More than the six seconds that a wait page shows at least.
constexpr int kPastMinimumWait = 200;

/// A front end on a fresh world and a blank card, with the texts that its slots read.
class FrontEndTest : public support::WorldTest {
protected:
    // The two texts are the label of an empty slot and the name that a new start gets; tests
    // compare slots with both. The globals are reset because they outlive a front end.
    FrontEndTest() {
        lua.run(R"(helptext = { generic = { mnu_unused = { text = "Empty" },
                                            save_game_00 = { text = "The Beginning" } } })");
        gameSaveFile = SaveGameFile();
        g_TitleOptions = TitleOptions();
        g_fromFEndPageID = kFromNowhere;
        FrontEnd::s_inUse = {};
    }
    // A value left here would make the next front end made in this program open on the extras.
    ~FrontEndTest() override { g_fromFEndPageID = kFromNowhere; }

    /// Made on first use, so that a test can put files on the disc before.
    FrontEnd& frontEnd() {
        if (!frontEndMade)
            frontEndMade = std::make_unique<FrontEnd>();
        return *frontEndMade;
    }
    int page() { return frontEnd().getCurrentPage(); }

    /// One frame: the retrace, which lets the card answer, the system frame and the front end's tick.
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The order matters: the front end comes last, so that it can react in the same frame
            // to what the card answered.
            platform::VIWaitForRetrace();
            kesh::getSystemScheduler().runFrame();
            frontEnd().update();
        }
    }

    /// Ticks until the front end shows `wanted`; false when it does not within the limit.
    [[nodiscard]] bool reach(int wanted, int limit = 600) {
        // The page is looked at before each tick, so a page that already shows costs no frame. The
        // limit of 600 ticks is three times kPastMinimumWait.
        for (int i = 0; i < limit && page() != wanted; ++i)
            tick();
        return page() == wanted;
    }

    /// Puts a save file on the card whose slot 1 is in use under `name`, and forgets it in memory.
    void saveGameOnCard(const char* name) {
        platform::setCardCondition(CardCondition::Present);
        gameSaveFile = SaveGameFile();
        std::strcpy(gameSaveFile.slots[1].name, name);
        gameSaveFile.slots[1].inUse = 1;
        // The write is started, waited for and then polled by hand, so that no front end has to be
        // made for it. Tests can therefore call this before their first frontEnd().
        bool done = true;
        ASSERT_EQ(commitData(0, &done), 1);
        vorn::mc::getResultBlocking();
        ASSERT_EQ(pollSaveGame(&done), CardStatus::Finished);
        // From here on a name found in memory can only have been read from the card.
        gameSaveFile = SaveGameFile();
    }

    support::TestDisc disc;
    support::Card card;
    std::unique_ptr<FrontEnd> frontEndMade;
};

TEST_F(FrontEndTest, EachCardConditionLeadsToItsPageForANewGameAndForALoad) {
    const struct {
        CardCondition condition;
        int newGame, load;
    } cases[] = {
        {CardCondition::Absent, kNoCardsPage, kNoCardsForLoadingPage},
        {CardCondition::Full, kNoSpacePage, kNoSaveDataPage},
        {CardCondition::Broken, kFormatCardPage, kFormatCardLoadPage},
        {CardCondition::Foreign, kWrongLanguagePage, kWrongLanguageLoadPage},
        {CardCondition::Failing, kBrokenCardPage, kBrokenCardLoadPage},
        {CardCondition::WrongDevice, kStrangeDevicePage, kStrangeDeviceLoadPage},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.condition));
        platform::setCardCondition(expected.condition);
        // Both flows must start from the front page, not from the page that the check before has
        // left.
        frontEnd().resetToFront();
        frontEnd().gotoNewGamePage();
        EXPECT_EQ(page(), expected.newGame);
        frontEnd().resetToFront();
        frontEnd().gotoLoadGamePage();
        // A check that answers at once is shown without waiting.
        EXPECT_EQ(page(), expected.load);
    }
}

TEST_F(FrontEndTest, ABlankCardAsksForASaveFileAfterTheCheckHasShown) {
    frontEnd().gotoNewGamePage();
    EXPECT_EQ(page(), kNewGameWaitingPage);
    // 30 ticks are far fewer than the wait page's minimum time, so the page must still stand even
    // if the card has answered by now.
    tick(30);
    EXPECT_EQ(page(), kNewGameWaitingPage) << "the check shows for six seconds";
    ASSERT_TRUE(reach(kNewGameQueryPage));
    frontEnd().gotoLoadGamePage();
    ASSERT_TRUE(reach(kNoSaveDataPage));
}

TEST_F(FrontEndTest, ADamagedSaveFileLeadsToTheCorruptFilePageOfTheLoad) {
    saveGameOnCard("Damaged");
    {
        // Opening for both reading and writing keeps the content, so only the byte at offset 552
        // changes and the file keeps its length. The block closes the file, which puts the byte on
        // the disk before the load reads it.
        std::fstream file(card.imagePath("VESKGE"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(512 + 40);
        file.put('X');
    }
    frontEnd().gotoLoadGamePage();
    EXPECT_EQ(page(), kLoadingPage);
    ASSERT_TRUE(reach(kCorruptFileLoadPage));
    // "delete" asks nothing here, and the file is gone afterwards.
    frontEnd().deleteFile();
    EXPECT_EQ(page(), kDeletingPage);
    ASSERT_TRUE(reach(kDeletedPage));
    EXPECT_FALSE(std::filesystem::exists(card.imagePath("VESKGE")));
}

TEST_F(FrontEndTest, ACardPulledDuringTheNewGameCheckLeavesNoNoticeBehind) {
    frontEnd().gotoNewGamePage();
    ASSERT_EQ(page(), kNewGameWaitingPage);
    platform::setCardCondition(CardCondition::Absent);
    // One tick is enough here: the minimum time of the wait page does not hold back a missing
    // card.
    tick();
    EXPECT_EQ(page(), kNoCardsPage) << "a pulled card leaves the wait page at once";

    // A card with a save goes in: the retry leads to the slots, not to the question for a blank card.
    saveGameOnCard("Kept");
    // The retry has to read the card anew. Had the earlier check left its state behind, the flow
    // could end at the question for a blank card and put empty slots over the saved one.
    frontEnd().checkMemoryCard();
    ASSERT_TRUE(reach(kNewGameSlotsPage, 2 * kPastMinimumWait + 200));
    EXPECT_EQ(FrontEnd::s_inUse[1], 1);
    EXPECT_STREQ(gameSaveFile.slots[1].name, "Kept") << "no slot was wiped";
}

TEST_F(FrontEndTest, LookingAtTheSlotsLeavesTheChosenSlotTheLiveOne) {
    saveGameOnCard("Second");
    // The card has its save in slot 1 while slot 0 is chosen, so a flow that made the slot it read
    // the live one would be noticed.
    FrontEnd::setSlotSelection(0);
    frontEnd().gotoNewGamePage();
    ASSERT_TRUE(reach(kNewGameSlotsPage));
    tick();
    EXPECT_EQ(mostRecentSaveSlot, 0);
    // An index of -1 stands for the live slot, here slot 0.
    EXPECT_EQ(getSaveStruct(-1), &gameSaveFile.slots[0]);
    FrontEnd::setSlotSelection(2);
    EXPECT_EQ(mostRecentSaveSlot, 2);
}

TEST_F(FrontEndTest, SlotLabelsShowNamesLiterallyAndEmptySlotsAsUnused) {
    // The name is a trap for formatting: printf would read "% d" as a conversion with the space
    // flag, and the label would show a number in its place.
    saveGameOnCard("100% done");
    frontEnd().gotoNewGamePage();
    ASSERT_TRUE(reach(kNewGameSlotsPage));
    tick();
    const auto& slots = frontEnd().getPage(kNewGameSlotsPage)->getControls();
    EXPECT_STREQ(static_cast<LabelledButton&>(*slots[1]).getValueText(), "100% done");
    EXPECT_STREQ(static_cast<LabelledButton&>(*slots[0]).getValueText(), "Empty");
    EXPECT_STREQ(static_cast<LabelledButton&>(*slots[2]).getValueText(), "Empty");
}

TEST_F(FrontEndTest, AnEmptyFirstSlotStartsAtOnceAndTheOthersAreWrittenFirst) {
    frontEnd().gotoNewGamePage();
    ASSERT_TRUE(reach(kNewGameQueryPage));
    frontEnd().makeNewSaveFile();
    EXPECT_EQ(page(), kCreateSavingPage);
    // Nothing more is called here: once the file is written, the front end leaves for the new game
    // by itself. The loop stops at that exit or after 600 ticks.
    for (int i = 0; i < 3 * kPastMinimumWait && frontEnd().getExitKind() != FrontEndExit::NewGame; ++i)
        tick();
    EXPECT_EQ(frontEnd().getExitKind(), FrontEndExit::NewGame);
    EXPECT_TRUE(std::filesystem::exists(card.imagePath("VESKGE")));
}

TEST_F(FrontEndTest, SecondSlotOfANewGameIsWrittenBeforeTheGameStarts) {
    saveGameOnCard("Other");
    frontEnd().gotoNewGamePage();
    ASSERT_TRUE(reach(kNewGameSlotsPage));
    frontEnd().newGame2();
    EXPECT_EQ(page(), kSlotSavingPage);
    // The slot is marked as used when it is picked, before the write has finished.
    EXPECT_EQ(FrontEnd::s_inUse[2], 1);
    ASSERT_TRUE(reach(kSlotSaveFinishedPage));
    EXPECT_STREQ(gameSaveFile.slots[1].name, "Other") << "the other slot stays";
}

TEST_F(FrontEndTest, AUsedSlotAsksBeforeItIsOverwrittenAndNoGoesBack) {
    saveGameOnCard("Used");
    frontEnd().gotoNewGamePage();
    ASSERT_TRUE(reach(kNewGameSlotsPage));
    frontEnd().newGame1();
    EXPECT_EQ(page(), kOverwriteQueryPage);
    // With "no" in focus, a hasty press of accept does not cost the player a save.
    EXPECT_EQ(frontEnd().getPage(kOverwriteQueryPage)->getFocus(), 1) << "\"no\" has the focus";
    frontEnd().backupToPreviousPage();
    EXPECT_EQ(page(), kNewGameSlotsPage);
    EXPECT_STREQ(gameSaveFile.slots[1].name, "Used");
}

TEST_F(FrontEndTest, YesToTheOverwriteQuestionWritesANewStartIntoTheSlotBeforeTheGameStarts) {
    saveGameOnCard("Used");
    frontEnd().gotoNewGamePage();
    ASSERT_TRUE(reach(kNewGameSlotsPage));
    frontEnd().newGame1();
    ASSERT_EQ(page(), kOverwriteQueryPage);
    frontEnd().overwriteSelection();
    EXPECT_EQ(page(), kOverwritingPage);
    // Memory holds the new start at once; the card follows while the wait page shows.
    EXPECT_STREQ(gameSaveFile.slots[1].name, "The Beginning");
    tick(30);
    EXPECT_EQ(page(), kOverwritingPage) << "the wait shows for six seconds";
    ASSERT_TRUE(reach(kOverwriteFinishedPage));
    for (int i = 0; i < kPastMinimumWait && !frontEnd().finished; ++i)
        tick();
    EXPECT_EQ(frontEnd().getExitKind(), FrontEndExit::NewGame);

    // The card holds the new start in the slot.
    gameSaveFile = SaveGameFile();
    // Memory is cleared and the card read again without the front end, so the name below proves
    // that the write arrived. A load takes several steps: each pass waits for the running card
    // operation, and the poll takes its result and may begin the next, until the status is no
    // longer Busy.
    bool done = false;
    CardStatus status = checkCardsForLoading();
    while (status == CardStatus::Busy) {
        vorn::mc::getResultBlocking();
        status = pollLoadGame(&done);
    }
    EXPECT_EQ(status, CardStatus::Finished);
    EXPECT_STREQ(gameSaveFile.slots[1].name, "The Beginning");
    EXPECT_EQ(gameSaveFile.slots[1].inUse, 1u);
}

TEST_F(FrontEndTest, ACardThatNeedsFormattingIsFormattedAndThenGetsItsSaveFileOrIsFoundEmpty) {
    // The new game's flow: the question, the format, its wait and then a new save file at once.
    platform::setCardCondition(CardCondition::Broken);
    frontEnd().gotoNewGamePage();
    ASSERT_EQ(page(), kFormatCardPage);
    frontEnd().showFormatForNewGameQuery();
    ASSERT_EQ(page(), kFormatQueryPage);
    frontEnd().formatForNewGame();
    EXPECT_EQ(page(), kFormattingPage);
    ASSERT_TRUE(reach(kFormatFinishedPage));
    // No call is needed between these two pages: the formatted card gets its save file as soon as
    // the notice has had its time.
    ASSERT_TRUE(reach(kCreateSavingPage));
    for (int i = 0; i < 3 * kPastMinimumWait && !frontEnd().finished; ++i)
        tick();
    EXPECT_EQ(frontEnd().getExitKind(), FrontEndExit::NewGame);
    EXPECT_TRUE(std::filesystem::exists(card.imagePath("VESKGE")));

    // The load's flow ends on the empty card's page.
    frontEndMade.reset();
    // The card now holds the file that the first half wrote. The check at the end, that no such
    // file exists, shows that this second format wiped it and that the load's flow does not write
    // a new one.
    platform::setCardCondition(CardCondition::Broken);
    frontEnd().gotoLoadGamePage();
    ASSERT_EQ(page(), kFormatCardLoadPage);
    frontEnd().showFormatForLoadingQuery();
    ASSERT_EQ(page(), kFormatQueryLoadPage);
    frontEnd().formatForLoading();
    EXPECT_EQ(page(), kFormattingLoadPage);
    ASSERT_TRUE(reach(kFormatFinishedLoadPage));
    ASSERT_TRUE(reach(kNoSaveDataPage));
    EXPECT_FALSE(std::filesystem::exists(card.imagePath("VESKGE")));
}

TEST_F(FrontEndTest, PlayingWithoutTheCardFromTheExtrasLoadForgetsTheExtras) {
    platform::setCardCondition(CardCondition::Failing);
    frontEnd().gotoExtraPage();
    frontEnd().gotoLoadGamePage2();
    ASSERT_EQ(page(), kBrokenCardLoadPage);
    // The load remembers that it was opened from the extras, so that it can return there.
    EXPECT_EQ(g_fromFEndPageID, kFromExtrasPage);
    frontEnd().noSavePlay();
    // If this stayed set, the next front end would open on the extras although the player has
    // chosen to start a game.
    EXPECT_EQ(g_fromFEndPageID, kFromNowhere);
    EXPECT_EQ(frontEnd().getExitKind(), FrontEndExit::NewGame);
    EXPECT_TRUE(frontEnd().finished);
}

TEST_F(FrontEndTest, TheCreditsEndTheFrontEndAndTheNextOneOpensOnTheExtras) {
    frontEnd().gotoExtraPage();
    frontEnd().gotoCreditsPage();
    EXPECT_EQ(frontEnd().getExitKind(), FrontEndExit::SwitchLevel);
    EXPECT_STREQ(frontEnd().getNextLevel(), "loc/movies/english/credits");
    EXPECT_EQ(g_fromFEndPageID, kFromExtrasPage);

    // A second front end stands for the one made after the credits. It learns where to go from the
    // global page ID alone, and needs two updates: the first shows the front page, the second
    // opens the extras.
    FrontEnd next;
    next.update();
    EXPECT_EQ(next.getCurrentPage(), kFrontPage);
    next.update();
    EXPECT_EQ(next.getCurrentPage(), kExtrasPage);
    EXPECT_TRUE(next.isExtrasOpen());
    next.cancelExtra();
    EXPECT_EQ(next.getCurrentPage(), kFrontPage);
    EXPECT_FALSE(next.isExtrasOpen());
}

TEST_F(FrontEndTest, DeletingAFileShowsTheWaitPageForItsTimeBeforeTheEnd) {
    saveGameOnCard("Gone");
    frontEnd().deleteFileConfirm();
    EXPECT_EQ(page(), kDeleteQueryPage);
    frontEnd().deleteFile();
    ASSERT_EQ(page(), kDeletingPage);
    // The deletion itself may be done long before this, but the page has to stay readable.
    tick(30);
    EXPECT_EQ(page(), kDeletingPage);
    ASSERT_TRUE(reach(kDeletedPage)) << "the page leaves once its time is up";
}

TEST_F(FrontEndTest, ASlotSavedAtTheStartOfTheStoryStartsANewGameOrReturnsToTheExtras) {
    // The name has a suffix that the text "The Beginning" lacks, and must still count as the start
    // of the story.
    saveGameOnCard("The Beginning (2)");
    for (const bool fromExtras : {false, true}) {
        SCOPED_TRACE(fromExtras);
        // Each pass needs a new front end, since the first one ends with an exit. The second pass
        // enters by the extras and must come back to them without any exit.
        frontEndMade.reset();
        if (fromExtras)
            frontEnd().gotoExtraPage();
        frontEnd().gotoLoadGamePage();
        ASSERT_TRUE(reach(kLoadSlotsPage));
        frontEnd().loadGame1();
        EXPECT_EQ(page(), kLoadedPage);
        for (int i = 0; i < kPastMinimumWait && page() == kLoadedPage && !frontEnd().finished; ++i)
            tick();
        if (fromExtras) {
            EXPECT_EQ(page(), kExtrasPage);
            EXPECT_TRUE(frontEnd().isExtrasOpen());
        } else {
            EXPECT_EQ(frontEnd().getExitKind(), FrontEndExit::NewGame);
        }
    }
}

TEST_F(FrontEndTest, ALaterSlotResumes) {
    saveGameOnCard("In the Yard");
    frontEnd().gotoLoadGamePage();
    ASSERT_TRUE(reach(kLoadSlotsPage));
    // An empty slot shows its own page and starts nothing; another slot can be picked straight
    // after it.
    frontEnd().loadGame0();
    EXPECT_EQ(page(), kEmptySlotPage) << "slot 1 is the one in use";
    frontEnd().loadGame1();
    for (int i = 0; i < kPastMinimumWait && frontEnd().getExitKind() == FrontEndExit::None; ++i)
        tick();
    EXPECT_EQ(frontEnd().getExitKind(), FrontEndExit::ResumeSlot);
    EXPECT_EQ(FrontEnd::getSaveGameSlot(), 1);
}

TEST_F(FrontEndTest, AFormatAskedForACardWithASaveWaitsForItsReadAndFormatsNothing) {
    saveGameOnCard("Readable");
    // The question is asked for a card that turns out to be readable. The call must finish reading
    // it before it returns, and show that the card has changed.
    frontEnd().showFormatForNewGameQuery();
    EXPECT_EQ(page(), kCardChangedPage);
    EXPECT_NE(vorn::mc::getResult(), vorn::mc::Result::Pending) << "no card operation is left running";
    EXPECT_EQ(FrontEnd::s_inUse[1], 1) << "the slots are those of the card that was read";
    // Even a direct request to format must be refused from this page, or the save would be lost.
    frontEnd().formatForLoading();
    EXPECT_EQ(page(), kCardChangedPage);
    EXPECT_TRUE(std::filesystem::exists(card.imagePath("VESKGE")));
}

TEST_F(FrontEndTest, TheNoRoomPageCountsTheBlocksThatTheWriteNeeds) {
    // The text and the disc's files must be in place before frontEnd() is first called, because
    // the title is filled in when its page is made.
    lua.run(R"(helptext.generic.frontend_no_space = { text = "Needs %d blocks." })");
    disc.describe(R"(assert(loadstring(disc.read("memcard.lua")))())");
    // The front end loads the file with the banner and icon that the write adds to the data's 17 blocks.
    EXPECT_STREQ(frontEnd().getPage(kNoSpacePage)->getTitle(), "Needs 18 blocks.");
}

}  // namespace
}  // namespace game
