// Lines of points that behaviours find by the name in their level data.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/records/CellID.h"

namespace vorn {

class AIPath {
public:
    struct Point {
        kesh::Vec3f position;  ///< world space
        plim::CellID cell;
    };

    /// The path registered under exactly that name, or null.
    static AIPath* find(const char* name);

    /// Unregisters the path.
    virtual ~AIPath();

    virtual int numPathPoints() const = 0;
    virtual Point getPathPoint(int index) const = 0;

    /// Takes the name over from any path that has it.
    void registerAIPath(const char* name);
    /// Gives up every name that it still has.
    void unregisterAIPath();
};

}  // namespace vorn
