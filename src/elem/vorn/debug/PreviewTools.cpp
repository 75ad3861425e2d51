/*
 * Builds the menu page that poses the previewed character and manages its targets, along with the
 * slider lines it uses. An expandable line fills itself with children in updateInfo and drops them
 * when it collapses. A slider takes over the page's input while it is edited, and its change
 * callback carries each new value into the pose attributes and on to the figure. Both sub-menus
 * share one PreviewThingInfo, whose update callback leads back to the page so that it is rebuilt.
 */
#include "elem/vorn/debug/PreviewTools.h"

#include "elem/kesh/math/Euler.h"
#include "elem/vorn/debug/PreviewThing.h"

#include <cmath>

namespace vorn {
namespace {

constexpr float kDegreesPerRadian = 57.295776f, kRadiansPerDegree = 0.017453292f;
constexpr float kTranslateRate = 2, kRotateRate = 120, kRotateLimit = 180;
constexpr auto kOrder = kesh::Euler::RotateOrder::XYZ;

float keepWithin(float value, float minimum, float maximum, bool wrap) {
    // The wrapped range includes the minimum but not the maximum. Between -180 and 180, 190 gives
    // fmod(370, 360) = 10 and so -170, while 180 itself becomes -180. fmod keeps the sign of its
    // first argument, so -190 gives -10, is raised to 350 and ends as 170.
    if (wrap) {
        const float span = maximum - minimum;
        float r = std::fmod(value - minimum, span);
        if (r < 0)
            r += span;
        return r + minimum;
    }
    if (minimum < value && value < maximum)
        return value;
    return value > minimum ? maximum : minimum;
}

void clearAttachment(PreviewThingInfo& info) {
    info.attachmentBody = -1;
    info.attachmentPoint.clear();
}

// Takes the ids of this moment: a body added later is no target until this runs again. Without a
// thing the set ends up empty.
void targetAllBodies(PreviewThingInfo& info) {
    info.animTargets.clear();
    if (info.thing)
        for (int id : info.thing->getBodyIds())
            info.animTargets.insert(id);
}

void targetNoBody(PreviewThingInfo& info) {
    info.animTargets.clear();
}

/// The update rebuilds the list that holds the item, so the item is kept alive until its callback returns.
template <void (*Change)(PreviewThingInfo&)>
void changeTargets(MenuItem* item, void* data) {
    const kesh::ref<MenuItem> hold(item);
    auto& info = *static_cast<PreviewThingInfo*>(data);
    Change(info);
    info.update();
}

}  // namespace

SliderItem::SliderItem() {
    selectCallback = sliderSelectCallback;
}

SliderItem::SliderItem(const char* text, float initial, float minimum, float maximum, float slideRate, bool wrap)
    : MenuItem(text), minimum(minimum), maximum(maximum), slideRate(slideRate), wrapAround(wrap) {
    selectCallback = sliderSelectCallback;
    setSliderValue(initial);
}

void SliderItem::setSliderValue(float newValue) {
    const float old = value;
    value = keepWithin(newValue, minimum, maximum, wrapAround);
    // Compares the value after it was limited, so pushing on against a limit calls nothing. The
    // new value is already stored and the callback can read it.
    if (changeCallback && value != old)
        changeCallback(this, changeData);
}

void SliderItem::setMinVal(float newMinimum) {
    minimum = newMinimum;
    // Brings the current value into the new range, which calls the change callback if the value
    // has to move.
    setSliderValue(value);
}

void SliderItem::setMaxVal(float newMaximum) {
    maximum = newMaximum;
    setSliderValue(value);
}

void SliderItem::sliderSelectCallback(MenuItem* item, void*) {
    auto* slider = static_cast<SliderItem*>(item);
    Menu* page = slider->getTopMenu();
    if (!page)
        return;
    slider->savedValue = slider->value;
    page->grabInput(sliderInputCallback, slider);
    slider->colorIndex = MenuRenderAttr::kEditing;
}

void SliderItem::sliderInputCallback(const MenuInput* input, void* data) {
    auto* slider = static_cast<SliderItem*>(data);
    // The change callback is free to rebuild the menu; without this reference the slider could be
    // gone before the lines below use it.
    const kesh::ref<MenuItem> hold(slider);
    // Goes through the setter, so the change callback also undoes what the edit did elsewhere.
    if (input->cancel)
        slider->setSliderValue(slider->savedValue);
    if (!input->ok && !input->okNeg && !input->cancel) {
        // The rate is in units per second of full input: at rate 120, x = 1 and dt = 0.5 add 60.
        slider->setSliderValue(slider->value + input->x * input->dt * slider->slideRate);
        return;
    }
    if (Menu* page = slider->getTopMenu()) {
        page->releaseInput();
        slider->onHighlight(page->getSelection() == slider);
    }
}

AdvancedItem::AdvancedItem() {
    selectCallback = subMenuCallback;
}

AdvancedItem::AdvancedItem(const char* text) : MenuItem(text) {
    selectCallback = subMenuCallback;
}

bool AdvancedItem::onExpandCollapse(bool expand) {
    updateInfo(expand);
    return expand;
}

TargetsMenu::TargetsMenu(PreviewThingInfo* info) : AdvancedItem("Targets..."), info(info) {}

void TargetsMenu::updateInfo(bool expand) {
    // Old lines go in either case, so running this again while expanded rebuilds the list instead
    // of doubling it.
    clearChildren();
    if (!expand)
        return;
    const auto body = info->bodyNames.find(info->attachmentBody);
    lineItem("Attachment model: %s", body == info->bodyNames.end() ? "<none>" : body->second.c_str());
    lineItem("Attachment point: %s", info->attachmentPoint.empty() ? "<none>" : info->attachmentPoint.c_str());
    const auto addTarget = [&](const char* text, MenuItem::Callback callback) {
        MenuItem* item = lineItem("%s", text);
        item->selectCallback = callback;
        item->selectData = info;
    };
    addTarget("Clear attachment target", changeTargets<clearAttachment>);
    addTarget("Set all anim targets", changeTargets<targetAllBodies>);
    addTarget("Clear all anim targets", changeTargets<targetNoBody>);
}

TransformMenu::TransformMenu(PreviewThingInfo* info) : AdvancedItem("Transform..."), info(info) {}

void TransformMenu::updateInfo(bool expand) {
    clearChildren();
    if (!expand)
        return;
    // All six values are read before the first slider exists, because updateAttrCallback may write
    // all six to the thing and must not find stale ones.
    readAttrsFromThing();
    for (int k = 0; k < AttributeCount; ++k) {
        const bool rotation = k >= RotateX;
        auto* slider = rotation
                           ? new SliderItem("", 0, -kRotateLimit, kRotateLimit, kRotateRate, true)
                           : new SliderItem("", 0, -SliderItem::kLargest, SliderItem::kLargest, kTranslateRate, false);
        // Set before the callback is attached, so it triggers nothing. The callback is then called
        // by hand, since a value equal to the slider's initial 0 would not count as a change and
        // the line would have no text. It finds this menu through getParent, so addChild must come
        // first.
        slider->setSliderValue(attrs[k]);
        addChild(slider);
        slider->setSliderChangeCallback(updateAttrCallback, &attrs[k]);
        updateAttrCallback(slider, &attrs[k]);
    }
}

void TransformMenu::readAttrsFromThing() {
    // Without a thing the attributes keep their last values.
    if (!info->thing)
        return;
    const kesh::Vec3f position = info->thing->getCellPosition();
    // Reading and writing must use the same rotation order, or opening the menu and moving one
    // slider would twist the figure.
    const kesh::Euler angles(info->thing->getOrient(), kOrder);
    const float values[AttributeCount] = {position.x,
                                          position.y,
                                          position.z,
                                          angles.x * kDegreesPerRadian,
                                          angles.y * kDegreesPerRadian,
                                          angles.z * kDegreesPerRadian};
    std::copy(std::begin(values), std::end(values), attrs);
}

void TransformMenu::writeAttrsToThing() {
    if (!info->thing)
        return;
    const kesh::Euler angles(attrs[RotateX] * kRadiansPerDegree, attrs[RotateY] * kRadiansPerDegree,
                             attrs[RotateZ] * kRadiansPerDegree);
    info->thing->move({attrs[TranslateX], attrs[TranslateY], attrs[TranslateZ]}, kesh::eulerToQuat(angles, kOrder));
}

void TransformMenu::updateAttrCallback(SliderItem* slider, void* attribute) {
    auto* owner = static_cast<TransformMenu*>(slider->getParent());
    if (!owner)
        return;
    // The attribute points into the owner's attrs, so the difference is its index. Index 4 is a
    // rotation, and 4 % 3 = 1 names the Y axis.
    const int k = static_cast<int>(static_cast<float*>(attribute) - owner->attrs);
    static constexpr const char* kAxes[] = {"X", "Y", "Z"};
    *static_cast<float*>(attribute) = slider->getValue();
    slider->setText("%s %s: %.2f", k < RotateX ? "Translate" : "Rotate", kAxes[k % 3], slider->getValue());
    if (owner->expanded)
        owner->writeAttrsToThing();
}

AdvancedMenu::AdvancedMenu(PreviewThingInfo* info) : info(info) {
    setTitle("Super-Deluxe Character Preview Tool");
    info->updateCallback = advancedUpdateCallback;
    info->updateData = this;
    cancelCallback = advancedCancelCallback;
    addChild(new TargetsMenu(info));
    addChild(new TransformMenu(info));
}

void AdvancedMenu::updateItem() {
    // The rebuild can shift the selection. moveSelection takes a step, not a target: from 5 before
    // and 3 now, the last call moves by 2.
    const int before = getSelectionIndex();
    MenuItem::updateItem();
    moveSelection(0);
    moveSelection(before - getSelectionIndex());
}

void AdvancedMenu::advancedUpdateCallback(void* page) {
    static_cast<AdvancedMenu*>(page)->updateItem();
}

void AdvancedMenu::advancedCancelCallback(MenuItem* item, void*) {
    Menu* page = item->getTopMenu();
    if (!page)
        return;
    // Keeps the page, and with it the item whose callback this is, alive while the stack lets go
    // of it.
    const kesh::ref<Menu> hold(page);
    page->getStack()->removeMenu(hold);
}

}  // namespace vorn
