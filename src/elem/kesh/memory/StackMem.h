// The scratch stack, from which queries take their temporary lists without allocating. Main thread only.
#pragma once

#include <cstddef>
#include <new>
#include <span>
#include <type_traits>

namespace kesh {

/// Room for 16,384 pointers.
inline constexpr std::size_t kScratchStackSize = 16'384 * sizeof(void*);

/// Makes `buffer` the scratch stack, with no block open. Until then, and again after a call with null, a built-in
/// buffer of kScratchStackSize serves.
void stackAllocInitThread(void* buffer, std::size_t size);

/// A 32-byte aligned scratch block that lasts for a scope. Blocks close in reverse order of opening.
class StackMem {
public:
    /// May be granted less than `size`: see size().
    explicit StackMem(std::size_t size = 0);
    ~StackMem();
    StackMem(const StackMem&) = delete;
    StackMem& operator=(const StackMem&) = delete;

    /// Returns the size granted: `size` raised to a multiple of 32, cut to what is left of the stack.
    /// Only the innermost block may grow; for any other that is fatal.
    std::size_t resize(std::size_t size);

    void* data() const { return start; }
    std::size_t size() const { return static_cast<std::size_t>(end - start); }

private:
    StackMem* outer;
    std::byte* start;
    std::byte* end;
};

/// A growing list on the scratch stack. Fill it before opening another block or array.
template <class T>
class StackArray {
    static_assert(std::is_trivially_destructible_v<T>);

public:
    /// False, and the item is dropped, when the scratch stack is full.
    bool add(const T& item) {
        const std::size_t needed = (count + 1) * sizeof(T);
        if (needed > memory.size() && memory.resize(needed) < needed)
            return false;
        ::new (static_cast<void*>(data() + count)) T(item);
        ++count;
        return true;
    }

    void clear() {
        memory.resize(0);
        count = 0;
    }

    /// Keeps the first `newCount` items.
    void truncate(std::size_t newCount) { count = newCount < count ? newCount : count; }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* data() const { return static_cast<T*>(memory.data()); }
    T* begin() const { return data(); }
    T* end() const { return data() + count; }
    T& operator[](std::size_t index) const { return data()[index]; }
    std::span<T> items() const { return {data(), count}; }

private:
    StackMem memory;
    std::size_t count = 0;
};

}  // namespace kesh
