// The fixed vector functions of the math node.
#pragma once

#include "elem/kesh/math/Vec.h"

#include <span>

namespace kesh {

class MathExpr {
public:
    /// The values are stored; getFunctionName describes each. Up to Atan2 they work on each component apart.
    /// Orient and Direction give (pitch, 0, heading). A result that is one number goes into x.
    enum class Function : int {
        Add,
        Subtract,
        Multiply,
        Divide,
        Power,
        Inverse,
        InvSqrt,
        Sqrt,
        Sin,
        Cos,
        Tan,
        Asin,
        Acos,
        Atan,
        Atan2,
        Dot,
        Cross,
        Length,
        LengthSquared,
        Normalize,
        Distance,
        DistanceSquared,
        Angle,
        Orient,
        Direction,
        SinBetween,
        CosBetween
    };

    explicit MathExpr(Function function) : function(function) {}
    explicit MathExpr(int number) : function(static_cast<Function>(number)) {}

    /// Writes the first output, unless the function is unknown, and then sets to 0 every component of the outputs that
    /// is not finite. An input that is not given counts as zero.
    void eval(std::span<const Vec3f> inputs, std::span<Vec3f> outputs) const;

    /// "<unknown>" for a number that names no function.
    static const char* getFunctionName(int number);

private:
    Function function;
};

}  // namespace kesh
