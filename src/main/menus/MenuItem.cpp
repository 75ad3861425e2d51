/*
 * Drives a menu element's effect purely through two arrays of slots. Methods such as select, lock
 * and flyOff change a flag or a slot and return; the effect sees the change when it next calls
 * getEffectIOArrayInput, and reports back through onEffectOutputChanged. load starts the effect
 * with the item as its driver, unload asks it to stop, and the destructor stops it with the
 * stronger argument.
 */
#include "main/menus/MenuItem.h"

#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/Sim.h"

#include <cstring>

namespace game {
namespace {

/// The fly input that `load` and `flyOff` set; `InPlace` differs between the two.
bool flyInput(MenuItemDirection direction, bool flyingOff, float& value) {
    // Directions other than these three leave `value` as it was. Both callers ignore the result,
    // so an item loaded with Left keeps its earlier fly input.
    switch (direction) {
    case MenuItemDirection::FlyOn: value = 1.0f; return true;
    case MenuItemDirection::FlyOff: value = -1.0f; return true;
    case MenuItemDirection::InPlace: value = flyingOff ? 2.0f : 0.0f; return true;
    default: return false;
    }
}

/// Six reads see a raised pulse before it clears itself.
constexpr int kPulseReads = 5;

}  // namespace

MenuItem::MenuItem(const char* name, plim::CellID effectCell, bool isSelectable, bool)
    : selectable(isSelectable), cell(effectCell) {
    // The array is one longer than kMaxNameLength and starts zeroed, so a name cut at 259
    // characters is still terminated. A null name leaves it empty, and load then starts no effect.
    if (name)
        std::strncpy(effectName.data(), name, kMaxNameLength);
    activate(0);
}

MenuItem::MenuItem(const char* name, plim::CellID effectCell, SelectionTarget target, bool isSelectable, bool ignored)
    : MenuItem(name, effectCell, isSelectable, ignored) {
    selectionTarget = std::move(target);
}

// Unlike the named constructors this one does not activate the item, so lock and unlock do nothing
// until activate is called.
MenuItem::MenuItem() {
    initializeSoundMgr();
}

MenuItem::~MenuItem() {
    effect.stop(true);
}

void MenuItem::getEffectCells(plim::CellSet* cells) const {
    *cells = plim::CellSet::of(cell);
}

void MenuItem::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    *array = inputs;
    if (inputs[kInputPulse] != 1.0f)
        return;
    // The first read sets the countdown to 5, the next four bring it to 1, and the sixth reaches 0
    // and clears the slot. The copy was taken beforehand, so the sixth read still sees the pulse.
    // Raising it again midway does not restart the count.
    pulseCountdown = pulseCountdown <= 0 ? kPulseReads : pulseCountdown - 1;
    if (pulseCountdown <= 0)
        inputs[kInputPulse] = 0;
}

void MenuItem::onEffectOutputChanged(const vorn::EffectIOArray& array) {
    outputs = array;
}

void MenuItem::load(MenuItemDirection direction, kesh::Vec3f position) {
    // Set before the effect starts, so that its first read already finds the direction.
    flyInput(direction, false, inputs[kInputFlyDirection]);
    if (effectName[0] == '\0')
        return;
    kesh::Mat4f origin;
    origin.setTranslation(position);
    effect.init(effectName.data(), plim::CellSet::of(cell), {}, this, &origin,
                vorn::g_sim ? vorn::g_sim->menuScheduler : nullptr, vorn::EffectHandle::kEffectPriority);
}

void MenuItem::unload() {
    if (effectName[0] != '\0')
        effect.stop(false);
}

void MenuItem::select(int who, bool, bool) {
    if (!selectable || selected || locked)
        return;
    selected = true;
    inputs[kInputSelection] = kSelected;
    inputs[kInputParameter] = static_cast<float>(who);
}

void MenuItem::deselect(int who) {
    // A locked item refuses this, so callers must unlock it first.
    if (!selected || locked)
        return;
    selected = false;
    inputs[kInputSelection] = 0;
    inputs[kInputParameter] = static_cast<float>(who);
}

// Leaves `selected` alone. An item selected, locked and unlocked shows 0.5, 1 and 0.5 in the
// selection slot.
void MenuItem::lock(int who, bool, bool) {
    if (!active)
        return;
    locked = true;
    inputs[kInputSelection] = kLocked;
    inputs[kInputParameter] = static_cast<float>(who);
}

void MenuItem::unlock(int who, bool, bool) {
    if (!locked || !active)
        return;
    locked = false;
    inputs[kInputSelection] = kSelected;
    inputs[kInputParameter] = static_cast<float>(who);
}

void MenuItem::activate(int who) {
    active = true;
    inputs[kInputActive] = 1;
    // The parameter slot also holds a slider's value, so setSliderValue must follow a state change
    // for its value to stay.
    inputs[kInputParameter] = static_cast<float>(who);
}

void MenuItem::deactivate(int who) {
    if (!active)
        return;
    active = false;
    inputs[kInputActive] = 0;
    inputs[kInputParameter] = static_cast<float>(who);
}

int MenuItem::getTexture() const {
    return kesh::truncateTo<int>(inputs[kInputTexture]);
}

// Wrapping goes to the opposite end and drops any remainder: with a range of 0 to 4, index 3 and
// step 3, Right gives 0. Without wrapping the move to 6 is refused, though the scroll direction
// has already been set. For a direction that does not scroll, the index stays and the result is
// true if it lies in range.
bool MenuItem::scroll(int minimum, int maximum, MenuItemDirection direction, bool wrap, int step) {
    const int index = getTexture();
    int moved = index;
    switch (direction) {
    case MenuItemDirection::Up:
    case MenuItemDirection::Right:
        moved = index + step;
        if (wrap && moved > maximum)
            moved = minimum;
        setScrollDirection(direction);
        break;
    case MenuItemDirection::Down:
    case MenuItemDirection::Left:
        moved = index - step;
        if (wrap && moved < minimum)
            moved = maximum;
        setScrollDirection(direction);
        break;
    default: break;
    }
    if (moved < minimum || moved > maximum)
        return false;
    setTexture(moved);
    return true;
}

void MenuItem::setScrollDirection(MenuItemDirection direction) {
    switch (direction) {
    case MenuItemDirection::Up:
    case MenuItemDirection::Right: inputs[kInputScrollDirection] = 1.0f; break;
    case MenuItemDirection::Down:
    case MenuItemDirection::Left: inputs[kInputScrollDirection] = -1.0f; break;
    default: break;
    }
}

void MenuItem::flyOff(MenuItemDirection direction) {
    flyInput(direction, true, inputs[kInputFlyDirection]);
    inputs[kInputFlyTrigger] = 1.0f;
}

void MenuItem::setAlpha(float alpha) {
    if (vorn::EffectGraph* graph = effect.getNodeGraph())
        graph->getOriginParent().setCombinedLODAlpha(alpha);
}

void MenuItem::overrideTexture(const char* textureName, const char* nodeName) {
    vorn::EffectGraph* graph = effect.getNodeGraph();
    if (!graph || !nodeName)
        return;
    // The cast gives null both for a missing node and for one of another type. A null texture name
    // changes nothing; it does not restore the earlier texture.
    auto* node = dynamic_cast<vorn::PlatformNode*>(graph->getNodeByName(nodeName));
    auto* surface = textureName ? vorn::findResource<plim::SurfaceResource>(textureName) : nullptr;
    if (node && surface)
        node->overrideTexture(0, surface);
}

}  // namespace game
