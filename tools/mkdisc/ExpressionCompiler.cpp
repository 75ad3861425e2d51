/*
 * Compiles the text of an expression into a byte program for a stack machine. Scanner cuts the
 * text into tokens, one ahead; Compiler descends through the grammar and emits code as it reads,
 * with no tree in between. Constants and variables get table indices at first mention, jumps are
 * emitted empty and patched by landHere, and depth follows the stack height so that too deep an
 * expression is refused. At the end compile puts the counts and constants in front of the code.
 */
#include "mkdisc/ExpressionCompiler.h"

#include "elem/kesh/math/Expression.h"
#include "mkdisc/Error.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <utility>

namespace mkdisc {
namespace {

using kesh::ExpOp;
using enum kesh::ExpOp;

/// Each of a program's counts is one byte.
constexpr int kMaxCount = 255;

struct BinaryOperator {
    std::string_view symbol;
    int precedence;
    ExpOp op;  ///< for the logical operators, the jump that skips the right side
};

constexpr BinaryOperator kBinaryOperators[] = {
    {"||", 1, JumpIfNotZero},  {"&&", 2, JumpIfZero}, {"==", 3, Equal},  {"!=", 3, NotEqual}, {"<=", 4, LessOrEqual},
    {">=", 4, GreaterOrEqual}, {"<", 4, Less},        {">", 4, Greater}, {"+", 5, Add},       {"-", 5, Subtract},
    {"*", 6, Multiply},        {"/", 6, Divide},      {"%", 6, Modulo},
};

const BinaryOperator* findOperator(std::string_view symbol) {
    const auto found = std::ranges::find(kBinaryOperators, symbol, &BinaryOperator::symbol);
    return found == std::end(kBinaryOperators) ? nullptr : found;
}

// Functions have no table here: the upper-cased name is matched against the instruction names from
// Abs to Atan2D, so case does not matter and a function must lie in that range to be found. "sin"
// looks for "FUNC_SIN".
std::optional<ExpOp> findFunction(std::string_view name) {
    std::string mnemonic = "FUNC_";
    for (const unsigned char character : name)
        mnemonic += static_cast<char>(std::toupper(character));
    for (auto code = static_cast<int>(Abs); code <= static_cast<int>(Atan2D); ++code) {
        if (mnemonic == kesh::expOpStr(static_cast<ExpOp>(code)))
            return static_cast<ExpOp>(code);
    }
    return std::nullopt;
}

// Functions not named here take one argument, so a new one with more needs a case of its own.
int argumentCount(ExpOp function) {
    switch (function) {
    case Clamp: return 3;
    case Fmod:
    case Max:
    case Min:
    case Pow:
    case Rand2:
    case Atan2:
    case Atan2D: return 2;
    default: return 1;
    }
}

/// Reads the text one token ahead.
class Scanner {
public:
    explicit Scanner(std::string_view source) : rest(source) { next(); }

    /// Empty at the end of the text.
    std::string_view peek() const { return token; }
    bool atName() const { return !token.empty() && isNameCharacter(token[0]) && !atNumber(); }
    bool atNumber() const { return number.has_value(); }

    // Returns the current token and scans the one after it. The returned view points into the
    // source text, so later calls leave it valid.
    std::string_view next() {
        const std::string_view taken = token;
        skipBlanks();
        token = rest.substr(0, scanToken());
        // The token's own size is used because scanToken can answer 2 for a single operator
        // character at the very end, where substr gives just that one.
        rest.remove_prefix(token.size());
        return taken;
    }

    bool accept(std::string_view wanted) {
        if (token != wanted)
            return false;
        next();
        return true;
    }

    void expect(std::string_view wanted) {
        if (!accept(wanted))
            failExpecting(std::string("\"").append(wanted).append("\""));
    }

    std::string_view expectName(std::string_view description) {
        if (!atName())
            failExpecting(description);
        return next();
    }

    float expectNumber() {
        if (!number)
            failExpecting("a number");
        const float value = *number;
        next();
        return value;
    }

    template <class... Pieces>
    [[noreturn]] void fail(const Pieces&... pieces) const {
        mkdisc::fail("line ", line, " of the expression: ", pieces...);
    }

private:
    static bool isNameCharacter(unsigned char character) {
        return std::isalnum(character) || character == '_' || character == '$';
    }

    [[noreturn]] void failExpecting(std::string_view wanted) const {
        if (token.empty())
            fail("expected ", wanted, " before the end");
        fail("expected ", wanted, ", found \"", token, "\"");
    }

    void skipBlanks() {
        for (bool inComment = false; !rest.empty(); rest.remove_prefix(1)) {
            inComment = (inComment || rest.starts_with("//")) && rest[0] != '\n';
            if (!inComment && !std::isspace(static_cast<unsigned char>(rest[0])))
                return;
            line += rest[0] == '\n';
        }
    }

    /// The length of the token at the start of the rest.
    std::size_t scanToken() {
        number.reset();
        if (rest.empty())
            return 0;
        if (std::isdigit(static_cast<unsigned char>(rest[0])) || rest[0] == '.') {
            const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number.emplace());
            if (error != std::errc())
                fail("bad number");
            return static_cast<std::size_t>(end - rest.data());
        }
        if (isNameCharacter(rest[0]))
            return static_cast<std::size_t>(std::ranges::find_if_not(rest, isNameCharacter) - rest.begin());
        // Two characters are tried first, so "<=" is not cut into "<" and "=". An unknown
        // character becomes a token of its own, for the parser to refuse.
        return findOperator(rest.substr(0, 2)) ? 2 : 1;
    }

    std::string_view rest;
    std::string_view token;
    std::optional<float> number;
    int line = 1;
};

/// Emits code as it descends through the text.
class Compiler {
public:
    explicit Compiler(std::string_view source) : scanner(source) {}

    CompiledExpression compile() {
        while (!scanner.peek().empty())
            statement();
        emit(End, 0);
        // Checked at the end because a name may be set further down in the text than it is read.
        for (const std::string& name : compiled.variableNames) {
            if (!assigned.contains(name))
                fail("the expression reads \"", name, "\" but never sets it");
        }
        RecordBuilder program;
        // Each count fits its byte, as indexIn and subscript stop at 255 entries.
        program.addCopy<std::uint8_t>(std::array<std::size_t, kesh::kExpHeaderSize>{
            constants.size(), compiled.variableNames.size(), static_cast<std::size_t>(compiled.inputCount),
            static_cast<std::size_t>(compiled.outputCount)});
        program.addCopy<plim::Be<float>>(constants);
        program.addBytes(code);
        compiled.program.assign(program.bytes().begin(), program.bytes().end());
        return compiled;
    }

private:
    void statement() {
        if (scanner.accept("{")) {
            while (!scanner.accept("}"))
                statement();
        } else if (scanner.accept("if")) {
            conditional();
        } else {
            assignment();
        }
    }

    void conditional() {
        scanner.expect("(");
        expression();
        scanner.expect(")");
        std::size_t skip = emitJump(JumpIfZero);
        statement();
        if (scanner.accept("else")) {
            // The code runs condition, JumpIfZero, first branch, Jump, second branch. The first
            // jump has to land behind the Jump, so that is emitted before landHere; skip then
            // holds the one jump still open.
            const std::size_t skipElse = emitJump(Jump);
            landHere(std::exchange(skip, skipElse));
            statement();
        }
        landHere(skip);
    }

    void assignment() {
        const std::string_view name = scanner.expectName("a statement");
        if (name == "input")
            scanner.fail("an input cannot be set");
        const bool isOutput = name == "output";
        const int index = isOutput ? subscript(compiled.outputCount) : indexIn(compiled.variableNames, name);
        assigned.emplace(name);
        scanner.expect("=");
        expression();
        emit(isOutput ? StoreOutput : StoreVar, -1, index);
        // The last semicolon of the text may be left out; before a closing brace it is still
        // needed.
        if (!scanner.peek().empty())
            scanner.expect(";");
    }

    void expression() {
        binary(1);
        if (!scanner.accept("?"))
            return;
        const std::size_t toSecond = emitJump(JumpIfZero);
        expression();
        scanner.expect(":");
        const std::size_t toEnd = emitJump(Jump);
        landHere(toSecond);
        // Just one of the two values is on the stack at run time, so the first leaves the count
        // before the second is added.
        --depth;
        expression();
        landHere(toEnd);
    }

    void binary(int lowestPrecedence) {
        unary();
        for (const BinaryOperator* found;
             (found = findOperator(scanner.peek())) && found->precedence >= lowestPrecedence;) {
            scanner.next();
            if (kesh::expIsJump(found->op)) {
                logical(*found);
            } else {
                // The right side takes tighter operators alone, which groups equal ones to the
                // left: "8 - 3 - 2" is (8 - 3) - 2. In "1 + 2 * 3" the right side of + takes 2 *
                // 3, so Multiply is emitted before Add.
                binary(found->precedence + 1);
                emit(found->op, -1);
            }
        }
    }

    /// Keeps the left side when that settles the matter, and makes either side exactly 0 or 1.
    void logical(const BinaryOperator& found) {
        // The jump uses up the copy and leaves the left side as the result; otherwise Drop removes
        // it and the right side takes its place, so both paths end at the same height. "5 || x"
        // skips x, and the two Nots turn 5 into 0 and then 1.
        emit(Duplicate, 1);
        const std::size_t settled = emitJump(found.op);
        emit(Drop, -1);
        binary(found.precedence + 1);
        landHere(settled);
        emit(Not, 0);
        emit(Not, 0);
    }

    void unary() {
        // Literals are scanned without a sign, so "-2" loads the constant 2 and negates it.
        if (scanner.peek() == "-" || scanner.peek() == "!") {
            const ExpOp op = scanner.next() == "-" ? Negate : Not;
            unary();
            emit(op, 0);
        } else if (scanner.accept("(")) {
            expression();
            scanner.expect(")");
        } else if (scanner.atNumber()) {
            emit(LoadConst, 1, indexIn(constants, scanner.expectNumber()));
        } else {
            named(scanner.expectName("a value"));
        }
    }

    void named(std::string_view name) {
        if (name == "input")
            emit(LoadInput, 1, subscript(compiled.inputCount));
        else if (name == "output")
            emit(LoadOutput, 1, subscript(compiled.outputCount));
        else if (scanner.accept("("))
            call(name);
        else
            emit(LoadVar, 1, indexIn(compiled.variableNames, name));
    }

    void call(std::string_view name) {
        const std::optional<ExpOp> function = findFunction(name);
        if (!function)
            scanner.fail("there is no function \"", name, "\"");
        int given = 0;
        do {
            expression();
            ++given;
        } while (scanner.accept(","));
        if (given != argumentCount(*function))
            scanner.fail("\"", name, "\" takes ", argumentCount(*function), " arguments, not ", given);
        scanner.expect(")");
        // The arguments are popped and one result is pushed: three arguments change the depth by
        // -2.
        emit(*function, 1 - given);
    }

    /// Reads "[n]", and raises `count` to cover it.
    int subscript(int& count) {
        scanner.expect("[");
        const float number = scanner.expectNumber();
        // The index becomes an operand in the code, so it has to be a literal, and a number token
        // is never negative. Using input[4] alone raises the count to 5.
        if (number >= kMaxCount || number != std::floor(number))
            scanner.fail("an index must be a whole number below ", kMaxCount);
        scanner.expect("]");
        const auto index = static_cast<int>(number);
        count = std::max(count, index + 1);
        return index;
    }

    /// Appends the entry if it is new.
    int indexIn(auto& table, const auto& entry) const {
        const auto index = std::find(table.begin(), table.end(), entry) - table.begin();
        // The table never grows past 255 entries, so this index means that it is full and the
        // entry is new.
        if (index == kMaxCount)
            scanner.fail("more than ", kMaxCount, " constants or variables");
        if (index == std::ssize(table))
            table.emplace_back(entry);
        return static_cast<int>(index);
    }

    void emit(ExpOp op, int stackChange, int operand = 0) {
        code.push_back(static_cast<std::uint8_t>(op));
        if (kesh::expHasOperand(op))
            code.push_back(static_cast<std::uint8_t>(operand));
        depth += stackChange;
        if (depth > kesh::kExpStackSize)
            scanner.fail("nested too deeply");
    }

    /// Returns the place of the operand, for landHere.
    std::size_t emitJump(ExpOp jump) {
        // A conditional jump pops the value it tests; Jump pops nothing.
        emit(jump, jump == Jump ? 0 : -1);
        return code.size() - 1;
    }

    void landHere(std::size_t operand) {
        // The distance counts from the operand byte itself: with the operand at byte 3 and 8 bytes
        // of code so far, 5 is stored. The limit is 127, the most a signed byte holds.
        const std::size_t distance = code.size() - operand;
        if (distance > std::numeric_limits<std::int8_t>::max())
            scanner.fail("a branch is too long to jump over; split it");
        code[operand] = static_cast<std::uint8_t>(distance);
    }

    Scanner scanner;
    CompiledExpression compiled;
    std::vector<float> constants;
    std::set<std::string> assigned;
    Bytes code;
    // Values on the stack at the current point of the code; back to 0 after each statement.
    int depth = 0;
};

}  // namespace

CompiledExpression compileExpression(std::string_view source) {
    return Compiler(source).compile();
}

}  // namespace mkdisc
