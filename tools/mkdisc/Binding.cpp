/*
 * Keeps the functions that descriptions can call in one map per function type, filled by the
 * constructors and read through the accessors. Both kinds of file method share a map and so a set
 * of names; a name taken twice within a map fails.
 */
#include "mkdisc/Binding.h"

namespace mkdisc {
namespace {

template <class Function>
std::map<std::string, Function>& registry() {
    // Created on first use, so static Bindings in other source files can enrol whatever the order
    // of static initialisation.
    static std::map<std::string, Function> s_functions;
    return s_functions;
}

template <class Function>
void enrol(const char* name, Function function) {
    if (!registry<Function>().emplace(name, std::move(function)).second)
        fail("two bindings are called \"", name, "\"");
}

}  // namespace

Binding::Binding(const char* name, FileMethod method) {
    enrol<Method>(name, [method](const Value& spec, ResourceWriter& file, Description&) { return method(spec, file); });
}

Binding::Binding(const char* name, DescriptionMethod method) {
    enrol<Method>(name, method);
}

Binding::Binding(const char* name, DiscFunction function) {
    enrol(name, function);
}

const std::map<std::string, Binding::Method>& Binding::fileMethods() {
    return registry<Method>();
}

const std::map<std::string, Binding::DiscFunction>& Binding::discFunctions() {
    return registry<DiscFunction>();
}

}  // namespace mkdisc
