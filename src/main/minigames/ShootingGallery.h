// The first-person shooting gallery: the level that aims and fires peppermints, and the controller through which
// the stage hands and crabs find the invisible target that they throw at.
#pragma once

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/levels/GameLevel.h"
#include "main/minigames/Reticule.h"

namespace vorn {
class Camera;
}

namespace game {

class Critter;
class GalleryTargetMission;
class HUD_HealthItem;

/// The shared state of one gallery game. It outlives levels: made on first use, removed with the level.
class ShootingGalleryController {
public:
    static constexpr char kMeterEffect[] = "menus/shooting_gallery/fx_hud_maren_meter";

    /// Makes it when there is none: no target, and the meter, when a HUD exists, showing the group health.
    static ShootingGalleryController* getShootingGalleryController();
    /// Null when there is none.
    static ShootingGalleryController* find() { return lmcontroller; }
    static void make() { getShootingGalleryController(); }
    /// Deletes the controller, if any.
    static void clean();

    ~ShootingGalleryController();
    ShootingGalleryController(const ShootingGalleryController&) = delete;
    ShootingGalleryController& operator=(const ShootingGalleryController&) = delete;

    /// The target's critter; null without a target or once it has gone.
    Critter* getTarget() const;
    GalleryTargetMission* getTargetMission() const { return target; }
    /// Null clears it. The mission clears it too when it goes.
    void assignTargetCritter(GalleryTargetMission* mission) { target = mission; }
    /// The meter and the group health follow the target's health; without a target the meter slides to 0.
    void targetHurt();
    void updateHealthBar();
    bool isGameOver() const;
    /// The HUD transform of a splat for a world point, seen from the active camera.
    static kesh::Mat4f calculateSplashOnScreen(const kesh::Vec3f& point);

private:
    ShootingGalleryController();

    static inline ShootingGalleryController* lmcontroller = nullptr;

    GalleryTargetMission* target = nullptr;
    HUD_HealthItem* meter = nullptr;  ///< the HUD's; null without a HUD
};

/// The level: the stick moves the reticule, any of four buttons fires, and the loss is reported once the target has
/// no health left.
class ShootingGalleryLevel : public GameLevel, public vorn::EffectDriver {
public:
    /// Pixels per tick at full stick.
    static constexpr float CURSORSPEED = 20.5f;
    /// What the targeter answers for a ray that meets something to shoot.
    static constexpr int kTargetClass = 11;

    static std::unique_ptr<BaseLevel> factory(const char* name);

    explicit ShootingGalleryLevel(const char* name);
    ~ShootingGalleryLevel() override;

    /// Marks the save points and makes the controller; no party, player camera or HUD panels.
    void start(const char* locator, bool keep) override;
    void onBeforeUpdate() override;
    void handleControllerPause() override;
    void updateTask() override;

    void getEffectCells(plim::CellSet* cells) const override;
    /// Input 0 is 1 while the reticule lies on a target.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;

    void processPuzzleInput();
    void checkCollision();

    Reticule reticule;
    bool fast = false;
    /// The fire button that fired last and is still held.
    kesh::Button heldFireButton = kesh::Button::Unmapped;
    bool cameraRead = false;
    vorn::Camera* camera = nullptr;
    kesh::ControllerState pad{};
    vorn::GameStateVar launcher;
    bool onTarget = false;

private:
    void fire(const kesh::Vec3f& start, const kesh::Vec3f& ray, Critter& target);
};

/// "mini_mission_score": the game states in which the gallery and the leech game report to their scripts.
inline constexpr char kMiniMissionScore[] = "mini_mission_score";
inline constexpr char kMiniGameLauncher[] = "minigame_mission_launcher";
/// The score that reports a lost game, and the one that a level starts with.
inline constexpr float kScoreLost = 5.0f;
inline constexpr float kScoreStarted = -1.0f;

}  // namespace game
