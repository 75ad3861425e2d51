// The tests that decide whether the targeter may take a thing: reach, height, facing and whether it can be acted on.
#pragma once

namespace vorn {
class PlatformNode;
class Thing;
}  // namespace vorn

namespace game {

class Critter;

/// Stateless; the targeter's action types point at static instances, which are never deleted. The default tests serve
/// most action types.
class ActionTester {
public:
    /// `d2` is the squared horizontal distance from the child to the nearest point of the thing's box. True while it
    /// is below the square of the type's "actionDistance" in `actions.<typeName>` (3 by default).
    virtual bool distanceTest(float d2, const char* typeName, vorn::Thing* thing);
    /// `z` is the height of that nearest point; true while it lies within the child's box.
    virtual bool heightTest(float z, Critter* player, vorn::Thing* thing);
    /// `dot` is the horizontal offset dotted with the child's facing. Accepts all: the targeter's front check is
    /// the only facing condition of the default types.
    virtual bool angleTest(float dot, float d2, float cosAngle);
    /// The thing takes the action button or wants to be looked at, and its stilts marking matches the child's.
    virtual bool actionTest(vorn::Thing* thing);
};

class FalseTester : public ActionTester {
public:
    bool distanceTest(float d2, const char* typeName, vorn::Thing* thing) override;
    bool heightTest(float z, Critter* player, vorn::Thing* thing) override;
    bool actionTest(vorn::Thing* thing) override;
};

/// For aimed targets: up to an elevation slope of 1.73 (about 60 degrees), and inside the facing cone.
class ShootableTester : public ActionTester {
public:
    bool heightTest(float z, Critter* player, vorn::Thing* thing) override;
    /// True when dot² ≥ d2 × cosAngle: within acos(√cosAngle) of the facing.
    bool angleTest(float dot, float d2, float cosAngle) override;
};

/// A targetable critter within its species' "targetDistance" that is not one of the playable children.
class CritterTester : public ShootableTester {
public:
    bool distanceTest(float d2, const char* typeName, vorn::Thing* thing) override;
    bool actionTest(vorn::Thing* thing) override;
};

/// A block that the child's centre height lies within, and that can be pushed.
class PushableTester : public ActionTester {
public:
    bool heightTest(float z, Critter* player, vorn::Thing* thing) override;
    bool actionTest(vorn::Thing* thing) override;
};

class PickupTester : public ActionTester {
public:
    bool actionTest(vorn::Thing* thing) override;
};

/// Only an older child can deploy.
class DeployTester : public ActionTester {
public:
    bool actionTest(vorn::Thing* thing) override;
};

class WhackTester : public ActionTester {
public:
    bool actionTest(vorn::Thing* thing) override;
};

/// The platform node that owns a platform; null for any other thing, or a platform that has no node.
vorn::PlatformNode* platformOwner(vorn::Thing* thing);
/// The value of the node's custom numeric attribute; false when the node has none of that name.
bool customAttr(const vorn::PlatformNode& node, const char* name, float* value);

/// Whether the thing is one of the children that the player can control; nobody is without a party controller.
bool isPlayableChild(const vorn::Thing* thing);

/// Whether the thing is a block that the controlled child may push: never on stilts.
bool PushableFunctionTest(vorn::Thing* thing);

}  // namespace game
