/*
 * Chooses how each texture slot's coordinates are generated, and with which matrix. When a shader
 * is set, the earlier slots are forgotten and the new ones set up: most get their matrix at once,
 * while those that depend on the vertex position or the centre of interest are saved and completed
 * for each batch. Setup reads the world, view and camera matrices as they stand, so these have to
 * be current by then. Slots that were not saved keep their matrix until the next setup.
 */
#include "elem/gorel/TextureCoordinates.h"

#include "elem/gorel/GXShadow.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/util/FixedVector.h"
#include "elem/records/SurfaceResource.h"

#include <cmath>
#include <optional>

using namespace gorel_internals;
using kesh::Mat4f;
using kesh::Vec2f;
using kesh::Vec3f;

namespace gorel {
namespace {

/// A slot whose final matrix is built for each batch.
struct SavedSlot {
    int slot = 0;
    TextureUVSource source = TextureUVSource::Default;
    Mat4f matrix;
    Vec2f surfaceSize;
};

kesh::FixedVector<SavedSlot, PixelShader::kMaxTextures> s_positionSlots;
kesh::FixedVector<SavedSlot, PixelShader::kMaxTextures> s_centerOfInterestSlots;
// Set when a position slot is added, so that its matrix is sent even if the placement has not
// changed.
bool s_textureMatricesDirty = false;
std::optional<Vec3f> s_centerOfInterestWorld;  ///< that the slots' matrices were built for

// Normalizing the rows removes the scale, and the translation is left out: a row (0, 3, 0) becomes
// (0, 1, 0).
Mat4f rotationOf(const Mat4f& matrix) {
    return Mat4f::fromAxes(matrix.row(0).normalized(), matrix.row(1).normalized(), matrix.row(2).normalized());
}

/// Takes a model-space normal N to (N.H, N.L), spread over the texel centres of a look-up texture.
Mat4f lightingLookup(const Vec3f& toViewer, const Vec2f& size) {
    const Vec3f& toLight = g_primaryLightDir;
    // The fade below shortens this vector: a cosine of -0.5 scales it by about 0.98, and one of
    // -0.99 by about 0.78. Saturating keeps rounding from taking the base below 0, where the
    // fractional power would be NaN.
    Vec3f half = (toLight + toViewer).normalized();
    // The highlight fades out as the light moves straight behind the object.
    if (const float cosine = dot(toLight, toViewer); cosine < 0)
        half *= std::pow(kesh::saturate(1 - cosine * cosine), 1.0f / 16);

    // The two vectors become the first two columns of the matrix, so a row vector times the matrix
    // yields both dot products. For a texture 64 wide, N.H of 0 gives u = 0.5 / 64 and N.H of 1
    // gives 63.5 / 64, the centres of the first and last texels.
    const Vec3f u = half * ((size.x - 1) / size.x);
    const Vec3f v = toLight * ((size.y - 1) / size.y * 0.5f);
    const Vec3f origin{0.5f / size.x, 0.5f / size.y + 0.5f, 0};
    return rotationOf(g_worldMatrix) * Mat4f::fromAxes({u.x, v.x, 0}, {u.y, v.y, 0}, {u.z, v.z, 0}, origin);
}

/// Takes model-space normals to the view space of a camera that looks straight back along `toViewer`.
Mat4f viewNormalsTowards(const Vec3f& toViewer) {
    const Vec3f cameraAxis = g_cameraMatrix.row(2);
    const Vec3f axis = cross(toViewer, cameraAxis);
    const float cosine = dot(toViewer, cameraAxis);
    Mat4f world = g_worldMatrix;
    // Parallel directions leave no axis to turn about, and the world matrix then stays as it is.
    // Otherwise the sine follows from the cosine: 0.5 goes with about 0.866.
    if (axis.lengthSquared() > 0)
        world.worldRotateSinCos(axis, kesh::safeSqrt(1 - cosine * cosine), cosine);
    return rotationOf(world * g_viewMatrix);
}

void generate(int slot, gx::TexGen source, const gx::Matrix34& matrix) {
    GXShadow::setTexGen(slot, source);
    GXShadow::setTextureMatrix(slot, matrix);
}

void generateFromPosition(gx::TexGen source, const SavedSlot& saved) {
    GXShadow::setTexGen(saved.slot, source);
    s_positionSlots.push_back(saved);
    s_textureMatricesDirty = true;
}

void updateCenterOfInterestSlots() {
    // An empty optional equals no point, so the first batch after a reset builds the matrices
    // wherever the centre is.
    const Vec3f center = g_worldMatrix.transformPoint(g_centerOfInterestLocal);
    if (s_centerOfInterestWorld == center)
        return;
    s_centerOfInterestWorld = center;

    const Vec3f toViewer = (g_cameraMatrix.translation() - center).normalized();
    for (const SavedSlot& saved : s_centerOfInterestSlots) {
        const bool lookup = saved.source == TextureUVSource::LocalLightingLookup;
        const Mat4f normals = lookup ? lightingLookup(toViewer, saved.surfaceSize) : viewNormalsTowards(toViewer);
        GXShadow::setTextureMatrix(saved.slot, getMat34(normals * saved.matrix));
    }
}

}  // namespace

// `Mat4f` multiplies row vectors and keeps its translation in row 3, so each output row is one of
// its columns.
gx::Matrix34 getMat34(const Mat4f& m) {
    return {m[0][0], m[1][0], m[2][0], m[3][0], m[0][1], m[1][1], m[2][1], m[3][1], m[0][2], m[1][2], m[2][2], m[3][2]};
}

// The z row is left out, and the translation takes the third column, where an input (u, v, 1)
// picks it up.
gx::Matrix34 getMat23(const Mat4f& m) {
    return {m[0][0], m[1][0], m[3][0], 0, m[0][1], m[1][1], m[3][1], 0};
}

void resetTextureCoordinates() {
    s_positionSlots.clear();
    s_centerOfInterestSlots.clear();
    s_centerOfInterestWorld.reset();
    g_calcReflectionVector = ReflectionMode::None;
}

void setupTextureCoordinates(int slot, const PixelShader::Stage& stage) {
    using enum TextureUVSource;
    using gx::TexGen;
    const Mat4f& matrix = stage.textureMatrix ? *stage.textureMatrix : Mat4f::identity;
    const Vec2f size(stage.surface->width, stage.surface->height);

    switch (stage.uvSource) {
    case Default:
    case Uv0: return generate(slot, TexGen::Uv0, getMat23(matrix));
    case Uv1: return generate(slot, TexGen::Uv1, getMat23(matrix));
    case ViewNormal: return generate(slot, TexGen::Normal, getMat34(rotationOf(g_worldMatrix * g_viewMatrix) * matrix));
    case WorldNormal: return generate(slot, TexGen::Normal, getMat34(rotationOf(g_worldMatrix) * matrix));
    case LightingLookup:
        return generate(slot, TexGen::Normal, getMat34(lightingLookup(g_cameraMatrix.row(2), size) * matrix));
    case ViewPosition:
        return generateFromPosition(TexGen::ProjectedPosition, {.slot = slot, .matrix = g_viewMatrix * matrix});
    case WorldPosition: return generateFromPosition(TexGen::Position, {.slot = slot, .matrix = matrix});
    case ViewReflection:
    case WorldReflection:
        // One mode serves the whole shader, so the last stage that sets it decides.
        g_calcReflectionVector = stage.uvSource == ViewReflection ? ReflectionMode::View : ReflectionMode::World;
        return generate(slot, TexGen::Uv1, getMat23(matrix));
    case WaterReflection:
        // Water reflection and refraction set the same mode and read different sources, so one
        // shader can have both. Their matrices go into the globals, and the slots themselves get
        // the identity.
        g_calcReflectionVector = ReflectionMode::Water;
        g_reflectionMatrix = matrix;
        g_reflectionColor = stage.constant;
        return generate(slot, TexGen::Uv1, gx::kIdentity34);
    case WaterRefraction:
        g_calcReflectionVector = ReflectionMode::Water;
        g_refractionMatrix = matrix;
        g_refractionColor = stage.constant;
        return generate(slot, TexGen::Uv0, gx::kIdentity34);
    case LitColor: return GXShadow::setTexGen(slot, TexGen::LitColor);
    case LocalLightingLookup:
    case LocalViewNormal:
        s_centerOfInterestSlots.push_back({slot, stage.uvSource, matrix, size});
        return GXShadow::setTexGen(slot, TexGen::Normal);
    }
}

void updateTextureMatrices(bool placementChanged) {
    if (placementChanged || s_textureMatricesDirty) {
        for (const SavedSlot& saved : s_positionSlots)
            GXShadow::setTextureMatrix(saved.slot, getMat34(withLocalVertexOffset(g_worldMatrix * saved.matrix)));
        s_textureMatricesDirty = false;
    }
    // Checked even when the placement is the same, because the centre of interest can change by
    // itself.
    if (!s_centerOfInterestSlots.empty())
        updateCenterOfInterestSlots();
}

}  // namespace gorel
