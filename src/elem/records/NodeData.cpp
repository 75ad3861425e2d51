/*
 * Finds the attributes that a designer added to a node by name, treating a node without a `custom`
 * block as one with empty lists.
 */
#include "elem/records/NodeData.h"

#include <algorithm>
#include <cstring>

namespace plim {

std::span<const RelPtr<char>> NodeData::customNumericNames() const {
    if (!custom)
        return {};
    return custom->numericNames.span(custom->numericCount);
}

std::span<const NodeStringAttribute> NodeData::stringAttributes() const {
    if (!custom)
        return {};
    return custom->strings.span(custom->stringCount);
}

int NodeData::findCustomNumericAttr(const char* attrName) const {
    // Custom numeric attributes come last, so with an `attributeCount` of 10 and 3 custom names
    // the first has index 7 and the last 9.
    int index = firstCustomAttr();
    for (const RelPtr<char>& customName : customNumericNames()) {
        if (std::strcmp(customName.get(), attrName) == 0)
            return index;
        ++index;
    }
    return -1;
}

const char* NodeData::findStringAttr(const char* attrName) const {
    const auto strings = stringAttributes();
    // The binary search depends on the names being in `strcmp` order.
    const auto found = std::ranges::partition_point(
        strings, [attrName](const NodeStringAttribute& entry) { return std::strcmp(entry.name.get(), attrName) < 0; });
    return found != strings.end() && std::strcmp(found->name.get(), attrName) == 0 ? found->value.get() : nullptr;
}

}  // namespace plim
