/*
 * Moves a playhead through numbered segments of time, one step per update. `updateNode` lets
 * `advance` add the step, and `followSuccessors` then decides whether to stay, move on or stop.
 * The position lives in the `CurrentSeg` and `CurrentTime` attributes, so saving and connections
 * see it. `init` checks the record first, because later lookups index attributes by the successor
 * numbers.
 */
#include "elem/vorn/nodes/SequencerNode.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/records/ProgramNodeData.h"
#include "elem/vorn/graph/NodeRegistry.h"

#include <cstdlib>

namespace vorn {
namespace {

using plim::SequencerNodeData;

const BuiltInNodeType<SequencerNode> s_type("sequencer");

// The list ends at a 0, so {-3, 2, 0} gives two entries; a null list gives none. The sign is kept
// for `findNextSegment`.
std::span<const std::int8_t> successorsOf(const SequencerNodeData& data, int segment) {
    const std::int8_t* const list = data.successors[segment - 1].get();
    std::size_t count = 0;
    while (list && list[count] != 0)
        ++count;
    return {list, count};
}

}  // namespace

bool SequencerNode::init(const NodeParams*) {
    const auto& data = getRecord<SequencerNodeData>();
    if (segmentCount() > 0 && (!data.successors || !hasAttributesFor(segmentCount())))
        return false;
    for (int segment = 1; segment <= segmentCount(); ++segment) {
        for (const int successor : successorsOf(data, segment)) {
            if (std::abs(successor) > segmentCount())
                return false;
        }
    }
    return true;
}

bool SequencerNode::restore(kesh::BitUnpacker& unpacker) {
    // The active mark is cleared on the segment current before the restore and on the one current
    // after it. `updateNode` sets it again when the sequencer runs.
    setActive(currentSegment(), false);
    const bool restored = Node::restore(unpacker);
    setActive(currentSegment(), false);
    return restored;
}

void SequencerNode::updateNode(unsigned) {
    const int segment = currentSegment();
    if (!isOn(Enable) || segment == kNoSegment)
        return;

    const Playhead head = followSuccessors(advance(segment));
    setOutputAttr(CurrentTime, head.time);
    setOutputAttr(CurrentSeg, static_cast<float>(head.segment));
    // Off comes before on, so a segment that simply continues ends up active.
    setActive(segment, false);
    setActive(head.segment, true);
    if (!head.ended)
        keepUpdating();
}

SequencerNode::Playhead SequencerNode::advance(int segment) const {
    const float step = (attr(Rate) > 0 ? attr(Rate) : 0) * tickSeconds();
    // A segment whose start lies above its end plays downwards: from 5 to 3, time falls and the
    // segment ends at 3 or below. A negative rate counts as 0.
    const bool forward = startOf(segment) <= endOf(segment);
    const float time = attr(CurrentTime) + (forward ? step : -step);
    return {segment, time, forward ? time >= endOf(segment) : time <= endOf(segment)};
}

SequencerNode::Playhead SequencerNode::followSuccessors(Playhead head) const {
    const int origin = head.segment;
    // Several segments may be passed in one update if they have no length. With three segments,
    // where 1 leads to 2 and 2 and 3 lead to each other without length, the origin is never met
    // again, and the step limit ends the search.
    for (int steps = 0;; ++steps) {
        const int next = findNextSegment(head.segment, !head.ended);
        // With no successor, an ended segment holds exactly at its end, so overshoot is dropped.
        if (next == kNoSegment)
            return {head.segment, head.ended ? endOf(head.segment) : head.time, head.ended};
        if (next == origin)
            return {next, startOf(next), false};
        // The successors run in a circle that takes no time.
        if (steps > segmentCount())
            return {next, startOf(next), true};
        head = {next, startOf(next), startOf(next) == endOf(next)};
    }
}

int SequencerNode::findNextSegment(int segment, bool immediateOnly) const {
    for (const int entry : successorsOf(getRecord<SequencerNodeData>(), segment)) {
        const int successor = std::abs(entry);
        // A negative entry may be taken at any time, a positive one only once the segment has
        // ended. The order of the list decides between several enabled ones.
        if ((entry < 0 || !immediateOnly) && isOn(segmentAttr(successor, SegmentAttr::Enable)))
            return successor;
    }
    return kNoSegment;
}

int SequencerNode::segmentCount() const {
    return getRecord<SequencerNodeData>().segmentCount;
}

bool SequencerNode::hasAttributesFor(int segments) const {
    // With 12 attributes, 4 are the node's own and the other 8 serve two segments of 4 each.
    return segments <= (numAttributes() - AttrCount) / static_cast<int>(SegmentAttr::Count);
}

// A saved state is restored before `init` has checked the record, so this looks at the attributes too.
int SequencerNode::currentSegment() const {
    const int segment = kesh::truncateTo<int>(attr(CurrentSeg));
    return segment >= 1 && segment <= segmentCount() && hasAttributesFor(segment) ? segment : kNoSegment;
}

void SequencerNode::setActive(int segment, bool active) {
    if (segment != kNoSegment)
        setOutputAttr(segmentAttr(segment, SegmentAttr::Active), active);
}

}  // namespace vorn
