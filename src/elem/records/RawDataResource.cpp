#include "elem/records/RawDataResource.h"

#include "elem/records/RecordCheck.h"

namespace plim {
namespace {

bool check(const FileExtent& file, const void* record, std::uint32_t) {
    const auto& resource = *static_cast<const RawDataResource*>(record);
    return file.holds(&resource) && resource.liesIn(file);
}

const RecordCheckRegistration kCheck{RawDataResource::kTypeCode, check};

}  // namespace

bool RawDataResource::liesIn(const FileExtent& file) const {
    return file.holdsList(data, size);
}

}  // namespace plim
