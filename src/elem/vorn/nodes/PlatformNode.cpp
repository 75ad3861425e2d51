/*
 * Builds a platform from the record, drives it from the node's attributes and reports what happens
 * to it as attributes again. `init` makes the platform, `link` tells it which inputs the graph
 * listens to, and `updateNode` then passes on what the mask marks as changed. In the other
 * direction messages arrive in `onMessage`, which writes the report attributes. Touch and damage
 * are momentary, so `pulse` raises their attributes and `updateTask` lowers them a frame later.
 * The platform is held weakly and can be gone before the node, so the entry points that use it
 * after `init` check it first.
 */
#include "elem/vorn/nodes/PlatformNode.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/records/GameShaderResource.h"
#include "elem/records/SceneNodeData.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/scene/RenderMeshInstance.h"

#include <algorithm>

namespace vorn {
namespace {

using plim::GameShaderResource;
using plim::PlatformNodeData;

const BuiltInNodeType<PlatformNode> s_type("platform");

// A negative count is read as 0, so a `meshCount` of -1 gives an empty span.
std::span<const plim::RenderMeshData> meshesOf(const PlatformNodeData& data) {
    return data.meshes.span(std::max<int>(data.meshCount, 0));
}

std::span<const plim::RenderMeshLod> lodsOf(const plim::RenderMeshData& mesh) {
    return mesh.lods.span(std::max<int>(mesh.lodCount, 0));
}

/// The material that `graph` draws the level of detail with, if that has a texture in the slot.
GameShaderResource* materialWithSlot(const NodeGraph& graph, const plim::RenderMeshLod& lod, int slot) {
    const GameShaderResource* material = graph.getShaderMap().find(lod.mesh ? lod.mesh->material.get() : nullptr);
    // The slot must lie inside the material's own texture list: with two textures, slot 2 and slot
    // -1 both give null.
    const bool hasSlot = material && slot >= 0 && slot < std::ssize(material->textures());
    // The map hands out a const pointer, but `overrideTexture` writes into the material, so the
    // const comes off here.
    return hasSlot ? const_cast<GameShaderResource*>(material) : nullptr;
}

}  // namespace

// The node deletes the platform only if the weak pointer still holds it; one that has destroyed
// itself must not be deleted twice. The platform's own allocator is used to free it.
PlatformNode::~PlatformNode() {
    if (platform)
        kesh::deleteObj(platform->getAllocator(), platform.get());
}

bool PlatformNode::init(const NodeParams* params) {
    if (!DagNode::init(params))
        return false;
    // The scheduler must be set before the first message can arrive, because `pulse` reads the
    // current frame from it.
    setScheduler(getGraph()->getScheduler());
    setPriority(getGraph()->getPriority());

    const auto& data = getRecord<PlatformNodeData>();
    const bool inEffect = getGraph()->isEffectGraph();
    // Kept in the node because `onMessage` tests each toucher against it; `collidesWith` goes to
    // the platform instead.
    touchMask = featuresFromString(data.touchedBy.get());
    platform = makePlatform({.name = data.groundType.get(),
                             .messageHandler = this,
                             .meshCount = static_cast<int>(meshesOf(data).size()),
                             .meshes = data.meshes.get(),
                             .collidesWith = featuresFromString(data.collidesWith.get()),
                             .collision = data.collision.get(),
                             .inEffectGraph = inEffect,
                             .allocator = getGraph()->getAllocator()});
    // Without a platform the whole node fails to initialise, so a null pointer later on means that
    // the platform has gone since.
    if (!platform)
        return false;

    // The starting values are pushed by hand here, since `updateNode` passes on only attributes
    // whose bits are set in its mask.
    platform->setEffectDriver(params->driver);
    platform->setLODAlpha(calcLODAlpha());
    platform->setAlpha(attr(GameVisible));
    platform->setSortOffset(attr(MeshOffset));
    if (inEffect)
        platform->setDynamicCells(params->cells);
    recalcGroundType();

    // All reports start at 0, so nothing reads as touched, whacked or pressed before the first
    // message.
    for (const Attr report : {Touch, Whack, ActionButton, ActionButtonPressure, JoystickOn, JoystickX, JoystickY})
        setOutputAttr(report, 0);
    return true;
}

bool PlatformNode::link(const NodeParams* params) {
    if (!DagNode::link(params))
        return false;
    // A missing platform is no failure here: the node stays linked and its updates do nothing.
    if (!platform)
        return true;
    platform->useShaderResourceMap(getGraph()->getShaderMap(), false);

    // Either of the two button attributes is enough to ask for button input, and any of the three
    // joystick reports for joystick input. The set is kept because `updateNode` consults it later.
    connectionFlags.set(ThingFlag::ActionButton, isConnected(ActionButton) || isConnected(ActionButtonPressure));
    connectionFlags.set(ThingFlag::Joystick,
                        isConnected(JoystickOn) || isConnected(JoystickX) || isConnected(JoystickY));
    connectionFlags.set(ThingFlag::Touch, isConnected(Touch));
    platform->thingFlags |= connectionFlags;
    // The whackable feature is added to those the platform already has, and only when something
    // listens to `Whack`.
    if (isConnected(Whack))
        platform->setFeatures(platform->getFeatures() | feature::kWhackable);
    return true;
}

void PlatformNode::updateNode(unsigned mask) {
    if (!platform)
        return;
    if (mask & kParentMoved)
        platform->setMatrix(getParentWorldTransform());
    // `GameInW` is declared before X, Y and Z, so the range starts there, yet W is passed last.
    if (mask & attrBits(GameInW, GameInZ))
        platform->onPlatformInputChanged(attr(GameInX), attr(GameInY), attr(GameInZ), attr(GameInW));
    if (mask & attrBit(LodVisibility))
        platform->setLODAlpha(calcLODAlpha());
    if (mask & attrBit(GameVisible))
        platform->setAlpha(attr(GameVisible));
    if (mask & attrBit(MeshOffset))
        platform->setSortOffset(attr(MeshOffset));
    if (mask & attrBit(JoystickEnable) && connectionFlags)
        updateJoystickFlag();
    // These attributes all feed the ground type, which is rebuilt as a whole when one of them
    // changes.
    if (mask & (attrBit(GameSolid) | attrBits(Slippery, PushRadial)))
        recalcGroundType();
}

void PlatformNode::updateJoystickFlag() {
    platform->thingFlags.set(ThingFlag::Joystick, isOn(JoystickEnable));
    if (isOn(JoystickEnable))
        return;
    // With the joystick switched off its last reading would otherwise stay in the attributes, so
    // the three reports go back to 0.
    for (const Attr report : {JoystickOn, JoystickX, JoystickY})
        setOutputAttr(report, 0);
}

// Starts from a fresh set of flags each time, so switching an attribute off also removes its flag.
// The push vector is filled in even when `PushEnable` is off; the flag is what marks it as in
// force.
void PlatformNode::recalcGroundType() {
    using namespace plim::collision;

    const auto& name = getRecord<PlatformNodeData>().groundType;
    plim::GroundType ground{.flags = kAny | kPlatformNode, .push = attrVec3(PushX), .name = name.get()};
    if (isOn(Slippery))
        ground.flags |= kSlippery;
    if (isOn(PushEnable))
        ground.flags |= kPush;
    // A solid platform is never also a field. One that is not solid becomes a field only if it
    // pushes, has a listener on `Touch` or has a named ground type; otherwise it gets neither
    // flag.
    if (isOn(GameSolid))
        ground.flags |= kSolid | kBlocksCamera;
    else if (isOn(PushEnable) || isConnected(Touch) || plim::givenName(name))
        ground.flags |= kField;

    platform->setGroundType(ground);
    platform->radialPush = attr(PushRadial);
}

void PlatformNode::setDynamicCells(const plim::CellSet& cells) {
    if (platform)
        platform->setDynamicCells(cells);
}

void PlatformNode::onMessage(const Message& message) {
    if (const auto* button = message.as<ActionButtonMessage>()) {
        setInputAttr(ActionButton, button->isPressed());
        setInputAttr(ActionButtonPressure, button->value);
    } else if (const auto* stick = message.as<JoystickMessage>()) {
        setInputAttr(JoystickOn, stick->on);
        setInputAttr(JoystickX, stick->x);
        setInputAttr(JoystickY, stick->y);
    } else if (const auto* output = message.as<GameOutputMessage>()) {
        setInputVec3(GameOutX, {output->x, output->y, output->z});
        setInputAttr(GameOutW, output->w);
    } else if (message.type == MessageType::Damage) {
        // Damage counts whoever sent it, whereas a touch needs a sender that has at least one
        // feature of `touchMask`.
        pulse(Whack, whackResetFrame);
    } else if (message.type == MessageType::Touch && message.sender && message.sender->hasAnyFeature(touchMask)) {
        pulse(Touch, touchResetFrame);
    }
}

// A pulse raised in frame 100 is due to end in frame 101. Another message in frame 101 moves the
// end to 102, so steady contact keeps the attribute at 1. `Touch` and `Whack` share one task,
// hence the check before scheduling.
void PlatformNode::pulse(Attr attribute, std::uint32_t& resetFrame) {
    setInputAttr(attribute, 1);
    resetFrame = getScheduler()->getCurrentFrame() + 1;
    if (!isScheduled())
        scheduleIn(1);
}

void PlatformNode::endPulseIfDue(Attr attribute, std::uint32_t& resetFrame) {
    // A pulse that was renewed has a later reset frame and is left alone until then.
    if (resetFrame == kNotPending || getScheduler()->getCurrentFrame() < resetFrame)
        return;
    setInputAttr(attribute, 0);
    resetFrame = kNotPending;
}

void PlatformNode::updateTask() {
    endPulseIfDue(Touch, touchResetFrame);
    endPulseIfDue(Whack, whackResetFrame);
    // The task runs again only while one of the pulses is still open.
    if (touchResetFrame != kNotPending || whackResetFrame != kNotPending)
        scheduleIn(1);
}

EffectGraph* PlatformNode::getContainingEffect() {
    return getGraph()->isEffectGraph();
}

const char* PlatformNode::getGroundTypeString() const {
    return getRecord<PlatformNodeData>().groundType.get();
}

void PlatformNode::overrideTexture(int index, plim::SurfaceResource* surface) {
    for (const plim::RenderMeshData& mesh : meshesOf(getRecord<PlatformNodeData>())) {
        for (const plim::RenderMeshLod& lod : lodsOf(mesh)) {
            if (GameShaderResource* const material = materialWithSlot(*getGraph(), lod, index)) {
                // This happens for every level of detail of every mesh, even after the platform
                // has gone, because the materials do not belong to it.
                material->textureSlots[index].pointAt(surface);
                RenderMeshInstance::invalidateShaders(material);
            }
        }
    }
    if (platform)
        platform->useShaderResourceMap(getGraph()->getShaderMap(), true);
}

plim::SurfaceResource* PlatformNode::getFirstSurface(int index) const {
    const auto meshes = meshesOf(getRecord<PlatformNodeData>());
    // Both lists are checked before `front()` and `lods[0]`, which need at least one element.
    if (meshes.empty() || lodsOf(meshes.front()).empty())
        return nullptr;
    const GameShaderResource* const material = materialWithSlot(*getGraph(), meshes.front().lods[0], index);
    if (!material)
        return nullptr;
    const plim::GameShaderTexture& texture = material->textureSlots[index];
    // A texture that carries a name is looked up by that name; only an unnamed one is read through
    // its direct pointer.
    return texture.name() ? findResource<plim::SurfaceResource>(texture.name()) : texture.surface();
}

}  // namespace vorn
