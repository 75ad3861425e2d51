// Writes "gshd" records.
#pragma once

#include "elem/records/GameShaderResource.h"
#include "mkdisc/ResourceWriter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mkdisc {

/// In a description: a surface's name, or a table of that and any of
/// `shared`, `uv`, `clampU`, `clampV`, `clamp`, `mipmaps`, `alpha`, `frameRate`, `frame`, `scale`, `rotation`,
/// `offset`, `scroll` and `matrix` (sixteen numbers).
struct MaterialTexture {
    std::string surface;  ///< empty for none
    bool shared = false;  ///< looked up among the loaded files when it is drawn; otherwise it lies in this file
    plim::TextureUVSource uvSource = plim::TextureUVSource::Uv0;
    plim::SlotFlags slotFlags;
    float frameRate = 0;
    float frame = 0;
    float scale = 1;
    float rotation = 0;
    kesh::Vec2f offset;
    kesh::Vec2f scrollSpeed;
    std::optional<kesh::Mat4f> matrix;
};

/// In a description every key is optional, and `texture = t` is short for `textures = {t}`:
///
///     file:material{name = "wall", kind = "decal", lit = true, doubleSided = true, opacity = 0.5, glow = 1,
///                   diffuse = {1, 1, 1}, ambient = ..., specular = ..., emissive = ..., blend = "add",
///                   alphaTest = "greater", alphaReference = 0.5, depthWrite = "never", depthTest = false,
///                   textures = {"bricks", {"moss", uv = "uv1", alpha = true}}}
struct Material {
    plim::MaterialKind kind = plim::MaterialKind::SingleTexture;
    kesh::Flags<plim::MaterialFlag> flags;
    kesh::Color3f diffuse{1, 1, 1};
    kesh::Color3f ambient{1, 1, 1};
    kesh::Color3f specular{1, 1, 1};
    kesh::Color3f emissive;
    float opacity = 1;
    plim::AlphaFunc alphaFunction = plim::AlphaFunc::Default;
    float alphaReference = 0;
    plim::DepthWriteMode depthWrite = plim::DepthWriteMode::WhenOpaque;
    plim::DepthTestMode depthTest = plim::DepthTestMode::Default;
    plim::ShaderBlendMode blendMode = plim::ShaderBlendMode::Default;
    float glow = 0;
    std::vector<MaterialTexture> textures;
};

std::string addMaterial(ResourceWriter& file, std::string_view name, const Material& material);

}  // namespace mkdisc
