// Range checks on what the loader follows in a resource file. Each returns, or dies naming the file as corrupted.
#pragma once

#include "elem/records/ResourceFileHeader.h"

#include <cstddef>

namespace vorn {

[[noreturn]] void dieOfCorruption(const char* name);

/// The offsets and sizes of the sections are fit to size reads and allocations.
void checkSections(const char* name, const plim::ResourceFileHeader& header);

/// The lists lie in the metadata section, every record in the resources section, and every word that a fix-up adds a
/// base to in the resources section.
void checkMetaData(const char* name, const plim::ResourceFileHeader& header,
                   const plim::ResourceFileMetaData& metaData);

/// The index, its names and the records that it points to lie in the resources section.
void checkIndex(const char* name, const plim::ResourceFileHeader& header, const std::byte* dataArea);

/// Every record in the resources section passes the check of its type, and every record that the index names is
/// one of them. The index has been checked; `audioBase` is where the audio section lies in auxiliary memory, or 0.
void checkRecords(const char* name, const plim::ResourceFileHeader& header,
                  const plim::ResourceFileMetaData& metaData, const std::byte* dataArea, std::uint32_t audioBase);

}  // namespace vorn
