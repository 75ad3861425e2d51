// The process-wide table of named floats that holds the game's progress and its run-time tunables.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

namespace kesh {
class BitPacker;
class BitUnpacker;
template <typename T>
class StackArray;
}  // namespace kesh

namespace vorn {

/// Hears about a shared value. A listener removes itself from the value before it is destroyed.
class SharedValueListener {
public:
    virtual void sharedValueChanged() = 0;
    /// The value is being deleted and has already dropped this listener.
    virtual void sharedDisconnect() {}

protected:
    ~SharedValueListener() = default;
};

/// One named float. Names that begin with "*" are tunables, which are neither saved nor reset; all others are progress.
class SharedValue {
public:
    static constexpr std::size_t kMaxNameLength = 79;

    SharedValue() = default;
    SharedValue(const SharedValue&) = delete;
    SharedValue& operator=(const SharedValue&) = delete;

    /// Creates the value at 0 when it is absent. The name is cut to `kMaxNameLength`; null is the empty name.
    static SharedValue* findOrCreate(const char* name);
    static SharedValue* find(const char* name);
    /// Replaces the contents of `names`. Each name is valid while its value exists.
    static void getSharedNames(kesh::StackArray<const char*>* names);
    /// Disconnects and deletes every progress value.
    static void resetTable();

    /// The save-game form: progress values only.
    static void saveTable(kesh::BitPacker* packer);
    /// Sets the values that the stream holds, telling their listeners, and leaves the others alone.
    static void loadTable(kesh::BitUnpacker* unpacker);
    /// The file form: every value.
    static void saveTable(std::FILE* file);
    /// Zeroes every value, sets those that the file holds, then tells every listener.
    static void loadTable(std::FILE* file);

    /// Stores `newValue` and tells the listeners, whether or not it differs.
    void set(float newValue);

    void addListener(SharedValueListener* listener);
    /// Removes every occurrence.
    void removeListener(SharedValueListener* listener);
    /// Tells the listeners in the order they were added. They may add and remove listeners meanwhile.
    void callListeners();
    void disconnectListeners();

    /// "<unknown>" for a value that is not in the table.
    const char* getName() const;

    /// Writing this directly tells nobody.
    float value = 0.0f;

private:
    std::vector<SharedValueListener*> listeners;  ///< null where one was removed during a call
    int callDepth = 0;
};

}  // namespace vorn
