// How a writer offers itself to the Lua descriptions: by defining a static Binding beside its code.
#pragma once

#include "mkdisc/ResourceWriter.h"
#include "mkdisc/Value.h"

#include <functional>
#include <map>
#include <string>

namespace mkdisc {

class Description;

/// A function that descriptions call with one table. The signature decides where it appears.
///
///     std::string bindRaw(const Value& spec, ResourceWriter& file) {
///         return addRawData(file, spec["name"].orElse(""), bytesOf(spec["data"].text()));
///     }
///     const Binding s_raw("raw", bindRaw);     // file:raw{name = "song", data = "..."}
///
/// Descriptions run on several threads at once, so a binding keeps no state of its own between calls. It refuses
/// bad input with Value::fail or mkdisc::fail.
class Binding {
public:
    /// `file:NAME{...}` adds records to a resource file. Lua gets the result: the name that ResourceWriter::add gave.
    using FileMethod = std::string (*)(const Value& spec, ResourceWriter& file);
    /// The same for a method that needs more than its file.
    using DescriptionMethod = std::string (*)(const Value& spec, ResourceWriter& file, Description& description);
    /// `disc.NAME{...}` makes something that is no resource file.
    using DiscFunction = void (*)(const Value& spec, Description& description);

    Binding(const char* name, FileMethod method);
    Binding(const char* name, DescriptionMethod method);
    Binding(const char* name, DiscFunction function);

    using Method = std::function<std::string(const Value&, ResourceWriter&, Description&)>;
    static const std::map<std::string, Method>& fileMethods();
    static const std::map<std::string, DiscFunction>& discFunctions();
};

}  // namespace mkdisc
