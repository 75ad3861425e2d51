/*
 * Follows the next links once round a ring, checking that each successor points back; a lone node
 * passes.
 */
#include "elem/kesh/util/Circular.h"

#include "elem/kesh/util/Debug.h"

namespace kesh {

void Circular::assertListOK() const {
    const Circular* node = this;
    do {
        if (node->nextNode->prevNode != node)
            die("Circular list is broken.");
        node = node->nextNode;
    } while (node != this);
}

}  // namespace kesh
