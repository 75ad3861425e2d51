/*
 * Picks an entry from a species' list of emotes and plays it as a sound. The config keys are
 * joined from the category, in some cases the set, and a fixed ending, so one species table can
 * hold lists for several pickers. `play` settles whether to speak at all, chooses an index, turns
 * it into a resource name and gives up the previous sound only once the new data is found. The
 * caller goes on with the returned pointer, which may be the previous sound, a new one or null.
 */
#include "main/critter/EmotePicker.h"

#include "elem/kesh/math/Random.h"
#include "elem/records/MixingChannel.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/ConfigTable.h"
#include "main/critter/Species.h"

#include <string>
#include <string_view>

namespace game {
namespace {

constexpr float kAlwaysPercent = 100;
constexpr float kDefaultPitchRange = 1.0f / 12;

// Null parts count as empty, so "idle", null and "Emotes" give "idleEmotes".
std::string key(const char* first, const char* second, const char* name = nullptr) {
    std::string joined = first ? first : "";
    joined += second ? second : "";
    if (name)
        joined += name;
    return joined;
}

plim::MixingChannel channelNamed(std::string_view name) {
    if (name == "sfx")
        return plim::EffectsChannel;
    if (name == "music")
        return plim::MusicChannel;
    if (name == "background")
        return plim::BackgroundChannel;
    // An unknown name falls back to dialog.
    return plim::DialogChannel;
}

}  // namespace

const char* EmotePicker::getDir(const vorn::ConfigTable& species) const {
    return species.getString(key(category, "EmoteDir").c_str(), "loc/dialog/english");
}

kesh::PathString EmotePicker::pickSoundByNumber(const vorn::ConfigTable& species, const vorn::ConfigTable& list,
                                                int index) const {
    // The index counts from 1 but the table's elements from 0. An entry of another type gives an
    // empty name, and `play` then changes nothing.
    if (list.getElementType(index - 1) != vorn::ConfigTable::ElementType::Number)
        return {};
    const char* stem = species.getString(key(category, "EmoteName").c_str(), "");
    const int number = static_cast<int>(list.getElementAsFloat(index - 1, 0));
    // With the stem "hop" and the entry 3, the name ends in "/hop3".
    return kesh::PathString::formatted("%s/%s%i", getDir(species), stem ? stem : "", number);
}

kesh::PathString EmotePicker::pickSoundByName(const vorn::ConfigTable& species, const vorn::ConfigTable& list,
                                              int index) const {
    if (list.getElementType(index - 1) != vorn::ConfigTable::ElementType::String)
        return {};
    return kesh::PathString::formatted("%s/%s", getDir(species), list.getElementAsString(index - 1, ""));
}

vorn::Sound* EmotePicker::play(const Species* species, vorn::Sound* previous) const {
    // A sound that is still playing is left to finish, before the chance is even considered.
    if (previous && previous->isPlaying())
        return previous;
    const vorn::ConfigTable& table = species->configTable;
    const float chance = table.getFloat(key(category, set, "EmotePercentPlay").c_str(), kAlwaysPercent);
    // At 30 percent a roll above 30 stays silent. Zero is tested by itself, because a roll of
    // exactly 0 would not be above it.
    if (chance < kAlwaysPercent && (chance == 0 || kesh::rrand(kAlwaysPercent) > chance))
        return previous;
    // A copy, so the search for the list does not move the species' own table.
    vorn::ConfigTable list(table);
    if (!list.findSubTable(key(category, set, "Emotes").c_str()))
        return previous;
    const int n = list.getInt("n", 0);
    if (n <= 0)
        return previous;

    int index = 1;
    const std::string_view order = table.getString(key(category, "EmoteOrder").c_str(), "random");
    // The upper bound of `irand` is exclusive. With four entries and 2 played last, it draws 1 to
    // 3; 1 stays, while 2 and 3 become 3 and 4. So the last entry is not repeated and the others
    // are equally likely.
    if (order == "random") {
        // A list of one always plays its one entry.
        if (n == 1)
            index = 1;
        else if (last < 0)
            index = kesh::irand(1, n + 1);
        else if ((index = kesh::irand(1, n)) >= last)
            ++index;
    } else {
        // In order, three entries run 1, 2, 3 and then 1 again.
        index = last < 0 || last >= n ? 1 : last + 1;
    }

    const kesh::PathString name =
        byNumber ? pickSoundByNumber(table, list, index) : pickSoundByName(table, list, index);
    if (name.empty())
        return previous;
    // Remembered before the data is looked up, so an entry without data does not hold up the
    // ordered list.
    last = index;
    const auto* data = vorn::findResource<plim::SoundDataResource>(name);
    if (!data)
        return previous;
    if (previous) {
        previous->stop();
        previous->release();
    }
    vorn::Sound* sound =
        vorn::Sound::play(data, channelNamed(table.getString(key(category, "EmoteChannel").c_str(), "dialog")));
    // The previous sound has been released by now, so it must not be returned here.
    if (!sound)
        return nullptr;
    const float range = table.getFloat(key(category, "EmotePitchRange").c_str(), kDefaultPitchRange);
    sound->adjustPitch(kesh::rrand(-range, range));
    sound->setVolume(table.getFloat(key(category, "EmoteVolume").c_str(), 0));
    return sound;
}

}  // namespace game
