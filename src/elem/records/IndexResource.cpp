/*
 * Finds index entries by binary search, which relies on `strcmp` order.
 */
#include "elem/records/IndexResource.h"

#include "elem/records/FindByName.h"

namespace plim {

const IndexResource::Entry* IndexResource::findResource(const char* name) const {
    return findByName(entries(), name);
}

}  // namespace plim
