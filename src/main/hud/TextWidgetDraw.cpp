// Drawing the widget: its picture, then the current page's text, with its drop shadow, and its icons.
#include "main/hud/TextWidget.h"

#include "elem/gorel/Drawing.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/ui/Text.h"
#include "elem/vorn/world/Sim.h"
#include "main/hud/HelpTextEntry.h"

#include <optional>

namespace game {

namespace {

// At zero, render() still draws the picture but neither text nor icons.
kesh::DebugOption s_renderText("render helptext", 1, 0, 2);

/// The picture's shader time runs this many times faster than the page's ticks.
constexpr float kPictureTimeScale = 5;

}  // namespace

// For a box 400 wide and a line of 300, Right gives 100 and Centred 50. A line wider than the box
// gives a negative offset and so sticks out to the left, or on both sides when centred.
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
        // The shader time comes from `tick`, so it starts again from 0 when the text moves on to a
        // new page.
        gorel::drawing::setupShader({1, 1, 1, alpha}, images[currentImage],
                                    static_cast<float>(tick) * kPictureTimeScale * vorn::g_secondsPerUpdateTick);
        gorel::drawing::drawQuad(imageRect[0], imageRect[1], imageRect[2], imageRect[3]);
        gorel::drawing::flush();
    }
    if (!s_renderText || pages.empty())
        return;
    // The shadow is drawn first so that the text lies over it.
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
        // `color` counts only in the shadow pass. The text pass takes each phrase's own colour,
        // which is how colour changes within a page show. Both are scaled by the fade's alpha.
        kesh::Color4f shown = shadow ? color : phrase.color;
        shown.a *= alpha;
        // The font shader is set again only when font or colour changes; `shaderColor` starts
        // empty, so the first phrase sets it in any case.
        const bool sameColor = shaderColor && shaderColor->r == shown.r && shaderColor->g == shown.g &&
                               shaderColor->b == shown.b && shaderColor->a == shown.a;
        if (shadow || phrase.font != shaderFont || !sameColor) {
            vorn::ui::setupFontShader(phrase.font, shown);
            shaderFont = phrase.font;
            shaderColor = shown;
        }
        // Zero means no tab: the phrase goes on from where the one before it ended.
        if (phrase.tabOffset != 0)
            pen.x = textBox[0] + static_cast<float>(phrase.tabOffset);
        // Without a font nothing is drawn, but the phrase's tab and line breaks still move the
        // pen.
        if (phrase.font)
            pen.x =
                vorn::ui::drawText(phrase.font, {pen.x + justificationOffset(phrase.lineWidth), pen.y}, phrase.text).x;
        if (phrase.lineBreaks != 0) {
            pen.x = textBox[0];
            // Y grows upwards, so a new line lowers the pen.
            pen.y -= static_cast<float>(phrase.lineBreaks) * helptext::lineHeight(phrase.font);
        }
    }
}

// Needs a current page; render() returns before this call when there is none.
void TextWidget::drawIcons() {
    const TextPage& page = pages[currentPage];
    plim::SurfaceResource* shaderTexture = nullptr;
    bool shaderSet = false;
    for (const HpmlIcon& icon : page.icons) {
        // The tick is set during layout to the typing time of what stands before the icon, so the
        // icon stays hidden until then.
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

}  // namespace game
