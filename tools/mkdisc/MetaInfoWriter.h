// Writes "minf" records: catalogues of resource files and their records.
#pragma once

#include "mkdisc/ResourceWriter.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mkdisc {

/// The records to list, by the name of their file.
using Catalogue = std::map<std::string, std::vector<ResourceWriter::NamedRecord>>;

std::string addMetaInfo(ResourceWriter& file, std::string_view name, const Catalogue& catalogue);

}  // namespace mkdisc
