// The records of the node kinds that carry a program of their own: an expression, or a chain of time segments.
#pragma once

#include "elem/records/NodeData.h"

namespace plim {

/// What the developer menus show of an expression.
struct ExpressionDebugData {
    Be<std::int32_t> lineCount;
    RelPtr<RelPtr<char>> lines;
    Be<std::int32_t> variableCount;
    RelPtr<RelPtr<char>> variableNames;
};
static_assert(sizeof(ExpressionDebugData) == 16);

struct ExpressionNodeData : NodeData {
    Be<std::int32_t> programSize;
    RelPtr<std::uint8_t> program;
    RelPtr<ExpressionDebugData> debug;  ///< may be none
};
static_assert(sizeof(ExpressionNodeData) == 40);

struct SequencerNodeData : NodeData {
    Be<std::int32_t> segmentCount;
    /// For each segment, the numbers (from 1) of those that may follow it, ended by 0. A negative one need not wait for
    /// the segment's end.
    RelPtr<RelPtr<std::int8_t>> successors;
};
static_assert(sizeof(SequencerNodeData) == 36);

}  // namespace plim
