/*
 * Packs plain bytes into a record that holds their size and a relative reference to them, for
 * "raw" descriptions and for direct callers.
 */
#include "mkdisc/RawDataWriter.h"

#include "elem/records/RawDataResource.h"
#include "mkdisc/Binding.h"

namespace mkdisc {
namespace {

std::string bindRaw(const Value& spec, ResourceWriter& file) {
    spec.expectKeys({"name", "data"});
    return addRawData(file, spec["name"].text(), bytesOf(spec["data"].text()));
}

const Binding s_raw("raw", bindRaw);

}  // namespace

std::string addRawData(ResourceWriter& file, std::string_view name, ByteSpan data) {
    RecordBuilder record;
    auto& raw = record.add<plim::RawDataResource>();
    raw.size = static_cast<std::uint32_t>(data.size());
    // Empty data is stored as "none", not as a reference to the record's end.
    record.link(raw.data, data.empty() ? nullptr : record.addBytes(data));
    return file.add(plim::RawDataResource::kTypeCode, name, record);
}

}  // namespace mkdisc
