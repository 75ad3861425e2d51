/*
 * Compares MD5 digests with known values while feeding the same text to the context in pieces of
 * different sizes.
 */
#include "elem/kesh/util/Md5.h"

#include "elem/kesh/util/StringUtil.h"

#include <gtest/gtest.h>

namespace kesh {
namespace {

std::string digestOf(std::string_view text, std::size_t pieceSize) {
    MD5Context context;
    context.init();
    // The last piece may be shorter. An empty text makes no update() call, so finish() alone must
    // produce its digest.
    for (std::size_t at = 0; at < text.size(); at += pieceSize)
        context.update(&text[at], std::min(pieceSize, text.size() - at));
    MD5Digest digest;
    context.finish(digest);

    std::string hex;
    for (const std::uint8_t byte : digest.bytes)
        stringaprintf(&hex, "%02x", byte);
    return hex;
}

TEST(Md5, AgreesWithMd5sumHoweverTheInputIsCut) {
    // Padding adds at least one byte and an eight-byte length to blocks of 64. So 55 bytes just
    // fit one block (55 + 1 + 8 = 64), and 56 need a second.
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const auto& [text, digest] : cases) {
        for (const std::size_t pieceSize : {1, 63, 64, 1000})
            EXPECT_EQ(digestOf(text, pieceSize), digest) << text.size() << " bytes in pieces of " << pieceSize;
    }
}

}  // namespace
}  // namespace kesh
