/*
 * Recomputes outputs from the current attributes at each update: a vector function, a combiner
 * function or a weighted sum. For the last two the number of inputs comes from the record, and
 * `init` refuses a count that the attribute layout has no room for, since the updates don't check
 * it again.
 */
#include "elem/vorn/nodes/ArithmeticNodes.h"

#include "elem/kesh/math/Combiner.h"
#include "elem/kesh/math/MathExpr.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/vorn/graph/NodeRegistry.h"

namespace vorn {
namespace {

const BuiltInNodeType<MathNode> s_mathType("mathNode");
const BuiltInNodeType<CombinerNode> s_combinerType("combiner");
const BuiltInNodeType<BlendWeightedNode> s_blendType("blendWeighted");

}  // namespace

void MathNode::updateNode(unsigned) {
    const kesh::Vec3f inputs[] = {attrVec3(In0X), attrVec3(In1X)};
    // Starts as the present output, so `eval` gets a defined value to work on.
    kesh::Vec3f output = attrVec3(Out0X);
    kesh::MathExpr(kesh::truncateTo<int>(attr(Function))).eval(inputs, {&output, 1});
    setOutputVec3(Out0X, output);
}

bool CombinerNode::init(const NodeParams*) {
    const auto& record = getRecord<plim::CombinerNodeData>();
    return record.inputCount >= 0 && record.inputCount <= record.kMaxInputs;
}

void CombinerNode::updateNode(unsigned mask) {
    const auto& record = getRecord<plim::CombinerNodeData>();
    float index = attr(Index);
    float output = attr(Output);
    // `index` goes in by address and is written back below, as the function may change it too. The
    // last argument tells whether `Index` is among the attributes that changed.
    kesh::evalCombinerFunction(record.function, std::span(getAttrs() + Inputs, record.inputCount), &index, &output,
                               (mask & attrBit(Index)) != 0);
    setOutputAttr(Index, index);
    setOutputAttr(Output, output);
}

bool BlendWeightedNode::init(const NodeParams*) {
    inputCount = getRecord<plim::BlendWeightedNodeData>().inputCount;
    return inputCount >= 0 && inputCount <= kMaxInputs;
}

void BlendWeightedNode::updateNode(unsigned) {
    float sum = 0;
    // Inputs 2 and 4 with weights 0.5 and 0.25 give 2; no inputs give 0.
    for (int i = 0; i < inputCount; ++i)
        sum += attr(Input + i) * attr(Weight + i);
    setOutputAttr(Output, sum);
}

}  // namespace vorn
