// The names by which records and things refer to the cells of a level.
#pragma once

#include "elem/kesh/util/FixedVector.h"

#include <cstdint>

namespace plim {

/// The index of a cell in the level's cell graph. `CellID{}` is cell 0, not `INVALID`.
enum class CellID : std::uint16_t {
    INVALID = 0xFFFF,  ///< no cell
};

/// The cells that an object or an effect occupies.
struct CellSet : kesh::FixedVector<CellID, 4> {
    using FixedVector::FixedVector;

    /// The set of that one cell; empty for `CellID::INVALID`.
    static constexpr CellSet of(CellID cell) { return cell == CellID::INVALID ? CellSet() : CellSet{cell}; }

    /// `CellID::INVALID` when the set is empty.
    constexpr CellID first() const { return empty() ? CellID::INVALID : front(); }
};

}  // namespace plim
