/*
 * Drops one share; at zero the object is deleted.
 */
#include "elem/kesh/util/Counted.h"

namespace kesh {

void Counted::release(const Counted* object) {
    if (object && --object->referenceCount == 0)
        delete object;
}

}  // namespace kesh
