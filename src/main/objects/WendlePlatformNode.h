// The game's platform node: who touched, pressed or hit its platform, and the game's rules for platforms in graphs.
#pragma once

#include "elem/vorn/nodes/PlatformNode.h"

namespace game {

/// Tells the graph which child (or what else) touched, actioned or whacked the platform, through the optional
/// attributes "wendleToucher", "wendleActioner" and "wendleWhacker"; keeps "wendleTargeted" while the targeter points
/// at it; pushes the things that it moves into when its node may be touched by a "platform_collider".
class WendlePlatformNode : public vorn::PlatformNode {
public:
    /// The codes of "wendleToucher".
    enum class Toucher { Tobrek, Maren, Pim, Platform, MarenOnStilts, Other };
    /// The codes of "wendleActioner".
    enum class Actioner { Tobrek, Maren, Pim, MarenOnStilts, Other };

    bool init(const vorn::NodeParams* params) override;
    void updateNode(unsigned mask) override;
    void onMessage(const vorn::Message& message) override;
    const char* getGroundTypeString() const override;

    /// Whether the stilts may act on the platform: "wendleActionableByStilts" exists and is not 0.
    bool isValidStiltsTarget() const;
    /// The inhalable kind that the object turns into, or null.
    const char* getInhalableKind() const { return getCustomStringAttr("wendleInhalable"); }

    static Toucher toucherCode(vorn::FeatureMask senderFeatures);
    static Actioner actionerCode(vorn::FeatureMask senderFeatures);
    /// The code of "wendleWhacker" for a blow of that damage type.
    static int whackerCode(int damageType);

private:
    void pushTouchedThings();
    void writeCode(int index, int code);

    int toucherAttr = kNoAttr;
    int whackerAttr = kNoAttr;
    int actionerAttr = kNoAttr;
    int lightAsCritterAttr = kNoAttr;
    int targetedAttr = kNoAttr;
    int stiltsAttr = kNoAttr;
};

}  // namespace game
