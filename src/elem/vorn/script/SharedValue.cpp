/*
 * Keeps named floats in one ordered map, hands out pointers into it, and converts it to and from
 * two formats: a packed stream without the tunables, and a big-endian file with every value. Both
 * loaders go through findOrCreate, so a stored name that has no entry yet gains one. A change made
 * with set reaches the listeners through callListeners.
 */
#include "elem/vorn/script/SharedValue.h"

#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/util/BitPacker.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "platform/BigEndian.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace vorn {
namespace {

constexpr std::int32_t kFormatVersion = 1;
constexpr std::int32_t kNothingSaved = 0;
// Above kMaxNameLength, so it cannot be taken for the length of a name.
constexpr std::uint8_t kStreamEndMark = 255;
constexpr std::int32_t kStreamTrailer = -2;
constexpr std::int32_t kFileEndMark = -1;

/// Ordered by name, so that equal progress always saves as equal bytes.
using SharedValueMap = std::map<std::string, SharedValue, std::less<>>;

/// Never destroyed: handles that are statics bind during start-up and let go during exit.
SharedValueMap& table() {
    // Map nodes stay put while other entries come and go, so a pointer to a value holds until
    // resetTable erases that entry.
    static kesh::NeverDestroyed<SharedValueMap> s_table;
    return *s_table;
}

// Lookup and creation both cut the name here, so names that agree in their first 79 characters
// share one value.
std::string_view keyOf(const char* name) {
    return std::string_view(name ? name : "").substr(0, SharedValue::kMaxNameLength);
}

bool isTunable(std::string_view name) {
    return name.starts_with('*');
}

template <typename T>
void writeTo(std::FILE* file, T value) {
    const platform::Be<T> stored = value;
    std::fwrite(&stored, sizeof stored, 1, file);
}

template <typename T>
bool readFrom(std::FILE* file, T& value) {
    platform::Be<T> stored;
    if (std::fread(&stored, sizeof stored, 1, file) != 1)
        return false;
    value = stored;
    return true;
}

/// False at the end mark, and at a record that is cut short or has a name no writer makes.
bool loadRecord(std::FILE* file) {
    std::int32_t length = 0;
    if (!readFrom(file, length) || length < 0 || std::cmp_greater(length, SharedValue::kMaxNameLength))
        return false;
    char name[SharedValue::kMaxNameLength + 1] = {};
    float value = 0.0f;
    if (std::cmp_not_equal(std::fread(name, 1, length, file), length) || !readFrom(file, value))
        return false;
    // Stored without telling the listeners; loadTable does that once all the records are in.
    SharedValue::findOrCreate(name)->value = value;
    return true;
}

}  // namespace

SharedValue* SharedValue::findOrCreate(const char* name) {
    if (SharedValue* existing = find(name))
        return existing;
    return &table()[std::string(keyOf(name))];
}

SharedValue* SharedValue::find(const char* name) {
    const auto entry = table().find(keyOf(name));
    return entry == table().end() ? nullptr : &entry->second;
}

void SharedValue::getSharedNames(kesh::StackArray<const char*>* names) {
    names->clear();
    for (const auto& [name, shared] : table())
        names->add(name.c_str());
}

void SharedValue::resetTable() {
    for (auto entry = table().begin(); entry != table().end();) {
        if (isTunable(entry->first)) {
            ++entry;
        } else {
            entry->second.disconnectListeners();
            entry = table().erase(entry);
        }
    }
}

void SharedValue::saveTable(kesh::BitPacker* packer) {
    packer->write(kFormatVersion);
    for (const auto& [name, shared] : table()) {
        if (isTunable(name))
            continue;
        packer->write(static_cast<std::uint8_t>(name.size()));
        packer->writeBytes(name.data(), name.size());
        packer->write(shared.value);
    }
    packer->write(kStreamEndMark);
    packer->write(kStreamTrailer);
}

void SharedValue::loadTable(kesh::BitUnpacker* unpacker) {
    if (unpacker->read<std::int32_t>() == kNothingSaved)
        return;
    for (std::uint8_t length; (length = unpacker->read<std::uint8_t>()) != kStreamEndMark;) {
        // The bytes left must hold both the name and its float: a length of 5 needs 9. A failed
        // check ends the load but keeps the values already set.
        if (length > kMaxNameLength || unpacker->remaining() < length + sizeof(float))
            return;
        char name[kMaxNameLength + 1] = {};
        unpacker->readBytes(name, length);
        // Listeners run as each value arrives, so they may still see old values for names later in
        // the stream.
        findOrCreate(name)->set(unpacker->read<float>());
    }
    unpacker->read<std::int32_t>();  // the trailer
}

void SharedValue::saveTable(std::FILE* file) {
    writeTo(file, kFormatVersion);
    for (const auto& [name, shared] : table()) {
        writeTo(file, static_cast<std::int32_t>(name.size()));
        std::fwrite(name.data(), 1, name.size(), file);
        writeTo(file, shared.value);
    }
    writeTo(file, kFileEndMark);
}

void SharedValue::loadTable(std::FILE* file) {
    // Zeroing instead of erasing keeps the pointers and listeners that others hold. If the version
    // does not match, the values stay 0 and the listeners are still told.
    for (auto& [name, shared] : table())
        shared.value = 0.0f;
    std::int32_t version = kNothingSaved;
    if (readFrom(file, version) && version == kFormatVersion) {
        while (loadRecord(file)) {
        }
    }
    for (auto& [name, shared] : table())
        shared.callListeners();
}

void SharedValue::set(float newValue) {
    value = newValue;
    callListeners();
}

void SharedValue::addListener(SharedValueListener* listener) {
    listeners.push_back(listener);
}

void SharedValue::removeListener(SharedValueListener* listener) {
    // During a call the slot is blanked, not erased. If the first of two listeners erased itself,
    // the second would move to index 0 while the loop went on to index 1 and missed it.
    if (callDepth > 0)
        std::ranges::replace(listeners, listener, nullptr);
    else
        std::erase(listeners, listener);
}

void SharedValue::callListeners() {
    ++callDepth;
    // The index and the reread size survive a reallocation by addListener; a listener added now is
    // called in this same pass.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        if (listeners[i])
            listeners[i]->sharedValueChanged();
    }
    // A listener may set the value again and nest this call, so only the outermost one sweeps out
    // the null slots.
    if (--callDepth == 0)
        std::erase(listeners, nullptr);
}

void SharedValue::disconnectListeners() {
    while (!listeners.empty()) {
        SharedValueListener* listener = listeners.front();
        listeners.erase(listeners.begin());
        if (listener)
            listener->sharedDisconnect();
    }
}

const char* SharedValue::getName() const {
    // A value does not know its name, so this compares addresses through the whole table.
    const auto entry = std::ranges::find(table(), this, [](const auto& named) { return &named.second; });
    return entry == table().end() ? "<unknown>" : entry->first.c_str();
}

}  // namespace vorn
