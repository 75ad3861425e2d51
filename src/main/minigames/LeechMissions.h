// The cast of the leech game: the leeches that leap from the water and crawl up to bite the aunt, and the aunt who
// sits in her boat, flinches and talks.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "main/ai/AIMission.h"

namespace vorn {
struct Message;
}

namespace game {

/// A leech: it leaps out at a jump spot, lands, wanders towards the target beside the aunt and bites her until it is
/// killed.
class Leech_Aunt_Mission : public AIMission {
public:
    enum class State { Leap = 0, Land = 2, Settle = 3, Cruise = 4, SlowDown = 5, Bite = 6 };
    /// Ticks between two bites.
    static constexpr int kBiteCooldown = 50;

    /// What tells the kinds of leech apart.
    struct Kind {
        float targetSpread;
        const char* splashEffect;
        const char* landEffect;
        bool settles;  ///< waits in state 3 for the bounce to end
    };

    explicit Leech_Aunt_Mission(float startHeading);

    kesh::FrameResult update() override;

    State getState() const { return leechState; }
    const kesh::Vec3f& getTarget() const { return target; }
    float getSpeed() const { return speed; }
    int getCooldown() const { return cooldown; }

protected:
    Leech_Aunt_Mission(float startHeading, const Kind& kind);

    virtual void handleState();
    virtual void updateAttack();
    virtual void updatewalk();

    kesh::FrameResult leap(Critter& self);
    kesh::FrameResult land(Critter& self);
    void settle();
    /// The change of speed towards the wanted one, as a share of runSpeed.
    float cruise() const;
    /// The horizontal direction to move in this tick.
    kesh::Vec3f meander();
    void startEffect(const char* name) const;

    const Kind& kind;
    State leechState = State::Leap;
    kesh::Vec3f target;
    kesh::Vec2f velocity{0, 0};
    float speed = 0.0f;
    float heading = 0.0f;        ///< radians
    float wanderHeading = 0.0f;  ///< radians
    int cooldown = 0;            ///< ticks
    float targetDistanceSq = 0.0f;
};

/// A red leech: a narrower aim, its own splashes, and no wait after the bounce.
class RedLeech_Mission : public Leech_Aunt_Mission {
public:
    explicit RedLeech_Mission(float startHeading);
};

/// The aunt: registers with the controller, says an idle line now and then, and flinches when bitten.
class Aunt_LeechGame_Mission : public AIMission {
public:
    enum class State { Register = 0, Sit = 1, Caught = 2, Flinch = 3 };
    /// Ticks for which a bite makes her flinch, and further bites do no harm.
    static constexpr int kOuchTicks = 40;
    /// An idle line has a chance of one in this many a tick.
    static constexpr int kIdleLineOdds = 200;

    ~Aunt_LeechGame_Mission() override;
    kesh::FrameResult update() override;
    /// Starts a flinch; false while she is still flinching from the last one.
    bool playouch();

    State getState() const { return auntState; }
    int getOuchTimer() const { return ouchTimer; }

private:
    State auntState = State::Register;
    int ouchTimer = 0;
};

/// "leech_message": a peppermint costs a leech one point, once per blow.
void leechCallBack(AIDispatch* dispatch, const vorn::Message& message);
/// "aqleech_message": the aunt ignores damage.
void aqleechCallBack(AIDispatch* dispatch, const vorn::Message& message);

}  // namespace game
