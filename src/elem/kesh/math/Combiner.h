// The functions that a combiner node applies to its row of inputs.
#pragma once

#include <span>

namespace kesh {

/// The values are stored. The logical functions take any input but 0 as true. Where a function names no input below,
/// the index is only brought into range.
enum class CombinerFunction : int {
    None,
    Plus,
    Minus,  ///< the first input less the others; a lone input negated
    Times,
    Max,  ///< names the input taken; among equals, the one already named
    Min,
    Or,   ///< gives and names the first true input
    And,  ///< names the first false input
    Xor,
    Not,        ///< of the first input
    Select,     ///< the input named
    SelectSum,  ///< adds the input named to the result, when triggered
    Nand,       ///< names the first false input
    Nor,        ///< names the first true input
    Xnor,
    Elevator,  ///< the stop with the strongest call (inputs 1 and up), else, on input 0, the stop after the one named
    // These hold between each input and the next, or name the input at which they fail.
    Equal,
    NotEqual,
    Greater,
    GreaterOrEqual,
    Less,
    LessOrEqual,
    Range,  ///< the largest input less the smallest
};

/// The function of that authored name, such as "plus" or ">="; None when there is none.
CombinerFunction getCombinerFunction(const char* name);

/// `*index` names an input, coming in and going out; `*result` comes in as the last result. An unknown function, or
/// one that has too few inputs to mean anything, writes neither.
void evalCombinerFunction(CombinerFunction function, std::span<const float> inputs, float* index, float* result,
                          bool triggered);

}  // namespace kesh
