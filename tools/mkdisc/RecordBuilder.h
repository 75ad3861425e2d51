// Lays out one record: its structs, arrays and strings, and the references between them.
#pragma once

#include "elem/records/Fields.h"
#include "elem/records/TypeCode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mkdisc {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

inline ByteSpan bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// One growing block of zeroed bytes that never moves: whatever `add` returned stays valid, and the record can be
/// read with its reader's own code while it is being built. The first thing added is the record itself.
///
///     RecordBuilder record;
///     auto& index = record.add<plim::IndexResource>();
///     auto entries = record.addArray(index.entryList, 2);
///     index.entryCount = entries.size();
///     record.addString(entries[0].name, "door");
///     record.linkRecord(entries[0].record, "props/door");
///
/// A RelPtr that nobody sets holds 0, which is not "none": give optional references `link(field, nullptr)`.
/// Alignments count from the record's start, so they hold up to the alignment of the record's type.
class RecordBuilder {
public:
    static constexpr std::size_t kWordAlignment = 4;

    /// A reference to another record of the same file, which the file's writer resolves.
    struct RecordLink {
        std::uint32_t field;  ///< offset of the 32-bit field in this record
        std::string target;
        std::optional<plim::TypeCode> type;
        std::uint32_t targetOffset;
    };

    RecordBuilder();

    /// Appends `size` zero bytes.
    std::uint8_t* allocate(std::size_t size, std::size_t alignment = kWordAlignment);

    /// Appends a zeroed struct.
    template <class T>
    T& add(std::size_t alignment = kWordAlignment) {
        return *reinterpret_cast<T*>(allocate(sizeof(T), alignment));
    }

    /// Appends `count` zeroed elements.
    template <class T>
    std::span<T> addArray(std::size_t count, std::size_t alignment = kWordAlignment) {
        return {reinterpret_cast<T*>(allocate(sizeof(T) * count, alignment)), count};
    }

    /// Appends one element for each of `values`, assigned from it: `addCopy<Be<float>>(weights)`.
    template <class T, std::ranges::sized_range Range>
    std::span<T> addCopy(const Range& values, std::size_t alignment = kWordAlignment) {
        const std::span<T> elements = addArray<T>(std::ranges::size(values), alignment);
        T* element = elements.data();
        for (const auto& value : values)
            *element++ = value;
        return elements;
    }

    std::uint8_t* addBytes(ByteSpan data, std::size_t alignment = kWordAlignment);
    /// Appends the text and a terminator, unaligned.
    char* addString(std::string_view text);

    /// The same four, and `field` comes to refer to what was added.
    template <class T>
    T& add(plim::RelPtr<T>& field, std::size_t alignment = kWordAlignment) {
        return addArray(field, 1, alignment).front();
    }

    template <class T>
    std::span<T> addArray(plim::RelPtr<T>& field, std::size_t count, std::size_t alignment = kWordAlignment) {
        const std::span<T> elements = addArray<T>(count, alignment);
        link(field, elements.data());
        return elements;
    }

    template <class T, std::ranges::sized_range Range>
    std::span<T> addCopy(plim::RelPtr<T>& field, const Range& values, std::size_t alignment = kWordAlignment) {
        const std::span<T> elements = addCopy<T>(values, alignment);
        link(field, elements.data());
        return elements;
    }

    template <class T>
    void addString(plim::RelPtr<T>& field, std::string_view text) {
        link(field, addString(text));
    }

    /// Makes the 32-bit `field` hold the distance from itself to `target`, or "none" for null. Both lie in this record.
    template <class Field>
    void link(Field& field, const void* target) {
        linkFrom(field, &field, target);
    }

    /// The same for a layout whose reference counts from some other address.
    template <class Field>
    void linkFrom(Field& field, const void* base, const void* target) {
        static_assert(sizeof(Field) == 4);
        storeDistance(&field, base, target);
    }

    /// Makes `field` refer to the record `name` of the same file (`targetOffset` bytes into it), which may be added
    /// before or after this one. An empty name stores "none". The target must have `type` when one is given.
    template <class Field>
    void linkRecord(Field& field, std::string_view name, std::optional<plim::TypeCode> type = std::nullopt,
                    std::uint32_t targetOffset = 0) {
        static_assert(sizeof(Field) == 4);
        noteRecordLink(&field, name, type, targetOffset);
    }

    /// Stores an offset in the file's audio section (from ResourceWriter::addAudio) with a fix-up, so that the
    /// loaded record holds an address in audio memory.
    void linkAudio(plim::Be<std::uint32_t>& field, std::uint32_t audioOffset);

    /// Lists a fix-up word as it stands.
    void addFixup(std::uint32_t word) { fixupWords.push_back(word); }

    /// How far an address within the record is from its start.
    std::uint32_t offsetOf(const void* address) const;

    std::size_t size() const { return used; }
    ByteSpan bytes() const { return {block.get(), used}; }
    const std::vector<RecordLink>& recordLinks() const { return links; }
    const std::vector<std::uint32_t>& fixups() const { return fixupWords; }

    /// The record so far, as its reader sees it.
    template <class T>
    T& as() const {
        return *reinterpret_cast<T*>(block.get());
    }

private:
    struct Unmap {
        void operator()(std::uint8_t* address) const;
    };

    void storeDistance(void* field, const void* base, const void* target);
    void noteRecordLink(void* field, std::string_view name, std::optional<plim::TypeCode> type,
                        std::uint32_t targetOffset);

    std::unique_ptr<std::uint8_t, Unmap> block;
    std::size_t used = 0;
    std::vector<RecordLink> links;
    std::vector<std::uint32_t> fixupWords;
};

}  // namespace mkdisc
