// The record fields of the expression and sequencer nodes.
#include "elem/records/ProgramNodeData.h"
#include "mkdisc/ExpressionCompiler.h"
#include "mkdisc/NodeDescription.h"

#include <limits>
#include <sstream>

namespace mkdisc {
namespace {

// Writes the count, then an array of pointers, then the strings, each linked from its own entry.
void writeStrings(RecordBuilder& record, plim::Be<std::int32_t>& count, plim::RelPtr<plim::RelPtr<char>>& list,
                  const std::vector<std::string>& texts) {
    count = static_cast<std::int32_t>(texts.size());
    // The array is made with one entry for each text, and the iterator moves on once per text, so
    // the two run out together.
    auto entry = record.addArray(list, texts.size()).begin();
    for (const std::string& text : texts)
        record.addString(*entry++, text);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A newline at the very end adds no empty line: "a\nb\n" gives two lines, "a\n\nb" three, and
    // an empty text none.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

void writeExpression(NodeDescription& node, plim::ExpressionNodeData& data) {
    const std::string source = node["source"].text();
    const CompiledExpression compiled = compileExpression(source);
    // The compiled expression decides how many attributes the node has: an inputCount of 2 adds
    // input[0] and input[1], numbered from 0.
    for (int i = 0; i < compiled.inputCount; ++i)
        node.addCustomAttribute("input[" + std::to_string(i) + ']', 0);
    for (int i = 0; i < compiled.outputCount; ++i)
        node.addCustomAttribute("output[" + std::to_string(i) + ']', 0);

    RecordBuilder& record = node.record();
    data.programSize = static_cast<std::int32_t>(compiled.program.size());
    record.addCopy(data.program, compiled.program);
    // The debug data keeps the source line by line and the variable names, next to the compiled
    // program.
    plim::ExpressionDebugData& debug = record.add(data.debug);
    writeStrings(record, debug.lineCount, debug.lines, linesOf(source));
    writeStrings(record, debug.variableCount, debug.variableNames, compiled.variableNames);
}
const NodeKindWriter s_expression("expression", writeExpression);

/// With the terminator.
std::vector<std::int8_t> readSuccessors(const Value& segment, int segmentCount) {
    // Jumps are stored as negative segment numbers, the others as positive ones, and 0 ends the
    // list. A segment with jump {3} and next {1, 2} gives -3, 1, 2, 0. Segments count from 1, so
    // no entry can be taken for the end.
    std::vector<std::int8_t> successors;
    for (const Value& number : segment["jump"].items())
        successors.push_back(static_cast<std::int8_t>(-number.inRange(1, segmentCount)));
    for (const Value& number : segment["next"].items())
        successors.push_back(static_cast<std::int8_t>(number.inRange(1, segmentCount)));
    successors.push_back(0);
    return successors;
}

void writeSequencer(NodeDescription& node, plim::SequencerNodeData& data) {
    // Segment numbers are stored as signed bytes, negated for jumps; up to 127, both signs fit.
    constexpr int kMaxSegments = std::numeric_limits<std::int8_t>::max();

    const Value segments = node["segments"];
    const int count = static_cast<int>(segments.size());
    if (count < 1 || count > kMaxSegments)
        segments.fail("expected from 1 to ", kMaxSegments, " segments");
    data.segmentCount = count;
    // One list for each segment; the loop below fills them by index.
    const auto lists = node.record().addArray(data.successors, count);

    for (int i = 0; i < count; ++i) {
        // The first two entries of a segment are its start and end, beside the named keys.
        // Attribute names count from 1: for segments {0, 10} and {10, 25}, the second gives Start2
        // = 10 and End2 = 25.
        const Value segment = segments.at(i + 1);
        segment.expectKeys({"enable", "jump", "next"});
        const std::string number = std::to_string(i + 1);
        node.addRepeatedAttribute("Active" + number, 0);
        node.addRepeatedAttribute("Enable" + number, segment["enable"].orElse(true));
        node.addRepeatedAttribute("Start" + number, segment.at(1).as<float>());
        node.addRepeatedAttribute("End" + number, segment.at(2).as<float>());
        node.record().addCopy(lists[i], readSuccessors(segment, count));
    }
    // The value 1 in currentSeg is the number of the first segment, in step with the time set
    // below.
    for (const char* attribute : {"enable", "rate", "currentSeg"})
        node.setAttribute(attribute, 1);
    // Starts at the start of the first segment, which exists because an empty list was refused
    // above.
    node.setAttribute("currentTime", segments.at(1).at(1).as<float>());
}
const NodeKindWriter s_sequencer("sequencer", writeSequencer);

}  // namespace
}  // namespace mkdisc
