#include "elem/records/LuaScriptResource.h"

#include "elem/records/RecordCheck.h"

namespace plim {
namespace {

const LayoutCheckRegistration<LuaScriptResource> kCheck;

}  // namespace

bool LuaScriptResource::liesIn(const FileExtent& file) const {
    return file.holdsList(data, size);
}

}  // namespace plim
