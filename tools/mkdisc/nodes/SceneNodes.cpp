// The record fields of the platform, shader, light and sound nodes.
#include "elem/records/CollisionSectionResource.h"
#include "elem/records/GameShaderResource.h"
#include "elem/records/MixingChannel.h"
#include "elem/records/SceneNodeData.h"
#include "elem/records/SoundDataResource.h"
#include "mkdisc/MeshWriter.h"
#include "mkdisc/NodeDescription.h"

namespace mkdisc {
namespace {

void writePlatform(NodeDescription& node, plim::PlatformNodeData& data) {
    RecordBuilder& record = node.record();
    // The mesh list also needs the node's file, which the other fields do not.
    writeRenderMeshList(record, data.meshCount, data.meshes, node["meshes"], node.file());
    record.linkRecord(data.collision, node["collision"].orElse(""), plim::CollisionSectionResource::kTypeCode);
    // Without the keys, a platform collides with "all" and is touched by "player".
    record.addString(data.collidesWith, node["collidesWith"].orElse("all"));
    record.addString(data.touchedBy, node["touchedBy"].orElse("player"));
    node.writeName(data.groundType, "type");
}
const NodeKindWriter s_platform("platform", writePlatform);

// Adds the channel to the stem: "diffuse" sets diffuseRed, diffuseGreen and diffuseBlue. The alpha
// is no part of this.
void setColorAttribute(NodeDescription& node, const std::string& stem, const kesh::Color3f& color) {
    node.setAttribute(stem + "Red", color.r);
    node.setAttribute(stem + "Green", color.g);
    node.setAttribute(stem + "Blue", color.b);
}

/// The node overwrites all these on every update, so they start as the material has them.
void takeDefaultsFrom(const plim::GameShaderResource& material, NodeDescription& node) {
    int number = 0;
    for (const plim::GameShaderTexture& texture : material.textures()) {
        // Raised before use, so the first texture sets the "texture1" attributes. A material with
        // two textures sets those of texture1 and texture2 and leaves any higher numbers alone.
        const std::string stem = "texture" + std::to_string(++number);
        node.setAttribute(stem + "CurrentFrame", texture.frame);
        node.setAttribute(stem + "FrameRate", texture.frameRate);
        node.setAttribute(stem + "Scale", texture.scale);
        node.setAttribute(stem + "Rotation", texture.rotation);
        node.setAttribute(stem + "TranslateU", texture.offset.get().x);
        node.setAttribute(stem + "TranslateV", texture.offset.get().y);
    }
    // Stored in the material as one bit among its flags, but an attribute of its own on the node.
    node.setAttribute("enableLighting", material.flags.get().has(plim::MaterialFlag::Lit));
    setColorAttribute(node, "diffuse", material.diffuse);
    setColorAttribute(node, "ambient", material.ambient);
    setColorAttribute(node, "specular", material.specular);
    setColorAttribute(node, "emissive", material.emissive);
    node.setAttribute("power", material.power);
    node.setAttribute("ShaderAlpha", material.opacity);
    node.setAttribute("alphaRef", material.alphaReference);
    node.setAttribute("glowAmount", material.glow);
}

void writeShader(NodeDescription& node, plim::ShaderNodeData& data) {
    // No fallback here, since the defaults below are read from the material itself.
    const std::string material = node["material"].text();
    // Looks the material up by name in the node's file and copies its values now, so the
    // attributes start out equal to what the linked material holds.
    takeDefaultsFrom(node.file().get<plim::GameShaderResource>(material), node);
    node.record().linkRecord(data.shader, material);

    const Value transforms = node["textureTransforms"];
    // Every slot is written: slot 0 takes entry 1 of the list, and a slot without an entry gets
    // kNoNode. With only entry 2 given, slot 1 alone refers to a transform.
    for (int slot = 0; slot < data.kSlotCount; ++slot) {
        const Value name = transforms.at(slot + 1);
        data.textureTransforms[slot] = name.exists() ? node.nodeIndex(name, "transform") : plim::kNoNode;
    }
}
const NodeKindWriter s_shader("shader", writeShader);

void writeLight(NodeDescription& node, plim::LightNodeData& data) {
    using enum plim::LightNodeData::Type;
    // A light with no type given is a point light.
    data.lightType = node["type"].choice({{"ambient", Ambient}, {"directional", Directional}, {"point", Point}}, Point);
    data.onlyForCritters = node["onlyForCritters"].orElse(false);
    data.notForCritters = node["notForCritters"].orElse(false);
    // The type is named because a plain 0 would be an int, not the 16-bit value asked for.
    data.index = node["index"].orElse<std::uint16_t>(0);
}
const NodeKindWriter s_light("light", writeLight);

void writeSound(NodeDescription& node, plim::SoundNodeData& data) {
    using enum plim::SoundNodeData::Flag;
    // Gathered in a local first, because ByName is asked for again below to choose how the sound
    // is written.
    kesh::Flags<plim::SoundNodeData::Flag> flags;
    flags.set(Looping, node["loop"].orElse(false));
    flags.set(OneShot, node["oneShot"].orElse(false));
    flags.set(Positioned, node["positioned"].orElse(false));
    // The key is "shared", but the flag it sets is ByName.
    flags.set(ByName, node["shared"].orElse(false));
    data.flags = flags;

    const std::string sound = node["sound"].text();
    // The same field holds one of two things: the name as a string, or a link to a sound data
    // record. ByName tells which, so a reader has to look at the flag before following data.sound,
    // and the flag and this branch must change together.
    if (flags.has(ByName))
        node.record().addString(data.sound, sound);
    else
        node.record().linkRecord(data.sound, sound, plim::SoundDataResource::kTypeCode);
    // The channel goes into soundFlags, apart from the node's own flags above; effects is the
    // fallback.
    data.soundFlags = node["channel"].choice({{"effects", plim::EffectsChannel},
                                              {"dialog", plim::DialogChannel},
                                              {"music", plim::MusicChannel},
                                              {"background", plim::BackgroundChannel}},
                                             plim::EffectsChannel);
    // Without these keys the sound has no fades and no delay.
    data.fadeInTime = node["fadeIn"].orElse(0.0f);
    data.fadeOutTime = node["fadeOut"].orElse(0.0f);
    data.startDelay = node["delay"].orElse(0.0f);
}
const NodeKindWriter s_sound("sndfx", writeSound);

}  // namespace
}  // namespace mkdisc
