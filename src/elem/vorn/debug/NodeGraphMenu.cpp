/*
 * Builds the inspector's lines on demand, from a list of graphs down to single nodes. Expanding a
 * graph item creates its node items, nested by hierarchy where debug data gives the order, and
 * collapsing drops them again. Selecting a node item pushes a page for that node onto the stack of
 * the page being shown, and link lines there push further pages, so cancelling steps back through
 * them. Items keep plain node pointers beside a graph handle that reads null once the graph is
 * gone, so the handle is tested before such a node is followed. Type-specific lines come from a
 * table of functions keyed by type name.
 */
#include "elem/vorn/debug/NodeGraphMenu.h"

#include "elem/records/NodeGraphResource.h"
#include "elem/records/NodeInfo.h"
#include "elem/vorn/graph/DagNode.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorn {
namespace {

// Longest part of a source name that is shown, taken from its end.
constexpr std::size_t kSourceShown = 30;
constexpr int kHeadingColor = MenuRenderAttr::kParent;
constexpr int kLabelColor = MenuRenderAttr::kAnnotation;

// A trigger link carries a marker in place of an attribute index, so it is caught before the name
// lookup. A null node or an unnamed attribute gives the same text.
const char* attrNameOrSpecial(const Node* node, int index) {
    if (index == plim::NodeConnection::kTrigger)
        return "[special]";
    const char* name = node ? node->getAttrName(index) : nullptr;
    return name ? name : "[special]";
}

const char* nodeName(const Node* node) {
    return node ? node->name() : "NULL";
}

// Writes both fields, so the item no longer has kAutomaticColor and its current color already
// agrees with the fixed one.
void fix(MenuItem* item, int color) {
    item->fixedColor = color;
    item->colorIndex = color;
}

/// The parent of a hierarchy node when that parent is a node too.
Node* hierarchyParent(Node* node) {
    // Null at any step carries through: a null node, a node outside the hierarchy and a parent
    // that is no node all give null, which addHierarchy takes as the top level.
    DagNode* dag = node ? node->isDagNode() : nullptr;
    DagParent* parent = dag ? dag->getParent() : nullptr;
    return parent ? parent->isNode() : nullptr;
}

// Multiplies by 5 and adds each byte: "ab" gives 97 * 5 + 98 = 583. Overflow just wraps, as the
// type is unsigned.
struct ExtraHash {
    std::size_t operator()(const std::string& name) const {
        std::size_t h = 0;
        for (unsigned char c : name)
            h = h * 5 + c;
        return h;
    }
};

using ExtraTable = std::unordered_map<std::string, NodeMenuExtra::Function, ExtraHash>;

ExtraTable& extras() {
    // Made at the first call and never deleted, so the table is ready whenever reg is called and
    // remains usable during program shutdown.
    static ExtraTable* table = [] {
        auto* made = new ExtraTable();
        made->reserve(100);
        return made;
    }();
    return *table;
}

}  // namespace

NodeGraphMenu::NodeGraphMenu(NodeGraph* nodeGraph, const kesh::FString<100>& label) : graph(nodeGraph), label(label) {
    selectCallback = subMenuCallback;
    updateText();
}

void NodeGraphMenu::updateText() {
    NodeGraph* live = graph.get();
    // A vanished graph leaves the item in place, with -1 as its node count.
    if (!live) {
        setText("%s [%s] %d nodes", label.c_str(), "deleted graph", -1);
        return;
    }
    const plim::NodeGraphDebugResource* debug = live->getDebugGraph();
    const char* source = "unknown source";
    if (debug && debug->sourceName) {
        source = debug->sourceName.get();
        // Moves the start forward so that at most the last 30 characters remain: a name of 42
        // characters skips 12, one of 20 skips none. The end of the string stays put, so no copy
        // is needed.
        source += std::strlen(source) - std::min(std::strlen(source), kSourceShown);
    }
    setText("%s [%s] %d nodes", label.c_str(), source, live->getNodeCount());
}

// Returns true only when the children were really built, so an item whose graph has vanished stays
// collapsed. The text is refreshed either way, which also brings a deleted graph to light.
bool NodeGraphMenu::onExpandCollapse(bool expand) {
    bool expandedNow = false;
    // buildNodeMenu adds without clearing first, so it needs an empty child list; collapsing
    // provides that.
    if (expand)
        expandedNow = buildNodeMenu();
    else
        clearChildren();
    updateText();
    return expandedNow;
}

// Call this only for an effect graph, as the result of isEffectGraph() is used without a test. The
// line must be the first child, because buildNodeMenu leaves index 0 out of its sort.
void NodeGraphMenu::addDynamicCells(NodeGraph& live) {
    std::string cells;
    if (!g_sim->renderer) {
        cells = "<unknown>";
    } else if (const plim::CellSet& ids = live.isEffectGraph()->getEffectCells(); ids.empty()) {
        cells = "<none>";
    } else {
        for (const plim::CellID id : ids) {
            const Cell* cell = g_sim->getCell(id);
            // A cell id that finds no cell still leaves a mark, so the line shows that the set
            // held it.
            cells += cell ? std::string(cell->name.c_str()) + " " : std::string(" <0>");
        }
    }
    // The min means that this can only shorten the text, never pad it.
    cells.resize(std::min<std::size_t>(cells.size(), 259));
    fix(lineItem("Dynamic cells: %s", cells.c_str()), kLabelColor);
}

/// The debug list holds the hierarchy depth first. A node whose parent is not among the open ancestors hangs under the
/// graph item.
void NodeGraphMenu::addHierarchy(NodeGraph& live) {
    // Needs debug data, which buildNodeMenu checks before calling.
    const plim::NodeGraphDebugResource& debug = *live.getDebugGraph();
    // The path of open ancestors, with the graph item at the bottom. The raw pointers stay valid
    // because each item is added to its parent, which holds a reference, before it goes on the
    // path.
    std::vector<std::pair<MenuItem*, Node*>> stack{{this, nullptr}};
    // An item is closed once no more children can join it, so this is the moment to sort them.
    const auto pop = [&] {
        MenuItem* item = stack.back().first;
        stack.pop_back();
        item->sortChildren();
        item->onHighlight(false);
    };
    const std::span<const plim::Be<std::uint16_t>> order =
        debug.displayOrder.span(std::max(debug.displayCount.get(), 0));
    for (const auto& index : order) {
        Node* node = live.findNode(index);
        Node* parent = hierarchyParent(node);
        // For the order A, B under A, C under A, D at the top: C closes B and lands under A, then
        // D closes C and A. The size test keeps the graph item from being popped.
        while (stack.size() > 1 && stack.back().second != parent)
            pop();
        auto* item = new NodeItem(kesh::FString<100>(nodeName(node)), node, &live);
        stack.back().first->addChild(item);
        stack.emplace_back(item, node);
    }
    // Closes what is still open after the last node, so those children get sorted too. The graph
    // item's own children are sorted later by buildNodeMenu.
    while (stack.size() > 1)
        pop();
}

bool NodeGraphMenu::buildNodeMenu() {
    NodeGraph* live = graph.get();
    if (!live)
        return false;
    const bool effect = live->isEffectGraph() != nullptr;
    if (effect)
        addDynamicCells(*live);
    if (live->getNodeCount() == 0) {
        lineItem("Node graph is empty");
    } else if (!live->getDebugGraph()) {
        lineItem("Debug info not present");
    } else {
        addHierarchy(*live);
        // Hierarchy nodes were placed by addHierarchy, so just the others are added here, directly
        // under the graph item.
        for (Node* node : live->getNodes())
            if (node && !node->isDagNode())
                addChild(new NodeItem(kesh::FString<100>(node->name()), node, live));
    }
    // Starting at 1 keeps the cell line of an effect graph on top; other graphs have no such line
    // and are sorted from 0.
    sortChildren(effect ? 1 : 0, static_cast<int>(children.size()));
    return true;
}

DynGraphMenu::DynGraphMenu() : MenuItem("Dynamic NodeGraph debug...") {
    selectCallback = subMenuCallback;
}

bool DynGraphMenu::onExpandCollapse(bool expand) {
    // Cleared in both directions, so expanding always lists the effect graphs that exist at that
    // moment.
    clearChildren();
    if (!expand) {
        setText("Dynamic NodeGraph debug...");
        return false;
    }
    const std::vector<EffectGraph*>& effects = g_sim->effectGraphs;
    setText("Select a dynamic nodegraph: %d total", static_cast<int>(effects.size()));
    if (effects.empty())
        lineItem("No dynamic nodegraphs loaded");
    for (std::size_t i = 0; i < effects.size(); ++i) {
        kesh::FString<100> label;
        // The number starts at 1 and the address tells apart graphs that would otherwise look
        // alike.
        label.printf("%d: Graph %p", static_cast<int>(i + 1), static_cast<void*>(effects[i]));
        addChild(new NodeGraphMenu(effects[i], label));
    }
    return true;
}

NodeItem::NodeItem(const kesh::FString<100>& line, Node* node, NodeGraph* nodeGraph)
    : MenuItem(line), node(node), graph(nodeGraph) {
    selectCallback = showNode;
}

void NodeItem::showNode(MenuItem* item, void*) {
    // The cast relies on this callback being set on NodeItem objects only.
    auto* self = static_cast<NodeItem*>(item);
    Menu* page = self->getTopMenu();
    if (!page)
        return;
    // The graph is tested before the stored node is used, since the node pointer can't tell by
    // itself that its graph is gone. With a live graph and a null node nothing happens.
    if (NodeGraph* live = self->graph.get(); live && self->node)
        page->getStack()->pushMenu(kesh::ref<Menu>(new NodeInfoMenu(live, self->node)));
    else if (!live)
        self->setText("NodeGraph has vanished");
}

NodeInfoMenu::NodeInfoMenu(NodeGraph* nodeGraph, Node* node) : graph(nodeGraph), node(node) {
    // The static initializer runs initNodeExtras once, at the first page, and ahead of the
    // addExtras call below that needs the table filled.
    [[maybe_unused]] static const bool s_extrasMade = (initNodeExtras(), true);
    setTitle(node->name());
    // The qualifier is needed because the static function of the same name hides the inherited
    // field.
    Menu::cancelCallback = &NodeInfoMenu::cancelCallback;
    heading("Node type: %s", node->getKind()->name());
    heading("Node index: %d", node->getIndex());
    NodeMenuExtra::addExtras(this, node->getKind());
    addAttributes();
    addInputs();
    addOutputs();
}

MenuItem* NodeInfoMenu::heading(const char* format, ...) {
    kesh::FString<100> line;
    va_list arguments;
    va_start(arguments, format);
    line.vprintf(format, arguments);
    va_end(arguments);
    auto* item = new MenuItem(line);
    fix(item, kHeadingColor);
    addChild(item);
    return item;
}

MenuItem* NodeInfoMenu::linkLine(Node* target, const char* format, ...) {
    kesh::FString<100> line;
    va_list arguments;
    va_start(arguments, format);
    line.vprintf(format, arguments);
    va_end(arguments);
    auto* item = new MenuItem(line);
    // Without a target the line stays plain and opens nothing, so callers may pass the result of a
    // failed lookup.
    if (target) {
        item->selectCallback = showNode;
        item->selectData = target;
    }
    addChild(item);
    return item;
}

void NodeInfoMenu::addAttributes() {
    // One width covers both numeric and string attributes, so the colons line up across the two
    // lists: with "tx" and "visibility" it is 10 for both.
    const int count = node->numAttributes();
    const std::span<const plim::NodeStringAttribute> strings = node->getRecord().stringAttributes();
    int width = 0;
    for (int i = 0; i < count; ++i)
        if (const char* name = node->getAttrName(i))
            width = std::max(width, static_cast<int>(std::strlen(name)));
    for (const plim::NodeStringAttribute& attribute : strings)
        width = std::max(width, static_cast<int>(std::strlen(attribute.name.get())));

    if (count == 0) {
        heading("Attributes: <none>");
    } else {
        heading("Attributes:");
        for (int i = 0; i < count; ++i) {
            const char* name = node->getAttrName(i);
            lineItem("%-*s : %f", width, name ? name : "", static_cast<double>(node->attr(i)));
        }
    }
    if (strings.empty()) {
        heading("String Attributes: <none>");
    } else {
        heading("String Attributes:");
        for (const plim::NodeStringAttribute& attribute : strings)
            lineItem("%-*s : %s", width, attribute.name.get(), attribute.value ? attribute.value.get() : "");
    }
}

void NodeInfoMenu::addInputs() {
    NodeGraph* live = graph.get();
    const plim::NodeConnection* input = node->getRecord().firstInput.get();
    if (!input || !live) {
        heading("Inputs: <none>");
        return;
    }
    heading("Inputs:");
    // Inputs form a chain through nextInput, whereas the outputs below are a span. A source that
    // can't be found is still listed, as "NULL".
    for (; input; input = input->nextInput.get()) {
        Node* source = live->findNode(input->sourceNode);
        linkLine(source, "%s.%s -> %s", nodeName(source), attrNameOrSpecial(source, input->sourceAttr),
                 attrNameOrSpecial(node, input->destinationAttr));
    }
}

void NodeInfoMenu::addOutputs() {
    NodeGraph* live = graph.get();
    const std::span<const plim::NodeConnection> outputs = node->getRecord().outputs();
    if (outputs.empty() || !live) {
        heading("Outputs: <none>");
        return;
    }
    heading("Outputs:");
    for (const plim::NodeConnection& output : outputs) {
        Node* target = live->findNode(output.destinationNode);
        linkLine(target, "%s -> %s.%s  %s", attrNameOrSpecial(node, output.sourceAttr), nodeName(target),
                 attrNameOrSpecial(target, output.destinationAttr), output.curve ? "(curve)" : "(direct)");
    }
}

void NodeInfoMenu::cancelCallback(MenuItem* item, void*) {
    Menu* page = item->getMenu();
    if (!page || !page->getStack())
        return;
    // Keeps the page alive while the stack lets go of its own references, as item belongs to that
    // page's tree.
    const kesh::ref<Menu> hold(page);
    page->getStack()->removeMenu(hold);
}

void NodeInfoMenu::showNode(MenuItem* item, void* target) {
    // The item's own page supplies the graph, while the nearest page on a stack supplies the place
    // to push to. The new page goes on top, so cancelling it uncovers this one.
    auto* page = static_cast<NodeInfoMenu*>(item->getMenu());
    Menu* top = item->getTopMenu();
    NodeGraph* live = page ? page->getNodeGraph() : nullptr;
    if (!live || !top || !target)
        return;
    top->getStack()->pushMenu(kesh::ref<Menu>(new NodeInfoMenu(live, static_cast<Node*>(target))));
}

namespace NodeMenuExtra {

void reg(const char* typeName, Function function) {
    // Registering a name again replaces the earlier function.
    extras()[typeName] = function;
}

void addExtras(NodeInfoMenu* page, const plim::NodeInfo* kind) {
    if (!kind)
        return;
    // Ancestors go first, so general lines stand above those of the more specific type. The null
    // test above ends the recursion past the topmost type.
    addExtras(page, kind->parent());
    // Looking up a type without extras stores a null entry for it, which is why the result is
    // tested before the call.
    if (Function function = extras()[kind->name()])
        function(page);
}

}  // namespace NodeMenuExtra

}  // namespace vorn
