// The field types from which stored records are laid out. All have alignment 1, so a layout spells out its padding.
#pragma once

#include "platform/BigEndian.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace plim {

using platform::Be;

/// A reference within one resource: the distance in bytes from this field to its target.
/// It only means something in place, so a copy of a record must not follow its references.
template <typename T>
struct RelPtr {
    /// The offset that stands for "no target" where a record allows that.
    static constexpr std::int32_t kNone = 1;

    Be<std::int32_t> offset;

    explicit operator bool() const { return offset != kNone; }

    /// The target, or null when there is none.
    T* get() const { return *this ? from(this) : nullptr; }
    T* operator->() const { return from(this); }
    auto& operator*() const { return *from(this); }
    auto& operator[](std::size_t index) const { return from(this)[index]; }

    /// The `count` elements at the target; empty when there is none.
    auto span(std::size_t count) const { return *this ? std::span<T>(from(this), count) : std::span<T>(); }

    /// The target of a reference that counts from `base` and not from itself. `kNone` has no meaning here.
    T* from(const void* base) const {
        return reinterpret_cast<T*>(reinterpret_cast<std::intptr_t>(base) + offset.get());
    }

    /// Points at `target`, which lies in the same block as this field or is null.
    void set(const T* target) {
        const auto distance = reinterpret_cast<std::intptr_t>(target) - reinterpret_cast<std::intptr_t>(this);
        offset = target ? static_cast<std::int32_t>(distance) : kNone;
    }
};
static_assert(sizeof(RelPtr<void>) == 4);

}  // namespace plim
