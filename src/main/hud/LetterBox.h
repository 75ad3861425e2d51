// The cinematic bars that slide in at the top and bottom of the screen while "GoLetterBox" or the debug option
// "Letter box" asks for them.
#pragma once

#include "elem/kesh/task/Task.h"

#include <memory>

namespace game {

class UIQuad;

class LetterBox final : public kesh::Task {
public:
    static constexpr const char* kTexture = "interface/hud/letterbox.tif";
    static constexpr float kDefaultSlideTime = 1.0f;
    static constexpr float kDefaultAspect = 1.8f;
    /// Units a second that a bar moves towards its resting place.
    static constexpr float kBarSpeed = 512.0f;

    /// Runs on every tick of the world's game scheduler. Reads `LETTERBOX_SLIDE_TIME` and `LETTERBOX_ASPECT_RATIO`.
    LetterBox();
    ~LetterBox() override;

    void updateTask() override;
    void update();
    /// Makes the missing bars and puts both under every other quad.
    void startShow();
    void hide();

    float getAmount() const { return amount; }
    const UIQuad* getTopBar() const { return topBar.get(); }
    const UIQuad* getBottomBar() const { return bottomBar.get(); }

private:
    bool wanted() const;
    float fullThickness() const;

    std::unique_ptr<UIQuad> topBar;
    std::unique_ptr<UIQuad> bottomBar;
    float amount = 0;
    float slideTime = kDefaultSlideTime;
    float aspect = kDefaultAspect;
};

/// Null outside `createLetterBox` .. `destroyLetterBox`.
extern LetterBox* letterBox;
void createLetterBox();
void destroyLetterBox();

}  // namespace game
