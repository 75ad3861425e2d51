// Start-up of the sound system, and the listener around whom 3D sounds are placed.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/math/Vec.h"

namespace gamecube {
struct AudioMemoryBlock;

/// A block of silence in auxiliary memory, where one-shot voices come to rest.
AudioMemoryBlock* getAudioZeroBufferBlock();
}  // namespace gamecube

namespace vorn {

/// The sound system is never shut down, and a second call does nothing.
void initializeSoundSystem(const char* dataRoot = nullptr);
bool soundSystemInitialized();

/// World space; the listener faces along the orientation's y axis.
void set3dListener(const kesh::Vec3f& position, const kesh::Quat4f& orientation, const kesh::Vec3f& velocity);
const kesh::Vec3f& get3dListenerPosition();
const kesh::Quat4f& get3dListenerOrient();
const kesh::Vec3f& get3dListenerVelocity();

struct SoundChannelStats {
    int numActiveChannels = 0;
};
void getSoundChannelStats(SoundChannelStats& stats);

/// A debug page: the name of each active channel's sound over a bar that shows how far it has played.
void showActiveSounds();

}  // namespace vorn
