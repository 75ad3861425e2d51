// One help text on the screen: its entry in the help-text tables, laid out into pages of phrases and inline pictures,
// with its pictures, narration, page turning and fades.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/vorn/audio/Sound.h"

#include <string>
#include <vector>

namespace plim {
struct FontResource;
struct SoundDataResource;
struct SurfaceResource;
}  // namespace plim

namespace game {

/// A run of text in one font and colour.
struct Phrase {
    std::string text;
    const plim::FontResource* font = nullptr;
    kesh::Color4f color;
    float rate = 0;       ///< characters a second that it types out at; 0 takes no time
    int tabOffset = 0;    ///< 0, or where it starts from the box's left edge
    int lineBreaks = 0;   ///< that follow it
    float lineWidth = 0;  ///< of its line, for justification
};

/// A picture inside the text.
struct HpmlIcon {
    plim::SurfaceResource* texture = nullptr;
    float x = 0, y = 0;
    float width = 0, height = 0;
    int appearTick = 0;   ///< of page time
    int phraseIndex = 0;  ///< whose line width justifies it
};

struct TextPage {
    std::vector<Phrase> phrases;
    std::vector<HpmlIcon> icons;
    int typingTicks = 0;
    int endTick = 0;  ///< from which the page may be left

    /// Appends the phrase and ends the widths of the line it belongs to at `x`, which it advances.
    void addPhrase(const Phrase& phrase, float& x);
    /// Emits the text before the tag at [open, close] and drops all of it up to the tag's end.
    void addPhraseBeforeTag(Phrase& phrase, float& x, int open, int close);
};

enum class Justification { Left, Right, Centred };

class TextWidget {
public:
    static constexpr const char* kDefaultFont = "interface/hud/fonts/glinde_mt_regular24b";

    TextWidget();
    TextWidget(const TextWidget&) = delete;
    TextWidget& operator=(const TextWidget&) = delete;
    ~TextWidget();

    /// Opens the entry `name` of the help-text tables. `button` turns the pages, or -1 keeps the entry's. False when
    /// neither table has it.
    bool enable(const char* name, int button, bool noNarration);
    /// One tick of the owner.
    void update();
    void render();
    /// Drops the pictures, narration and pages, and sets the effects back to the options' volume.
    void disable();

    void fadein();
    /// Refused until a must-click-through text has been turned once.
    void fadeout();
    /// True when there is nothing after the current page.
    bool advanceText();
    bool advanceImage();
    bool advanceAudio();

    bool wantGamePaused() const { return blocking; }
    bool wantControllerPaused() const { return autoAdvance; }
    /// The fade-out has ended; the owner deletes the widget.
    bool isFinished() const { return finished; }
    bool isFadingOut() const { return fadingOut; }

    /// Lays out one page from the front of `text` and removes what it used.
    void parsePage(std::string& text);
    void drawText(kesh::Vec2f pen, kesh::Color4f color, bool shadow);

    // For the layout's users and tests.
    void setTextBox(float left, float top, float right, float bottom);
    void setFont(const plim::FontResource* newFont) { font = newFont; }
    void setTabStop(int stop) { tabStop = stop; }
    const std::vector<TextPage>& getPages() const { return pages; }
    int getCurrentPage() const { return currentPage; }
    const std::vector<plim::SurfaceResource*>& getImages() const { return images; }
    std::size_t getCurrentImage() const { return currentImage; }
    /// x, y, width and height of the picture.
    const float (&getImageRect() const)[4] { return imageRect; }
    int getTick() const { return tick; }
    float getAlpha() const { return alpha; }
    int getButton() const { return button; }
    const std::string& getName() const { return name; }

private:
    void readEntry(const class EntryView& entry);
    void loadImages(const char* image);
    void setupNarration(const class EntryView& entry);
    void playClip(const plim::SoundDataResource* clip);
    void stopNarration();
    bool narrationPlaying() const;
    void applyDuration(float seconds);
    float justificationOffset(float lineWidth) const;
    void handleTag(Phrase& phrase, TextPage& page, float& x, float& y, int open, int close, bool& pageDone,
                   std::string& rest);
    void drawIcons();

    bool canDisable = false;
    bool blocking = false;
    float duration = 0;
    float alpha = 1;
    float alphaStep = 0;
    int fadeEndTick = 0;
    bool fadingOut = false;
    bool fadingIn = false;
    bool dropShadow = false;
    int tick = 0;
    Justification justification = Justification::Left;
    int button = 0;
    bool allowClickThrough = true;
    bool mustClickThrough = false;
    std::string name;
    int sequenceStart = 0;
    int sequenceLength = -1;
    int sequenceCount = 0;
    bool finished = false;
    std::vector<plim::SurfaceResource*> images;
    std::size_t currentImage = 0;
    float imageRect[4] = {};
    std::vector<const plim::SoundDataResource*> clips;
    std::size_t currentClip = 0;
    /// Owned until the clip is turned past or the text is dropped, so that it cannot be reclaimed under the widget.
    vorn::OwnedSound sound;
    bool soundPlaying = false;
    float textBox[4] = {};  ///< left, top, right, bottom
    const plim::FontResource* font = nullptr;
    kesh::Color4f textColor{1, 1, 1, 1};
    kesh::Vec2f shadowOffset{3, -3};
    float teletypeRate = 0;
    int tabStop = 25;
    float endOfPagePause = 1;
    bool autoAdvance = false;
    std::vector<TextPage> pages;
    std::size_t currentPage = 0;
};

}  // namespace game
