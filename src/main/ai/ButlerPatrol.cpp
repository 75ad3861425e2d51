// The butler: a henchman that patrols a marker path with a bottle and reacts to being blocked.
#include "elem/kesh/math/Random.h"
#include "elem/vorn/world/AIPath.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/FaceChildrenForAnimMission.h"
#include "main/ai/HenchmenAttack.h"
#include "main/ai/HenchmenControl.h"
#include "main/critter/Critter.h"
#include "main/items/Invention.h"

namespace game {

using kesh::FrameResult;

namespace {

constexpr nav::TypeMask kButlerCells = 1;
constexpr char kBottleEffect[] = "fx/breakables/bottle/fx_butlerbottle";

/// What the butler carries: a bottle that only shows itself.
class ButlerBottle : public Invention {
public:
    using Invention::Invention;

    /// The factory of "butlerbottle": the bottle, shown at once.
    static Invention* newButlerBottle(Critter* owner, const char* name) {
        auto* bottle = new ButlerBottle(owner, name);
        bottle->show();
        return bottle;
    }

    /// A second showing restarts the effect on the same handle.
    void show() override { showEffect(kBottleEffect); }
    void onInput(kesh::ControllerState&) override {}
    bool isActive() override { return false; }
    bool canActivate() override { return true; }
};

struct ButlerBottleRegistration {
    ButlerBottleRegistration() { Invention::registerInventionFactory("butlerbottle", ButlerBottle::newButlerBottle); }
} butlerBottleRegistration;

class ButlerAttackMission : public HenchmenAttackMission {
public:
    using HenchmenAttackMission::HenchmenAttackMission;

protected:
    // Blocked, the butler nearly always looks round for the child, and now and then just stands.
    Step handleBlocked() override {
        int anim = kesh::irand(100u) == 0 ? critteranim::Idle : critteranim::Detect;
        faceChildrenForAnimMission(dispatch, anim, kPlayOnce, -1, 0.25f);
        setState(AttackState::Pursuit);
        return FrameResult::RunAgain;
    }
};

void spawnButlerAttackMission(AIDispatch* dispatch) {
    dispatch->push(new ButlerAttackMission(dispatch->getCritter()));
}

void setupButlerPatrol(AIDispatch* dispatch, const char* args) {
    vorn::AIPath* path = args ? vorn::AIPath::find(args) : nullptr;
    Critter* butler = dispatch->getCritter();
    if (!path || !butler)
        return;
    auto* control = new HenchmenControl(path, butler);
    control->setAttackMission(spawnButlerAttackMission);
    dispatch->push(control);
    butler->activateInvention("butlerbottle");
    butler->enableNavigation(kButlerCells);
}

MissionRegistration butlerPatrolName("butler_patrol", setupButlerPatrol);

}  // namespace

}  // namespace game
