#include "platform/CardFolder.h"

#include "support/Card.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;

CardFile saveOf(char fill, std::uint32_t commentAddress) {
    CardFile file{.name = "save", .image = std::vector<std::uint8_t>(kCardBlockSize, std::uint8_t(fill))};
    file.display.commentAddress = commentAddress;
    return file;
}

/// Runs `work` on a thread of its own, and gives up on it after a few seconds: a read that blocks never returns.
bool finishesInTime(std::function<void()> work) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([work = std::move(work), done] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

class CardFolderTest : public testing::Test {
protected:
    CardFile stored() const {
        CardFile file{.name = "save"};
        EXPECT_EQ(folder.load(file), CardAnswer::Ready);
        return file;
    }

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
        EXPECT_THAT(namesIn(path), testing::UnorderedElementsAre("save.info", "save.sav", "card.lock"));
    }

    std::optional<CardFolderHold> otherCopy(std::in_place, path, std::chrono::milliseconds(0));
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        otherCopy.reset();
    });
    EXPECT_EQ(folder.store(saveOf('n', 128)), CardAnswer::Ready);
    letGo.join();
    EXPECT_TRUE(stored().image == saveOf('n', 128).image);
}

TEST_F(CardFolderTest, TheFilesThatAnotherCopyWritesAsideAreLeftAlone) {
    ASSERT_EQ(folder.store(saveOf('o', 64)), CardAnswer::Ready);
    const std::vector<std::string> asides{"save.sav.1-0.new", "save.info.1-0.new"};
    for (const std::string& aside : asides)
        std::ofstream(path / aside) << "another copy's";

    ASSERT_EQ(folder.store(saveOf('n', 128)), CardAnswer::Ready);
    EXPECT_TRUE(stored().image == saveOf('n', 128).image);
    for (const std::string& aside : asides)
        EXPECT_EQ(fs::file_size(path / aside), 14u) << aside;
    EXPECT_EQ(folder.list()->size(), 1u);
}

TEST_F(CardFolderTest, WhatIsNotAFileAtACardNameCountsAsMissingAndBlocksNothing) {
    const fs::path outside = path.parent_path() / "outside";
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
            if (!atImage) {
                ASSERT_EQ(folder.store(saveOf('o', 64)), CardAnswer::Ready);
            }
            fs::remove(path / name);
            plant(kind, path / name);

            testing::internal::CaptureStderr();
            CardFile loaded{.name = "save"};
            CardAnswer loadAnswer = CardAnswer::Refused;
            CardAnswer storeAnswer = CardAnswer::Refused;
            std::optional<std::vector<CardFileStatus>> listed;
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
                EXPECT_EQ(loaded.display.commentAddress, name == std::string_view("save.info") ? 0u : 64u);
            }
            // A name that a rename can take is taken; a folder there, or a lock that cannot be had, keeps the old
            // save.
            const bool replaced = kind != Kind::Folder && name != std::string_view("card.lock");
            EXPECT_EQ(storeAnswer, replaced ? CardAnswer::Ready : CardAnswer::IoError);
            if (!atImage || replaced) {
                EXPECT_TRUE(stored().image == saveOf(replaced ? 'n' : 'o', 64).image);
            }
            EXPECT_EQ(fs::file_size(outside), std::uintmax_t{kCardBlockSize});
        }
    }
}

TEST_F(CardFolderTest, EachHostFailureOnTheWayLeavesTheOldSaveOrCommitsTheNewOne) {
    // Each file written aside is opened, written, synced and closed; two renames; the folder is opened and synced.
    constexpr int kCalls = 12;
    constexpr int kCommit = 9;  ///< the rename of the image
    for (const bool persistent : {false, true}) {
        for (int call = 0; call <= kCalls; ++call) {
            SCOPED_TRACE(testing::Message() << (persistent ? "from call " : "call ") << call);
            ASSERT_EQ(folder.store(saveOf('o', 64)), CardAnswer::Ready);
            failFolderWrites(call, persistent);
            const bool committed = folder.store(saveOf('n', 128)) == CardAnswer::Ready;
            const bool faultUnused = isFolderFaultPending();
            failFolderWrites(-1);
            if (call == kCalls) {
                EXPECT_TRUE(faultUnused || persistent) << "a store makes " << kCalls << " calls";
                continue;
            }
            EXPECT_FALSE(faultUnused);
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
    fs::resize_file(path / "save.sav", kCardBlockSize + 100);

    const CardFile loaded = stored();
    ASSERT_EQ(loaded.image.size(), 2u * kCardBlockSize);
    EXPECT_EQ(loaded.image[kCardBlockSize + 99], 'o');
    EXPECT_EQ(loaded.image[kCardBlockSize + 100], 0);
    const auto files = folder.list();
    ASSERT_TRUE(files && files->size() == 1);
    EXPECT_EQ(files->front().length, 2 * kCardBlockSize);
}

}  // namespace
}  // namespace platform
