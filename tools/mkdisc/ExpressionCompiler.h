// Compiles the text of an expression node into a program for kesh::expEval.
//
//     total = total + input[0];            // any other name is a variable, 0 at first and kept between runs
//     if (total > 10 && !input[1]) { total = 0; output[1] = 1; } else output[1] = 0;
//     output[0] = total > 5 ? clamp(0, 1, sind(total * 9)) : 0;
//
// Operators and their precedence are those of C. The functions are the machine's, in lower case: abs, clamp(low, high,
// x), deg_to_rad, pow, rand(high), rand2(low, high), sin, sind, atan2 and so on.
#pragma once

#include "mkdisc/RecordBuilder.h"

#include <string>
#include <string_view>
#include <vector>

namespace mkdisc {

struct CompiledExpression {
    Bytes program;
    int inputCount = 0;  ///< one more than the highest index used
    int outputCount = 0;
    std::vector<std::string> variableNames;  ///< by index
};

/// An Error names the line of the text and what is wrong there.
CompiledExpression compileExpression(std::string_view source);

}  // namespace mkdisc
