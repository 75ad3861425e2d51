/*
 * Looks up combiner functions by name and applies them to a list of float inputs. The caller keeps
 * an index and a result between calls: evalCombinerFunction reads both as the previous outcome,
 * has `combine` work out the next one, and writes both back. That memory lets a selection persist,
 * a sum grow and a tie stay with the input chosen before. Too few inputs, or a function that
 * yields no outcome, leave both values as they were.
 */
#include "elem/kesh/math/Combiner.h"

#include "elem/kesh/math/Truncate.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <string_view>

namespace kesh {
namespace {

using enum CombinerFunction;
using Inputs = std::span<const float>;

struct NamedFunction {
    std::string_view name;
    CombinerFunction function;
};

// Several spellings may share a function. The entries must stay in byte order, because
// getCombinerFunction searches by halves; a new name in the wrong place fails the assertion below.
constexpr NamedFunction kFunctionsByName[] = {
    {"!=", NotEqual},       {"<", Less},
    {"<=", LessOrEqual},    {"=", Equal},
    {"==", Equal},          {">", Greater},
    {">=", GreaterOrEqual}, {"and", And},
    {"elevator", Elevator}, {"equal", Equal},
    {"greater", Greater},   {"greaterorequal", GreaterOrEqual},
    {"less", Less},         {"lessorequal", LessOrEqual},
    {"max", Max},           {"min", Min},
    {"minus", Minus},       {"nand", Nand},
    {"nor", Nor},           {"not", Not},
    {"notequal", NotEqual}, {"or", Or},
    {"plus", Plus},         {"range", Range},
    {"select", Select},     {"selectsum", SelectSum},
    {"times", Times},       {"xnor", Xnor},
    {"xor", Xor},
};
static_assert(std::ranges::is_sorted(kFunctionsByName, {}, &NamedFunction::name));

// What a function yields, together with the input it is attributed to. Functions that single out
// no input pass on the previous index.
struct Outcome {
    float result;
    std::ptrdiff_t index;
};

constexpr float truth(bool condition) {
    return condition ? 1 : 0;
}
constexpr bool isTrue(float input) {
    return input != 0;
}
constexpr bool isFalse(float input) {
    return input == 0;
}

// Guards the functions that would otherwise read a missing input or, for Elevator, take a
// remainder by zero stops. The others define a value for an empty list: Plus gives 0, Times gives
// 1, And gives 1.
std::size_t fewestInputs(CombinerFunction function) {
    switch (function) {
    case Max:
    case Min:
    case Select:
    case SelectSum:
    case Range: return 1;
    case Elevator: return 2;
    default: return 0;
    }
}

float difference(Inputs inputs) {
    if (inputs.empty())
        return 0;
    // A single input is negated; {10, 3, 2} gives 10 - 3 - 2 = 5.
    return inputs.size() == 1 ? -inputs[0] : std::accumulate(inputs.begin() + 1, inputs.end(), inputs[0], std::minus());
}

// The search starts from the previous choice and replaces it just for a strictly better input, so
// ties do not make the index jump. For Max over {4, 7, 7}, a previous index of 2 stays 2, while 0
// moves to 1.
Outcome extreme(Inputs inputs, std::ptrdiff_t best, auto beats) {
    for (std::ptrdiff_t i = 0; i < std::ssize(inputs); ++i) {
        if (beats(inputs[i], inputs[best]))
            best = i;
    }
    return {inputs[best], best};
}

/// Names the first input that `matches`, or input 0 when there is none.
Outcome search(Inputs inputs, bool (*matches)(float), bool resultWhenFound) {
    const auto match = std::ranges::find_if(inputs, matches);
    const bool found = match != inputs.end();
    // One search serves four functions: And looks for a false input and gives 0 when it finds one,
    // Nand gives 1 for the same find, and Or and Nor look for a true input in the same way.
    return {truth(found == resultWhenFound), found ? match - inputs.begin() : 0};
}

Outcome firstTrue(Inputs inputs) {
    const Outcome found = search(inputs, isTrue, true);
    return isTrue(found.result) ? Outcome{inputs[found.index], found.index} : found;
}

Outcome chain(Inputs inputs, std::ptrdiff_t index, auto holds) {
    // Compares neighbours alone, so NotEqual accepts {1, 2, 1}. A failure names the right-hand
    // input of the first broken pair: Less over {1, 3, 2} gives 0 and index 2. Fewer than two
    // inputs always hold.
    const auto broken = std::ranges::adjacent_find(inputs, std::not_fn(holds));
    return broken == inputs.end() ? Outcome{1, index} : Outcome{0, broken - inputs.begin() + 1};
}

Outcome elevator(Inputs inputs, const Outcome& last) {
    std::ptrdiff_t called = 0;
    float strongest = 0;
    for (std::ptrdiff_t stop = 1; stop < std::ssize(inputs); ++stop) {
        // Stops are numbered from 1, since input 0 has a part of its own. An input must be
        // positive to call, and the lowest stop wins a tie.
        if (inputs[stop] > strongest) {
            strongest = inputs[stop];
            called = stop;
        }
    }
    if (called != 0)
        return {static_cast<float>(called), called};
    // With no stop calling, a positive input 0 gives the stop after the previous index, wrapping
    // round: with three stops, index 1 gives 2 and index 3 gives 1. The index itself is kept, so
    // repeating the call gives the same stop.
    if (inputs[0] > 0)
        return {static_cast<float>(last.index % (std::ssize(inputs) - 1) + 1), last.index};
    return last;
}

std::optional<Outcome> combine(CombinerFunction function, Inputs inputs, const Outcome& last, bool triggered) {
    const std::ptrdiff_t index = last.index;
    switch (function) {
    case None: break;
    case Plus: return Outcome{std::accumulate(inputs.begin(), inputs.end(), 0.0f), index};
    case Minus: return Outcome{difference(inputs), index};
    case Times: return Outcome{std::accumulate(inputs.begin(), inputs.end(), 1.0f, std::multiplies()), index};
    case Max: return extreme(inputs, index, std::greater());
    case Min: return extreme(inputs, index, std::less());
    case Or: return firstTrue(inputs);
    case And: return search(inputs, isFalse, false);
    // True for an odd number of true inputs, so three of them give 1.
    case Xor: return Outcome{truth(std::ranges::count_if(inputs, isTrue) % 2 == 1), index};
    case Not: return Outcome{truth(inputs.empty() || isFalse(inputs[0])), index};
    case Select: return Outcome{inputs[index], index};
    // Adds the selected input to the running result on a trigger and otherwise holds the sum; no
    // other function looks at `triggered`.
    case SelectSum: return Outcome{triggered ? last.result + inputs[index] : last.result, index};
    case Nand: return search(inputs, isFalse, true);
    case Nor: return search(inputs, isTrue, false);
    case Xnor: return Outcome{truth(std::ranges::count_if(inputs, isTrue) % 2 == 0), index};
    case Elevator: return elevator(inputs, last);
    case Equal: return chain(inputs, index, std::equal_to());
    case NotEqual: return chain(inputs, index, std::not_equal_to());
    case Greater: return chain(inputs, index, std::greater());
    case GreaterOrEqual: return chain(inputs, index, std::greater_equal());
    case Less: return chain(inputs, index, std::less());
    case LessOrEqual: return chain(inputs, index, std::less_equal());
    case Range: return Outcome{std::ranges::max(inputs) - std::ranges::min(inputs), index};
    }
    return std::nullopt;
}

}  // namespace

CombinerFunction getCombinerFunction(const char* name) {
    // The search gives the first entry not less than the name, which may be a different one, hence
    // the comparison after it. Case matters, an unknown name gives None, and `name` must not be
    // null.
    const auto entry = std::ranges::lower_bound(kFunctionsByName, std::string_view(name), {}, &NamedFunction::name);
    return entry != std::end(kFunctionsByName) && entry->name == name ? entry->function : None;
}

void evalCombinerFunction(CombinerFunction function, std::span<const float> inputs, float* index, float* result,
                          bool triggered) {
    if (inputs.size() < fewestInputs(function))
        return;
    // With inputs present, an index outside the list is brought to its nearest end: 5 with three
    // inputs becomes 2, and a negative one becomes 0.
    const auto wanted = truncateTo<std::ptrdiff_t>(*index);
    const Outcome last{*result, wanted <= 0 ? 0 : std::min(wanted, std::ssize(inputs) - 1)};
    if (const auto outcome = combine(function, inputs, last, triggered)) {
        *result = outcome->result;
        *index = static_cast<float>(outcome->index);
    }
}

}  // namespace kesh
