/*
 * Keeps one program-wide list of debug texts, whose positions are transformed on entry, so the
 * matrix need not be stored.
 */
#include "elem/kesh/util/DebugDB.h"

#include "elem/kesh/util/NeverDestroyed.h"

namespace kesh {

DebugDB& DebugDB::getDebugDB() {
    static NeverDestroyed<DebugDB> s_debugDB;
    return *s_debugDB;
}

void DebugDB::addText(const Vec3f& position, const char* text, const Color4f& color, const Mat4f& transform) {
    entries.push_back({transform.transformPoint(position), color, text});
}

}  // namespace kesh
