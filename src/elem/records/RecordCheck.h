// The range checks that every record of a resource file passes when the file is loaded, so that nothing that reads
// the record later can leave the file, whatever its bytes. Each record type registers its check beside its layout.
#pragma once

#include "elem/records/Fields.h"
#include "elem/records/TypeCode.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <type_traits>

namespace plim {

/// The resources section of one loaded file. It answers whether something lies inside the file without following
/// any reference that does not.
class FileExtent {
public:
    FileExtent(const void* start, std::size_t size) : start(static_cast<const std::byte*>(start)), size(size) {}

    /// Whether the `length` bytes at `offset` from the start of the file lie inside it.
    bool holdsRange(std::int64_t offset, std::size_t length) const {
        return offset >= 0 && static_cast<std::uint64_t>(offset) <= size && length <= size - offset;
    }
    /// Whether the `length` bytes at `at` lie inside the file.
    bool holds(const void* at, std::size_t length) const { return holdsRange(offsetOf(at), length); }
    template <typename T>
    bool holds(const T* object) const {
        return holds(object, sizeof(T));
    }

    /// A present reference whose target lies inside the file.
    template <typename T>
    bool holdsTarget(const RelPtr<T>& reference) const {
        return reference && holds(reference.from(&reference));
    }
    /// An absent reference, or one whose target lies inside the file.
    template <typename T>
    bool holdsOptional(const RelPtr<T>& reference) const {
        return !reference || holds(reference.from(&reference));
    }

    /// The `count` elements at `list` lie inside the file; an empty list may be absent.
    template <typename T>
    bool holdsList(const RelPtr<T>& list, std::int64_t count) const {
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        return list && static_cast<std::uint64_t>(count) <= size / sizeof(T) &&
               holds(list.from(&list), static_cast<std::size_t>(count) * sizeof(T));
    }

    /// A present name that ends inside the file.
    template <typename Char>
    bool holdsString(const RelPtr<Char>& text) const {
        return text && holdsString(static_cast<const char*>(text.from(&text)));
    }
    /// An absent name, or one that ends inside the file.
    template <typename Char>
    bool holdsOptionalString(const RelPtr<Char>& text) const {
        return !text || holdsString(text);
    }
    /// A name at `text` that ends inside the file.
    bool holdsString(const char* text) const;

    /// The records that the file lists, by where they start.
    using RecordStarts = std::map<const void*, TypeCode>;
    void setRecords(const RecordStarts* starts) { records = starts; }
    /// The type of the record that the file lists at `at`, or nothing.
    std::optional<TypeCode> recordAt(const void* at) const {
        if (!records)
            return std::nullopt;
        const auto found = records->find(at);
        return found != records->end() ? std::optional(found->second) : std::nullopt;
    }

    /// The same file, for checking the record of `length` bytes at `at`.
    FileExtent forRecord(const void* at, std::size_t length) const {
        FileExtent extent = *this;
        extent.record = {offsetOf(at), static_cast<std::int64_t>(length)};
        return extent;
    }
    /// Whether the `length` bytes at `at` lie inside the record being checked, or inside the file while the records
    /// are not known.
    bool holdsInRecord(const void* at, std::size_t length) const {
        if (!records)
            return holds(at, length);
        const std::int64_t offset = offsetOf(at) - record.base;
        return offset >= 0 && offset <= record.size && static_cast<std::int64_t>(length) <= record.size - offset;
    }

    /// The file's audio section: in auxiliary memory from `base` on, or on the disc with `base` 0.
    void setAudio(std::uint32_t base, std::uint32_t size) { audio = {base, size}; }
    /// Whether the `length` bytes at `address` lie inside the audio section.
    bool holdsAudio(std::int64_t address, std::int64_t length) const {
        return address >= audio.base && length >= 0 && address - audio.base <= audio.size &&
               length <= audio.size - (address - audio.base);
    }

    /// The distance of `at` from the start of the file, which may lie outside it.
    std::int64_t offsetOf(const void* at) const {
        return reinterpret_cast<std::intptr_t>(at) - reinterpret_cast<std::intptr_t>(start);
    }

private:
    struct Range {
        std::int64_t base = 0;
        std::int64_t size = 0;
    };

    const std::byte* start;
    std::size_t size;
    Range audio;
    Range record;
    const RecordStarts* records = nullptr;
};

/// Whether the record at `record`, `size` bytes long by the file's own account, stays inside `file` in every
/// reference, offset, count and name that its readers follow. The record itself lies inside the file.
using RecordCheck = bool (*)(const FileExtent& file, const void* record, std::uint32_t size);

/// Registers the check of one record type, from the static initialisation of the unit that holds the layout.
struct RecordCheckRegistration {
    RecordCheckRegistration(TypeCode code, RecordCheck check);
};

/// Registers `Record::liesIn(const FileExtent&)` as the check of the record's type: the record's fixed part lies inside
/// the file, and `liesIn` answers for the rest.
template <typename Record>
struct LayoutCheckRegistration : RecordCheckRegistration {
    LayoutCheckRegistration()
        : RecordCheckRegistration(Record::kTypeCode, [](const FileExtent& file, const void* record, std::uint32_t) {
              const auto& resource = *static_cast<const Record*>(record);
              return file.holds(&resource) && resource.liesIn(file);
          }) {}
};

/// Runs the check of the record's type; a type without one passes.
bool checkRecord(TypeCode code, const FileExtent& file, const void* record, std::uint32_t size);

/// A present reference to a record of the reference's type. Where the file lists a record, it has that type and its
/// own check covers it; any other target lies within the record being checked and passes the check of the type here.
template <typename T>
bool holdsRecord(const FileExtent& file, const RelPtr<T>& reference) {
    using Record = std::remove_const_t<T>;
    if (!file.holdsTarget(reference))
        return false;
    if (const std::optional<TypeCode> listed = file.recordAt(reference.get()))
        return *listed == Record::kTypeCode;
    return file.holdsInRecord(reference.get(), sizeof(Record)) &&
           checkRecord(Record::kTypeCode, file, reference.get(), sizeof(Record));
}
/// An absent reference, or one to a record that passes the check of its type.
template <typename T>
bool holdsOptionalRecord(const FileExtent& file, const RelPtr<T>& reference) {
    return !reference || holdsRecord(file, reference);
}

}  // namespace plim
