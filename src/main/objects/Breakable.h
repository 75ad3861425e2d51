// Crates, vases and boards that break under blows, tuned by the Lua table `breakables`.
#pragma once

#include "elem/vorn/script/ConfigTable.h"
#include "main/objects/WendlePlatform.h"

#include <array>
#include <string>

namespace game {

/// One entry of `breakables`.
struct BreakableData {
    std::string fxBreakName;  ///< the effect of the break; empty for none
    std::string spawn;        ///< the item that it leaves; empty for none
    int hitpoints = 1;
    std::array<int, 4> ignoreDamageTypes{};  ///< damage types that do not hurt it; 0 stands for none
    vorn::ConfigTable table;

    /// Whether a blow of that damage type leaves the hit points alone.
    bool ignores(int damageType) const;
};

class Breakable : public WendlePlatform {
public:
    static constexpr std::size_t kMaxNameLength = 29;

    Breakable(const vorn::PlatformInit& init, const BreakableData& data);

    void onMessage(const vorn::Message& message) override;
    /// The translation of the world matrix.
    virtual kesh::Vec3f getCellPos() const;
    /// Leaves the kind's item behind.
    virtual void onBreak();

    int getHitPoints() const { return hitPoints; }

    /// Reads the kinds from `breakables`, in place of any of the same name.
    static void init();
    /// Forgets all kinds.
    static void uninit();
    /// Null for an unknown kind. Only the first 29 characters of the name count.
    static const BreakableData* find(const char* name);
    /// A breakable of that kind, or a plain platform when the kind is unknown.
    static vorn::Platform* newBreakable(const char* name, const vorn::PlatformInit& init);

protected:
    const BreakableData& data;

private:
    void breakApart();

    int hitPoints;
};

/// Gives the children health back when it breaks, and leaves nothing.
class ShootableHealth : public Breakable {
public:
    static constexpr int kDefaultHealthAmount = 10;

    ShootableHealth(const vorn::PlatformInit& init, const BreakableData& data);

    void onBreak() override;

private:
    int healthAmount;
};

}  // namespace game
