// The record fields of the node kinds through which a level starts effects, moves the player and marks progress.
#include "elem/records/LevelNodeData.h"
#include "mkdisc/NodeDescription.h"

namespace mkdisc {
namespace {

/// Without the keys there is no fade; without the colour it is black.
plim::NodeFade readFade(NodeDescription& node, const std::string& key) {
    // One key name serves both values: "fadeOut" reads the number from "fadeOut" and the colour
    // from "fadeOutColor". The two fall back separately, so a fade with no colour is an opaque
    // black one.
    return {node[key].orElse(0.0f), node[key + "Color"].orElse(kesh::Color4f{0, 0, 0, 1})};
}

void writeEffect(NodeDescription& node, plim::EffectNodeData& data) {
    // Read with text(), without a fallback here, unlike the optional keys that go through orElse.
    node.record().addString(data.effectName, node["effect"].text());
}
const NodeKindWriter s_effect("effect", writeEffect);

void writePlayerLocation(NodeDescription& node, plim::PlayerLocationNodeData& data) {
    data.fadeOut = readFade(node, "fadeOut");
    data.fadeIn = readFade(node, "fadeIn");
}
const NodeKindWriter s_playerLocation("playerLocation", writePlayerLocation);

// Takes only a fade out, where a player location has both fades. The three names go through
// writeName, each under its own key.
void writeLevelSwitch(NodeDescription& node, plim::LevelSwitchNodeData& data) {
    node.writeName(data.cutScene, "cutScene");
    node.writeName(data.level, "level");
    node.writeName(data.location, "location");
    data.fadeOut = readFade(node, "fadeOut");
}
const NodeKindWriter s_levelSwitch("levelSwitch", writeLevelSwitch);

void writeGameSaveControl(NodeDescription& node, plim::GameSaveControlNodeData& data) {
    node.record().addString(data.savePointName, node["savePoint"].text());
}
const NodeKindWriter s_gameSaveControl("gameSaveControl", writeGameSaveControl);

void writeHelp(NodeDescription& node, plim::HelpNodeData& data) {
    node.record().addString(data.helpName, node["help"].text());
}
// The kind is spelled "helpnode", while the key that its writer reads is "help".
const NodeKindWriter s_help("helpnode", writeHelp);

void writeCritterGenerator(NodeDescription& node, plim::CritterGeneratorNodeData& data) {
    // The subject has no fallback here; the script below has one.
    node.record().addString(data.subject, node["subject"].text());
    node.record().addString(data.script, node["script"].orElse(""));
    // Without the key there is a single point at the origin, so pointCount is 1 and not 0.
    const auto points = node["points"].orElse(std::vector<kesh::Vec3f>{kesh::Vec3f::zero});
    data.pointCount = static_cast<std::int32_t>(points.size());
    // Copies the points into the record as Be elements first, then links data.points to the start
    // of that copy. The count above comes from the same vector, so both must go on using it.
    node.record().link(data.points, node.record().addCopy<plim::Be<kesh::Vec3f>>(points).data());
}
const NodeKindWriter s_critterGenerator("critterGenerator", writeCritterGenerator);

}  // namespace
}  // namespace mkdisc
