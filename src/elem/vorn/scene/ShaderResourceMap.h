#pragma once

#include <map>

namespace plim {
struct GameShaderResource;
}

namespace vorn {

/// The materials that an owner draws in place of the shared ones. It owns none of them.
class ShaderResourceMap {
public:
    /// Replaces an earlier entry for `original`.
    void insert(const plim::GameShaderResource* original, const plim::GameShaderResource* replacement) {
        replacements[original] = replacement;
    }

    /// The replacement, or `original` itself when it has none.
    const plim::GameShaderResource* find(const plim::GameShaderResource* original) const {
        const auto entry = replacements.find(original);
        return entry == replacements.end() ? original : entry->second;
    }

private:
    std::map<const plim::GameShaderResource*, const plim::GameShaderResource*> replacements;
};

}  // namespace vorn
