/*
 * Checks the three parts of the disc error display: choosing the message, wrapping it to the
 * screen, and silencing the music while an error shows. The wrapping tests measure with the
 * default font, the same one they hand to wrapText. The music test works on the shared title
 * options and depends on the order of its calls.
 */
#include "main/framework/DiscError.h"

#include "elem/vorn/ui/Font.h"
#include "main/frontend/TitleOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace game {
namespace {

using Status = kesh::disk::Status;

TEST(DiscErrorTextTest, ComesFromTheLanguagesColumnWithEnglishForTheRest) {
    // A drive that is ready has no message, and the answer is null, not an empty text.
    EXPECT_EQ(getDiscErrorText(Language::German, Status::Ready), nullptr);
    EXPECT_STREQ(getDiscErrorText(Language::German, Status::NoDisc), L"Bitte lege die Ostravel-Disc ein.");
    EXPECT_STREQ(getDiscErrorText(Language::French, Status::WrongDisc), L"Veuillez ins\u00e9rer le disque Ostravel.");
    // A language outside the table falls back to English, as does the unknown status below in each
    // language tried.
    EXPECT_STREQ(getDiscErrorText(static_cast<Language>(9), Status::NoDisc), L"Please insert the Ostravel Game Disc.");
    for (Language language : {Language::English, Language::German, Language::Italian})
        EXPECT_STREQ(getDiscErrorText(language, static_cast<Status>(7)), L"An unexplained error happened.");
}

/// The widths of the lines of wrapped text.
std::vector<float> lineWidths(const std::wstring& text, const plim::FontResource* font) {
    std::vector<float> widths;
    // The comparison includes the end of the text, so an empty text gives one width. For "ab\ncd"
    // the lines start at 0 and 3, and the next start, 6, ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        widths.push_back(vorn::ui::stringExtent(font, std::wstring_view(text).substr(start, end - start)));
        start = end + 1;
    }
    return widths;
}

TEST(WrapTextTest, BreaksTheCoverTextAnewAtSpacesToFitTheScreen) {
    const plim::FontResource* font = vorn::ui::getDefaultFont();
    std::wstring text = getDiscErrorText(Language::German, Status::CoverOpen);
    const std::wstring original = text;
    // The text is changed in place, and the width of its last line is returned.
    const float last = wrapText(text, font);

    std::wstring unwrapped = text;
    // The original may hold breaks of its own that the wrapping moves, so both texts are compared
    // with their breaks turned back into spaces.
    std::ranges::replace(unwrapped, L'\n', L' ');
    std::wstring expected = original;
    std::ranges::replace(expected, L'\n', L' ');
    EXPECT_EQ(unwrapped, expected) << "only spaces become line breaks";

    const std::vector<float> widths = lineWidths(text, font);
    ASSERT_GE(widths.size(), 2u);
    for (float width : widths)
        EXPECT_LE(width, 576.0f);
    EXPECT_FLOAT_EQ(last, widths.back());
}

TEST(WrapTextTest, LeavesAWordWiderThanTheScreenWhole) {
    const plim::FontResource* font = vorn::ui::getDefaultFont();
    // Without a space there is no place to break, however wide the text.
    std::wstring text(200, L'W');
    wrapText(text, font);
    EXPECT_EQ(text.find(L'\n'), std::wstring::npos);
}

TEST(DiscErrorDuringALoadTest, TheMusicIsSilencedAndGetsBackTheVolumeThatTheFirstErrorSaved) {
    g_TitleOptions.setMusicVolume(0.75f);
    callDisplayDiscCoverErrorMessage();
    EXPECT_EQ(g_TitleOptions.musicVolume, -100.0f);
    // A second save here would store -100 as the volume to go back to.
    callDisplayDiscCoverErrorMessage();  // the error goes on for another frame
    recoverFromDisplayDiscCoverErrorMessage();
    EXPECT_EQ(g_TitleOptions.musicVolume, 0.75f);

    g_TitleOptions.setMusicVolume(0.5f);
    callDisplayDiscCoverErrorMessage();
    recoverFromDisplayDiscCoverErrorMessage();
    EXPECT_EQ(g_TitleOptions.musicVolume, 0.5f) << "each load's error saves afresh";
}

}  // namespace
}  // namespace game
