// Draws the texts that development code queues in `kesh::DebugDB`, each at its place in the world and facing the
// camera.
#pragma once

namespace vorn {

void renderDebugData();
void clearDebugData();

}  // namespace vorn
