// Named integer tunables, which the debug menus list and scripts set by name.
#pragma once

namespace kesh {

/// Whether the debug menus list an option.
enum class DebugOptionShowBuild { Hidden = 0, Shown = 1 };

/// The one record behind all the declarations of a name. It lives as long as the program.
struct DebugOptionShared {
    using Callback = void (*)(int value);

    /// Stores the value, in range or not, and calls the callback.
    void set(int newValue);
    /// A value outside the new range is set to its minimum.
    void setRange(int newMinimum, int newMaximum);
    void setEnum(const char* const* names) { valueNames = names; }
    /// Both step the value round its range and call the callback.
    DebugOptionShared& operator++();
    DebugOptionShared& operator--();

    const char* name = nullptr;
    int value = 0;
    int minimum = 0;
    int maximum = 0;  ///< exclusive
    Callback onChange = nullptr;
    const char* const* valueNames = nullptr;  ///< indexed by value; null unless the option is an enumeration
    bool hidden = true;
};

/// Declares an option, usually as a static object. Names are not copied. Where a name is declared twice the last
/// declaration with a range wins; none calls the callback. A program has room for kMaxOptions names.
class DebugOption {
public:
    using Callback = DebugOptionShared::Callback;
    static constexpr int kMaxOptions = 200;

    /// Joins the option of that name without changing it.
    explicit DebugOption(const char* name);
    /// `maximum` is exclusive: an on/off option has the range 0, 2.
    DebugOption(const char* name, int value, int minimum, int maximum, Callback onChange = nullptr);
    DebugOption(const char* name, int value, int minimum, int maximum, DebugOptionShowBuild show,
                Callback onChange = nullptr);
    DebugOption(const char* name, int value, int minimum, int maximum, const char* const* valueNames,
                Callback onChange);
    DebugOption(const char* name, int value, int minimum, int maximum, const char* const* valueNames,
                DebugOptionShowBuild show, Callback onChange = nullptr);

    int get() const { return shared->value; }
    explicit operator bool() const { return get() != 0; }
    void set(int value) { shared->set(value); }
    bool isHidden() const { return shared->hidden; }
    DebugOptionShared* operator->() const { return shared; }

    /// Null for a name that was never declared.
    static DebugOptionShared* findShared(const char* name);
    static int getSharedCount();
    /// The records in byte order of their names; null for an index outside the count.
    static DebugOptionShared* getShared(int index);

private:
    DebugOptionShared* shared;
};

}  // namespace kesh
