/*
 * Saves, reads, lists and deletes files on an emulated memory card and checks both the reported
 * results and the bytes on the host. A request only starts the work; getResultBlocking() waits for
 * its outcome, so buffers passed in must live until then. Several tests damage the file's image or
 * inject a fault into a chosen card call to see that old data survives and bad data is refused.
 * The last ones compare the scheduler's frame count with the retraces to show what a wait lets
 * run.
 */
#include "elem/vorn/gamecube/MemCard.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/Md5.h"
#include "elem/records/SurfaceResource.h"
#include "mkdisc/RecordBuilder.h"
#include "platform/CardFolderHold.h"
#include "platform/Clock.h"
#include "platform/HostSettings.h"
#include "platform/Retrace.h"
#include "support/Card.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace vorn::mc {
namespace {

using platform::CardAnswer;
using platform::CardCondition;
using testing::ElementsAre;

constexpr SlotIdentifier kSlot = SlotIdentifier::A;

// The result points into the strings and doesn't own them, so they must outlive the write. A
// temporary, as in describe("data"), lasts until the end of the full expression, which is long
// enough inside a call of write() because that waits for the result.
WriteFileData describe(const std::string& first, const std::string& second = "") {
    return {"Title", "Subtitle", first.data(), int(first.size()), second.data(), int(second.size())};
}

// The header begins with six big-endian words: length and offset of the first section, the same
// for the second, the number of icon frames, and whether there is a banner. The image must hold at
// least these 24 bytes.
std::array<int, 6> headerWords(const std::string& image) {
    return platform::loadBe<std::array<int, 6>>(image.data());
}

/// Every texel of frame n is n + 1.
mkdisc::RecordBuilder makePicture(int width, int frames) {
    mkdisc::RecordBuilder record;
    auto& surface = record.add<plim::SurfaceResource>();
    // The surface has room for one image pointer. The others must follow it directly in the
    // record, because the loop below reaches them by indexing from firstImage, so nothing may be
    // added between the two.
    record.addArray<plim::RelPtr<std::uint8_t>>(frames - 1);
    surface = {0, 1, plim::SurfaceEncoding::Indexed8, std::uint8_t(frames), 1, 1, std::uint16_t(width), 32};
    auto& palette = record.add<plim::SurfacePalette>();
    record.link(surface.palette, &palette);
    palette = {.count = 16, .encoding = plim::PaletteEncoding::Rgb5A3};
    // 16 entries of two bytes each.
    record.link(palette.entries, record.allocate(32));
    for (int frame = 0; frame < frames; ++frame)
        record.addCopy((&surface.firstImage)[frame], mkdisc::Bytes(width * 32, frame + 1));
    return record;
}

class MemCardTest : public testing::Test {
protected:
    static Result write(const char* name, const WriteFileData& data) {
        writeFile(kSlot, name, data);
        return getResultBlocking();
    }

    // The size of the string is the size asked for, so it must equal the section's length before
    // the call; otherwise the result is WrongSize.
    static Result read(std::string& into, Section section = Section::First) {
        readFile(kSlot, "save", into.data(), into.size(), section);
        return getResultBlocking();
    }

    static std::vector<FileName> list(const char* pattern) {
        std::vector<FileName> names;
        enumFiles(kSlot, pattern, &names);
        EXPECT_EQ(getResultBlocking(), Result::Success);
        return names;
    }

    // A missing file gives an empty string, the same as an empty file, so a test can compare
    // images before and after without asking whether the file exists.
    std::string image() const {
        std::ifstream file(card.imagePath("save"), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    void setImage(const std::string& bytes) const { std::ofstream(card.imagePath("save"), std::ios::binary) << bytes; }

    support::Card card;
};

TEST_F(MemCardTest, AFileHasTheContainersLayout) {
    const std::string first(136264, 'a'), second(16, 'b');
    const auto banner = makePicture(96, 1), icon = makePicture(32, 1), longIcon = makePicture(32, 12);
    WriteFileData data = describe(first, second);
    // Without pictures the header takes 512 bytes. The first section then ends at 136,776 and is
    // padded to 137,216; 16 bytes of second section and 16 of digest make 137,248, which needs 17
    // blocks of 8,192.
    EXPECT_EQ(blocksNeededFor(data), 17);
    data.icon = {&banner.as<plim::SurfaceResource>(), &icon.as<plim::SurfaceResource>()};
    ASSERT_EQ(write("save", data), Result::Success);

    const std::string bytes = image();
    ASSERT_EQ(bytes.size(), 147456u);
    // The 88 bytes of header, 3,584 of banner and 1,536 of icon make 5,208, padded to 5,632. The
    // first section ends at 141,896, so the second starts at 142,336. With the digest the file
    // ends at 142,368, which takes 18 blocks, or 147,456 bytes.
    EXPECT_THAT(headerWords(bytes), ElementsAre(136264, 5632, 16, 142336, 1, 1));
    EXPECT_STREQ(&bytes[56], "Subtitle");
    // The padding is left out of the digest: header and pictures are followed at once by the two
    // sections.
    const std::string digested = bytes.substr(0, 88 + 3584 + 1536) + first + second;
    kesh::MD5Digest digest;
    kesh::calcMD5(digested.data(), digested.size(), digest);
    EXPECT_EQ(std::memcmp(&bytes[142352], &digest, sizeof digest), 0);

    data = describe(second);
    data.icon = {&icon.as<plim::SurfaceResource>(), &longIcon.as<plim::SurfaceResource>()};
    ASSERT_EQ(write("save", data), Result::Success);
    // A picture 32 wide is not taken as a banner, so the last word is 0. Of the 12 icon frames 8
    // are kept: 88 + 8 * 1,024 + 512 is 8,792, padded to 9,216.
    EXPECT_THAT(headerWords(image()), ElementsAre(16, 9216, 0, 9728, 8, 0));
    // The first texel of the eighth frame, which makePicture() filled with 8.
    EXPECT_EQ(image()[88 + 7 * 1024], 8);
    // The file keeps its 18 blocks although the new contents need only two.
    EXPECT_EQ(image().size(), 147456u);
}

TEST_F(MemCardTest, ReadingChecksTheWholeFile) {
    std::string first(9000, 'a'), second = "tail";
    EXPECT_EQ(read(first), Result::NoFile);
    ASSERT_EQ(write("save", describe(first, second)), Result::Success);
    std::string copy(4, ' ');
    EXPECT_EQ(read(copy), Result::WrongSize);
    EXPECT_EQ(read(copy, Section::Second), Result::Success);
    EXPECT_EQ(copy, "tail");

    FileInfo info;
    getFileInfo(kSlot, "save", &info);
    EXPECT_EQ(getResultBlocking(), Result::Success);
    EXPECT_TRUE(info.section1Length == 9000 && info.comment1 == "Title");

    // The sign of an offset, the icon count, a comment, and each section.
    const std::string sound = image();
    // The first section lies from 512 to 9,512 and the second starts at 9,728, so 600 and 9728 hit
    // one each. Byte 19 is the low byte of the icon count.
    for (const int offset : {4, 12, 19, 30, 600, 9728}) {
        std::string damaged = sound;
        damaged[offset] ^= 0x80;
        setImage(damaged);
        EXPECT_EQ(read(first), Result::BadDigest) << offset;
    }
    // An empty file, one cut within the header, and one cut within the digest, which lies from
    // 9,732 to 9,748.
    for (const int length : {0, 50, 9740}) {
        setImage(sound.substr(0, length));
        EXPECT_EQ(read(first), Result::BadDigest) << length;
    }
}

TEST_F(MemCardTest, AWriteThatFailsAtAnyStepSaysSoAndKeepsTheOldSave) {
    const std::string older(20000, 'o'), newer(20000, 'n');
    for (const bool overwriting : {false, true}) {
        for (const CardAnswer fault : {CardAnswer::IoError, CardAnswer::NoCard, CardAnswer::Refused}) {
            formatCard(kSlot);
            if (overwriting)
                write("save", describe(older));
            getResultBlocking();
            const std::string before = image();

            int step = 0;
            // Each round lets one more card call succeed before the fault. When the fault is still
            // pending after a write, the write made fewer calls than that and ran to its end, so
            // step is then the number of calls it makes.
            for (;; ++step) {
                platform::failCardCall(step, fault);
                const Result result = write("save", describe(newer));
                if (platform::isCardFaultPending())
                    break;
                EXPECT_NE(result, Result::Success) << step;
                // When nothing was saved before, both images are empty, so a failed first write
                // may not leave a partial file behind.
                EXPECT_TRUE(image() == before) << step;
            }
            // The last fault was never used up and would otherwise hit the read below.
            platform::failCardCall(-1);
            // Mount, check, open, perhaps create, status, three blocks, new status and close.
            EXPECT_EQ(step, overwriting ? 9 : 10);
            std::string copy = older;
            EXPECT_EQ(read(copy), Result::Success);
            EXPECT_TRUE(copy == newer);
        }
    }
}

TEST_F(MemCardTest, EachConditionHasItsResult) {
    const struct {
        CardCondition condition;
        SlotStatus status;
        Result write, format;
    } cases[] = {
        {CardCondition::Absent, SlotStatus::Empty, Result::NoCard, Result::NoCard},
        {CardCondition::WrongDevice, SlotStatus::WrongDevice, Result::NoCard, Result::NoCard},
        {CardCondition::Full, SlotStatus::Card, Result::NoSpace, Result::Success},
        {CardCondition::Broken, SlotStatus::Card, Result::BrokenCard, Result::Success},
        {CardCondition::Foreign, SlotStatus::Card, Result::OtherEncoding, Result::Success},
        {CardCondition::Failing, SlotStatus::Card, Result::IoError, Result::IoError},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.condition));
        platform::setCardCondition(expected.condition);
        // The first card call answers Busy, which the probe must get over by itself. It succeeds
        // even with no card in the slot, since the condition is reported through the status.
        platform::failCardCall(0, CardAnswer::Busy);
        SlotStatus status{};
        probeSlot(kSlot, &status);
        EXPECT_EQ(getResultBlocking(), Result::Success);
        EXPECT_EQ(status, expected.status);
        EXPECT_EQ(write("save", describe("data")), expected.write);
        formatCard(kSlot);
        EXPECT_EQ(getResultBlocking(), expected.format);
    }
}

TEST_F(MemCardTest, AFileKeepsTheSizeThatItWasMadeWith) {
    ASSERT_EQ(write("save", describe("small")), Result::Success);
    // 9,000 bytes need two blocks and the file was made with one. The 250 blocks still free don't
    // help, and the failed write must not use any of them up.
    EXPECT_EQ(write("save", describe(std::string(9000, 'a'))), Result::NoSpace);
    int blocks = 0;
    getFreeSpace(kSlot, &blocks);
    getResultBlocking();
    EXPECT_EQ(blocks, 250);

    // A container adds 1,040 bytes to a first section that leaves 16 free in its last 512.
    for (const auto& [length, fits] : {std::pair(250 * 8192 - 1040, true), {250 * 8192 - 1039, false}}) {
        const WriteFileData file{.section1Length = length};
        // Starts as the wrong answer, so a check that leaves it unset fails the test.
        bool enough = !fits;
        checkForSpace(kSlot, {&file, 1}, &enough);
        getResultBlocking();
        EXPECT_EQ(enough, fits);
    }
}

TEST_F(MemCardTest, AFileThatLostItsPaddingIsReadAndThenRewrittenWhole) {
    const std::string first(136264, 'a'), second(16, 'b');
    ASSERT_EQ(write("save", describe(first, second)), Result::Success);
    // The digest ends at 137,248; the file's 17 blocks end at 139,264.
    std::filesystem::resize_file(card.imagePath("save"), 137248);
    std::string copy(first.size(), ' ');
    EXPECT_EQ(read(copy), Result::Success);
    EXPECT_EQ(write("save", describe(first, second)), Result::Success);
    EXPECT_EQ(image().size(), 139264u);
}

TEST_F(MemCardTest, TheGamesFileIsFoundAmongMoreFilesThanTheCardHasEntries) {
    ASSERT_EQ(write("game", describe("data")), Result::Success);
    // The names a1000 to a1199 sort before "game", so a listing that stopped at the card's number
    // of entries could miss it.
    for (int i = 0; i < 200; ++i)
        std::ofstream(card.imagePath("a" + std::to_string(1000 + i)));
    EXPECT_THAT(list("game"), ElementsAre("game"));
    EXPECT_EQ(list("a1*").size(), 200u);
}

TEST_F(MemCardTest, NamesAreMatchedByPatternAndCannotLeaveTheCard) {
    const char* longest = "0123456789012345678901234567890";
    for (const char* name : {"../up", "game", "game2", "Game", "x", longest})
        ASSERT_EQ(write(name, describe("data")), Result::Success);
    EXPECT_THAT(list("game"), ElementsAre("game"));
    // A question mark stands for one character or none, so "game" matches as well. Case counts,
    // which keeps "Game" out.
    EXPECT_THAT(list("game?"), ElementsAre("game", "game2"));
    EXPECT_THAT(list("*/*"), ElementsAre("../up"));
    EXPECT_THAT(list(""), ElementsAre());

    deleteFile(kSlot, "x");
    EXPECT_EQ(getResultBlocking(), Result::Success);
    EXPECT_THAT(list("?"), ElementsAre());

    FileName name;
    // The longest name has 31 characters and no unique name can be made from it. The one made from
    // "game" has 20, 16 more than its base.
    pickUniqueName(kSlot, longest, &name);
    EXPECT_EQ(getResultBlocking(), Result::NoFile);
    pickUniqueName(kSlot, "game", &name);
    EXPECT_EQ(getResultBlocking(), Result::Success);
    EXPECT_EQ(name.size(), 20u);
}

TEST_F(MemCardTest, AResultIsPendingInTheFrameThatAskedForIt) {
    for (const auto mode : {platform::Clock::Mode::Real, platform::Clock::Mode::Virtual}) {
        platform::Clock::setMode(mode);
        // Two requests are queued without a wait between them. The blocking call below returns the
        // result of the format, the later one, and not the NoFile of the delete.
        deleteFile(kSlot, "none");
        formatCard(kSlot);
        // A value that getResult() must overwrite, as it is neither of the two expected.
        float progress = -1;
        EXPECT_EQ(getResult(&progress), Result::Pending);
        EXPECT_EQ(progress, 0);
        EXPECT_EQ(getResultBlocking(), Result::Success);
        getResult(&progress);
        EXPECT_EQ(progress, 1);
    }
}

TEST_F(MemCardTest, AWaitWithinAPassOfTheMainLoopGivesTheServicesNoFrameBeforeThePassesTickIsOver) {
    kesh::Scheduler& system = kesh::getSystemScheduler();
    platform::paceMainLoopPass();
    system.runFrame();  // as the pass does
    const std::uint32_t frame = system.getCurrentFrame();
    // The card answers a retrace after it was asked, within the pass's tick of two.
    deleteFile(kSlot, "none");
    // Waiting here must not run the scheduler, whose frame count therefore stays the same.
    EXPECT_EQ(getResultBlocking(), Result::NoFile);
    EXPECT_EQ(system.getCurrentFrame(), frame);
    // In the next tick's first retrace the pass is due, so a wait there keeps the services going.
    platform::VIWaitForRetrace();
    deleteFile(kSlot, "none");
    EXPECT_EQ(getResultBlocking(), Result::NoFile);
    EXPECT_EQ(system.getCurrentFrame(), frame + 1);
}

TEST_F(MemCardTest, AWaitThatOutlastsItsTickGivesTheServicesAFrameForEachTickThatComesDueNotForEachRetrace) {
    using namespace std::chrono_literals;
    platform::Clock::setMode(platform::Clock::Mode::Real);
    kesh::Scheduler& system = kesh::getSystemScheduler();
    platform::paceMainLoopPass();
    system.runFrame();  // as the pass does
    const std::uint32_t frame = system.getCurrentFrame();
    const std::int64_t retrace = platform::getRetraceCount();
    // Another copy of the game holds the folder for a while, so that the save waits for it over several ticks.
    const std::filesystem::path folder = platform::hostSettings().cardFolder;
    std::filesystem::create_directories(folder);
    // Kept in an optional so that the thread can let go of the folder while the save is waiting.
    std::optional<platform::CardFolderHold> otherCopy(std::in_place, folder, 0ms);
    ASSERT_EQ(otherCopy->answer(), CardAnswer::Ready);
    // Starts only after the ASSERT above, because a failed ASSERT leaves the function, and
    // destroying a thread that was not joined ends the program. The join also has to come before
    // otherCopy goes out of scope.
    std::thread letGo([&] {
        std::this_thread::sleep_for(300ms);
        otherCopy.reset();
    });
    EXPECT_EQ(write("save", describe("one")), Result::Success);
    letGo.join();

    const std::int64_t retraces = platform::getRetraceCount() - retrace;
    const std::int64_t frames = system.getCurrentFrame() - frame;
    // At 60 retraces a second the 300 ms span 18, so the bound leaves one to spare.
    ASSERT_GE(retraces, 17) << "the save did not wait for the other copy";
    // With 18 retraces, 1 to 10 frames pass; a frame for each retrace would give 18 and fail
    // below.
    EXPECT_GE(frames, 1);
    // Two retraces to a tick: a frame for each retrace would run a card page's six seconds in three.
    EXPECT_LE(frames, retraces / 2 + 1) << retraces << " retraces";
}

}  // namespace
}  // namespace vorn::mc
