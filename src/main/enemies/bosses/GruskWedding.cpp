/*
 * Runs the boss as a state machine on a stack of short missions: update() acts on the current
 * state and pushes animations, waits and warps, and is reached again once those have run. The
 * mission pushed last runs first, so sequences are pushed in reverse. A damage message lowers the
 * health and pushes a response that raises "ouch", which handleException turns into the Hit state.
 * Battle progress is kept both in the mission and in a game state variable, from which a new
 * mission picks it up.
 */
#include "main/enemies/bosses/GruskWedding.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/MovementMissions.h"
#include "main/enemies/BossMeter.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/objects/WorldQueries.h"

#include <algorithm>
#include <cstdio>

namespace game {

using kesh::FrameResult;

namespace {

constexpr std::size_t kMaxAnimName = 49;
constexpr float kMoveChance = 0.3f;
constexpr float kWaveSteps = 5.0f;

// Built on first use, so any caller finds it constructed whatever the order of static
// initialisation.
vorn::GameStateVar& s_gruskState() {
    static vorn::GameStateVar state("gruskBattleState");
    return state;
}

}  // namespace

std::string AIGruskBossMission::animName(const char* suffix) const {
    std::string name = prefixes[set] + "_" + suffix;
    if (name.size() > kMaxAnimName)
        name.resize(kMaxAnimName);
    return name;
}

void AIGruskBossMission::pushAnim(const char* suffix, bool loop, bool wait) {
    startAnimMission(dispatch, animName(suffix).c_str(), {.loop = loop, .wait = wait});
}

void AIGruskBossMission::setHittable(Critter& self, bool hittable) {
    self.targetable = hittable;
    self.invulnerable = !hittable;
    self.flashEnabled = true;
}

float AIGruskBossMission::waveChance() const {
    const vorn::ConfigTable& table = dispatch->getSpecies().configTable;
    const float minimum = table.getFloat("minWaveProb", 0.1f);
    const float maximum = table.getFloat("maxWaveProb", 0.2f);
    // Before the first advance he always waves.
    if (battleState == 0)
        return 1.0f;
    // The extra chance shrinks as the battle advances: with the defaults 0.1 and 0.2, state 1
    // gives 0.2, state 2 gives 0.15 and state 4 gives 0.125.
    return minimum + (maximum - minimum) / static_cast<float>(battleState);
}

float AIGruskBossMission::calcWaveTime() const {
    const vorn::ConfigTable& table = dispatch->getSpecies().configTable;
    const float minimum = table.getFloat("minWaitTime", 1.0f);
    const float maximum = table.getFloat("maxWaitTime", 4.0f);
    // Falls in a straight line: with the defaults 1 and 4, state 0 gives 4 seconds, state 2 gives
    // 1 + 3 * 0.6 = 2.8, and state 5 gives 1.
    return minimum + (maximum - minimum) * (1 - static_cast<float>(battleState) / kWaveSteps);
}

AIGruskBossMission::~AIGruskBossMission() {
    if (meterMaximum > 0)
        BossMeter::hide(meterMaximum);
}

FrameResult AIGruskBossMission::update() {
    Critter* self = critter();
    if (!self)
        return FrameResult::Yield;
    if (meterMaximum > 0)
        BossMeter::update(static_cast<float>(self->getHealth()), false);
    switch (state) {
    case State::Start: {
        const vorn::ConfigTable& table = self->getSpecies().configTable;
        char key[32];
        for (int i = 0; i < kLocatorSets; ++i) {
            std::snprintf(key, sizeof key, "bossLocatorPrefix%d", i + 1);
            prefixes[i] = table.getString(key, "");
            std::snprintf(key, sizeof key, "prefix%dSetSize", i + 1);
            setSizes[i] = static_cast<int>(table.getFloat(key, 0));
        }
        waitInvisibleTime = table.getFloat("waitInvisibleTime", 3.0f);
        set = static_cast<int>(kesh::irand(kLocatorSets));
        battleState = static_cast<int>(s_gruskState().get());
        // At least 1, because a maximum above 0 also serves as the sign that the meter is showing,
        // for update() and the destructor.
        meterMaximum = static_cast<float>(std::max(self->getHealth(), 1));
        BossMeter::setPath(table, "bossHUD", "menus/hud/fx_hud_boss_meter");
        BossMeter::show(static_cast<float>(self->getHealth()), meterMaximum);
        return relocate(*self);
    }
    // The new group is drawn from all five, so the same one can come up again; choose() relocates
    // without drawing and stays in the current group.
    case State::Move: set = static_cast<int>(kesh::irand(kLocatorSets)); return relocate(*self);
    case State::Choose: return choose(*self);
    case State::Hit: return hit(*self);
    }
    return FrameResult::Yield;
}

FrameResult AIGruskBossMission::relocate(Critter& self) {
    kesh::Vec3f point = getRandomLocatorNodePos(prefixes[set].c_str(), setSizes[set], 0, self.getPosition());
    const Species& species = self.getSpecies();
    point.z += species.baseCollisionRadius * species.collisionAspectRatio;
    warpToPointMission(dispatch, point, self.getCell(), self.getOrient());
    // Pushed after the warp so that the invisible wait comes first.
    waitInvisibleMission(dispatch, waitInvisibleTime);
    state = State::Choose;
    return FrameResult::RunAgain;
}

FrameResult AIGruskBossMission::choose(Critter& self) {
    const float p = waveChance();
    const float r = kesh::rrand(1.0f);
    // One draw decides among three outcomes. At battle state 2 with the default chances, p is
    // 0.15: up to 0.15 he waves, up to 0.45 he relocates, and above that he looks round.
    if (r <= p) {
        // Plays from the bottom up: peek, then the looping wave, which does not hold up the wait
        // that times it, then duck.
        pushAnim("duck", false, true);
        waitTimeMission(dispatch, calcWaveTime());
        pushAnim("wave", true, false);
        pushAnim("peek", false, true);
        setHittable(self, true);
    } else if (r <= p + kMoveChance) {
        relocate(self);
    } else {
        pushAnim("look", false, true);
        pushAnim("peek", false, true);
        setHittable(self, false);
        state = State::Move;
    }
    dispatch->sit(self.getOrient());
    return FrameResult::RunAgain;
}

FrameResult AIGruskBossMission::hit(Critter& self) {
    // Tests the health left after the blow: 9, 6, 3 and 0 advance the battle, 8 and 7 do not. The
    // message handler must therefore subtract the damage before the reaction runs.
    if (self.getHealth() % 3 == 0) {
        ++battleState;
        s_gruskState() = s_gruskState().get() + 1;
    }
    pushAnim("duck", false, true);
    pushAnim("ouch", false, true);
    // Further damage messages are ignored from here until a wave makes him hittable again.
    setHittable(self, false);
    state = State::Choose;
    return FrameResult::RunAgain;
}

bool AIGruskBossMission::handleException(const char* name) {
    // The null test must come first, as a string_view cannot be built from a null pointer.
    if (name && std::string_view(name) == "ouch")
        state = State::Hit;
    return true;
}

FrameResult AIGruskBossResponseMission::update() {
    // The exception discards this mission: nothing of it is touched afterwards.
    getThread()->raiseException("ouch");
    return FrameResult::Yield;
}

FrameResult WaitInvisibleMission::update() {
    Critter* self = critter();
    if (!self)
        return FrameResult::Yield;
    self->alpha = 0;
    // Time is taken off before the test, so a wait of 0 ends in its first update; 1 second at 0.25
    // per tick ends in the fourth.
    timeLeft -= tickSeconds();
    if (timeLeft > 0)
        return FrameResult::Yield;
    self->alpha = 1;
    return FrameResult::Pop;
}

void aiGruskBossMission(AIDispatch* dispatch, const char*) {
    dispatch->push(new AIGruskBossMission);
}

void aiGruskBossResponseMission(AIDispatch* dispatch) {
    dispatch->push(new AIGruskBossResponseMission);
}

void waitInvisibleMission(AIDispatch* dispatch, float seconds) {
    dispatch->push(new WaitInvisibleMission(seconds));
}

void aiGruskBossMessageHandler(AIDispatch* dispatch, const vorn::Message& message) {
    const auto* damage = message.as<vorn::DamageMessage>();
    Critter* self = dispatch->getCritter();
    if (!damage || !self || self->invulnerable)
        return;
    self->setHealth(self->getHealth() - damage->amount);
    aiGruskBossResponseMission(dispatch);
}

namespace {

const MissionRegistration s_gruskBoss("grusk_boss", aiGruskBossMission);
const MessageHandlerRegistration s_gruskMessage("grusk_wedding_boss_message", aiGruskBossMessageHandler);
// Calls the accessor at start-up, so the variable is constructed even before a boss exists.
const bool s_gruskStateBound = (s_gruskState(), true);

}  // namespace

}  // namespace game
