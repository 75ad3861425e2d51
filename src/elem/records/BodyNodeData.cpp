/*
 * Checks that a body node and its names lie in a file; the animation list may be absent, but
 * otherwise needs room for all eight entries.
 */
#include "elem/records/BodyNodeData.h"

#include "elem/records/RecordCheck.h"

#include <algorithm>

namespace plim {

bool BodyNodeData::liesIn(const FileExtent& file) const {
    return file.holds(this) && file.holdsOptionalString(bodyName) &&
           (!animNames || (file.holdsList(animNames, kAnimCount) &&
                           std::ranges::all_of(animNames.span(kAnimCount),
                                               [&](const auto& name) { return file.holdsOptionalString(name); })));
}

}  // namespace plim
