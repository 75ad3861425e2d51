// Intrusive circular lists. A list never owns its elements, and an element leaves its list when it is destroyed.
#pragma once

#include <cstddef>
#include <iterator>

namespace kesh {

/// A node of a ring, or the head of one. A node is always in exactly one ring, at first one of its own.
class Circular {
public:
    constexpr Circular() = default;
    ~Circular() { removeNode(); }
    Circular(const Circular&) = delete;
    Circular& operator=(const Circular&) = delete;

    Circular* getNextNode() const { return nextNode; }
    Circular* getPrevNode() const { return prevNode; }
    bool isAlone() const { return nextNode == this; }

    /// Moves `node` out of its ring to just before this one; on a head, that appends.
    void insertPrev(Circular* node) {
        node->removeNode();
        prevNode->insertListNext(node);
    }

    /// Moves `node` out of its ring to just after this one; on a head, that prepends.
    void insertNext(Circular* node) {
        node->removeNode();
        insertListNext(node);
    }

    /// Splices the whole ring of `other` in after this node, `other` first.
    void insertListNext(Circular* other) {
        Circular* last = other->prevNode;
        last->nextNode = nextNode;
        nextNode->prevNode = last;
        nextNode = other;
        other->prevNode = this;
    }

    void removeNode() {
        prevNode->nextNode = nextNode;
        nextNode->prevNode = prevNode;
        nextNode = prevNode = this;
    }

    /// Walks the ring and dies at a link that is not mutual.
    void assertListOK() const;

private:
    Circular* nextNode = this;
    Circular* prevNode = this;
};

/// A node to hold as a member, for an object that is in several lists. It goes in a `CircularList<CircularLink<T>>`.
template <class T>
struct CircularLink : Circular {
    explicit CircularLink(T* owner) : owner(owner) {}

    T* const owner;
};

/// The head of a ring of T, which derives from Circular.
template <class T>
class CircularList {
public:
    /// Takes each successor in advance: a loop may remove or delete the element that it is at, but not the next one.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        Iterator() = default;
        explicit Iterator(Circular* node) : node(node), successor(node->getNextNode()) {}

        T& operator*() const { return static_cast<T&>(*node); }
        T* operator->() const { return static_cast<T*>(node); }
        Iterator& operator++() { return *this = Iterator(successor); }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return node == other.node; }

    private:
        Circular* node = nullptr;
        Circular* successor = nullptr;
    };

    constexpr CircularList() = default;
    ~CircularList() { clear(); }

    Iterator begin() const { return Iterator(head.getNextNode()); }
    Iterator end() const { return Iterator(&head); }
    bool empty() const { return head.isAlone(); }
    /// Walks the list.
    std::size_t size() const { return static_cast<std::size_t>(std::distance(begin(), end())); }

    /// These four give null where there is no such element.
    T* first() const { return element(head.getNextNode()); }
    T* last() const { return element(head.getPrevNode()); }
    T* after(const T& item) const { return element(static_cast<const Circular&>(item).getNextNode()); }
    T* before(const T& item) const { return element(static_cast<const Circular&>(item).getPrevNode()); }

    /// Both take the item out of whichever list it is in.
    void pushBack(T& item) { head.insertPrev(&item); }
    void pushFront(T& item) { head.insertNext(&item); }

    /// Leaves every element alone in a ring of its own.
    void clear() {
        while (!empty())
            head.getNextNode()->removeNode();
    }

private:
    T* element(Circular* node) const { return node == &head ? nullptr : static_cast<T*>(node); }

    mutable Circular head;
};

}  // namespace kesh
