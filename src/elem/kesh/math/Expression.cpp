/*
 * Runs a compiled program on a small stack of floats. expEval cuts the program into constants and
 * code and hands them, with the caller's spans, to a Machine that lives for that one run. Its loop
 * fetches and executes opcodes until an operation returns false, which is how both a normal end
 * and a failed check stop it. Stores write straight into the caller's outputs and variables, so
 * they outlast the run, while the stack does not.
 */
#include "elem/kesh/math/Expression.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/math/Truncate.h"

#include <algorithm>
#include <array>

namespace kesh {
namespace {

// Indexed by opcode, so the order must be that of ExpOp. The assertion below catches a missing
// name, but not two that are swapped.
constexpr std::array kMnemonics = {
    "END",        "ERR",        "LOAD_CONST",      "LOAD_INPUT", "LOAD_OUTPUT",     "LOAD_VAR",  "STORE_OUTPUT",
    "STORE_VAR",  "CTRL_JMP",   "CTRL_JZ",         "CTRL_JNZ",   "OP_ADD",          "OP_SUB",    "OP_MUL",
    "OP_DIV",     "OP_MOD",     "OP_CROSS",        "OP_NEG",     "OP_INCR",         "OP_DECR",   "OP_LT",
    "OP_LTE",     "OP_GT",      "OP_GTE",          "OP_EQ",      "OP_NE",           "OP_NOT",    "FUNC_ABS",
    "FUNC_CEIL",  "FUNC_CLAMP", "FUNC_DEG_TO_RAD", "FUNC_EXP",   "FUNC_FLOOR",      "FUNC_FMOD", "FUNC_LOG",
    "FUNC_LOG10", "FUNC_MAX",   "FUNC_MIN",        "FUNC_POW",   "FUNC_RAD_TO_DEG", "FUNC_RAND", "FUNC_RAND2",
    "FUNC_SIGN",  "FUNC_SQRT",  "FUNC_TRUNC",      "FUNC_COS",   "FUNC_SIN",        "FUNC_TAN",  "FUNC_ACOS",
    "FUNC_ASIN",  "FUNC_ATAN",  "FUNC_ATAN2",      "FUNC_COSD",  "FUNC_SIND",       "FUNC_TAND", "FUNC_ACOSD",
    "FUNC_ASIND", "FUNC_ATAND", "FUNC_ATAN2D",     "STACK_DUP",  "STACK_DROP"};
static_assert(kMnemonics.size() == static_cast<std::size_t>(ExpOp::Drop) + 1);

/// Each operation returns whether the program goes on.
class Machine {
public:
    Machine(std::span<const platform::Be<float>> constants, std::span<const std::uint8_t> code,
            std::span<const float> inputs, std::span<float> outputs, std::span<float> variables)
        : constants(constants), code(code), inputs(inputs), outputs(outputs), variables(variables) {}

    // The opcode is consumed before it executes, so an operation finds position at its operand
    // byte. Running off the end of the code stops the program as End does.
    void run() {
        while (position < code.size() && execute(static_cast<ExpOp>(code[position++]))) {
        }
    }

private:
    bool execute(ExpOp op);

    bool push(float value) {
        if (depth == kExpStackSize)
            return false;
        stack[depth++] = value;
        return true;
    }

    // Checks nothing: callers make sure of the depth first.
    float pop() { return stack[--depth]; }

    // Looks at the operand byte without consuming it; load and store step past it once the index
    // is known to be in range.
    bool hasIndexBelow(std::size_t count) const { return position < code.size() && code[position] < count; }

    bool load(const auto& values) { return hasIndexBelow(values.size()) && push(values[code[position++]]); }

    bool store(std::span<float> values) {
        if (depth < 1 || !hasIndexBelow(values.size()))
            return false;
        values[code[position++]] = pop();
        return true;
    }

    /// A jump to before the code wraps round to a position past its end.
    bool jumpIf(bool taken) {
        if (position >= code.size())
            return false;
        // The distance counts from the operand, so a jump by 1 goes where an untaken one does. The
        // cast makes backward jumps possible: with the operand at 12, the byte 0xF6 is -10 and
        // leads to 2.
        position += taken ? static_cast<std::int8_t>(code[position]) : 1;
        return true;
    }

    // A bool result becomes 1 or 0 here, which is how comparisons leave their answer on the stack.
    // The push finds room, since a pop went before it.
    bool unary(auto function) { return depth >= 1 && push(static_cast<float>(function(pop()))); }

    bool binary(auto function) {
        if (depth < 2)
            return false;
        // The top is the right operand: pushing 7, then 2, and subtracting gives 5.
        const float b = pop();
        return push(static_cast<float>(function(pop(), b)));
    }

    // Checks for all three operands, takes the value off the top and leaves low and high to
    // binary. The low limit is tested first, so with low 5 and high 2 the value 3 gives 5.
    bool clamp() {
        if (depth < 3)
            return false;
        const float x = pop();
        return binary([x](float low, float high) { return x <= low ? low : (x >= high ? high : x); });
    }

    bool drop() {
        if (depth < 1)
            return false;
        pop();
        return true;
    }

    std::span<const platform::Be<float>> constants;
    std::span<const std::uint8_t> code;
    std::span<const float> inputs;
    std::span<float> outputs;
    std::span<float> variables;
    // The next byte to read. A jump may leave it past the end, so each read of the code comes
    // after a comparison with its size.
    std::size_t position = 0;
    // Left uninitialised; only the entries below depth hold values.
    std::array<float, kExpStackSize> stack;
    int depth = 0;
};

bool Machine::execute(ExpOp op) {
    switch (op) {
        using enum ExpOp;
    case End:
    case Error: return false;
    case LoadConst: return load(constants);
    case LoadInput: return load(inputs);
    case LoadOutput: return load(outputs);
    case LoadVar: return load(variables);
    case StoreOutput: return store(outputs);
    case StoreVar: return store(variables);
    case Jump: return jumpIf(true);
    // The condition is popped whether or not the jump is taken.
    case JumpIfZero: return depth >= 1 && jumpIf(pop() == 0);
    case JumpIfNotZero: return depth >= 1 && jumpIf(pop() != 0);
    case Cross: return true;
    case Clamp: return clamp();
    case Duplicate: return depth >= 1 && push(stack[depth - 1]);
    case Drop: return drop();
    case Add: return binary([](float a, float b) { return a + b; });
    case Subtract: return binary([](float a, float b) { return a - b; });
    case Multiply: return binary([](float a, float b) { return a * b; });
    case Divide: return binary([](float a, float b) { return a / b; });
    // The result takes the sign of the dividend: -7 and 3 give -1.
    case Modulo: return binary([](float a, float b) { return std::fmod(a, b); });
    case Negate: return unary([](float x) { return -x; });
    case Increment: return unary([](float x) { return x + 1; });
    case Decrement: return unary([](float x) { return x - 1; });
    case Less: return binary([](float a, float b) { return a < b; });
    case LessOrEqual: return binary([](float a, float b) { return a <= b; });
    case Greater: return binary([](float a, float b) { return a > b; });
    case GreaterOrEqual: return binary([](float a, float b) { return a >= b; });
    case Equal: return binary([](float a, float b) { return a == b; });
    case NotEqual: return binary([](float a, float b) { return a != b; });
    case Not: return unary([](float x) { return x == 0; });
    case Abs: return unary([](float x) { return std::fabs(x); });
    case Ceil: return unary([](float x) { return std::ceil(x); });
    case DegToRad: return unary([](float x) { return degToRad(x); });
    case Exp: return unary([](float x) { return std::exp(x); });
    case Floor: return unary([](float x) { return std::floor(x); });
    case Fmod: return binary([](float a, float b) { return std::fmod(a, b); });
    case Log: return unary([](float x) { return std::log(x); });
    case Log10: return unary([](float x) { return std::log10(x); });
    case Max: return binary([](float a, float b) { return std::max(a, b); });
    case Min: return binary([](float a, float b) { return std::min(a, b); });
    case Pow: return binary([](float a, float b) { return std::pow(a, b); });
    case RadToDeg: return unary([](float x) { return radToDeg(x); });
    case Rand: return unary([](float x) { return rrand(x); });
    case Rand2: return binary([](float a, float b) { return rrand(a, b); });
    // Zero needs its own case, as copysign would make it 1 or -1.
    case Sign: return unary([](float x) { return x == 0 ? 0 : std::copysign(1.0f, x); });
    case Sqrt: return unary([](float x) { return safeSqrt(x); });
    case Trunc: return unary([](float x) { return truncateTo<int>(x); });
    case Cos: return unary([](float x) { return std::cos(x); });
    case Sin: return unary([](float x) { return std::sin(x); });
    case Tan: return unary([](float x) { return std::tan(x); });
    // Outside [-1, 1] acos and asin give NaN, and the program goes on with it.
    case Acos: return unary([](float x) { return std::acos(x); });
    case Asin: return unary([](float x) { return std::asin(x); });
    case Atan: return unary([](float x) { return std::atan(x); });
    case Atan2: return binary([](float a, float b) { return std::atan2(a, b); });
    case CosD: return unary([](float x) { return std::cos(degToRad(x)); });
    case SinD: return unary([](float x) { return std::sin(degToRad(x)); });
    case TanD: return unary([](float x) { return std::tan(degToRad(x)); });
    case AcosD: return unary([](float x) { return radToDeg(std::acos(x)); });
    case AsinD: return unary([](float x) { return radToDeg(std::asin(x)); });
    case AtanD: return unary([](float x) { return radToDeg(std::atan(x)); });
    case Atan2D: return binary([](float a, float b) { return radToDeg(std::atan2(a, b)); });
    }
    // Reached for a byte that is no opcode.
    return false;
}

}  // namespace

const char* expOpStr(ExpOp op) {
    const auto index = static_cast<std::size_t>(op);
    return index < kMnemonics.size() ? kMnemonics[index] : "<unknown>";
}

// The header's counts of variables, inputs and outputs are not consulted; the sizes of the spans
// bound each index.
void expEval(std::span<const std::uint8_t> program, std::span<const float> inputs, std::span<float> outputs,
             std::span<float> variables) {
    if (program.size() < kExpHeaderSize)
        return;
    // Nothing reads the constants until the check below has shown that the program extends past
    // their table. Two constants put the code at 4 + 8 = 12.
    const std::span constants(expConstantTable(program.data()), expConstantCount(program.data()));
    const std::size_t codeStart = kExpHeaderSize + constants.size_bytes();
    if (codeStart < program.size())
        Machine(constants, program.subspan(codeStart), inputs, outputs, variables).run();
}

}  // namespace kesh
