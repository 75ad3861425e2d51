// The typed reader for the tables of a description.
#pragma once

#include "mkdisc/Error.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct lua_State;

namespace mkdisc {

/// How a T is read from a Value. Specialise it with `static T read(const Value&)` to make `as<T>()` work for a
/// type of your own, and for vectors of it.
template <class T>
struct Reader;

/// A Lua value that knows where in the description it came from, so that every refusal names the field:
/// "levels/hall.lua:12: mesh.faces[3][1]: expected a number, found a string". It must not outlive its binding's call.
///
///     spec.expectKeys({"name", "size", "wrap", "points"});
///     const auto name = spec["name"].as<std::string>();   // required
///     const int size = spec["size"].orElse(64);           // optional
///     const Wrap wrap = spec["wrap"].choice({{"repeat", Wrap::Repeat}, {"clamp", Wrap::Clamp}}, Wrap::Repeat);
///     const auto points = spec["points"].as<std::vector<kesh::Vec3f>>();
///     for (const Value& face : spec["faces"].items()) ...
///
/// `as` reads bool, integers (whole and in range), floats (finite), std::string, std::array, std::vector,
/// std::optional, vectors and quaternions as `{x, y, z}`, and colours as `{r, g, b}` with an optional alpha.
class Value {
public:
    /// The names of an enum's values.
    template <class E>
    using Names = std::initializer_list<std::pair<std::string_view, E>>;

    /// Nil.
    Value() = default;
    /// The value at a position of the Lua stack, called `name` in messages.
    Value(lua_State* lua, int stackIndex, std::string name);

    bool exists() const { return kind != Kind::Nil; }
    bool isBool() const { return kind == Kind::Boolean; }
    bool isNumber() const { return kind == Kind::Number; }
    bool isString() const { return kind == Kind::String; }
    bool isTable() const { return kind == Kind::Table; }
    bool isFunction() const { return kind == Kind::Function; }

    /// A field of a table; nil when it is absent. Nil counts as an empty table here and in the four that follow.
    Value operator[](std::string_view key) const;
    /// An element of a list, counted from 1 as in Lua.
    Value at(std::size_t position) const;
    /// The length of a list.
    std::size_t size() const;
    std::vector<Value> items() const;
    /// The fields with string keys, sorted by key.
    std::vector<std::pair<std::string, Value>> fields() const;

    /// Refuses a table with any other string key, which catches misspelt options.
    void expectKeys(std::initializer_list<std::string_view> known) const;

    template <class T>
    T as() const {
        return Reader<T>::read(*this);
    }

    template <class T>
    T orElse(T fallback) const {
        return exists() ? as<T>() : std::move(fallback);
    }
    std::string orElse(const char* fallback) const { return exists() ? text() : fallback; }

    /// Overwrites `target` when the value exists; for filling a struct that has its defaults.
    template <class T>
    void readInto(T& target) const {
        if (exists())
            target = as<T>();
    }

    /// A number from `lowest` to `highest`, both included.
    template <class T>
    T inRange(T lowest, T highest) const {
        const T value = as<T>();
        if (value < lowest || value > highest)
            fail("must be from ", +lowest, " to ", +highest, ", not ", +value);
        return value;
    }

    /// The enum value that a string names: `choice<Wrap>({{"repeat", Wrap::Repeat}, ...})`.
    template <class E>
    E choice(Names<E> names) const {
        const std::string wanted = text();
        std::string known;
        for (const auto& [name, value] : names) {
            if (name == wanted)
                return value;
            known.append(known.empty() ? "" : ", ").append(name);
        }
        fail("\"", wanted, "\" is not one of: ", known);
    }

    template <class E>
    E choice(Names<E> names, E fallback) const {
        return exists() ? choice(names) : fallback;
    }

    /// The bits that a list of strings names, together; 0 for nil.
    template <class E>
    std::uint32_t flags(Names<E> names) const {
        std::uint32_t bits = 0;
        for (const Value& item : items())
            bits |= static_cast<std::uint32_t>(item.choice(names));
        return bits;
    }

    /// Calls a function with numbers and gives its result. Several results come back as one list, so a colour
    /// may be returned as `r, g, b` or as `{r, g, b}`.
    Value call(std::initializer_list<double> arguments) const;

    /// Throws an Error that names this value; the reason is the arguments, streamed one after another.
    template <class... Pieces>
    [[noreturn]] void fail(const Pieces&... pieces) const {
        mkdisc::fail(path(), ": ", pieces...);
    }

    /// As in "mesh.faces[3]".
    std::string path() const;

    bool boolean() const;
    double number() const;
    std::int64_t integer(std::int64_t lowest, std::int64_t highest) const;
    const std::string& text() const;
    /// Reads a list of at least `required` and at most `out.size()` numbers; the rest of `out` is left alone.
    void numbers(std::span<float> out, std::size_t required) const;

private:
    enum class Kind { Nil, Boolean, Number, String, Table, Function, Other };
    struct Anchor;

    /// How a value is reached from its parent: by position when that is not 0, else by key.
    struct Place {
        std::shared_ptr<const Anchor> parent;
        std::string key;
        std::size_t position = 0;

        std::string path() const;
    };

    /// Takes the value off the top of the stack.
    Value(lua_State* lua, Place place);
    Value absentChild(std::string key, std::size_t position) const;
    void expect(Kind wanted) const;
    lua_State* push() const;

    Kind kind = Kind::Nil;
    double scalar = 0;
    std::string string;
    std::shared_ptr<const Anchor> anchor;  ///< holds a table or function
    Place place;
};

template <>
struct Reader<bool> {
    static bool read(const Value& value) { return value.boolean(); }
};

template <>
struct Reader<std::string> {
    static std::string read(const Value& value) { return value.text(); }
};

template <std::floating_point T>
struct Reader<T> {
    static T read(const Value& value) { return static_cast<T>(value.number()); }
};

template <std::integral T>
struct Reader<T> {
    static T read(const Value& value) {
        using Limits = std::numeric_limits<std::conditional_t<(sizeof(T) > 4), std::int32_t, T>>;
        return static_cast<T>(value.integer(std::is_signed_v<T> ? Limits::min() : 0, Limits::max()));
    }
};

template <class T>
struct Reader<std::optional<T>> {
    static std::optional<T> read(const Value& value) {
        return value.exists() ? std::optional<T>(value.as<T>()) : std::nullopt;
    }
};

template <class T>
struct Reader<std::vector<T>> {
    static std::vector<T> read(const Value& value) {
        if (!value.exists())
            value.fail("expected a table, found nothing");
        std::vector<T> elements;
        for (const Value& item : value.items())
            elements.push_back(item.as<T>());
        return elements;
    }
};

template <class T, std::size_t N>
struct Reader<std::array<T, N>> {
    static std::array<T, N> read(const Value& value) {
        if (value.size() != N)
            value.fail("expected a list of ", N, ", found ", value.size());
        std::array<T, N> elements{};
        for (std::size_t i = 0; i < N; ++i)
            elements[i] = value.at(i + 1).template as<T>();
        return elements;
    }
};

/// Vectors and quaternions.
template <class T>
requires std::same_as<decltype(T::x), float>
struct Reader<T> {
    static T read(const Value& value) {
        std::array<float, sizeof(T) / sizeof(float)> v{};
        value.numbers(v, v.size());
        T result{};
        result.x = v[0];
        result.y = v[1];
        if constexpr (v.size() > 2)
            result.z = v[2];
        if constexpr (v.size() > 3)
            result.w = v[3];
        return result;
    }
};

/// Colours with float channels; alpha is 1 unless given.
template <class T>
requires std::same_as<decltype(T::r), float>
struct Reader<T> {
    static T read(const Value& value) {
        std::array<float, 4> channels{0, 0, 0, 1};
        value.numbers(channels, 3);
        T result{};
        result.r = channels[0];
        result.g = channels[1];
        result.b = channels[2];
        if constexpr (requires { result.a; })
            result.a = channels[3];
        return result;
    }
};

}  // namespace mkdisc
