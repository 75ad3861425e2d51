// The one running mission of a boss kind, through which its message handler and level hooks reach it.
#pragma once

namespace game {

/// Derive the boss mission `T` from `RunningBoss<T>`: the newest one made is the running one until it is destroyed.
/// A handler that finds none drops what it would have told the boss.
template <class T>
class RunningBoss {
public:
    RunningBoss(const RunningBoss&) = delete;
    RunningBoss& operator=(const RunningBoss&) = delete;

    /// Null while no mission of the kind lives.
    static T* running() { return current; }

protected:
    RunningBoss() { current = static_cast<T*>(this); }
    ~RunningBoss() {
        if (current == static_cast<T*>(this))
            current = nullptr;
    }

private:
    static inline T* current = nullptr;
};

}  // namespace game
