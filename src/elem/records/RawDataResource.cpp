#include "elem/records/RawDataResource.h"

#include "elem/records/RecordCheck.h"

namespace plim {
namespace {

const LayoutCheckRegistration<RawDataResource> kCheck;

}  // namespace

bool RawDataResource::liesIn(const FileExtent& file) const {
    return file.holdsList(data, size);
}

}  // namespace plim
