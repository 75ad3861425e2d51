/*
 * Turns a description's material table into a stored record. `bindMaterial` reads the table into a
 * Material, whose members keep their defaults for keys left out, and `readTexture` does the same
 * for each texture. `addMaterial` then checks the result and copies it into the record, with
 * `writeTexture` filling the slots. C++ code can also build a Material itself and enter at
 * `addMaterial`, so the limits on a finished material are tested there.
 */
#include "mkdisc/MaterialWriter.h"

#include "elem/records/SurfaceResource.h"
#include "mkdisc/Binding.h"

#include <bit>

namespace mkdisc {
namespace {

// A missing `kind` gives SingleTexture, the same as "single".
plim::MaterialKind readKind(const Value& value) {
    using enum plim::MaterialKind;
    return value.choice({{"single", SingleTexture},
                         {"decal", Decal},
                         {"mask", Mask},
                         {"gloss", GlossBaseCubic},
                         {"gloss_mask", GlossBaseMask},
                         {"shadow", Shadow},
                         {"splash", Splash},
                         {"people", People},
                         {"cutout", Cutout},
                         {"multilayer", Multilayer},
                         {"video", VideoScreen},
                         {"lightmap", Lightmap},
                         {"projector", Projector},
                         {"water", RealWater},
                         {"add_cutout", AddAlphaFadeOut},
                         {"toon", Toon},
                         {"add_lightmap", AddLightmap},
                         {"decal_no_fade", DecalNoFade},
                         {"switched_lightmap", SwitchedLightmap},
                         {"glow_only", GlowOnly}},
                        SingleTexture);
}

// Default has no word of its own, so a script gets it by leaving `blend` out; `addMaterial`
// refuses it for a projector.
plim::ShaderBlendMode readBlend(const Value& value) {
    using enum plim::ShaderBlendMode;
    return value.choice({{"opaque", Opaque},
                         {"multiply", Multiply},
                         {"double_multiply", DoubleMultiply},
                         {"alpha", AlphaBlend},
                         {"add", AdditiveByAlpha},
                         {"premultiplied", Premultiplied},
                         {"darken", DarkenByAlpha}},
                        Default);
}

// A missing key gives Default, which is distinct from the Off that "off" gives.
plim::AlphaFunc readAlphaTest(const Value& value) {
    using enum plim::AlphaFunc;
    return value.choice({{"off", Off},
                         {"never", Never},
                         {"less", Less},
                         {"equal", Equal},
                         {"less_equal", LessEqual},
                         {"greater", Greater},
                         {"not_equal", NotEqual},
                         {"greater_equal", GreaterEqual},
                         {"always", Always}},
                        Default);
}

plim::TextureUVSource readUvSource(const Value& value) {
    using enum plim::TextureUVSource;
    return value.choice({{"uv0", Uv0},
                         {"uv1", Uv1},
                         {"view_normal", ViewNormal},
                         {"view_position", ViewPosition},
                         {"view_reflection", ViewReflection},
                         {"world_normal", WorldNormal},
                         {"world_position", WorldPosition},
                         {"world_reflection", WorldReflection},
                         {"lighting", LightingLookup},
                         {"local_lighting", LocalLightingLookup},
                         {"local_view_normal", LocalViewNormal}},
                        Uv0);
}

MaterialTexture readTexture(const Value& spec) {
    // The short form: "bricks" reads the same as {"bricks"}, with defaults for all the rest.
    if (spec.isString())
        return {.surface = spec.text()};

    spec.expectKeys({"shared", "uv", "clamp", "clampU", "clampV", "mipmaps", "alpha", "frameRate", "frame", "scale",
                     "rotation", "offset", "scroll", "matrix"});
    MaterialTexture texture{.surface = spec.at(1).orElse(""), .uvSource = readUvSource(spec["uv"])};
    // `readInto` leaves the member's default alone when the key is missing.
    spec["shared"].readInto(texture.shared);
    // `clamp` is the default for both axes, and each axis can override it: clamp = true with
    // clampU = false clamps V alone.
    const bool clamp = spec["clamp"].orElse(false);
    texture.slotFlags.set(plim::SlotFlag::ClampU, spec["clampU"].orElse(clamp));
    texture.slotFlags.set(plim::SlotFlag::ClampV, spec["clampV"].orElse(clamp));
    // The flag is the reverse of the key, so it stays clear unless the script says mipmaps =
    // false.
    texture.slotFlags.set(plim::SlotFlag::NoMipMaps, !spec["mipmaps"].orElse(true));
    texture.slotFlags.set(plim::SlotFlag::HasAlpha, spec["alpha"].orElse(false));
    spec["frameRate"].readInto(texture.frameRate);
    spec["frame"].readInto(texture.frame);
    spec["scale"].readInto(texture.scale);
    spec["rotation"].readInto(texture.rotation);
    spec["offset"].readInto(texture.offset);
    spec["scroll"].readInto(texture.scrollSpeed);
    // bit_cast takes the sixteen numbers in the order in which Mat4f lies in memory, and does not
    // compile if the sizes differ. Without the key the optional stays empty, which `writeTexture`
    // tells apart from a given identity matrix.
    if (const Value matrix = spec["matrix"]; matrix.exists())
        texture.matrix = std::bit_cast<kesh::Mat4f>(matrix.as<std::array<float, 16>>());
    return texture;
}

std::string bindMaterial(const Value& spec, ResourceWriter& file) {
    using plim::DepthWriteMode;
    spec.expectKeys({"name", "kind", "lit", "doubleSided", "diffuse", "ambient", "specular", "emissive", "opacity",
                     "glow", "blend", "alphaTest", "alphaReference", "depthWrite", "depthTest", "texture", "textures"});
    Material material{.kind = readKind(spec["kind"])};
    material.flags.set(plim::MaterialFlag::Lit, spec["lit"].orElse(false));
    material.flags.set(plim::MaterialFlag::DoubleSided, spec["doubleSided"].orElse(false));
    // Set by the presence of `ambient`, not by its value: even ambient = {1, 1, 1}, which equals
    // the default, sets the flag.
    material.flags.set(plim::MaterialFlag::SeparateAmbient, spec["ambient"].exists());
    spec["diffuse"].readInto(material.diffuse);
    spec["ambient"].readInto(material.ambient);
    spec["specular"].readInto(material.specular);
    spec["emissive"].readInto(material.emissive);
    spec["opacity"].readInto(material.opacity);
    spec["glow"].readInto(material.glow);
    material.blendMode = readBlend(spec["blend"]);
    material.alphaFunction = readAlphaTest(spec["alphaTest"]);
    spec["alphaReference"].readInto(material.alphaReference);
    material.depthWrite = spec["depthWrite"].choice(
        {{"opaque", DepthWriteMode::WhenOpaque}, {"always", DepthWriteMode::Always}, {"never", DepthWriteMode::Never}},
        DepthWriteMode::WhenOpaque);
    // True and a missing key both keep Default; false alone changes the mode.
    if (!spec["depthTest"].orElse(true))
        material.depthTest = plim::DepthTestMode::AlwaysPass;

    // With both keys given, `texture` takes slot 0 and the items of `textures` follow from slot 1.
    if (spec["texture"].exists())
        material.textures.push_back(readTexture(spec["texture"]));
    for (const Value& texture : spec["textures"].items())
        material.textures.push_back(readTexture(texture));
    return addMaterial(file, spec["name"].orElse(""), material);
}

// Constructed at program start, which offers `bindMaterial` to scripts as `file:material`.
const Binding s_material("material", bindMaterial);

void writeTexture(RecordBuilder& record, plim::GameShaderTexture& slot, const MaterialTexture& texture) {
    // A shared texture is stored as a string with its name, and referenceKind 1 tells this form
    // from a link to a record. With an empty name it takes the other branch, like a slot without a
    // texture.
    if (texture.shared && !texture.surface.empty()) {
        slot.referenceKind = 1;
        record.link(slot.reference, record.addString(texture.surface));
    } else {
        record.linkRecord(slot.reference, texture.surface, plim::SurfaceResource::kTypeCode);
    }
    slot.frameRate = texture.frameRate;
    slot.frame = texture.frame;
    slot.uvSource = texture.uvSource;
    slot.slotFlags = texture.slotFlags;
    slot.scale = texture.scale;
    slot.rotation = texture.rotation;
    slot.offset = texture.offset;
    slot.scrollSpeed = texture.scrollSpeed;
    // A matrix is written in either case, but the mode becomes Explicit just when one was given;
    // otherwise it keeps what `add` left in the new record.
    slot.matrix = texture.matrix.value_or(kesh::Mat4f::identity);
    if (texture.matrix)
        slot.matrixMode = plim::GameShaderTexture::MatrixMode::Explicit;
}

}  // namespace

std::string addMaterial(ResourceWriter& file, std::string_view name, const Material& material) {
    constexpr std::size_t kSlots = plim::GameShaderResource::kMaxTextures;
    // Both tests come before anything is built, so a refused material adds no record.
    if (material.textures.size() > kSlots)
        fail("a material has room for ", kSlots, " textures");
    if (material.kind == plim::MaterialKind::Projector && material.blendMode == plim::ShaderBlendMode::Default)
        fail("a projector material has no default blend");

    RecordBuilder record;
    auto& stored = record.add<plim::GameShaderResource>();
    stored.kind = material.kind;
    stored.diffuse = material.diffuse;
    stored.ambient = material.ambient;
    stored.specular = material.specular;
    stored.emissive = material.emissive;
    stored.flags = material.flags;
    stored.opacity = material.opacity;
    stored.alphaFunction = material.alphaFunction;
    stored.alphaReference = material.alphaReference;
    stored.depthWrite = material.depthWrite;
    stored.depthTest = material.depthTest;
    stored.blendMode = material.blendMode;
    stored.glow = material.glow;
    stored.textureCount = static_cast<std::int32_t>(material.textures.size());
    // Unused slots are written too, from a default MaterialTexture, which gives them scale 1, an
    // identity matrix and an empty surface name. With two textures, slots 0 and 1 hold them and
    // `textureCount` is 2.
    for (std::size_t i = 0; i < kSlots; ++i)
        writeTexture(record, stored.textureSlots[i],
                     i < material.textures.size() ? material.textures[i] : MaterialTexture());
    return file.add(plim::GameShaderResource::kTypeCode, name, record);
}

}  // namespace mkdisc
