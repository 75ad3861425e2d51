/*
 * Checks a memory card kept as a host folder, in which a save is an image (`save.sav`) and a
 * display record (`save.info`) beside a lock file. Most tests store an old save of 'o', disturb
 * the folder, store a new save of 'n' and then look at the answer, the image that loads and the
 * names left behind. The disturbances are a second holder of the lock, leftovers of ended
 * processes, a full disk, odd file types, missing permissions and injected host failures. Work
 * that could block, change the process's rights or need its own mounts runs in a separate thread
 * or process.
 */
#include "platform/CardFolder.h"

#include "support/Card.h"

#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Makes a save of one block. The fill byte tells which image was read and the comment address
// which display record, so a test can check the two files apart.
CardFile saveOf(char fill, std::uint32_t commentAddress) {
    CardFile file{.name = "save", .image = std::vector<std::uint8_t>(kCardBlockSize, std::uint8_t(fill))};
    file.display.commentAddress = commentAddress;
    return file;
}

/// Runs `work` on a thread of its own, and gives up on it after a few seconds: a read that blocks never returns.
bool finishesInTime(std::function<void()> work) {
    // The promise is shared because the detached thread may outlive this call: after a timeout it
    // still needs a promise to fulfil.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([work = std::move(work), done] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

// The host lists a folder in no particular order, so callers with several names must compare them
// unordered.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

class CardFolderTest : public testing::Test {
protected:
    // Reports a failed load with EXPECT, since ASSERT cannot be used in a function that returns a
    // value; the caller then goes on with an empty image.
    CardFile stored() const {
        CardFile file{.name = "save"};
        EXPECT_EQ(folder.load(file), CardAnswer::Ready);
        return file;
    }

    // Members are built in this order: the card exists before `path` reads the host settings, and
    // `path` before the folder that opens on it.
    support::Card card;
    fs::path path = hostSettings().cardFolder;
    CardFolder folder{path};
};

TEST_F(CardFolderTest, AChangeWaitsForAnotherCopyThatHoldsTheFolderAndIsBusyPastItsPatience) {
    ASSERT_EQ(folder.store(saveOf('o', 64)), CardAnswer::Ready);
    const CardFolder impatient(path, std::chrono::milliseconds(100));
    {
        const CardFolderHold otherCopy(path, std::chrono::milliseconds(0));
        ASSERT_EQ(otherCopy.answer(), CardAnswer::Ready);
        EXPECT_EQ(impatient.store(saveOf('n', 128)), CardAnswer::Busy);
        EXPECT_EQ(impatient.remove("save"), CardAnswer::Busy);
        EXPECT_TRUE(stored().image == saveOf('o', 64).image) << "a copy that waits reads all the same";
        // A refused store leaves nothing aside: the folder holds the two files of the old save and
        // the lock, and no `.new` file.
        EXPECT_THAT(namesIn(path), testing::UnorderedElementsAre("save.info", "save.sav", "card.lock"));
    }

    // Optional, so that the other thread can end the hold with `reset` while this one is waiting
    // in `store`.
    std::optional<CardFolderHold> otherCopy(std::in_place, path, std::chrono::milliseconds(0));
    std::thread letGo([&] {
        // Twice the patience of `impatient`, so the store below succeeds only because the default
        // patience is longer.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        otherCopy.reset();
    });
    EXPECT_EQ(folder.store(saveOf('n', 128)), CardAnswer::Ready);
    letGo.join();
    EXPECT_TRUE(stored().image == saveOf('n', 128).image);
}

/// The process number of a copy of the game that has ended, which no process has now.
pid_t endedCopy() {
    const pid_t child = fork();
    // `_exit` skips the exit handlers and the stream buffers copied from the parent, which would
    // otherwise run or be written twice.
    if (child == 0)
        _exit(0);
    // Until it is waited for, an ended child keeps its process number and would still look like a
    // running copy.
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(CardFolderTest, ASaveRemovesWhatEndedCopiesLeftAsideAndLeavesTheFilesOfCopiesThatRun) {
    ASSERT_EQ(folder.store(saveOf('o', 64)), CardAnswer::Ready);
    const std::string ended = std::to_string(endedCopy());
    const std::string self = std::to_string(getpid());
    // A file aside is named after its target, then the process number, a dash, a counter and
    // `.new`. A dot within the save's own name is written %2E. The last name belongs to another
    // save, so storing one save clears the leftovers of all.
    const std::vector<std::string> leftByTheEnded{"save.sav." + ended + "-0.new", "save.info." + ended + "-0.new",
                                                  "other%2Ename.sav." + ended + "-12.new"};
    // Process 1 runs as long as the system does, and this process is running now, so neither one's
    // files may go, not even those this process did not write.
    const std::vector<std::string> ofCopiesThatRun{"save.sav.1-0.new", "save.info.1-0.new",
                                                   "save.sav." + self + "-7.new"};
    // Each name misses the pattern at one point: an ending after `.new`, no counter, another
    // extension, a bare dot in the save's name, a letter before the process number, or process
    // number 0.
    const std::vector<std::string> notWrittenByACopy{
        "save.sav." + ended + "-0.new.bak",   "save.sav." + ended + ".new",    "save.txt." + ended + "-0.new",
        "other.name.sav." + ended + "-0.new", "save.sav.x" + ended + "-0.new", "save.sav.0-0.new",
    };
    for (const std::vector<std::string>& names : {leftByTheEnded, ofCopiesThatRun, notWrittenByACopy})
        for (const std::string& name : names)
            std::ofstream(path / name) << "aside";
    // The name fits the pattern, but a folder is not a file written aside and must stay.
    fs::create_directory(path / ("folder.sav." + ended + "-0.new"));

    ASSERT_EQ(folder.store(saveOf('n', 128)), CardAnswer::Ready);
    EXPECT_TRUE(stored().image == saveOf('n', 128).image);
    for (const std::string& name : leftByTheEnded)
        EXPECT_FALSE(fs::exists(path / name)) << name;
    for (const std::vector<std::string>& names : {ofCopiesThatRun, notWrittenByACopy})
        for (const std::string& name : names)
            EXPECT_EQ(fs::file_size(path / name), 5u) << name;
    EXPECT_TRUE(fs::is_directory(path / ("folder.sav." + ended + "-0.new")));
    // Files aside are not saves: the list names just the one that was stored.
    EXPECT_EQ(folder.list()->size(), 1u);
}

/// What `withSmallFolder` ran: the exit status of its work, or why the folder could not be made.
struct SmallFolderRun {
    // The exit code, or 128 plus the signal that ended the process, such as 137 for signal 9. It
    // says something about the work only while `unavailable` is empty.
    int status = 0;
    std::string unavailable;  ///< empty when the work ran
};

/// Runs `work` in a process of its own with a fresh folder at `at` that holds `bytes`. Mounting that folder takes a
/// mount namespace, which not every host grants.
SmallFolderRun withSmallFolder(const fs::path& at, const char* bytes, const std::function<int()>& work) {
    // The pipe brings back the reason when the folder cannot be made. The work runs in the child,
    // so it must report through its exit status: a failed expectation there would not reach the
    // parent's test.
    int reason[2];
    if (pipe(reason) != 0)
        return {.unavailable = std::string("no pipe to the child: ") + std::strerror(errno)};
    const pid_t child = fork();
    if (child == 0) {
        close(reason[0]);
        const auto giveUp = [&](const std::string& what) {
            const std::string line = what + " (" + std::strerror(errno) + ")";
            [[maybe_unused]] const ssize_t written = write(reason[1], line.data(), line.size());
            _exit(77);
        };
        // Read before the namespace changes: inside a new user namespace without a map, both calls
        // would give the overflow id instead.
        const uid_t user = getuid();
        const gid_t group = getgid();
        // Without the right to mount, a namespace of one's own gives it, where the host allows that.
        if (unshare(CLONE_NEWNS) != 0) {
            const std::string refused = std::strerror(errno);
            // The kernel refuses a new user namespace to a process with several threads; the fork
            // left this child with one.
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                giveUp("no mount namespace may be made (" + refused + "), nor a user namespace with one");
            // Without privilege in the outer namespace, the kernel accepts a group map only after
            // `setgroups` has been denied, so this line must precede the last one.
            std::ofstream("/proc/self/setgroups") << "deny";
            // Inside id, outside id, length: for user 1000 the line "0 1000 1" makes that user id
            // 0 in here and maps no other.
            std::ofstream("/proc/self/uid_map") << "0 " << user << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << group << " 1";
        }
        // Private, so that the folder is not seen outside this process.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            giveUp("the mounts cannot be made private to the test");
        if (mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + bytes).c_str()) != 0)
            giveUp("a memory file system cannot be mounted at " + at.native());
        // Closed before the work starts, so that the parent reads the end of the pipe with no
        // text, which means that the folder could be made.
        close(reason[1]);
        _exit(work());
    }
    // The parent's own copy of the write end must go too, or the read loop below would never see
    // the end.
    close(reason[1]);
    SmallFolderRun run;
    char text[256];
    // Drained before the child is waited for, so that the child cannot get stuck on a full pipe.
    for (ssize_t got; (got = read(reason[0], text, sizeof text)) > 0;)
        run.unavailable.append(text, static_cast<std::size_t>(got));
    close(reason[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

TEST_F(CardFolderTest, ASaveAfterACopyWasKilledMidSaveLandsOnACardWithRoomForLittleMore) {
    // A save of the game's size: 18 blocks.
    CardFile file = saveOf('o', 64);
    file.image.assign(18 * kCardBlockSize, 'o');
    const fs::path small = path.parent_path() / "small";
    fs::create_directories(small);
    // The child changes its mount and perhaps its user namespace but not the one of process
    // numbers, so this number still means an ended process in there.
    const std::string ended = std::to_string(endedCopy());
    // Room for the save, the files that the killed copy wrote aside and one more display record, but not for another
    // image beside them.
    const SmallFolderRun run = withSmallFolder(small, "300k", [&] {
        const CardFolder card(small / "card");
        if (card.store(file) != CardAnswer::Ready)
            return 1;
        // As large as the image itself. The old image, this file and a new image would be three
        // images in a folder with room for two, so the save must clear this one before it writes.
        std::ofstream(small / "card" / ("save.sav." + ended + "-3.new")) << std::string(file.image.size(), 'k');
        std::ofstream(small / "card" / ("save.info." + ended + "-2.new")) << std::string(25, 'k');
        file.image.assign(file.image.size(), 'n');
        // Repeated, because a save that left its own file aside would take the room of the next
        // one. The statuses 2, 3 and 4 tell which save failed.
        for (int save = 0; save < 3; ++save)
            if (card.store(file) != CardAnswer::Ready)
                return 2 + save;
        CardFile loaded{.name = "save"};
        return card.load(loaded) == CardAnswer::Ready && loaded.image == file.image ? 0 : 5;
    });
    if (!run.unavailable.empty())
        GTEST_SKIP() << "this host cannot give the test a small folder of its own: " << run.unavailable;
    EXPECT_EQ(run.status, 0) << "1: the first save failed; 2 to 4: a save after the kill failed; 5: it was not loaded";
}

TEST_F(CardFolderTest, AFolderOfNoNameHoldsNothingAndMakesNothing) {
    // Not the working folder: a start from another one would find that card empty.
    const fs::path working = path.parent_path() / "working";
    fs::create_directories(working);
    std::ofstream(working / "save.sav") << std::string(kCardBlockSize, 'w');
    const fs::path before = fs::current_path();
    // Joined to an empty folder name, "save.sav" would be a relative path and hit the file planted
    // here: it would be listed, loaded, overwritten or removed.
    fs::current_path(working);
    const CardFolder none("");
    CardFile file{.name = "save"};
    // No list at all, which differs from the empty list of a card without saves.
    EXPECT_FALSE(none.list());
    EXPECT_EQ(none.load(file), CardAnswer::IoError);
    EXPECT_EQ(none.store(saveOf('n', 128)), CardAnswer::IoError);
    EXPECT_EQ(none.remove("save"), CardAnswer::IoError);
    fs::current_path(before);
    // Neither a lock, a display record nor a file aside was made on the way.
    EXPECT_THAT(namesIn(working), testing::ElementsAre("save.sav"));
    EXPECT_EQ(fs::file_size(working / "save.sav"), std::uintmax_t{kCardBlockSize});
}

TEST_F(CardFolderTest, WhatIsNotAFileAtACardNameCountsAsMissingAndBlocksNothing) {
    const fs::path outside = path.parent_path() / "outside";
    // A whole block, so that a load that followed the link would find a plausible save.
    std::ofstream(outside) << std::string(kCardBlockSize, 'x');
    enum class Kind { Pipe, Folder, Link };
    const auto plant = [&](Kind kind, const fs::path& at) {
        switch (kind) {
        case Kind::Pipe: ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); break;
        case Kind::Folder: fs::create_directory(at); break;
        case Kind::Link: fs::create_symlink(outside, at); break;
        }
    };
    for (const char* name : {"save.sav", "save.info", "card.lock"}) {
        for (const Kind kind : {Kind::Pipe, Kind::Folder, Kind::Link}) {
            SCOPED_TRACE(testing::Message() << name << ", kind " << static_cast<int>(kind));
            fs::remove_all(path);
            fs::create_directories(path);
            const bool atImage = name == std::string_view("save.sav");
            // With the plant in place of the image the card starts empty; for the other two names
            // a full save exists first, of which one file is then swapped for the plant.
            if (!atImage) {
                ASSERT_EQ(folder.store(saveOf('o', 64)), CardAnswer::Ready);
            }
            fs::remove(path / name);
            plant(kind, path / name);

            testing::internal::CaptureStderr();
            CardFile loaded{.name = "save"};
            // An answer that no case expects, so a call that left it unset would show.
            CardAnswer loadAnswer = CardAnswer::Refused;
            CardAnswer storeAnswer = CardAnswer::Refused;
            std::optional<std::vector<CardFileStatus>> listed;
            // Opening a pipe can wait for its other end without limit, hence the deadline. Listing
            // and loading come before the store, which may replace the plant; the second list
            // checks that nothing is said twice.
            ASSERT_TRUE(finishesInTime([&] {
                listed = folder.list();
                loadAnswer = folder.load(loaded);
                storeAnswer = folder.store(saveOf('n', 128));
                folder.list();
            }));
            const std::string said = testing::internal::GetCapturedStderr();

            EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
            EXPECT_THAT(said, testing::HasSubstr((path / name).native())) << said;
            ASSERT_TRUE(listed);
            EXPECT_EQ(listed->size(), atImage ? 0u : 1u);
            EXPECT_EQ(loadAnswer, atImage ? CardAnswer::NoFile : CardAnswer::Ready);
            if (!atImage) {
                EXPECT_TRUE(loaded.image == saveOf('o', 64).image);
                // A display record that cannot be read counts as missing and leaves the address at
                // 0, while the image still loads.
                EXPECT_EQ(loaded.display.commentAddress, name == std::string_view("save.info") ? 0u : 64u);
            }
            // A name that a rename can take is taken; a folder there, or a lock that cannot be had, keeps the old
            // save.
            const bool replaced = kind != Kind::Folder && name != std::string_view("card.lock");
            EXPECT_EQ(storeAnswer, replaced ? CardAnswer::Ready : CardAnswer::IoError);
            // A folder at the image's name leaves nothing to load, so that case has no save to
            // compare.
            if (!atImage || replaced) {
                EXPECT_TRUE(stored().image == saveOf(replaced ? 'n' : 'o', 64).image);
            }
            // Renaming over a link replaces the link and not the file it points to.
            EXPECT_EQ(fs::file_size(outside), std::uintmax_t{kCardBlockSize});
        }
    }
}

TEST_F(CardFolderTest, AFolderAtTheDisplayRecordsNameOfAnEmptyCardFailsTheSaveWithALineThatNamesIt) {
    fs::create_directories(path / "save.info");
    testing::internal::CaptureStderr();
    CardFile loaded{.name = "save"};
    EXPECT_EQ(folder.load(loaded), CardAnswer::NoFile);
    EXPECT_EQ(folder.store(saveOf('n', 128)), CardAnswer::IoError);
    EXPECT_EQ(folder.store(saveOf('n', 128)), CardAnswer::IoError);
    const std::string said = testing::internal::GetCapturedStderr();
    // Compared as a whole: three calls met the folder, yet the line appears once.
    EXPECT_EQ(said, "Warning: " + (path / "save.info").native() +
                        " is a folder, not a file: the save cannot be written while it stands there.\n");
    EXPECT_TRUE(fs::is_directory(path / "save.info"));
    // The display record is renamed into place before the image, so its failure also keeps the
    // image out, and both files aside are cleared.
    EXPECT_THAT(namesIn(path), testing::UnorderedElementsAre("save.info", "card.lock"));
}

TEST_F(CardFolderTest, ALockFileThatCannotBeOpenedRefusesTheSaveWithALineThatNamesIt) {
    ASSERT_EQ(folder.store(saveOf('o', 64)), CardAnswer::Ready);
    const fs::path lock = path / CardFolderHold::kLockName;
    fs::permissions(lock, fs::perms::none);
    // Run apart, so that a user who may open any file can become one who may not.
    const auto storeAsAnotherUser = [&] {
        // Root may open a file whatever its permissions, so the child gives that right up. The new
        // user must be able to pass through both folders, or the store would fail before it
        // reached the lock.
        if (geteuid() == 0) {
            for (const fs::path& folder : {path.parent_path(), path})
                fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add);
            // The group goes first: once the user has changed, the process may no longer change
            // its group.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                std::_Exit(2);
        }
        const CardAnswer twice[] = {folder.store(saveOf('n', 128)), folder.store(saveOf('n', 128))};
        std::_Exit(twice[0] == CardAnswer::IoError && twice[1] == CardAnswer::IoError ? 0 : 1);
    };
    // Runs in a child, so the change of user does not touch this process. The pattern is anchored
    // at both ends: two failed stores print one line.
    EXPECT_EXIT(storeAsAnotherUser(), testing::ExitedWithCode(0),
                "^Warning: " + lock.native() +
                    " cannot be used \\(Permission denied\\): no copy of the game can save to the card while it "
                    "stands there\\.\n$");
    fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(stored().image == saveOf('o', 64).image);
}

TEST_F(CardFolderTest, EachHostFailureOnTheWayLeavesTheOldSaveOrCommitsTheNewOne) {
    // Each file written aside is opened, written, synced and closed; two renames; the folder is opened and synced.
    constexpr int kCalls = 12;
    constexpr int kCommit = 9;  ///< the rename of the image
    for (const bool persistent : {false, true}) {
        for (int call = 0; call <= kCalls; ++call) {
            SCOPED_TRACE(testing::Message() << (persistent ? "from call " : "call ") << call);
            ASSERT_EQ(folder.store(saveOf('o', 64)), CardAnswer::Ready);
            // Armed after the old save is stored, so calls count from the start of the new one: 0
            // to 3 and 4 to 7 write the two files, 8 and 9 rename them, 10 and 11 open and sync
            // the folder.
            failFolderWrites(call, persistent);
            const bool committed = folder.store(saveOf('n', 128)) == CardAnswer::Ready;
            const bool faultUnused = isFolderFaultPending();
            // Disarmed before the checks and the next round, which need a working folder.
            failFolderWrites(-1);
            if (call == kCalls) {
                // A single fault at call 12 that is still pending shows that there is no
                // thirteenth call; the rounds before it show that there are no fewer than twelve.
                EXPECT_TRUE(faultUnused || persistent) << "a store makes " << kCalls << " calls";
                continue;
            }
            EXPECT_FALSE(faultUnused);
            // A failure at 10 or 11 comes after the image was renamed. The new save is then in
            // place, so the store must answer Ready.
            EXPECT_EQ(committed, call > kCommit);
            EXPECT_TRUE(stored().image == saveOf(committed ? 'n' : 'o', 64).image);
            EXPECT_THAT(namesIn(path), testing::UnorderedElementsAre("save.info", "save.sav", "card.lock"));
        }
    }
}

TEST_F(CardFolderTest, AFileThatLostTheEndOfItsLastBlockStillTakesTheWholeBlock) {
    CardFile file = saveOf('o', 64);
    file.image.resize(2 * kCardBlockSize, 'o');
    ASSERT_EQ(folder.store(file), CardAnswer::Ready);
    // The file keeps one block and 100 bytes of the second.
    fs::resize_file(path / "save.sav", kCardBlockSize + 100);

    const CardFile loaded = stored();
    ASSERT_EQ(loaded.image.size(), 2u * kCardBlockSize);
    EXPECT_EQ(loaded.image[kCardBlockSize + 99], 'o');
    // The lost end reads as zeros: byte 99 of the second block is the last one kept, and the
    // length is rounded up to whole blocks.
    EXPECT_EQ(loaded.image[kCardBlockSize + 100], 0);
    const auto files = folder.list();
    ASSERT_TRUE(files && files->size() == 1);
    EXPECT_EQ(files->front().length, 2 * kCardBlockSize);
}

}  // namespace
}  // namespace platform
