/*
 * Runs a piano rhythm game in which a song is played over several rounds, and too many misses
 * repeat the round. updateTask() steps the state: the panel flies in, the round is played and
 * judged, and then it is lost, passed or the last one. Waiting states hold until flyOnDone, which
 * a new panel flight clears and updateFlyOnDone() raises once the panel is idle. Button presses go
 * to the MidiPlayer for scoring and to the child's piano mission for the animation. The outcome
 * leaves through mini_mission_score, which holds the round number during play and -1 or -2 at the
 * end.
 */
#include "main/minigames/MenuDDRGame.h"

#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Dispatcher.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/FontResource.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/framework/GameController.h"
#include "main/framework/GameLoop.h"
#include "main/hud/InGameHUD.h"
#include "main/menus/MenuText.h"
#include "main/minigames/MiniGameTables.h"
#include "main/player/CSMessage.h"
#include "main/player/CSMessageRouter.h"
#include "main/player/SquadController.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

enum PanelInput {
    kFlyIn = kInputFlyDirection,
    kFlyInTrigger = kInputFlyTrigger,
    kInTime = kInputFree6,
    kMisses = kInputScrollDirection,
    kRound = kInputParameter,
};
constexpr float kFlyInPulse = 3.0f;

constexpr const char* kPanelEffect = "menus/pianogame/fx_piano_game";
constexpr const char* kPanelFont = "interface/hud/fonts/centuryschoolbook20b";
constexpr const char* kComplaints[] = {
    "loc/dialog/english/mrn_mareningame_103",
    "loc/dialog/english/mrn_mareningame_101",
};
// Press codes 8 to 11 are the four piano buttons, in the order of pianoButtons in
// handleController().
constexpr int kFirstPianoPress = 8;
constexpr int kTransitionTicks = 3;
constexpr float kMusicFadeSeconds = 1.0f;

/// The score and comment lines: key and default of each, in index order.
struct TextLine {
    const char* key;
    const char* text;
};
constexpr TextLine kScoreLines[] = {{"ready", "Ready to begin."}, {"bad", "You tune deaf?"},
                                    {"ok", "Work harder!"},       {"good", "Good."},
                                    {"great", "Excellent!!"},     {"gameover", "Game over."}};
constexpr TextLine kCommentLines[] = {{"ready", "Ready to begin."}, {"F", "Scoop over."},
                                      {"D", "Work harder!"},        {"C", "Good."},
                                      {"B", "Excellent!!"},         {"A", "Vellio alive!!"}};
// Positions in both tables above, which readTexts() copies in order; a line inserted before
// "gameover" would shift the second one.
enum TextIndex { kReadyLine = 0, kGameOverLine = 5 };

kesh::DebugOption& hudToggle() {
    static kesh::DebugOption s_toggle(" Turn Hud ON: ", 1, 0, 2);
    return s_toggle;
}

void setScore(float score) {
    vorn::GameStateVar::set("mini_mission_score", score);
}

bool newlyPressed(const kesh::ControllerState& pad, kesh::Button button) {
    return pad.buttons[button] > 0 && !pad.acknowledged[button];
}

}  // namespace

DDRBGItem::DDRBGItem(const char* effectName, plim::CellID cell, bool selectable, bool ignored)
    : MenuItemHUD(effectName, cell, selectable, ignored) {
    font = vorn::findResource<plim::FontResource>(kPanelFont);
    if (!font)
        font = vorn::ui::getDefaultFont();
}

DDRBGItem::~DDRBGItem() = default;

void DDRBGItem::getEffectIOArrayInput(vorn::EffectIOArray* effectInputs) const {
    // These three are pulses, cleared as they are copied. kInTime is not among them and keeps its
    // value until playRound() sets it again.
    copyAndClear(effectInputs, {kFlyIn, kMisses, kRound});
}

void DDRBGItem::setText(const char* line) {
    text = kesh::FString<kTextLength>(line);
}

void DDRBGItem::setComment(const char* line) {
    comment = kesh::FString<kTextLength>(line);
}

void DDRBGItem::setMiss(int misses) {
    setInput(kMisses, static_cast<float>(std::clamp(misses, 0, 5)));
}

void DDRBGItem::setRound(int round) {
    setInput(kRound, static_cast<float>(std::clamp(round, 1, MenuDDRGame::kRounds)));
}

void DDRBGItem::setInTime(bool inTime) {
    setInput(kInTime, inTime ? 1.0f : 0.0f);
}

void DDRBGItem::resetFlyIn() {
    setInput(kFlyIn, kFlyInPulse);
    setInput(kFlyInTrigger, 1.0f);
}

void DDRBGItem::explodenote(int type) {
    const vorn::TransformNode* target = findLocator("targetzone_loc");
    if (!target || !vorn::g_sim)
        return;
    // Types 1 to 3 pick from the table, so 2 gives the circle. Other values, such as 0 or 4, take
    // the square and do not index it.
    static constexpr int kButtons[] = {MusicNote::kTriangle, MusicNote::kCircle, MusicNote::kCross};
    const int button = type >= 1 && type <= 3 ? kButtons[type - 1] : MusicNote::kSquare;
    const kesh::Mat4f origin = target->getWorldTransform();
    vorn::EffectHandle once;
    once.init(MusicNote::hitEffect(button), plim::CellSet::of(menuCellID()), vorn::EffectFlag::StopOnRelease, nullptr,
              &origin, vorn::g_sim->menuScheduler, vorn::EffectHandle::kDefaultPriority);
}

// handleController() writes a hit state from outside, and the next update turns it into an
// animation and Striking. A press during Striking overwrites the state, so the new stroke cuts off
// the old one.
kesh::FrameResult MarenPlayingPianoMission::update() {
    switch (pianoState) {
    case Sit:
        play("piano/sit_idle", true);
        pianoState = Idle;
        break;
    case Idle: break;
    case HitA: play("piano/hit_a", false); break;
    case HitD: play("piano/hit_d", false); break;
    case HitC: play("piano/hit_c", false); break;
    case HitB: play("piano/hit_b", false); break;
    case Striking:
        if (dispatch && dispatch->animFinished()) {
            play("piano/sit_idle", true);
            pianoState = Idle;
        }
        break;
    case Leave: return kesh::FrameResult::Pop;
    }
    return kesh::FrameResult::Yield;
}

void MarenPlayingPianoMission::play(const char* anim, bool loop) {
    // Set before the critter is looked up, so that a hit is used up even when there is no child to
    // animate.
    if (!loop)
        pianoState = Striking;
    Critter* child = critter();
    if (!child)
        return;
    child->setAnim(critteranim::findOrAdd(anim), loop ? vorn::AnimFlag::Loop : vorn::AnimFlag::Restart);
}

void marenPlayingPianoMission(AIDispatch* dispatch, MenuDDRGame* game) {
    auto* mission = new MarenPlayingPianoMission;
    dispatch->push(mission);
    // The game passes presses and, at its end, Leave through this handle. It tests the handle
    // before each use, because the mission can be gone before the game is.
    game->pianoMission = mission;
}

MenuDDRGame::MenuDDRGame() : MenuTask("ddrgame") {
    hudToggle().set(0);
    // The texts have to be read before init(), because the panel made there shows the two ready
    // lines.
    readTexts();
    init();
    transitionCount = 0;
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->pauseTimerMission();
    state = State::FlyingOn;
    flyOnDone = false;
    vorn::DynamicMusic::stopMusic(0.0f);
}

MenuDDRGame::~MenuDDRGame() {
    hudToggle().set(1);
    panel.reset();
    // Leave makes the mission pop itself at its next update, which ends the wait of the child's
    // other behaviour.
    if (MarenPlayingPianoMission* mission = pianoMission.get())
        mission->pianoState = MarenPlayingPianoMission::Leave;
    pianoMission = nullptr;
    // startNextRound() stores the number of the round it starts, so with three rounds the score
    // goes to 1, then 2, and the last round has begun when it equals kRounds - 1. A win also needs
    // a state beyond Passed, which judgeRound() sets once that round is passed. The score is read
    // here because the next line overwrites it.
    const bool allPassed = vorn::GameStateVar("mini_mission_score").get() == static_cast<float>(kRounds - 1);
    setScore(state > State::Passed && allPassed ? -1.0f : -2.0f);
    player.clean();
}

void MenuDDRGame::readTexts() {
    const vorn::ConfigTable scores = tableOrEmpty("MusicGameScoreStrings");
    const vorn::ConfigTable comments = tableOrEmpty("MusicGameCommentStrings");
    // Each line falls back on its own default, so both lists get their six entries even from empty
    // tables, and the fixed indices stay in range.
    for (const TextLine& line : kScoreLines)
        scoreStrings.emplace_back(scores.getString(line.key, line.text));
    for (const TextLine& line : kCommentLines)
        commentStrings.emplace_back(comments.getString(line.key, line.text));
}

/// The controlled child sits down at the piano: her other behaviour waits until the piano mission has popped.
void MenuDDRGame::init() {
    // Comes before the search for the child: without a party or a controlled child the game still
    // runs, with nobody at the piano.
    loadMenuItems();
    const SquadController* party = SquadController::getController();
    auto* dispatch = party ? dynamic_cast<AIDispatch*>(party->getActiveControl()) : nullptr;
    if (!dispatch)
        return;
    const kesh::Dispatcher::ScopedSpawn scope(&dispatch->getDispatcher());
    // Has to come before the push, so that the piano mission is not suspended along with the
    // others.
    dispatch->getDispatcher().suspendAllThreads();
    marenPlayingPianoMission(dispatch, this);
}

void MenuDDRGame::loadMenuItems() {
    MenuTask::loadMenuItems();
    panel = std::make_unique<DDRBGItem>(kPanelEffect, menuCellID(), true, true);
    panel->load(MenuItemDirection::FlyOn, {0, 0, 0});
    panel->select(0, true, false);
    panel->setText(scoreStrings[kReadyLine].c_str());
    panel->setComment(commentStrings[kReadyLine].c_str());
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->flyoff();
}

void MenuDDRGame::unloadMenuItems() {
    panel.reset();
}

void MenuDDRGame::updateTask() {
    switch (state) {
    case State::FlyingOn:
        if (flyOnDone)
            startPiano();
        break;
    case State::Playing: playRound(); break;
    case State::Judging: judgeRound(); break;
    case State::Lost:
        if (flyOnDone)
            restartRound();
        break;
    case State::Passed:
        if (flyOnDone)
            startNextRound();
        break;
    case State::GameOver:
        if (flyOnDone) {
            sendPimPackMessage("pmg_done");
            pendingTransition = MenuResult::Leave;
            state = State::Finished;
        }
        break;
    case State::Finished: break;
    }
    // The base task runs in every state and after the step, so a pendingTransition set above is
    // there for it in the same tick.
    MenuTask::updateTask();
}

void MenuDDRGame::startPiano() {
    sendPimPackMessage("pmg_start");
    state = State::Playing;
    // The song is read only here; retries and later rounds reuse it and reset the player.
    player.readLua(kSong);
    player.mapchord(0);
    player.beginPlaySong();
}

void MenuDDRGame::playRound() {
    const int misses = player.getMissed();
    // The panel is told of a count only when it changes, and a zero is noted but not passed on.
    if (static_cast<float>(misses) != lastMisses) {
        lastMisses = static_cast<float>(misses);
        if (misses != 0)
            panel->setMiss(misses);
    }
    if (misses > kAllowedMisses)
        loseRound();
    // On while the note is early or late by no more than the tolerance.
    panel->setInTime(player.hasNoteInPlay() && std::fabs(player.noteInPlayError()) <= MidiPlayer::tolerance());
    if (player.state == MidiPlayer::Stopped) {
        state = State::Judging;
        panel->setText(scoreStrings[kGameOverLine].c_str());
    }
}

/// The song keeps running under the panel's fly-in; the round restarts once the panel is in.
void MenuDDRGame::loseRound() {
    sendPimPackMessage("pmg_loser");
    state = State::Lost;
    flyOnDone = false;
    transitionCount = 0;
    panel->resetFlyIn();
}

void MenuDDRGame::judgeRound() {
    // playRound() has its own test, but if the song stops in the very tick in which the limit is
    // passed, Judging replaces Lost. This test then sends the round back to Lost and keeps it from
    // passing.
    if (player.getMissed() > kAllowedMisses)
        return loseRound();
    sendPimPackMessage("pmg_clap");
    if (player.round == kRounds - 1) {
        state = State::GameOver;
        flyOff(MenuItemDirection::FlyOff);
        return;
    }
    state = State::Passed;
    flyOnDone = false;
    transitionCount = 0;
    // The panel gets the number of the coming round, 1 after round 0, while player.round itself
    // goes up in startNextRound(), once the panel is in.
    panel->setRound(player.round + 1);
    panel->resetFlyIn();
}

void MenuDDRGame::restartRound() {
    playRandomDialogLine(kComplaints);
    lastMisses = 0.0f;
    // The song has run on since the loss, so the player is stopped and its flags and misses are
    // cleared before it begins again. Misses left over would lose the new try at once. Round and
    // tempo stay as they are.
    player.state = MidiPlayer::Stopped;
    player.clearNoteHasBeenPlayedFlag();
    player.misses = 0.0f;
    player.beginPlaySong();
    state = State::Playing;
}

void MenuDDRGame::startNextRound() {
    // Raised first, because the stored score and the tempo are both taken from the new number.
    ++player.round;
    setScore(static_cast<float>(player.round));
    player.tempo = MidiPlayer::tempoOfRound(player.round);
    player.resetLevel();
    state = State::Playing;
}

MenuResult MenuDDRGame::handleController(float, int port) {
    const kesh::ControllerState& pad = getGameController();
    if (!pad.connected)
        return MenuResult::Stay;
    const kesh::Button pianoButtons[4] = {BUTTON_MENU_1, BUTTON_MENU_2, BUTTON_MENU_3, BUTTON_MENU_4};
    MenuResult result = MenuResult::Stay;
    // There is no early exit: two keys pressed in one tick are both scored, while the mission
    // keeps only the later one. Pause and Menu are tested afterwards, so their result replaces
    // that of a piano key.
    for (int i = 0; i < 4; ++i) {
        if (!newlyPressed(pad, pianoButtons[i]))
            continue;
        result = handleButtonPress(static_cast<ButtonPress>(kFirstPianoPress + i), port);
        // Relies on the four hit states being consecutive and in the order of pianoButtons.
        if (MarenPlayingPianoMission* mission = pianoMission.get())
            mission->pianoState = MarenPlayingPianoMission::HitA + i;
    }
    if (newlyPressed(pad, BUTTON_PAUSE))
        result = handleButtonPress(ButtonPress::Pause, port);
    if (newlyPressed(pad, BUTTON_MENU))
        result = handleButtonPress(ButtonPress::Menu, port);
    return result;
}

MenuResult MenuDDRGame::handleButtonPress(ButtonPress press, int port) {
    const MenuResult result = MenuTask::handleButtonPress(press, port);
    // With the controller pulled, only the base class handles the press; not even Menu gets
    // further.
    if (controllerPulled)
        return result;
    const int code = static_cast<int>(press);
    if (press == ButtonPress::Menu) {
        sendPimPackMessage("pmg_done");
        player.cleanNotes();
        flyOff(MenuItemDirection::FlyOff);
        vorn::DynamicMusic::stopMusic(kMusicFadeSeconds);
        vorn::GameStateVar::set("minigame_mission_launcher", 0.0f);
        // Replaces the round number, so that the destructor does not take leaving in the last
        // round for a win, although the state is GameOver here too.
        setScore(-2.0f);
        state = State::GameOver;
        return MenuResult::Leave;
    }
    if (code >= kFirstPianoPress && code < kFirstPianoPress + 4)
        pressPianoButton(code);
    return result;
}

/// A press that does not hit the note in play sounds wrong and, if the note was not judged yet, misses it.
void MenuDDRGame::pressPianoButton(int press) {
    // The right button at the wrong time does not end here: a score of 0 or less falls through,
    // and the press is treated as a wrong note like that of another button.
    if (player.getButton(press)) {
        const float error = player.playSong_Wav(-1);
        if (player.calculateScore(error) > 0) {
            player.hideCurrentNote();
            return;
        }
    }
    player.playSong_Wav(press);
    player.calculateScore(MidiPlayer::kWrongNote);
}

bool MenuDDRGame::readyToTransition() {
    // Each call counts. The first three say no whatever the panel does; from the fourth on, an
    // idle panel or none at all says yes.
    return ++transitionCount > kTransitionTicks && (!panel || panel->isIdle());
}

void MenuDDRGame::flyOff(MenuItemDirection direction) {
    // Both are cleared so that values left from the last flight cannot end this one early. The
    // panel must exist when this is called.
    flyOnDone = false;
    transitionCount = 0;
    MenuTask::flyOff(direction);
    panel->flyOff(direction);
}

void MenuDDRGame::resetFlyOff() {
    flyOnDone = false;
    transitionCount = 0;
    panel->resetFlyIn();
}

void MenuDDRGame::updateFlyOnDone() {
    // Without a panel this stays false, and the states that wait for it do not move on.
    flyOnDone = panel && panel->isIdle();
}

void MenuDDRGame::renderMenu() {
    vorn::ui::setupTransform();
    vorn::ui::setOrigin(vorn::ui::Anchor::Center, {1, 1});
    // Notes are drawn in Playing only, so after a loss the song runs on unseen until the retry.
    if (state == State::Playing)
        player.render();
    if (panel)
        panel->render();
}

void MenuDDRGame::sendPimPackMessage(const char* name) {
    const SquadController* party = SquadController::getController();
    // Without a party or a pack critter the message is dropped and the game goes on as usual.
    if (Critter* pack = party ? party->getPackCritter() : nullptr)
        CSMessageRouter::sendMessage(pack, CSNotifyMessage(nullptr, name), 0.0f);
}

}  // namespace game
