// A short list held in place.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

namespace kesh {

/// Up to `Capacity` plain values, in order. It never allocates: what does not fit is dropped.
template <typename T, std::size_t Capacity>
class FixedVector {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    constexpr FixedVector() = default;
    constexpr FixedVector(std::initializer_list<T> values) : FixedVector(values.begin(), values.end()) {}
    template <typename Iterator>
    constexpr FixedVector(Iterator first, Iterator last) {
        for (; first != last && !full(); ++first)
            push_back(*first);
    }

    static constexpr std::size_t capacity() { return Capacity; }
    constexpr std::size_t size() const { return count; }
    constexpr bool empty() const { return count == 0; }
    constexpr bool full() const { return count == Capacity; }

    constexpr T* data() { return items.data(); }
    constexpr const T* data() const { return items.data(); }
    constexpr T* begin() { return data(); }
    constexpr const T* begin() const { return data(); }
    constexpr T* end() { return data() + count; }
    constexpr const T* end() const { return data() + count; }
    constexpr T& operator[](std::size_t index) { return items[index]; }
    constexpr const T& operator[](std::size_t index) const { return items[index]; }
    constexpr const T& front() const { return items[0]; }
    constexpr const T& back() const { return items[count - 1]; }

    constexpr bool contains(const T& value) const { return std::find(begin(), end(), value) != end(); }

    /// False when the list is full.
    constexpr bool push_back(const T& value) {
        if (full())
            return false;
        items[count++] = value;
        return true;
    }

    constexpr void pop_back() { --count; }
    constexpr void clear() { count = 0; }

    /// Takes out the first occurrence of `value` and keeps the order of the rest. False when there is none.
    constexpr bool remove(const T& value) {
        T* const place = std::find(begin(), end(), value);
        if (place == end())
            return false;
        std::copy(place + 1, end(), place);
        --count;
        return true;
    }

    friend constexpr bool operator==(const FixedVector& a, const FixedVector& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::array<T, Capacity> items{};
    unsigned count = 0;
};

}  // namespace kesh
