// A lit, textured cube for pictures of the render device.
#pragma once

#include "elem/gorel/Light.h"
#include "elem/gorel/PixelShader.h"
#include "elem/gorel/Primitives.h"
#include "elem/gorel/Transforms.h"
#include "support/Screen.h"

#include <array>
#include <cmath>
#include <vector>

namespace support {

/// A cube of side 2, red and white in four by four squares on every face, 5 units in front of the eye and 0.3 above
/// it. A white sun of strength 0.6 shines along the view axis and a white sky of 0.2 lights it all round.
class LitCube {
public:
    explicit LitCube(Screen& screen) {
        sun.type = gorel::Light::Type::Directional;
        sun.setDirection(kesh::Vec3f::unitZ);
        sun.setIntensity(0.6f);
        sky.setIntensity(0.2f);

        Image checks(4, 4);
        for (int i = 0; i < 16; ++i)
            checks.pixels[i] = (i + i / 4) % 2 ? Rgba8{255, 255, 255, 255} : Rgba8{255, 0, 0, 255};
        shader.goodDefault();
        shader.setTexture(0, screen.makeSurface(checks), gorel::TextureUVSource::Uv0, gorel::SlotFlag::ClampUV);
        shader.alphaFunc = gorel::AlphaFunc::Off;
        shader.flags.lighting = true;
        shader.flags.filter = gorel::TextureFilter::Nearest;
        shader.lights = {&sun, &sky};
        shader.lightCount = 2;
        shader.useMaterialColor = true;
        addFaces();
    }

    /// Turned by `angle` radians about the vertical, in a frustum of 0.8 by 0.6 at unit distance.
    void draw(float angle) const {
        gorel::setPerspProjectionAndFrustum(-0.4f, 0.4f, -0.3f, 0.3f, 1, 100);
        gorel::setWorldMatrix(kesh::Mat4f::fromAxes({std::cos(angle), 0, -std::sin(angle)}, kesh::Vec3f::unitY,
                                                    {std::sin(angle), 0, std::cos(angle)}, {0, 0.3f, -5}));
        if (shader.setShader(false))
            gorel::renderPrimitive(indices, corners, plim::PrimType::Triangles);
    }

private:
    /// Each face is counter-clockwise seen from outside, and textured from its top left.
    void addFaces() {
        using kesh::Vec3f;
        const std::array<Vec3f, 3> faces[] = {
            {Vec3f::unitZ, Vec3f::unitX, Vec3f::unitY},  {-Vec3f::unitZ, -Vec3f::unitX, Vec3f::unitY},
            {Vec3f::unitX, -Vec3f::unitZ, Vec3f::unitY}, {-Vec3f::unitX, Vec3f::unitZ, Vec3f::unitY},
            {Vec3f::unitY, Vec3f::unitX, -Vec3f::unitZ}, {-Vec3f::unitY, Vec3f::unitX, Vec3f::unitZ}};
        for (const auto& [normal, across, up] : faces) {
            const auto first = static_cast<std::uint16_t>(corners.size());
            for (const kesh::Vec2f corner : {kesh::Vec2f(-1, -1), {1, -1}, {1, 1}, {-1, 1}}) {
                corners.push_back({.position = normal + across * corner.x + up * corner.y,
                                   .normal = normal,
                                   .color = kesh::Color4b::BLACK,
                                   .uv0 = {(corner.x + 1) / 2, (1 - corner.y) / 2}});
            }
            for (const int corner : {0, 1, 2, 0, 2, 3})
                indices.push_back(static_cast<std::uint16_t>(first + corner));
        }
    }

    gorel::Light sun, sky;
    gorel::PixelShader shader;
    std::vector<gorel::Vertex> corners;
    std::vector<std::uint16_t> indices;
};

}  // namespace support
