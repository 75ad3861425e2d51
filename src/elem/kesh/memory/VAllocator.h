// The interface through which data-driven code makes its objects, so that its owner decides where they live.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace kesh {

class VAllocator {
public:
    /// A block aligned for any object, or null when the allocator refuses.
    virtual void* allocate(std::size_t size) = 0;
    virtual void free(void* block) = 0;

protected:
    ~VAllocator() = default;
};

/// Allocates on whichever heap is current at each call.
class MallocAllocator final : public VAllocator {
public:
    void* allocate(std::size_t size) override;
    void free(void* block) override;
};

/// Allocates like MallocAllocator within a budget. All limited allocators draw on one running total, so the one with
/// the highest limit is the last to refuse.
class LimitedAllocator final : public VAllocator {
public:
    explicit LimitedAllocator(std::size_t limit) : limit(limit) {}

    void* allocate(std::size_t size) override;
    void free(void* block) override;

    std::size_t getLimit() const { return limit; }
    void setLimit(std::size_t bytes) { limit = bytes; }
    /// The usable size of every live block, plus 32 bytes each.
    static std::size_t getTotalAllocated() { return s_totalAllocated; }

private:
    static std::size_t s_totalAllocated;

    std::size_t limit;
};

/// Null when the allocator refuses.
template <class T, class... Args>
T* newObj(VAllocator& allocator, Args&&... args) {
    void* block = allocator.allocate(sizeof(T));
    return block ? ::new (block) T(std::forward<Args>(args)...) : nullptr;
}

/// `object` may be null, or point at any base that has a virtual destructor.
template <class T>
void deleteObj(VAllocator& allocator, T* object) {
    if (!object)
        return;
    void* block = object;
    if constexpr (std::is_polymorphic_v<T>)
        block = dynamic_cast<void*>(object);
    object->~T();
    allocator.free(block);
}

/// Room for `count` elements, none constructed; null when the allocator refuses.
template <class T>
T* allocArray(VAllocator& allocator, std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
        return nullptr;
    return static_cast<T*>(allocator.allocate(count * sizeof(T)));
}

/// `count` value-initialised elements; null when the allocator refuses.
template <class T>
T* newArray(VAllocator& allocator, std::size_t count) {
    T* array = allocArray<T>(allocator, count);
    if (array)
        std::uninitialized_value_construct_n(array, count);
    return array;
}

/// `count` is the one given to newArray. Null is ignored.
template <class T>
void deleteArray(VAllocator& allocator, T* array, std::size_t count) {
    if (!array)
        return;
    std::destroy_n(array, count);
    allocator.free(array);
}

struct AllocatorDeleter {
    template <class T>
    void operator()(T* object) const {
        deleteObj(*allocator, object);
    }

    VAllocator* allocator = nullptr;
};

/// Owns an object made on an allocator, which must outlive it.
template <class T>
using AllocatedPtr = std::unique_ptr<T, AllocatorDeleter>;

/// newObj with an owner; empty when the allocator refuses.
template <class T, class... Args>
AllocatedPtr<T> makeAllocated(VAllocator& allocator, Args&&... args) {
    return AllocatedPtr<T>(newObj<T>(allocator, std::forward<Args>(args)...), {&allocator});
}

}  // namespace kesh
