/*
 * Draws a debugging page that lists the active sound channels, each with its name and a bar for
 * how far it has played. It first measures the names to size a backdrop, then draws all names
 * under the font shader and all bars under a plain one. Both passes walk the same list in the same
 * order, which keeps each bar under its name.
 */
#include "elem/gorel/Drawing.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/SoundChannelImp.h"
#include "elem/vorn/audio/SoundSystem.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/ui/Text.h"

#include <algorithm>

namespace vorn {
namespace {

namespace drawing = gorel::drawing;

constexpr float kMargin = 5;
constexpr float kBarWidth = 200;
constexpr float kTickReach = 2;
constexpr kesh::Color4f kBackdrop{0, 0, 0, 0.67f};

/// A channel that is waiting to be freed may have outlived its data.
const char* nameOf(const SoundChannelImp& channel) {
    return channel.isPlaying() ? channel.getData()->name.get() : "";
}

void drawProgressBar(float y, float fraction) {
    drawing::drawLine(kesh::Vec2f{0, y}, kesh::Vec2f{kBarWidth, y});
    // The ticks mark the start, the played position and the end: a fraction of 0.25 puts the
    // middle one at x = 50.
    for (const float x : {0.0f, fraction * kBarWidth, kBarWidth})
        drawing::drawLine(kesh::Vec2f{x, y - kTickReach}, kesh::Vec2f{x, y + kTickReach});
}

}  // namespace

void showActiveSounds() {
    const plim::FontResource* font = ui::getDefaultFont();
    if (!font)
        return;
    const kesh::CircularList<SoundChannelImp>& channels = getActiveSoundChannels();
    const float lineHeight = font->height + kMargin;
    // An empty list still takes one row, for the message.
    const float height = lineHeight * static_cast<float>(std::max<std::size_t>(channels.size(), 1));
    float width = kBarWidth;
    for (const SoundChannelImp& channel : channels)
        width = std::max(width, ui::stringExtent(font, nameOf(channel)));

    // From the top left corner y goes upwards, so rows lie at negative heights.
    ui::setOrigin(ui::Anchor::Left | ui::Anchor::Top);
    drawing::setupShader(kBackdrop, nullptr);
    drawing::drawQuad(-kMargin, -height, width + 2 * kMargin, height);

    ui::setupFontShader(font, kesh::Color4f::WHITE);
    if (channels.empty())
        ui::drawText(font, {0, kMargin - lineHeight}, "no active sounds");
    float bottom = 0;
    // With a line height of 25 the first row's bottom is -25, its text is at -18 and its bar at
    // -23.
    for (const SoundChannelImp& channel : channels)
        ui::drawText(font, {0, (bottom -= lineHeight) + kMargin + kTickReach}, nameOf(channel));

    drawing::setupShader(kesh::Color4f::WHITE, nullptr);
    bottom = 0;
    for (const SoundChannelImp& channel : channels)
        drawProgressBar((bottom -= lineHeight) + kTickReach, channel.getPlayedFraction());
    drawing::flush();
}

}  // namespace vorn
