// Intrusive lists of every live mission of one type, for behaviours that look at the rest of their kind.
#pragma once

namespace game {

/// Derive `T` from `LinkedListMember<T>`: construction puts the object at the head of its type's list, destruction
/// takes it out, so the list holds every live `T`, newest first. Not copyable; main thread only.
template <class T>
class LinkedListMember {
public:
    LinkedListMember(const LinkedListMember&) = delete;
    LinkedListMember& operator=(const LinkedListMember&) = delete;

    /// The newest live member; null when none lives.
    static T* first() { return head ? static_cast<T*>(head) : nullptr; }
    static int count() { return members; }
    /// The next older member; null at the end.
    T* next() const { return nextMember ? static_cast<T*>(nextMember) : nullptr; }

protected:
    LinkedListMember() : nextMember(head) {
        if (head)
            head->previousMember = this;
        head = this;
        ++members;
    }

    ~LinkedListMember() {
        if (previousMember)
            previousMember->nextMember = nextMember;
        else
            head = nextMember;
        if (nextMember)
            nextMember->previousMember = previousMember;
        --members;
    }

private:
    static inline LinkedListMember* head = nullptr;
    static inline int members = 0;
    LinkedListMember* nextMember;
    LinkedListMember* previousMember = nullptr;
};

}  // namespace game
