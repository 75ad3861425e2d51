/*
 * Looks the sound up by name and, if found, hands it over to play and release itself, so callers
 * keep no handle.
 */
#include "main/framework/PlaySound.h"

#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/FindResource.h"

namespace game {

void playSound(const char* name, const kesh::Vec3f& position, bool positioned) {
    if (const auto* data = vorn::findResource<plim::SoundDataResource>(name))
        vorn::Sound::playAndRelease(data, positioned ? vorn::Sound::kPositioned : 0, nullptr, position);
}

}  // namespace game
