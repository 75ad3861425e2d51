// The small tables through which level data names things: feature words, cookie kinds and paths.
#include "elem/vorn/world/AICookie.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Features.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace vorn {
namespace {

// A word that is not known, matched with its case, sets the top bit while the others still add
// theirs. "player,camera" is one such word. Defining a name again replaces its bit, so custom
// gives 8.
TEST(Features, OnlySpacesSeparateWords) {
    featuresInit();
    defineFeature("custom", 1);
    defineFeature("custom", 8);
    const std::pair<const char*, FeatureMask> cases[] = {
        {nullptr, 0},
        {"", 0},
        {"none", 0},
        {"  player   camera ", 0x3000000},
        {"thing obstacle custom", 0x24000008},
        {"all", 0x7fffffff},
        {"player,camera", 0x80000000},
        {"Player custom", 0x80000008},
    };
    for (const auto& [text, mask] : cases)
        EXPECT_EQ(featuresFromString(text), mask) << (text ? text : "null");
}

TEST(AICookies, NamesAndKindsIgnoreCase) {
    EXPECT_TRUE(AICookie::isCookieName("aicookie/BOSS"));
    EXPECT_FALSE(AICookie::isCookieName("AICookie"));
    EXPECT_FALSE(AICookie::isCookieName(nullptr));
    // Path n has bit n + 3: path03 gives 0x40, and spawn adds 2. Below, path15 gives 0x40000 and
    // BOSS 1; empty and unknown parts add nothing.
    EXPECT_EQ(AICookieJar::getCookieBits("spawn;path03"), 0x42u);
    EXPECT_EQ(AICookieJar::getCookieBits(";BOSS;;nonsense;Path15"), 0x40001u);
    EXPECT_EQ(AICookieJar::getCookieBits(nullptr), 0u);
}

TEST(AICookies, TheJarFindsExactKindsOldestFirst) {
    AICookieJar jar;
    AICookie* first = jar.makeCookie("AICookie/spawn", 1);
    // Has the spawn kind and another, so an exact search for spawn passes it over.
    AICookie* mixed = jar.makeCookie("AICookie/spawn;path00", 2);
    AICookie* second = jar.makeCookie("AICookie/SPAWN", 3);
    second->setPosition({1, 2, 3});

    kesh::StackArray<AICookie*> found;
    EXPECT_EQ(jar.findCookiesExact("spawn", &found), 2);
    EXPECT_THAT(found.items(), testing::ElementsAre(first, second));

    jar.destroyCookie(first);
    // The search replaces the contents of the array; otherwise found[0] would still be the
    // destroyed first cookie.
    ASSERT_EQ(jar.findCookiesExact("spawn", &found), 1);
    EXPECT_EQ(found[0]->getPosition(), kesh::Vec3f(1, 2, 3));
    jar.destroyCookie(mixed);
    jar.destroyCookie(second);
}

// Registers its own copy of the name, which lives as long as the path, not the caller's pointer.
struct NamedPath : AIPath {
    explicit NamedPath(const char* name) : name(name) { registerAIPath(this->name.c_str()); }
    int numPathPoints() const override { return 0; }
    Point getPathPoint(int) const override { return {}; }

    std::string name;
};

TEST(AIPaths, ALaterPathTakesTheNameOverForGood) {
    auto first = std::make_unique<NamedPath>("patrol");
    auto second = std::make_unique<NamedPath>("patrol");
    // Destroying the first path must leave the name with the second, which took it over.
    first.reset();
    EXPECT_EQ(AIPath::find("patrol"), second.get());
    EXPECT_EQ(AIPath::find("Patrol"), nullptr);
    second.reset();
    EXPECT_EQ(AIPath::find("patrol"), nullptr);
}

}  // namespace
}  // namespace vorn
