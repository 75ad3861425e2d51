// What the built-in node types add to their pages in the node-graph inspector.
#include "elem/kesh/math/Expression.h"
#include "elem/records/EffectNodeData.h"
#include "elem/records/LevelNodeData.h"
#include "elem/records/NodeInfo.h"
#include "elem/records/ProgramNodeData.h"
#include "elem/vorn/debug/NodeGraphMenu.h"
#include "elem/vorn/graph/DagNode.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/nodes/ExpressionNode.h"
#include "elem/vorn/nodes/ParticleNodes.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/particles/PSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace vorn {
namespace {

// Color of the label lines in a code listing, so that jump targets stand out from the instructions
// around them.
constexpr int kLabelColor = MenuRenderAttr::kAnnotation;

const char* orNone(const plim::RelPtr<char>& text) {
    return text && *text ? text.get() : "<none>";
}

/// The heading of a list of nodes, and one line for each that opens its page.
void nodeList(NodeInfoMenu* page, const char* title, const std::vector<Node*>& nodes) {
    if (nodes.empty()) {
        page->heading("%s: <none>", title);
        return;
    }
    page->heading("%s:", title);
    int width = 0;
    // The longest name sets one column width for the whole list, so the bracketed type names line
    // up. With "a" and "lamp1" the width is 5, and "a" is padded with four spaces.
    for (const Node* node : nodes)
        width = std::max(width, static_cast<int>(std::strlen(node->name())));
    for (Node* node : nodes)
        page->linkLine(node, "%-*s [%s]", width, node->name(), node->getKind()->name());
}

void dagInfo(NodeInfoMenu* page) {
    DagNode* dag = page->getNode()->isDagNode();
    DagParent* parent = dag ? dag->getParent() : nullptr;
    Node* parentNode = parent ? parent->isNode() : nullptr;
    if (parentNode && parentNode->isTransformNode())
        page->linkLine(parentNode, "Parent: %s [%s]", parentNode->name(), parentNode->getKind()->name());
    else
        page->lineItem(parent ? "Parent: <root>" : "Parent: <none>");
}

void transformInfo(NodeInfoMenu* page) {
    std::vector<Node*> children;
    if (TransformNode* transform = page->getNode()->isTransformNode())
        for (DagNode* child = transform->getFirstChild(); child; child = child->getNextSibling())
            children.push_back(child);
    nodeList(page, "Children", children);
}

void platformInfo(NodeInfoMenu* page) {
    if (const PlatformNode* platform = page->getNode()->isPlatformNode())
        page->lineItem("GroundType: %s", platform->getGroundTypeString());
}

void pSystemInfo(NodeInfoMenu* page) {
    // The cast gives null when the page's node is of another class. The graph is needed as well,
    // since the renderer and the components below are stored as node indices that it has to
    // resolve.
    auto* node = dynamic_cast<PSystemNode*>(page->getNode());
    NodeGraph* graph = page->getNodeGraph();
    if (!node || !graph)
        return;
    if (PSystem* system = node->getSystem())
        page->lineItem("Particles: %d active, %d alloc, %d max", system->getBlock().liveCount(),
                       system->getBlock().capacity(), system->getBlock().getMaxCount());
    else
        page->lineItem("Particles: <missing system>");
    // The links come from the stored record, not from the running system, so they are listed even
    // when the system is missing.
    const auto& record = node->getRecord<plim::PSystemNodeData>();
    if (Node* renderer = graph->findNode(record.renderer))
        page->linkLine(renderer, "Particle Renderer: %s [%s]", renderer->name(), renderer->getKind()->name());
    else
        page->lineItem("Particle Renderer: <none>");
    std::vector<Node*> components;
    // Indices that resolve to no node are skipped, so the list can be shorter than the one in the
    // record.
    for (const auto& index : record.componentList())
        if (Node* component = graph->findNode(index))
            components.push_back(component);
    nodeList(page, "Particle Components", components);
}

void levelSwitchInfo(NodeInfoMenu* page) {
    const auto& record = page->getNode()->getRecord<plim::LevelSwitchNodeData>();
    page->lineItem("Cut Scene: %s", orNone(record.cutScene));
    page->lineItem("To Level: %s", orNone(record.level));
    page->lineItem("To Location: %s", orNone(record.location));
}

/// The listing of a compiled expression, its jumps resolved to numbered labels.
class ExpressionListing {
public:
    // Holds a view of the program and a reference to the node, owning neither, so a listing must
    // not outlive the node. The debug data may be null; names and source text then drop out while
    // the rest is still listed.
    ExpressionListing(NodeInfoMenu* page, const ExpressionNode& node)
        : page(page), node(node), program(node.getProgram()),
          debug(node.getRecord<plim::ExpressionNodeData>().debug.get()) {}

    void write() {
        // The counts and tables below are read through the program's header, so a program shorter
        // than that header gives no listing at all.
        if (program.size() < static_cast<std::size_t>(kesh::kExpHeaderSize))
            return;
        source();
        constants();
        variables();
        code();
    }

private:
    // Digits for a column of indices: a count of 9 gives 1, 10 to 99 give 2, and 100 or more give
    // 3. It is a minimum width for printf, so a longer number is still printed whole.
    static int indexWidth(int count) { return count < 10 ? 1 : count > 99 ? 3 : 2; }

    void source() {
        if (!debug)
            return;
        page->heading("MEL Expression:");
        // A negative line count is taken as zero before it sizes the span. A null line prints as
        // an empty one, which keeps the spacing of the source.
        for (const auto& line : debug->lines.span(std::max(debug->lineCount.get(), 0)))
            page->lineItem("%s", line ? line.get() : "");
    }

    void constants() {
        const int count = kesh::expConstantCount(program.data());
        page->heading("Constants : %d", count);
        for (int i = 0; i < count; ++i)
            page->lineItem("%-*d : %f", indexWidth(count), i,
                           static_cast<double>(kesh::expConstantTable(program.data())[i].get()));
    }

    // Returns null without debug data, for an index outside the debug table, or for an entry
    // without a name, so callers must test the result before using it as text.
    const char* variableName(int index) const {
        if (!debug || index < 0 || index >= debug->variableCount)
            return nullptr;
        const auto& name = debug->variableNames.span(debug->variableCount)[index];
        return name ? name.get() : nullptr;
    }

    void variables() {
        const int count = kesh::expVariableCount(program.data());
        const std::span<const float> values = node.getVariables();
        page->heading("Variables : %d", count);
        int width = 0;
        // Only named variables count towards the width. Without debug data it stays 0 and goes
        // unused, because the lines then show $var and the index.
        for (int i = 0; i < count; ++i)
            if (const char* name = variableName(i))
                width = std::max(width, static_cast<int>(std::strlen(name)));
        for (int i = 0; i < count; ++i) {
            // The count comes from the program and the values from the node, so the two can differ
            // in length. A variable without a value shows as 0.
            const double value = i < static_cast<int>(values.size()) ? values[i] : 0.0;
            if (debug)
                page->lineItem("%-*s : %f", width, variableName(i) ? variableName(i) : "", value);
            else
                page->lineItem("$var%-*d : %f", indexWidth(count), i, value);
        }
    }

    /// The link into or out of the node through the attribute of that name.
    kesh::FString<100> linkText(bool input, int index) const {
        // The operand is one byte, so the longest text is "output[255]", which fits the buffer
        // with its terminator.
        char attrName[16];
        std::snprintf(attrName, sizeof attrName, input ? "input[%d]" : "output[%d]", index);
        const NodeGraph* graph = page->getNodeGraph();
        const plim::NodeData& record = node.getRecord();
        // Turns the far end of a link into "node.attribute". A trigger link has no attribute to
        // name and reads "<special>", a node that can't be found reads "NULL", and an unnamed
        // attribute leaves the part after the dot empty.
        const auto describe = [&](int nodeIndex, int attr) {
            const Node* other = graph ? graph->findNode(nodeIndex) : nullptr;
            const char* attrText = attr == plim::NodeConnection::kTrigger ? "<special>"
                                   : other && other->getAttrName(attr)    ? other->getAttrName(attr)
                                                                          : "";
            return kesh::FString<100>::formatted("%s.%s", other ? other->name() : "NULL", attrText);
        };
        // Links store attribute indices, so each index is turned into its name and compared with
        // the text built above, such as "input[2]".
        const auto named = [&](int attr) {
            const char* name = node.getAttrName(attr);
            return name && std::strcmp(name, attrName) == 0;
        };
        // Inputs are chained through nextInput while outputs lie in one span, hence the two loops.
        // The first match is returned, so an output with several links shows just one of them.
        if (input) {
            for (const plim::NodeConnection* link = record.firstInput.get(); link; link = link->nextInput.get())
                if (named(link->destinationAttr))
                    return describe(link->sourceNode, link->sourceAttr);
        } else {
            for (const plim::NodeConnection& link : record.outputs())
                if (named(link.sourceAttr))
                    return describe(link.destinationNode, link.destinationAttr);
        }
        return kesh::FString<100>("<unknown>");
    }

    void code() {
        const std::uint8_t* start = kesh::expCodeStream(program.data());
        const std::uint8_t* end = program.data() + program.size();
        // A code start beyond the program's end leaves this section out, since the span needs its
        // end at or after its start. Equal pointers are fine and print "0 bytes".
        if (start > end)
            return;
        const std::span<const std::uint8_t> bytes(start, end);
        page->heading("Code : %d bytes", static_cast<int>(bytes.size()));

        // Labels are gathered in a pass of their own because a jump may lead forward to a line not
        // yet printed. The map is keyed by byte position, so several jumps to one place share a
        // label.
        std::map<int, int> labels;
        forEachInstruction(bytes, [&](int at, kesh::ExpOp op, int operand) {
            // The operand is a signed byte counted from the byte after the opcode. A jump at 10
            // with operand 0xFB, which is -5, leads to 10 + 1 - 5 = 6; with operand 4 it leads to
            // 15.
            if (kesh::expIsJump(op))
                labels.emplace(at + 1 + static_cast<std::int8_t>(operand), 0);
        });
        int number = 0;
        // The map iterates in rising position, so labels are numbered from 0 in the order in which
        // they appear in the listing.
        for (auto& [position, label] : labels)
            label = number++;

        forEachInstruction(bytes, [&](int at, kesh::ExpOp op, int operand) {
            // The label line goes in before the instruction at that position, as the jump
            // continues with that instruction.
            if (const auto label = labels.find(at); label != labels.end()) {
                MenuItem* line = page->lineItem("_label_%d:", label->second);
                line->fixedColor = line->colorIndex = kLabelColor;
            }
            instruction(at, op, operand, labels);
        });
    }

    template <typename Visit>
    static void forEachInstruction(std::span<const std::uint8_t> bytes, Visit visit) {
        // Steps by the length of each instruction, two bytes with an operand and one without. Both
        // passes of code() use this walk, so they agree on where instructions begin.
        for (std::size_t at = 0; at < bytes.size();) {
            const auto op = static_cast<kesh::ExpOp>(bytes[at]);
            // An opcode on the last byte has no room for its operand. It is visited with operand 0
            // and a step of one byte, so nothing is read past the end.
            const bool operand = kesh::expHasOperand(op) && at + 1 < bytes.size();
            visit(static_cast<int>(at), op, operand ? bytes[at + 1] : 0);
            at += operand ? 2 : 1;
        }
    }

    void instruction(int at, kesh::ExpOp op, int operand, const std::map<int, int>& labels) {
        const int code = static_cast<int>(op);
        const char* mnemonic = kesh::expOpStr(op);
        using enum kesh::ExpOp;
        switch (op) {
        case LoadConst: {
            const int count = kesh::expConstantCount(program.data());
            // An operand beyond the constant table shows 0 instead of reading outside it.
            const float value = operand < count ? kesh::expConstantTable(program.data())[operand].get() : 0.0f;
            page->lineItem("[%2d] %s %d (%f)", code, mnemonic, operand, static_cast<double>(value));
            break;
        }
        case LoadInput:
            page->lineItem("[%2d] %s %d (%s)", code, mnemonic, operand, linkText(true, operand).c_str());
            break;
        case LoadOutput:
        case StoreOutput:
            page->lineItem("[%2d] %s %d (%s)", code, mnemonic, operand, linkText(false, operand).c_str());
            break;
        case LoadVar:
        case StoreVar:
            // Falls back to the form $var3 when variable 3 has no debug name, matching the
            // variables section printed without debug data.
            if (const char* name = variableName(operand))
                page->lineItem("[%2d] %s %d (%s)", code, mnemonic, operand, name);
            else
                page->lineItem("[%2d] %s %d ($var%d)", code, mnemonic, operand, operand);
            break;
        case Jump:
        case JumpIfZero:
        case JumpIfNotZero: {
            const int offset = static_cast<std::int8_t>(operand);
            // This must stay the same sum as in the first pass of code(), or the lookup misses.
            // The -1 only stands for such a miss.
            const auto label = labels.find(at + 1 + offset);
            page->lineItem("[%2d] %s %d (_label_%d)", code, mnemonic, offset,
                           label == labels.end() ? -1 : label->second);
            break;
        }
        default: page->lineItem("[%2d] %s", code, mnemonic);
        }
    }

    NodeInfoMenu* page;
    const ExpressionNode& node;
    std::span<const std::uint8_t> program;
    const plim::ExpressionDebugData* debug;
};

void expressionInfo(NodeInfoMenu* page) {
    // Other node classes fail the cast and add nothing. The listing lives just for this call,
    // while the lines it made stay with the page.
    if (const auto* expression = dynamic_cast<const ExpressionNode*>(page->getNode()))
        ExpressionListing(page, *expression).write();
}

}  // namespace

// The names are type names, matched by NodeMenuExtra::addExtras against a node's type and its
// ancestors, so an entry also serves the types derived from it. It has to run before the first
// lookup, which the NodeInfoMenu constructor sees to.
void initNodeExtras() {
    NodeMenuExtra::reg("dag", dagInfo);
    NodeMenuExtra::reg("transform", transformInfo);
    NodeMenuExtra::reg("platform", platformInfo);
    NodeMenuExtra::reg("pSystem", pSystemInfo);
    NodeMenuExtra::reg("levelSwitch", levelSwitchInfo);
    NodeMenuExtra::reg("expression", expressionInfo);
}

}  // namespace vorn
