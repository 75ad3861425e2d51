// What a page holds: the base of its controls, buttons and labelled buttons, the two- and four-position option
// sliders, a wait picture and an invisible accept entry.
#pragma once

#include "main/frontend/PageMenu.h"

#include <string>

namespace game {

class Control {
public:
    Control(Page* page, const char* fontName);
    virtual ~Control() = default;

    virtual void render() = 0;
    virtual void update() {}
    virtual bool left() { return false; }
    virtual bool right() { return false; }
    virtual void buttonDown() {}
    virtual void reset() {}
    virtual void refresh() {}
    virtual bool hasSelect() { return false; }
    virtual bool hasLeft() { return false; }
    virtual bool hasRight() { return false; }
    virtual void setSetting(int) {}

    /// Its own, else the page's.
    const plim::FontResource* getFont() const;

    bool focused = false;
    kesh::Vec2f pos{};

protected:
    void call(PageAction action) const;

    Page* page;
    PageMenu* menu;
    const plim::FontResource* font;
};

class Button : public Control {
public:
    Button(const char* key, kesh::Vec2f size, PageAction action, Page* page, const char* texture,
           const char* brightTexture, const char* fontName);
    /// A text offset of -1 on an axis places the label automatically.
    Button(const char* key, kesh::Vec2f size, kesh::Vec2f textOffset, PageAction action, Page* page,
           const char* texture, const char* brightTexture, const char* fontName);

    void render() override;
    void buttonDown() override { call(action); }
    void refresh() override;
    bool hasSelect() override { return true; }

    const char* getLabel() const { return label.c_str(); }

protected:
    void drawBackground() const;

    PageAction action;
    kesh::FString<256> key;
    kesh::Vec2f size;
    kesh::Vec2f textOffset{-1, -1};
    kesh::FString<40> label;
    plim::SurfaceResource* texture;
    plim::SurfaceResource* brightTexture;
};

/// A button with a value to its right, which a callback renews every tick.
class LabelledButton : public Button {
public:
    /// Per cent of the button's height: where the value's strip starts, and how high it is.
    static constexpr int s_labelPosY = 19;
    static constexpr int s_labelHeight = 63;

    LabelledButton(const char* key, kesh::Vec2f size, PageAction action, PageLabelUpdate labelUpdate, void* user,
                   Page* page, const char* texture, const char* brightTexture, const char* fontName);

    void render() override;
    void update() override;
    void setValueText(const char* text) { valueText = text; }
    const char* getValueText() const { return valueText.c_str(); }

private:
    PageLabelUpdate labelUpdate;
    void* user;
    kesh::FString<40> valueText;
};

/// The shared steps of both option sliders.
class Slider : public Control {
public:
    bool left() override { return step(-1); }
    bool right() override { return step(+1); }
    void reset() override;
    bool hasLeft() override { return true; }
    bool hasRight() override { return true; }
    void setSetting(int value) override { setting = value; }
    int getSetting() const { return setting; }

protected:
    Slider(const char* key, kesh::Vec2f size, int defaultSetting, PageSetting callback, Page* page,
           const char* fontName, int topSetting);
    /// False when the setting was at its end already; the callback hears of it either way.
    bool step(int by);
    void drawFrame(plim::SurfaceResource* back, plim::SurfaceResource* bright) const;
    void drawArrow(plim::SurfaceResource* arrow, float percentage) const;

    PageSetting callback;
    kesh::FString<256> key;
    kesh::FString<256> label;
    kesh::Vec2f size;
    int setting;
    int defaultSetting;
    int topSetting;
};

class TwoPosSlider : public Slider {
public:
    static constexpr float s_arrowPercentage[2] = {17.0f / 96, 61.0f / 96};

    TwoPosSlider(const char* key, kesh::Vec2f size, int defaultSetting, PageSetting callback, Page* page,
                 const char* fontName);

    void render() override;
    void refresh() override;

    // The texts are read by the first slider made; the pictures are looked up again by every slider made, so that
    // none outlives the file that holds them.
    static inline bool s_init = false;
    static inline plim::SurfaceResource* s_backDim[3] = {};
    static inline plim::SurfaceResource* s_backBright[3] = {};
    static inline plim::SurfaceResource* s_sliderTexture = nullptr;
    static inline plim::SurfaceResource* s_arrowTexture = nullptr;
    static inline kesh::FString<20> s_off, s_on;
    static inline const plim::FontResource* s_settingsFont = nullptr;
};

class FourPosSlider : public Slider {
public:
    static constexpr float s_arrowPercentage[4] = {1.0f / 48, 19.0f / 64, 37.0f / 64, 41.0f / 48};

    FourPosSlider(const char* key, kesh::Vec2f size, int defaultSetting, PageSetting callback, Page* page,
                  const char* background, const char* brightBackground, kesh::Vec2f stripSize, const char* strip,
                  kesh::Vec2f arrowSize, const char* arrow, kesh::Vec2f backgroundSize, const char* fontName);

    void render() override;
    void refresh() override;

private:
    plim::SurfaceResource* arrowTexture;
    plim::SurfaceResource* stripTexture;
    plim::SurfaceResource* stripOffTexture;
    plim::SurfaceResource* backTexture;
    plim::SurfaceResource* brightBackTexture;
    kesh::Vec2f stripSize, arrowSize, backgroundSize;
};

/// A looping picture: "<prefix>NN.tif" for NN from 0 to `frameCount` - 1, each for `ticksPerFrame` ticks.
class ProgressDisplay : public Control {
public:
    ProgressDisplay(const char* prefix, int frameCount, int ticksPerFrame, Page* page, const char* fontName);

    void render() override;
    void update() override;
    const char* getFrameName() const { return frameName.c_str(); }

private:
    int frameCount;
    int counter = 0;
    int ticksPerFrame;
    kesh::FString<80> prefix;
    kesh::FString<80> frameName;
    plim::SurfaceResource* frame = nullptr;
};

/// An invisible entry that accept presses.
class AcceptControl : public Control {
public:
    AcceptControl(Page* page, PageAction action);

    void render() override {}
    void buttonDown() override { call(action); }
    bool hasSelect() override { return true; }

private:
    PageAction action;
};

}  // namespace game
