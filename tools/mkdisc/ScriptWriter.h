// Writes "lua!" records.
#pragma once

#include "mkdisc/ResourceWriter.h"

#include <string>
#include <string_view>

namespace mkdisc {

enum class ScriptForm { Plain, Compressed };

/// Throws an Error with `name`, the line and the reason when the text is not valid Lua.
void checkScriptSyntax(const std::string& name, std::string_view text);

/// Stores the text as it is, valid or not.
std::string addScript(ResourceWriter& file, std::string_view name, std::string_view text,
                      ScriptForm form = ScriptForm::Plain);

}  // namespace mkdisc
