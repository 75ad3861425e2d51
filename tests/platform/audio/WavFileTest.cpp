/*
 * Records short runs of frames with WavFile and checks the bytes that come out, in a plain file
 * and in a named pipe. A frame carries a small known number, so the tests can tell which frames
 * survived and in what order. The plain-file tests read the result back from disk, the pipe tests
 * hold a reader open while the recording runs. The pipe fixture builds on the file fixture and
 * puts a pipe at the same path.
 */
#include "platform/audio/WavFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::audio {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeaderBytes = 44;

// The negation is done in int, and braces allow no narrowing, hence the cast.
Frame frameOf(std::int16_t value) {
    Frame frame;
    frame.fill({value, static_cast<std::int16_t>(-value)});
    return frame;
}

class WavFileTest : public testing::Test {
protected:
    // Tests in one process share the path, so what one leaves would be there for the next. This
    // removes the pipe as well as a plain file.
    ~WavFileTest() override { fs::remove(path); }

    void record(bool goOn, std::initializer_list<std::int16_t> values) const {
        // The file object ends with this call, so whoever looks at the path afterwards sees a
        // finished recording. A second call with `goOn` thus acts like a restart of the program.
        WavFile file(path, goOn);
        for (const std::int16_t value : values)
            file.write(frameOf(value));
    }

    std::string bytes() const {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    /// The data bytes that the header counts, and the value of the left channel of each frame's first sample.
    std::pair<std::uint32_t, std::vector<std::int16_t>> recorded() const {
        const std::string text = bytes();
        std::uint32_t dataBytes = 0;
        // The count is copied in the host's byte order, which matches the file on a little-endian
        // machine. The text must hold at least the 44 header bytes.
        std::memcpy(&dataBytes, text.data() + 40, sizeof dataBytes);
        std::vector<std::int16_t> firsts;
        // Steps through whole frames whatever the header says, so a test can compare the two; a
        // partial frame at the end is left out.
        for (std::size_t at = kHeaderBytes; at + sizeof(Frame) <= text.size(); at += sizeof(Frame)) {
            std::int16_t left = 0;
            std::memcpy(&left, text.data() + at, sizeof left);
            firsts.push_back(left);
        }
        return {dataBytes, firsts};
    }

    // The process number keeps test programs that run at the same time off each other's file.
    std::string path = fs::temp_directory_path() / ("ostravel-wav-" + std::to_string(getpid()) + ".wav");
};

/// Frames recorded into a pipe, and what came out of it.
class WavPipeTest : public WavFileTest {
protected:
    WavPipeTest() {
        // mkfifo fails if the path already exists.
        fs::remove(path);
        EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
    }

    /// What a recording into the pipe sends its reader.
    std::string piped(bool goOn, std::initializer_list<std::int16_t> values) const {
        // The reader must be there before the recording starts, and without O_NONBLOCK this open
        // would wait for a writer that comes only later in the same thread.
        const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(reader, 0);
        record(goOn, values);
        // One read has to fetch everything, so a recording of more than eight frames would come
        // back cut off.
        std::string text(kHeaderBytes + 8 * sizeof(Frame), '\0');
        const ssize_t got = ::read(reader, text.data(), text.size());
        ::close(reader);
        // A read that fails gives -1 and an empty pipe gives 0; both become an empty text.
        text.resize(got > 0 ? got : 0);
        return text;
    }
};

TEST_F(WavFileTest, ARecordingThatGoesOnKeepsWhatWasRecordedBefore) {
    record(false, {1, 2});
    record(true, {3});
    const auto [dataBytes, firsts] = recorded();
    EXPECT_EQ(dataBytes, 3 * sizeof(Frame));
    EXPECT_EQ(firsts, (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(bytes().substr(0, 4), "RIFF");
}

TEST_F(WavFileTest, AFreshRecordingOrOneAfterWhatIsNoRecordingStartsFromEmpty) {
    record(false, {1, 2});
    record(false, {4});
    EXPECT_EQ(recorded().second, (std::vector<std::int16_t>{4}));

    // These 27 bytes are shorter than a header and do not begin like one.
    std::ofstream(path) << "some notes, not a recording";
    record(true, {5});
    const auto [dataBytes, firsts] = recorded();
    EXPECT_EQ(dataBytes, sizeof(Frame));
    EXPECT_EQ(firsts, (std::vector<std::int16_t>{5}));
}

TEST_F(WavFileTest, FramesWrittenAfterTheHeadersLastUpdateAreWrittenAgain) {
    record(false, {1, 2});
    {
        // Appending leaves the header alone: it still counts two frames while the file holds
        // three. The next recording goes on after the counted ones, so 3 takes the place of 9.
        std::ofstream tail(path, std::ios::binary | std::ios::app);
        const Frame stray = frameOf(9);
        tail.write(reinterpret_cast<const char*>(stray.data()), sizeof stray);
    }
    record(true, {3});
    EXPECT_EQ(recorded().second, (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(bytes().size(), kHeaderBytes + 3 * sizeof(Frame));
}

TEST_F(WavPipeTest, APipeThatNobodyReadsGetsOneLineAndTheRecordingGoesNowhere) {
    testing::internal::CaptureStderr();
    record(false, {1, 2});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: the sound cannot be written to \"" + path + "\" (no program reads that pipe).\n");
}

TEST_F(WavPipeTest, APipeGetsOneHeaderForTheLongestRecordingThenTheFrames) {
    const std::string text = piped(false, {1, 2});
    ASSERT_EQ(text.size(), kHeaderBytes + 2 * sizeof(Frame));
    EXPECT_EQ(text.substr(0, 4), "RIFF");
    std::uint32_t dataBytes = 0;
    std::memcpy(&dataBytes, text.data() + 40, sizeof dataBytes);
    // As many whole frames as the file's 32-bit lengths can count.
    EXPECT_EQ(dataBytes % sizeof(Frame), 0u);
    // The sum is taken in 64 bits, since in 32 it could wrap round and pass. Together with the
    // next check it pins the count to the largest that fits.
    EXPECT_LE(std::uint64_t{dataBytes} + kHeaderBytes, 0xFFFF'FFFFu);
    EXPECT_GT(std::uint64_t{dataBytes} + kHeaderBytes + sizeof(Frame), 0xFFFF'FFFFu);
    std::int16_t second = 0;
    std::memcpy(&second, text.data() + kHeaderBytes + sizeof(Frame), sizeof second);
    EXPECT_EQ(second, 2);

    // After a restart the recording goes on in the pipe, with no second header.
    const std::string goneOn = piped(true, {3});
    ASSERT_EQ(goneOn.size(), sizeof(Frame));
    std::int16_t first = 0;
    std::memcpy(&first, goneOn.data(), sizeof first);
    EXPECT_EQ(first, 3);
}

}  // namespace
}  // namespace platform::audio
