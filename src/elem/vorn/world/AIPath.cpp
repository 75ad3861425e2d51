/*
 * Maps names to paths that others own; the destructor takes a path out, so the table keeps no
 * pointer to a dead one.
 */
#include "elem/vorn/world/AIPath.h"

#include "elem/kesh/util/NeverDestroyed.h"

#include <map>
#include <string>

namespace vorn {
namespace {

using PathTable = std::map<std::string, AIPath*, std::less<>>;

PathTable& allPaths() {
    static kesh::NeverDestroyed<PathTable> s_allPaths;
    return *s_allPaths;
}

}  // namespace

AIPath* AIPath::find(const char* name) {
    const auto entry = name ? allPaths().find(name) : allPaths().end();
    return entry == allPaths().end() ? nullptr : entry->second;
}

AIPath::~AIPath() {
    unregisterAIPath();
}

void AIPath::registerAIPath(const char* name) {
    // `name` must not be null here, though find accepts it.
    allPaths()[name] = this;
}

void AIPath::unregisterAIPath() {
    // Matches by pointer, so a name that another path has taken over stays with that path.
    std::erase_if(allPaths(), [this](const auto& entry) { return entry.second == this; });
}

}  // namespace vorn
