// Plain shaders and rectangles for the tests of the device.
#pragma once

#include "elem/gorel/PixelShader.h"
#include "elem/gorel/Primitives.h"
#include "support/Screen.h"

namespace quads {

using kesh::Vec2f;
using kesh::Vec3f;

/// Shows the texture, or the lit colour without one.
inline gorel::PixelShader plainShader(const plim::SurfaceResource* surface = nullptr) {
    const gorel::TevInput source = surface ? gorel::TevInput::Texture : gorel::TevInput::Lit;
    gorel::PixelShader shader;
    shader.goodDefault();
    shader.alphaFunc = gorel::AlphaFunc::Off;
    shader.setTexture(0, surface, gorel::TextureUVSource::Uv0, gorel::SlotFlag::ClampUV);
    shader.stages[0].setColor(source, gorel::TevOp::SelectA, source);
    shader.stages[0].setAlpha(source, gorel::TevOp::SelectA, source);
    return shader;
}

/// Counter-clockwise seen from +z, with v = 0 along its top. The default covers the screen's top-left corner.
struct Quad {
    Vec2f corner{0, 416};
    Vec2f size{64, 64};
    float z = 0;
    kesh::Color4b color = kesh::Color4b::WHITE;
    Vec3f normal = Vec3f::unitZ;
    Vec2f uvSize{1, 1};
    Vec2f uv1;
};

inline void draw(const gorel::PixelShader& shader, const Quad& quad = {}, bool noVertexColor = false) {
    const auto at = [&](float x, float y) {
        return gorel::Vertex{{quad.corner + componentProduct(quad.size, {x, y}), quad.z},
                             quad.normal,
                             quad.color,
                             componentProduct(quad.uvSize, {x, 1 - y}),
                             quad.uv1};
    };
    const gorel::Vertex vertices[] = {at(0, 0), at(1, 0), at(1, 1), at(0, 1)};
    const std::uint16_t indices[] = {0, 1, 2, 3};
    ASSERT_TRUE(shader.setShader(noVertexColor));
    gorel::renderPrimitive(indices, vertices, plim::PrimType::TriangleFan);
}

}  // namespace quads
