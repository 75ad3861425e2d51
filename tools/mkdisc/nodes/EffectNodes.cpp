// The record fields of the particle, trail, lightning and projector nodes.
#include "elem/records/EffectNodeData.h"
#include "elem/records/GameShaderResource.h"
#include "elem/records/SurfaceResource.h"
#include "mkdisc/NodeDescription.h"

#include <vector>

namespace mkdisc {
namespace {

/// The indices of the nodes named in the list under `key`, each of that kind.
void writeNodeList(NodeDescription& node, plim::Be<std::int32_t>& count, plim::RelPtr<plim::Be<std::int32_t>>& list,
                   const std::string& key, const char* kindName) {
    std::vector<std::int32_t> indices;
    for (const Value& name : node[key].items())
        indices.push_back(node.nodeIndex(name, kindName));
    // Taken from the list itself, so the count and the copied array agree; names given twice stay
    // twice, in the order given.
    count = static_cast<std::int32_t>(indices.size());
    // An empty list copies nothing and gets the kNone offset beside its count of 0. Two names give
    // a count of 2 and an array of two indices.
    if (!indices.empty())
        node.record().addCopy(list, indices);
    else
        list.offset = plim::RelPtr<plim::Be<std::int32_t>>::kNone;
}

void writeCellList(NodeDescription& node, plim::NodeCellList& cells) {
    node.writeCells(cells);
}

// Each key but the component list has a fallback given here: a limit of 200, no renderer and a
// draw distance of 1000.
void writeSystem(NodeDescription& node, plim::PSystemNodeData& data) {
    // The type is spelled out because the plain literal 200 would not name the width that the
    // field takes.
    data.particleLimit = node["limit"].orElse<std::int32_t>(200);
    const Value renderer = node["renderer"];
    // The lookup runs only for a name that was given; otherwise kNoNode marks the field as unset.
    // The kind asked for is "node", not a particular renderer kind, while the components below
    // must be of kind "pComponent".
    data.renderer = renderer.exists() ? node.nodeIndex(renderer, "node") : plim::kNoNode;
    data.maxDrawDistance = node["maxDrawDistance"].orElse(1000.0f);
    writeNodeList(node, data.componentCount, data.components, "components", "pComponent");
}
const NodeKindWriter s_system("pSystem", writeSystem);

void writeBurstEmitter(NodeDescription& node, plim::PBurstEmitterNodeData& data) {
    writeNodeList(node, data.targetCount, data.targets, "targets", "pComponent");
}
const NodeKindWriter s_burst("pBurstEmitter", writeBurstEmitter);

void writeRenderer(NodeDescription& node, plim::PRendererNodeData& data) {
    node.record().linkRecord(data.firstTexture, node["texture"].orElse(""), plim::SurfaceResource::kTypeCode);
    node.record().linkRecord(data.secondTexture, node["secondTexture"].orElse(""), plim::SurfaceResource::kTypeCode);
}
const NodeKindWriter s_renderer("pRenderer", writeRenderer);
// Both kinds share one writer, so a change to writeRenderer changes the records of both.
const NodeKindWriter s_rendererB("pRendererB", writeRenderer);

void writeTrail(NodeDescription& node, plim::PolyTrailNodeData& data) {
    node.record().linkRecord(data.shader, node["material"].orElse(""), plim::GameShaderResource::kTypeCode);
    writeCellList(node, data.cells);
}
const NodeKindWriter s_trail("polyTrail", writeTrail);

void writeLightning(NodeDescription& node, plim::LightningNodeData& data) {
    // The trail's writer fills the shader and the cells through the base part of the data, so a
    // lightning description takes "material" and the cells just as a trail does. A new trail key
    // reaches lightning nodes too.
    writeTrail(node, data);
    // Targets here must be of kind "lightningLocator", whereas those of a burst emitter, under the
    // same key, must be "pComponent".
    writeNodeList(node, data.targetCount, data.targets, "targets", "lightningLocator");
}
const NodeKindWriter s_lightning("lightning", writeLightning);

void writeProjector(NodeDescription& node, plim::ProjectorNodeData& data) {
    node.record().linkRecord(data.texture, node["texture"].orElse(""), plim::SurfaceResource::kTypeCode);
    using enum plim::ProjectorBlend;
    // The strings are the words a description may use; Multiply is the fallback.
    data.blend = node["blend"].choice(
        {{"multiply", Multiply}, {"replace", Replace}, {"alpha", AlphaBlend}, {"add", Add}}, Multiply);
    writeCellList(node, data.cells);
}
const NodeKindWriter s_projector("projector", writeProjector);

}  // namespace
}  // namespace mkdisc
