// Pointers that turn null when their target dies. They allocate nothing: the pointers to one target form a chain.
#pragma once

#include <type_traits>

namespace kesh {

/// The untyped part of a WeakPtr: its place in its target's chain.
class WeakLink {
public:
    WeakLink(const WeakLink&) = delete;
    WeakLink& operator=(const WeakLink&) = delete;

protected:
    constexpr WeakLink() = default;
    ~WeakLink() { detach(); }

    /// Enters a chain at `slot`. The link must be detached.
    void attach(void* object, WeakLink*& slot) {
        target = object;
        next = slot;
        referrer = &slot;
        if (next)
            next->referrer = &next;
        slot = this;
    }

    void share(const WeakLink& other) {
        if (other.target)
            attach(other.target, other.next);
    }

    void detach() {
        if (!target)
            return;
        *referrer = next;
        if (next)
            next->referrer = referrer;
        target = nullptr;
    }

    void* target = nullptr;

private:
    friend class Weakable;

    mutable WeakLink* next = nullptr;
    mutable WeakLink** referrer = nullptr;  ///< the pointer in the chain that leads to this link
};

/// Base of anything that a WeakPtr may point at. A copy starts with no pointers to it.
class Weakable {
public:
    /// Nulls every weak pointer to this object. Destruction does so last of all; a destructor that runs other
    /// people's code calls it first, so that nobody finds the object half dead.
    void clearWeakPtrList() {
        for (WeakLink* link = firstWeakPtr; link; link = link->next)
            link->target = nullptr;
        firstWeakPtr = nullptr;
    }

protected:
    constexpr Weakable() = default;
    Weakable(const Weakable&) {}
    Weakable& operator=(const Weakable&) { return *this; }
    ~Weakable() { clearWeakPtrList(); }

private:
    template <class T>
    friend class WeakPtr;

    mutable WeakLink* firstWeakPtr = nullptr;
};

/// Reads like a `T*`. T derives from Weakable, and need be complete only where a raw pointer is assigned.
template <class T>
class WeakPtr : private WeakLink {
public:
    constexpr WeakPtr() = default;
    constexpr WeakPtr(decltype(nullptr)) {}
    WeakPtr(T* object) { bind(object); }
    WeakPtr(const WeakPtr& other) : WeakLink() { share(other); }

    WeakPtr& operator=(const WeakPtr& other) {
        if (this != &other) {
            detach();
            share(other);
        }
        return *this;
    }
    WeakPtr& operator=(T* object) {
        detach();
        bind(object);
        return *this;
    }
    WeakPtr& operator=(decltype(nullptr)) {
        detach();
        return *this;
    }
    void reset() { detach(); }

    T* get() const { return static_cast<T*>(target); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

private:
    void bind(T* object) {
        if (object)
            attach(const_cast<std::remove_const_t<T>*>(object), static_cast<const Weakable*>(object)->firstWeakPtr);
    }
};

}  // namespace kesh
