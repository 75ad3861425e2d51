#include "platform/CardFolder.h"

#include "support/Card.h"

#include <gmock/gmock.h>

#include <fstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

CardFile saveOf(char fill, std::uint32_t commentAddress) {
    CardFile file{.name = "save", .image = std::vector<std::uint8_t>(kCardBlockSize, std::uint8_t(fill))};
    file.display.commentAddress = commentAddress;
    return file;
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

TEST_F(CardFolderTest, AFileThatTheHostCannotWriteLeavesTheOldImageAndDisplayRecord) {
    ASSERT_TRUE(folder.store(saveOf('o', 64)));
    for (const char* blocked : {"save.info.new", "save.sav.new"}) {
        fs::create_directories(path / blocked / "in_the_way");
        EXPECT_FALSE(folder.store(saveOf('n', 128))) << blocked;
        const CardFile file = stored();
        EXPECT_TRUE(file.image == saveOf('o', 64).image) << blocked;
        EXPECT_EQ(file.display.commentAddress, 64u) << blocked;
        fs::remove_all(path / blocked);
    }

    ASSERT_TRUE(folder.store(saveOf('n', 128)));
    EXPECT_TRUE(stored().image == saveOf('n', 128).image);
    EXPECT_EQ(stored().display.commentAddress, 128u);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path))
        names.push_back(entry.path().filename());
    EXPECT_THAT(names, testing::UnorderedElementsAre("save.info", "save.sav"));
}

TEST_F(CardFolderTest, ALinkAtEitherAsideNameLeavesItsTargetUntouched) {
    ASSERT_TRUE(folder.store(saveOf('o', 64)));
    const fs::path outside = path.parent_path() / "outside";
    std::ofstream(outside) << "keep";
    for (const char* aside : {"save.sav.new", "save.info.new"})
        fs::create_symlink(outside, path / aside);

    ASSERT_TRUE(folder.store(saveOf('n', 128)));
    EXPECT_EQ(fs::file_size(outside), 4u);
    EXPECT_TRUE(stored().image == saveOf('n', 128).image);
    for (const char* name : {"save.sav", "save.info"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path / name))) << name;
}

TEST_F(CardFolderTest, EachHostFailureOnTheWayLeavesTheOldSaveOrCommitsTheNewOne) {
    // Each file written aside is opened, written, synced and closed; two renames; the folder is opened and synced.
    constexpr int kCalls = 12;
    constexpr int kCommit = 9;  ///< the rename of the image
    for (const bool persistent : {false, true}) {
        for (int call = 0; call <= kCalls; ++call) {
            SCOPED_TRACE(testing::Message() << (persistent ? "from call " : "call ") << call);
            ASSERT_TRUE(folder.store(saveOf('o', 64)));
            failFolderWrites(call, persistent);
            const bool committed = folder.store(saveOf('n', 128));
            const bool faultUnused = isFolderFaultPending();
            failFolderWrites(-1);
            if (call == kCalls) {
                EXPECT_TRUE(faultUnused || persistent) << "a store makes " << kCalls << " calls";
                continue;
            }
            EXPECT_FALSE(faultUnused);
            EXPECT_EQ(committed, call > kCommit);
            EXPECT_TRUE(stored().image == saveOf(committed ? 'n' : 'o', 64).image);
            std::vector<std::string> names;
            for (const fs::directory_entry& entry : fs::directory_iterator(path))
                names.push_back(entry.path().filename());
            EXPECT_THAT(names, testing::UnorderedElementsAre("save.info", "save.sav"));
        }
    }
}

TEST_F(CardFolderTest, AFileThatLostTheEndOfItsLastBlockStillTakesTheWholeBlock) {
    CardFile file = saveOf('o', 64);
    file.image.resize(2 * kCardBlockSize, 'o');
    ASSERT_TRUE(folder.store(file));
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
