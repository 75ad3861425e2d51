/*
 * Reads a level node's subject text and makes the node one of four things: a set of AI markers, a
 * path, a dropped item or a spawner of characters. `init` picks the mode, and `updateNode` does
 * the generating afterwards. There `fill` makes what `room` allows and `scheduleNextRun` decides
 * when the next pass comes. The totals live in node attributes, while `aliveAtPoint` holds the
 * living characters by point, so that a restore can make them again.
 */
#include "main/objects/CritterGeneratorNode.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/memory/VAllocator.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/records/LevelNodeData.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/world/AICookie.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Features.h"
#include "elem/vorn/world/Platform.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"
#include "main/items/Item.h"
#include "main/nav/CamNavigationSystem.h"
#include "main/nav/NavigationSystem.h"
#include "main/nav/PimNavigationSystem.h"
#include "main/objects/WendlePlatform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace game {
namespace {

constexpr std::string_view kPathPrefix = "path:";
constexpr std::string_view kItemPrefix = "item:";
constexpr vorn::FeatureMask kEnemyFeature = 0x10000;
constexpr float kScatter = 0.01f;

// The last item number given out. Items are numbered from 1 in the order in which their nodes are
// initialised, so a reset has to come before a new round of nodes.
int sNextIndex = 0;

vorn::Node* makeGenerator(const plim::NodeData*, kesh::VAllocator& allocator) {
    return kesh::newObj<CritterGeneratorNode>(allocator);
}

/// Reads the value that "$a.b.key" or "$name" names among the Lua globals into `name` (null when it is absent). False
/// when the table that the path leads through does not exist.
bool configuredName(std::string_view path, const char*& name) {
    name = nullptr;
    // For "a.b.key" the last dot is at 3, so the table is "a.b" and the key "key". A name without
    // a dot, or with its only dot in front, is looked up whole.
    const std::size_t dot = path.rfind('.');
    vorn::ConfigTable table;
    if (dot != std::string_view::npos && dot != 0) {
        if (!table.findTable(std::string(path.substr(0, dot)).c_str()))
            return false;
        path.remove_prefix(dot + 1);
    }
    name = table.getString(std::string(path).c_str(), nullptr);
    return true;
}

}  // namespace

kesh::DebugOption& CritterGeneratorNode::sDisableAll() {
    static auto& s_option = *new kesh::DebugOption("no critters [on load]", 0, 0, 2);
    return s_option;
}

void initPigNodesModule() {
    vorn::Node::registerNodeFactory("critterGenerator", makeGenerator);
    vorn::registerPlatformFactory(nullptr, WendlePlatform::factory);
    CritterGeneratorNode::sDisableAll();
}

void resetPuzzlePieceCount() {
    sNextIndex = 0;
}

CritterGeneratorNode::CritterGeneratorNode() : kesh::Task(nullptr, 0) {}

CritterGeneratorNode::~CritterGeneratorNode() {
    if (vorn::AICookieJar* jar = vorn::g_sim ? vorn::g_sim->cookieJar : nullptr) {
        for (vorn::AICookie* cookie : cookies)
            jar->destroyCookie(cookie);
    }
}

const plim::CritterGeneratorNodeData& CritterGeneratorNode::data() const {
    return getRecord<plim::CritterGeneratorNodeData>();
}

std::string_view CritterGeneratorNode::subject() const {
    const char* text = data().subject.get();
    return text ? text : "";
}

bool CritterGeneratorNode::init(const vorn::NodeParams* params) {
    if (!vorn::DagNode::init(params))
        return false;
    const int recordPoints = std::max(0, static_cast<int>(data().pointCount.get()));
    // A count of 0 marks a new node; any other was restored, and then the list of living
    // characters must have come with it. The smaller count wins, so that a record with fewer
    // points is not overrun.
    if (pointCount == 0) {
        pointCount = recordPoints;
        if (aliveAtPoint.empty())
            aliveAtPoint.assign(pointCount, 0);
    } else {
        pointCount = std::min(pointCount, recordPoints);
        if (aliveAtPoint.empty())
            return false;
    }

    // Every mode has the task on the game scheduler, so that no update reads the tick of a task without one.
    if (vorn::g_sim && vorn::g_sim->gameScheduler)
        setScheduler(vorn::g_sim->gameScheduler);
    const std::string_view text = subject();
    if (vorn::AICookie::isCookieName(std::string(text).c_str()))
        return initMarkers();
    if (text.starts_with(kPathPrefix))
        return initPath(text.substr(kPathPrefix.size()));
    if (text.starts_with(kItemPrefix)) {
        mode = Mode::Item;
        itemIndex = ++sNextIndex;
        return true;
    }
    return initCharacters();
}

bool CritterGeneratorNode::initMarkers() {
    mode = Mode::Markers;
    setInputAttr(Enable, 0.0f);
    // A level without a jar, such as a menu, gets no markers.
    vorn::AICookieJar* jar = vorn::g_sim ? vorn::g_sim->cookieJar : nullptr;
    if (!jar)
        return true;
    const std::string name(subject());
    // A cookie that comes back null keeps its slot, so that cookie i still belongs to point i.
    for (int i = 0; i < pointCount; ++i)
        cookies.push_back(jar->makeCookie(name.c_str(), i));
    for (int i = 0; i < pointCount; ++i) {
        if (cookies[i])
            cookies[i]->setPosition(getPoint(i));
    }
    return true;
}

bool CritterGeneratorNode::initPath(std::string_view kind) {
    mode = Mode::Path;
    std::vector<kesh::Vec3f> points;
    for (int i = 0; i < pointCount; ++i)
        points.push_back(getPathPoint(i).position);

    const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
    if (kind == "navigation") {
        gNavSystem.addPath(std::make_unique<NavigationPath>(std::move(points)));
    } else if (kind == "camnavigation") {
        gCamNavSystem.addPath(std::make_unique<CamNavigationPath>(points, [this] { return isOn(Enable); }));
    } else if (kind == "pim") {
        // `isEnabled` calls the lambda each time, so the path follows the node's Enable switch as
        // it changes.
        if (points.size() >= 2)
            gPimNavSystem.addPath(
                std::make_unique<PimNavigationPath>(std::move(points), [this] { return isOn(Enable); }));
    } else {
        // Any other kind is itself the name to register: "path:patrol" registers "patrol".
        registerAIPath(std::string(kind).c_str());
    }
    return true;
}

bool CritterGeneratorNode::initCharacters() {
    mode = Mode::Characters;
    const std::string_view text = subject();
    const char* speciesName = data().subject.get();
    // A missing table fails the whole `init`, but a missing value only leaves `species` null, and
    // `init` then succeeds with a node that makes nothing.
    if (text.starts_with('$') && !configuredName(text.substr(1), speciesName))
        return false;
    species = speciesName ? findSpecies(speciesName) : nullptr;
    if (!species)
        return true;

    const plim::CellSet cells = getCells();
    if (!cells.empty())
        cell = cells[0];
    if (cell == plim::CellID::INVALID)
        cell = plim::CellID{0};
    if (getScheduler())
        scheduleIn(0);
    // After a restore, the characters that were alive come back.
    for (int point = 0; point < pointCount; ++point) {
        // These are already counted in `aliveAtPoint`; `emit` would add to the very numbers that
        // bound this loop.
        for (int i = 0; i < aliveAtPoint[point]; ++i)
            emitNoCount(point, nullptr);
    }
    return true;
}

kesh::Vec3f CritterGeneratorNode::getPoint(int index) const {
    const auto points = data().points.span(static_cast<std::size_t>(std::max(0, static_cast<int>(data().pointCount))));
    if (index < 0 || index >= static_cast<int>(points.size()))
        return getWorldPosition();
    // The points lie about the generator's own place, which its local position sets.
    return getParentWorldTransform().transformPoint(getLocalPosition() + points[index].get());
}

vorn::AIPath::Point CritterGeneratorNode::getPathPoint(int index) const {
    if (pointCount <= 0)
        return {getWorldPosition(), cell};
    // The remainder keeps the sign of the index, hence the added count: with 4 points, index 5
    // gives 1 and -1 gives 3.
    const int wrapped = ((index % pointCount) + pointCount) % pointCount;
    return {getPoint(wrapped), cell};
}

kesh::Vec3f CritterGeneratorNode::getOrigin(int index) {
    return getPoint(index);
}

kesh::Quat4f CritterGeneratorNode::getOrientation() {
    return kesh::Quat4f::fromMatrix(getParentWorldTransform());
}

void CritterGeneratorNode::countDeadCritter(int index) {
    // NumGenerated stays as it is, so a death makes room under MaxAlive but not under
    // MaxGenerated.
    setInputAttr(NumAlive, attr(NumAlive) - 1.0f);
    setInputAttr(NumDead, attr(NumDead) + 1.0f);
    if (index >= 0 && index < static_cast<int>(aliveAtPoint.size()))
        --aliveAtPoint[index];
}

void CritterGeneratorNode::getScriptedPosition(int index, kesh::Vec3f* pos, kesh::Mat4f* matrix) {
    // The same lowering as in `emitNoCount`, without the scatter: an `anchorZ` of 0.5 at scale 2
    // gives a place 1 unit below the point.
    const float lower = species ? species->anchorZ * species->defaultScale : 0.0f;
    *pos = getPoint(index) - kesh::Vec3f{0, 0, lower};
    *matrix = getParentWorldTransform();
}

bool CritterGeneratorNode::gluedToOwner(int /*index*/) {
    return isOn(G2G);
}

const char* CritterGeneratorNode::getOwnerName() const {
    return name();
}

Critter* CritterGeneratorNode::emitNoCount(int point, int* made) {
    // `made` and the returned pointer can differ: a character that was made but went straight to
    // sleep gives 1 and null, so callers must count by `made`.
    if (made)
        *made = 0;
    if (!species) {
        // An item leaves `made` at 0, so `emit` neither counts it nor moves on to another point.
        if (mode == Mode::Item && !item)
            dropItem();
        return nullptr;
    }
    CritterInit init;
    init.owner = this;
    init.ownerSlot = point;
    init.species = species;
    init.missions = data().script.get();
    const float lower = species->anchorZ * species->defaultScale;
    init.position =
        getPoint(point) - kesh::Vec3f{0, 0, lower} +
        kesh::Vec3f{kesh::rrand(-kScatter, kScatter), kesh::rrand(-kScatter, kScatter), kesh::rrand(kScatter)};
    init.orientation =
        pointCount >= 2 ? vorn::coords::orient(kesh::rrand(2.0f * std::numbers::pi_v<float>), 0, 0) : getOrientation();
    init.cell = vorn::g_sim ? vorn::g_sim->getCell(cell) : nullptr;
    init.rezIn = !fillAtOnce;
    bool ok = false;
    Critter* critter = newCritter(init, &ok);
    if (made)
        *made = ok ? 1 : 0;
    // A character that went straight to sleep has no features to set yet.
    if (critter)
        critter->setFeatures(critter->getFeatures() | kEnemyFeature);
    return critter;
}

void CritterGeneratorNode::dropItem() {
    const plim::CellSet cells = getCells();
    vorn::Cell* in = cells.empty() || !vorn::g_sim ? nullptr : vorn::g_sim->getCell(cells[0]);
    const std::string kind(subject().substr(kItemPrefix.size()));
    item = createItem(getWorldPosition(), in, getOrientation(), kind.c_str(), itemIndex).get();
}

Critter* CritterGeneratorNode::emit() {
    if (pointCount <= 0)
        return nullptr;
    int made = 0;
    Critter* critter = emitNoCount(nextPoint, &made);
    if (made == 0)
        return critter;
    // Points take turns: 0, 1, 2, 0 with three of them. An attempt that made nothing has returned
    // above, so the next one uses the same point.
    aliveAtPoint[nextPoint] += made;
    nextPoint = (nextPoint + 1) % pointCount;
    countUp(NumAlive, made);
    countUp(NumGenerated, made);
    return critter;
}

void CritterGeneratorNode::countUp(int attribute, int amount) {
    setInputAttr(attribute, attr(attribute) + static_cast<float>(amount));
}

int CritterGeneratorNode::limit(int attribute) const {
    float value = attr(attribute);
    // A negative limit is per point: -2 with 3 points gives 6. Fractions are dropped only after
    // that, so -0.5 gives 1.5 and then 1.
    if (value < 0.0f)
        value *= -static_cast<float>(pointCount);
    return kesh::truncateTo<int>(std::floor(value));
}

CritterGeneratorNode::Counts CritterGeneratorNode::counts() const {
    return {kesh::truncateTo<int>(attr(NumAlive)), kesh::truncateTo<int>(attr(NumGenerated)), limit(MaxAlive),
            limit(MaxGenerated)};
}

// A limit of 0 means none. With 3 of 5 alive and 9 of 10 generated, the rooms are 2 and 1, and the
// result is 1. It goes negative when a count is above its limit, which `fill` takes as no room.
int CritterGeneratorNode::room() const {
    const Counts now = counts();
    // With neither limit set, generating stops at the allowance: otherwise it would go on for ever.
    if (now.maxAlive == 0 && now.maxGenerated == 0)
        return kUnlimited - now.generated;
    const int aliveRoom = now.maxAlive == 0 ? kUnlimited : now.maxAlive - now.alive;
    const int generatedRoom = now.maxGenerated == 0 ? kUnlimited : now.maxGenerated - now.generated;
    return std::min(aliveRoom, generatedRoom);
}

// Has to agree with `room`: true just when that gives 0 or less. If they differed, `updateNode`
// could go on booking passes that make nothing.
bool CritterGeneratorNode::limitsReached() const {
    const Counts now = counts();
    if (now.maxAlive == 0 && now.maxGenerated == 0)
        return now.generated >= kUnlimited;
    return (now.maxAlive != 0 && now.alive >= now.maxAlive) ||
           (now.maxGenerated != 0 && now.generated >= now.maxGenerated);
}

void CritterGeneratorNode::updateNode(unsigned mask) {
    if (mode == Mode::Markers) {
        if (mask & kMoved) {
            for (int i = 0; i < static_cast<int>(cookies.size()); ++i) {
                if (cookies[i])
                    cookies[i]->setPosition(getPoint(i));
            }
        }
        return;
    }
    // Only the parent moved: the generator's own call for another pass does not count as a change.
    if ((mask & ~kTriggered) == kParentMoved) {
        if (Item* dropped = item.get(); dropped && isOn(G2G))
            dropped->setWorldTransform(getPlacement());
        return;
    }
    const bool makesSomething = species || mode == Mode::Item;
    // `emit` divides by the point count and `fill` reads the scheduler's frame, so neither may be
    // missing past here. Path nodes also stop here, as they have no species.
    if (!isOn(Enable) || sDisableAll() || !makesSomething || pointCount <= 0 || !getScheduler())
        return;
    fill();
    if (limitsReached()) {
        // Filling at once lasts only until the limits are first met; replacements after that wait
        // for EmitDelay. No further pass is booked here.
        fillAtOnce = false;
        return;
    }
    scheduleNextRun();
}

void CritterGeneratorNode::fill() {
    const int count = room();
    if (count <= 0)
        return;
    const std::uint32_t now = getScheduler()->getCurrentFrame();
    if (fillAtOnce || attr(EmitDelay) == 0.0f) {
        for (int i = 0; i < count; ++i)
            emit();
    } else if (nextEmitTime == 0) {
        // A time of 0 means that no wait has begun. A delay of 2 at 30 ticks a second sets the
        // time 60 frames ahead.
        const float ticksPerSecond = vorn::g_updateTicksPerSecond;
        nextEmitTime = now + kesh::truncateTo<std::uint32_t>(attr(EmitDelay) * ticksPerSecond);
    } else if (static_cast<std::int32_t>(now - nextEmitTime) > 0) {
        // The signed difference holds across a wrap of the frame counter: frame 5 against a time
        // of 4294967294 gives 7. Each wait yields one attempt, and zeroing the time lets the next
        // pass begin a new wait.
        emit();
        nextEmitTime = 0;
    }
}

void CritterGeneratorNode::scheduleNextRun() {
    // At frame 100 with a time of 160, the task sleeps for 60 frames. At 160 the difference in
    // `fill` is 0, which is not enough, so `keepUpdating` asks for another pass and the character
    // comes at 161 at the earliest.
    const std::int32_t ahead = static_cast<std::int32_t>(nextEmitTime - getScheduler()->getCurrentFrame());
    if (!fillAtOnce && ahead > 1) {
        unschedule();
        scheduleIn(static_cast<std::uint32_t>(ahead));
    } else {
        keepUpdating();
    }
}

void CritterGeneratorNode::updateTask() {
    // Makes nothing itself, so that a timed pass meets the same tests in `updateNode` as any
    // other.
    keepUpdating();
}

}  // namespace game
