// The messages that things hand each other through `onMessage`.
#pragma once

#include "elem/kesh/math/Vec.h"

#include <cstdint>

namespace plim {
struct GroundType;
}

namespace vorn {

class EffectGraph;
class Thing;

/// Every kind of message. The engine's payloads are below; the game declares its own beside their senders.
enum class MessageType : std::int32_t {
    ActionButton = 0,
    Joystick = 1,
    Touch = 2,
    Damage = 3,  ///< a whack, to a platform
    GameOutput = 12,

    Teleported = 15,
    Inhale = 16,
    InhaleAnswer = 19,
    FollowerMissions = 20,
    HoldFollowing = 23,
    ResumeFollowing = 24,
    Alert = 25,
    InLightField = 27,
    SeenInLight = 28,
    StuckInGoo = 30,
    Targeted = 31,
    Untargeted = 32,
    LockOn = 33,

    // From here up, messages are for a critter's state machine.
    StateTransition = 35,
    StateDamage = 37,
    StateNotify = 38,
};

/// A message without a payload, and the base of those with one. A type that has a payload is only ever sent as its
/// struct, which names the type as `kType`:
///
///     if (const auto* touch = message.as<TouchMessage>())
struct Message {
    explicit Message(MessageType type, Thing* sender = nullptr) : type(type), sender(sender) {}

    /// The message as `T`, or null when it is of another type.
    template <class T>
    const T* as() const {
        return type == T::kType ? static_cast<const T*>(this) : nullptr;
    }

    MessageType type;
    Thing* sender;  ///< may be null
};

struct ActionButtonMessage : Message {
    static constexpr MessageType kType = MessageType::ActionButton;

    ActionButtonMessage(Thing* sender, float value, bool changed)
        : Message(kType, sender), value(value), changed(changed) {}

    bool isPressed() const { return value > 0.0f; }
    bool justPressed() const { return isPressed() && changed; }
    bool justReleased() const { return !isPressed() && changed; }

    float value;  ///< how far the button is down
    bool changed;
};

struct JoystickMessage : Message {
    static constexpr MessageType kType = MessageType::Joystick;

    JoystickMessage(Thing* sender, float x, float y, bool on) : Message(kType, sender), x(x), y(y), on(on) {}

    float x;
    float y;
    bool on;
};

/// The sender stands on, brushes or is inside the receiver.
struct TouchMessage : Message {
    static constexpr MessageType kType = MessageType::Touch;

    TouchMessage(Thing* sender, const kesh::Vec3f& point, plim::GroundType* groundType)
        : Message(kType, sender), point(point), groundType(groundType) {}

    kesh::Vec3f point;             ///< world space
    plim::GroundType* groundType;  ///< of the contact; a field may change it before the sender reads it back
};

/// The game's damage message derives from this one.
struct DamageMessage : Message {
    static constexpr MessageType kType = MessageType::Damage;
    static constexpr int kNoId = -1;

    DamageMessage(Thing* sender, const kesh::Vec3f& point, int amount, int id = kNoId)
        : Message(kType, sender), point(point), amount(amount), id(id) {}

    kesh::Vec3f point;  ///< world space
    int amount;
    int id;  ///< the same for every message of one blow, so that a receiver can take it once
};

/// The values for a platform node's four game outputs.
struct GameOutputMessage : Message {
    static constexpr MessageType kType = MessageType::GameOutput;

    GameOutputMessage(Thing* sender, float x, float y, float z, float w)
        : Message(kType, sender), x(x), y(y), z(z), w(w) {}

    float x;
    float y;
    float z;
    float w;
};

/// A receiver of messages that is not a thing, such as the node behind a platform.
class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    virtual void onMessage(const Message& message) = 0;
    virtual EffectGraph* getContainingEffect() { return nullptr; }
};

}  // namespace vorn
