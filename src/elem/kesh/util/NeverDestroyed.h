#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace kesh {

/// Holds a registry as a function static that outlives every static object that uses it:
///
///     static NeverDestroyed<Registry> s_registry;
///     return *s_registry;
template <class T>
class NeverDestroyed {
public:
    template <class... Args>
    explicit NeverDestroyed(Args&&... args) {
        ::new (static_cast<void*>(storage)) T(std::forward<Args>(args)...);
    }
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    T* operator->() { return std::launder(reinterpret_cast<T*>(storage)); }
    T& operator*() { return *operator->(); }

private:
    alignas(T) std::byte storage[sizeof(T)];
};

}  // namespace kesh
