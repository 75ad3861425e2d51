/*
 * Evaluates one of a fixed set of vector functions on up to two inputs. The stored number selects
 * a case in apply, whose helpers work on each component or put a single number into x. Division by
 * zero and most arguments outside a function's domain yield infinity or NaN there, since eval ends
 * by setting such components to 0.
 */
#include "elem/kesh/math/MathExpr.h"

#include <array>
#include <optional>

namespace kesh {
namespace {

// Indexed by the value of Function, so the order must match the enum. The assertion below compares
// only the count and would not notice two swapped entries.
constexpr std::array kFunctionNames = {
    "in0 + in1 -> out0",
    "in0 - in1 -> out0",
    "in0 * in1 -> out0",
    "in0 / in1 -> out0",
    "in0 ^ in1 -> out0",
    "inverse(in0) -> out0",
    "invsqrt(in0) -> out0",
    "sqrt(in0) -> out0",
    "sin(in0) -> out0",
    "cos(in0) -> out0",
    "tan(in0) -> out0",
    "asin(in0) -> out0",
    "acos(in0) -> out0",
    "atan(in0) -> out0",
    "atan2(in0, in1) -> out0",
    "dot(in0, in1) -> out0.x",
    "cross(in0, in1) -> out0",
    "length(in0) -> out0.x",
    "lengthSquared(in0) -> out0.x",
    "in0 / length(in0) -> out0",
    "dist(in0, in1) -> out0.x",
    "distSquared(in0, in1) -> out0.x",
    "angle(in0, in1) -> out0.x",
    "orient(in0) -> out0",
    "direction(in0, in1) -> out0",
    "sin(in0, in1) -> out0.x",
    "cos(in0, in1) -> out0.x",
};
static_assert(kFunctionNames.size() == static_cast<std::size_t>(MathExpr::Function::CosBetween) + 1);

Vec3f eachComponent(const Vec3f& a, auto function) {
    return {function(a.x), function(a.y), function(a.z)};
}

Vec3f eachComponent(const Vec3f& a, const Vec3f& b, auto function) {
    return {function(a.x, b.x), function(a.y, b.y), function(a.z, b.z)};
}

Vec3f scalar(float value) {
    return {value, 0, 0};
}

// A zero vector makes this 0 / 0. The NaN passes through safeAcos as well, and eval turns it into
// 0.
float cosineBetween(const Vec3f& a, const Vec3f& b) {
    return dot(a, b) / std::sqrt(a.lengthSquared() * b.lengthSquared());
}

// Pitch rises towards +Z and heading turns about Z from +Y: (0, 1, 0) gives zero for both, and
// (-1, 0, 0) gives a heading of pi / 2.
Vec3f orient(const Vec3f& v) {
    return {safeAsin(v.z / v.length()), 0, std::atan2(-v.x, v.y)};
}

std::optional<Vec3f> apply(MathExpr::Function function, const Vec3f& a, const Vec3f& b) {
    switch (function) {
        using enum MathExpr::Function;
    case Add: return a + b;
    case Subtract: return a - b;
    case Multiply: return componentProduct(a, b);
    case Divide: return eachComponent(a, b, [](float x, float y) { return x / y; });
    case Power: return eachComponent(a, b, [](float x, float y) { return std::pow(x, y); });
    case Inverse: return eachComponent(a, [](float x) { return 1 / x; });
    case InvSqrt: return eachComponent(a, invSqrt);
    // safeSqrt hands a negative component back, so -4 stays -4, while InvSqrt of -4 is NaN and
    // ends as 0.
    case Sqrt: return eachComponent(a, safeSqrt);
    case Sin: return eachComponent(a, [](float x) { return std::sin(x); });
    case Cos: return eachComponent(a, [](float x) { return std::cos(x); });
    case Tan: return eachComponent(a, [](float x) { return std::tan(x); });
    case Asin: return eachComponent(a, [](float x) { return std::asin(x); });
    case Acos: return eachComponent(a, [](float x) { return std::acos(x); });
    case Atan: return eachComponent(a, [](float x) { return std::atan(x); });
    case Atan2: return eachComponent(a, b, [](float y, float x) { return std::atan2(y, x); });
    case Dot: return scalar(dot(a, b));
    case Cross: return cross(a, b);
    case Length: return scalar(a.length());
    case LengthSquared: return scalar(a.lengthSquared());
    case Normalize: return a.normalized();
    case Distance: return scalar(distance(a, b));
    case DistanceSquared: return scalar(distanceSquared(a, b));
    case Angle: return scalar(safeAcos(cosineBetween(a, b)));
    case Orient: return orient(a);
    case Direction: return orient(b - a);
    case SinBetween: return scalar(std::sqrt(1 - square(dot(a, b)) / (a.lengthSquared() * b.lengthSquared())));
    case CosBetween: return scalar(cosineBetween(a, b));
    }
    // Reached for a number outside the enum, which the int constructor stores unchecked.
    return std::nullopt;
}

}  // namespace

void MathExpr::eval(std::span<const Vec3f> inputs, std::span<Vec3f> outputs) const {
    if (outputs.empty())
        return;
    const auto input = [inputs](std::size_t index) { return index < inputs.size() ? inputs[index] : Vec3f::zero; };
    // For an unknown function the old value is stored back, yet the loop below still cleans it,
    // along with the outputs after the first.
    outputs[0] = apply(function, input(0), input(1)).value_or(outputs[0]);
    for (Vec3f& output : outputs)
        output = eachComponent(output, [](float x) { return std::isfinite(x) ? x : 0; });
}

const char* MathExpr::getFunctionName(int number) {
    // The cast turns a negative number into a huge one, so one comparison rejects both ends.
    return static_cast<std::size_t>(number) < kFunctionNames.size() ? kFunctionNames[number] : "<unknown>";
}

}  // namespace kesh
