// The wedding boss: Grusk pops up at groups of locators, peeks, and then waves (the only time he can be hit), looks
// round and moves, or vanishes and shows up elsewhere. Every third point of health lost advances the battle, and the
// boss meter shows his health from his first update until he goes.
#pragma once

#include "main/ai/AIMission.h"

#include <array>
#include <string>

namespace vorn {
struct Message;
}

namespace game {

class AIGruskBossMission : public AIMission {
public:
    enum class State { Start = 0, Choose = 1, Hit = 2, Move = 3 };
    static constexpr int kLocatorSets = 5;

    AIGruskBossMission() = default;
    /// Takes the boss meter away: the level ends the battle by removing him.
    ~AIGruskBossMission() override;

    kesh::FrameResult update() override;
    /// "ouch" starts the hit reaction; every exception is taken, so what runs above is discarded.
    bool handleException(const char* name) override;

    /// Seconds of one wave: longest at battle state 0, shortest at 5.
    float calcWaveTime() const;
    /// The chance of a wave at the current battle state; 1 at state 0.
    float waveChance() const;

    State getState() const { return state; }
    int getBattleState() const { return battleState; }
    int getSet() const { return set; }

private:
    kesh::FrameResult relocate(Critter& self);
    kesh::FrameResult choose(Critter& self);
    kesh::FrameResult hit(Critter& self);
    /// "<prefix of the current set>_<suffix>", cut to 49 characters.
    std::string animName(const char* suffix) const;
    void pushAnim(const char* suffix, bool loop, bool wait);
    void setHittable(Critter& self, bool hittable);

    State state = State::Start;
    int battleState = 0;
    std::array<std::string, kLocatorSets> prefixes;
    std::array<int, kLocatorSets> setSizes{};
    float waitInvisibleTime = 3.0f;
    int set = 0;
    float meterMaximum = 0;  ///< his health at the start; 0 until the meter shows
};

/// Raises "ouch" on its own thread: the hit reaches the boss's suspended main thread.
class AIGruskBossResponseMission : public AIMission {
public:
    kesh::FrameResult update() override;
};

/// Keeps the boss invisible for a time, then shows him again.
class WaitInvisibleMission : public AIMission {
public:
    explicit WaitInvisibleMission(float seconds) : timeLeft(seconds) {}
    kesh::FrameResult update() override;

private:
    float timeLeft;
};

/// "grusk_boss"; the argument text is ignored.
void aiGruskBossMission(AIDispatch* dispatch, const char* args);
void aiGruskBossMessageHandler(AIDispatch* dispatch, const vorn::Message& message);
void aiGruskBossResponseMission(AIDispatch* dispatch);
void waitInvisibleMission(AIDispatch* dispatch, float seconds);

}  // namespace game
