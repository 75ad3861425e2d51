/*
 * Registers a layout check for script records through a static object.
 */
#include "elem/records/LuaScriptResource.h"

#include "elem/records/RecordCheck.h"

namespace plim {
namespace {

const LayoutCheckRegistration<LuaScriptResource> kCheck;

}  // namespace
}  // namespace plim
