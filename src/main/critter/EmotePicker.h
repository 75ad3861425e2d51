#pragma once

#include "elem/kesh/util/FString.h"

namespace vorn {
class ConfigTable;
class Sound;
}  // namespace vorn

namespace game {

class Species;

/// Chooses and plays a grunt, a taunt or the like, by keys of a species' entry. With the category "pose" and the set
/// "Idle" they are poseIdleEmotes (a list with its length in `n`), poseIdleEmotePercentPlay, and for the whole
/// category poseEmoteOrder, poseEmoteDir, poseEmoteName, poseEmoteChannel, poseEmotePitchRange and poseEmoteVolume.
struct EmotePicker {
    static constexpr int kNonePlayed = -1;

    /// `previous` is null or what the last call gave, and comes back unless a new emote starts, which releases it.
    /// Emotes never interrupt each other. The caller releases the last one.
    vorn::Sound* play(const Species* species, vorn::Sound* previous) const;

    const char* getDir(const vorn::ConfigTable& species) const;
    /// Both give the resource name of an entry of the list, counted from 1; empty for an entry of another kind.
    kesh::PathString pickSoundByNumber(const vorn::ConfigTable& species, const vorn::ConfigTable& list,
                                       int index) const;
    kesh::PathString pickSoundByName(const vorn::ConfigTable& species, const vorn::ConfigTable& list, int index) const;

    const char* category;
    const char* set;
    mutable int last = kNonePlayed;  ///< the entry played last
    bool byNumber = false;           ///< the list holds numbers to put after the EmoteName, not names
};

}  // namespace game
