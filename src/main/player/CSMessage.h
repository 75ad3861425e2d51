// The messages that only a critter's state machine reads, and the parameter blocks that its transitions carry.
#pragma once

#include "elem/vorn/world/Message.h"
#include "main/critter/WendleDamageMessage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

/// The parameters of one transition. A block is copied whole by `clone`; the receiver owns what it is given.
struct CSParamBlock {
    virtual ~CSParamBlock() = default;
    [[nodiscard]] virtual CSParamBlock* clone() const = 0;
    void free() { delete this; }
};

/// A block that carries one plain record.
template <class P>
struct CSParamBlockTyped : CSParamBlock {
    CSParamBlockTyped() = default;
    explicit CSParamBlockTyped(const P& value) : value(value) {}
    [[nodiscard]] CSParamBlock* clone() const override { return new CSParamBlockTyped(*this); }

    P value;
};

/// The record of a typed block, or null when `block` is null. States know which record their own id carries.
template <class P>
const P* paramsOf(const CSParamBlock* block) {
    return block ? &static_cast<const CSParamBlockTyped<P>*>(block)->value : nullptr;
}

/// A world message of type 35 or above, which a critter's controller queues for its states. Given a plain
/// `vorn::Message`, `CSMessage::of` is the only way from it to this type.
struct CSMessage : vorn::Message {
    using vorn::Message::Message;
    virtual ~CSMessage() = default;

    /// A heap copy that the caller owns; null when the message cannot be copied.
    [[nodiscard]] virtual CSMessage* clone() const = 0;
    void free() { delete this; }
    vorn::MessageType getType() const { return type; }

    /// The message as a state-machine message, or null below type 35.
    static const CSMessage* of(const vorn::Message& message) {
        return message.type >= vorn::MessageType::StateTransition ? static_cast<const CSMessage*>(&message) : nullptr;
    }
};

/// Supplies `clone` for a message that copies like a value.
template <class T, vorn::MessageType kMessageType>
struct CSMessageTyped : CSMessage {
    static constexpr vorn::MessageType kType = kMessageType;

    explicit CSMessageTyped(vorn::Thing* sender) : CSMessage(kType, sender) {}
    [[nodiscard]] CSMessage* clone() const override { return new T(static_cast<const T&>(*this)); }
};

/// How a transition changes the stack of states.
enum class TransitionType : std::int32_t {
    Push = 0,
    Replace = 1,
    Pop = 2,
    ClearAndPush = 3,  ///< an id of -1 pushes the default state
};

struct CSTransitionMessage : CSMessageTyped<CSTransitionMessage, vorn::MessageType::StateTransition> {
    /// Takes over `params`, which may be null.
    CSTransitionMessage(vorn::Thing* sender, TransitionType transition, int stateId, CSParamBlock* params, bool verify,
                        std::uint32_t frame)
        : CSMessageTyped(sender), stateId(stateId), transition(transition), verify(verify), params(params),
          frame(frame) {}
    CSTransitionMessage(const CSTransitionMessage& other)
        : CSMessageTyped(other), stateId(other.stateId), transition(other.transition), verify(other.verify),
          params(other.params ? other.params->clone() : nullptr), frame(other.frame) {}

    int stateId;
    TransitionType transition;
    bool verify;  ///< the top state's `verifyTransition` must allow it
    std::unique_ptr<CSParamBlock> params;
    std::uint32_t frame;  ///< of the sender's scheduler when it was made
};

/// The blow that hurt a child, as its dispatch control got it. The sender is the child.
struct CSDamageMessage : CSMessageTyped<CSDamageMessage, vorn::MessageType::StateDamage> {
    CSDamageMessage(vorn::Thing* sender, const WendleDamageMessage& damage) : CSMessageTyped(sender), damage(damage) {}

    WendleDamageMessage damage;
};

/// A named event: "umbrella_open", "defeat_caught", "all_clear" and the like.
struct CSNotifyMessage : CSMessageTyped<CSNotifyMessage, vorn::MessageType::StateNotify> {
    CSNotifyMessage(vorn::Thing* sender, std::string name) : CSMessageTyped(sender), name(std::move(name)) {}

    std::string name;
};

}  // namespace game
