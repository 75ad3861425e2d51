// Inventions whose effect carries a skinned body of their own, which plays animations beside the holder's.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "main/critter/AnimSounds.h"
#include "main/items/Invention.h"

namespace plim {
struct BodyAnimResource;
struct NodeGraphResource;
struct SoundDataResource;
}  // namespace plim

namespace vorn {
class Body;
class BodyNode;
class EffectGraph;
struct GenericTransform;
}  // namespace vorn

namespace game {

/// The body of what the critter holds; null when it holds nothing with a live body of its own.
vorn::Body* heldBody(const Critter& holder);

/// Whether the body's animation is over: the same test for characters and inventions. True without a body.
bool bodyAnimFinished(const vorn::Body* body);

/// Plays the ids of the shared animation table on the body in its effect, with each animation's effect and sound.
/// While `followsHolder` is set the holder passes on every animation it starts. The body is the effect's, so every
/// use of it checks that the effect still has it.
class BonedInvention : public Invention {
public:
    BonedInvention(Critter* owner, const char* name);
    ~BonedInvention() override;

    void show() override;
    BonedInvention* isBonedInvention() override { return this; }

    /// Binds the body carried by the effect's global transform node of that name, after `show` has started it.
    void setBodyEffectNode(const char* node);
    /// Plays `id` on the body; `AnimFlag::Loop` keeps a looping animation going and carries its progress within a
    /// cycle group. Without a body it only records the id.
    virtual void setAnim(int id, AnimFlags flags);
    /// True without a body.
    bool animFinished() const;
    /// 0 to 1; 0 without a body.
    float animProgress() const;
    void setAnimProgress(float progress);
    static bool animCyclesMatch(int a, int b);
    int getAnim() const { return animation; }

    /// Both look in the invention's own body; the effect-driver ones of the same purpose answer for the holder.
    /// A name the body lacks goes to the holder: such an id is then the holder's and is asked of it.
    int findBodyInput(const char* name) const;
    void getBodyInput(int id, vorn::GenericTransform* transform) const;

    /// A random variant of the animation's effect or sound; null when there is none.
    const plim::NodeGraphResource* getAnimEffect(int id) const;
    const plim::SoundDataResource* getAnimSound(int id) const;
    /// Null leaves the running effect alone.
    void setAnimEffect(const plim::NodeGraphResource* resource);
    /// The current sound fades out; null plays nothing new.
    void setAnimSound(const plim::SoundDataResource* resource, bool looping);
    /// Once a tick from the holder: fades, follows the holder and restarts a looping sound with a new variant.
    void updateAnimSound();

    /// The body while the effect still has it; null otherwise.
    vorn::Body* getBody() const;

    int followsHolder = 1;

protected:
    kesh::PathString animPrefix;

private:
    static constexpr int kHolderInput = 0x40000000;  ///< marks an id that the holder gave

    kesh::WeakPtr<vorn::EffectGraph> bodyGraph;  ///< the effect that `bodyNode` belongs to
    vorn::BodyNode* bodyNode = nullptr;
    int animation = critteranim::None;
    vorn::EffectHandle animEffect;
    const plim::BodyAnimResource* animResource = nullptr;
    AnimSounds sounds;
};

}  // namespace game
