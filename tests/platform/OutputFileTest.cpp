/*
 * Checks the two ways of writing to a path that a user gives: openOutputFile, which hands back a
 * stream or the reason for its failure, and writeWholeFile, which returns an empty string on
 * success and otherwise the reason. The paths lead to pipes, folders, links, regular files and a
 * full device in a temporary folder. After whole-file writes the tests also check that links still
 * stand and, in the folder, that no extra file remains.
 */
#include "platform/OutputFile.h"

#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public testing::Test {
protected:
    /// A pipe at `pipe`, and the end that reads it, which takes what is there without waiting.
    int readablePipe() const {
        // Opening a pipe to read normally waits for a writer. O_NONBLOCK lets the reader come
        // first, which it must, since openOutputFile refuses a pipe without one.
        EXPECT_EQ(mkfifo(pipe.c_str(), 0644), 0);
        return ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }

    static std::string readAll(int reader) {
        std::string text(64, '\0');
        const ssize_t got = ::read(reader, text.data(), text.size());
        // At the end of the pipe read gives 0, and with nothing there yet it gives -1; both become
        // an empty string.
        text.resize(got > 0 ? got : 0);
        return text;
    }

    static std::string contentsOf(const fs::path& path) {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    /// The names in the folder, so that nothing written aside is left behind.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(root))
            found.push_back(entry.path().filename());
        // A directory is listed in no particular order, so the names are sorted for the tests to
        // compare them in sequence.
        std::ranges::sort(found);
        return found;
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
    // fputs only fills the stream's buffer; the flush makes the actual write, so that is where
    // success or failure shows.
    std::fputs("frame,1\n", opened.stream);
    EXPECT_EQ(std::fflush(opened.stream), 0);
    EXPECT_EQ(readAll(reader), "frame,1\n");

    ::close(reader);
    // A write to a pipe without readers raises SIGPIPE, which by default ends the process. Getting
    // as far as the checks below shows that it does not do so here, and that the error arrives as
    // EPIPE instead.
    std::fputs("frame,2\n", opened.stream);
    EXPECT_NE(std::fflush(opened.stream), 0) << "and the program is still here";
    EXPECT_EQ(errno, EPIPE);
    std::fclose(opened.stream);
}

TEST_F(OutputFileTest, ARegularFileIsEmptiedOrWithUpdateKeptAsItStands) {
    const fs::path path = root / "stats.csv";
    for (const bool update : {false, true}) {
        // "before" is six bytes long, so the size afterwards tells a kept file (6) from an emptied
        // one (0).
        std::ofstream(path) << "before";
        const OutputFile opened = openOutputFile(path, update);
        ASSERT_NE(opened.stream, nullptr);
        EXPECT_TRUE(opened.seekable);
        std::fclose(opened.stream);
        EXPECT_EQ(fs::file_size(path), update ? 6u : 0u) << update;
    }
    // With update a missing file must be created too, not only an existing one opened.
    fs::remove(path);
    const OutputFile made = openOutputFile(path, true);
    ASSERT_NE(made.stream, nullptr);
    std::fclose(made.stream);
    EXPECT_TRUE(fs::is_regular_file(path));
}

/// While it lives, a write that would make a file longer than `bytes` fails, as on a full disc.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before);
        // Only the soft limit is lowered. The hard limit stays, because a process without
        // privileges could not raise it again in the destructor.
        const rlimit limit{bytes, before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the signal gets its old handling back, so no write can meet
        // the low limit while SIGXFSZ would end the process.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // Filled in by the constructor's body. The signal below is ignored by a member initialiser,
    // which runs before that body and so before the limit falls.
    rlimit before{};
    // The write fails with EFBIG rather than ending the test.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

// Longer than the limit of 100 bytes used below, so that a write under it starts and then fails
// partway.
const std::vector<std::uint8_t> kNewBytes(1000, 'n');

TEST_F(OutputFileTest, AWholeFileReplacesAFileOrGoesThroughALinkToTheFileItNames) {
    const fs::path path = root / "shot.png", target = root / "target.png", link = root / "link.png";
    std::ofstream(path) << "before";
    std::ofstream(target) << "before";
    fs::create_symlink(target, link);
    EXPECT_EQ(writeWholeFile(path, kNewBytes), "");
    EXPECT_EQ(writeWholeFile(link, kNewBytes), "");
    EXPECT_EQ(writeWholeFile(root / "new.png", kNewBytes), "");
    for (const fs::path& written : {path, target, root / "new.png"})
        EXPECT_EQ(contentsOf(written), std::string(1000, 'n')) << written;
    EXPECT_TRUE(fs::is_symlink(link));
    // The complete list of names also shows that the link was written through and that no
    // temporary file remains.
    EXPECT_THAT(names(), testing::ElementsAre("link.png", "new.png", "shot.png", "target.png"));
}

TEST_F(OutputFileTest, AWholeFileThatCannotBeWrittenLeavesWhatStoodAtItsName) {
    const fs::path path = root / "shot.png", target = root / "target.png", link = root / "link.png";
    std::ofstream(path) << "before";
    std::ofstream(target) << "before";
    // The link holds a bare file name, so it has to be resolved from the link's own folder and not
    // from the working directory.
    fs::create_symlink(target.filename(), link);
    {
        const FileSizeLimit full(100);
        EXPECT_EQ(writeWholeFile(path, kNewBytes), "File too large");
        EXPECT_EQ(writeWholeFile(link, kNewBytes), "File too large");
    }
    EXPECT_EQ(contentsOf(path), "before");
    EXPECT_EQ(contentsOf(target), "before") << "the file behind the link is left as it was";
    EXPECT_TRUE(fs::is_symlink(link));
    // The target and its link are cleared away so that the final list should hold just shot.png.
    fs::remove(target);
    fs::remove(link);
    EXPECT_EQ(writeWholeFile(root, kNewBytes), "Is a directory");
    EXPECT_TRUE(fs::is_directory(root));
    // A missing parent folder is reported and not created, as the list of names below confirms.
    EXPECT_EQ(writeWholeFile(root / "missing" / "shot.png", kNewBytes), "No such file or directory");
    EXPECT_THAT(names(), testing::ElementsAre("shot.png")) << "nothing written aside is left";
}

TEST_F(OutputFileTest, AWholeFileAtALinkToAFullDeviceFailsAndLeavesTheLink) {
    if (!fs::is_character_file("/dev/full"))
        GTEST_SKIP() << "this machine has no /dev/full";
    const fs::path link = root / "shot.png";
    // /dev/full can be opened, but every write to it fails with ENOSPC, so the error appears only
    // once bytes are written.
    fs::create_symlink("/dev/full", link);
    EXPECT_EQ(writeWholeFile(link, kNewBytes), "No space left on device");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "/dev/full");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace platform
