// The controller of every scripted character: threads of missions chosen by name, and message handlers by name.
#pragma once

#include "elem/kesh/task/Dispatcher.h"
#include "main/ai/AIBase.h"
#include "main/ai/AIMission.h"

namespace game {

/// Runs the character's mission threads once a tick, routes its messages to a named handler and applies its nudge.
class AIDispatch : public AIBase {
public:
    using MissionFactory = void (*)(AIDispatch* dispatch, const char* args);
    using MessageMissionFactory = void (*)(AIDispatch* dispatch, const vorn::Message& message);

    /// A name registered twice keeps the second function.
    static void registerMissionFactory(const char* name, MissionFactory factory);
    static void registerMessageMissionFactory(const char* name, MessageMissionFactory factory);
    /// Null for a name that is not registered.
    static MissionFactory findMissionFactory(const char* name);
    static MessageMissionFactory findMessageMissionFactory(const char* name);

    AIDispatch() = default;
    ~AIDispatch() override;

    void initCritter(Critter* critter, const CritterInit& init) override;
    void onMessage(const vorn::Message& message) override;
    void updateTask() override;

    /// Both take over the mission; null is ignored. `push` puts it on the current thread, or between ticks on the
    /// oldest one (a new one when there is none).
    void push(AIMission* mission);
    void spawn(AIMission* mission);
    /// Runs a mission string: entries split by ";", each a name, a blank and the rest as argument text (empty without a
    /// blank). A later entry's missions lie above an earlier one's. Null spawns nothing.
    void spawnMissions(const char* missions);

    kesh::Dispatcher& getDispatcher() { return dispatcher; }

private:
    kesh::Dispatcher dispatcher;
};

/// Registers a mission factory from a static constructor.
struct MissionRegistration {
    MissionRegistration(const char* name, AIDispatch::MissionFactory factory) {
        AIDispatch::registerMissionFactory(name, factory);
    }
};

/// Registers a message handler from a static constructor.
struct MessageHandlerRegistration {
    MessageHandlerRegistration(const char* name, AIDispatch::MessageMissionFactory factory) {
        AIDispatch::registerMessageMissionFactory(name, factory);
    }
};

/// The name under which a species with that `specialAI` looks a mission up first: `specialAI` + "_" + `name`, cut
/// at 259 characters. Empty when `specialAI` is empty.
std::string specialMissionName(const std::string& specialAI, const char* name);

}  // namespace game
