#include "elem/vorn/script/SharedValue.h"
#include "main/player/NewPlayerControl.h"
#include "main/player/PlayerStateId.h"
#include "main/player/SidleStates.h"
#include "main/player/StiltStates.h"

namespace game {

namespace {

/// Tobrek: the propeller shoes, the bopper and the sidle along walls.
class TobrekPlayerControl : public NewPlayerControl {
public:
    TobrekPlayerControl() {
        registerState(kCSIdle, newIdleCreator);
        // PENDING(game::CSStrafe, game::CSBopperAttack, game::CSJumpGlide, game::CSBopperRecoil)
        registerSidleStates(*this);
        // A level that starts in a sidle section says so before the control is made.
        if (const vorn::SharedValue* sidle = vorn::SharedValue::find("sidle"); sidle && sidle->value != 0.0f)
            defaultStateId = kCSSidleIdle;
    }

    void update() override {
        probeAction();
        handleItems();
        NewPlayerControl::update();
    }
};

/// Maren: the umbrella, the stilts and the aimed inventions.
class MarenPlayerControl : public NewPlayerControl {
public:
    MarenPlayerControl() {
        // PENDING(game::CSUmbrellaGlide)
        registerStiltStates(*this);
        registerState(kCSIdle, newIdleCreator);
    }

    void update() override {
        probeAction();
        handleItems();
        if (!topState())
            return;
        NewPlayerControl::update();
    }
};

}  // namespace

NewPlayerControl* makeNewTobrekControl() {
    return new TobrekPlayerControl;
}

NewPlayerControl* makeNewMarenControl() {
    return new MarenPlayerControl;
}

}  // namespace game
