/*
 * Runs a ring of menu items that take their places from marker nodes in a separate effect.
 * `rotate` just stores a request; `updateTask` starts it, steps the state machine and copies
 * marker transforms and alpha to the items. During a rotation the items keep their old markers and
 * ride along with the animation. They are then unbound while the markers snap back, and bound anew
 * around the new index once that ends.
 */
#include "main/menus/MenuCarousel.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/graph/Node.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <utility>

namespace game {
namespace {

constexpr int kPriority = 0;
// The first three objects are the markers and the two extras, so object 3 becomes ring item 0.
constexpr int kExtraObjects = 3;
/// A ring this short has too few items to fill the five places, so each gets a second copy.
constexpr std::size_t kMaxRingForDoubles = 4;
constexpr kesh::Vec3f kLoadPosition{50, 50, 50};
constexpr float kInactiveAlpha = 0.5f;
// Stands for a missing node or attribute, so an attribute that really holds -1 is treated as
// missing as well.
constexpr float kNoValue = -1.0f;
constexpr float kIntensityScale = 1000000.0f;

// Menu "a" and part "b" give `menus/a/fx_a_b`.
kesh::FString<260> effectNameFor(const char* menu, const std::string& part) {
    return kesh::FString<260>::formatted("menus/%s/fx_%s_%s", menu, menu, part.c_str());
}

float customValue(const vorn::Node* node, const char* name) {
    if (!node)
        return kNoValue;
    const int attr = node->lookupCustomNumericAttr(name);
    return attr == vorn::Node::kNoAttr ? kNoValue : node->attr(attr);
}

}  // namespace

MenuItemCarousel::MenuItemCarousel(const char* name, plim::CellID itemCell, bool startsActive)
    : MenuItem(name, itemCell, true, false) {
    if (!startsActive)
        deactivate(0);
}

// The input is -1 for left, 1 for right and 0 at rest. `updateTask` writes the 0 on updates that
// start no rotation, which ends the pulse; other directions leave the input as it was.
void MenuItemCarouselMarkers::rotate(MenuItemDirection direction) {
    switch (direction) {
    case MenuItemDirection::Left: inputs[kInputPulse] = -1.0f; break;
    case MenuItemDirection::Right: inputs[kInputPulse] = 1.0f; break;
    case MenuItemDirection::InPlace: inputs[kInputPulse] = 0.0f; break;
    default: break;
    }
}

vorn::Node* MenuItemCarouselMarkers::getCarouselMarker(const char* name) const {
    return effect.empty() ? nullptr : effect.getGlobalNode(name);
}

MenuCarousel::MenuCarousel(const std::vector<CarouselObject>& objects, plim::CellID effectCell, int startIndex,
                           MenuItemDirection direction, const char* menuName, bool markersSelectable)
    : kesh::Task(vorn::g_sim ? vorn::g_sim->gameScheduler : nullptr, kPriority), cell(effectCell) {
    // Objects missing from a short list are replaced by default ones, so the markers and both
    // extras are made in any case and later code uses them without null tests.
    const auto object = [&](std::size_t i) { return i < objects.size() ? objects[i] : CarouselObject{}; };
    const auto name = [&](std::size_t i) { return effectNameFor(menuName ? menuName : "", object(i).name); };
    markers = std::make_unique<MenuItemCarouselMarkers>(name(0).c_str(), cell, markersSelectable, false);
    firstExtra = std::make_unique<MenuItemCarousel>(name(1).c_str(), cell, true);
    secondExtra = std::make_unique<MenuItemCarousel>(name(2).c_str(), cell, true);
    for (std::size_t i = kExtraObjects; i < objects.size(); ++i)
        ring.push_back(std::make_unique<MenuItemCarousel>(name(i).c_str(), cell, objects[i].flag != 0));
    // Doubles are made in ring order, so `doubles[i]` is the copy of `ring[i]`; `bindOuter` relies
    // on that.
    if (!ring.empty() && ring.size() <= kMaxRingForDoubles)
        for (std::size_t i = kExtraObjects; i < objects.size(); ++i)
            doubles.push_back(std::make_unique<MenuItemCarousel>(name(i).c_str(), cell, objects[i].flag != 0));
    // An empty ring is handled apart because `std::clamp` needs its upper bound not to lie below
    // the lower one, and here it would be -1.
    index = ring.empty() ? 0 : std::clamp(startIndex, 0, ringSize() - 1);
    previousIndex = index;

    unbindMarkers();
    bindMarkers();
    state = State::FlyingOn;
    for (MenuItemCarousel* item : {firstExtra.get(), secondExtra.get()})
        item->load(direction, kLoadPosition);
    for (auto& item : ring)
        item->load(direction, kLoadPosition);
    for (auto& item : doubles)
        item->load(direction, kLoadPosition);
    markers->load(direction, {0, 0, 0});
    markers->select(0, true, false);
    // Books the first update; from then on `updateTask` books the next one itself.
    if (getScheduler())
        scheduleAt(getScheduler()->getNextFrame());
}

MenuCarousel::~MenuCarousel() = default;

// `%` keeps the sign of its left operand, hence the added size: for five items, -1 becomes 4 and 5
// becomes 0. The ring must not be empty, or this divides by zero.
int MenuCarousel::wrapped(int i) const {
    const int size = ringSize();
    return ((i % size) + size) % size;
}

// Requests outside the idle state are dropped, not queued. Before the next update a later request
// replaces an earlier one.
void MenuCarousel::rotate(MenuItemDirection direction) {
    if (state == State::Idle)
        pendingRotation = direction;
}

void MenuCarousel::flyOff(MenuItemDirection direction) {
    if (!ring.empty())
        ring[index]->lock(0, false, false);
    markers->lock(0, true, false);
    markers->flyOff(direction);
    state = State::FlyingOff;
}

void MenuCarousel::lock(int who, bool flag1, bool flag2) {
    if (!ring.empty())
        ring[index]->lock(who, flag1, flag2);
    markers->lock(0, true, false);
}

void MenuCarousel::unlock(int who, bool flag1, bool flag2) {
    if (!ring.empty())
        ring[index]->unlock(who, flag1, flag2);
    markers->unlock(0, true, false);
}

// Idle needs the markers at rest too, while a finished carousel counts as idle without asking
// them.
bool MenuCarousel::isIdle() const {
    return state == State::Finished || (state == State::Idle && markers->isIdle());
}

bool MenuCarousel::isActive(int item) const {
    return item >= 0 && item < ringSize() && ring[item]->isActive();
}

void MenuCarousel::updateTask() {
    // The request is swapped out before it is acted on, so one call of `rotate` turns the ring by
    // one step.
    if (pendingRotation == MenuItemDirection::Left || pendingRotation == MenuItemDirection::Right)
        startRotation(std::exchange(pendingRotation, MenuItemDirection::InPlace));
    else
        markers->rotate(MenuItemDirection::InPlace);

    switch (state) {
    case State::Rotating:
        if (!markers->isRotating()) {
            // The markers are about to jump back to their resting places. Unbound items ignore
            // that and stay where the rotation left them.
            unbindMarkers();
            state = State::Snapping;
        }
        break;
    case State::Snapping:
        if (!markers->isSnapping()) {
            state = State::Idle;
            // The markers are back at rest, so each item can take the marker for its new place
            // without a visible return to the old one.
            bindMarkers();
            selectCurrent();
        }
        break;
    case State::FlyingOn:
        if (markers->isIdle()) {
            selectCurrent();
            state = State::Idle;
        }
        break;
    case State::FlyingOff:
        if (markers->isIdle()) {
            // The effect is unloaded after the flight has ended, as the items still follow its
            // nodes until then.
            markers->unload();
            state = State::Unloading;
        }
        break;
    case State::Unloading:
        if (markers->unloadFinished())
            state = State::Finished;
        break;
    default: break;
    }
    // After the unload has finished there are no marker nodes left to read.
    if (state != State::Finished)
        transferMarkerInfo();
    scheduleIn(1);
}

void MenuCarousel::startRotation(MenuItemDirection direction) {
    if (ring.empty())
        return;
    // Left moves on and right moves back: with five items, left from 4 gives 0 and right from 0
    // gives 4.
    const int next = wrapped(direction == MenuItemDirection::Left ? index + 1 : index - 1);
    // Deselecting has to come before `index` changes, or the wrong item would lose its selection.
    // The old index is kept so that its item can stay dimmed while it moves away.
    ring[index]->deselect(0);
    markers->deselect(0);
    previousIndex = index;
    index = next;
    state = State::Rotating;
    markers->rotate(direction);
}

void MenuCarousel::selectCurrent() {
    if (!ring.empty())
        ring[index]->select(0, true, false);
    markers->select(0, true, false);
}

void MenuCarousel::unbindMarkers() {
    firstExtra->marker = secondExtra->marker = MenuItemCarousel::kUnbound;
    for (auto& item : ring)
        item->marker = MenuItemCarousel::kUnbound;
    for (auto& item : doubles)
        item->marker = MenuItemCarousel::kUnbound;
}

void MenuCarousel::bindMarkers() {
    firstExtra->marker = static_cast<int>(CarouselAnimMarker::FirstExtra);
    secondExtra->marker = static_cast<int>(CarouselAnimMarker::SecondExtra);
    // An empty ring has nothing to bind.
    if (ring.empty())
        return;
    // Everything is parked first, because `bindOuter` takes "parked" to mean that an item has no
    // place yet.
    for (auto& item : ring)
        item->marker = static_cast<int>(CarouselAnimMarker::Parked);
    for (auto& item : doubles)
        item->marker = static_cast<int>(CarouselAnimMarker::Parked);
    // With five items and index 0, the centre is 0, left 4, right 1, outer left 3 and outer right
    // 2.
    ring[index]->marker = static_cast<int>(CarouselAnimMarker::Centre);
    ring[wrapped(index - 1)]->marker = static_cast<int>(CarouselAnimMarker::Left);
    ring[wrapped(index + 1)]->marker = static_cast<int>(CarouselAnimMarker::Right);
    bindOuter(wrapped(index - 2), CarouselAnimMarker::OuterLeft);
    bindOuter(wrapped(index + 2), CarouselAnimMarker::OuterRight);
}

// Gives the outer place to the ring item if it is still free, or else to its double. With four
// items and index 0, both outer places fall on item 2: the ring item takes the left one and its
// double the right.
void MenuCarousel::bindOuter(int i, CarouselAnimMarker marker) {
    MenuItemCarousel& item = *ring[i];
    if (item.marker == static_cast<int>(CarouselAnimMarker::Parked))
        item.marker = static_cast<int>(marker);
    else if (!doubles.empty())
        doubles[i]->marker = static_cast<int>(marker);
}

vorn::Node* MenuCarousel::getMarker(CarouselAnimMarker marker) const {
    const auto name = kesh::FString<32>::formatted("markposn%d", static_cast<int>(marker));
    return markers->getCarouselMarker(name.c_str());
}

// The origin is the world transform of the node's parent, not of the node itself; without a
// transform node it is the identity.
void MenuCarousel::getMarkerOrigin(vorn::Node* node, kesh::Mat4f* origin) {
    if (vorn::TransformNode* transform = node ? node->isTransformNode() : nullptr)
        transform->getParentWorldTransform(origin);
    else
        *origin = kesh::Mat4f::identity;
}

float MenuCarousel::getMarkerAlpha(const vorn::Node* node) {
    return customValue(node, "LODAlpha_Menu");
}

float MenuCarousel::getMarkerIntensity(const vorn::Node* node) {
    const float value = customValue(node, "dynalight_intensity_gc");
    // The missing value is passed on unscaled, so that callers can still compare it with
    // `kNoValue`.
    return value == kNoValue ? kNoValue : value * kIntensityScale;
}

// An unbound item keeps its last origin and alpha. A marker without the alpha attribute moves the
// item but leaves its alpha alone.
void MenuCarousel::placeOnMarker(MenuItemCarousel& item, bool takeAlpha) {
    if (item.marker == MenuItemCarousel::kUnbound)
        return;
    // A marker that the effect lacks leaves its item where it is.
    vorn::Node* node = getMarker(static_cast<CarouselAnimMarker>(item.marker));
    if (!node)
        return;
    kesh::Mat4f origin;
    getMarkerOrigin(node, &origin);
    item.setOrigin(origin);
    if (takeAlpha)
        if (const float alpha = getMarkerAlpha(node); alpha != kNoValue)
            item.setAlpha(alpha);
}

void MenuCarousel::transferMarkerInfo() {
    placeOnMarker(*firstExtra, true);
    placeOnMarker(*secondExtra, true);
    // The texture is changed while the marker's alpha is 0, when the swap can't be seen. An active
    // item uses its own index, an inactive one the number just past the ring: 5 for five items.
    if (getMarkerAlpha(getMarker(CarouselAnimMarker::SecondExtra)) == 0.0f)
        secondExtra->setTexture(isActive(index) ? index : ringSize());
    // Parked items follow their marker's place but not its alpha.
    for (auto& item : ring)
        placeOnMarker(*item, item->marker != static_cast<int>(CarouselAnimMarker::Parked));
    for (auto& item : doubles)
        placeOnMarker(*item, item->marker != static_cast<int>(CarouselAnimMarker::Parked));
    if (ring.empty())
        return;
    // Must come after the placing above, which would overwrite the dimming with the marker's
    // alpha. During a rotation the item being left is dimmed too if inactive, so it doesn't
    // brighten on its way out.
    if (!ring[index]->isActive())
        ring[index]->setAlpha(kInactiveAlpha);
    if (state == State::Rotating && !ring[previousIndex]->isActive())
        ring[previousIndex]->setAlpha(kInactiveAlpha);
}

}  // namespace game
