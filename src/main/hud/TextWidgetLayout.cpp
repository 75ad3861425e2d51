// The widget's mark-up and page layout: text is broken into phrases, lines and pages that fit the text box, and the
// tags inside it set pauses, breaks, tabs, fonts, colours, typing rates and inline icons.
#include "main/hud/TextWidget.h"

#include "elem/kesh/util/StringUtil.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/ui/Text.h"
#include "elem/vorn/world/Sim.h"
#include "main/hud/HelpTextEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game {

namespace {

using helptext::lineHeight;

/// Puts `phrase` on the page as the end of its line, and starts the next line at the left edge, one line lower.
void endLine(TextPage& page, Phrase& phrase, float& x, float& y) {
    // The break count must be set before addPhrase(), which stores a copy, and cleared afterwards,
    // or the next phrase would bring the same break again. The caller's text is left in place for
    // it to replace.
    phrase.lineBreaks += 1;
    x = 0;
    y -= lineHeight(phrase.font);
    page.addPhrase(phrase, x);
    x = 0;
    phrase.tabOffset = 0;
    phrase.lineBreaks = 0;
}

// Without a font everything measures 0, so nothing wraps.
float extent(const plim::FontResource* font, std::string_view text) {
    return font ? vorn::ui::stringExtent(font, text) : 0;
}

/// Characters, not bytes, of UTF-8 text.
int characterCount(std::string_view text) {
    return static_cast<int>(std::ranges::count_if(text, [](char c) { return !kesh::isUtf8Continuation(c); }));
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

/// A table of `table` by name, with the same fallback to `table` itself as sub-tables have.
vorn::ConfigTable namedTable(const char* table, const std::string& name) {
    vorn::ConfigTable found;
    found.findTable(table);
    // The search runs on a copy, so that `found` still stands for the whole table if the name is
    // not in it.
    vorn::ConfigTable inner = found;
    return inner.findSubTable(name.c_str()) ? inner : found;
}

}  // namespace

void TextPage::addPhrase(const Phrase& phrase, float& x) {
    x += extent(phrase.font, phrase.text);
    phrases.push_back(phrase);
    // At 16 characters a second and 32 ticks a second, 30 characters add 60 ticks. A rate of 0
    // would divide by zero and is left out, adding no time.
    if (phrase.rate != 0)
        typingTicks += static_cast<int>(characterCount(phrase.text) / (vorn::g_secondsPerUpdateTick * phrase.rate));
    const float width = x + static_cast<float>(phrase.tabOffset);
    phrases.back().lineWidth = width;
    // Goes back over the phrases of the same line, stopping at the one that ended the line before,
    // so that they all share one width and are justified alike.
    for (auto earlier = phrases.rbegin() + 1; earlier != phrases.rend() && earlier->lineBreaks == 0; ++earlier)
        earlier->lineWidth = width;
}

void TextPage::addPhraseBeforeTag(Phrase& phrase, float& x, int open, int close) {
    // For "Press <icon A> now", open is 6 and close 13: "Press " is emitted and " now" remains.
    // With the tag in front nothing is emitted, and a pending tab offset stays with the phrase for
    // the text still to come.
    if (open > 0) {
        Phrase before = phrase;
        before.text.resize(open);
        addPhrase(before, x);
        phrase.tabOffset = 0;
        phrase.lineBreaks = 0;
    }
    phrase.text.erase(0, std::min<std::size_t>(close + 1, phrase.text.size()));
}

void TextWidget::parsePage(std::string& text) {
    // Font, colour and typing rate start from the members. Tags write their changes back to these,
    // so a style set on one page carries over to the next.
    Phrase phrase{.text = text, .font = font, .color = textColor, .rate = teletypeRate};
    float x = 0;
    float y = textBox[1];
    const int boxWidth = static_cast<int>(textBox[2] - textBox[0]);
    TextPage page;
    std::string rest;
    for (bool pageDone = false; !pageDone;) {
        const std::size_t open = phrase.text.find('<');
        // A tag is handled only if the text before it fits on the current line; otherwise the line
        // is wrapped first and the tag is met again on a later line.
        if (open != std::string::npos &&
            x + extent(phrase.font, std::string_view(phrase.text).substr(0, open)) < boxWidth) {
            const std::size_t found = phrase.text.find('>', open);
            // A tag that is never closed runs to the end of the text.
            const int close = static_cast<int>(found == std::string::npos ? phrase.text.size() - 1 : found);
            handleTag(phrase, page, x, y, static_cast<int>(open), close, pageDone, rest);
            continue;
        }

        const std::string kept = phrase.text;
        bool wrapped = false;
        std::size_t cutAt = std::string::npos;  ///< the blank that the line ends at
        std::size_t runLength = 0;              ///< a run without blanks that has a line of its own
        // Cuts at the last blank until the line fits. With 10 units a character and a box of 100,
        // "one two three" measures 130 and is cut to "one two", with cutAt at 7; the next line
        // then starts at "three", without the blank.
        while (!phrase.text.empty() && x + extent(phrase.font, phrase.text) > boxWidth) {
            wrapped = true;
            const std::size_t blank = phrase.text.rfind(' ');
            if (blank != std::string::npos) {
                phrase.text.resize(blank);
                cutAt = blank;
                continue;
            }
            if (x == 0) {
                // A run that no line can hold would otherwise leave every later line empty: it goes on its own.
                runLength = std::min(kept.find_first_of(" <", 1), kept.size());
                phrase.text = kept.substr(0, runLength);
            } else {
                // Something already stands on this line, so it ends here and the whole text is
                // tried again on the next one, where x is 0.
                phrase.text.clear();
            }
            cutAt = std::string::npos;
            break;
        }
        endLine(page, phrase, x, y);
        if (!wrapped) {
            rest.clear();
            break;
        }
        // The remainder is taken from `kept`, since phrase.text has been shortened. The blank at
        // the break is dropped in the first two cases.
        if (cutAt != std::string::npos)
            phrase.text = kept.substr(cutAt + 1);
        else if (runLength != 0)
            phrase.text = kept.substr(runLength + (runLength < kept.size() && kept[runLength] == ' ' ? 1 : 0));
        else
            phrase.text = kept;
        // The next line would start below the bottom of the box, so what is left goes to the next
        // page.
        if (y < textBox[3]) {
            rest = phrase.text;
            break;
        }
    }
    // The page may be left once its typing time and the pause are over: 60 typing ticks and a
    // pause of 1 second at 60 ticks a second give 120.
    page.endTick = static_cast<int>(endOfPagePause * vorn::g_updateTicksPerSecond + page.typingTicks);
    pages.push_back(std::move(page));
    text = rest;
}

// Every branch has to take its tag out of the text, or parsePage() would find the same tag again
// without end; unknown tags are simply dropped. Tags are matched by their beginning, and the
// number given to `argument` is the length of that beginning.
void TextWidget::handleTag(Phrase& phrase, TextPage& page, float& x, float& y, int open, int close, bool& pageDone,
                           std::string& rest) {
    // This is a view into phrase.text, so a branch must read its argument before it changes the
    // text.
    const std::string_view tag = std::string_view(phrase.text).substr(open, close - open + 1);
    const auto argument = [&](std::size_t nameLength) {
        const std::string_view inside = tag.substr(std::min(nameLength, tag.size()));
        return trimmed(inside.substr(0, inside.size() - (inside.ends_with('>') ? 1 : 0)));
    };
    const auto removeTagOnly = [&] { phrase.text.erase(open, close - open + 1); };

    if (tag.starts_with("<pause")) {
        const float seconds = std::strtof(argument(6).c_str(), nullptr);
        page.addPhraseBeforeTag(phrase, x, open, close);
        page.typingTicks += static_cast<int>(seconds * vorn::g_updateTicksPerSecond);
    } else if (tag.starts_with("<br>")) {
        // Saved first, because endLine() stores all that phrase.text holds. A break at the very
        // start of a line stores an empty phrase and so leaves a blank line.
        const std::string after = phrase.text.substr(close + 1);
        phrase.text.resize(open);
        endLine(page, phrase, x, y);
        phrase.text = after;
    } else if (tag.starts_with("<page>")) {
        page.addPhraseBeforeTag(phrase, x, open, close);
        // Read after the tag is gone. If nothing follows the tag, `rest` is empty and no further
        // page is made.
        rest = phrase.text;
        pageDone = true;
    } else if (tag.starts_with("<settab")) {
        tabStop = std::atoi(argument(7).c_str());
        removeTagOnly();
    } else if (tag.starts_with("<tab>")) {
        page.addPhraseBeforeTag(phrase, x, open, close);
        // Without a positive stop a tab moves nothing.
        if (tabStop > 0) {
            const float stop = static_cast<float>(tabStop);
            // With a stop of 25, a first tab at x 30 goes to 50. The added 1 makes a first tab at
            // exactly 25 go on to 50 too, rather than stay where it is.
            x = phrase.tabOffset != 0 ? std::ceil(x / stop) * stop : std::ceil((x + 1) / stop) * stop;
            phrase.tabOffset += static_cast<int>(x);
        }
    } else if (tag.starts_with("<font")) {
        const auto* named = vorn::findResource<plim::FontResource>(argument(5).c_str());
        if (!named)
            return removeTagOnly();
        // The member keeps the font for later pages. The phrase gets it only after the text before
        // the tag has been emitted, which therefore keeps the old font; colour and rate work the
        // same way.
        font = named;
        page.addPhraseBeforeTag(phrase, x, open, close);
        phrase.font = named;
    } else if (tag.starts_with("<color")) {
        textColor = helptext::readColor(namedTable("TextColors", argument(6)), 0);
        page.addPhraseBeforeTag(phrase, x, open, close);
        phrase.color = textColor;
    } else if (tag.starts_with("<rate")) {
        teletypeRate = static_cast<float>(std::atoi(argument(5).c_str()));
        page.addPhraseBeforeTag(phrase, x, open, close);
        phrase.rate = teletypeRate;
    } else if (tag.starts_with("<icon")) {
        const vorn::ConfigTable icon = namedTable("Icons", argument(5));
        const char* textureName = icon.getString("texturename", nullptr);
        auto* texture = textureName ? vorn::findResource<plim::SurfaceResource>(textureName) : nullptr;
        if (!texture)
            return removeTagOnly();
        const float width = static_cast<float>(icon.getInt("w", 0));
        const float height = static_cast<float>(icon.getInt("h", 0));
        const bool emitted = open > 0;
        page.addPhraseBeforeTag(phrase, x, open, close);
        const int phrases = static_cast<int>(page.phrases.size());
        // The icon belongs to the phrase just emitted, or to the next one if the tag stood in
        // front: with 3 phrases on the page, index 2 or index 3.
        page.icons.push_back({texture, textBox[0] + x, y + (height - lineHeight(phrase.font)) * 0.5f, width, height,
                              page.typingTicks, emitted ? phrases - 1 : phrases});
        x += width;
        // drawText() knows nothing of icons, so the text that follows gets a tab offset that
        // starts it beyond the picture.
        phrase.tabOffset = static_cast<int>(x);
    } else {
        removeTagOnly();
    }
}

}  // namespace game
