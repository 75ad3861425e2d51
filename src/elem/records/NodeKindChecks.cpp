// What each node kind stores beyond the common part of a node record, checked to lie inside its file. A kind without
// an entry is checked as its nearest ancestor that has one.
#include "elem/records/BodyNodeData.h"
#include "elem/records/CollisionSectionResource.h"
#include "elem/records/EffectNodeData.h"
#include "elem/records/GameShaderResource.h"
#include "elem/records/LevelNodeData.h"
#include "elem/records/LogicNodeData.h"
#include "elem/records/LuaScriptResource.h"
#include "elem/records/NodeInfo.h"
#include "elem/records/ProgramNodeData.h"
#include "elem/records/RecordCheck.h"
#include "elem/records/RenderMeshData.h"
#include "elem/records/SceneNodeData.h"
#include "elem/records/SoundDataResource.h"
#include "elem/records/SurfaceResource.h"
#include "elem/records/Transform.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace plim {
namespace {

using KindCheck = bool (*)(const FileExtent& file, const NodeData& node);

// Views a node as the full record of its kind, or gives null when that record does not fit in the
// file. The cast reads nothing, so callers can test the result before they touch any field beyond
// the common part.
template <typename Data>
const Data* extended(const FileExtent& file, const NodeData& node) {
    const auto* data = static_cast<const Data*>(&node);
    return file.holds(data) ? data : nullptr;
}

/// A kind whose record adds only fixed fields.
template <typename Data>
bool holdsFixed(const FileExtent& file, const NodeData& node) {
    return extended<Data>(file, node) != nullptr;
}

// For lists in which each name is required; an empty list passes.
bool holdsStrings(const FileExtent& file, std::span<const RelPtr<char>> names) {
    return std::ranges::all_of(names, [&file](const RelPtr<char>& name) { return file.holdsString(name); });
}

// The counterpart of `holdsStrings` for lists whose entries may be none.
bool holdsOptionalStrings(const FileExtent& file, std::span<const RelPtr<char>> names) {
    return std::ranges::all_of(names, [&file](const RelPtr<char>& name) { return file.holdsOptionalString(name); });
}

bool holdsLocator(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<LocatorNodeData>(file, node);
    // A negative count is taken as 0, in agreement with `NodeCellList::all`, which yields no ids
    // for it.
    return data && file.holdsList(data->cells.ids, std::max(data->cells.count.get(), 0));
}

bool holdsEffect(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<EffectNodeData>(file, node);
    // `kindDataLiesIn` runs only one check per node, so a check for a kind with a cell list has to
    // call `holdsLocator` itself. Without that call the ids would go unexamined.
    return data && holdsLocator(file, node) && file.holdsOptionalString(data->effectName);
}

bool holdsLevelSwitch(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<LevelSwitchNodeData>(file, node);
    return data && file.holdsOptionalString(data->cutScene) && file.holdsOptionalString(data->level) &&
           file.holdsOptionalString(data->location);
}

bool holdsSaveControl(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<GameSaveControlNodeData>(file, node);
    return data && holdsLocator(file, node) && file.holdsOptionalString(data->savePointName);
}

bool holdsHelp(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<HelpNodeData>(file, node);
    return data && file.holdsOptionalString(data->helpName);
}

bool holdsCritterGenerator(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<CritterGeneratorNodeData>(file, node);
    // The clamped count makes a negative `pointCount` mean no points.
    return data && holdsLocator(file, node) && file.holdsOptionalString(data->subject) &&
           file.holdsOptionalString(data->script) && file.holdsList(data->points, std::max(data->pointCount.get(), 0));
}

bool holdsLatch(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<LatchNodeData>(file, node);
    return data && file.holdsOptionalString(data->sharedName);
}

bool holdsGameState(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<GameStateNodeData>(file, node);
    return data && holdsOptionalStrings(file, data->sharedNames);
}

bool holdsLuaScript(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<LuaScriptNodeData>(file, node);
    return data && holdsOptionalRecord(file, data->script);
}

template <typename Data>
bool holdsInputs(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<Data>(file, node);
    // There is no list in the file to measure here; the count is held to the record type's own
    // limit instead. Both 0 and `kMaxInputs` pass, while -1 fails.
    return data && data->inputCount >= 0 && data->inputCount <= Data::kMaxInputs;
}

bool holdsExpressionDebug(const FileExtent& file, const ExpressionDebugData& debug) {
    // The debug block must lie in the file before its counts are read, and each list must lie
    // there before its strings are visited.
    return file.holds(&debug) && file.holdsList(debug.lines, debug.lineCount) &&
           holdsStrings(file, debug.lines.span(debug.lineCount)) &&
           file.holdsList(debug.variableNames, debug.variableCount) &&
           holdsStrings(file, debug.variableNames.span(debug.variableCount));
}

bool holdsExpression(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<ExpressionNodeData>(file, node);
    // The debug block may be absent, but the program's extent is tested either way.
    return data && file.holdsList(data->program, data->programSize) &&
           (!data->debug || holdsExpressionDebug(file, *data->debug));
}

bool holdsSequencer(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<SequencerNodeData>(file, node);
    // The table of lists is settled first, because the loop below reads an element for each
    // segment.
    if (!data || !file.holdsList(data->successors, data->segmentCount))
        return false;
    // Each list of successors ends with a 0, as a name ends.
    return std::ranges::all_of(data->successors.span(data->segmentCount), [&file](const RelPtr<std::int8_t>& list) {
        // A segment may have no list. Otherwise the bytes are handed over as characters: a list of
        // 2, 5, 0 is a string of two characters and its terminator, so the terminator has to be
        // inside the file too.
        return !list || file.holdsString(reinterpret_cast<const char*>(list.get()));
    });
}

bool holdsShader(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<ShaderNodeData>(file, node);
    return data && holdsOptionalRecord(file, data->shader);
}

bool holdsSound(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<SoundNodeData>(file, node);
    if (!data || !holdsLocator(file, node))
        return false;
    // The flag decides what the one field `sound` refers to, so it has to be read before the field
    // is interpreted.
    const kesh::Flags<SoundNodeData::Flag> flags = data->flags;
    // With `ByName` set, the field is viewed as a reference to a string, and the name is required.
    if (flags.has(SoundNodeData::Flag::ByName))
        return file.holdsString(reinterpret_cast<const RelPtr<char>&>(data->sound));
    // Without the flag the same field refers to a sound record, which may be none.
    return holdsOptionalRecord(file, reinterpret_cast<const RelPtr<SoundDataResource>&>(data->sound));
}

// Tests where a list of node indices lies, with a negative count taken as empty. The index values
// are not compared with the graph's node table, which is not at hand here.
bool holdsNodeIndices(const FileExtent& file, const RelPtr<Be<std::int32_t>>& list, std::int32_t count) {
    return file.holdsList(list, std::max(count, 0));
}

bool holdsParticleSystem(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<PSystemNodeData>(file, node);
    return data && holdsLocator(file, node) && holdsNodeIndices(file, data->components, data->componentCount);
}

bool holdsBurstEmitter(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<PBurstEmitterNodeData>(file, node);
    return data && holdsLocator(file, node) && holdsNodeIndices(file, data->targets, data->targetCount);
}

// Serves both renderer kinds in the table below; either texture may be none.
bool holdsParticleRenderer(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<PRendererNodeData>(file, node);
    return data && holdsOptionalRecord(file, data->firstTexture) && holdsOptionalRecord(file, data->secondTexture);
}

bool holdsPolyTrail(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<PolyTrailNodeData>(file, node);
    return data && holdsOptionalRecord(file, data->shader);
}

bool holdsLightning(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<LightningNodeData>(file, node);
    // The shader is covered by the call to `holdsPolyTrail`, since no other check will run for a
    // lightning node. Only the targets are added here.
    return data && holdsPolyTrail(file, node) && holdsNodeIndices(file, data->targets, data->targetCount);
}

bool holdsProjector(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<ProjectorNodeData>(file, node);
    return data && holdsOptionalRecord(file, data->texture);
}

bool holdsPlatform(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<PlatformNodeData>(file, node);
    // The count is clamped the same way for the test and for the walk, so that exactly the meshes
    // whose extent was tested are visited. Each mesh then checks what it refers to itself.
    return data && file.holdsList(data->meshes, std::max(data->meshCount.get(), 0)) &&
           std::ranges::all_of(data->meshes.span(std::max(data->meshCount.get(), 0)),
                               [&file](const RenderMeshData& mesh) { return mesh.liesIn(file); }) &&
           holdsOptionalRecord(file, data->collision) && file.holdsOptionalString(data->collidesWith) &&
           file.holdsOptionalString(data->touchedBy) && file.holdsOptionalString(data->groundType);
}

bool holdsBody(const FileExtent& file, const NodeData& node) {
    const auto* data = extended<BodyNodeData>(file, node);
    if (!data || !holdsLocator(file, node) || !file.holdsOptionalString(data->bodyName))
        return false;
    // The animation table has no stored count: it is either absent or has `kAnimCount` entries,
    // each of which may be none.
    return !data->animNames ||
           (file.holdsList(data->animNames, BodyNodeData::kAnimCount) &&
            std::ranges::all_of(data->animNames.span(BodyNodeData::kAnimCount),
                                [&file](const auto& name) { return file.holdsOptionalString(name); }));
}

// Maps a kind's name to the check for its whole record. A new kind that stores pointers or counts
// of its own needs an entry here, or its extra fields are passed over in favour of an ancestor's
// check. The keys are views of literals and compare by characters, so any pointer to the same name
// finds the entry.
const std::map<std::string_view, KindCheck> kKindChecks = {
    {"dag", holdsFixed<DagNodeData>},
    {"locator", holdsLocator},
    {"transform", holdsFixed<TransformNodeData>},
    {"joint", holdsFixed<JointNodeData>},
    {"lod", holdsFixed<LODNodeData>},
    {"light", [](const FileExtent& file, const NodeData& node) {
         // Both calls are needed: the first covers the full length of the light's record, the
         // second the cell list that the record points to.
         return holdsFixed<LightNodeData>(file, node) && holdsLocator(file, node);
     }},
    {"playerLocation", [](const FileExtent& file, const NodeData& node) {
         // As for lights, the fixed fields and the cell list are tested separately.
         return holdsFixed<PlayerLocationNodeData>(file, node) && holdsLocator(file, node);
     }},
    {"effect", holdsEffect},
    {"levelSwitch", holdsLevelSwitch},
    {"gameSaveControl", holdsSaveControl},
    {"helpnode", holdsHelp},
    {"critterGenerator", holdsCritterGenerator},
    {"latch", holdsLatch},
    {"gameState", holdsGameState},
    {"luaScript", holdsLuaScript},
    {"combiner", holdsInputs<CombinerNodeData>},
    {"blendWeighted", holdsInputs<BlendWeightedNodeData>},
    {"expression", holdsExpression},
    {"sequencer", holdsSequencer},
    {"shader", holdsShader},
    {"sndfx", holdsSound},
    {"pSystem", holdsParticleSystem},
    {"pBurstEmitter", holdsBurstEmitter},
    {"pRenderer", holdsParticleRenderer},
    {"pRendererB", holdsParticleRenderer},
    {"polyTrail", holdsPolyTrail},
    {"lightning", holdsLightning},
    {"projector", holdsProjector},
    {"platform", holdsPlatform},
    {"body", holdsBody},
};

}  // namespace

bool kindDataLiesIn(const FileExtent& file, const NodeData& node) {
    makeBuiltInNodeKinds();
    // Valid only while the type is unresolved; once the factory index has replaced it, the field
    // no longer leads to a name.
    const char* const typeName = node.type.get();
    // Climbs from the node's own kind towards the root. A kind derived from "locator" that has no
    // entry of its own ends up at `holdsLocator`, one step or several above.
    for (const NodeInfo* kind = findNodeInfo(typeName); kind; kind = kind->parent()) {
        // The first entry found gives the final answer, even when it is false; ancestors further
        // up are not consulted.
        if (const auto found = kKindChecks.find(kind->name()); found != kKindChecks.end())
            return found->second(file, node);
    }
    // Reached when the name is not registered or no kind in the chain has an entry. There is then
    // no layout to test beyond the common part.
    return true;
}

}  // namespace plim
