/*
 * Turns mission strings and messages into missions on the dispatcher's threads, by way of two name
 * registries that all controllers share. A lookup tries the name prefixed with the species'
 * `specialAI` first and the plain name second. `initCritter` binds the character, spawns its first
 * missions and queues the task; after that `updateTask` runs the threads and queues itself again,
 * and messages may arrive in between. Factories receive the dispatch and can hand it missions
 * through `push` or `spawn`, which take ownership.
 */
#include "main/ai/AIDispatch.h"

#include "elem/kesh/task/Scheduler.h"
#include "main/ai/AnimMissions.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace game {

namespace {

// Entries and looked-up names keep at most this many characters.
constexpr std::size_t kMaxEntry = 259;
// Looked up like any other name, so without a factory registered under it nothing is spawned.
constexpr char kNoMission[] = "nonexistent mission";

// Made on first use, so that static constructors of any file may register, and never destroyed.
template <class Function>
std::map<std::string, Function, std::less<>>& registry() {
    // Each function type has its own map, so a mission and a message handler may share a name.
    // `std::less<>` lets `find` search with a `string_view` without building a string.
    static auto* names = new std::map<std::string, Function, std::less<>>;
    return *names;
}

template <class Function>
Function find(std::string_view name) {
    auto& names = registry<Function>();
    auto found = names.find(name);
    return found == names.end() ? nullptr : found->second;
}

}  // namespace

// "guard" and "wave" give "guard_wave". A `specialAI` of 258 characters leaves room for the
// underscore but not for the name, and one of 259 comes back alone, so long prefixes make
// different names collide.
std::string specialMissionName(const std::string& specialAI, const char* name) {
    if (specialAI.empty())
        return {};
    std::string full = specialAI.substr(0, kMaxEntry);
    if (full.size() <= kMaxEntry - 1)
        full += '_';
    full += name;
    full.resize(std::min(full.size(), kMaxEntry));
    return full;
}

void AIDispatch::registerMissionFactory(const char* name, MissionFactory factory) {
    registry<MissionFactory>()[name] = factory;
}

void AIDispatch::registerMessageMissionFactory(const char* name, MessageMissionFactory factory) {
    registry<MessageMissionFactory>()[name] = factory;
}

AIDispatch::MissionFactory AIDispatch::findMissionFactory(const char* name) {
    return find<MissionFactory>(name);
}

AIDispatch::MessageMissionFactory AIDispatch::findMessageMissionFactory(const char* name) {
    return find<MessageMissionFactory>(name);
}

AIDispatch::~AIDispatch() = default;

void AIDispatch::push(AIMission* mission) {
    if (!mission)
        return;
    // Set before the mission is handed over, as it may run as soon as a thread has it.
    mission->setDispatch(this);
    std::unique_ptr<kesh::DispatchFrame> frame(mission);
    if (dispatcher.getCurrentThread()) {
        dispatcher.push(std::move(frame));
        return;
    }
    // A message can arrive between ticks, when no thread runs: the mission then goes on the oldest thread, where the
    // critter's own missions run, as it would had the message come during that thread's turn.
    const auto& threads = dispatcher.getThreads();
    if (threads.begin() != threads.end())
        threads.begin()->push(std::move(frame));
    else
        dispatcher.spawn(std::move(frame));
}

void AIDispatch::spawn(AIMission* mission) {
    if (!mission)
        return;
    mission->setDispatch(this);
    dispatcher.spawn(std::unique_ptr<kesh::DispatchFrame>(mission));
}

void AIDispatch::spawnMissions(const char* missions) {
    if (!missions)
        return;
    // Before a character is bound there is no species to ask, and only plain names are tried.
    const std::string* specialAI = critter ? &getSpecies().specialAI : nullptr;
    kesh::Dispatcher::ScopedSpawn scope(&dispatcher);
    std::string_view rest = missions;
    while (true) {
        // In "patrol 3 fast;wave" the first round gets the name "patrol" with the arguments "3
        // fast", and the second gets "wave" with none. Put no blank after the semicolon: " wave"
        // would be read as an empty name with the argument "wave".
        std::size_t end = rest.find(';');
        // Without a semicolon `end` is the largest value, so the minimum takes the rest of the
        // text, up to the limit.
        std::string entry(rest.substr(0, std::min({end, rest.size(), kMaxEntry})));
        std::size_t blank = entry.find(' ');
        std::string name = entry.substr(0, blank);
        // An entry without arguments gives its factory the empty text.
        const char* args = blank == std::string::npos ? "" : entry.c_str() + blank + 1;

        MissionFactory factory = nullptr;
        if (specialAI)
            factory = find<MissionFactory>(specialMissionName(*specialAI, name.c_str()));
        if (!factory)
            factory = find<MissionFactory>(name);
        // `args` points into `entry`, which lasts for this round only, so a factory must copy any
        // text that its mission needs later. An unknown name is passed over and the entries after
        // it still run.
        if (factory)
            factory(this, args);

        if (end == std::string_view::npos)
            break;
        // Skips to just behind the semicolon even when the entry was cut, so the tail of a long
        // entry is not taken for another one.
        rest.remove_prefix(end + 1);
    }
}

void AIDispatch::onMessage(const vorn::Message& message) {
    MessageMissionFactory handler = nullptr;
    if (critter)
        handler = find<MessageMissionFactory>(specialMissionName(getSpecies().specialAI, "message"));
    if (!handler)
        handler = find<MessageMissionFactory>("message");
    // Returns before the threads are touched, so a message that nobody handles does not interrupt
    // the missions.
    if (!handler)
        return;
    kesh::Dispatcher::ScopedSpawn scope(&dispatcher);
    // Suspends the threads that exist now, before the handler can add its own.
    dispatcher.suspendAllThreads();
    handler(this, message);
}

void AIDispatch::initCritter(Critter* newCritter, const CritterInit& init) {
    // Has to come first: the species read below is reached through the character that this call
    // binds.
    AIBase::initCritter(newCritter, init);
    const std::string& defaultScript = getSpecies().defaultScript;
    if (init.missions && *init.missions)
        spawnMissions(init.missions);
    else
        spawnMissions(defaultScript.empty() ? kNoMission : defaultScript.c_str());

    // Follows the spawning of the missions, because only threads that already exist are suspended
    // while the character appears.
    if (init.rezIn) {
        kesh::Dispatcher::ScopedSpawn scope(&dispatcher);
        dispatcher.suspendAllThreads();
        rezInMission(this);
    }
    scheduleSoon();
}

void AIDispatch::updateTask() {
    dispatcher.updateDispatcher();
    // Fetched after the missions have run, as one of them may have removed the character.
    Critter* self = critter.get();
    if (self && nudge.lengthSquared() != 0) {
        tryMoveGravity(self->getOrient(), nudge, true, false, false);
        // With a friction of 0.25 a nudge of 4 goes to 3 and then 2.25. The clamp keeps the factor
        // from 0 to 1, so damping cannot reverse or enlarge the push; a friction of 1 ends it
        // after one tick.
        nudge *= 1 - std::clamp(getSpecies().nudgeFriction, 0.0f, 1.0f);
        // Scaling alone would only approach zero, so below about 0.03 units per second the nudge
        // is dropped and the extra move stops.
        if (nudge.lengthSquared() < 0.001f)
            nudge = kesh::Vec3f::zero;
    }
    // Queued again on every path, even when the character has gone.
    scheduleIn(1);
}

// The critter factory declares this, and the AI supplies the controller.
CritterControl* CritterInit::makeDefaultControl() {
    // Comes back unbound: it has no character, missions or place in a scheduler until
    // `initCritter` is called.
    return new AIDispatch;
}

}  // namespace game
