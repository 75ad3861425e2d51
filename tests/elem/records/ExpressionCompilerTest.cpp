/*
 * Compiles expression text to a byte program and a list of variable names, then checks the exact
 * bytes, the results of running programs and the error messages. The caller owns the input, output
 * and variable arrays that the evaluator works on, so their values survive from one run to the
 * next.
 */
#include "mkdisc/ExpressionCompiler.h"

#include "elem/kesh/math/Expression.h"
#include "mkdisc/Error.h"

#include <gmock/gmock.h>

namespace mkdisc {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string repeated(const std::string& text, int count) {
    return count == 0 ? "" : text + repeated(text, count - 1);
}

TEST(ExpressionCompiler, KeepsToTheLayout) {
    const CompiledExpression compiled = compileExpression("sum = input[1] + 2; output[0] = sum");
    EXPECT_THAT(compiled.program, ElementsAre(1, 1, 2, 1, 0x40, 0, 0, 0, 3, 1, 2, 0, 11, 7, 0, 5, 0, 6, 0, 0));
    EXPECT_THAT(compiled.variableNames, ElementsAre("sum"));
}

TEST(ExpressionCompiler, ProgramsComputeWhatTheTextSays) {
    // A remainder keeps the sign of its left operand, so -4 % 3 is -1, and times 5 gives -5.
    // Logical operators yield 0 or 1 whatever their operands, so the fourth sum is 1 + 1 + 0 + 1.
    const std::pair<const char*, float> cases[] = {
        {"output[0] = 1 + 2 * 3 - 4 / 2 - 1", 4},
        {"output[0] = -(1 + input[0]) % 3 * .5e1", -5},
        {"output[0] = (input[0] > 2 == 1) + (2 <= 1) + !0", 2},
        {"output[0] = (0 || input[0]) + (input[0] && 7) + (0 && 1) + (5 || 0 && 0)", 3},
        {"output[0] = input[0] < 0 ? 1 : input[0] < 5 ? 2 : 3", 2},
        {"output[0] = clamp(0, 2, input[0]) + pow(2, 3) + atan2d(1, 0) + sind(90)", 101},
        {"if (input[0] != 3) output[0] = 1; // not this\n else { $a = 4; output[0] = $a; }", 4},
        {"output[0] = 5; if (input[0]) { if (0) output[0] = 6; } else output[0] = 7;", 5},
        {"n = n + 1; output[0] = output[0] + n;", 3},
    };
    for (const auto& [source, expected] : cases) {
        const Bytes program = compileExpression(source).program;
        const float input = 3;
        float output = 0, variable = 0;
        // The last case needs both runs: n becomes 1 and then 2, taking the output from 0 to 1 to
        // 3.
        for (int run = 0; run < 2; ++run)
            kesh::expEval(program, {&input, 1}, {&output, 1}, {&variable, 1});
        EXPECT_NEAR(output, expected, 1e-4) << source;
    }
}

TEST(ExpressionCompiler, SaysWhatIsWrong) {
    // Two sources are built by repetition to exceed compiler limits: 40 nested parentheses, and 32
    // assignments in one if body.
    const std::pair<std::string, const char*> cases[] = {
        {"x = 1;\ny = (2;", "line 2 of the expression: expected \")\", found \";\""},
        {"{ x = 1;", "expected a statement before the end"},
        {"x = cosh(1)", "no function \"cosh\""},
        {"x = min(1)", "takes 2 arguments, not 1"},
        {"x = y", "reads \"y\" but never sets it"},
        {"input[0] = 1", "cannot be set"},
        {"output[255] = 1", "below 255"},
        {"x = " + repeated("1 + (", 40) + "1" + repeated(")", 40), "too deeply"},
        {"if (1) {" + repeated("x = 1;", 32) + "}", "too long"},
    };
    for (const auto& test : cases)
        EXPECT_THAT([&] { compileExpression(test.first); }, testing::ThrowsMessage<Error>(HasSubstr(test.second)));
}

}  // namespace
}  // namespace mkdisc
