// One element of a menu or of the HUD, whose whole look is an effect graph driven through ten inputs.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/records/CellID.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "main/menus/MenuTask.h"

#include <array>
#include <vector>

namespace game {

/// Carried for the menus that build an item; the item gives it no meaning.
struct SelectionTarget {
    int target = 0;
    std::vector<int> values;
};

/// The item's effect reads its inputs and reports its outputs through these slots.
enum MenuItemInput {
    kInputSelection = 0,  ///< 0 normal, 0.5 selected, 1 locked
    kInputActive = 1,
    kInputTexture = 2,
    kInputFlyDirection = 3,
    kInputFlyTrigger = 4,
    kInputPulse = 5,  ///< a one-shot that clears itself after six reads
    kInputFree6 = 6,
    kInputScrollDirection = 7,
    kInputParameter = 8,  ///< who caused the last change, or a slider's value
    kInputFree9 = 9,
};

class MenuItem : public vorn::EffectDriver {
public:
    static constexpr int kMaxNameLength = 259;
    /// Menu effects run on the world's menu scheduler at this priority, after the menus that drive them.
    static constexpr float kSelected = 0.5f;
    static constexpr float kLocked = 1.0f;

    /// `ignored` is taken for the subclasses that read it. The effect starts with `load`.
    MenuItem(const char* effectName, plim::CellID cell, bool selectable, bool ignored);
    MenuItem(const char* effectName, plim::CellID cell, SelectionTarget target, bool selectable, bool ignored);
    MenuItem();
    ~MenuItem() override;

    void getEffectCells(plim::CellSet* cells) const override;
    /// Copies the inputs out, and counts the pulse down.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void onEffectOutputChanged(const vorn::EffectIOArray& outputs) override;

    virtual void initializeSoundMgr() {}
    /// Starts the effect at `position` on the world's menu scheduler.
    virtual void load(MenuItemDirection direction, kesh::Vec3f position);
    /// Asks the effect to wind down.
    void unload();
    virtual void select(int who, bool = false, bool = false);
    virtual void deselect(int who);
    virtual void lock(int who, bool = false, bool = false);
    virtual void unlock(int who, bool = false, bool = false);
    virtual void activate(int who);
    virtual void deactivate(int who);
    /// Moves the texture index by `step` between `minimum` and `maximum`; true when it moved.
    virtual bool scroll(int minimum, int maximum, MenuItemDirection direction, bool wrap, int step);
    virtual void setScrollDirection(MenuItemDirection direction);
    virtual void flyOff(MenuItemDirection direction);

    /// True unless the effect is in the middle of a transition.
    bool isIdle() const { return outputs[0] != 1.0f; }
    void setSelectable(bool flag) { selectable = flag; }
    void setSlider(bool flag) { slider = flag; }
    void setTexture(int index) { inputs[kInputTexture] = static_cast<float>(index); }
    int getTexture() const;
    void setSliderValue(float value) { inputs[kInputParameter] = value; }
    float getSliderValue() const { return inputs[kInputParameter]; }
    /// Both do nothing without a running effect.
    void setAlpha(float alpha);
    void overrideTexture(const char* textureName, const char* nodeName);
    SelectionTarget getSelectionTarget() const { return selectionTarget; }

    bool isSelectable() const { return selectable; }
    bool isSelected() const { return selected; }
    bool isLocked() const { return locked; }
    bool isActive() const { return active; }
    bool isSlider() const { return slider; }
    float getInput(int index) const { return inputs[index]; }
    void setInput(int index, float value) { inputs[index] = value; }
    float getOutput(int index) const { return outputs[index]; }
    const char* getEffectName() const { return effectName.data(); }
    vorn::EffectHandle& getEffect() { return effect; }

protected:
    bool selectable = false;
    bool selected = false;
    bool locked = false;
    bool active = false;
    bool slider = false;
    vorn::EffectHandle effect;
    std::array<char, kMaxNameLength + 1> effectName{};
    plim::CellID cell = plim::CellID::INVALID;
    /// Mutable because the effect's read of them clears the one-shot pulse.
    mutable vorn::EffectIOArray inputs{};
    vorn::EffectIOArray outputs{};
    SelectionTarget selectionTarget;
    mutable int pulseCountdown = 0;
};

}  // namespace game
