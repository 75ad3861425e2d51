// The bellows lady: she slides along her own side-to-side line to stay level with the player and pumps air blasts.
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/items/Invention.h"

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

namespace {

static_assert(critteranim::Attack1 == 101, "the pump");

/// Where the line through (x1, y1) and (x2, y2) meets the one through (x3, y3) and (x4, y4), in the ground plane. A
/// vertical line takes the slope 1e10.
void getIntersectionPoint(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* x,
                          float* y) {
    // Solves y = s * x + c for both lines. The slopes must differ, as both results are divided by
    // s2 - s1; updatePostPoint passes lines along two axes of one orientation, which are
    // perpendicular.
    const float s1 = x2 - x1 == 0 ? 1e10f : (y2 - y1) / (x2 - x1);
    const float s2 = x4 - x3 == 0 ? 1e10f : (y4 - y3) / (x4 - x3);
    const float c1 = y1 - s1 * x1;
    const float c2 = y3 - s2 * x3;
    *x = (c1 - c2) / (s2 - s1);
    *y = (s2 * c1 - s1 * c2) / (s2 - s1);
}

// Pumps in series while the player is in range: Watch starts a series, Pump and BetweenPumps
// alternate until numBellowsPerAttack pumps are done, and Rest leads back to Watch. Beside the
// states, update keeps moving postPoint level with the player, and blast slides her towards it
// during the early part of each pump. A state method that returns a result ends the tick there;
// one that returns nullopt lets update go on to the post point.
class BellowsLadyAttackMission : public AIMission {
public:
    enum State { Watch = 0, Pump = 1, BetweenPumps = 2, Rest = 3 };

    explicit BellowsLadyAttackMission(Critter* lady) : alerted(lady) {
        const kesh::Quat4f orient = lady->getOrient();
        // Both axes are taken once, at creation. She turns to face the player later, and axes read
        // afresh would turn her line with her.
        sideAxis = -orient.transformXAxis();
        backAxis = -orient.transformYAxis();
        postPoint = lady->getPosition();
        const vorn::ConfigTable& table = lady->getSpecies().configTable;
        attackRange = table.getFloat("attackRange", 15.0f);
        pauseBetweenAttacks = table.getFloat("pauseBetweenAttacks", 1.0f);
        pauseBetweenBellows = table.getFloat("pauseBetweenBellows", 0.1f);
        numBellowsPerAttack = static_cast<int>(table.getFloat("numBellowsPerAttack", 3.0f));
        canMoveAfterAnimFrame = table.getFloat("canMoveAfterAnimFrame", 0.0f);
        lady->attacking = true;
    }
    ~BellowsLadyAttackMission() override {
        if (Critter* lady = alerted.get())
            lady->attacking = false;
    }

    // Without a player the tick is skipped and the timers stand still. The state methods rely on
    // this, as turnToPlayer uses the player without a check.
    FrameResult update() override {
        const Critter* player = controlledChild();
        if (!player)
            return FrameResult::Yield;
        const float distance = (player->getPosition() - critter()->getPosition()).length();
        blastFiredThisTick = false;
        std::optional<FrameResult> result;
        switch (state) {
        case Watch: result = watch(distance); break;
        case Pump: result = pump(distance); break;
        case BetweenPumps: result = betweenPumps(); break;
        case Rest: result = rest(); break;
        }
        if (result)
            return *result;
        // On the tick of a blast the post point stays where it was.
        if (!blastFiredThisTick)
            updatePostPoint(*player);
        return FrameResult::Yield;
    }

private:
    std::optional<FrameResult> watch(float distance) {
        if (distance < attackRange) {
            state = Pump;
            pumpCount = 0;
            startPump();
        } else {
            const float detectDistance = critter()->getSpecies().configTable.getFloat("detectDistance", 0.0f);
            // With the default 0 the mission ends as soon as the player is beyond attackRange. A
            // larger value keeps her watching up to that distance, a negative one at any distance.
            if (detectDistance >= 0 && distance > detectDistance)
                return FrameResult::Pop;
        }
        turnToPlayer();
        return std::nullopt;
    }

    // A player out of range sends her back to watching, but this tick still pumps.
    std::optional<FrameResult> pump(float distance) {
        if (distance > attackRange)
            state = Watch;
        // Tested after the range, so an animation that ends on this tick leads to BetweenPumps
        // even when the player has just left.
        if (dispatch->animFinished()) {
            state = BetweenPumps;
            pumpTimer = pauseBetweenBellows;
            return FrameResult::Yield;
        }
        if (!blastFired)
            blast();
        return std::nullopt;
    }

    std::optional<FrameResult> betweenPumps() {
        if (pumpTimer > 0) {
            // Range is not tested between pumps; a player who has left is noticed in the next
            // Pump.
            pumpTimer -= tickSeconds();
        } else if (++pumpCount < numBellowsPerAttack) {
            state = Pump;
            startPump();
            return FrameResult::Yield;
        } else {
            state = Rest;
            restTimer = pauseBetweenAttacks;
            dispatch->setAnim(critteranim::Idle2, kPlayOnce);
        }
        turnToPlayer();
        return std::nullopt;
    }

    std::optional<FrameResult> rest() {
        restTimer -= tickSeconds();
        if (restTimer < 0) {
            state = Watch;
            dispatch->setAnim(critteranim::Idle2, kPlayLoop);
        }
        turnToPlayer();
        return std::nullopt;
    }

    // Clearing blastFired is what allows the new pump its one blast.
    void startPump() {
        dispatch->setAnim(critteranim::Attack1, kPlayOnce);
        blastStarted = false;
        blastFired = false;
    }

    void blast() {
        Critter& lady = *critter();
        const vorn::ConfigTable& table = lady.getSpecies().configTable;
        const char* effectName = table.getString("airBlastFXName", "");
        const float blastProgress = table.getFloat("airBlastDamageAfterAnimProgress", 0.0f);
        const char* marker = table.getString("airBlastFxMarkerName", "m_fx");
        // Without a body the animation counts as finished, so she does not wait for it.
        const float progress = lady.getBody() ? lady.getBody()->getAnimProgress() : 1.0f;
        if (progress <= blastProgress) {
            // Compared with the animation's progress, not with a frame number. She slides only
            // between the two limits: with 0.2 here and a blast at 0.6, while progress is above
            // 0.2 and up to 0.6. If this limit is not the lower one, she never slides.
            if (progress > canMoveAfterAnimFrame) {
                turnToPlayer();
                // Proportional to the gap that is left, so she slows as she nears the post point:
                // a gap of 2 at a tick rate of 30 gives 6.
                const Vec3f slide = (postPoint - lady.getPosition()) * 0.1f * tickRate();
                dispatch->tryMoveGravity(lady.getOrient(), slide, false, false, true);
            }
            return;
        }
        // Set before the effect name is looked at, so a pump without an effect also counts as
        // fired and is not tried again each tick.
        blastFired = true;
        blastFiredThisTick = true;
        if (blastStarted || !effectName || !*effectName)
            return;
        blastStarted = true;
        const kesh::Mat4f at = blastMatrix(lady, marker);
        plim::CellSet cells;
        lady.getEffectCells(&cells);
        // Not attached: the blast runs on by itself once the handle lets go.
        vorn::EffectHandle effect;
        effect.init(effectName, cells, {}, nullptr, &at);
    }

    /// The marker of her held invention, else of her own body; without it, her world matrix.
    static kesh::Mat4f blastMatrix(const Critter& lady, const char* marker) {
        kesh::Mat4f matrix = lady.getWorldMatrix();
        if (const Invention* held = lady.getHeldThing()) {
            int input = held->findEffectInput(marker);
            if (input >= 0) {
                vorn::GenericTransform transform;
                held->getEffectInput(input, &transform);
                kesh::Mat4f origin;
                held->getEffectOrigin(&origin);
                return transform.matrix * origin;
            }
        }
        // The matrix already holds her world matrix, which remains the result if no marker
        // transform is written over it.
        getAttachmentXform(&lady, marker, &matrix);
        return matrix;
    }

    void turnToPlayer() {
        const Critter* player = controlledChild();
        Critter& lady = *critter();
        bool aligned = false;
        const kesh::Quat4f orient = calcTurnToDirection(lady.getOrient(), player->getPosition() - lady.getPosition(),
                                                        lady.getSpecies().attackSpinRate, aligned);
        if (!aligned)
            dispatch->sit(orient);
    }

    // Crosses the line through the player along backAxis with her own line along sideAxis. With
    // her at (0, 0), sideways along x and the player at (3, 10), the post point is (3, 0): level
    // with the player, but no nearer along backAxis. Her own height is kept.
    void updatePostPoint(const Critter& player) {
        const Vec3f at = player.getPosition();
        const Vec3f self = critter()->getPosition();
        const Vec3f a = at - backAxis * 1000, b = at + backAxis * 1000;
        const Vec3f c = self - sideAxis * 1000, d = self + sideAxis * 1000;
        getIntersectionPoint(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, &postPoint.x, &postPoint.y);
        postPoint.z = self.z;
    }

    kesh::WeakPtr<Critter> alerted;
    int state = Watch;
    int pumpCount = 0;
    bool blastStarted = false;
    bool blastFired = false;
    bool blastFiredThisTick = false;
    float restTimer = 0;
    float pumpTimer = 0;
    Vec3f sideAxis;
    Vec3f backAxis;
    Vec3f postPoint;
    // This and the settings below have no initial value; the constructor fills them from the
    // species table.
    float attackRange;
    float pauseBetweenAttacks;
    float pauseBetweenBellows;
    int numBellowsPerAttack;
    float canMoveAfterAnimFrame;
};

void bellowsLadyAttackMission(AIDispatch* dispatch) {
    if (Critter* lady = dispatch->getCritter())
        dispatch->push(new BellowsLadyAttackMission(lady));
}

void setupBellowsLady(AIDispatch* dispatch, const char*) {
    Critter* lady = dispatch->getCritter();
    if (!lady)
        return;
    // With no walk mission, all her movement comes from the attack mission.
    auto* control = new HenchmenControl(nullptr, lady);
    control->setWalkMission(nullptr);
    control->setAttackMission(bellowsLadyAttackMission);
    dispatch->push(control);
}

MissionRegistration bellowsName("airblast_postup", setupBellowsLady);

}  // namespace

}  // namespace game
