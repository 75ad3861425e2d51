// Small pieces that the held and thrown things share.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/task/Task.h"
#include "elem/records/CellID.h"
#include "elem/vorn/graph/EffectHandle.h"

namespace game {

/// From an update, the next tick is one frame on; outside a run it is the frame that runs next.
inline void scheduleNextTick(kesh::Task& task) {
    task.scheduleIn(task.getScheduler()->getCurrentPriority() == kesh::Scheduler::kNotRunning ? 0 : 1);
}

/// Starts the effect of that name with no driver and lets go of it at once; the flags say what letting go does.
/// An empty name plays nothing. True when it started.
bool playEffectOnce(const char* name, const kesh::Mat4f& origin, plim::CellID cell, vorn::EffectFlags flags);

}  // namespace game
