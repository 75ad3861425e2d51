#include "main/items/Invention.h"

#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/scene/Renderable.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <map>
#include <string>

namespace game {

namespace {

constexpr vorn::EffectFlags kHeldEffectFlags = vorn::EffectFlag::StopOnRelease | vorn::EffectFlag::StopWithDriver;
constexpr float kGrowPerTickSecond = 4.0f;  ///< full size after a quarter second

std::map<std::string, Invention::Factory>& getInventionFactoryMap() {
    static std::map<std::string, Invention::Factory> factories;
    return factories;
}

void scaleDiagonal(kesh::Mat4f& matrix, float factor) {
    for (int axis = 0; axis < 3; ++axis)
        matrix.m[axis][axis] *= factor;
}

}  // namespace

Invention::Invention(Critter* owner, const char* inventionName) : holder(owner), name(inventionName) {
    renderables.reserve(16);
}

Invention::~Invention() {
    while (!renderables.empty())
        deregisterEffectRenderable(renderables.back());
    effect.reset();
    holder = nullptr;
}

void Invention::registerInventionFactory(const char* inventionName, Factory factory) {
    getInventionFactoryMap()[inventionName] = factory;
}

Invention* Invention::newInvention(const char* inventionName, Critter* owner) {
    if (!inventionName)
        return nullptr;
    const auto found = getInventionFactoryMap().find(inventionName);
    return found == getInventionFactoryMap().end() ? nullptr : found->second(owner, inventionName);
}

vorn::EffectHandle& Invention::effectHandle() {
    if (!effect)
        effect = std::make_unique<vorn::EffectHandle>();
    return *effect;
}

void Invention::show() {
    showEffect(kesh::PathString("inventions/") + name + "/fx_" + name);
}

void Invention::showEffect(const char* effectName) {
    kesh::Mat4f origin;
    getEffectOrigin(&origin);
    plim::CellSet cells;
    getEffectCells(&cells);
    effectHandle().init(effectName, cells, kHeldEffectFlags, this, &origin);
}

void Invention::getEffectOrigin(kesh::Mat4f* matrix) const {
    const Critter* owner = holder.get();
    if (!owner)
        return;
    vorn::GenericTransform bone;
    owner->getEffectInput(findEffectInput(attachBone), &bone);
    if (!bone.matrixValid) {
        *matrix = owner->getWorldMatrix();
        return;
    }
    growFactor = std::clamp(growFactor + kGrowPerTickSecond * owner->tickSeconds(), 0.0f, 1.0f);
    kesh::Mat4f grown = bone.matrix;
    scaleDiagonal(grown, growFactor);
    *matrix = grown * owner->getWorldMatrix();
}

void Invention::getEffectCells(plim::CellSet* cells) const {
    const Critter* owner = holder.get();
    *cells = owner ? plim::CellSet::of(owner->getCellId()) : plim::CellSet();
}

void Invention::getEffectIOArrayInput(vorn::EffectIOArray* inputs) const {
    std::copy_n(effectInputs.begin(), inputs->size(), inputs->begin());
}

int Invention::findEffectInput(const char* inputName) const {
    const Critter* owner = holder.get();
    return owner ? owner->findEffectInput(inputName) : kNoInput;
}

void Invention::getEffectInput(int id, vorn::GenericTransform* transform) const {
    if (const Critter* owner = holder.get())
        owner->getEffectInput(id, transform);
    else
        transform->clear();
}

void Invention::registerEffectRenderable(vorn::Renderable* renderable) {
    renderables.push_back(renderable);
    if (Critter* owner = holder.get())
        owner->registerEffectRenderable(renderable);
}

void Invention::deregisterEffectRenderable(vorn::Renderable* renderable) {
    const auto found = std::find(renderables.begin(), renderables.end(), renderable);
    if (found != renderables.end())
        renderables.erase(found);
    if (Critter* owner = holder.get())
        owner->deregisterEffectRenderable(renderable);
}

void Invention::setOpacity(float alpha) {
    for (vorn::Renderable* renderable : renderables)
        renderable->setLODAlpha(alpha);
}

std::unique_ptr<vorn::EffectHandle> Invention::extractEffect() {
    if (effect)
        effect->detach();
    return std::move(effect);
}

HeldThing::HeldThing(Critter* owner) : Invention(owner, nullptr) {}

Critter::ATTACH_RET HeldThing::init(const char* bone, const char* resourceName) {
    attachBone = bone;
    boneInput = findEffectInput(attachBone);
    if (boneInput == kNoInput)
        return Critter::ATTACH_RET::NoSuchJoint;
    resource = resourceName ? vorn::findResource<plim::NodeGraphResource>(resourceName) : nullptr;
    return resource ? Critter::ATTACH_RET::Attached : Critter::ATTACH_RET::NoSuchEffect;
}

void HeldThing::show() {
    kesh::Mat4f origin;
    getEffectOrigin(&origin);
    plim::CellSet cells;
    getEffectCells(&cells);
    effectHandle().init(resource, nullptr, cells, kHeldEffectFlags, this, &origin, vorn::g_sim->gameScheduler,
                        vorn::EffectHandle::kEffectPriority);
}

void HeldThing::getEffectOrigin(kesh::Mat4f* matrix) const {
    const Critter* owner = holder.get();
    if (!owner)
        return;
    vorn::GenericTransform bone;
    owner->getEffectInput(boneInput, &bone);
    if (bone.matrixValid)
        *matrix = bone.matrix * owner->getWorldMatrix();
}

Invention* heldThingFactory(Critter* owner, const char* bone, const char* resource, Critter::ATTACH_RET& result) {
    auto thing = std::make_unique<HeldThing>(owner);
    result = thing->init(bone, resource);
    return result == Critter::ATTACH_RET::Attached ? thing.release() : nullptr;
}

}  // namespace game
