/*
 * Hands out consecutive pieces of one fixed memory mapping and stores references as distances
 * between them. References to other records are only noted here, for the file's writer to fill in.
 */
#include "mkdisc/RecordBuilder.h"

#include "elem/kesh/memory/Align.h"
#include "elem/records/ResourceFileHeader.h"
#include "mkdisc/Error.h"

#include <algorithm>
#include <new>
#include <sys/mman.h>

namespace mkdisc {
namespace {

/// Address space is reserved up front so that nothing moves; only the pages that get used cost memory.
constexpr std::size_t kMaxRecordSize = 32 << 20;

}  // namespace

RecordBuilder::RecordBuilder() {
    // Anonymous pages start out as zeros, which is how `allocate` returns cleared memory without
    // clearing it.
    void* memory =
        mmap(nullptr, kMaxRecordSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    block.reset(static_cast<std::uint8_t*>(memory));
}

void RecordBuilder::Unmap::operator()(std::uint8_t* address) const {
    munmap(address, kMaxRecordSize);
}

std::uint8_t* RecordBuilder::allocate(std::size_t size, std::size_t alignment) {
    const std::size_t start = kesh::alignUp(used, alignment);
    // `size` is checked first so that the subtraction cannot wrap; adding `start + size` instead
    // could overflow for a huge size.
    if (size > kMaxRecordSize || start > kMaxRecordSize - size)
        fail("a record cannot be larger than ", kMaxRecordSize, " bytes");
    used = start + size;
    return block.get() + start;
}

std::uint8_t* RecordBuilder::addBytes(ByteSpan data, std::size_t alignment) {
    std::uint8_t* copy = allocate(data.size(), alignment);
    std::ranges::copy(data, copy);
    return copy;
}

char* RecordBuilder::addString(std::string_view text) {
    // The extra byte is the terminator and is already zero.
    char* copy = addArray<char>(text.size() + 1, 1).data();
    std::ranges::copy(text, copy);
    return copy;
}

void RecordBuilder::linkAudio(plim::Be<std::uint32_t>& field, std::uint32_t audioOffset) {
    const std::uint32_t offset = offsetOf(&field);
    if (offset % kWordAlignment != 0)
        fail("an audio address cannot lie at the unaligned offset ", offset);
    field = audioOffset;
    addFixup(plim::Fixup::kAbsoluteBit | offset | static_cast<std::uint32_t>(plim::Fixup::Kind::Audio));
}

std::uint32_t RecordBuilder::offsetOf(const void* address) const {
    const std::uintptr_t offset =
        reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(block.get());
    // An address before the block wraps to a huge offset, so one comparison covers both sides. The
    // end itself passes, as an empty array added last lies there.
    if (offset > used)
        fail("a reference involves an address outside the record being built");
    return static_cast<std::uint32_t>(offset);
}

void RecordBuilder::storeDistance(void* field, const void* base, const void* target) {
    auto& word = *reinterpret_cast<plim::Be<std::int32_t>*>(block.get() + offsetOf(field));
    // The unsigned difference wraps and the cast makes it signed: a target at 8 seen from a base
    // at 20 gives -12.
    word = target ? static_cast<std::int32_t>(offsetOf(target) - offsetOf(base)) : plim::RelPtr<void>::kNone;
}

void RecordBuilder::noteRecordLink(void* field, std::string_view name, std::optional<plim::TypeCode> type,
                                   std::uint32_t targetOffset) {
    // The field reads "none" until the file is finished, and for good when the name is empty.
    storeDistance(field, field, nullptr);
    if (!name.empty())
        links.push_back({offsetOf(field), std::string(name), type, targetOffset});
}

}  // namespace mkdisc
