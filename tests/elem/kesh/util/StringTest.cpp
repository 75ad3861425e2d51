/*
 * Checks fixed-capacity strings and the helpers for copying, formatting, changing case and cutting
 * text, above all at their limits. Capacities include the terminator, so FString<6> holds five
 * characters.
 */
#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/StringUtil.h"

#include <gtest/gtest.h>

namespace kesh {
namespace {

TEST(FString, EveryWriteIsCutToTheCapacity) {
    FString<6> text("abcdefgh");
    EXPECT_STREQ(text, "abcde");
    text.printf("%d", 1234567);
    EXPECT_STREQ(text, "12345");
    EXPECT_STREQ(FString<6>("abc") + nullptr + "defg", "abcde");
    EXPECT_TRUE(FString<6>(nullptr).empty());
}

TEST(FString, ComparesTextsAndNotAddresses) {
    const FString<10> text("abc");
    EXPECT_TRUE(text == "abc" && "abc" == text && text == FString<20>("abc") && text == FString<10>("abc"));
    // Characters compare as unsigned: as a signed char, 0xE4 would be negative and sort before
    // 'a'.
    EXPECT_TRUE(text < FString<10>("abd") && text < "\xE4");
}

TEST(FString, Hash) {
    EXPECT_EQ(FStringHash()(""), 0u);
    EXPECT_EQ(FStringHash()("bd"), 2u);  // both characters are even, so the sum is 0
    // Each character is taken modulo the length and summed: 97, 99 and 101 modulo 3 give 1, 0 and
    // 2. The hash is the length modulo that sum, or the length itself if the sum is 0.
    EXPECT_EQ(FStringHash()("ace"), 3u % (1 + 0 + 2));
    EXPECT_EQ(FStringHash()("abcd"), 4u % (1 + 2 + 3 + 0));
}

TEST(StringUtil, BoundedCopiesReportTheLengthThatWasWanted) {
    char buffer[8] = "keep";
    EXPECT_EQ(kesh::strlcpy(buffer, "abcdef", 0), 6u);
    EXPECT_EQ(kesh::strlcat(buffer, "1234", sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "keep123");

    std::memset(buffer, 'x', sizeof buffer);
    // With no terminator in the buffer, its whole size counts as the old length: 8 + 4 = 12, and
    // nothing is written.
    EXPECT_EQ(kesh::strlcat(buffer, "1234", sizeof buffer), 12u);
    EXPECT_EQ(std::string_view(buffer, sizeof buffer), "xxxxxxxx");

    EXPECT_STREQ(FWString<3>(L"äöü"), L"äö");
}

TEST(StringUtil, FormattingGrowsWithTheTextAndEndsAtAZeroCharacter) {
    const std::string large(5000, 'a');
    std::string text = "old";
    stringaprintf(&text, "%s", large.c_str());
    EXPECT_EQ(text, "old" + large);
    // The formatted text has three characters, but the string keeps only what precedes the zero.
    stringprintf(&text, "a%cb", 0);
    EXPECT_EQ(text, "a");
}

TEST(StringUtil, CaseChangesOnlyAsciiLetters) {
    EXPECT_EQ(kesh::tolower("Ab-\xC4"), "ab-\xC4");
    EXPECT_EQ(kesh::toupper("Ab-\xE4"), "AB-\xE4");
    EXPECT_TRUE(equalsIgnoringCase("Levels/Yard", "levels/yARD"));
    EXPECT_FALSE(equalsIgnoringCase("yard", "yards"));
}

// A limit of 5 would split the second two-byte character, so only four bytes stay. The literal is
// in two parts because the e would otherwise be read as another hexadecimal digit.
TEST(StringUtil, AUtf8CutEndsBeforeACharacterThatWouldNotFit) {
    // "Grüße": G r \xC3\xBC \xC3\x9F e, seven bytes.
    const std::string_view text = "Gr\xC3\xBC\xC3\x9F"
                                  "e";
    const struct {
        std::size_t limit;
        std::string_view kept;
    } cases[] = {
        {7, text}, {9, text}, {6, "Gr\xC3\xBC\xC3\x9F"}, {5, "Gr\xC3\xBC"}, {3, "Gr"}, {2, "Gr"}, {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutUtf8(text, c.limit), c.kept) << c.limit;
}

}  // namespace
}  // namespace kesh
