// The secondary pages and items of the character preview tool: sliders, the figure's transform, its targets and the
// advanced page that holds both.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/vorn/debug/Menu.h"

#include <map>
#include <set>

namespace plim {
struct BodyAnimResource;
}

namespace vorn {

class PreviewThing;

/// What the preview tool's pages share about one figure.
struct PreviewThingInfo {
    template <typename T>
    using NameMap = std::map<T, kesh::FString<64>>;

    explicit PreviewThingInfo(PreviewThing* thing) : thing(thing) {}
    /// Tells the update callback that a target changed.
    void update() {
        if (updateCallback)
            updateCallback(updateData);
    }

    PreviewThing* thing;
    void (*updateCallback)(void*) = nullptr;
    void* updateData = nullptr;
    NameMap<int> bodyNames;
    NameMap<const plim::BodyAnimResource*> animNames;
    int attachmentBody = -1;
    kesh::FString<64> attachmentPoint;
    std::set<int> animTargets;  ///< the bodies that animation commands address
};

/// A line that edits one float with the stick: select to start, OK to keep, Cancel to go back.
class SliderItem : public MenuItem {
public:
    using ChangeCallback = void (*)(SliderItem* slider, void* data);
    static constexpr float kLargest = 3.4028235e38f;

    SliderItem();
    SliderItem(const char* text, float value, float minimum, float maximum, float slideRate, bool wrapAround);
    ~SliderItem() override = default;

    /// Keeps the value within the bounds, and tells the change callback when the stored value changed.
    void setSliderValue(float value);
    void setMinVal(float value);
    void setMaxVal(float value);
    void setWrapAround(bool wrap) { wrapAround = wrap; }
    /// Change a second at full deflection.
    void setSlideRate(float rate) { slideRate = rate; }
    void setSliderChangeCallback(ChangeCallback callback, void* data) {
        changeCallback = callback;
        changeData = data;
    }
    float getValue() const { return value; }

    static void sliderSelectCallback(MenuItem* item, void*);
    static void sliderInputCallback(const MenuInput* input, void* slider);

private:
    ChangeCallback changeCallback = nullptr;
    void* changeData = nullptr;
    float savedValue = 0;
    float value = 0;
    float minimum = -kLargest;
    float maximum = kLargest;
    float slideRate = 5;
    bool wrapAround = false;
};

/// An expandable line whose children are made again each time it expands and at every refresh of its tree.
class AdvancedItem : public MenuItem {
public:
    AdvancedItem();
    explicit AdvancedItem(const char* text);

    void onUpdate() override { updateInfo(expanded); }
    bool onExpandCollapse(bool expand) override;
    virtual void updateInfo(bool) {}
};

/// "Targets...": the attachment and the bodies that animation commands address.
class TargetsMenu : public AdvancedItem {
public:
    explicit TargetsMenu(PreviewThingInfo* info);
    void updateInfo(bool expand) override;

private:
    PreviewThingInfo* info;
};

/// "Transform...": six sliders for the figure's position and its rotation in degrees.
class TransformMenu : public AdvancedItem {
public:
    enum Attribute { TranslateX, TranslateY, TranslateZ, RotateX, RotateY, RotateZ, AttributeCount };

    explicit TransformMenu(PreviewThingInfo* info);
    void updateInfo(bool expand) override;
    void readAttrsFromThing();
    void writeAttrsToThing();
    static void updateAttrCallback(SliderItem* slider, void* attribute);

    float attrs[AttributeCount] = {};

private:
    PreviewThingInfo* info;
};

/// "Super-Deluxe Character Preview Tool": the targets and the transform on one page of its own.
class AdvancedMenu : public Menu {
public:
    explicit AdvancedMenu(PreviewThingInfo* info);

    /// Rebuilds the tree and keeps the highlight on the same line.
    void updateItem() override;
    static void advancedUpdateCallback(void* page);
    static void advancedCancelCallback(MenuItem* item, void*);

private:
    PreviewThingInfo* info;
};

}  // namespace vorn
