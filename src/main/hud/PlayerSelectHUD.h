// A HUD of plain screen quads: the three children's portraits, the active one lit, and three inventory icons that
// light up through the shared values "inventory1" to "inventory3". The whole set slides in and out.
#pragma once

#include "elem/vorn/script/SharedValue.h"

#include <string>
#include <vector>

namespace game {

class UIQuad;

class HUD : public vorn::SharedValueListener {
public:
    /// Frames of one slide, and the height it covers.
    static constexpr int sFrames = 30;
    static constexpr float kSlideHeight = 135.0f;
    static constexpr int kPortraits = 3;
    static constexpr int kFirstIcon = 4;  ///< slot 3 stays empty
    static constexpr int kIcons = 3;

    /// The portraits of slots 0 to 2, hidden, the one of `activePlayer` lit.
    explicit HUD(int activePlayer);
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;
    virtual ~HUD();

    void sharedValueChanged() override;

    /// The level's three inventory icons, off, then the set slides in.
    void startLevel(const char* level);
    void endLevel();
    /// Slots above 2 are not portraits and are ignored.
    void setActivePlayer(int slot);
    /// In or out, unless sliding or already so.
    void activate(bool in);
    /// One frame of a slide.
    void update();

    const std::vector<UIQuad*>& getQuads() const { return quads; }
    bool isSliding() const { return sliding; }
    bool isShown() const { return shown; }
    int getActivePlayer() const { return activePlayer; }

private:
    void forEachQuad(void (*action)(UIQuad&));
    void listen(bool on);

    std::vector<UIQuad*> quads;
    std::vector<std::string> textures;  ///< off and on, per icon
    int activePlayer;
    float slideDirection = -1.0f;
    int frameCount = 0;
    bool sliding = false;
    bool shown = false;
};

}  // namespace game
