/*
 * Lays out, writes and verifies the container of a card file. The layout is worked out in one
 * place, makeHeader, from which both the size calculation and the writer take it, so the two
 * agree. Reading goes the other way: it trusts no stored offset until the header has been checked
 * against the file's length, then passes the same bytes through the digest in the order in which
 * they were written. The gaps before the sections are outside the digest on both sides, as the
 * writer pads them and the reader jumps over them.
 */
#include "elem/vorn/gamecube/CardContainer.h"

#include "elem/records/SurfaceResource.h"
#include "elem/vorn/gamecube/CardOperation.h"
#include "elem/vorn/gamecube/CardStream.h"

#include <algorithm>
#include <cstddef>

namespace vorn::mc {

using platform::Be;
using platform::CardDisplayInfo;

namespace {

constexpr int kSectionAlignment = 512;
constexpr int kDigestSize = sizeof(kesh::MD5Digest);
constexpr int kPaletteSize = 512;
constexpr int kBannerWidth = 96;
constexpr int kIconWidth = 32;
constexpr int kImageHeight = 32;
constexpr int kMaxFrames = GameCubeMemoryCardIcon::kMaxFrames;

struct Header {
    struct Extent {
        Be<std::int32_t> length;
        Be<std::int32_t> offset;

        // Summed in 64 bits, so that a large offset and length cannot wrap around to a small end
        // that passes the test.
        std::int64_t end() const { return std::int64_t{offset} + length; }
        bool liesWithin(std::int64_t from, std::int64_t to) const {
            return length >= 0 && offset >= from && end() <= to;
        }
    };

    Extent section1;
    Extent section2;  ///< the digest follows it
    Be<std::int32_t> iconFrames;
    Be<std::int32_t> hasBanner;
    std::array<char, sizeof(Comment)> comment1;
    std::array<char, sizeof(Comment)> comment2;

    /// The bytes of the banner, the icon and their palettes, which follow the header.
    int picturesSize() const {
        // One byte a pixel and one palette for each picture: a banner takes 96 * 32 + 512 = 3584
        // bytes, and an icon of two frames 2 * 1024 + 512 = 2560, since its frames share a
        // palette.
        const int banner = hasBanner ? kBannerWidth * kImageHeight + kPaletteSize : 0;
        return banner + (iconFrames > 0 ? iconFrames * kIconWidth * kImageHeight + kPaletteSize : 0);
    }

    bool fits(int fileLength) const {
        // The frame count is checked first because picturesSize() multiplies by it; the later
        // tests run only with a count in range.
        return iconFrames >= 0 && iconFrames <= kMaxFrames &&
               section1.liesWithin(sizeof(Header) + picturesSize(), section2.offset) &&
               section2.liesWithin(section1.end(), fileLength - kDigestSize);
    }
};
static_assert(sizeof(Header) == 88);

int roundUp(std::int64_t size, int multiple) {
    // An exact multiple stays as it is: with 512, both 1528 and 1536 give 1536.
    return static_cast<int>((size + multiple - 1) / multiple * multiple);
}

bool isUsable(const plim::SurfaceResource* picture, int width) {
    return picture && picture->encoding == plim::SurfaceEncoding::Indexed8 && picture->palette &&
           picture->palette->encoding == plim::PaletteEncoding::Rgb5A3 && picture->width == width &&
           picture->height == kImageHeight;
}

// A picture of the wrong size or format is left out of the file instead of failing the write, and
// frames beyond the limit are dropped.
Header makeHeader(const WriteFileData& data) {
    Header header{};
    header.hasBanner = isUsable(data.icon.banner, kBannerWidth);
    header.iconFrames =
        isUsable(data.icon.icon, kIconWidth) ? std::min<int>(data.icon.icon->frameCount, kMaxFrames) : 0;
    header.section1 = {data.section1Length, roundUp(sizeof header + header.picturesSize(), kSectionAlignment)};
    // Room for a digest is kept between the sections. Without pictures, section 1 starts at 512;
    // if it holds 1000 bytes it ends at 1512, and with 16 for the digest section 2 starts at 1536.
    header.section2 = {data.section2Length, roundUp(header.section1.end() + kDigestSize, kSectionAlignment)};
    std::ranges::copy(data.comment1.view(), header.comment1.begin());
    std::ranges::copy(data.comment2.view(), header.comment2.begin());
    return header;
}

CardDisplayInfo::Speed toCardSpeed(GameCubeMemoryCardIcon::Speed speed) {
    switch (speed) {
    case GameCubeMemoryCardIcon::Speed::Fast: return CardDisplayInfo::Speed::Fast;
    case GameCubeMemoryCardIcon::Speed::Medium: return CardDisplayInfo::Speed::Medium;
    default: return CardDisplayInfo::Speed::Slow;
    }
}

CardDisplayInfo makeDisplayInfo(const Header& header, const GameCubeMemoryCardIcon& icon) {
    // The card gets file offsets, not copies: the comments lie inside the header and the pictures
    // directly behind it.
    CardDisplayInfo display{.commentAddress = offsetof(Header, comment1), .iconAddress = sizeof header};
    display.bannerFormat = (header.hasBanner ? display.kIndexedColour : 0) | (icon.pingPong ? display.kPingPong : 0);
    for (int frame = 0; frame < header.iconFrames; ++frame) {
        display.iconFormats[frame] = display.kIndexedColour;
        display.iconSpeeds[frame] = toCardSpeed(icon.speeds[frame]);
    }
    return display;
}

void writePicture(MCWriter& writer, const plim::SurfaceResource& picture, int frames) {
    for (int frame = 0; frame < frames; ++frame)
        writer.write(picture.texels(frame), picture.width * picture.height);

    // The palette always fills its 512 bytes, as picturesSize() counts on: missing entries become
    // zero and surplus ones are cut.
    std::array<Be<std::uint16_t>, kPaletteSize / 2> palette{};
    std::ranges::copy(picture.palette->entries.span(std::min<std::size_t>(picture.palette->count, palette.size())),
                      palette.begin());
    writer.write(palette.data(), kPaletteSize);
}

Comment toComment(const std::array<char, sizeof(Comment)>& stored) {
    return Comment(std::string_view(stored.data(), stored.size()));
}

}  // namespace

int computeSize(const WriteFileData& data) {
    return roundUp(makeHeader(data).section2.end() + kDigestSize, platform::kCardBlockSize);
}

Result writeContainer(platform::CardFile& file, const WriteFileData& data) {
    platform::CardFileStatus status;
    if (const Result result = toResult(CARDGetStatus(file, status)); result != Result::Success)
        return result;
    // Matters for a file that already existed, which keeps its old length. A longer one is
    // accepted.
    if (status.length < computeSize(data))
        return Result::NoSpace;

    const Header header = makeHeader(data);
    MCWriter writer(file);
    writer.write(&header, sizeof header);
    if (header.hasBanner)
        writePicture(writer, *data.icon.banner, 1);
    if (header.iconFrames > 0)
        writePicture(writer, *data.icon.icon, header.iconFrames);
    writer.pad(header.section1.offset);
    writer.write(data.section1, data.section1Length);
    writer.pad(header.section2.offset);
    writer.write(data.section2, data.section2Length);
    // Taken before the digest itself is written, so it covers the header, the pictures and both
    // sections.
    const kesh::MD5Digest digest = writer.getDigest();
    writer.write(&digest, sizeof digest);
    // The tail is usually less than a block and would otherwise remain in the buffer.
    writer.flush();

    if (writer.getResult() != Result::Success)
        return writer.getResult();
    // The display information is set only once all the data has been written without error.
    return toResult(CARDSetStatus(file, makeDisplayInfo(header, data.icon)), {platform::CardAnswer::IoError});
}

Result readContainer(platform::CardFile& file, void* buffer, int size, Section section) {
    platform::CardFileStatus status;
    if (const Result result = toResult(CARDGetStatus(file, status)); result != Result::Success)
        return result;
    if (status.length < static_cast<int>(sizeof(Header)))
        return Result::BadDigest;

    MCReader reader(file, status.length);
    Header header{};
    reader.read(&header, sizeof header);
    if (reader.getResult() != Result::Success)
        return reader.getResult();
    // The offsets and lengths below come from the card and are used only after this test.
    if (!header.fits(status.length))
        return Result::BadDigest;
    if (size != (section == Section::First ? header.section1 : header.section2).length)
        return Result::WrongSize;

    // Pictures and the section that was not asked for are read with no destination, because the
    // digest covers them too.
    reader.read(nullptr, header.picturesSize());
    reader.reset(header.section1.offset);
    reader.read(section == Section::First ? buffer : nullptr, header.section1.length);
    reader.reset(header.section2.offset);
    reader.read(section == Section::Second ? buffer : nullptr, header.section2.length);
    const kesh::MD5Digest computed = reader.getDigest();
    kesh::MD5Digest stored;
    reader.read(&stored, sizeof stored);

    if (reader.getResult() != Result::Success)
        return reader.getResult();
    // The buffer has been filled by now, so on a bad digest it holds data that the caller must not
    // use.
    return computed == stored ? Result::Success : Result::BadDigest;
}

// Reads just the first 512 bytes, which hold the whole 88-byte header. Lengths and comments are
// passed on as stored, without the digest check that readContainer makes; on failure the info is
// left alone.
Result readContainerInfo(platform::CardFile& file, FileInfo& info) {
    std::array<std::uint8_t, kSectionAlignment> start;
    const Result result = toResult(CARDRead(file, start, 0));
    if (result == Result::Success) {
        Header header;
        std::memcpy(&header, start.data(), sizeof header);
        info = {header.section1.length, header.section2.length, toComment(header.comment1), toComment(header.comment2)};
    }
    return result;
}

}  // namespace vorn::mc
