// What the text widget's files share: a view of one help-text entry, and readers of the values it holds.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/records/FontResource.h"
#include "elem/vorn/script/ConfigTable.h"

#include <utility>

namespace game {

/// A help-text entry, and the sub-tables whose keys it may also hold itself.
class EntryView {
public:
    explicit EntryView(vorn::ConfigTable table) : table(std::move(table)) {}

    const vorn::ConfigTable& get() const { return table; }
    /// The sub-table when the entry has it, else the entry.
    vorn::ConfigTable sub(const char* name) const {
        vorn::ConfigTable inner = table;
        return inner.findSubTable(name) ? inner : table;
    }

private:
    vorn::ConfigTable table;
};

namespace helptext {

inline kesh::Color4f readColor(const vorn::ConfigTable& table, float fallback) {
    return {table.getFloat("red", fallback), table.getFloat("green", fallback), table.getFloat("blue", fallback),
            table.getFloat("alpha", 1)};
}

inline float lineHeight(const plim::FontResource* font) {
    return font ? static_cast<float>(font->height) : 0;
}

}  // namespace helptext

}  // namespace game
