// What a character holds: the base of every invention, the plain held prop, and the registry that makes inventions
// by name.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "main/critter/Critter.h"

#include <array>
#include <memory>
#include <vector>

namespace kesh {
struct ControllerState;
}

namespace plim {
struct NodeGraphResource;
}

namespace game {

class BonedInvention;

/// A weapon or tool drawn by an effect that hangs on one of its holder's bones. The holder owns it and deletes it
/// when it puts it away; every factory shows what it makes at once.
class Invention : public vorn::EffectDriver {
public:
    using Factory = Invention* (*)(Critter* owner, const char* name);

    static constexpr char kDefaultAttachBone[] = "m_gun";
    static constexpr int kEffectInputs = 20;

    Invention(Critter* owner, const char* name);
    ~Invention() override;
    Invention(const Invention&) = delete;
    Invention& operator=(const Invention&) = delete;

    /// Registering a name again replaces its factory.
    static void registerInventionFactory(const char* name, Factory factory);
    /// Made by the factory of that name for `owner`; null for a name that has none.
    static Invention* newInvention(const char* name, Critter* owner);

    /// Starts, or restarts, the effect "inventions/<name>/fx_<name>" on the holder.
    virtual void show();
    virtual void onInput(kesh::ControllerState& controller) = 0;
    virtual void activate() {}
    virtual void deactivate() {}
    virtual bool isActive() = 0;
    virtual bool canActivate() = 0;
    virtual bool isWeapon() { return true; }
    virtual bool canBePutAway() { return true; }
    /// Fades every drawable of the effect.
    virtual void setOpacity(float alpha);
    /// This as a boned invention, or null.
    virtual BonedInvention* isBonedInvention() { return nullptr; }

    /// The world matrix of the attach bone. Every call grows a new invention towards full size, in a quarter
    /// second's worth of calls; without the bone it is the holder's own matrix at full size.
    void getEffectOrigin(kesh::Mat4f* matrix) const override;
    /// The holder's cell, or none.
    void getEffectCells(plim::CellSet* cells) const override;
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    /// Both answer for the holder.
    int findEffectInput(const char* name) const override;
    void getEffectInput(int id, vorn::GenericTransform* transform) const override;
    /// Drawables are also announced to the holder.
    void registerEffectRenderable(vorn::Renderable* renderable) override;
    void deregisterEffectRenderable(vorn::Renderable* renderable) override;

    /// Hands the effect to the caller, who then owns it; it runs on without a driver.
    std::unique_ptr<vorn::EffectHandle> extractEffect();

    const char* getInventionName() const { return name.c_str(); }
    /// Null once the holder is gone.
    Critter* getHolder() const { return holder.get(); }
    vorn::EffectHandle* getEffect() const { return effect.get(); }

    mutable float growFactor = 0.0f;  ///< 0 to 1; every origin evaluation counts
    int stateWord = 0;                ///< the subclass's own
    kesh::FString<20> attachBone = kDefaultAttachBone;
    std::array<float, kEffectInputs> effectInputs{};

protected:
    /// Makes the handle when there is none.
    vorn::EffectHandle& effectHandle();
    /// Starts, or restarts, the effect of that name on the holder, driven by this.
    void showEffect(const char* effectName);

    kesh::WeakPtr<Critter> holder;
    std::unique_ptr<vorn::EffectHandle> effect;
    kesh::FString<80> name;
    std::vector<vorn::Renderable*> renderables;
};

/// A prop that hangs on a bone with an effect instanced from a loaded graph, with no use of its own.
class HeldThing : public Invention {
public:
    explicit HeldThing(Critter* owner);

    /// Hangs on `bone` with the graph `resource`; the result says what was missing. Nothing is destroyed.
    Critter::ATTACH_RET init(const char* bone, const char* resource);

    void show() override;
    /// The holder's transform of the bone, with no growing in; left as it is without the bone.
    void getEffectOrigin(kesh::Mat4f* matrix) const override;
    void onInput(kesh::ControllerState&) override {}
    bool isActive() override { return false; }
    bool canActivate() override { return false; }
    bool isWeapon() override { return false; }
    bool canBePutAway() override { return false; }

private:
    int boneInput = kNoInput;
    const plim::NodeGraphResource* resource = nullptr;
};

/// A held thing for `Critter::attachThing`, not yet shown; null, with the reason in `result`, when it cannot hang.
Invention* heldThingFactory(Critter* owner, const char* bone, const char* resource, Critter::ATTACH_RET& result);

/// Registers the factory of an invention class `T`, which takes (holder, name), and shows what it makes.
template <class T>
struct InventionRegistration {
    explicit InventionRegistration(const char* name) {
        Invention::registerInventionFactory(name, [](Critter* owner, const char* inventionName) -> Invention* {
            Invention* invention = new T(owner, inventionName);
            invention->show();
            return invention;
        });
    }
};

}  // namespace game
