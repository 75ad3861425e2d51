// Missions that also take messages themselves.
#pragma once

#include "elem/vorn/world/Message.h"
#include "main/ai/AIMission.h"

namespace game {

/// A mission that is also a message handler; by default it ignores every message.
class WendleAIBase : public AIMission, public vorn::MessageHandler {
public:
    void onMessage(const vorn::Message&) override {}
};

}  // namespace game
