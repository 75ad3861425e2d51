// The boat-and-leech game: the first-person level that aims peppermints at the leeches and pans the camera group, and
// the controller through which the leeches find their jump spots and bite the aunt in her boat.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/hud/MenuItemHUD.h"
#include "main/levels/GameLevel.h"
#include "main/minigames/Reticule.h"

#include <memory>
#include <optional>
#include <vector>

namespace vorn {
class AIPath;
class Camera;
class TransformNode;
}  // namespace vorn

namespace game {

class Aunt_LeechGame_Mission;
class Critter;

/// The game's own HUD element. Input 0 is a one-shot: it is cleared once the effect has read it.
class LeechGameHud : public MenuItemHUD {
public:
    static constexpr char kEffect[] = "menus/leech_game/fx_hud_leech_game";

    LeechGameHud(const char* effectName, plim::CellID cell, bool selectable, bool ignored);

    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void update() override {}
    /// Stores the state and raises it on input 0.
    void setstate(int value);

    int getState() const { return state; }

private:
    int state = 0;
};

/// The aunt's lines, in the order of `LeechMissionController::Line`.
enum class AuntLine { Bite14, Bite16, Bite18, LastBite26, Idle20, Idle22, Idle24 };

/// The cry of a bite for a draw of 0 to 2: the draw's own line, or the next one when it was also the last. `lastLine`
/// (0 to 2) follows the choice; the bite that takes the last point has its own line and leaves it.
AuntLine chooseBiteLine(int draw, int& lastLine, bool lastPoint);
/// The idle line for a draw of 0 to 2 in a round, if the draw says one: the last round's only in round 2, and
/// the waiting one only once a round is done.
std::optional<AuntLine> chooseIdleLine(int draw, int completedRound);
/// The jump spot at which a leech starts: one of the first two in round 0, of the first four in round 1, and up to
/// the sixth later, within the `spotCount` spots found; -1 when there are none.
int pickStartSpot(int completedRound, int spotCount);

/// The shared state of one leech game: the jump spots, the leeches' target, the aunt's health and her voice. There is
/// one per program, made on first use and deleted with the level.
class LeechMissionController {
public:
    static constexpr char kAuntBarEffect[] = "characters/auntquentha/fx/fx_boss_hud";
    static constexpr float kAuntBarMaximum = 100.0f;
    static constexpr int kMaxJumpSpots = 21;
    static constexpr int kPathCount = 3;

    static LeechMissionController* getLeechMissionController();
    /// Null when there is none.
    static LeechMissionController* find() { return lmcontroller; }
    static void make() { getLeechMissionController(); }
    static void clean();

    ~LeechMissionController();
    LeechMissionController(const LeechMissionController&) = delete;
    LeechMissionController& operator=(const LeechMissionController&) = delete;

    /// Null clears it; the aunt's mission clears it too when it goes.
    void assignAunt(Aunt_LeechGame_Mission* mission) { aunt = mission; }
    Aunt_LeechGame_Mission* getAunt() const { return aunt; }
    /// A leech's bite: one health point and a cry, unless the aunt is still flinching from the last one.
    void biteAunt();
    /// An idle line, unless she is speaking.
    void playAQRandVO();
    /// Warps the critter to one of the first jump spots: more of them as the rounds go on. Without spots it stays.
    void pickStartPoint(Critter* critter);
    /// One of the leech paths at random; null without any.
    vorn::AIPath* pickPath() const;
    void incKill() {}
    void updateAuntHealthBar();
    /// Reads the current level's "leechspeed".
    void setupLevel();

    float getAuntHealth() const { return auntHealth; }
    float getAuntMaxHealth() const { return auntMaxHealth; }
    const std::vector<kesh::Vec3f>& getJumpSpots() const { return jumpSpots; }
    const kesh::Vec3f& getLeechTarget() const { return leechTarget; }
    int getLastLine() const { return lastLine; }
    float getLeechSpeed() const { return leechSpeed; }
    int getNumLevels() const { return numLevels; }
    LeechGameHud* getHud() const { return hud.get(); }
    HUD_HealthItem* getAuntBar() const { return auntBar.get(); }
    /// Whether the last line started is still sounding.
    bool isSpeaking() const { return voice && voice->isPlaying(); }

    /// The resource of a line.
    static const char* lineName(AuntLine line);

private:
    LeechMissionController();

    void findJumpSpots();
    void readConfig();
    /// Starts the line; a line whose sound is not loaded says nothing.
    void say(AuntLine line);

    static inline LeechMissionController* lmcontroller = nullptr;

    std::unique_ptr<LeechGameHud> hud;
    std::unique_ptr<HUD_HealthItem> auntBar;
    /// Owned, so the sound system cannot hand it to anyone else while we hold it.
    vorn::OwnedSound voice;
    int lastLine = 0;
    std::vector<kesh::Vec3f> jumpSpots;
    std::vector<kesh::Quat4f> jumpSpotOrientations;
    std::vector<vorn::AIPath*> leechPaths;
    kesh::Vec3f leechTarget{0, 0, 0};
    int numLevels = 0;
    int currentLevel = 0;
    float leechSpeed = 1.0f;
    float auntHealth = 0.0f;
    float auntMaxHealth = 0.0f;
    Aunt_LeechGame_Mission* aunt = nullptr;
};

/// The level: the stick moves the reticule and, pushed against a side, pans the camera group; any of four buttons
/// fires. It reports the loss once the aunt has no health left.
class LeechGameLevel : public GameLevel, public vorn::EffectDriver {
public:
    /// Pixels per tick at full stick.
    static constexpr float CURSORSPEED = 12.5f;
    /// Degrees of pan to either side.
    static constexpr float MAXHEADINGDELTA = 30.0f;
    /// How far the reticule goes either side of the middle, in pixels.
    static constexpr float kReticuleReachX = 300.0f;
    static constexpr int kTargetClass = 11;

    static std::unique_ptr<BaseLevel> factory(const char* name);

    explicit LeechGameLevel(const char* name);
    ~LeechGameLevel() override;

    /// Marks the save points, makes the controller and finds the popper and the camera group; no party, player camera
    /// or HUD panels.
    void start(const char* locator, bool keep) override;
    void onBeforeUpdate() override;
    bool wantControllerPaused() override;
    void updateTask() override;

    void getEffectCells(plim::CellSet* cells) const override;
    /// Input 0 is 1 while the reticule lies on a target.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;

    void processPuzzleInput();
    void checkCollision();

    Reticule reticule;
    float panHeading = 0.0f;
    bool fast = false;
    bool cameraRead = false;
    /// The active camera when the level first updated; null once it has gone.
    kesh::WeakPtr<vorn::Camera> camera;
    vorn::TransformNode* camGroup = nullptr;
    kesh::Vec3f popperPosition{0, 0, 0};
    vorn::GameStateVar launcher;
    bool onTarget = false;

private:
    void fire(const kesh::Vec3f& start, const kesh::Vec3f& ray);
};

}  // namespace game
