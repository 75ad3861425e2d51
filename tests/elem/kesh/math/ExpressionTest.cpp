/*
 * Runs small byte programs through expEval, and named or numbered functions through the combiner
 * and MathExpr. Outputs start at kUntouched, so a function that writes nothing can be told from
 * one that writes 0. The expression tests build code from opcodes and operand bytes, and run puts
 * the header in front. Bad programs, unknown names and empty input lists have to end without
 * storing a result.
 */
#include "elem/kesh/math/Expression.h"

#include "elem/kesh/math/Combiner.h"
#include "elem/kesh/math/MathExpr.h"
#include "support/Near.h"

#include <vector>

namespace kesh {
namespace {

using support::near;

constexpr float kUntouched = 99;

/// Runs code that has the constant 2.5, one variable, one output and the given inputs.
float run(std::vector<std::uint8_t> code, const std::vector<float>& inputs = {}) {
    // The third byte is the number of inputs, and the last four are 2.5 as a big-endian float,
    // 0x40200000.
    code.insert(code.begin(), {1, 1, static_cast<std::uint8_t>(inputs.size()), 1, 0x40, 0x20, 0, 0});
    // Giving back spare capacity lets a memory checker notice a read past the last byte.
    code.shrink_to_fit();
    float output = kUntouched, variable = 0;
    expEval(code, inputs, {&output, 1}, {&variable, 1});
    return output;
}

TEST(Expression, EachStoredOpcodeComputesItsFunction) {
    // Operands are pushed in order, so the last one is on top of the stack. For the clamp, opcode
    // 29, they are the lower limit, the upper limit and the value. Some results are special: the
    // square root 43 hands back a negative operand as it is, and 44 turns NaN into 0.
    const struct {
        std::uint8_t code;
        std::vector<float> operands;
        float result;
    } cases[] = {
        {11, {7, 2}, 9},
        {12, {7, 2}, 5},
        {13, {7, 2}, 14},
        {14, {7, 2}, 3.5f},
        {15, {-7, 2}, -1},
        {16, {7, 2}, 2},
        {17, {7}, -7},
        {18, {7}, 8},
        {19, {7}, 6},
        {20, {2, 2}, 0},
        {20, {1, 2}, 1},
        {21, {2, 2}, 1},
        {22, {3, 2}, 1},
        {22, {2, 2}, 0},
        {23, {2, 2}, 1},
        {24, {2, 2}, 1},
        {25, {NAN, NAN}, 1},
        {26, {0}, 1},
        {27, {-3}, 3},
        {28, {1.2f}, 2},
        {29, {0, 1, 2}, 1},
        {29, {0, 1, -2}, 0},
        {29, {0, 1, 0.5f}, 0.5f},
        {30, {180}, kPi},
        {31, {1}, 2.71828f},
        {32, {-1.2f}, -2},
        {33, {7, 4}, 3},
        {34, {2.71828f}, 1},
        {35, {100}, 2},
        {36, {1, 2}, 2},
        {37, {1, 2}, 1},
        {38, {2, 3}, 8},
        {39, {kPi}, 180},
        {40, {0}, 0},
        {41, {4, 4}, 4},
        {42, {-3}, -1},
        {42, {0}, 0},
        {43, {9}, 3},
        {43, {-9}, -9},
        {44, {-1.7f}, -1},
        {44, {NAN}, 0},
        {45, {kPi}, -1},
        {46, {kHalfPi}, 1},
        {47, {kPi / 4}, 1},
        {48, {-1}, kPi},
        {49, {1}, kHalfPi},
        {50, {1}, kPi / 4},
        {51, {1, 0}, kHalfPi},
        {52, {60}, 0.5f},
        {53, {30}, 0.5f},
        {54, {45}, 1},
        {55, {0.5f}, 60},
        {56, {0.5f}, 30},
        {57, {1}, 45},
        {58, {1, 0}, 90},
        {59, {4}, 4},
        {60, {4, 5}, 4},
    };
    for (const auto& [opcode, operands, result] : cases) {
        std::vector<std::uint8_t> code;
        for (std::uint8_t i = 0; i < operands.size(); ++i)
            code.insert(code.end(), {3, i});
        // After the opcode, 6 stores the top of the stack in output 0, and the final 0 ends the
        // program.
        code.insert(code.end(), {opcode, 6, 0, 0});
        EXPECT_NEAR(run(code, operands), result, 1e-4) << expOpStr(ExpOp{opcode});
    }
    EXPECT_STREQ(expOpStr(ExpOp{29}), "FUNC_CLAMP");
    EXPECT_STREQ(expOpStr(ExpOp{61}), "<unknown>");
}

TEST(Expression, JumpsCountFromTheirOperand) {
    // v = input; do { output += 2.5; } while (--v);
    EXPECT_EQ(run({3, 0, 7, 0, 4, 0, 2, 0, 11, 6, 0, 5, 0, 19, 59, 7, 0, 10, 0x100 - 14, 0}, {4}), kUntouched + 10);
    // Opcode 9 jumps when the value is zero: its operand is at index 3, and 3 + 2 = 5 skips the 0
    // that would end the program.
    EXPECT_EQ(run({3, 0, 9, 2, 0, 2, 0, 6, 0, 0}, {0}), 2.5f);
    EXPECT_EQ(run({3, 0, 9, 2, 0, 2, 0, 6, 0, 0}, {1}), kUntouched);
}

TEST(Expression, ABadProgramStops) {
    // These cover unknown opcodes, indexes past the single constant, variable or output,
    // operations with too few values on the stack, and jumps that leave the code. The last one
    // jumps back to its start and pushes a value on each pass, so it ends only because the stack
    // fills up.
    const std::vector<std::uint8_t> faults[] = {
        {1},
        {61},
        {2, 1},
        {3, 0},
        {4, 1},
        {5, 1},
        {2, 0, 6, 1},
        {2, 0, 7, 1},
        {6, 0},
        {2, 0, 11},
        {17},
        {2, 0, 59, 29},
        {59},
        {60},
        {9, 1},
        {8, 0},
        {8, 100},
        {8, 0x100 - 100},
        {2, 0, 8, 0x100 - 3},
    };
    for (std::vector<std::uint8_t> code : faults) {
        // This tail would store 2.5 if the program went on after the fault, so an untouched output
        // proves that it stopped.
        code.insert(code.end(), {2, 0, 6, 0, 0});
        EXPECT_EQ(run(code), kUntouched) << testing::PrintToString(code);
    }
    EXPECT_EQ(run({2, 0, 6}), kUntouched);
    // A program may end without a closing 0, but the store one line up lacks its operand and does
    // nothing.
    EXPECT_EQ(run({2, 0, 6, 0}), 2.5f);

    // The stack holds 40 values: the 41st push stops the program before it stores anything.
    for (const int loads : {40, 41}) {
        std::vector<std::uint8_t> code;
        for (int i = 0; i < loads; ++i)
            code.insert(code.end(), {2, 0});
        code.insert(code.end(), {6, 0, 0});
        EXPECT_EQ(run(code), loads == 40 ? 2.5f : kUntouched) << loads << " values";
    }
}

TEST(Combiner, GivesAResultAndNamesAnInput) {
    // The index goes in as a float and comes back naming an input. It is truncated and clamped to
    // the list: 7.5 becomes 2 for three inputs, 1.9 becomes 1, and NaN or a negative value becomes
    // 0. Functions that choose an input replace it, but "max" keeps an index that already names
    // one of several equal maxima. For comparisons that fail, it names the first input that breaks
    // the chain.
    const struct {
        const char* name;
        std::vector<float> inputs;
        float index, result, indexAfter;
    } cases[] = {
        {"plus", {1, 2, 4}, 7.5f, 7, 2},
        {"plus", {}, -3, 0, 0},
        {"minus", {9, 2, 3}, 1.9f, 4, 1},
        {"minus", {9}, NAN, -9, 0},
        {"times", {2, 3}, 0, 6, 0},
        {"times", {}, 0, 1, 0},
        {"max", {3, 5, 5}, 0, 5, 1},
        {"max", {3, 5, 5}, 2, 5, 2},
        {"min", {3, 1, 5}, 2, 1, 1},
        {"or", {0, 0, 2.5f}, 0, 2.5f, 2},
        {"or", {0, 0}, 1, 0, 0},
        {"and", {1, 0, 1}, 0, 0, 1},
        {"and", {1, -1}, 1, 1, 0},
        {"xor", {1, 2, 3}, 1, 1, 1},
        {"xnor", {1, 0, 3}, 1, 1, 1},
        {"not", {0, 1}, 0, 1, 0},
        {"not", {2}, 0, 0, 0},
        {"select", {4, 5, 6}, 1, 5, 1},
        {"selectsum", {4, 5}, 1, kUntouched, 1},
        {"nand", {1, 0}, 0, 1, 1},
        {"nand", {}, 0, 0, 0},
        {"nor", {0, 3}, 0, 0, 1},
        {"nor", {0, 0}, 1, 1, 0},
        {"elevator", {1, 0, 0}, 2, 1, 2},
        {"elevator", {0, 0, 0.3f, 0.7f}, 0, 3, 3},
        {"elevator", {0, 0, 0}, 1, kUntouched, 1},
        {"==", {2, 2, 3}, 0, 0, 2},
        {"equal", {2}, 0, 1, 0},
        {"!=", {1, 2, 1}, 1, 1, 1},
        {">", {3, 2, 2}, 0, 0, 2},
        {">=", {3, 2, 2}, 0, 1, 0},
        {"<", {1, 1}, 0, 0, 1},
        {"lessorequal", {1, 1, 2}, 0, 1, 0},
        {"range", {4, -1, 2}, 0, 5, 0},
        // These write nothing.
        {"sum", {1, 2}, 7, kUntouched, 7},
        {"elevator", {1}, 7, kUntouched, 7},
        {"max", {}, 7, kUntouched, 7},
        {"select", {}, 7, kUntouched, 7},
        {"range", {}, 7, kUntouched, 7},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name + testing::PrintToString(test.inputs));
        float index = test.index, result = kUntouched;
        evalCombinerFunction(getCombinerFunction(test.name), test.inputs, &index, &result, false);
        EXPECT_EQ(result, test.result);
        EXPECT_EQ(index, test.indexAfter);
    }
}

TEST(Combiner, SelectSumAddsWhenTriggered) {
    float index = 1, result = 10;
    // Input 1 is added to the result already there: 10 + 5 = 15. The same function without the
    // trigger leaves the result alone.
    evalCombinerFunction(CombinerFunction{11}, std::array{4.0f, 5.0f}, &index, &result, true);
    EXPECT_EQ(result, 15);
}

TEST(MathExpr, ComputesEachFunctionAndClearsWhatIsNotFinite) {
    // Functions that yield a single number put it in x and clear y and z. Division by zero, the
    // root of a negative power base and the arcsine of 2 come out as 0, yet function 7 returns -9
    // unchanged.
    const struct {
        int number;
        Vec3f a, b, result;
    } cases[] = {
        {0, {1, 2, 3}, {1, 1, 1}, {2, 3, 4}},
        {1, {1, 2, 3}, {1, 1, 1}, {0, 1, 2}},
        {2, {1, 2, 3}, {2, 3, 4}, {2, 6, 12}},
        {3, {1, 6, 3}, {0, 2, 4}, {0, 3, 0.75f}},
        {4, {2, 9, -1}, {3, 0.5f, 0.5f}, {8, 3, 0}},
        {5, {0, 2, 4}, {}, {0, 0.5f, 0.25f}},
        {6, {4, 0, -1}, {}, {0.5f, 0, 0}},
        {7, {4, 0, -9}, {}, {2, 0, -9}},
        {8, {kHalfPi, 0, 0}, {}, {1, 0, 0}},
        {9, {kPi, 0, 0}, {}, {-1, 1, 1}},
        {10, {kPi / 4, 0, 0}, {}, {1, 0, 0}},
        {11, {1, 2, 0}, {}, {kHalfPi, 0, 0}},
        {12, {-1, 2, 1}, {}, {kPi, 0, 0}},
        {13, {1, 0, 0}, {}, {kPi / 4, 0, 0}},
        {14, {1, 0, 0}, {0, -1, 1}, {kHalfPi, kPi, 0}},
        {15, {1, 2, 3}, {4, 5, 6}, {32, 0, 0}},
        {16, {1, 0, 0}, {0, 2, 0}, {0, 0, 2}},
        {17, {0, 3, 4}, {}, {5, 0, 0}},
        {18, {0, 3, 4}, {}, {25, 0, 0}},
        {19, {0, 3, 4}, {}, {0, 0.6f, 0.8f}},
        {20, {1, 3, 4}, {1, 0, 0}, {5, 0, 0}},
        {21, {1, 3, 4}, {1, 0, 0}, {25, 0, 0}},
        {22, {2, 0, 0}, {3, 3, 0}, {kPi / 4, 0, 0}},
        {22, {1, 0, 0}, {}, {}},
        {23, {-1, 0, 1}, {}, {kPi / 4, 0, kHalfPi}},
        {24, {1, 1, 1}, {2, 1, 1}, {0, 0, -kHalfPi}},
        {25, {2, 0, 0}, {3, 4, 0}, {0.8f, 0, 0}},
        {26, {2, 0, 0}, {3, 4, 0}, {0.6f, 0, 0}},
        {27, {1, 1, 1}, {1, 1, 1}, {kUntouched, 0, kUntouched}},
    };
    for (const auto& [number, a, b, result] : cases) {
        // The infinite y matters for number 27, which computes nothing: x and z stay untouched,
        // but y is still cleared to 0.
        Vec3f output(kUntouched, INFINITY, kUntouched);
        MathExpr(number).eval(std::array{a, b}, {&output, 1});
        EXPECT_TRUE(near(output, result)) << MathExpr::getFunctionName(number);
    }
    EXPECT_STREQ(MathExpr::getFunctionName(16), "cross(in0, in1) -> out0");
    EXPECT_STREQ(MathExpr::getFunctionName(-1), "<unknown>");
}

}  // namespace
}  // namespace kesh
