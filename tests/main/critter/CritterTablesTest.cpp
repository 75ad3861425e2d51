#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Decibels.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/audio/SoundSystem.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/script/ConfigTable.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/CritterInit.h"
#include "main/critter/EmotePicker.h"
#include "main/critter/FootFallData.h"
#include "main/critter/Species.h"
#include "support/Speakers.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace game {
namespace {

using critteranim::info;

TEST(CritterAnimTable, KeepsTheBuiltInIdsAndAddsNewNamesAfterThem) {
    critteranim::setupDefaultInfo();
    EXPECT_EQ(critteranim::find("initial"), 0);
    EXPECT_EQ(critteranim::find("idle"), 2);
    EXPECT_EQ(critteranim::find("umbrella_idle"), 205);
    EXPECT_EQ(critteranim::find("no such animation"), critteranim::None);
    EXPECT_EQ(critteranim::find(nullptr), critteranim::None);

    // "stilt_ouch" has two ids; the name finds the later one.
    EXPECT_EQ(info(94).name, "stilt_ouch");
    EXPECT_EQ(info(94).flags, AnimKind::Stilts | AnimKind::Hurt);
    EXPECT_EQ(critteranim::find("stilt_ouch"), 148);
    EXPECT_EQ(info(148).flags, AnimKinds(AnimKind::Stilts));

    // The sword henchmen's swings and idles are known by kind from the start.
    EXPECT_EQ(info(critteranim::findOrAdd("sword_attack_2")).flags, AnimKinds(AnimKind::Attack));
    EXPECT_EQ(info(critteranim::findOrAdd("sword_idle_1", critteranim::None, AnimKind::Jump)).flags,
              AnimKinds(AnimKind::Idle));

    // Names are added for the life of the program, so each run of the test has names of its own.
    static int s_runs = 0;
    const std::string run = std::to_string(++s_runs);
    const int count = critteranim::total();
    std::string longName = "a_name_of_forty_characters_" + run;
    longName.resize(40, '_');
    const int added = critteranim::findOrAdd(longName.c_str(), 38, AnimKind::Walk);
    EXPECT_EQ(added, count);
    EXPECT_EQ(critteranim::total(), count + 1);
    EXPECT_EQ(info(added).name.view(), longName.substr(0, 31));
    EXPECT_EQ(critteranim::find(longName.substr(0, 31).c_str()), critteranim::None);
    // Asked for again, it keeps its id and its record.
    EXPECT_EQ(critteranim::findOrAdd(longName.c_str(), 71, AnimKind::Jump), added);
    EXPECT_EQ(info(added).cycleGroup, 38);
    EXPECT_EQ(info(added).flags, AnimKinds(AnimKind::Walk));
    EXPECT_EQ(critteranim::findOrAdd(("another new name " + run).c_str()), count + 1);
}

TEST(CritterAnimTable, CyclesMatchWithinAGroup) {
    critteranim::setupDefaultInfo();
    const auto id = [](const char* name) { return critteranim::find(name); };
    EXPECT_TRUE(Species::animCyclesMatch(id("walk"), id("run_holding")));
    EXPECT_FALSE(Species::animCyclesMatch(id("walk"), id("walk_backwards")));
    EXPECT_TRUE(Species::animCyclesMatch(id("use"), id("use")));
    EXPECT_FALSE(Species::animCyclesMatch(id("use"), id("strafe_left")));
    EXPECT_FALSE(Species::animCyclesMatch(id("idle"), id("idle")));
    EXPECT_FALSE(Species::animCyclesMatch(critteranim::None, critteranim::None));
}

/// A species of its own files: a body with sounds and effects beside it, and animations of which some have a prefix.
constexpr char kSingerFiles[] = R"(
local body = disc.resources("characters/singer.res")
body:body{name = "characters/singer", lods = {}, bones = {{"root"}}}
for _, name in ipairs{"walk", "walk_a", "walk_c", "run", "run_b", "big_walk", "sing", "sing_a"} do
    body:sound{name = "characters/singer/sounds/" .. name, seconds = 0.1, pitch = 200}
end
local anims = disc.resources("characters/singer_anims.res")
for _, name in ipairs{"idle", "_idle", "walk", "run", "big_walk", "sing"} do
    anims:anim{name = "characters/singer/" .. name, duration = 1}
end
)";

class SpeciesTableTest : public support::CritterWorldTest {
protected:
    void SetUp() override {
        disc.describe(kSingerFiles);
        defineSpecies(R"(species = {singer = {}, big = {resourceName = "singer", subType = "big"}})");
    }

    using Sounds = std::set<const plim::SoundDataResource*>;

    /// The sounds that the species picks among for the animation.
    static Sounds soundsOf(const Species& species, int anim) {
        Sounds sounds;
        for (int draw = 0; draw < 200; ++draw)
            if (const plim::SoundDataResource* sound = species.getAnimSoundResource(anim))
                sounds.insert(sound);
        return sounds;
    }

    /// The singer's sounds of those names.
    static Sounds named(std::initializer_list<const char*> names) {
        Sounds sounds;
        for (const char* name : names)
            sounds.insert(vorn::findResource<plim::SoundDataResource>(
                kesh::PathString::formatted("characters/singer/sounds/%s", name)));
        return sounds;
    }
};

TEST_F(SpeciesTableTest, VariantsRunFromTheFirstLetterOn) {
    const Species& singer = *findSpecies("singer");
    EXPECT_EQ(soundsOf(singer, critteranim::Walk), named({"walk", "walk_a", "walk_c"}));
    EXPECT_EQ(named({"walk", "walk_a", "walk_c"}).size(), 3u);
    // Without a variant _a the search stops after the plain name.
    EXPECT_EQ(soundsOf(singer, critteranim::Run), named({"run"}));
    EXPECT_TRUE(soundsOf(singer, critteranim::Idle).empty());
    EXPECT_NE(singer.getAnimID(critteranim::Walk), nullptr);
    EXPECT_EQ(singer.getAnimID(critteranim::Jog), nullptr);
    EXPECT_EQ(singer.getAnimID(critteranim::None), nullptr);
    EXPECT_EQ(singer.getAnimID(100000), nullptr);

    // A name that the species lacks is still given an id; no name at all is not.
    const int count = critteranim::total();
    EXPECT_EQ(singer.findAnim(nullptr), critteranim::None);
    EXPECT_EQ(singer.findAnim(""), critteranim::None);
    EXPECT_EQ(critteranim::total(), count);
    // Names are added for the life of the program, so each run of the test has one of its own.
    static int s_runs = 0;
    const std::string missing = "hum_along_" + std::to_string(++s_runs);
    EXPECT_EQ(singer.findAnim(missing.c_str()), critteranim::None);
    EXPECT_EQ(critteranim::find(missing.c_str()), count);
}

TEST_F(SpeciesTableTest, ASubTypePrefersItsOwnAnimationsAndTheirSounds) {
    const Species& big = *findSpecies("big");
    const Species& singer = *findSpecies("singer");
    EXPECT_NE(big.getAnimID(critteranim::Walk), singer.getAnimID(critteranim::Walk));
    EXPECT_EQ(soundsOf(big, critteranim::Walk), named({"big_walk"}));
    // Where it has none of its own it takes the plain one; a species without a sub-type first tries the name with a
    // bare underscore.
    EXPECT_EQ(big.getAnimID(critteranim::Run), singer.getAnimID(critteranim::Run));
    EXPECT_NE(big.getAnimID(critteranim::Idle), nullptr);
    EXPECT_NE(singer.getAnimID(critteranim::Idle), nullptr);
    EXPECT_NE(big.getAnimID(critteranim::Idle), singer.getAnimID(critteranim::Idle));
}

TEST_F(SpeciesTableTest, AnAnimationAddedAtRunTimeKeepsItsSoundsWhenTheSpeciesIsMappedAgain) {
    Species& singer = *findSpecies("singer");
    const int sing = singer.findAnim("sing");
    ASSERT_NE(sing, critteranim::None);
    EXPECT_EQ(soundsOf(singer, sing).size(), 2u);
    findSpecies("singer");
    EXPECT_EQ(soundsOf(singer, sing).size(), 2u);
    EXPECT_NE(singer.getAnimID(sing), nullptr);
}

TEST_F(SpeciesTableTest, WithoutASoundSystemAnimationsPlayInSilence) {
    // The sound system stays up once a test has started it, so this runs in a program of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto playInSilence = [&] {
        ASSERT_FALSE(vorn::soundSystemInitialized());
        placeCamera({0, 10, 0});
        Critter& critter = spawn("singer");
        critter.setAnim(critteranim::Walk, AnimFlag::Loop);
        EXPECT_EQ(critter.getAnimId(), critteranim::Walk);
        EXPECT_EQ(critter.getAnimSounds().getCurrent(), nullptr);
        tick(2);
        critter.setAnim(critteranim::Run, AnimFlag::Loop);
        EXPECT_EQ(critter.getAnimSounds().getFading(), nullptr);
    };
    EXPECT_EXIT(
        {
            playInSilence();
            std::_Exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(SpeciesTableTest, GenocideEmptiesTheListAtOnceAndTheCountAsTheWorldDeletes) {
    Species& singer = *findSpecies("singer");
    spawn("singer");
    spawn("singer");
    singer.genocide();
    EXPECT_EQ(singer.getLiveCritterCount(), 2);
    // Still counted, so still mapped, and its files stay for the critters that are yet to be deleted.
    Species::unmapUnusedSpecies();
    EXPECT_NE(singer.getBodyResource(), nullptr);
    EXPECT_TRUE(wendle::isResFileActive("characters/singer.res"));
    EXPECT_TRUE(wendle::isResFileActive("characters/singer_anims.res"));
    tick();
    EXPECT_EQ(singer.getLiveCritterCount(), 0);
    Species::unmapUnusedSpecies();
    EXPECT_EQ(singer.getBodyResource(), nullptr);
    EXPECT_FALSE(wendle::isResFileActive("characters/singer.res"));
    EXPECT_EQ(singer.getAnimID(critteranim::Walk), nullptr);
}

class CritterSoundTest : public SpeciesTableTest {
protected:
    /// The critters let go of their sounds while the sound system is still there.
    void TearDown() override { unloadLevel(); }

    support::Speakers speakers;
};

TEST_F(CritterSoundTest, TheSoundOfTheAnimationBeforeFadesOutInASecondAndAHalf) {
    placeCamera({0, 10, 0});
    Critter& critter = spawn("singer");
    critter.setAnim(critteranim::Walk, AnimFlag::Loop);
    vorn::Sound* walk = critter.getAnimSounds().getCurrent();
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(walk->is3D());
    EXPECT_TRUE(walk->isLooping());
    // The loop asked for again plays on with its sound.
    critter.setAnim(critteranim::Walk, AnimFlag::Loop);
    EXPECT_EQ(critter.getAnimSounds().getCurrent(), walk);
    EXPECT_EQ(critter.getAnimSounds().getFading(), nullptr);

    critter.setAnim(critteranim::Run, AnimFlag::Loop);
    EXPECT_EQ(critter.getAnimSounds().getFading(), walk);
    EXPECT_NE(critter.getAnimSounds().getCurrent(), nullptr);
    // The gain falls in a straight line: a third of the way down after half a second.
    tick(15);
    ASSERT_EQ(critter.getAnimSounds().getFading(), walk);
    EXPECT_NEAR(walk->getVolume(), 20 * std::log10(2.0f / 3), 0.01f);
    tick(15);
    EXPECT_NEAR(walk->getVolume(), 20 * std::log10(1.0f / 3), 0.01f);
    // Silent at a second and a half, and let go by the tick after.
    tick(15);
    const vorn::Sound* fading = critter.getAnimSounds().getFading();
    EXPECT_TRUE(!fading || fading->getVolume() <= vorn::kSilentDecibels);
    tick();
    EXPECT_EQ(critter.getAnimSounds().getFading(), nullptr);
}

TEST_F(CritterSoundTest, ALoopThatStoppedStartsAgainAndTheFollowedCritterIsHeardFlat) {
    placeCamera({0, 10, 0}, true);
    Critter& critter = spawnPlayer("singer");
    critter.setAnim(critteranim::Walk, AnimFlag::Loop);
    ASSERT_NE(critter.getAnimSounds().getCurrent(), nullptr);
    EXPECT_FALSE(critter.getAnimSounds().getCurrent()->is3D());
    critter.getAnimSounds().getCurrent()->stop();
    tick();
    ASSERT_NE(critter.getAnimSounds().getCurrent(), nullptr);
    EXPECT_TRUE(critter.getAnimSounds().getCurrent()->isPlaying());
}

TEST_F(CritterSoundTest, WithoutACameraAnAnimationIsSilent) {
    Critter& critter = spawn("singer");
    critter.setAnim(critteranim::Walk, AnimFlag::Loop);
    EXPECT_EQ(critter.getAnimSounds().getCurrent(), nullptr);
    EXPECT_EQ(critter.getAnimId(), critteranim::Walk);
}

class EmotePickerTest : public support::CritterWorldTest {
protected:
    const Species& define(const std::string& keys) {
        defineSpecies("species = {talker = {" + keys + "}}");
        return *Species::byName("talker");
    }

    /// The entries that `count` calls choose, as the picker goes on from one to the next.
    static std::vector<int> picks(const EmotePicker& picker, const Species& species, int count) {
        std::vector<int> chosen;
        for (int call = 0; call < count; ++call) {
            picker.play(&species, nullptr);
            chosen.push_back(picker.last);
        }
        return chosen;
    }
};

TEST_F(EmotePickerTest, InOrderTheEntriesPlayOneAfterAnotherAndWrap) {
    const Species& talker = define(R"(poseIdleEmotes = {n = 3, "a", "b", "c"}, poseEmoteOrder = "cycle")");
    const EmotePicker picker{"pose", "Idle"};
    EXPECT_EQ(picks(picker, talker, 5), (std::vector<int>{1, 2, 3, 1, 2}));
}

TEST_F(EmotePickerTest, AtRandomTheLastEntryIsNotRepeated) {
    const Species& talker = define(R"(poseIdleEmotes = {n = 3, "a", "b", "c"})");
    const EmotePicker picker{"pose", "Idle"};
    const std::vector<int> chosen = picks(picker, talker, 60);
    for (std::size_t i = 1; i < chosen.size(); ++i) {
        EXPECT_GE(chosen[i], 1);
        EXPECT_LE(chosen[i], 3);
        EXPECT_NE(chosen[i], chosen[i - 1]);
    }
}

TEST_F(EmotePickerTest, AListOfOneAlwaysPlaysItsEntry) {
    disc.load(R"(file:sound{name = "loc/dialog/english/only", seconds = 0.1, pitch = 200})");
    support::Speakers speakers;
    const Species& talker = define(R"(poseOnceEmotes = {n = 1, "only"})");
    const EmotePicker once{"pose", "Once"};
    for (int call = 0; call < 3; ++call) {
        vorn::Sound* sound = once.play(&talker, nullptr);
        ASSERT_NE(sound, nullptr) << "call " << call;
        EXPECT_EQ(once.last, 1);
        sound->stop();
        sound->release();
    }
}

TEST_F(EmotePickerTest, AChanceOfNoneNeverPlaysAndAnEmptyListNothing) {
    const Species& talker = define(R"(poseIdleEmotes = {n = 2, "a", "b"}, poseIdleEmotePercentPlay = 0,
                                     poseEmptyEmotes = {n = 0}, poseOddEmotes = {n = 2, 7, "b"})");
    EXPECT_EQ(picks(EmotePicker{"pose", "Idle"}, talker, 3), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(picks(EmotePicker{"pose", "Empty"}, talker, 1), std::vector<int>{-1});
    EXPECT_EQ(picks(EmotePicker{"pose", "None"}, talker, 1), std::vector<int>{-1});
    // An entry of the wrong kind gives no name, and is not taken as played.
    const EmotePicker odd{"pose", "Odd", EmotePicker::kNonePlayed, false};
    vorn::ConfigTable list(talker.configTable);
    ASSERT_TRUE(list.findSubTable("poseOddEmotes"));
    EXPECT_EQ(odd.pickSoundByName(talker.configTable, list, 1), "");
    EXPECT_EQ(odd.pickSoundByName(talker.configTable, list, 2), "loc/dialog/english/b");
}

TEST_F(EmotePickerTest, ANumberedListBuildsItsNamesFromTheStem) {
    const Species& talker = define(R"(gruntHitEmotes = {n = 2, 3, "x"}, gruntEmoteDir = "a", gruntEmoteName = "grunt",
                                     quietHitEmotes = {n = 1, 4})");
    vorn::ConfigTable list(talker.configTable);
    ASSERT_TRUE(list.findSubTable("gruntHitEmotes"));
    const EmotePicker grunt{"grunt", "Hit", EmotePicker::kNonePlayed, true};
    EXPECT_EQ(grunt.pickSoundByNumber(talker.configTable, list, 1), "a/grunt3");
    EXPECT_EQ(grunt.pickSoundByNumber(talker.configTable, list, 2), "");
    // Without a stem the number stands alone.
    const EmotePicker quiet{"quiet", "Hit", EmotePicker::kNonePlayed, true};
    EXPECT_EQ(quiet.pickSoundByNumber(talker.configTable, list, 1), "loc/dialog/english/3");
}

TEST_F(EmotePickerTest, FootfallsPackTheirVariantsAndCutLongNames) {
    lua.run(R"(footfalls = {grass = {fx1 = "fx/leaf", fx3 = "fx/dust", sfx2 = "step"},
                            a_surface_name_of_thirty_five_chars = {sfx1 = "long"}, [4] = {fx1 = "x"}, stone = 5})");
    FootFallData::init();
    const FootFallData* grass = FootFallData::find("grass");
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->fx, (std::vector<std::string>{"fx/leaf", "fx/dust"}));
    EXPECT_EQ(grass->sfx, std::vector<std::string>{"step"});
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_NE(grass->pickEffect(), nullptr);
    EXPECT_STREQ(grass->pickSound(), "step");

    const FootFallData* cut = FootFallData::find("a_surface_name_of_thirty_five");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(FootFallData::find("a_surface_name_of_thirty_five_chars"), cut);
    EXPECT_EQ(cut->pickEffect(), nullptr);
    EXPECT_EQ(FootFallData::find("sand"), nullptr);
    EXPECT_EQ(FootFallData::find(nullptr), nullptr);
    EXPECT_EQ(FootFallData::find("stone"), nullptr);

    // Without the table there are no footfalls at all.
    lua.run("footfalls = nil");
    FootFallData::init();
    EXPECT_EQ(FootFallData::find("grass"), nullptr);
}

}  // namespace
}  // namespace game
