/*
 * Keeps the cells still to be expanded in a binary heap inside a vector, ordered by the estimate
 * each had when it was added or last adjusted.
 */
#include "main/nav/Heap.h"

#include <algorithm>
#include <functional>

namespace game::nav {

void Heap::newSession(const kesh::Vec3f& goal, TypeMask allowed) {
    s_goal = goal;
    ++s_seshID;
    s_allowedAttributes = allowed;
}

void Heap::add(Cell* cell) {
    s_nodes.push_back({cell, cell->getPathEstimate()});
    std::ranges::push_heap(s_nodes, std::greater(), &Node::estimate);
}

void Heap::adjust(Cell* cell) {
    const auto node = std::ranges::find(s_nodes, cell, &Node::cell);
    if (node == s_nodes.end())
        return;
    node->estimate = cell->getPathEstimate();
    // The front part of a heap is itself a heap, so sifting its last element up is enough for an
    // estimate that has dropped.
    std::ranges::push_heap(s_nodes.begin(), node + 1, std::greater(), &Node::estimate);
}

bool Heap::popTop(Node& top) {
    if (s_nodes.empty())
        return false;
    std::ranges::pop_heap(s_nodes, std::greater(), &Node::estimate);
    top = s_nodes.back();
    s_nodes.pop_back();
    return true;
}

}  // namespace game::nav
