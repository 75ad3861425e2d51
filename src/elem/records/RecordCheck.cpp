#include "elem/records/RecordCheck.h"

#include <cstring>
#include <map>

namespace plim {
namespace {

using Checks = std::map<TypeCode, RecordCheck>;

/// Made on first use, because the checks register from the static initialisers of other units.
Checks& checks() {
    static Checks* const s_checks = new Checks;
    return *s_checks;
}

}  // namespace

bool FileExtent::holdsString(const char* text) const {
    if (!holds(text, 1))
        return false;
    const auto rest = size - static_cast<std::size_t>(offsetOf(text));
    return std::memchr(text, '\0', rest) != nullptr;
}

RecordCheckRegistration::RecordCheckRegistration(TypeCode code, RecordCheck check) {
    checks().emplace(code, check);
}

bool checkRecord(TypeCode code, const FileExtent& file, const void* record, std::uint32_t size) {
    const auto found = checks().find(code);
    return found == checks().end() || found->second(file, record, size);
}

}  // namespace plim
