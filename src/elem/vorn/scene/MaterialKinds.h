// The combiner program, blending and transparency of each kind of material.
#pragma once

#include "elem/vorn/scene/GameShader.h"

namespace vorn {

/// Does the kind's share of one rebuild of a material.
class MaterialKinds {
public:
    /// One half of a stage: its colour or its alpha.
    struct Formula {
        gorel::TevInput a;
        gorel::TevOp op;
        gorel::TevInput b;
    };

    explicit MaterialKinds(GameShader& material);

    /// False when the kind is unknown or lacks something that it needs.
    bool build();

private:
    using Stage = gorel::PixelShader::Stage;

    struct Recipe {
        void (MaterialKinds::*build)();
        int texturesNeeded;
    };
    static Recipe recipeFor(plim::MaterialKind kind);

    void singleTexture();
    void decal();
    void decalNoFade();
    void mask();
    void glossBaseCubic();
    void glossBaseMask();
    void shadow();
    void projector();
    void splash();
    void people();
    void cutout();
    void addAlphaFadeOut();
    void multilayer();
    void videoScreen();
    void lightmap();
    void addLightmap();
    void realWater();
    void toon();

    /// Works out the transparency, which the first `count` textures may add to, and the depth writes.
    void checkAlpha(int count);
    void setDepthWrite();
    void useDefaultBlend();
    void useFadeBlend();
    void dropAlphaTest();
    void dropAlphaTestIfOpaque();
    void drawAsProjection(gorel::DepthTest depthTest);

    Stage& addStage(Formula color, Formula alpha);
    /// Textured stages come before all others.
    Stage& addTextureStage(int textureIndex, Formula color, Formula alpha);
    void addLightingStage();
    void addWaterStage(gorel::TextureUVSource source, const kesh::Color4f& constant, Formula color, Formula alpha);
    Formula baseColor() const;

    GameShader& material;
    plim::GameShaderResource& record;
    gorel::PixelShader& shader;
    const int textureCount;
    const bool lit;
    const float fade;  ///< the opacity under both fades
};

}  // namespace vorn
