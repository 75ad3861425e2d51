// Full-screen menus of numbered pages, each with a title, button prompts and controls (`PageControls.h`) that call
// back into the owning menu. The owner derives from `PageMenu`, calls `update` once a tick and `render` once a frame
// inside its 2D pass.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/FString.h"

#include <memory>
#include <string>
#include <vector>

namespace plim {
struct FontResource;
struct SurfaceResource;
}  // namespace plim

namespace game {

class Control;
class Page;
class PageMenu;

// Callbacks are members of the owner's class, converted with `static_cast` to these.
using PageAction = void (PageMenu::*)();
using PageUpdate = int (PageMenu::*)(Page*);  ///< non-zero goes to the page's back page
using PageSetting = void (PageMenu::*)(int);
using PageLabelUpdate = void (PageMenu::*)(Control*, void*);

inline constexpr const char* kMenuFont = "interface/hud/fonts/glinde_mt_regular24b";
inline constexpr int kNoPage = -1;

extern const kesh::Color4f DIM_TEXT_COLOR;
extern const kesh::Color4f BRIGHT_TEXT_COLOR;
extern const kesh::Color4f DIM_BACK_COLOR;
extern const kesh::Color4f BRIGHT_BACK_COLOR;

class PageMenu {
public:
    /// Seconds of the page timer's default length.
    static inline float s_minProgressTime = 6.0f;
    /// While set, every page menu ignores input and skips page updates.
    static inline bool s_previewingPages = false;

    /// A null font name picks the menu font.
    PageMenu(int startPage, const char* fontName);
    PageMenu(const PageMenu&) = delete;
    PageMenu& operator=(const PageMenu&) = delete;
    ~PageMenu();

    /// Takes the page, replacing one at that index.
    void addPage(Page* page, unsigned index);
    /// Null for an index that holds no page.
    Page* getPage(int index) const;
    int getCurrentPage() const { return currentPage; }
    /// Applies the page's default focus. An index that holds no page is ignored.
    void setCurrentPage(unsigned index);
    const plim::FontResource* getFont() const { return font; }

    /// The menu string `helptext.generic.mnu_<key>`, or its table path when there is none.
    static kesh::FString<256> getString(const char* key);

    /// One tick of input; 1 once the menu has ended or a callback has ended it.
    int update();
    void render();
    void reset();
    void refresh();
    void drawTVSafe();
    /// -1 seconds stands for `s_minProgressTime`.
    void startPageTimer(int seconds);
    bool checkPageTimerElapsed();

    bool inputHandled = false;
    /// A callback sets it to end the menu this tick.
    bool finished = false;

protected:
    void playMenuSound(const char* name);

private:
    friend class Page;

    void acceptOn(Page& page);
    void cancelOn(Page& page);
    void steerOn(Page& page, const kesh::Vec2f& stick, bool& waitingForCentre);

    std::vector<std::unique_ptr<Page>> pages;
    int startPage;
    const plim::FontResource* font;
    int currentPage;
    float pageTimerDeadline = 0;
};

class Page {
public:
    // Shared by every page. The first page made fills the positions and texts; the prompt pictures are looked up
    // again by every menu made, since the file that holds them may have been unloaded in between.
    static inline bool s_initialized = false;
    static inline int s_backAloneX = 80, s_backAloneY = -190;
    static inline int s_selectLeftX = 125, s_selectLeftY = -140;
    static inline int s_backRightX = 125, s_backRightY = -190;
    static inline int s_optionsSelectX = 125, s_optionsSelectY = -190;
    static inline int s_optionsConfirmX = 125, s_optionsConfirmY = -140;
    static inline int s_optionsCancelX = 125, s_optionsCancelY = -190;
    static inline plim::SurfaceResource* s_backTexture = nullptr;
    static inline plim::SurfaceResource* s_selectTexture = nullptr;
    static inline kesh::FString<256> s_selectText, s_backText, s_confirmText, s_cancelText;
    static inline const plim::FontResource* s_smallFont = nullptr;
    static constexpr int s_pageButtonTextOffsetX = 51;
    static constexpr int s_pageButtonTextOffsetY = 26;
    static constexpr int s_titleXOffset = 5;
    static constexpr int s_titleYOffset = 10;
    static constexpr int s_titleWidthOffset = 10;
    static constexpr int s_titleHeightOffset = 0;
    static constexpr int s_titleAlpha = 60;  ///< per cent

    /// A null font name means the menu's font.
    Page(PageMenu* menu, const char* fontName, bool showPrompts);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page();

    /// The page owns what is added.
    void addControl(Control* control);
    void addDecoration(Control* control);
    /// From `helptext.generic.<key>`, wrapped.
    void setTitle(const char* key);
    /// The same, with the text's first integer placeholder filled with `value`.
    void setFormattedTitle(const char* key, int value);
    void wrapTitle();
    void setTitlePos(kesh::Vec2f pos) { titlePos = pos; }
    void layoutVert(float x, float firstY, float lastY);
    void layoutPackedVert(float x, float firstY, float step);
    void setDefaultFocus(int focus);
    /// An index below 0 keeps the focus; the focused marks are renewed either way.
    void setFocus(int focus);
    int getFocus() const { return focus; }
    /// Null when the focus is not on a control.
    Control* getFocusedControl() const;
    const plim::FontResource* getFont() const;

    int update();
    void render();
    void drawTitle();
    void reset();
    void refresh();

    void pressCurrentButton();
    void confirm();
    void cancel();
    void left();
    void right();
    void up();
    void down();

    const std::vector<std::unique_ptr<Control>>& getControls() const { return controls; }
    const char* getTitle() const { return title.c_str(); }
    PageMenu* getMenu() const { return menu; }
    int getControlCount() const { return static_cast<int>(controls.size()); }

    int backPage = kNoPage;
    bool menuButtonAccepts = false;
    PageAction confirmCallback = nullptr;
    PageAction cancelCallback = nullptr;
    PageUpdate updateCallback = nullptr;
    int defaultFocus = 0;
    kesh::Vec2f titlePos{};
    bool showPrompts;
    bool inputBlocked = false;
    bool promptsHiddenWhileUpdating = false;
    int titleWrapWidth = 512;

private:
    friend class PageMenu;

    void markFocus();
    bool focusInRange() const { return focus >= 0 && focus < static_cast<int>(controls.size()); }
    void drawPrompts();
    void drawPrompt(plim::SurfaceResource* texture, const char* text, int x, int y);
    bool selectPromptShown() const;

    std::vector<std::unique_ptr<Control>> controls;
    std::vector<std::unique_ptr<Control>> decorations;
    kesh::FString<512> title;
    int focus = 0;
    PageMenu* menu;
    const plim::FontResource* font;
};

/// Expands the first integer placeholder of `format` with `value` and "%%" to "%"; everything else is copied as it is.
kesh::FString<512> formatWithOneInteger(const char* format, int value);

}  // namespace game
