/*
 * Plays short generated movies through BinkWrapper and checks their picture, their sound and the
 * moment they end. The grey of the lower half gives the frame number, and a tone on each side
 * gives the time. Most tests open a movie and then alternate updates with ticks of the speakers,
 * so the frame to expect follows from the number of ticks. Calls such as pause, reset and stopAny
 * are static and act on the open movie without being given it.
 */
#include "elem/vorn/audio/BinkWrapper.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/memory/PackablePool.h"
#include "elem/vorn/gamecube/AudioMemory.h"
#include "platform/Clock.h"
#include "support/Screen.h"
#include "support/Speakers.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace vorn {
namespace {

/// The tones are at half of full scale, and the game's adjustment takes off 6 dB.
constexpr double kLevel = -6.02 - 6;
constexpr double kSilence = -200;
// 2.4 s at 25 frames a second; the last frame, number 59, has the grey 59 * 4 = 236.
constexpr int kFrameCount = 60;

class MovieTest : public testing::Test {
protected:
    /// The top half is red, and the grey of the bottom half counts the frames in steps of 4.
    MovieTest() {
        disc.describe(R"(disc.movie{
            name = "movies/count", seconds = 2.4, width = 64, height = 32,
            paint = function(frame)
                local grey = frame * 4 / 255
                return {{"fill", color = {grey, grey, grey}}, {"rect", box = {0, 0, 64, 16}, color = {1, 0, 0}}}
            end,
            sound = {seconds = 2.4, {pitch = 400, pan = -1}, {pitch = 1000, pan = 1, start = 1, seconds = 1}}})");
    }

    /// Counted from 0.
    int frameShown(BinkWrapper& movie) {
        screen.beginFrame();
        movie.render({0, 0, 640, 480});
        // Adding 2 rounds to the nearest step: greens from 38 to 41 give frame 10.
        return (screen.pixel(320, 400).g + 2) / 4;
    }

    // The update comes before the tick, so the picture left behind belongs to the moment at which
    // the last tick began.
    void run(BinkWrapper& movie, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            movie.update();
            speakers.tick();
        }
    }

    support::TestDisc disc;
    support::Screen screen;
    support::Speakers speakers;
};

TEST_F(MovieTest, FramesReachTheTextureAtTwentyFiveASecondWithTheirSound) {
    const auto movie = BinkWrapper::open("movies/count");
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->getSize(), kesh::Vec2f(64, 32));
    int tick = 0;
    for (; !movie->atEnd(); ++tick) {
        run(*movie, 1);
        // A tick lasts 1001/30000 s, and the division drops the part of a frame: tick 36 gives
        // 30.03, so frame 30.
        ASSERT_EQ(frameShown(*movie), tick * 25 * 1001 / 30000) << tick;
    }
    // 71 ticks last 2.369 s and 72 last 2.402 s, the first to reach the movie's 2.4 s.
    EXPECT_EQ(tick, 72);
    EXPECT_TRUE(support::looksLike(screen.pixel(320, 100), {255, 0, 0}, 6));

    const support::Recording& heard = speakers.heard();
    EXPECT_NEAR(heard.left.during(0.1, 2.3).pitch(), 400, 0.01);
    EXPECT_NEAR(heard.left.during(0.1, 2.3).level(), kLevel, 0.05);
    EXPECT_LT(heard.left.during(0.1, 2.3).largestClick(400), 0.0002);
    EXPECT_NEAR(heard.right.onset(), 1, 0.01);

    run(*movie, 3);
    EXPECT_EQ(frameShown(*movie), kFrameCount - 1);
}

TEST_F(MovieTest, ItPausesStartsAgainAndCatchesUpAfterAStall) {
    const auto movie = BinkWrapper::open("movies/count");
    run(*movie, 13);
    BinkWrapper::pause();
    run(*movie, 30);
    EXPECT_EQ(speakers.heard().left.during(0.5, 1.4).level(), kSilence);
    BinkWrapper::resume();
    run(*movie, 1);
    // Time stood still during the pause: 13 ticks make 10.8 frames, where all 43 would make 35.9.
    EXPECT_EQ(frameShown(*movie), 10);

    BinkWrapper::pause();
    // A reset also ends the pause, since sound is heard right after it.
    BinkWrapper::reset();
    BinkWrapper::setVolume(-10);
    run(*movie, 1);
    EXPECT_EQ(frameShown(*movie), 0);
    EXPECT_NEAR(speakers.listen(0.5).left.level(), kLevel - 10, 0.05);
    // A volume above 0 counts as 0, as the level at the end of the test shows.
    BinkWrapper::setVolume(5);

    // The speakers run for 36 ticks without an update. With the 16 since the reset that makes 52,
    // or frame 43.4, to which the next update must jump.
    speakers.listen(1.2);
    run(*movie, 1);
    EXPECT_NEAR(frameShown(*movie), 43, 2);
    // The right tone stops at second 2 of the movie, and 53 ticks have gone by, so 0.23 s of it
    // are left.
    EXPECT_NEAR(speakers.listen(0.5).right.end(), 2 - 53 / 29.97, 0.01);
    EXPECT_NEAR(speakers.heard().left.level(), kLevel, 0.05);
}

TEST_F(MovieTest, StoppingItGivesItsMemoryBackAndLeavesNothingToActOn) {
    const auto pool = kesh::PackablePool::make(1 << 16, 8);
    BinkWrapper::setPool(pool.get());
    // A trial block shows where enough free audio memory begins; the same address before and after
    // means that the movie no longer holds the memory there.
    const auto lowestFreeAddress = [] {
        gamecube::AudioMemoryBlock* block = gamecube::audioMemAlloc(1 << 18);
        const std::uint32_t address = block->address;
        gamecube::audioMemFree(block);
        return address;
    };
    const std::uint32_t before = lowestFreeAddress();

    const auto movie = BinkWrapper::open("movies/count");
    run(*movie, 7);
    EXPECT_GT(pool->getUsedSize(), 0u);
    // The movie object lives on through these calls, so the memory must come back from the stop
    // and not from the destructor.
    BinkWrapper::stopAny();
    BinkWrapper::pause();
    BinkWrapper::reset();
    BinkWrapper::resume();
    BinkWrapper::setPool(nullptr);
    run(*movie, 1);
    EXPECT_TRUE(movie->atEnd());
    // The seventh update came at tick 6, which is frame 5, and the picture stays there.
    EXPECT_EQ(frameShown(*movie), 5);
    EXPECT_EQ(speakers.listen(0.1).left.level(), kSilence);
    EXPECT_EQ(pool->getUsedSize(), 0u);
    EXPECT_EQ(lowestFreeAddress(), before);
}

TEST_F(MovieTest, WhatIsMissingForeignOrDamagedDoesNotPlayOn) {
    disc.write("empty.bik", "");
    // The list names a movie that is on the disc, so refusing it shows that the list is not
    // followed.
    disc.write("list.bik", "ffconcat version 1.0\nfile movies/count.bik\n");
    disc.write("raw.bik", "YUV4MPEG2 W2 H2 F25:1 C420\nFRAME\n123456");
    testing::internal::CaptureStderr();
    // A name that nothing has asked for before, in this run or an earlier one: the warning comes once in the life of
    // the program.
    static int s_runs = 0;
    const std::string missing = "not_on_disc_" + std::to_string(++s_runs);
    for (const char* name : {missing.c_str(), "empty", "list", "raw", missing.c_str()})
        EXPECT_FALSE(BinkWrapper::open(name)) << name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: the disc has no file \"" + missing + ".bik\".\n")
        << "only the file that is not there is named, and once";

    const auto ticksPlayed = [&](BinkWrapper& movie) {
        int ticks = 0;
        for (; !movie.atEnd() && ticks < 100; ++ticks)
            run(movie, 1);
        return ticks;
    };
    auto movie = BinkWrapper::open("movies/count");
    platform::setDiscCoverOpen(true);
    EXPECT_LT(ticksPlayed(*movie), 15);
    platform::setDiscCoverOpen(false);
    BinkWrapper::reset();
    EXPECT_EQ(ticksPlayed(*movie), 72);

    const auto path = disc.folder() / "movies/count.bik";
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    movie = BinkWrapper::open("movies/count");
    EXPECT_NEAR(ticksPlayed(*movie), 36, 4);
}

TEST_F(MovieTest, TheBlockingPlayerCentresTheMovieAndEndsOnAButtonOfItsMask) {
    EXPECT_FALSE(BinkWrapper::play("missing", 0, false));
    const auto secondsPlayed = [](unsigned mask) {
        const platform::Ticks start = platform::Clock::now();
        EXPECT_TRUE(BinkWrapper::play("movies/count", mask, false));
        return static_cast<double>(platform::Clock::now() - start) / platform::kTicksPerSecond;
    };
    kesh::ControllerState& pad = kesh::getPhysicalController(0);
    pad.buttons[kesh::Button::B] = 1;
    // B is held down but is not in this mask, so the movie runs to its end.
    EXPECT_NEAR(secondsPlayed(0b01), 2.38, 0.03);
    const platform::Image picture = screen.display();
    // Centred on 640 by 480, the 64 by 32 picture covers 288 to 352 across and 224 to 256 down;
    // the third point lies just left of it.
    EXPECT_TRUE(support::looksLike(picture.at(292, 228), {255, 0, 0}, 6));
    EXPECT_TRUE(support::looksLike(picture.at(348, 252), {236, 236, 236}, 4));
    EXPECT_TRUE(support::looksLike(picture.at(284, 228), {0, 0, 0}));

    // B is bit 1 of the mask, and being held already, it ends the movie before any time passes.
    EXPECT_EQ(secondsPlayed(0b10), 0);
    // The controller's state is not part of the fixture, so the button is let go for later tests.
    pad.initControllerState();
}

/// Where the first value of the Matroska element `id` that is `size` bytes long lies in the movie's bytes.
std::size_t elementValue(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t> id, std::size_t size) {
    // Matroska writes the size after the id, here as one byte with the top bit set: for a width of
    // 2 bytes the search is for B0 82.
    id.push_back(static_cast<std::uint8_t>(0x80 | size));
    const auto found = std::ranges::search(bytes, id);
    EXPECT_FALSE(found.empty()) << "no element " << int(id.front()) << " of " << size << " bytes";
    return static_cast<std::size_t>(found.end() - bytes.begin());
}

TEST_F(MovieTest, AMovieAtTheEdgesOfItsSizesAndRatesPlaysToItsEndOrIsRefused) {
    disc.describe(R"(disc.movie{
        name = "movies/edge", seconds = 0.08, width = 1024, height = 2,
        paint = function() return {{"fill", color = {1, 0, 0}}} end, sound = {seconds = 0.08, {pitch = 400}}})");
    const auto path = disc.folder() / "movies/edge.bik";
    std::vector<std::uint8_t> pristine;
    {
        std::ifstream in(path, std::ios::binary);
        pristine.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The track's width (2 bytes) and height (1), its nanoseconds a frame (4; 25 a second) and the sound's rate (a
    // double). Beyond the largest texture, or at no pixels or no whole frame, a movie is refused. What the demuxer
    // makes of a frame rate or a sound rate at their ends is its own affair, so there it may go either way.
    enum class Outcome { Refused, Plays, Either };
    // The values are big-endian: {0x04, 0} is 1024, and the eight bytes that begin with 0x3F, 0xF0
    // are the double 1.0.
    const struct {
        const char* what;
        std::vector<std::uint8_t> id;
        std::vector<std::uint8_t> value;
        Outcome outcome;
    } cases[] = {
        {"no width", {0xB0}, {0, 0}, Outcome::Refused},
        {"one pixel wide", {0xB0}, {0, 1}, Outcome::Plays},
        {"the widest", {0xB0}, {0x04, 0}, Outcome::Plays},
        {"wider than the widest", {0xB0}, {0x04, 1}, Outcome::Refused},
        {"no height", {0xBA}, {0}, Outcome::Refused},
        {"one pixel high", {0xBA}, {1}, Outcome::Plays},
        {"a frame every nanosecond", {0x23, 0xE3, 0x83}, {0, 0, 0, 1}, Outcome::Either},
        {"frames that take no time", {0x23, 0xE3, 0x83}, {0, 0, 0, 0}, Outcome::Either},
        {"a frame every 4.3 seconds", {0x23, 0xE3, 0x83}, {0xFF, 0xFF, 0xFF, 0xFF}, Outcome::Refused},
        {"sound at no rate", {0xB5}, {0, 0, 0, 0, 0, 0, 0, 0}, Outcome::Plays},
        {"sound at one sample a second", {0xB5}, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, Outcome::Plays},
        {"sound at the largest rate", {0xB5}, {0x41, 0xDF, 0xFF, 0xFF, 0xFF, 0xC0, 0, 0}, Outcome::Either},
    };
    for (const auto& edge : cases) {
        std::vector<std::uint8_t> bytes = pristine;
        // The size is part of the search, so a value replaces one of the same length and the rest
        // of the file keeps its place.
        std::ranges::copy(edge.value, bytes.begin() + elementValue(bytes, edge.id, edge.value.size()));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
        const auto movie = BinkWrapper::open("movies/edge");
        if (edge.outcome != Outcome::Either) {
            EXPECT_EQ(movie != nullptr, edge.outcome == Outcome::Plays) << edge.what;
        }
        if (!movie)
            continue;
        for (int tick = 0; tick < 100 && !movie->atEnd(); ++tick) {
            run(*movie, 1);
            frameShown(*movie);
        }
        EXPECT_TRUE(movie->atEnd()) << edge.what;
    }
}

}  // namespace
}  // namespace vorn
