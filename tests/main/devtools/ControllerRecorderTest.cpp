/*
 * Records controller states to a stream, plays them back and checks that each tick returns
 * unchanged, in memory and through a gzip file. States are made from a tick number, so playback is
 * compared with freshly built ones and no copies are kept. Below the recorder, encode fixes the
 * byte layout of one record, and the streams report through their length argument how much they
 * really moved.
 */
#include "main/devtools/ControllerRecorder.h"

#include "main/devtools/ByteStreams.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

using kesh::Button;

// Builds a state that depends only on n and differs from tick to tick, so a lost or repeated
// record shows. For n = 1 the stick is at y = -0.25, A is newly down, R is 0.125 and the rumble
// 0.75. These fractions are exact in binary and can be compared without a tolerance.
kesh::ControllerState tick(int n) {
    kesh::ControllerState state;
    state.mainStick = {0.5f, -0.25f * static_cast<float>(n % 3)};
    state.dpad = {static_cast<float>(n % 2), 0};
    state.buttons[Button::A] = n % 2 ? 1.0f : 0.0f;
    state.previousButtons[Button::A] = n % 2 ? 0.0f : 1.0f;
    state.buttons[Button::R] = 0.125f * static_cast<float>(n);
    state.acknowledged[Button::Start] = n == 2;
    state.rumble = n == 1 ? 0.75f : 0.0f;
    state.connected = true;
    state.wasConnected = n > 0;
    state.port = 2;
    return state;
}

// Equal encodings cover what a record holds; the fields after them are compared directly, because
// a field left out of the encoding could not show a difference there.
void expectSame(const kesh::ControllerState& a, const kesh::ControllerState& b) {
    EXPECT_EQ(controllerrecord::encode(a), controllerrecord::encode(b));
    EXPECT_EQ(a.buttons, b.buttons);
    EXPECT_EQ(a.acknowledged, b.acknowledged);
    EXPECT_EQ(a.mainStick.y, b.mainStick.y);
    EXPECT_EQ(a.port, b.port);
}

// Each byte is widened before the shift so that the top one does not land in a sign bit: 3F 00 00
// 00 gives 0x3F000000. The caller must leave four bytes from `at`.
std::uint32_t wordAt(const controllerrecord::Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

TEST(ControllerRecordTest, ARecordIsTheBigEndianImageBehindAReservedWord) {
    kesh::ControllerState state;
    state.mainStick = {0.5f, -1.0f};
    state.cStick = {0.0f, 1.0f};
    state.injectedDpad = {-1.0f, 0.0f};
    state.buttons[Button::A] = 1.0f;
    state.buttons[Button::DpadRight] = 0.5f;
    state.previousButtons[Button::B] = 1.0f;
    state.injectedButtons[Button::Unmapped] = 2.0f;
    state.rumble = 0.25f;
    state.acknowledged[Button::X] = true;
    state.connected = true;
    state.port = 3;
    const controllerrecord::Bytes bytes = controllerrecord::encode(state);
    // Pairs of byte offset and expected word. Floats appear as their IEEE bits, 0.5 as 0x3F000000,
    // and a flag takes a whole word holding 0 or 1. The port at 272 is the last word of the 276
    // bytes.
    const std::pair<std::size_t, std::uint32_t> words[] = {
        {0, 0},           {4, 0x3F000000},  {8, 0xBF800000},   {16, 0x3F800000},  {44, 0xBF800000},
        {52, 0x3F800000}, {96, 0x3F000000}, {108, 0x3F800000}, {204, 0x40000000}, {208, 0x3E800000},
        {212, 0},         {220, 1},         {264, 1},          {268, 0},          {272, 3},
    };
    for (const auto& [at, expected] : words)
        EXPECT_EQ(wordAt(bytes, at), expected) << "at " << at;
}

TEST(ControllerRecorderTest, ARecordingInMemoryPlaysBackTickByTickAndThenEnds) {
    constexpr int kTicks = 4;
    std::vector<unsigned char> buffer(kTicks * controllerrecord::kSize + 100);
    MemStream stream(buffer.data(), static_cast<unsigned>(buffer.size()));
    ControllerRecorder recorder;
    kesh::ControllerState unrecorded;
    // Without a recording under way the frame is refused.
    EXPECT_FALSE(recorder.recordFrame(unrecorded));
    ASSERT_TRUE(recorder.startRecording(stream));
    EXPECT_TRUE(recorder.recording());
    for (int n = 0; n < kTicks; ++n) {
        kesh::ControllerState state = tick(n);
        EXPECT_TRUE(recorder.recordFrame(state));
    }
    recorder.endRecording();
    EXPECT_FALSE(recorder.recording());

    // Limited to the 4 x 276 = 1104 bytes written, without the spare 100 of the buffer, so that
    // the fifth frame meets the end of the stream.
    MemStream replay(buffer.data(), kTicks * controllerrecord::kSize);
    ASSERT_TRUE(recorder.startPlayback(replay));
    EXPECT_TRUE(recorder.playing());
    for (int n = 0; n < kTicks; ++n) {
        kesh::ControllerState state;
        ASSERT_TRUE(recorder.playFrame(state)) << n;
        expectSame(state, tick(n));
    }
    kesh::ControllerState after;
    EXPECT_FALSE(recorder.playFrame(after));
    recorder.endPlayback();
    EXPECT_FALSE(recorder.playing());
}

TEST(ControllerRecorderTest, AFullMemoryStreamTakesWhatFitsAndGivesItBack) {
    std::vector<unsigned char> buffer(controllerrecord::kSize);
    MemStream stream(buffer.data(), controllerrecord::kSize);
    std::vector<unsigned char> data(300);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i);
    unsigned len = 300;
    // A short transfer returns false but still moves what fits, and len drops from 300 to 276.
    // Callers must look at len, not only at the result.
    EXPECT_FALSE(stream.write(data.data(), len));
    EXPECT_EQ(len, 276u);
    std::vector<unsigned char> back(300);
    len = 300;
    // The same stream was just written to its end, yet reads from the start, so reading and
    // writing keep separate positions.
    EXPECT_FALSE(stream.read(back.data(), len));
    ASSERT_EQ(len, 276u);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 276, data.begin()));
}

TEST(ControllerRecorderTest, AGzipRecordingIsWholeRecordsAndPlaysBack) {
    // The process id in the name keeps test runs at the same time from sharing a file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pad-" + std::to_string(::getpid()) + ".gz");
    constexpr int kTicks = 3;
    {
        // The block ends the stream's life before the file is read below, so that the compressed
        // data is complete on disk.
        GzipWriteStream stream(path.string());
        ASSERT_TRUE(stream.isOpen());
        ControllerRecorder recorder;
        recorder.startRecording(stream);
        for (int n = 0; n < kTicks; ++n) {
            kesh::ControllerState state = tick(n);
            EXPECT_TRUE(recorder.recordFrame(state));
        }
        recorder.endRecording();
    }
    gzFile raw = gzopen(path.c_str(), "rb");
    ASSERT_NE(raw, nullptr);
    std::vector<unsigned char> all(4 * controllerrecord::kSize);
    // Room for four records was offered and exactly three came back, so the file holds no header
    // or trailer of its own inside the gzip data.
    EXPECT_EQ(gzread(raw, all.data(), static_cast<unsigned>(all.size())), kTicks * 276);
    gzclose(raw);

    GzipReadStream stream(path.string());
    ControllerRecorder recorder;
    recorder.startPlayback(stream);
    for (int n = 0; n < kTicks; ++n) {
        kesh::ControllerState state;
        ASSERT_TRUE(recorder.playFrame(state));
        expectSame(state, tick(n));
    }
    kesh::ControllerState after;
    EXPECT_FALSE(recorder.playFrame(after));
    std::filesystem::remove(path);
}

TEST(ControllerRecorderTest, AFileThatCannotBeOpenedTransfersNothing) {
    GzipReadStream missing("/nonexistent/dir/pad.gz");
    // The directory is missing too, so opening for writing cannot create the file.
    GzipWriteStream unwritable("/nonexistent/dir/pad.gz");
    EXPECT_FALSE(missing.isOpen());
    unsigned char bytes[8] = {};
    unsigned len = 8;
    EXPECT_FALSE(missing.read(bytes, len));
    EXPECT_EQ(len, 0u);
    // Set back to 8, as the failed read has put 0 there; otherwise the next check would pass
    // without the write touching it.
    len = 8;
    EXPECT_FALSE(unwritable.write(bytes, len));
    EXPECT_EQ(len, 0u);
    ControllerRecorder recorder;
    recorder.startPlayback(missing);
    kesh::ControllerState state;
    EXPECT_FALSE(recorder.playFrame(state));
}

}  // namespace
}  // namespace game
