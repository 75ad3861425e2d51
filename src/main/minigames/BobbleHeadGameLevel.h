// The bobble-head game: a thrower throws at a target when the player presses a button, and hits when the head on
// the HUD's meter is inside its red zone. Every third hit moves the target on; after nine it reaches its last stage.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/ai/AIMission.h"
#include "main/levels/GameLevel.h"

#include <array>
#include <memory>

namespace plim {
struct SoundDataResource;
}

namespace game {

class BobbleHeadMeter;

/// The target: its stage goes up by one at every third hit, and each stage plays its move once and then idles.
class TrackSwitchMission : public AIMission, public kesh::Weakable {
public:
    static constexpr int kUnregistered = -1;
    static constexpr int kLastStage = 7;
    static constexpr float kFinishedScore = 11.0f;

    kesh::FrameResult update() override;
    /// Counts a hit, and moves the stage on at every third.
    void hit();

    int stage = kUnregistered;
    int hits = 0;

private:
    void idle(const char* anim);
    kesh::FrameResult playOnce(const char* anim, int next);
};

/// The thrower: waits for a press, asks the level whether the head was in the zone, and throws a hit or a miss.
class BobbleHeadMission : public AIMission {
public:
    enum State : int { Ready = 0, Waiting = 1, Throwing = 2, Recoiling = 3, Missing = 4, Hitting = 5, Missed = 6 };

    BobbleHeadMission();
    kesh::FrameResult update() override;
    void playHitSound();
    void playMissSound();
    /// The throw or recoil of `round`: three rounds to each of three sets ("fire_hit", "fire_hit_2", "fire_hit_3");
    /// later rounds keep the last set, so that the thrower always has an animation to wait for.
    static kesh::FString<32> throwAnim(const char* base, int round);

    float score = 0.0f;
    int lastLine = 0;

private:
    void waitForPress(class BobbleHeadGameLevel* level);
    void throwAtTarget(BobbleHeadGameLevel* level);
    void recoil(BobbleHeadGameLevel* level);
    void miss(BobbleHeadGameLevel* level);
    void play(const char* anim, bool loop);
    void speak(const std::array<const plim::SoundDataResource*, 3>& lines, int oneIn);

    std::array<const plim::SoundDataResource*, 3> hitLines{};
    std::array<const plim::SoundDataResource*, 3> missLines{};
};

class BobbleHeadGameLevel : public GameLevel {
public:
    /// Rounds past the last of these reuse the throws of the last three.
    static constexpr int kAnimatedRounds = 9;

    static std::unique_ptr<BaseLevel> factory(const char* name);

    explicit BobbleHeadGameLevel(const char* name);
    ~BobbleHeadGameLevel() override;

    /// Marks the save points and makes the meter; the party and the HUD's panels are not made.
    void start(const char* locator, bool keep) override;
    void updateTask() override;
    bool wantControllerPaused() override;
    void onBeforeUpdate() override;
    BobbleHeadGameLevel* isBobbleHeadGameLevel() override { return this; }

    void setupLevel();
    void newLevel();
    float getScore() const;
    void hit(bool hit);
    void setTransition(bool on) { inTransition = on; }
    bool isTransition() const;
    void processPuzzleInput() {}
    void registerTrackSwitch(TrackSwitchMission* mission) { trackSwitch = mission; }

    int getRound() const { return round; }
    BobbleHeadMeter* getMeter() const { return meter; }
    TrackSwitchMission* getTrackSwitch() const { return trackSwitch.get(); }

private:
    /// The marker's speed and the zone's centre of the current round.
    void applyRound();

    kesh::WeakPtr<TrackSwitchMission> trackSwitch;
    BobbleHeadMeter* meter = nullptr;  ///< owned by the HUD
    vorn::GameStateVar launcher{"minigame_mission_launcher"};
    int round = 0;
    bool inTransition = false;
};

}  // namespace game
