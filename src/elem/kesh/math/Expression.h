// The stack machine that runs the compiled programs of expression nodes.
//
// A program is four counts of one byte each (constants, variables, inputs, outputs), the constants as big-endian
// floats, and then the code: an opcode, followed for loads, stores and jumps by one operand byte.
#pragma once

#include "platform/BigEndian.h"

#include <cstdint>
#include <span>

namespace kesh {

/// The values are stored. An operation pops its operands, the last of them from the top, and pushes its result.
/// A jump's operand is a signed distance from the operand itself. Clamp takes (low, high, value), Cross does nothing,
/// and names that end in D work in degrees.
enum class ExpOp : std::uint8_t {
    End,
    Error,
    LoadConst,
    LoadInput,
    LoadOutput,
    LoadVar,
    StoreOutput,
    StoreVar,
    Jump,
    JumpIfZero,
    JumpIfNotZero,
    Add,
    Subtract,
    Multiply,
    Divide,
    Modulo,
    Cross,
    Negate,
    Increment,
    Decrement,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Equal,
    NotEqual,
    Not,
    Abs,
    Ceil,
    Clamp,
    DegToRad,
    Exp,
    Floor,
    Fmod,
    Log,
    Log10,
    Max,
    Min,
    Pow,
    RadToDeg,
    Rand,
    Rand2,
    Sign,
    Sqrt,
    Trunc,
    Cos,
    Sin,
    Tan,
    Acos,
    Asin,
    Atan,
    Atan2,
    CosD,
    SinD,
    TanD,
    AcosD,
    AsinD,
    AtanD,
    Atan2D,
    Duplicate,
    Drop
};

inline constexpr int kExpHeaderSize = 4;
inline constexpr int kExpStackSize = 40;

constexpr bool expHasOperand(ExpOp op) {
    return op >= ExpOp::LoadConst && op <= ExpOp::JumpIfNotZero;
}
constexpr bool expIsJump(ExpOp op) {
    return op >= ExpOp::Jump && op <= ExpOp::JumpIfNotZero;
}
/// The mnemonic for listings; "<unknown>" for a byte that is no opcode.
const char* expOpStr(ExpOp op);

inline int expConstantCount(const std::uint8_t* program) {
    return program[0];
}
inline int expVariableCount(const std::uint8_t* program) {
    return program[1];
}
inline int expInputCount(const std::uint8_t* program) {
    return program[2];
}
inline int expOutputCount(const std::uint8_t* program) {
    return program[3];
}
inline const platform::Be<float>* expConstantTable(const std::uint8_t* program) {
    return reinterpret_cast<const platform::Be<float>*>(program + kExpHeaderSize);
}
inline const std::uint8_t* expCodeStream(const std::uint8_t* program) {
    return program + kExpHeaderSize + sizeof(float) * expConstantCount(program);
}

/// Runs a program to its End. It also stops, keeping what it has stored so far, at an unknown opcode, an index or a
/// jump out of range, and a stack that runs over or dry.
void expEval(std::span<const std::uint8_t> program, std::span<const float> inputs, std::span<float> outputs,
             std::span<float> variables);

}  // namespace kesh
