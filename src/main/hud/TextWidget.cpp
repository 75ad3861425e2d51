#include "main/hud/TextWidget.h"

#include "elem/gorel/Device.h"
#include "elem/gorel/Drawing.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/records/FontResource.h"
#include "elem/records/SoundDataResource.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Text.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/GameController.h"
#include "main/frontend/TitleOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace game {

/// A help-text entry, and the sub-tables whose keys it may also hold itself.
class EntryView {
public:
    explicit EntryView(vorn::ConfigTable table) : table(std::move(table)) {}

    const vorn::ConfigTable& get() const { return table; }
    /// The sub-table when the entry has it, else the entry.
    vorn::ConfigTable sub(const char* name) const {
        vorn::ConfigTable inner = table;
        return inner.findSubTable(name) ? inner : table;
    }

private:
    vorn::ConfigTable table;
};

namespace {

kesh::DebugOption s_renderText("render helptext", 1, 0, 2);

constexpr int kDefaultFadeTicks = 15;
constexpr int kMissingEntryFadeOutTicks = 30;
constexpr float kNarrationDucking = 25;

/// The entry of `name`, the "gc_" variant first, level texts before the game's.
std::optional<EntryView> findEntry(const std::string& name) {
    for (const char* table : {"helptext.level", "helptext.generic"}) {
        for (const std::string& key : {kesh::stringprintf("%s_%s", "gc", name.c_str()), name}) {
            vorn::ConfigTable entry;
            if (entry.findTable(table) && entry.findSubTable(key.c_str()))
                return EntryView(entry);
        }
    }
    return std::nullopt;
}

float lineHeight(const plim::FontResource* font) {
    return font ? static_cast<float>(font->height) : 0;
}

/// Puts `phrase` on the page as the end of its line, and starts the next line at the left edge, one line lower.
void endLine(TextPage& page, Phrase& phrase, float& x, float& y) {
    phrase.lineBreaks += 1;
    x = 0;
    y -= lineHeight(phrase.font);
    page.addPhrase(phrase, x);
    x = 0;
    phrase.tabOffset = 0;
    phrase.lineBreaks = 0;
}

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
    vorn::ConfigTable inner = found;
    return inner.findSubTable(name.c_str()) ? inner : found;
}

kesh::Color4f readColor(const vorn::ConfigTable& table, float fallback) {
    return {table.getFloat("red", fallback), table.getFloat("green", fallback), table.getFloat("blue", fallback),
            table.getFloat("alpha", 1)};
}

int fadeTicks(const std::string& name, const char* key, int missing) {
    const std::optional<EntryView> entry = findEntry(name);
    const int ticks = entry ? entry->get().getInt(key, kDefaultFadeTicks) : missing;
    return std::max(ticks, 1);
}

kesh::Button buttonFrom(float number) {
    return kesh::buttonFromNumber(kesh::truncateTo<int>(number));
}

}  // namespace

void TextPage::addPhrase(const Phrase& phrase, float& x) {
    x += extent(phrase.font, phrase.text);
    phrases.push_back(phrase);
    if (phrase.rate != 0)
        typingTicks += static_cast<int>(characterCount(phrase.text) / (vorn::g_secondsPerUpdateTick * phrase.rate));
    const float width = x + static_cast<float>(phrase.tabOffset);
    phrases.back().lineWidth = width;
    for (auto earlier = phrases.rbegin() + 1; earlier != phrases.rend() && earlier->lineBreaks == 0; ++earlier)
        earlier->lineWidth = width;
}

void TextPage::addPhraseBeforeTag(Phrase& phrase, float& x, int open, int close) {
    if (open > 0) {
        Phrase before = phrase;
        before.text.resize(open);
        addPhrase(before, x);
        phrase.tabOffset = 0;
        phrase.lineBreaks = 0;
    }
    phrase.text.erase(0, std::min<std::size_t>(close + 1, phrase.text.size()));
}

TextWidget::TextWidget() = default;

TextWidget::~TextWidget() {
    disable();
}

void TextWidget::setTextBox(float left, float top, float right, float bottom) {
    textBox[0] = left, textBox[1] = top, textBox[2] = right, textBox[3] = bottom;
}

bool TextWidget::enable(const char* entryName, int newButton, bool noNarration) {
    tick = 0;
    const std::optional<EntryView> found = findEntry(entryName ? entryName : "");
    if (!found)
        return false;
    name = entryName;
    readEntry(*found);
    if (noNarration) {
        clips.clear();
        sound.reset();
    } else {
        setupNarration(*found);
    }
    if (newButton != -1)
        button = static_cast<int>(kesh::buttonFromNumber(newButton));
    return true;
}

void TextWidget::readEntry(const EntryView& view) {
    const vorn::ConfigTable& entry = view.get();
    canDisable = entry.getBool("canDisable", false);
    blocking = entry.getBool("blocking", false);
    allowClickThrough = entry.getBool("allowClickThrough", true);
    mustClickThrough = entry.getBool("mustClickThrough", false);
    allowClickThrough |= mustClickThrough;
    endOfPagePause = entry.getFloat("endOfPagePause", 1);
    sequenceStart = entry.getInt("sequenceStart", 0);
    sequenceLength = entry.getInt("sequenceLength", -1);
    sequenceCount = 0;
    autoAdvance = entry.getBool("autoAdvance", autoAdvance);

    const kesh::Vec2f& screen = gorel::getUpdateBufferSize();
    const auto toX = [&](float fraction) { return screen.x * (fraction - 0.5f); };
    const auto toY = [&](float fraction) { return screen.y * (0.5f - fraction); };
    images.clear();
    if (const char* image = entry.getString("image", nullptr)) {
        loadImages(image);
        const vorn::ConfigTable pos = view.sub("imagePos");
        const float left = toX(pos.getFloat("left", 0.11f));
        const float bottom = toY(pos.getFloat("bottom", 0.85f));
        imageRect[0] = left;
        imageRect[1] = bottom;
        imageRect[2] = toX(pos.getFloat("right", 0.89f)) - left;
        imageRect[3] = toY(pos.getFloat("top", 0.35f)) - bottom;
    }

    std::string text = entry.getString("text", "");
    font = vorn::findResource<plim::FontResource>(entry.getString("font", kDefaultFont));
    if (!font)
        font = vorn::ui::getDefaultFont();
    teletypeRate = entry.getFloat("teletypeRate", 0);
    tabStop = entry.getInt("tabStop", 25);
    justification = static_cast<Justification>(std::clamp(entry.getInt("justification", 0), 0, 2));
    button = static_cast<int>(buttonFrom(entry.getFloat("button", static_cast<float>(BUTTON_CANCEL_CUT_SCENE))));
    dropShadow = entry.getBool("dropShadow", true);
    duration = entry.getFloat("duration", 0);
    shadowOffset = {entry.getFloat("dropShadowOffsetX", 3), entry.getFloat("dropShadowOffsetY", -3)};
    const vorn::ConfigTable pos = view.sub("textPos");
    setTextBox(toX(pos.getFloat("left", 0.26f)), toY(pos.getFloat("top", 0.8f)), toX(pos.getFloat("right", 0.75f)),
               toY(pos.getFloat("bottom", 0.9f)));
    textColor = readColor(view.sub("textColor"), 1);

    pages.clear();
    do
        parsePage(text);
    while (!text.empty());
    currentPage = 0;
    applyDuration(duration);
}

void TextWidget::loadImages(const char* image) {
    for (int i = 0;; ++i) {
        auto* picture = vorn::findResource<plim::SurfaceResource>(kesh::stringprintf("%s%02d.tif", image, i).c_str());
        if (!picture)
            break;
        images.push_back(picture);
    }
    if (images.empty())
        if (auto* picture = vorn::findResource<plim::SurfaceResource>(image))
            images.push_back(picture);
    currentImage = 0;
}

void TextWidget::applyDuration(float seconds) {
    if (!(seconds > 0) || pages.empty())
        return;
    const int end = static_cast<int>(std::ceil(seconds / pages.size() * vorn::g_updateTicksPerSecond));
    for (TextPage& page : pages)
        page.endTick = end;
}

void TextWidget::setupNarration(const EntryView& view) {
    const vorn::ConfigTable& entry = view.get();
    const std::string audio = entry.getString("audio", entry.getString("image", ""));
    clips.clear();
    sound.reset();
    if (audio.empty())
        return;
    if (entry.getBool("streamingAudio", false)) {
        vorn::DynamicMusic::playTheme(audio.c_str());
        return;
    }
    if (const auto* data = vorn::findResource<plim::SoundDataResource>(audio.c_str())) {
        vorn::Sound::playAndRelease(data, plim::DialogChannel);
        return;
    }
    const auto clip = [&](int number) {
        return vorn::findResource<plim::SoundDataResource>(kesh::stringprintf("%s%03d", audio.c_str(), number).c_str());
    };
    if (sequenceLength == -1) {
        for (int number = sequenceStart; const auto* data = clip(number); ++number)
            clips.push_back(data);
    } else if (clip(sequenceStart)) {
        for (int number = sequenceStart; number < sequenceStart + sequenceLength; ++number)
            clips.push_back(clip(number));
    }
    if (clips.empty())
        return;
    vorn::setMixingChannelVolume(plim::EffectsChannel, g_TitleOptions.soundEffectsVolume - kNarrationDucking);
    currentClip = 0;
    playClip(clips.front());
}

void TextWidget::playClip(const plim::SoundDataResource* clip) {
    sound.reset(clip ? vorn::Sound::make(clip, plim::DialogChannel) : nullptr);
    if (sound)
        sound->play();
}

bool TextWidget::narrationPlaying() const {
    return sound && sound->isPlaying();
}

void TextWidget::disable() {
    vorn::setMixingChannelVolume(plim::EffectsChannel, g_TitleOptions.soundEffectsVolume);
    images.clear();
    clips.clear();
    pages.clear();
    sound.reset();
}

void TextWidget::fadein() {
    alpha = 0;
    fadingIn = true;
    const int ticks = fadeTicks(name, "fadeinTicks", kDefaultFadeTicks);
    fadeEndTick = tick + ticks;
    alphaStep = 1.0f / ticks;
}

void TextWidget::fadeout() {
    if (mustClickThrough || fadingOut || finished)
        return;
    // A fade-out takes over from a fade-in that is still running, from the alpha it has reached.
    fadingIn = false;
    fadingOut = true;
    const int ticks = fadeTicks(name, "fadeoutTicks", kMissingEntryFadeOutTicks);
    fadeEndTick = tick + ticks;
    alphaStep = -1.0f / ticks;
}

bool TextWidget::advanceText() {
    if (pages.empty() || currentPage + 1 >= pages.size())
        return true;
    ++currentPage;
    return false;
}

bool TextWidget::advanceImage() {
    if (images.empty() || currentImage + 1 >= images.size())
        return true;
    ++currentImage;
    return false;
}

bool TextWidget::advanceAudio() {
    if (clips.empty() || currentClip >= clips.size())
        return true;
    if (narrationPlaying())
        sound->stop();
    if (++currentClip >= clips.size())
        return true;
    playClip(clips[currentClip]);
    return false;
}

void TextWidget::update() {
    ++tick;
    if (fadingIn || fadingOut) {
        alpha = std::clamp(alpha + alphaStep, 0.0f, 1.0f);
        if (tick > fadeEndTick) {
            if (fadingIn) {
                fadeEndTick = 0;
                alphaStep = 0;
                fadingIn = false;
            } else {
                finished = true;
                fadingOut = false;
                return;
            }
        }
    }
    soundPlaying = narrationPlaying();
    if (pages.empty())
        return;

    const TextPage& page = pages[currentPage];
    bool turn = false;
    if (((blocking && allowClickThrough) || mustClickThrough) && tick >= page.endTick && !soundPlaying) {
        const bool pressed = getGameController().buttons[kesh::buttonFromNumber(button)] > 0;
        if (pressed || (autoAdvance && !mustClickThrough)) {
            tick = tick < page.typingTicks ? page.typingTicks : page.endTick;
            mustClickThrough = false;
            turn = true;
        }
    }
    if (!blocking && duration != 0 && currentPage + 1 < pages.size() && tick >= page.endTick)
        turn = true;
    if (!turn)
        return;

    ++sequenceCount;
    const bool sequenceOver = sequenceLength != -1 && sequenceCount >= sequenceLength;
    bool allDone = true;
    if (!sequenceOver) {
        const bool textDone = advanceText();
        const bool imageDone = advanceImage();
        const bool audioDone = advanceAudio();
        allDone = textDone && imageDone && audioDone;
    }
    if (allDone) {
        if (!canDisable) {
            fadeout();
            blocking = false;
        }
    } else {
        tick = 0;
    }
}

float TextWidget::justificationOffset(float lineWidth) const {
    const float spare = (textBox[2] - textBox[0]) - lineWidth;
    switch (justification) {
    case Justification::Right: return spare;
    case Justification::Centred: return spare * 0.5f;
    default: return 0;
    }
}

void TextWidget::render() {
    if (!images.empty()) {
        gorel::drawing::setupShader({1, 1, 1, alpha}, images[currentImage],
                                    static_cast<float>(tick) * 5 * vorn::g_secondsPerUpdateTick);
        gorel::drawing::drawQuad(imageRect[0], imageRect[1], imageRect[2], imageRect[3]);
        gorel::drawing::flush();
    }
    if (!s_renderText || pages.empty())
        return;
    if (dropShadow)
        drawText({textBox[0] + shadowOffset.x, textBox[1] + shadowOffset.y}, kesh::Color4f::BLACK, true);
    drawText({textBox[0], textBox[1]}, textColor, false);
    drawIcons();
}

void TextWidget::drawText(kesh::Vec2f pen, kesh::Color4f color, bool shadow) {
    if (pages.empty())
        return;
    const plim::FontResource* shaderFont = nullptr;
    std::optional<kesh::Color4f> shaderColor;
    for (const Phrase& phrase : pages[currentPage].phrases) {
        kesh::Color4f shown = shadow ? color : phrase.color;
        shown.a *= alpha;
        const bool sameColor = shaderColor && shaderColor->r == shown.r && shaderColor->g == shown.g &&
                               shaderColor->b == shown.b && shaderColor->a == shown.a;
        if (shadow || phrase.font != shaderFont || !sameColor) {
            vorn::ui::setupFontShader(phrase.font, shown);
            shaderFont = phrase.font;
            shaderColor = shown;
        }
        if (phrase.tabOffset != 0)
            pen.x = textBox[0] + static_cast<float>(phrase.tabOffset);
        if (phrase.font)
            pen.x =
                vorn::ui::drawText(phrase.font, {pen.x + justificationOffset(phrase.lineWidth), pen.y}, phrase.text).x;
        if (phrase.lineBreaks != 0) {
            pen.x = textBox[0];
            pen.y -= static_cast<float>(phrase.lineBreaks) * lineHeight(phrase.font);
        }
    }
}

void TextWidget::drawIcons() {
    const TextPage& page = pages[currentPage];
    plim::SurfaceResource* shaderTexture = nullptr;
    bool shaderSet = false;
    for (const HpmlIcon& icon : page.icons) {
        if (tick < icon.appearTick)
            continue;
        if (!shaderSet || icon.texture != shaderTexture) {
            gorel::drawing::setupShader({1, 1, 1, alpha}, icon.texture, 0, gorel::drawing::ShaderFlag::Clamp);
            shaderTexture = icon.texture;
            shaderSet = true;
        }
        // An icon at the end of the text has no phrase of its own to be justified with.
        const bool hasPhrase = icon.phraseIndex >= 0 && icon.phraseIndex < static_cast<int>(page.phrases.size());
        const float offset = hasPhrase ? justificationOffset(page.phrases[icon.phraseIndex].lineWidth) : 0;
        gorel::drawing::drawQuad(icon.x + offset, icon.y, icon.width, icon.height);
    }
    gorel::drawing::flush();
}

void TextWidget::parsePage(std::string& text) {
    Phrase phrase{.text = text, .font = font, .color = textColor, .rate = teletypeRate};
    float x = 0;
    float y = textBox[1];
    const int boxWidth = static_cast<int>(textBox[2] - textBox[0]);
    TextPage page;
    std::string rest;
    for (bool pageDone = false; !pageDone;) {
        const std::size_t open = phrase.text.find('<');
        if (open != std::string::npos &&
            x + extent(phrase.font, std::string_view(phrase.text).substr(0, open)) < boxWidth) {
            const std::size_t found = phrase.text.find('>', open);
            const int close = static_cast<int>(found == std::string::npos ? phrase.text.size() - 1 : found);
            handleTag(phrase, page, x, y, static_cast<int>(open), close, pageDone, rest);
            continue;
        }

        const std::string kept = phrase.text;
        bool wrapped = false;
        std::size_t cutAt = std::string::npos;  ///< the blank that the line ends at
        std::size_t runLength = 0;              ///< a run without blanks that has a line of its own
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
        if (cutAt != std::string::npos)
            phrase.text = kept.substr(cutAt + 1);
        else if (runLength != 0)
            phrase.text = kept.substr(runLength + (runLength < kept.size() && kept[runLength] == ' ' ? 1 : 0));
        else
            phrase.text = kept;
        if (y < textBox[3]) {
            rest = phrase.text;
            break;
        }
    }
    page.endTick = static_cast<int>(endOfPagePause * vorn::g_updateTicksPerSecond + page.typingTicks);
    pages.push_back(std::move(page));
    text = rest;
}

void TextWidget::handleTag(Phrase& phrase, TextPage& page, float& x, float& y, int open, int close, bool& pageDone,
                           std::string& rest) {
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
        const std::string after = phrase.text.substr(close + 1);
        phrase.text.resize(open);
        endLine(page, phrase, x, y);
        phrase.text = after;
    } else if (tag.starts_with("<page>")) {
        page.addPhraseBeforeTag(phrase, x, open, close);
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
            x = phrase.tabOffset != 0 ? std::ceil(x / stop) * stop : std::ceil((x + 1) / stop) * stop;
            phrase.tabOffset += static_cast<int>(x);
        }
    } else if (tag.starts_with("<font")) {
        const auto* named = vorn::findResource<plim::FontResource>(argument(5).c_str());
        if (!named)
            return removeTagOnly();
        font = named;
        page.addPhraseBeforeTag(phrase, x, open, close);
        phrase.font = named;
    } else if (tag.starts_with("<color")) {
        textColor = readColor(namedTable("TextColors", argument(6)), 0);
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
        page.icons.push_back({texture, textBox[0] + x, y + (height - lineHeight(phrase.font)) * 0.5f, width, height,
                              page.typingTicks, emitted ? phrases - 1 : phrases});
        x += width;
        phrase.tabOffset = static_cast<int>(x);
    } else {
        removeTagOnly();
    }
}

}  // namespace game
