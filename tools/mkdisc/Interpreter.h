// The Lua side of a description: the `disc` table, `require`, and the methods of a resource file.
#pragma once

#include <string_view>

namespace mkdisc {

class Description;

/// Runs `text` as the description in a fresh Lua state. An Error gives file, line and reason, and the calls that
/// led there.
void interpret(Description& description, std::string_view text);

}  // namespace mkdisc
