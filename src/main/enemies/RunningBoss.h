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
    static T* running() { return static_cast<T*>(current); }

protected:
    // The base is kept as it is: while it is made or destroyed the object is not yet, or no longer, a `T`.
    RunningBoss() { current = this; }
    ~RunningBoss() {
        if (current == this)
            current = nullptr;
    }

private:
    static inline RunningBoss* current = nullptr;
};

}  // namespace game
