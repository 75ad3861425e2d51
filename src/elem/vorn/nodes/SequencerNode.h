#pragma once

#include "elem/vorn/graph/Node.h"

namespace vorn {

/// Plays stretches of time, going from each to the first enabled one of its successors. Segments count from 1.
class SequencerNode : public Node {
public:
    enum Attr { Enable, Rate, CurrentSeg, CurrentTime, AttrCount };
    /// Each segment has these, after the node's own.
    enum class SegmentAttr { Active, Enable, Start, End, Count };

    static constexpr int kNoSegment = 0;

    static constexpr int segmentAttr(int segment, SegmentAttr which) {
        return AttrCount + (segment - 1) * static_cast<int>(SegmentAttr::Count) + static_cast<int>(which);
    }

    /// Fails when a segment lacks its attributes or names a successor that does not exist.
    bool init(const NodeParams* params) override;
    bool restore(kesh::BitUnpacker& unpacker) override;
    void updateNode(unsigned mask) override;

    /// The first enabled successor; with `immediateOnly`, of those that do not wait for the segment's end.
    int findNextSegment(int segment, bool immediateOnly) const;

private:
    struct Playhead {
        int segment;
        float time;
        bool ended;
    };

    int segmentCount() const;
    bool hasAttributesFor(int segments) const;
    /// `kNoSegment` when the attribute names none.
    int currentSegment() const;
    float startOf(int segment) const { return attr(segmentAttr(segment, SegmentAttr::Start)); }
    float endOf(int segment) const { return attr(segmentAttr(segment, SegmentAttr::End)); }
    void setActive(int segment, bool active);

    Playhead advance(int segment) const;
    Playhead followSuccessors(Playhead head) const;
};

}  // namespace vorn
