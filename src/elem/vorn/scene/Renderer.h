// The scene renderer: finds what the camera sees in one level and draws it, pass by pass.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/records/CellID.h"
#include "elem/vorn/scene/RenderList.h"

#include <memory>
#include <vector>

namespace plim {
struct FogInfo;
struct LevelResource;
}  // namespace plim

namespace vorn {

class CellPortalGraph;
class RenderMeshInstance;

class Renderer {
public:
    Renderer();
    ~Renderer();

    /// Builds the level's cell graph and an instance of each of its meshes.
    void initializeRenderer(const plim::LevelResource* level, int cellEntryPoolSize);
    /// Gives the cells their lights, once the level's node graph has made them.
    void initializeGraph(const plim::LevelResource* level);
    void uninitializeRenderer();

    void setFogInfo(const plim::FogInfo& fog);

    /// Starts a frame: fills the render lists with what the device's camera sees from `cameraCell`.
    void setupFrame(Cell* cameraCell);
    /// Clears, then draws the sky and the lists: opaque, portals, transparent, glow.
    void renderFrame();
    /// Draws all that is in a cell which no portal leads to; with `glow`, only its glow passes.
    void renderSpecialCell(Cell* cell, const kesh::Vec3f& eye, bool glow);

    /// Null while no level is loaded.
    CellPortalGraph* getGraph() const { return graph.get(); }
    /// Counts the calls of `setupFrame`. The drawables that it handled carry it in `frameStamp`.
    int getFrameNumber() const { return frameNumber; }

private:
    void renderSkyCell(bool glow);
    void renderGlow();

    int frameNumber = 100;
    std::unique_ptr<CellPortalGraph> graph;
    std::vector<std::unique_ptr<RenderMeshInstance>> meshes;  ///< after `graph`, whose cells they leave as they die
    kesh::Vec3f eyePosition{};
    bool hasClearColor = false;  ///< the first clear of a frame clears colour as well as depth
    kesh::Color4f clearColor{0, 0, 0, 1};
    float fogStart = 0;
    float fogEnd = 0;  ///< 0 for no fog
    kesh::Color4f fogColor{0, 0, 0, 1};
    kesh::Vec3f skyEyePosition{};
    plim::CellID skyCellId = plim::CellID::INVALID;
    bool skyHasGlow = false;
    RenderLists lists;
    RenderLists specialLists;  ///< of `lastSpecialCell`
    Cell* lastSpecialCell = nullptr;
};

}  // namespace vorn
