#pragma once

#include "elem/vorn/graph/Node.h"

#include <cstdint>
#include <span>

namespace vorn {

/// Runs a compiled program over its last attributes: the program's inputs, and after them its outputs.
class ExpressionNode : public Node {
public:
    ~ExpressionNode() override;

    /// Fails when the node has fewer attributes than the program uses.
    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;

    std::span<const std::uint8_t> getProgram() const { return program; }
    /// They start at 0 and keep their values between runs.
    std::span<const float> getVariables() const { return variables; }

private:
    std::span<const std::uint8_t> program;
    std::span<float> variables;
};

}  // namespace vorn
