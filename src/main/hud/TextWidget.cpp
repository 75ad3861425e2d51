/*
 * Opens a help text from its table entry and steps it through pages, pictures and narration until
 * it fades out. enable() finds the entry and readEntry() copies its settings, then has the text
 * cut into pages, which needs the font, colours and text box to be set already. After that
 * update() runs once a tick: it moves the fade, decides whether the page turns, and moves text,
 * picture and sound on together. `tick` is the shared clock for fades and pages, and moving on to
 * a new step sets it back to 0. The fade's end only raises `finished`; the owner does the
 * deleting.
 */
#include "main/hud/TextWidget.h"

#include "elem/gorel/Device.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/GameController.h"
#include "main/frontend/TitleOptions.h"
#include "main/hud/HelpTextEntry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace game {

namespace {

constexpr int kDefaultFadeTicks = 15;
constexpr int kMissingEntryFadeOutTicks = 30;

/// The entry of `name`, the "gc_" variant first, level texts before the game's.
std::optional<EntryView> findEntry(const std::string& name) {
    // Both keys are tried in one table before the next table, so a level's plain entry wins over a
    // "gc_" entry in the generic table.
    for (const char* table : {"helptext.level", "helptext.generic"}) {
        for (const std::string& key : {kesh::stringprintf("%s_%s", "gc", name.c_str()), name}) {
            vorn::ConfigTable entry;
            if (entry.findTable(table) && entry.findSubTable(key.c_str()))
                return EntryView(entry);
        }
    }
    return std::nullopt;
}

// The table is searched again by name at each fade. An entry without the key gives 15 ticks, and
// `missing` counts only when the entry itself is gone. The result is at least 1 because the
// callers divide by it.
int fadeTicks(const std::string& name, const char* key, int missing) {
    const std::optional<EntryView> entry = findEntry(name);
    const int ticks = entry ? entry->get().getInt(key, kDefaultFadeTicks) : missing;
    return std::max(ticks, 1);
}

kesh::Button buttonFrom(float number) {
    return kesh::buttonFromNumber(kesh::truncateTo<int>(number));
}

}  // namespace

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
    // This comes after readEntry(), which has just set the button from the entry.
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
    // A text that must be clicked through has to accept the click, whatever the entry says.
    allowClickThrough |= mustClickThrough;
    endOfPagePause = entry.getFloat("endOfPagePause", 1);
    sequenceStart = entry.getInt("sequenceStart", 0);
    sequenceLength = entry.getInt("sequenceLength", -1);
    sequenceCount = 0;
    // The default is the current value, so an entry without this key leaves the setting as it was.
    autoAdvance = entry.getBool("autoAdvance", autoAdvance);

    const kesh::Vec2f& screen = gorel::getUpdateBufferSize();
    // Entries give positions as fractions from the top left corner; the screen's origin is its
    // centre, with y upwards. On a screen 480 high, a bottom of 0.85 becomes -168 and a top of
    // 0.35 becomes 72, so the picture is 240 high.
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
    textColor = helptext::readColor(view.sub("textColor"), 1);

    pages.clear();
    // The loop body runs before the test, so even an empty text gets one page. update() turns
    // nothing without a page, and a text of pictures or sound alone needs the turns too.
    do
        parsePage(text);
    while (!text.empty());
    currentPage = 0;
    // Must follow the page loop, since it overwrites the end ticks that parsePage() has set.
    applyDuration(duration);
}

void TextWidget::loadImages(const char* image) {
    // Tries image00.tif, image01.tif and so on for an `image` of that name, and stops at the first
    // number not found. Only when there is no 00 is the plain name tried, as a single picture.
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

// Shares the time equally among the pages, whatever their length: 10 seconds over 4 pages at 60
// ticks a second gives each page 150 ticks. Zero or less keeps the end ticks from the layout.
void TextWidget::applyDuration(float seconds) {
    if (!(seconds > 0) || pages.empty())
        return;
    const int end = static_cast<int>(std::ceil(seconds / pages.size() * vorn::g_updateTicksPerSecond));
    for (TextPage& page : pages)
        page.endTick = end;
}

void TextWidget::disable() {
    vorn::setMixingChannelVolume(plim::EffectsChannel, g_TitleOptions.soundEffectsVolume);
    images.clear();
    clips.clear();
    pages.clear();
    sound.reset();
}

// With 15 ticks, alpha grows by 1/15 a tick and is full after 15 updates; the 16th passes
// fadeEndTick and ends the fade.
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

// The test comes before the move: with two pages, the first call goes to the second page and
// returns false, and the next call returns true and stays there.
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

void TextWidget::update() {
    ++tick;
    if (fadingIn || fadingOut) {
        // The clamp absorbs rounding and the extra step taken on the tick that ends the fade.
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
    // A page can be clicked away only after its end tick and once its narration is silent.
    // autoAdvance stands in for the press, except while a click is still compulsory.
    if (((blocking && allowClickThrough) || mustClickThrough) && tick >= page.endTick && !soundPlaying) {
        const bool pressed = getGameController().buttons[kesh::buttonFromNumber(button)] > 0;
        if (pressed || (autoAdvance && !mustClickThrough)) {
            tick = tick < page.typingTicks ? page.typingTicks : page.endTick;
            // Has to be cleared before the turn is carried out, because fadeout() refuses while it
            // is set.
            mustClickThrough = false;
            turn = true;
        }
    }
    // Timed texts that do not block turn by themselves, but not off the last page, which stays
    // until it is closed some other way.
    if (!blocking && duration != 0 && currentPage + 1 < pages.size() && tick >= page.endTick)
        turn = true;
    if (!turn)
        return;

    ++sequenceCount;
    // With a sequenceLength of 2, the first turn moves on and the second ends the text, even if
    // pages are left; -1 sets no limit.
    const bool sequenceOver = sequenceLength != -1 && sequenceCount >= sequenceLength;
    bool allDone = true;
    if (!sequenceOver) {
        // Each result has its own variable because chaining the calls with && would skip the later
        // ones. A strand that has run out stays on its last item while the others go on.
        const bool textDone = advanceText();
        const bool imageDone = advanceImage();
        const bool audioDone = advanceAudio();
        allDone = textDone && imageDone && audioDone;
    }
    if (allDone) {
        // With canDisable the last step stays up until the owner closes it. Otherwise the fade
        // starts and blocking ends at once, so the game need not wait for the fade.
        if (!canDisable) {
            fadeout();
            blocking = false;
        }
    } else {
        tick = 0;
    }
}

}  // namespace game
