// Nodes whose outputs follow at once from their inputs.
#pragma once

#include "elem/records/LogicNodeData.h"
#include "elem/vorn/graph/Node.h"

namespace vorn {

/// Applies one of the functions of `kesh::MathExpr` to two vectors.
class MathNode : public Node {
public:
    enum Attr { Function, In0X, In0Y, In0Z, In1X, In1Y, In1Z, Out0X, Out0Y, Out0Z, AttrCount };

    void updateNode(unsigned mask) override;
};

/// Applies the combiner function of its record to as many inputs as the record says.
class CombinerNode : public Node {
public:
    enum Attr { Inputs, Index = Inputs + plim::CombinerNodeData::kMaxInputs, Output, AttrCount };

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;
};

/// The sum of its inputs times their weights, which need not add up to 1.
class BlendWeightedNode : public Node {
public:
    static constexpr int kMaxInputs = plim::BlendWeightedNodeData::kMaxInputs;
    enum Attr { Input, Weight = Input + kMaxInputs, Output = Weight + kMaxInputs, AttrCount };

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;

private:
    int inputCount = 0;
};

}  // namespace vorn
