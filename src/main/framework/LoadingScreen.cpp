/*
 * Draws one whole frame per call while a load blocks the game: a black screen with the localised
 * word and, in the fuller version, an animated eye over it. Both entry points switch to the system
 * heap, let drawLoadingText open the scene, and close it themselves. The eye's graph is made on
 * demand and shared by later frames until destroyLoadingEye. If its resources are missing, the
 * frame simply shows the text.
 */
#include "main/framework/LoadingScreen.h"

#include "elem/gorel/Device.h"
#include "elem/gorel/Drawing.h"
#include "elem/gorel/Transforms.h"
#include "elem/gorel/PixelShader.h"
#include "elem/gorel/Primitives.h"
#include "elem/gorel/RenderParams.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/memory/VAllocator.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/FString.h"
#include "elem/records/CellID.h"
#include "elem/records/FontResource.h"
#include "elem/records/GameShaderResource.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/records/RenderMeshData.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/ui/Text.h"
#include "main/framework/Localization.h"
#include "main/framework/Reset.h"

#include <array>
#include <cmath>
#include <utility>

namespace game {
namespace {

constexpr const char* kFont = "interface/hud/fonts/glinde_mt_regular24b";
constexpr kesh::Color4f kTextColor{0.38f, 0.34f, 0.23f, 1.0f};

/// The eye is a graph that moves four parts, back to front. The mesh of a part is the graph's name, "/" and the part's.
constexpr const char* kEyeGraph = "menus/hud/fx_loading_eye_02";
// Each name serves twice: as the node in the graph that places the part, and as the tail of its
// mesh's name.
constexpr std::array<const char*, 4> kEyeParts{"outer_eye", "eye_ball", "white", "pupil"};
constexpr int kEyePriority = 9;
constexpr kesh::Vec3f kEyeCamera{0, -5, 0};
// 30 degrees in radians.
constexpr float kHalfFieldOfView = 0.5235988f;
constexpr float kEyeNear = 2;
constexpr float kEyeFar = 100;

/// Made on the first loading frame that can show it, and kept: it animates on the system scheduler, which blocking
/// loads keep stepping.
vorn::NodeGraph* loading_eye_graph = nullptr;
kesh::MallocAllocator* s_eyeAllocator = nullptr;  ///< holds the eye's nodes
const plim::CellSet cs;

// In the order of the Language enum, whose value is the index.
constexpr std::array<const char*, kLanguageCount> kMessages{"Loading", "Chargement en cours", "Cargando",
                                                            "Caricamento in corso...", "Laden ..."};

/// Begins the frame and draws the word; the caller ends it.
void drawLoadingText() {
    // Comes before the scene is opened, because it does not return once a reset's fade has run
    // out.
    checkReset();
    gorel::beginScene();
    const auto* font = vorn::findResource<plim::FontResource>(kFont);
    if (!font)
        font = vorn::ui::getDefaultFont();
    const kesh::Vec2f size = gorel::getRenderBufferSize();
    gorel::setViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    gorel::clearViewport(kesh::Color4f::BLACK, gorel::ClearFlags::All);
    // One unit is one pixel of the render buffer.
    gorel::setOrthoProjectionAndFrustum(0, size.x, 0, size.y, -2, 2);
    vorn::ui::setupTransform();
    vorn::ui::setOrigin(vorn::ui::Anchor::Center, {1, 1});
    vorn::ui::setupFontShader(font, kTextColor);
    const char* message = getLoadingMessage();
    // The origin is the centre of the screen, so a message 200 wide starts at -100. On a buffer
    // 480 high, its y is 120.
    vorn::ui::drawText(font, kesh::Vec2f{-vorn::ui::stringExtent(font, message) / 2, size.y * 0.25f}, message);
    // The text has to be out before drawEye replaces the projection and the view.
    gorel::drawing::flush();
}

// Null while the graph's resource is not loaded or its init fails. Nothing remembers the failure,
// so the next frame tries again.
vorn::NodeGraph* eyeGraph() {
    if (loading_eye_graph)
        return loading_eye_graph;
    const auto* resource = vorn::findResource<plim::NodeGraphResource>(kEyeGraph);
    if (!resource)
        return nullptr;
    s_eyeAllocator = new kesh::MallocAllocator;
    loading_eye_graph = new vorn::NodeGraph(&kesh::getSystemScheduler(), kEyePriority);
    // On failure this sets both globals back to null, so the return below yields null and not a
    // half-made graph.
    if (!loading_eye_graph->init(resource, nullptr, cs, nullptr, s_eyeAllocator))
        destroyLoadingEye();
    return loading_eye_graph;
}

// The camera stands 5 units from the origin and looks along +y with z up; the eye there falls
// between the near plane at 2 and the far one at 100.
void setEyeCamera() {
    gorel::setViewMatrixFromCamera(kesh::Quat4f::identity, kEyeCamera);
    kesh::Mat4f view;
    view.loadLookAt(kEyeCamera, {0, 0, 0}, {0, 0, 1});
    gorel::setViewMatrixLowLevel(view);
    const float t = std::tan(kHalfFieldOfView);
    // t is about 0.577 and the vertical extent 0.75 of that, about 0.433, which gives a 4:3
    // picture.
    gorel::setPerspProjectionAndFrustum(-t, t, -0.75f * t, 0.75f * t, kEyeNear, kEyeFar);
}

/// Colour and alpha from the texture alone, unlit and seen from both sides.
gorel::PixelShader eyeShader() {
    gorel::PixelShader shader;
    shader.goodDefault();
    gorel::PixelShader::Stage& stage = shader.stages[0];
    // SelectB passes on the second input, the texture; the constant is only a filler.
    stage.setColor(gorel::TevInput::Constant, gorel::TevOp::SelectB, gorel::TevInput::Texture);
    stage.setAlpha(gorel::TevInput::Constant, gorel::TevOp::SelectB, gorel::TevInput::Texture);
    shader.flags.lighting = false;
    shader.flags.culling = gorel::Culling::None;
    shader.blendMode = gorel::ShaderBlendMode::Opaque;
    // The one slot is filled by drawEyePart, anew for each part.
    shader.textureCount = 1;
    shader.useMaterialColor = true;
    shader.materialColor = kesh::Color4f::WHITE;
    shader.ambientReflectance = {0, 0, 0, 1};
    shader.emissive = {0, 0, 0, 1};
    shader.diffuse = {1, 1, 1, 1};
    return shader;
}

// Null when the mesh has no material or the material has no textures.
const plim::SurfaceResource* textureOf(const plim::RenderMeshResource& mesh) {
    const plim::GameShaderResource* material = mesh.material.get();
    return material && material->textureCount > 0 ? material->textureSlots[0].surface() : nullptr;
}

// For "pupil" the mesh is "menus/hud/fx_loading_eye_02/pupil". A part without a transform node or
// a mesh is left out, and the others are still drawn.
void drawEyePart(const vorn::NodeGraph& graph, const char* part, gorel::PixelShader& shader) {
    vorn::Node* node = graph.getNodeByName(part);
    vorn::TransformNode* placed = node ? node->isTransformNode() : nullptr;
    const auto meshName = kesh::FString<64>::formatted("%s/%s", kEyeGraph, part);
    const auto* mesh = vorn::findResource<plim::RenderMeshResource>(meshName.c_str());
    if (!placed || !mesh)
        return;
    const kesh::Mat4f world = placed->getWorldTransform();
    gorel::setWorldMatrix(world);
    // The shader is shared by the parts, so the texture must be replaced before setShader makes it
    // current.
    shader.setTexture(0, textureOf(*mesh), gorel::TextureUVSource::Default, {});
    if (!shader.setShader(false))
        return;
    gorel::RenderParams params = gorel::RenderParams::stored(gorel::RenderParams::Kind::DisplayList, mesh->geometry);
    // Keeps a pointer to the local matrix, which must live until renderPrimitive returns.
    params.worldMatrix = &world;
    gorel::renderPrimitive(params);
}

void drawEye() {
    const vorn::NodeGraph* graph = eyeGraph();
    if (!graph)
        return;
    setEyeCamera();
    gorel::PixelShader shader = eyeShader();
    for (const char* part : kEyeParts)
        drawEyePart(*graph, part, shader);
}

}  // namespace

const char* getLoadingMessage() {
    const int index = Localization::getLocalization().getLanguageIndex();
    // German, index 4, gives "Laden ..."; an index outside the table falls back to English.
    return kMessages[index >= 1 && index < kLanguageCount ? index : 0];
}

// The graph goes first, since its nodes lie in the allocator. Both pointers become null, so a
// second call does nothing and a later frame could build the eye again.
void destroyLoadingEye() {
    delete std::exchange(loading_eye_graph, nullptr);
    delete std::exchange(s_eyeAllocator, nullptr);
}

void loadingLevelProgressTextOnly(bool /*loading*/) {
    const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
    drawLoadingText();
    gorel::endScene(true);
}

void loadingLevelProgress(bool /*loading*/) {
    // The eye may be created during this call and outlives the load, so its memory must not come
    // from the heap of what is being loaded.
    const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
    drawLoadingText();
    drawEye();
    gorel::endScene(true);
}

}  // namespace game
