// Writes "node" records and their "ndbg" companions.
//
//     file:graph{
//         name = "props/door",
//         {"timer", "clock", stopTime = 2, rate = 1, enable = true, saved = true},
//         {"transform", "hinge", translate = {4, 0, 0}, global = "door",
//             {"locator", "knob", localPositionX = 1, cells = {0}}},
//         connections = {
//             {"clock.currentTime", "hinge.rotateZ", curve = {{0, 0}, {2, 1.57}}},
//         },
//     }
//
// docs/formats.md lists every key.
#pragma once

#include "mkdisc/ResourceWriter.h"
#include "mkdisc/Value.h"

#include <string>

namespace mkdisc {

/// Adds the graph that a description's table describes, and returns its name in the file.
std::string addNodeGraph(const Value& spec, ResourceWriter& file);

}  // namespace mkdisc
