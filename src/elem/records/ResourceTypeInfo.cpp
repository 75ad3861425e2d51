/*
 * Keeps one ordered map from type code to layout version and alignment, filled from the built-in
 * table on first use and extended by spec. Lookups hand out pointers into the map, which stay
 * valid because inserting does not move map nodes and nothing here erases them.
 */
#include "elem/records/ResourceTypeInfo.h"

#include "elem/kesh/util/Debug.h"

#include <iterator>
#include <map>

namespace plim {
namespace {

constexpr ResourceTypeInfo kProgramTypes[] = {
    {typeCode("surf"), 35, 128}, {typeCode("gshd"), 12, 32}, {typeCode("rdms"), 52, 64}, {typeCode("font"), 1, 32},
    {typeCode("wave"), 7, 32},   {typeCode("sdta"), 1, 32},  {typeCode("musc"), 2, 8},   {typeCode("mdat"), 2, 4096},
    {typeCode("raw "), 0, 64},   {typeCode("tabl"), 5, 32},  {typeCode("tern"), 11, 32}, {typeCode("node"), 189, 32},
    {typeCode("ndbg"), 4, 32},   {typeCode("body"), 65, 32}, {typeCode("bmsh"), 34, 32}, {typeCode("banm"), 15, 32},
    {typeCode("levl"), 96, 32},  {typeCode("indx"), 4, 8},   {typeCode("minf"), 1, 8},   {typeCode("lua!"), 2, 4},
};

using Registry = std::map<TypeCode, ResourceTypeInfo>;

// The map is never destroyed, so its entries can still be read during static destruction.
Registry& registry() {
    static Registry* const s_info = [] {
        auto* types = new Registry;
        for (const ResourceTypeInfo& type : kProgramTypes)
            types->emplace(type.code, type);
        return types;
    }();
    return *s_info;
}

}  // namespace

void ResourceTypeInfo::spec(TypeCode code, int version, int alignment) {
    registry().emplace(code, ResourceTypeInfo{code, version, alignment});
}

const ResourceTypeInfo* ResourceTypeInfo::find(TypeCode code) {
    const ResourceTypeInfo* info = findz(code);
    if (!info)
        kesh::die("unknown resource typecode: %.4s", typeCodeText(code).data());
    return info;
}

const ResourceTypeInfo* ResourceTypeInfo::findz(TypeCode code) {
    const auto found = registry().find(code);
    return found == registry().end() ? nullptr : &found->second;
}

const ResourceTypeInfo* ResourceTypeInfo::byindex(int index) {
    if (index < 0 || index >= std::ssize(registry()))
        return nullptr;
    // Steps through the map from its start, so the cost grows with the index. Registering a lower
    // code later shifts the entry found at a given index.
    return &std::next(registry().begin(), index)->second;
}

}  // namespace plim
