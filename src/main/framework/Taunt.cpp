/*
 * Plays random spoken taunts, one at a time, with the next one's file preloaded. update drives the
 * cycle: once a started taunt has ended, it releases the sound and preloads another, which play
 * then loads fully and starts. The choice, the file name and the sound are shared state of this
 * file.
 */
#include "main/framework/Taunt.h"

#include "elem/kesh/math/Random.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "main/framework/Localization.h"

#include <iterator>
#include <utility>

namespace game {
namespace {

// The numbers have gaps, so the random choice is an index into this table: index 3 gives
// "wdl_wdingame_16".
constexpr int kLineNumbers[] = {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34,
                                36, 38, 40, 42, 44, 46, 49, 50, 52, 54, 56, 58, 60};
constexpr int kNoTaunt = -1;

vorn::Sound* s_sound = nullptr;  ///< owned
bool s_soundStarted = false;
int s_currentTaunt = kNoTaunt;
kesh::PathString s_fileName;

kesh::FString<32> currentName() {
    return kesh::FString<32>::formatted("wdl_wdingame_%d", kLineNumbers[s_currentTaunt]);
}

// Asked only while the taunt itself is playing, which accounts for one voice; a second one is
// somebody else's.
bool otherDialogHasBegun() {
    return vorn::AudioBus::getMixingChannelBus(plim::MixingChannel::DialogChannel)->getActiveVoiceCount() >= 2;
}

}  // namespace

void preloadNextTaunt() {
    const int previous = s_currentTaunt;
    // Draws until the index changes, so no taunt comes twice in a row. From kNoTaunt, the first
    // draw already differs.
    while (s_currentTaunt == previous)
        s_currentTaunt = static_cast<int>(kesh::irand(std::size(kLineNumbers)));

    // Must come before the new name overwrites s_fileName, which is the only record of the old
    // file.
    if (!s_fileName.empty())
        wendle::unloadResFile(s_fileName);
    s_fileName.printf("taunts/%s/%s.res", Localization::getLocalization().getLanguageString(), currentName().c_str());
    wendle::preloadResFile(s_fileName, wendle::Cache::Startup);
}

void Taunt::update() {
    // s_soundStarted stays true here, so the next test sees a finished taunt and moves on in the
    // same call.
    if (s_soundStarted && isPlaying() && otherDialogHasBegun())
        kill();
    if (s_fileName.empty() || (s_soundStarted && !isPlaying())) {
        kill();
        s_soundStarted = false;
        preloadNextTaunt();
    }
}

void Taunt::play(float delaySeconds) {
    kill();
    // Covers a play before the first update, when no taunt has been chosen yet.
    if (s_currentTaunt == kNoTaunt)
        preloadNextTaunt();
    wendle::loadResFile(s_fileName, wendle::Cache::Startup);

    // Every language's file has the line under its English name.
    const auto name = kesh::FString<64>::formatted("loc/dialog/english/%s", currentName().c_str());
    s_sound = vorn::Sound::make(vorn::findResource<plim::SoundDataResource>(name), plim::MixingChannel::DialogChannel);
    if (!s_sound)
        return;
    s_sound->play(delaySeconds);
    s_soundStarted = true;
}

bool Taunt::isPlaying() {
    return s_sound && s_sound->isPlaying();
}

void Taunt::kill() {
    // The pointer is cleared as the sound is handed over, so calling kill again is harmless.
    if (s_sound)
        vorn::StopAndReleaseSound()(std::exchange(s_sound, nullptr));
}

void Taunt::uninit() {
    kill();
    s_soundStarted = false;
    s_currentTaunt = kNoTaunt;
    // With the name empty, a later update starts by preloading again.
    s_fileName.clear();
}

}  // namespace game
