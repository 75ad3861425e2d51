// The mirror of the graphics state last sent. The renderer's state goes through it, and it drops what would change
// nothing, so consecutive batches of one material cost no shader look-up and no uniform traffic.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Truncate.h"
#include "platform/gx/Graphics.h"

#include <optional>

namespace gorel {

namespace gx = platform::gx;

/// The byte form of every colour that the renderer sends: a channel times 256, so that a half gives 128.
constexpr platform::Rgba8 toBytes(const kesh::Color4f& color) {
    const auto byte = [](float channel) { return kesh::truncateTo<std::uint8_t>(channel * 256); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

class GXShadow {
public:
    /// Empty where the graphics layer's value is unknown.
    struct Mirror {
        std::optional<gx::Matrix34> modelView;
        std::optional<gx::Lighting> lighting;
        std::optional<gx::Combiner> combiner;
        std::optional<gx::CombinerColors> colors;
        std::optional<gx::TexGen> texGens[gx::kMaxTextures];
        std::optional<gx::Matrix34> textureMatrices[gx::kMaxTextures];
        std::optional<gx::Fog> fog;
        std::optional<gx::AlphaTest> alphaTest;
        std::optional<gx::DepthMode> depthMode;
        std::optional<gx::Blend> blend;
        std::optional<gx::Cull> cull;
        std::optional<gx::WriteMask> writeMask;
    };

    /// Lets the next value of everything through. For code that has set graphics state directly.
    static void invalidate() { sm_mirror = {}; }
    static const Mirror& mirror() { return sm_mirror; }

    static void setModelView(const gx::Matrix34& value) { send(sm_mirror.modelView, value, gx::setModelView); }
    static void setLighting(const gx::Lighting& value) { send(sm_mirror.lighting, value, gx::setLighting); }
    static void setCombiner(const gx::Combiner& value) { send(sm_mirror.combiner, value, gx::setCombiner); }
    static void setColors(const gx::CombinerColors& value) { send(sm_mirror.colors, value, gx::setCombinerColors); }
    static void setFog(const gx::Fog& value) { send(sm_mirror.fog, value, gx::setFog); }
    static void setAlphaTest(const gx::AlphaTest& value) { send(sm_mirror.alphaTest, value, gx::setAlphaTest); }
    static void setDepthMode(const gx::DepthMode& value) { send(sm_mirror.depthMode, value, gx::setDepthMode); }
    static void setBlend(const gx::Blend& value) { send(sm_mirror.blend, value, gx::setBlend); }
    static void setCull(gx::Cull value) { send(sm_mirror.cull, value, gx::setCull); }
    static void setWriteMask(const gx::WriteMask& value) { send(sm_mirror.writeMask, value, gx::setWriteMask); }

    static void setTexGen(int slot, gx::TexGen value) { send(sm_mirror.texGens[slot], value, gx::setTexGen, slot); }
    static void setTextureMatrix(int slot, const gx::Matrix34& value) {
        send(sm_mirror.textureMatrices[slot], value, gx::setTextureMatrix, slot);
    }

private:
    template <typename T, typename Setter, typename... Slot>
    static void send(std::optional<T>& mirrored, const T& value, Setter set, Slot... slot) {
        if (mirrored == value)
            return;
        mirrored = value;
        set(slot..., value);
    }

    static inline Mirror sm_mirror;
};

}  // namespace gorel
