// Debug texts placed in the 3D scene.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/FString.h"

#include <span>
#include <vector>

namespace kesh {

/// Collects texts for the debug overlay, which draws and clears them.
class DebugDB {
public:
    struct Entry {
        Vec3f position;  ///< world space
        Color4f color;
        FString<80> text;
    };

    static constexpr Color4f defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr const Mat4f& defaultTransform = Mat4f::identity;

    /// The program's one store.
    static DebugDB& getDebugDB();

    /// `transform` takes `position` to world space. The text is cut to 79 characters; null is an empty one.
    void addText(const Vec3f& position, const char* text, const Color4f& color = defaultColor,
                 const Mat4f& transform = defaultTransform);

    std::span<const Entry> getEntries() const { return entries; }
    void clear() { entries.clear(); }

private:
    std::vector<Entry> entries;
};

}  // namespace kesh
