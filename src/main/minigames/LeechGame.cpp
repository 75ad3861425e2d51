/*
 * Runs the leech minigame, in which the player defends the aunt by shooting peppermints. The level
 * turns the pad into a reticule position and a camera pan before each update, then casts a ray
 * through the reticule and fires along it. A single controller, made in start() and deleted with
 * the level, holds the aunt's health, her voice, the HUD pieces and the start spots and paths for
 * the critters. Bites lower the health there; the level reads it on each update and records the
 * loss when it reaches 0.
 */
#include "main/minigames/LeechGame.h"

#include "elem/gorel/Device.h"
#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/util/FString.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/devtools/CheatHandler.h"
#include "main/framework/GameController.h"
#include "main/hud/InGameHUD.h"
#include "main/levels/LevelType.h"
#include "main/menus/MenuPause.h"
#include "main/minigames/LeechMissions.h"
#include "main/minigames/ShootingGallery.h"
#include "main/player/Targeter.h"

#include <algorithm>
#include <array>

namespace game {
namespace {

// Lets the level be created by name through the factory.
const LevelType s_levelType("LeechGameLevel", LeechGameLevel::factory);

constexpr char kIgnoreController[] = "ignoreController";
constexpr char kCompletedRound[] = "completed_round";
constexpr char kConfigTable[] = "LeechMiniGame";
constexpr char kCamGroup[] = "animCamGroup";
constexpr char kPopperLocator[] = "popperlocator";
constexpr char kLeechTarget[] = "leech_target";

constexpr float kDefaultAuntHealth = 5.0f;
constexpr int kDefaultLevels = 3;
constexpr float kDefaultLeechSpeed = 1.0f;

/// Below this squared stick deflection a reticule at the edge does not pan.
constexpr float kPanDeadZoneSq = 0.04f;
/// The camera group turns about its up axis.
constexpr int kCamGroupHeadingInput = vorn::TransformNode::RotateZ;
static_assert(kCamGroupHeadingInput == 6);

constexpr int kShotLifetime = 120;

// Game state variables hold floats, so the round is cut to a whole number before it is compared or
// switched on.
int completedRound() {
    return kesh::truncateTo<int>(vorn::GameStateVar(kCompletedRound).get());
}

// Null covers three cases alike: no simulation, no node of that name, or a node that is not a
// transform.
vorn::TransformNode* findTransform(const char* name) {
    vorn::Node* node = vorn::g_sim ? vorn::g_sim->getNodeByName(name) : nullptr;
    return node ? node->isTransformNode() : nullptr;
}

}  // namespace

AuntLine chooseBiteLine(int draw, int& lastLine, bool lastPoint) {
    if (lastPoint)
        return AuntLine::LastBite26;
    // The same cry twice in a row moves on to the next one.
    const int chosen = draw < 2 && lastLine == draw ? draw + 1 : std::clamp(draw, 0, 2);
    lastLine = chosen;
    return std::array{AuntLine::Bite14, AuntLine::Bite16, AuntLine::Bite18}[chosen];
}

// Silence is a regular outcome. With no round completed only a draw of 2 speaks; after one round,
// 1 and 2 do; after two rounds, every draw from 0 to 2 does.
std::optional<AuntLine> chooseIdleLine(int draw, int completedRound) {
    switch (draw) {
    case 0: return completedRound == 2 ? std::optional(AuntLine::Idle24) : std::nullopt;
    case 1: return completedRound != 0 ? std::optional(AuntLine::Idle20) : std::nullopt;
    case 2: return AuntLine::Idle22;
    default: return std::nullopt;
    }
}

// Later rounds open up more spots; the upper bound of irand() is not included. Round 0 uses spots
// 0 and 1, round 1 spots 0 to 3. After that the lower bound is itself drawn from 0 to 2, which
// favours the far spots: spot 5 comes up about one time in five, spot 0 only one in 18. With 3
// spots, a drawn 5 becomes 2. Without spots the result is -1, which callers must check.
int pickStartSpot(int completedRound, int spotCount) {
    if (spotCount <= 0)
        return -1;
    int index = 0;
    switch (completedRound) {
    case 0: index = kesh::irand(0, 2); break;
    case 1: index = kesh::irand(0, 4); break;
    default: index = kesh::irand(kesh::irand(0, 3), 6); break;
    }
    // The rounds reach up to the sixth spot; a pond with fewer keeps to those it has.
    return std::min(index, spotCount - 1);
}

// The HUD element.

LeechGameHud::LeechGameHud(const char* effectName, plim::CellID cell, bool selectable, bool ignored)
    : MenuItemHUD(effectName, cell, selectable, ignored) {}

void LeechGameHud::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    copyAndClear(array, {0});
}

void LeechGameHud::setstate(int value) {
    state = value;
    // The effect reads its inputs as floats, so the state is mirrored in the first one; both have
    // to change together.
    inputs[0] = static_cast<float>(value);
}

// The controller.

LeechMissionController* LeechMissionController::getLeechMissionController() {
    // Created on first use, so a call after clean() would build a new controller along with its
    // HUD pieces.
    if (!lmcontroller)
        lmcontroller = new LeechMissionController;
    return lmcontroller;
}

void LeechMissionController::clean() {
    // The destructor clears the static pointer, so a repeated call deletes null and does nothing.
    delete lmcontroller;
}

LeechMissionController::LeechMissionController() {
    if (const vorn::TransformNode* target = findTransform(kLeechTarget))
        leechTarget = target->getWorldTransform().translation();
    findJumpSpots();
    for (int i = 0; i < kPathCount; ++i) {
        const auto name = kesh::FString<32>::formatted("leechpath%d", i);
        // A gap in the path numbers is skipped, unlike in findJumpSpots(), where a missing number
        // ends the search.
        if (vorn::AIPath* path = vorn::AIPath::find(name.c_str()))
            leechPaths.push_back(path);
    }
    readConfig();

    hud = std::make_unique<LeechGameHud>(LeechGameHud::kEffect, hudCellID(), true, true);
    hud->load(MenuItemDirection::FlyOn, {0, 0, 0});
    auntBar = std::make_unique<HUD_HealthItem>(kAuntBarEffect, hudCellID(), kAuntBarMaximum, true, true);
    auntBar->load(MenuItemDirection::FlyOn, {0, 0, 0});
    // The bar starts full whatever health the configuration gives, since it shows a share of the
    // maximum and not bites.
    auntBar->updateHealth(kAuntBarMaximum, false);
    if (InGame_HUD* inGame = InGame_HUD::getGlobalInGameHUD())
        inGame->makeBoatMeter();
}

LeechMissionController::~LeechMissionController() {
    hud.reset();
    auntBar.reset();
    if (InGame_HUD* inGame = InGame_HUD::getGlobalInGameHUD())
        inGame->killBoatMeter();
    voice.reset();
    // Clears the pointer only if it refers to this instance, so that another controller would stay
    // reachable.
    if (lmcontroller == this)
        lmcontroller = nullptr;
}

// Fills two lists in step: pickStartPoint() uses one index for both, so a position must never be
// added without its orientation. The search ends at the first missing name: with jumpspot_0,
// jumpspot_1 and jumpspot_3 only two spots are found. A node of the wrong kind is passed over,
// after which list indices no longer match the numbers in the names.
void LeechMissionController::findJumpSpots() {
    vorn::Sim* sim = vorn::g_sim;
    for (int i = 0; sim && i < kMaxJumpSpots; ++i) {
        const auto name = kesh::FString<32>::formatted("jumpspot_%d", i);
        vorn::Node* node = sim->getNodeByName(name.c_str());
        if (!node)
            break;
        const vorn::TransformNode* spot = node->isTransformNode();
        if (!spot)
            continue;
        const kesh::Mat4f& matrix = spot->getWorldTransform();
        jumpSpots.push_back(matrix.translation());
        jumpSpotOrientations.push_back(kesh::Quat4f::fromMatrix(matrix));
    }
}

void LeechMissionController::readConfig() {
    vorn::ConfigTable table;
    const bool found = table.findTable(kConfigTable);
    auntHealth = found ? table.getFloat("aunt_health", kDefaultAuntHealth) : kDefaultAuntHealth;
    // The starting health is kept as the full mark against which biteAunt() scales the bar.
    auntMaxHealth = auntHealth;
    numLevels = found ? table.getInt("numlevels", kDefaultLevels) : kDefaultLevels;
    currentLevel = 0;
    setupLevel();
}

void LeechMissionController::setupLevel() {
    // Past the last level the speed of the previous one stays in force.
    if (currentLevel >= numLevels)
        return;
    vorn::ConfigTable table;
    const auto level = kesh::FString<32>::formatted("LMGlevel_%d", currentLevel);
    // Set first, so that a missing table or level entry leaves the default and not the speed of
    // the level before.
    leechSpeed = kDefaultLeechSpeed;
    if (table.findTable(kConfigTable) && table.findSubTable(level.c_str()))
        leechSpeed = table.getFloat("leechspeed", kDefaultLeechSpeed);
}

void LeechMissionController::updateAuntHealthBar() {
    if (auntBar)
        auntBar->update();
}

const char* LeechMissionController::lineName(AuntLine line) {
    switch (line) {
    case AuntLine::Bite14: return "loc/dialog/english/qen_aqingame_14";
    case AuntLine::Bite16: return "loc/dialog/english/qen_aqingame_16";
    case AuntLine::Bite18: return "loc/dialog/english/qen_aqingame_18";
    case AuntLine::LastBite26: return "loc/dialog/english/qen_aqingame_26";
    case AuntLine::Idle20: return "loc/dialog/english/qen_aqingame_20";
    case AuntLine::Idle22: return "loc/dialog/english/qen_aqingame_22";
    case AuntLine::Idle24: return "loc/dialog/english/qen_aqingame_24";
    }
    return "";
}

void LeechMissionController::say(AuntLine line) {
    // The finished line goes back to the pool before the next takes its place.
    voice.reset();
    const auto* data = vorn::findResource<plim::SoundDataResource>(lineName(line));
    // A line without a sound resource leaves voice empty, and the aunt stays silent.
    voice.reset(data ? vorn::Sound::make(data, plim::MixingChannel::DialogChannel) : nullptr);
    if (voice)
        voice->play();
}

void LeechMissionController::biteAunt() {
    // A bite counts only if the aunt's critter accepts it through playouch(); otherwise health,
    // bar and voice all stay as they are.
    if (!aunt || !aunt->playouch())
        return;
    if (auntHealth > 0.0f) {
        // A fractional health would otherwise step past 0 and never report the loss.
        auntHealth = std::max(0.0f, auntHealth - 1.0f);
        // The health is scaled to the bar's range: with a maximum of 5, the first bite leaves 4/5
        // of the bar. The test avoids a division by 0.
        if (auntBar)
            auntBar->updateHealth(auntMaxHealth > 0.0f ? auntHealth * kAuntBarMaximum / auntMaxHealth : 0.0f, true);
        if (isSpeaking())
            voice.reset();
    }
    // Comes after the health is lowered, so that the bite that takes the last point already gets
    // the last-bite line.
    say(chooseBiteLine(static_cast<int>(kesh::irand(3)), lastLine, auntHealth <= 0.0f));
}

void LeechMissionController::playAQRandVO() {
    // Idle chatter waits for any line in progress, whereas a bite cuts it short.
    if (isSpeaking())
        return;
    if (const std::optional<AuntLine> line = chooseIdleLine(static_cast<int>(kesh::irand(3)), completedRound()))
        say(*line);
}

void LeechMissionController::pickStartPoint(Critter* critter) {
    const int index = pickStartSpot(completedRound(), static_cast<int>(jumpSpots.size()));
    // Without a critter or a spot nothing is moved.
    if (critter && index >= 0)
        critter->warp(jumpSpots[index], jumpSpotOrientations[index], critter->getCell());
}

vorn::AIPath* LeechMissionController::pickPath() const {
    if (leechPaths.empty())
        return nullptr;
    // The upper bound is not included, so with 3 paths the index runs from 0 to 2.
    return leechPaths[kesh::irand(0, static_cast<int>(leechPaths.size()))];
}

// The level.

std::unique_ptr<BaseLevel> LeechGameLevel::factory(const char* name) {
    return std::make_unique<LeechGameLevel>(name);
}

LeechGameLevel::LeechGameLevel(const char* name) : GameLevel(name), launcher(kMiniGameLauncher) {
    // Overwrites the score of an earlier game at once, so that an old loss is not read as the
    // result of this one.
    vorn::GameStateVar::set(kMiniMissionScore, kScoreStarted);
}

LeechGameLevel::~LeechGameLevel() {
    // The controller is a heap singleton that the level does not hold as a member, so it has to be
    // deleted explicitly.
    LeechMissionController::clean();
    reticule.stop();
}

void LeechGameLevel::start(const char*, bool) {
    markSavePoints();
    panHeading = 0.0f;
    LeechMissionController::make();
    if (const vorn::TransformNode* popper = findTransform(kPopperLocator))
        popperPosition = popper->getWorldTransform().translation();
    vorn::NodeGraph* graph = vorn::g_sim->levelGraph;
    vorn::Node* group = graph ? graph->getGlobalNode(kCamGroup) : nullptr;
    // Null when the group is missing or is not a transform; panning then still tracks its heading
    // but turns nothing.
    camGroup = group ? group->isTransformNode() : nullptr;
}

void LeechGameLevel::onBeforeUpdate() {
    vorn::Sim& sim = *vorn::g_sim;
    // The camera is looked up once, at the first update, and kept. If none is active then,
    // checkCollision() returns early from that point on, with neither aiming nor firing.
    if (!cameraRead) {
        camera = sim.cameraStack ? sim.cameraStack->getActiveCamera() : nullptr;
        cameraRead = true;
    }
    // While the game is paused or a cheat is being entered, reticule and camera hold still.
    if (!wantGamePaused() && !cheatHandler->cheatingActive())
        processPuzzleInput();
}

bool LeechGameLevel::wantControllerPaused() {
    vorn::HelpTextManager* helpText = vorn::g_sim->helpText.get();
    return (helpText && helpText->wantControllerPaused()) || switchPending ||
           vorn::GameStateVar(kIgnoreController).get() != 0.0f;
}

void LeechGameLevel::processPuzzleInput() {
    vorn::Sim& sim = *vorn::g_sim;
    kesh::ControllerState& pad = getGameController();
    // A simulation without a fader counts as fully faded in, so pausing still works there.
    const bool faded = !sim.fader || sim.fader->fadeComplete();
    if (!isMenuPresent() && faded && vorn::GameStateVar(kIgnoreController).get() == 0.0f &&
        pad.buttons[BUTTON_PAUSE] > 0.0f && !pad.acknowledged[BUTTON_PAUSE] && pad.buttons[BUTTON_CHEAT] <= 0.0f) {
        // Marks the press as used, so that a button held down does not open another menu on the
        // next update.
        pad.acknowledged[BUTTON_PAUSE] = true;
        pushNewMenu(std::make_unique<MenuPause>(false));
    }
    fast = pad.isDown(BUTTON_CAMERA_RESET) || pad.isDown(BUTTON_CAMERA_RESET2);
    const float speed = fast ? 2 * CURSORSPEED : CURSORSPEED;

    const float stickX = pad.mainStick.x;
    const float delta = stickX * speed;
    // The reticule moves first and the camera pans only once it is at its limit, so small
    // corrections do not turn the view.
    reticule.x = moveClamped(reticule.x, delta, kReticuleReachX);
    const float towardEdge = delta >= 0.0f ? 1.0f : -1.0f;
    // True only when the stick pushes outwards at the edge: at the left limit a negative delta
    // makes both factors negative and the product reaches the limit. Pushing back inwards gives a
    // negative product and no pan.
    if (reticule.x * towardEdge >= kReticuleReachX) {
        // The squared limit of 0.04 is a deflection of 0.2 to either side. It also covers a stick
        // at rest, which can get here while the reticule sits at the right edge.
        if (stickX * stickX > kPanDeadZoneSq)
            panHeading -= stickX;
        panHeading = std::clamp(panHeading, -MAXHEADINGDELTA, MAXHEADINGDELTA);
        // The heading is kept in degrees and the node takes radians: 45 becomes about 0.785.
        if (camGroup)
            camGroup->setInputAttr(kCamGroupHeadingInput, panHeading * kesh::kPi / 180.0f);
    }
    // Vertically the reticule stops at half the height of the update buffer, and the camera does
    // not tilt.
    reticule.y = moveClamped(reticule.y, pad.mainStick.y * speed, gorel::getUpdateBufferSize().y / 2);
}

void LeechGameLevel::updateTask() {
    GameLevel::updateTask();
    checkCollision();
    LeechMissionController* controller = LeechMissionController::getLeechMissionController();
    controller->updateAuntHealthBar();
    // Runs after the base update and the shot, so a bite landed during the base update counts in
    // the same tick. The score is written again on each later tick while the health stays at 0.
    if (controller->getAuntHealth() <= 0.0f)
        vorn::GameStateVar::set(kMiniMissionScore, kScoreLost);
}

void LeechGameLevel::checkCollision() {
    const vorn::Camera* eye = camera.get();
    if (!eye)
        return;
    const kesh::Vec3f start = eye->getPos();
    // Normalized before scaling, so the ray has the same reach wherever the reticule stands on the
    // screen.
    const kesh::Vec3f ray = Reticule::aimDirection(eye, reticule.x, reticule.y).normalized() * Reticule::kRayLength;
    Targeter* targeter = Targeter::getGlobalTargeter();
    // Without a targeter the class is 0 and the reticule can still be moved and fired.
    const int targetClass = targeter ? targeter->classifyRayTarget(start, start + ray, nullptr) : 0;
    reticule.show(this);
    onTarget = targetClass == kTargetClass;

    kesh::ControllerState& controller = getGameController();
    for (kesh::Button button : fireButtons()) {
        if (controller.isDown(button) && !controller.acknowledged[button]) {
            fire(start, ray);
            // One shot per update, even when several fire buttons go down together.
            break;
        }
    }
    // Has to follow the loop: acknowledging first would suppress the shot, and not acknowledging
    // at all would fire on each update while a button is held.
    controller.acknowledgeAll();
}

// The camera must be present, which checkCollision() has made sure of. The shot has two starting
// points: origin is the popper's place in the scene, while start and ray run from the camera
// through the reticule.
void LeechGameLevel::fire(const kesh::Vec3f& start, const kesh::Vec3f& ray) {
    vorn::Camera* eye = camera.get();
    firePeppermint({.origin = popperPosition,
                    .cell = eye->getCellId(),
                    .start = start,
                    .ray = ray,
                    .asker = vorn::g_sim->activePlayer,
                    .owner = eye,
                    .lifetime = kShotLifetime});
}

void LeechGameLevel::getEffectCells(plim::CellSet* cells) const {
    *cells = plim::CellSet::of(hudCellID());
}

void LeechGameLevel::getEffectIOArrayInput(vorn::EffectIOArray* inputs) const {
    // Zeroes all the inputs first, so that only the on-target flag in slot 0 carries a value.
    inputs->fill(0.0f);
    (*inputs)[0] = onTarget ? 1.0f : 0.0f;
}

}  // namespace game
