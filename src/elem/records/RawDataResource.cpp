/*
 * Registers the range check of raw byte records at static initialisation.
 */
#include "elem/records/RawDataResource.h"

#include "elem/records/RecordCheck.h"

namespace plim {
namespace {

const LayoutCheckRegistration<RawDataResource> kCheck;

}  // namespace
}  // namespace plim
