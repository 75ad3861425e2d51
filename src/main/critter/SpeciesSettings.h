// The tuning that every species has, named as in its entry of the Lua table `species`.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/vorn/world/Features.h"
#include "main/critter/Popsicle.h"
#include "main/critter/WendleDamageMessage.h"

#include <array>
#include <string>

namespace vorn {
class ConfigTable;
}

namespace game {

/// Lengths are world units at scale 1, and speeds are per second. A text that the entry lacks is empty.
struct SpeciesSettings {
    /// Reads every key, with its default; that of `resourceName` is `speciesName`.
    SpeciesSettings(const char* speciesName, const vorn::ConfigTable& entry);

    void setLodThresholds(float first, float second, float third, float fourth) {
        lodThresholds = {first, second, third, fourth};
    }

    // Resources.
    kesh::FString<80> resourceName;  ///< of its files under "characters/"
    kesh::FString<80> soundDir;      ///< of the sounds and effects of its animations; no slash at the end
    kesh::FString<80> effectDir;     ///< ends in a slash
    std::string subType;             ///< its animations are first looked for with this and "_" before their names

    // Shape.
    bool useSkeletonCollision;
    float baseCollisionRadius;
    float collisionAspectRatio;  ///< half-height over radius
    float anchorZ;               ///< the height of the body's origin above the critter's position
    float defaultScale;
    float boundRadius;
    bool solid;
    bool collidePlayer;
    Popsicle popsicle;
    vorn::FeatureMask showFeatures;

    // Movement.
    float walkSpeed;
    float runSpeed;
    float walkAnimSpeed;  ///< the speed at which the animation plays at rate 1; so are the next two
    float runAnimSpeed;
    float stiltAnimSpeed;
    float turnSpeed;       ///< degrees
    float attackSpinRate;  ///< degrees
    float jumpHeight;
    float grabHeight;
    float jumpDist;
    float nudgeMaxSpeed;
    float nudgeFriction;
    bool alwaysGlued;
    bool tiltToGroundNormal;

    // Looks and sound.
    float farClip;                       ///< the drawing distance
    std::array<float, 4> lodThresholds;  ///< the greatest distance of each level of detail
    float shadowSize;
    float clipPlaneOffset;
    float shadowReceieverSearchDepth;
    kesh::FString<80> shadowTextureName;
    bool alwaysDrawShadow;
    bool flashOnInvulnerable;
    float headTurnRate;  ///< the seconds that a turn of the head takes
    float lipsyncMuteFactor;
    float soundMinDist;
    float soundMaxDist;
    float ambientCutoffDistance;

    // Behaviour.
    std::string defaultScript;
    std::string specialAI;
    std::string weapon;
    float awakeDistance;  ///< from the camera; with 0 it never sleeps
    float awareness;
    float reactionCoeff;

    // Combat.
    int hitPoints;
    bool invulnerable;
    int damage;
    int damageTouchAmount;
    float damageTouchRadius;
    DamageType damageTouchType;
    std::string damageTouchEffect;
    bool canBeTargeted;
    bool targetDown;
    float targetDistance;
    std::string targetEffectName;
    float lockOnDistance;
    bool lockOnEnabled;

private:
    void readResourceNames(const char* speciesName, const vorn::ConfigTable& entry);
    void readShape(const vorn::ConfigTable& entry);
    void readMovement(const vorn::ConfigTable& entry);
    void readPresentation(const vorn::ConfigTable& entry);
    void readBehaviour(const vorn::ConfigTable& entry);
    void readCombat(const vorn::ConfigTable& entry);
};

}  // namespace game
