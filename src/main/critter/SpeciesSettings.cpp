/*
 * Turns the Lua entry of one species into plain fields, so that its users read numbers and texts
 * without going back to the table. The constructor runs one reader for each group of keys and then
 * fills in the directories that are still empty. The order of the readers matters, because some
 * defaults are worked out from fields read earlier: the shadow size needs the collision shape, and
 * both directories need the resource name. Within a reader the order counts too, as with the
 * animation speeds, which fall back on the movement speeds.
 */
#include "main/critter/SpeciesSettings.h"

#include "elem/vorn/script/ConfigTable.h"

namespace game {
namespace {

// A null from the table becomes an empty text, since building a `std::string` from a null pointer
// is undefined.
std::string copyString(const vorn::ConfigTable& entry, const char* key, const char* fallback = "") {
    const char* text = entry.getString(key, fallback);
    return text ? text : "";
}

}  // namespace

SpeciesSettings::SpeciesSettings(const char* speciesName, const vorn::ConfigTable& entry) {
    readResourceNames(speciesName, entry);
    readShape(entry);
    readMovement(entry);
    readPresentation(entry);
    readBehaviour(entry);
    readCombat(entry);
    // Tests the text and not the key, so an entry that gives an empty directory gets the derived
    // one as well. For a resource name of "crab" the two are "characters/crab/" and
    // "characters/crab/sounds"; only the first ends in a slash.
    if (effectDir.empty())
        effectDir.printf("characters/%s/", resourceName.c_str());
    if (soundDir.empty())
        soundDir.printf("characters/%s/sounds", resourceName.c_str());
}

void SpeciesSettings::readResourceNames(const char* speciesName, const vorn::ConfigTable& entry) {
    // A null species name counts as empty, so that the default handed to the table is a real
    // string.
    resourceName = entry.getString("resourceName", speciesName ? speciesName : "");
    soundDir = entry.getString("soundDir", "");
    effectDir = entry.getString("effectDir", "");
    subType = copyString(entry, "subType");
}

void SpeciesSettings::readShape(const vorn::ConfigTable& entry) {
    useSkeletonCollision = entry.getBool("useSkeletonCollision", false);
    baseCollisionRadius = entry.getFloat("baseCollisionRadius", 0);
    collisionAspectRatio = entry.getFloat("collisionAspectRatio", 1);
    anchorZ = entry.getFloat("anchorZ", 0);
    defaultScale = entry.getFloat("defaultScale", 1);
    boundRadius = entry.getFloat("boundRadius", 1);
    solid = entry.getBool("solid", true);
    collidePlayer = entry.getBool("collidePlayer", true);
    showFeatures = vorn::featuresFromString(entry.getString("showFeatures", "critter"));

    const float r = baseCollisionRadius;
    const float a = collisionAspectRatio;
    // The stick takes a fifth of the full height, and the box gets the rest. With radius 0.5 and
    // ratio 2 the full height is 2: the stick is 0.4, the box 1.6 high, and its centre is raised
    // by 0.2.
    const float stick = 0.4f * r * a;
    popsicle.centre = {entry.getFloat("popsicleCenterX", 0), entry.getFloat("popsicleCenterY", 0),
                       entry.getFloat("popsicleCenterZ", 0.5f * stick)};
    popsicle.size = {entry.getFloat("popsicleSizeX", 2 * r), entry.getFloat("popsicleSizeY", 2 * r),
                     entry.getFloat("popsicleSizeZ", 2 * r * a - stick)};
    // No key overrides this. An entry that sets its own `popsicleSizeZ` still gets the stick that
    // follows from radius and ratio.
    popsicle.stickLength = stick;
}

void SpeciesSettings::readMovement(const vorn::ConfigTable& entry) {
    walkSpeed = entry.getFloat("walkSpeed", 1);
    runSpeed = entry.getFloat("runSpeed", 5);
    stiltAnimSpeed = entry.getFloat("stiltAnimSpeed", 2.4f);
    // Must come after `walkSpeed` and `runSpeed`. An entry that sets only `walkSpeed` to 3 gets 3
    // here too.
    walkAnimSpeed = entry.getFloat("walkAnimSpeed", walkSpeed);
    runAnimSpeed = entry.getFloat("runAnimSpeed", runSpeed);
    jumpHeight = entry.getFloat("jumpHeight", 1);
    grabHeight = entry.getFloat("grabHeight", 1);
    jumpDist = entry.getFloat("jumpDist", 1);
    turnSpeed = entry.getFloat("turnSpeed", 360);
    // Falls back on the turning speed read just above, whether that was given or is the default of
    // 360.
    attackSpinRate = entry.getFloat("attackSpinRate", turnSpeed);
    alwaysGlued = entry.getBool("alwaysGlued", false);
    tiltToGroundNormal = entry.getBool("tiltToGroundNormal", false);
    nudgeMaxSpeed = entry.getFloat("nudgeMaxSpeed", 0);
    nudgeFriction = entry.getFloat("nudgeFriction", 0.25f);
}

void SpeciesSettings::readPresentation(const vorn::ConfigTable& entry) {
    farClip = entry.getFloat("farClip", 100);
    lodThresholds = {entry.getFloat("lodThreshold0", 10), entry.getFloat("lodThreshold1", 20),
                     entry.getFloat("lodThreshold2", 30), entry.getFloat("lodThreshold3", 40)};
    // By default as large as the body is high: radius 0.5 and ratio 2 give 2. The shape must have
    // been read by now, or this would use fields without a value.
    shadowSize = entry.getFloat("shadowSize", 2 * baseCollisionRadius * collisionAspectRatio);
    clipPlaneOffset = entry.getFloat("clipPlaneOffset", 0);
    shadowTextureName = entry.getString("shadowTextureName", "");
    alwaysDrawShadow = entry.getBool("alwaysDrawShadow", false);
    shadowReceieverSearchDepth = entry.getFloat("shadowReceieverSearchDepth", 2);
    flashOnInvulnerable = entry.getBool("flashOnInvulnerable", true);
    headTurnRate = entry.getFloat("headTurnRate", 1);
    lipsyncMuteFactor = entry.getFloat("lipsyncMuteFactor", 1);
    soundMinDist = entry.getFloat("soundMinDist", 5);
    soundMaxDist = entry.getFloat("soundMaxDist", 25);
    ambientCutoffDistance = entry.getFloat("ambientCutoffDistance", 0);
}

void SpeciesSettings::readBehaviour(const vorn::ConfigTable& entry) {
    defaultScript = copyString(entry, "defaultScript");
    specialAI = copyString(entry, "specialAI");
    weapon = copyString(entry, "weapon");
    awakeDistance = entry.getFloat("awakeDistance", 0);
    awareness = entry.getFloat("awareness", 1);
    reactionCoeff = entry.getFloat("reactionCoeff", 0.75f);
}

void SpeciesSettings::readCombat(const vorn::ConfigTable& entry) {
    hitPoints = entry.getInt("hitPoints", 1);
    invulnerable = entry.getBool("invulnerable", false);
    damage = entry.getInt("damage", 1);
    damageTouchAmount = entry.getInt("damageTouchAmount", 0);
    damageTouchRadius = entry.getFloat("damageTouchRadius", 0);
    // The number is not checked against the named types. The enum has a fixed underlying type, so
    // a number without a name is kept as it is.
    damageTouchType = static_cast<DamageType>(entry.getInt("damageTouchType", static_cast<int>(DamageType::Melee)));
    damageTouchEffect = copyString(entry, "damageTouchEffect");
    canBeTargeted = entry.getBool("canBeTargeted", true);
    targetDown = entry.getBool("targetDown", false);
    targetDistance = entry.getFloat("targetDistance", 20);
    targetEffectName = copyString(entry, "targetEffectName", "fx/fx_critter_target");
    lockOnDistance = entry.getFloat("lockOnDistance", 0);
    // Derived, with no key of its own: a distance of 0, which is the default, or a negative one
    // turns locking on off.
    lockOnEnabled = lockOnDistance > 0;
}

}  // namespace game
