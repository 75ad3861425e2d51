// Assembling an invention: the player turns the object in quarter turns and fits each missing piece on its face.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "main/menus/FullScreenMenuItem.h"
#include "main/menus/MenuItem.h"
#include "main/menus/MenuTask.h"

#include <array>
#include <memory>
#include <string>

namespace game {

class MenuInventionMiniGame : public PausableMenuTask, public vorn::EffectDriver {
public:
    static constexpr int kMaxPieces = 3;
    static constexpr const char* kFrameEffect = "menus/invention_minigame/common/fx_invention_minigame";
    static constexpr float kFadeSeconds = 0.5f;

    enum class State {
        FadingOut = 0,
        Loading = 1,
        FadingIn = 2,
        WaitingForFadeIn = 3,
        Playing = 4,
        Assembled = 5,
        Leaving = 6,
        Unloading = 7,
        FadingBack = 8,
        Finishing = 9,
        Done = 10,
    };
    /// The object's faces, by its orientation.
    enum Face { kFront = 1, kLeftTurn = 2, kBack = 3, kRightTurn = 4, kBottom = 5, kTop = 6 };

    explicit MenuInventionMiniGame(const char* name);
    ~MenuInventionMiniGame() override;

    void getEffectCells(plim::CellSet* cells) const override;
    /// In play: input 0 the pieces fitted, input 1 whether the current piece would fit now.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;

    void updateTask() override;
    void loadMenuItems(const char* frameEffect);
    void unloadMenuItems() override;
    MenuResult handleButtonPress(ButtonPress press, int port) override;
    MenuResult handleStickMove(StickDirection direction, int port) override;
    bool readyToTransition() override { return state == State::Done; }
    void flyOff(MenuItemDirection direction) override;
    void updateFlyOnDone() override;
    void init(const char* frameEffect) { loadMenuItems(frameEffect); }

    /// Starts the named effect in `handle` at `position`, in the set of `cell` (empty when invalid), on the world's
    /// menu scheduler.
    static void startEffect(vorn::EffectHandle* handle, const char* name, plim::CellID cell,
                            const kesh::Vec3f& position, vorn::EffectDriver* driver);

    /// The face turned to the front at these angles, in degrees.
    static int faceAt(float upDown, float leftRight);

    State getState() const { return state; }
    int getPieceCount() const { return pieceCount; }
    int getCurrentPiece() const { return currentPiece; }
    bool isRotating() const { return rotating; }

private:
    bool takesInput() const;
    void stepState();
    void turn();
    bool currentPieceFits() const;
    /// The world position of a node of the frame's effect; the origin when it is missing.
    kesh::Vec3f frameNodePosition(const char* name) const;

    FullScreenMenuItem<MenuItem> item;
    std::array<vorn::EffectHandle, kMaxPieces + 1> effects;
    int pieceCount = 0;
    int currentPiece = 0;
    bool rotating = false;
    bool fast = false;
    std::array<int, kMaxPieces> faces{};
    State state = State::FadingOut;
    std::string name;
    float targetUpDown = 0;
    float targetLeftRight = 0;
};

/// A game for the invention, or null when the table `inventionminigame` has no entry of that name.
std::unique_ptr<MenuInventionMiniGame> createInventionMiniGame(const char* name);

}  // namespace game
