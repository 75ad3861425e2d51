// Turns a folder of descriptions into a disc folder.
#pragma once

#include "mkdisc/RecordBuilder.h"

#include <map>
#include <string>
#include <string_view>

namespace mkdisc {

/// The contents of a disc, by path.
using DiscImage = std::map<std::string, Bytes>;

/// Runs every description under `sourceFolder`, side by side: each Lua file that is not in "lib" or in a folder
/// called "scripts". One Error reports all the descriptions that failed.
DiscImage buildDisc(const std::string& sourceFolder);

/// Runs one description given as text, which can `require` the modules of `sourceFolder`.
DiscImage buildDescription(std::string_view text, const std::string& sourceFolder = ".");

/// Makes `folder` hold the image: writes the files that differ, and removes those that only an earlier image had.
void writeDisc(const DiscImage& image, const std::string& folder);

}  // namespace mkdisc
