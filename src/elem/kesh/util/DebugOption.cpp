/*
 * Keeps the option records in a fixed array in order of declaration, and beside it an array of
 * pointers sorted by name, which serves both the binary search and the listing by index. Declaring
 * an option finds or makes its record; the longer constructors then write their settings over it.
 * Records are neither moved nor removed, so the pointer in a DebugOption stays good.
 */
#include "elem/kesh/util/DebugOption.h"

#include "elem/kesh/util/Debug.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kesh {
namespace {

// Plain constant-initialised tables, so options may be declared by any static constructor and read by any destructor.
constinit std::array<DebugOptionShared, DebugOption::kMaxOptions> s_records{};
constinit std::array<DebugOptionShared*, DebugOption::kMaxOptions> s_byName{};
constinit int s_count = 0;

/// Where the name is, or belongs, in s_byName.
auto placeOf(std::string_view name) {
    // Only the filled part is searched: the pointers behind it are null and the comparison would
    // dereference them.
    return std::lower_bound(s_byName.begin(), s_byName.begin() + s_count, name,
                            [](const DebugOptionShared* record, std::string_view key) { return record->name < key; });
}

DebugOptionShared* findOrMake(const char* name) {
    if (DebugOptionShared* record = DebugOption::findShared(name))
        return record;
    // Tested after the lookup, so a full table still accepts names it already has.
    if (s_count == DebugOption::kMaxOptions)
        die("Too many debug options: no room for \"%s\".", name);

    DebugOptionShared* record = &s_records[s_count];
    record->name = name;
    const auto place = placeOf(name);
    const auto end = s_byName.begin() + s_count++;
    *end = record;
    // Moves the new pointer from the end to its place. With a and c stored, b is put at index 2
    // and the rotation from index 1 gives a, b, c.
    std::rotate(place, end, end + 1);
    return record;
}

}  // namespace

void DebugOptionShared::set(int newValue) {
    // Stored first, so a callback that reads the option sees the new value.
    value = newValue;
    if (onChange)
        onChange(value);
}

void DebugOptionShared::setRange(int newMinimum, int newMaximum) {
    minimum = newMinimum;
    maximum = newMaximum;
    if (value < minimum || value >= maximum)
        set(minimum);
}

// With the range 0, 3 the value goes 0, 1, 2, 0.
DebugOptionShared& DebugOptionShared::operator++() {
    set(value < maximum - 1 ? value + 1 : minimum);
    return *this;
}

DebugOptionShared& DebugOptionShared::operator--() {
    set(value > minimum ? value - 1 : maximum - 1);
    return *this;
}

DebugOption::DebugOption(const char* name) : shared(findOrMake(name)) {}

DebugOption::DebugOption(const char* name, int value, int minimum, int maximum, Callback onChange)
    : DebugOption(name, value, minimum, maximum, DebugOptionShowBuild::Hidden, onChange) {}

DebugOption::DebugOption(const char* name, int value, int minimum, int maximum, DebugOptionShowBuild show,
                         Callback onChange)
    : DebugOption(name) {
    shared->value = value;
    shared->minimum = minimum;
    shared->maximum = maximum;
    shared->onChange = onChange;
    // A declaration can reveal an option but not hide it again.
    if (show > DebugOptionShowBuild::Hidden)
        shared->hidden = false;
}

DebugOption::DebugOption(const char* name, int value, int minimum, int maximum, const char* const* valueNames,
                         Callback onChange)
    : DebugOption(name, value, minimum, maximum, valueNames, DebugOptionShowBuild::Hidden, onChange) {}

DebugOption::DebugOption(const char* name, int value, int minimum, int maximum, const char* const* valueNames,
                         DebugOptionShowBuild show, Callback onChange)
    : DebugOption(name, value, minimum, maximum, show, onChange) {
    shared->setEnum(valueNames);
}

DebugOptionShared* DebugOption::findShared(const char* name) {
    // The place may be the end, for which getShared gives null, or hold the next greater name,
    // which the comparison below rejects.
    DebugOptionShared* record = getShared(static_cast<int>(placeOf(name) - s_byName.begin()));
    return record && record->name == std::string_view(name) ? record : nullptr;
}

int DebugOption::getSharedCount() {
    return s_count;
}

DebugOptionShared* DebugOption::getShared(int index) {
    return index >= 0 && index < s_count ? s_byName[index] : nullptr;
}

}  // namespace kesh
