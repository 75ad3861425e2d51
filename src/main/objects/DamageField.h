// Platforms that act on the characters that touch them: fields that hurt, and searchlight beams.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/vorn/world/Message.h"
#include "main/objects/WendlePlatform.h"

namespace game {

/// "damagefield N" hurts whatever its node lets touch it by N, or by the node's "wendleDamageValue".
class DamageFieldPlatform : public WendlePlatform {
public:
    explicit DamageFieldPlatform(const vorn::PlatformInit& init);

    void onMessage(const vorn::Message& message) override;

    static vorn::Platform* newDamageFieldPlatform(const vorn::PlatformInit& init);

private:
    /// The amount of a blow now; 0 for none.
    int currentAmount() const;
    /// From the field towards `victim`, world space.
    kesh::Vec3f blowDirection(const vorn::Thing& victim) const;

    int baseDamage = 0;
    int activeAttr;
    int valueAttr;
    int stiltsPreventAttr;
    kesh::Vec3f direction;  ///< in the effect's space when the field is part of one; zero pushes away from the centre
    int responseType = 0;
};

/// Tells a child that it stands in the beam, and when the child says it has been seen, colours it in the beam's colour
/// and sets off the siren.
class LightField : public WendlePlatform {
public:
    explicit LightField(const vorn::PlatformInit& init);
    ~LightField() override;

    void onMessage(const vorn::Message& message) override;
    bool isCaught() const { return caught; }
    const kesh::Color4f& getColor() const { return color; }

    static vorn::Platform* newLightField(const vorn::PlatformInit& init);

private:
    void catchPlayer();

    kesh::Color4f color = kesh::Color4f::WHITE;
    float resetTime;  ///< seconds; read, but nothing re-arms the field
    int enableAttr;
    bool caught = false;
};

/// What a light field tells the child in its beam.
struct LightFieldMessage : vorn::Message {
    static constexpr vorn::MessageType kType = vorn::MessageType::InLightField;

    LightFieldMessage(vorn::Thing* sender, const kesh::Color4f& color) : Message(kType, sender), color(color) {}

    kesh::Color4f color;
};

}  // namespace game
