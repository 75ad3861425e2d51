// The open list of the path search. There is one search at a time.
#pragma once

#include "main/nav/Cell.h"

#include <cstdint>
#include <vector>

namespace game::nav {

struct Node {
    Cell* cell = nullptr;
    float estimate = 0.0f;
};

/// A min-heap of open cells. A new session number makes every cell's search state stale, so a search starts for free.
class Heap {
public:
    /// `goal` is the point that estimates measure to; the search enters only cells that `allowed` admits.
    static void newSession(const kesh::Vec3f& goal, TypeMask allowed);
    static void add(Cell* cell);
    /// Moves a cell up after its estimate has dropped. A cell that is not on the list is ignored.
    static void adjust(Cell* cell);
    /// Takes out the node with the lowest estimate; false when the list is empty.
    static bool popTop(Node& top);
    static void clear() { s_nodes.clear(); }

    static const kesh::Vec3f& getGoal() { return s_goal; }
    static std::uint32_t getSessionID() { return s_seshID; }
    static TypeMask getAllowedAttributes() { return s_allowedAttributes; }

private:
    static inline std::vector<Node> s_nodes;
    static inline kesh::Vec3f s_goal;
    static inline std::uint32_t s_seshID = 0;
    static inline TypeMask s_allowedAttributes = 0;
};

}  // namespace game::nav
