#include "platform/OutputFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public testing::Test {
protected:
    /// A pipe at `pipe`, and the end that reads it, which takes what is there without waiting.
    int readablePipe() const {
        EXPECT_EQ(mkfifo(pipe.c_str(), 0644), 0);
        return ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }

    static std::string readAll(int reader) {
        std::string text(64, '\0');
        const ssize_t got = ::read(reader, text.data(), text.size());
        text.resize(got > 0 ? got : 0);
        return text;
    }

    const support::TempFolder temp{"ostravel-output"};
    const fs::path root = temp.path();
    const fs::path pipe = root / "pipe";
};

TEST_F(OutputFileTest, APipeThatNobodyReadsIsRefusedAtOnceWithTheReason) {
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    for (const bool update : {false, true}) {
        const OutputFile opened = openOutputFile(pipe, update);
        EXPECT_EQ(opened.stream, nullptr);
        EXPECT_EQ(opened.failure, "no program reads that pipe") << update;
    }
    const OutputFile folder = openOutputFile(root);
    EXPECT_EQ(folder.stream, nullptr);
    EXPECT_EQ(folder.failure, "Is a directory");
}

TEST_F(OutputFileTest, APipeThatIsReadTakesTheBytesAndFailsTheWritesOnceItsReaderHasGone) {
    const int reader = readablePipe();
    ASSERT_GE(reader, 0);
    // Asked to update, the game must not become a reader of its own pipe, or a reader that goes would go unnoticed.
    const OutputFile opened = openOutputFile(pipe, true);
    ASSERT_NE(opened.stream, nullptr) << opened.failure;
    EXPECT_FALSE(opened.seekable);
    std::fputs("frame,1\n", opened.stream);
    EXPECT_EQ(std::fflush(opened.stream), 0);
    EXPECT_EQ(readAll(reader), "frame,1\n");

    ::close(reader);
    std::fputs("frame,2\n", opened.stream);
    EXPECT_NE(std::fflush(opened.stream), 0) << "and the program is still here";
    EXPECT_EQ(errno, EPIPE);
    std::fclose(opened.stream);
}

TEST_F(OutputFileTest, ARegularFileIsEmptiedOrWithUpdateKeptAsItStands) {
    const fs::path path = root / "stats.csv";
    for (const bool update : {false, true}) {
        std::ofstream(path) << "before";
        const OutputFile opened = openOutputFile(path, update);
        ASSERT_NE(opened.stream, nullptr);
        EXPECT_TRUE(opened.seekable);
        std::fclose(opened.stream);
        EXPECT_EQ(fs::file_size(path), update ? 6u : 0u) << update;
    }
    fs::remove(path);
    const OutputFile made = openOutputFile(path, true);
    ASSERT_NE(made.stream, nullptr);
    std::fclose(made.stream);
    EXPECT_TRUE(fs::is_regular_file(path));
}

}  // namespace
}  // namespace platform
