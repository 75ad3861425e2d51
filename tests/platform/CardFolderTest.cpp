#include "platform/CardFolder.h"

#include "support/Card.h"

#include <gmock/gmock.h>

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

}  // namespace
}  // namespace platform
