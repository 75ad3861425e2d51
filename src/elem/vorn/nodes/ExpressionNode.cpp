/*
 * Evaluates a compiled program at each update. `init` checks that the program has a whole header
 * and fits the node's attributes, then allocates its variables; `updateNode` relies on those
 * checks and feeds the program from the end of the attribute array. The node owns the variables,
 * but only refers to the program in its record.
 */
#include "elem/vorn/nodes/ExpressionNode.h"

#include "elem/kesh/math/Expression.h"
#include "elem/records/ProgramNodeData.h"
#include "elem/vorn/graph/NodeRegistry.h"

#include <algorithm>

namespace vorn {
namespace {

/// A program counts its outputs in a byte.
constexpr int kMaxOutputs = 255;

const BuiltInNodeType<ExpressionNode> s_type("expression");

kesh::MallocAllocator s_variableAllocator;

}  // namespace

ExpressionNode::~ExpressionNode() {
    kesh::deleteArray(s_variableAllocator, variables.data(), variables.size());
}

bool ExpressionNode::init(const NodeParams*) {
    const auto& data = getRecord<plim::ExpressionNodeData>();
    // The size is tested first, because the counts used below are read from the program itself.
    if (!data.program || data.programSize < kesh::kExpHeaderSize)
        return false;
    program = data.program.span(data.programSize);
    if (kesh::expInputCount(program.data()) + kesh::expOutputCount(program.data()) > numAttributes())
        return false;

    const std::size_t count = kesh::expVariableCount(program.data());
    // A program without variables is valid and needs no storage.
    if (count == 0)
        return true;
    float* const storage = kesh::newArray<float>(s_variableAllocator, count);
    if (storage)
        variables = {storage, count};
    return storage != nullptr;
}

void ExpressionNode::updateNode(unsigned) {
    const std::size_t inputCount = kesh::expInputCount(program.data());
    const std::size_t outputCount = kesh::expOutputCount(program.data());
    // With 10 attributes, 3 inputs and 2 outputs, the outputs are attributes 8 and 9 and the
    // inputs 5 to 7.
    const int firstOutput = numAttributes() - static_cast<int>(outputCount);
    const float* const current = getAttrs() + firstOutput;

    float outputs[kMaxOutputs];
    // The program works on a copy that starts with the present outputs, so that results reach the
    // attributes only through `setOutputAttr`.
    std::copy_n(current, outputCount, outputs);
    kesh::expEval(program, {current - inputCount, inputCount}, {outputs, outputCount}, variables);
    for (std::size_t i = 0; i < outputCount; ++i)
        setOutputAttr(firstOutput + static_cast<int>(i), outputs[i]);
}

}  // namespace vorn
