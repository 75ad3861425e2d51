#include "elem/records/LuaScriptResource.h"

#include "elem/records/RecordCheck.h"

namespace plim {
namespace {

bool check(const FileExtent& file, const void* record, std::uint32_t) {
    const auto& resource = *static_cast<const LuaScriptResource*>(record);
    return file.holds(&resource) && resource.liesIn(file);
}

const RecordCheckRegistration kCheck{LuaScriptResource::kTypeCode, check};

}  // namespace

bool LuaScriptResource::liesIn(const FileExtent& file) const {
    return file.holdsList(data, size);
}

}  // namespace plim
