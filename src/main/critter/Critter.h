// The one class of every actor in a level: the children, henchmen, creatures and bosses.
#pragma once

#include "elem/vorn/body/BodyAnimState.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/world/RenderableThing.h"
#include "main/critter/AnimSounds.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/HeadTurn.h"
#include "main/critter/InvulnerabilityFlash.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {
class Body;
struct Bone;
class CritterOwner;
}  // namespace vorn

namespace game {

namespace nav {
class Cell;
class CellSearch;
struct Path;
using TypeMask = std::uint32_t;
}  // namespace nav

class AudioPuppetTask;
class CritterControl;
class CritterGeneratorNode;
struct CritterInit;
class HitzoneInterface;
class Invention;
class Species;

using vorn::AnimFlag;
using vorn::AnimFlags;

inline constexpr char MARK_ANCHOR[] = "m_anchor";
inline constexpr char MARK_HEAD[] = "m_head";
inline constexpr char MARK_GRAB[] = "m_grab";
inline constexpr char MARK_ALPHA[] = "m_alpha";
inline constexpr char MARK_HIT_LOCATION[] = "m_hitLocation";
inline constexpr char MARK_WATER_SURFACE[] = "m_waterSurface";

/// The player camera sets this while it is too close to the controlled child to show it.
extern bool g_hidePlayerCameraFocus;

/// Keeps a character's state, answers the world's queries, animates and draws; its `CritterControl` does the deciding.
/// It runs twice a tick, before and after the controllers. `newCritter` makes one and the world deletes it, so hold it
/// by `kesh::WeakPtr` and end it with `destroyThing`.
///
/// Its position is the centre of its collision shape, an upright ellipsoid. Its origin is where its body is drawn from.
/// Points and directions are in world space.
class Critter : public vorn::RenderableThing, public vorn::EffectDriver {
public:
    /// How `attachThing` went.
    enum class ATTACH_RET { Attached = 0, NoSuchJoint = 1, NoSuchEffect = 2 };

    explicit Critter(const CritterInit& init);
    ~Critter() override;

    // Life and identity (Critter.cpp).

    /// Null when no live critter has the id.
    static Critter* findCritter(std::uint32_t id);
    /// The oldest critter of the owner of that name in that slot, or with `kAnySlot` in any; null when there is none.
    static Critter* findByGenerator(const char* ownerName, int slot);
    static constexpr int kAnySlot = -1;
    /// Every live critter, oldest first. It changes as critters are made and deleted.
    static const std::vector<Critter*>& getCritterList();

    /// Never 0, and never used again.
    std::uint32_t getUniqueId() const { return uniqueId; }
    Species& getSpecies() const { return *species; }
    /// Null when the species has no body.
    vorn::Body* getBody() const { return body.get(); }
    CritterControl* getControl() const { return control; }
    /// Takes over a control made with `new`; ending the old one is the caller's affair. Null leaves it without one.
    void setControl(CritterControl* newControl) { control = newControl; }
    /// Null once the owner has counted it dead, or has gone.
    vorn::CritterOwner* getOwner() const { return owner; }
    /// The generator node that made it, while it is still counted; null for one made otherwise.
    CritterGeneratorNode* getGenerator() const;
    int getOwnerSlot() const { return ownerSlot; }
    /// Whether it is the child that the player controls.
    bool isControlledChild() const;
    /// Whether it is one of the children, the carried form included.
    bool isChild() const;
    /// The length of the tick being run.
    float tickSeconds() const;

    using Thing::isCritter;
    Critter* isCritter() override { return this; }
    void updateTask() override;
    /// Hands messages on to the controller, except for damage that the critter cannot take.
    void onMessage(const vorn::Message& message) override;
    /// Also has the owner count it dead.
    void destroyThing() override;
    /// Leaves the world, to be made anew by the sleep handler when the camera comes near. Does nothing without one.
    void hibernate();

    // Placement (CritterPlacement.cpp).

    /// Prefer this to `getPos`, which is the centre of the bounds and differs with skeleton collision.
    const kesh::Vec3f& getPosition() const { return getCellPosition(); }
    const kesh::Vec3f& getOrigin() const { return origin; }
    kesh::Quat4f getOrient() const override { return orient; }
    kesh::Vec3f getVelocity() const override;
    float getScale() const { return scale; }
    void setScale(float newScale);
    kesh::Mat4f getWorldMatrix() const;
    kesh::Mat4f getWorldMatrixNoScale() const { return orient.toMatrix4(origin); }
    kesh::Vec3f worldToLocal(const kesh::Vec3f& point) const override;
    kesh::Vec3f localToWorld(const kesh::Vec3f& point) const override;

    /// Follows portals and tests no collisions, but a navigation mesh that it tracks holds all but the player to it.
    void move(float seconds, const kesh::Vec3f& position, const kesh::Quat4f& orientation);
    /// Also places the body: `marker`, as it will be in `seconds`, or with null the origin, goes to `originTarget`.
    void move(float seconds, kesh::Vec3f position, const char* marker, const kesh::Vec3f& originTarget,
              const kesh::Quat4f& orientation);
    /// Puts it exactly there, with no path between.
    void warp(const kesh::Vec3f& position, const kesh::Quat4f& orientation, vorn::Cell* cell);
    /// With a null `newNavCell` the navigation cell is searched for.
    void warp(const kesh::Vec3f& position, const char* marker, const kesh::Vec3f& originTarget,
              const kesh::Quat4f& orientation, vorn::Cell* cell, nav::Cell* newNavCell);
    /// Shifts both the position and the origin.
    void adjustOrigin(const kesh::Vec3f& offset);
    /// Sets the collision bounds and `renderExtents`.
    virtual void recalcExtents();

    // Collision (CritterCollision.cpp).

    float getCollisionRadius() const override;
    /// Half the height of the collision shape.
    float bodyZRadius() const;
    float minimumZRadius() const { return bodyZRadius(); }
    /// A segment test for ground, which passes through critters. Where a child's misses, it also tries four lines
    /// around it, for ground less steep than 45 degrees.
    bool zProbe(const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
                vorn::SimCollisionResult* result) const;

    bool collideMovingSphere(const vorn::MovingSphereCollisionData& sweep,
                             vorn::SimCollisionResult* result) const override;
    bool collideBox(const kesh::BoundingBox& box, const kesh::DualMat4f& frames, std::uint32_t mask,
                    plim::PlimCollisionResult* result) const override;
    bool collideBox(const kesh::BoundingBox& box, std::uint32_t mask, vorn::SimCollisionResult* result) const override;
    bool collideSphere(const kesh::Vec3f& centre, float radius, std::uint32_t mask,
                       vorn::SimCollisionResult* result) const override;
    bool collideSegment(const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
                        vorn::SimCollisionResult* result) const override;

    // Animation, sound and speech (CritterAnimation.cpp).

    /// Plays an animation with its sound, on the `plim::MixingChannel` in `soundFlags`, and its effect. A loop that is
    /// asked for again plays on. For an id that the species lacks, the body keeps its animation but the id changes.
    void setAnim(int anim, AnimFlags flags, unsigned soundFlags = 0);
    int getAnimId() const { return animId; }
    /// What the body was last given; null at first.
    const plim::BodyAnimResource* getAnimResource() const { return animResource; }
    /// Both take null for none.
    void setAnimSound(const plim::SoundDataResource* sound, bool looping, unsigned soundFlags);
    void setAnimEffect(const plim::NodeGraphResource* effect);
    const AnimSounds& getAnimSounds() const { return animSounds; }
    /// Poses the body now, without waiting for the second pass.
    void syncSkeleton();

    /// The world transform of a bone or marker; the critter's own for a name that it lacks.
    kesh::Mat4f getLocalTransform(const char* joint) const;
    /// The world position of a bone or marker, with its radius in w; the origin and 0 for a name that it lacks.
    kesh::Vec4f calcNamedJointInfo(const char* joint) const;

    /// What the head turns to, if anything.
    vorn::Thing* getTargetThing() const { return scriptLookAtTarget ? scriptLookAtTarget : lookAtTarget; }
    /// One tick of turning the head to a thing, or with null back.
    void lookAtThing(vorn::Thing* target);
    /// Speaks a line of dialog with a moving jaw, taking the jaw over from any line before.
    void talkCritter(const char* dialog);

    // Health (CritterHealth.cpp).

    int getHealth() const { return health; }
    int getMaxHealth() const { return maxHealth; }
    /// Raises the maximum if it is lower.
    void setHealth(int hitPoints);
    void setMaxHealth(int hitPoints) { maxHealth = hitPoints; }
    /// Stops at 0, and is true there.
    bool decreaseHealth(int amount);
    /// From 0 to 1; 0 without a maximum.
    float getHealthPercent() const;
    void setHealthPercent(float fraction);
    /// Under either hold: the long one (`invulnerable`) or the short window of a player's attack (`tempInvulnerable`).
    /// Blows, swings and the flash ask this; each hold is ended only by whoever set it.
    bool isInvulnerable() const { return invulnerable || tempInvulnerable; }
    /// Marks it dead and tells its owner, once.
    void countOwnerDead();
    /// Either may be null.
    void getLastHitInfo(kesh::Vec3f* point, kesh::Vec3f* direction) const;
    /// Sends the message to the things, or the critters, around `centre`. True when there was any thing at all.
    static bool broadcastMessage(kesh::Vec3f centre, float radius, const vorn::Message& message, bool crittersOnly);

    /// Null until `makeHitZones` (HitzoneInterface.h) has given it some.
    HitzoneInterface* getHitZones() const { return hitZones.get(); }
    void setHitZones(std::unique_ptr<HitzoneInterface> zones);

    // The held thing (CritterHeldThing.cpp). Each new one deletes the one before.

    /// Null when its hands are empty.
    Invention* getHeldThing() const { return heldThing; }
    /// Whether it holds the invention of that name.
    bool isHolding(const char* inventionName) const;
    /// Takes out the invention of that name, unless it holds it, and idles with it. An unknown name empties its hands.
    void activateInvention(const char* inventionName);
    void deactivateInvention();
    void deactivateStilts();
    void deactivateAllInventions();
    /// Holds the effect of that name at a bone or marker, or with a null name nothing. A failure changes nothing.
    ATTACH_RET attachThing(const char* joint, const char* effectName);
    /// Takes over an invention made with `new` and shows it. Null empties its hands.
    void attachReadyMadeThing(Invention* invention);
    /// Puts the invention away if it can be and "inventions.forceDeactivateAnims" lists the animation.
    void maybeDeactivateInvention(int anim);

    // The navigation mesh (CritterNavigation.cpp).

    /// Gives it a path, and the cell types that it may use. It tracks the mesh once it has a cell too.
    void enableNavigation(nav::TypeMask attributes);
    bool isNavigationAvailable() const { return navPath && navCell; }
    /// Null until navigation is enabled.
    nav::Path* getNavPath() const { return navPath.get(); }
    /// The cell types that it may use just now.
    nav::TypeMask getNavAttributes() const;
    /// Both look at every cell for the nearest, and do nothing until navigation is enabled.
    void findCurrentNavCell() { findAndSetNavCell(getPosition()); }
    void findAndSetNavCell(const kesh::Vec3f& point);
    /// Takes the search's cell, if it has finished and found one.
    void setCurrentNavCell(const nav::CellSearch& search);
    /// Both are false when there is no route, no goal or no navigation. `extraTypes` are admitted beside its own.
    bool buildNavPath(nav::Cell* goalCell, const kesh::Vec3f& goal, nav::TypeMask extraTypes);
    bool buildNavPath(const Critter* goal);
    /// Advances the path to the furthest point that it can walk straight to.
    void updateNavPathPosn();

    // Drawing (CritterRender.cpp).

    using Renderable::renderSelf;
    void renderSelf(vorn::RenderPass pass, const vorn::RenderableInfo& info) override;
    void renderSelfShader(vorn::RenderPass pass, vorn::GameShader* shader) override;
    float getMaxDistance() override;
    const kesh::BoundingBox& getRenderExtents() const override { return renderExtents; }
    bool isACritter() override { return true; }
    bool receivesShadows() override { return true; }
    /// These three are as of the last draw; the frame is `gFrameCount`.
    float getCameraDistance() const { return cameraDistance; }
    int getLastRenderFrame() const { return lastRenderFrame; }
    float getLod() const { return lod; }
    /// An attached critter is part of this one's shadow and bounds.
    virtual void registerAttachedCritter(Critter* critter);
    virtual void deregisterAttachedCritter(Critter* critter);

    /// How far below its feet its ground probe finds ground, within `reach`; its projected shadow ends there.
    std::optional<float> findGroundBelow(float reach) const override;

    /// Head height above the smoothed ground. Every call moves the smoothing on by a step.
    kesh::Vec3f getCameraTargetPoint() const;
    void getCameraTargetInfo(vorn::CameraTargetInfo* info) const override;

    // Effects (CritterEffects.cpp).

    void getEffectOrigin(kesh::Mat4f* matrix) const override;
    void getEffectCells(plim::CellSet* cells) const override;
    int findEffectInput(const char* name) const override;
    void getEffectInput(int id, vorn::GenericTransform* transform) const override;
    void registerEffectRenderable(vorn::Renderable* renderable) override;
    void deregisterEffectRenderable(vorn::Renderable* renderable) override;
    bool isCritterDriver() override { return true; }
    void startDefaultEffect();
    void startTargetEffect();
    void stopTargetEffect();

    // State that controllers, missions and scripts set as they please.

    float alpha = 1;
    bool visible = true;
    bool solid;                     ///< takes part in collision queries
    bool collidePlayer;             ///< when clear, the controlled child passes through it
    bool targetable;                ///< the targeter may pick it
    bool attacking = false;         ///< alert: it detects the controlled child at once
    bool blocking = false;          ///< reflects projectiles
    bool inStealthZone = false;     ///< unseen by enemies; a stealth zone sets it anew in every tick
    bool invulnerable = false;      ///< drops all but overwhelming damage
    bool tempInvulnerable = false;  ///< the player control's short safety window; safe from touch damage too
    bool flashEnabled = true;       ///< flashes while invulnerable
    bool touchDamageEnabled = true;
    bool noTouchDamage = false;  ///< harmless, as when it is defeated; scripts take it for not alive
    int lastDamageId = -1;       ///< of the last blow that it took
    kesh::Vec3f lastHitPoint;
    kesh::Vec3f lastHitDirection = kesh::Vec3f::unitY;
    kesh::WeakPtr<vorn::Thing> lookAtTarget;
    kesh::WeakPtr<vorn::Thing> scriptLookAtTarget;  ///< comes before `lookAtTarget`
    nav::Cell* navCell = nullptr;                   ///< null while it is off the mesh
    int navUnsafe = 0;                              ///< counts those who let it enter unsafe cells

protected:
    kesh::BoundingBox renderExtents;

private:
    void initSpecies(const CritterInit& init);
    void makeShadow();
    void updateBeforeControl();
    void updateAfterControl();
    bool updateSleep();
    void touchSurroundings();
    bool ignoresDamage(int amount) const;
    bool isFollowerChild() const;

    kesh::Vec3f anchorOffset() const;
    kesh::Vec3f markerOffset(const char* marker, float secondsAhead) const;
    kesh::Vec3f markerPosition(const char* marker) const;
    kesh::Vec3f followNavMesh(const kesh::Vec3f& target);
    bool isBoundByNavMesh() const;
    bool answersQuery(std::uint32_t mask, const vorn::Thing* asker) const;

    void updateAnimSound();
    void updateTalkCritter();
    void handleDamageOnTouch();
    void flashInvulnerable();

    void setHeldThing(Invention* invention);
    void setHeldThingAnim(int anim, AnimFlags flags);
    void updateHeldThingSound();
    void setHeldThingOpacity(float opacity);

    float updateFades();
    /// The drop shadow weakens with the camera distance unless the species always draws it.
    void updateShadowStrength(float opacity);
    void updateLod();
    void updateGroundHeight() const;

    const std::uint32_t uniqueId;
    Species* const species;
    std::unique_ptr<vorn::Body> body;
    CritterControl* control = nullptr;  ///< owned; it deletes itself in `critterDestroyed`
    kesh::WeakPtr<vorn::CritterOwner> owner;
    int ownerSlot;
    float sleepTimer = 0;  ///< seconds for which it has been both far and undrawn

    kesh::Quat4f orient;
    kesh::Vec3f origin;
    float scale;
    std::unique_ptr<nav::Path> navPath;
    nav::TypeMask navAttributes = 0;

    int animId = critteranim::None;
    const plim::BodyAnimResource* animResource = nullptr;
    AnimSounds animSounds;
    vorn::Bone* headBone = nullptr;
    HeadTurn headTurn;
    std::unique_ptr<AudioPuppetTask> talkTask;

    int health = 0;
    int maxHealth = 0;
    InvulnerabilityFlash flash;
    std::unique_ptr<HitzoneInterface> hitZones;
    Invention* heldThing = nullptr;  ///< owned

    float cameraDistance = 0;
    float nearFade = 1;
    float lod = 0;
    int lastRenderFrame = 0;
    int alphaMarker = -1;  ///< the index of the body's `MARK_ALPHA`, if it has one
    std::unique_ptr<vorn::Shadow> castShadow;
    mutable float groundZ = 0;  ///< the smoothed height of the ground, for the camera
    mutable float anchorZ = 0;  ///< above `groundZ` while it is in the air
    std::vector<vorn::Renderable*> effectRenderables;
    std::vector<kesh::WeakPtr<Critter>> attachedCritters;
    vorn::EffectHandle animEffect;
    vorn::EffectHandle defaultEffect;
    vorn::EffectHandle targetEffect;
};

}  // namespace game
