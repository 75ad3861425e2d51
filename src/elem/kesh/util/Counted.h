// Intrusive reference counting.
#pragma once

#include <concepts>
#include <utility>

namespace kesh {

/// Base of objects, made with `new`, that the last `ref` to let go deletes.
class Counted {
public:
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    virtual ~Counted() = default;

    int getReferenceCount() const { return referenceCount; }

protected:
    Counted() = default;

private:
    template <class T>
    friend class ref;

    static void retain(const Counted* object) {
        if (object)
            ++object->referenceCount;
    }
    static void release(const Counted* object);

    mutable int referenceCount = 0;
};

/// A share in the ownership of a Counted object, or null.
template <class T>
class ref {
public:
    ref() = default;
    ref(T* object) : object(object) { Counted::retain(object); }
    ref(const ref& other) : ref(other.object) {}
    ref(ref&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    template <class U>
    requires std::convertible_to<U*, T*> ref(const ref<U>& other) : ref(other.get()) {}
    ~ref() { Counted::release(object); }

    ref& operator=(ref other) noexcept {
        std::swap(object, other.object);
        return *this;
    }
    void reset() { *this = ref(); }

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }
    bool operator==(const ref&) const = default;
    bool operator==(const T* other) const { return object == other; }

private:
    T* object = nullptr;
};

}  // namespace kesh
