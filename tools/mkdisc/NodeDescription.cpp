/*
 * Reads the table of a graph node and later writes it as a record. Construction settles the kind,
 * the parent and the custom attributes while the graph is still being collected. write() then lets
 * the kind's writers fill in their fields, turns the keys nobody has asked for into attribute
 * values, and stores those values. Asking for a key through operator[] is what takes it out of the
 * attributes, so that must happen before write() reads them. Attribute indices count the kind's
 * attributes first and the custom ones after them.
 */
#include "mkdisc/NodeDescription.h"

#include <algorithm>
#include <array>
#include <map>

namespace mkdisc {
namespace {

// Writers enrol from constructors of static objects, whose order across source files is not fixed,
// so the map is made on first use. Its keys only view the kind names, which must therefore outlive
// it, as literals do.
std::map<std::string_view, const NodeKindWriter*>& kindWriters() {
    static std::map<std::string_view, const NodeKindWriter*> s_writers;
    return s_writers;
}

/// Switches may be written as booleans.
float attributeValue(const Value& value) {
    return value.isBool() ? value.boolean() : value.as<float>();
}

/// The endings by which the attributes of a vector or a colour are told apart.
constexpr std::array<const char*, 3> kComponentSuffixes[] = {
    {"X", "Y", "Z"}, {"R", "G", "B"}, {"Red", "Green", "Blue"}};

}  // namespace

// The map keeps the address of the writer, so a writer has to live as long as the lookups. A
// second writer for the same kind replaces the first.
void NodeKindWriter::enrol(const char* kindName) const {
    kindWriters()[kindName] = this;
}

// Recursion puts the ancestors first. Kinds without a writer are skipped, so the last entry
// belongs to the nearest kind that has one.
std::vector<const NodeKindWriter*> NodeKindWriter::chainOf(const plim::NodeInfo& kind) {
    std::vector<const NodeKindWriter*> chain;
    if (kind.parent())
        chain = chainOf(*kind.parent());
    if (const auto own = kindWriters().find(kind.name()); own != kindWriters().end())
        chain.push_back(own->second);
    return chain;
}

const NodeDescription* GraphInProgress::find(std::string_view name, const Value& source) const {
    // A name used twice fails only when something refers to it; otherwise duplicates pass.
    if (std::ranges::count(nodes, name, &NodeDescription::name) > 1)
        source.fail("several nodes are called \"", name, "\"");
    const auto found = std::ranges::find(nodes, name, &NodeDescription::name);
    return found != nodes.end() ? &*found : nullptr;
}

// The position is the number of nodes so far, so the caller must append this node before
// constructing another. The table is declared before the kind and the name, which are read from
// it.
NodeDescription::NodeDescription(GraphInProgress& graph, Value spec, const NodeDescription* enclosing)
    : graph(graph), table(std::move(spec)), nodeKind(plim::findNodeInfo(table.at(1).text().c_str())),
      nodeName(table.at(2).text()), position(static_cast<int>(graph.nodes.size())) {
    if (!nodeKind)
        table.fail("\"", table.at(1).text(), "\" is no node type");
    // Repeating attributes are left out until a writer adds as many as the node needs. With 12
    // attributes of which 2 repeat, the first 10 are loaded, so the repeating ones must come last
    // in the kind.
    for (int i = 0; i < nodeKind->attributeCount() - nodeKind->repeatCount(); ++i)
        kindAttributes.push_back({nodeKind->getAttribute(i)->name, nodeKind->getAttribute(i)->defaultValue});
    readParent(enclosing);
    readCustomAttributes();
}

Value NodeDescription::operator[](const std::string& key) {
    takenKeys.insert(key);
    return table[key];
}

/// Only the nodes before this one exist yet, which is as it must be: a move then reaches the children in one pass.
void NodeDescription::readParent(const NodeDescription* enclosing) {
    const NodeDescription* above = enclosing;
    // An explicit "parent" wins over the node whose table encloses this one.
    if (const Value given = (*this)["parent"]; given.exists()) {
        above = graph.find(given.text(), given);
        if (!above)
            given.fail("no node before this one is called \"", given.text(), "\"");
    }
    if (!above)
        return;
    if (!nodeKind->isKindOf("dag"))
        table.fail("a ", nodeKind->name(), " node cannot have a parent");
    if (!above->kind().isKindOf("transform"))
        table.fail("the parent \"", above->name(), "\" is no transform node");
    parent = above->index();
}

void NodeDescription::readCustomAttributes() {
    const Value custom = (*this)["custom"];
    for (const auto& [key, value] : custom.fields()) {
        if (value.isString())
            stringAttributes.emplace_back(key, value.text());
        else
            addCustomAttribute(key, attributeValue(value));
    }
    // Pairs in the list part keep their written order and follow the keyed attributes, so `{{"a",
    // 2}, b = 1}` numbers b before a.
    for (const Value& pair : custom.items())
        addCustomAttribute(pair.at(1).text(), attributeValue(pair.at(2)));
}

int NodeDescription::nodeIndex(const Value& name, const char* kindName) const {
    const NodeDescription* node = graph.find(name.text(), name);
    if (!node || !node->kind().isKindOf(kindName))
        name.fail("there is no ", kindName, " node called \"", name.text(), "\"");
    return node->index();
}

void NodeDescription::writeName(plim::RelPtr<char>& field, const std::string& key) {
    record().addString(field, (*this)[key].orElse(""));
}

void NodeDescription::writeCells(plim::NodeCellList& field) {
    const std::vector<Value> ids = (*this)["cells"].items();
    field.count = static_cast<std::int32_t>(ids.size());
    std::ranges::transform(ids, record().addArray(field.ids, ids.size()).begin(),
                           [](const Value& id) { return plim::CellID{id.as<std::uint16_t>()}; });
}

// With 10 attributes of the kind, the second custom one has index 11. Adding a repeated attribute
// shifts the custom indices, so an index is final only after the kind's writers have run.
std::optional<int> NodeDescription::findAttribute(std::string_view attributeName) const {
    if (const auto custom = std::ranges::find(customAttributes, attributeName, &Attribute::name);
        custom != customAttributes.end())
        return static_cast<int>(custom - customAttributes.begin() + std::ssize(kindAttributes));
    if (const auto own = std::ranges::find(kindAttributes, attributeName, &Attribute::name);
        own != kindAttributes.end())
        return static_cast<int>(own - kindAttributes.begin());
    return std::nullopt;
}

void NodeDescription::setAttribute(std::string_view attributeName, float value) {
    const std::optional<int> found = findAttribute(attributeName);
    if (!found)
        table.fail("a ", nodeKind->name(), " node has no attribute or field \"", attributeName, "\"");
    // Undoes the numbering of findAttribute: with 10 attributes of the kind, index 11 gives custom
    // attribute 1, and index 4 gives -6, which selects the kind's own.
    const int customIndex = *found - static_cast<int>(kindAttributes.size());
    (customIndex < 0 ? kindAttributes[*found] : customAttributes[customIndex]).value = value;
}

void NodeDescription::addRepeatedAttribute(std::string attributeName, float value) {
    kindAttributes.push_back({std::move(attributeName), value});
}

void NodeDescription::addCustomAttribute(std::string attributeName, float value) {
    customAttributes.push_back({std::move(attributeName), value});
}

void NodeDescription::write() {
    const auto writers = NodeKindWriter::chainOf(*nodeKind);
    // The last writer is the most derived, and its record must have room for the fields of all the
    // writers before it.
    const std::size_t size = writers.empty() ? sizeof(plim::NodeData) : writers.back()->recordSize;
    // This pointer is used while strings and arrays are still being added, so the record must not
    // move what it has already handed out.
    nodeData = reinterpret_cast<plim::NodeData*>(record().allocate(size));
    record().addString(nodeData->type, nodeKind->name());
    record().addString(nodeData->name, nodeName);
    // Writers run before the attributes are read because they take keys, add repeated attributes
    // and may change defaults that the description then overrides.
    for (const NodeKindWriter* writer : writers)
        writer->write(*this);
    readAttributes();
    writeAttributes();
    writeCustomBlock();
}

void NodeDescription::readAttributes() {
    for (const auto& [key, value] : table.fields()) {
        if (takenKeys.contains(key))
            continue;
        // A misspelt key also ends up here and fails in setAttribute or in the group reader.
        if (value.isTable())
            readAttributeGroup(key, value);
        else
            setAttribute(key, attributeValue(value));
    }
}

/// `translate = {1, 2, 3}` stands for translateX to translateZ, and `fxIn = {1, 2}` for fxIn[0] and fxIn[1].
void NodeDescription::readAttributeGroup(const std::string& stem, const Value& values) {
    for (const auto& suffixes : kComponentSuffixes) {
        // Finding the first component is enough to choose the suffixes; a missing later one fails
        // in setAttribute.
        if (!findAttribute(stem + suffixes.front()))
            continue;
        const auto components = values.as<std::array<float, 3>>();
        for (std::size_t i = 0; i < components.size(); ++i)
            setAttribute(stem + suffixes[i], components[i]);
        return;
    }
    // List items count from 1 but attribute names from 0, so item 1 sets `fxIn[0]`.
    for (std::size_t i = 0; i < values.size(); ++i)
        setAttribute(stem + '[' + std::to_string(i) + ']', attributeValue(values.at(i + 1)));
}

void NodeDescription::writeAttributes() {
    // The values must lie in the order findAttribute counts, since connections store those
    // indices.
    const auto defaults = record().addArray(nodeData->defaults, kindAttributes.size() + customAttributes.size());
    nodeData->attributeCount = static_cast<std::uint16_t>(defaults.size());
    const auto firstCustom = std::ranges::transform(kindAttributes, defaults.begin(), &Attribute::value).out;
    std::ranges::transform(customAttributes, firstCustom, &Attribute::value);
}

void NodeDescription::writeCustomBlock() {
    if (customAttributes.empty() && stringAttributes.empty()) {
        record().link(nodeData->custom, nullptr);
        return;
    }
    plim::NodeCustomAttributes& block = record().add(nodeData->custom);
    block.numericCount = static_cast<std::uint16_t>(customAttributes.size());
    block.stringCount = static_cast<std::uint16_t>(stringAttributes.size());

    // The names run parallel to the custom values at the end of the defaults, so both must follow
    // the order of customAttributes.
    auto numericName = record().addArray(block.numericNames, customAttributes.size()).begin();
    for (const Attribute& attribute : customAttributes)
        record().addString(*numericName++, attribute.name);

    // They came sorted by name, as the reader's search needs them.
    auto entry = record().addArray(block.strings, stringAttributes.size()).begin();
    for (const auto& [key, text] : stringAttributes) {
        record().addString(entry->name, key);
        record().addString(entry->value, text);
        ++entry;
    }
}

}  // namespace mkdisc
