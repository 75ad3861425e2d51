// The head of a record that is only bytes: how many there are, and where.
#pragma once

#include "elem/records/Fields.h"
#include "elem/records/RecordCheck.h"

#include <cstdint>

namespace plim {

/// `size` elements of `Byte` at `data`; no data when `size` is 0.
template <typename Byte>
struct StoredBytes {
    Be<std::uint32_t> size;
    RelPtr<Byte> data;

    /// Whether the bytes lie inside `file`; checked when the file is loaded.
    bool liesIn(const FileExtent& file) const { return file.holdsList(data, size); }
};

}  // namespace plim
