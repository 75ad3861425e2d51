/*
 * Writes pictures as PNG files and checks what stands at the path afterwards. One test makes the
 * write fail through a link to a device that is always full; the other writes twice to one path
 * and reads the result back with libpng, independently of the code that wrote it.
 */
#include "platform/Image.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(ImageTest, APictureShotAtALinkToAFullDeviceLeavesTheLinkAndSaysSo) {
    if (!fs::is_character_file("/dev/full"))
        GTEST_SKIP() << "this machine has no /dev/full";
    const support::TempFolder temp{"ostravel-image"};
    const fs::path link = temp / "shot.png";
    fs::create_symlink("/dev/full", link);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(writePng(link, Image(4, 3, {255, 0, 0, 255})));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cannot write the picture " + link.native() +
                  " (No space left on device); what stands at that name is left as it was.\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "/dev/full");
}

TEST(ImageTest, APictureWrittenOverAnotherReplacesIt) {
    const support::TempFolder temp{"ostravel-image"};
    const fs::path path = temp / "shot.png";
    ASSERT_TRUE(writePng(path, Image(64, 64, {255, 0, 0, 255})));
    // The channels all differ within each pixel and one alpha is 128, so swapped channels or a
    // lost alpha would show.
    Image written(2, 1);
    written.at(0, 0) = {10, 20, 30, 255};
    written.at(1, 0) = {200, 100, 50, 128};
    ASSERT_TRUE(writePng(path, written));

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str())) << png.message;
    png.format = PNG_FORMAT_RGBA;
    Image read(static_cast<int>(png.width), static_cast<int>(png.height));
    // This must hold before the read below, which fills the vector's memory with as many pixels as
    // the file's header announces.
    ASSERT_EQ(read.pixels.size(), 2u);
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, read.pixels.data(), 0, nullptr)) << png.message;
    EXPECT_EQ(read.pixels, written.pixels);
}

}  // namespace
}  // namespace platform
