// The cost of one frame of a scheduler, which should grow only with the number of tasks that are due.
#include "elem/kesh/task/Scheduler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct EveryFrameTask : kesh::Task {
    void updateTask() override { scheduleIn(1); }
};

std::vector<EveryFrameTask> makeTasks(kesh::Scheduler& scheduler, std::size_t count) {
    constexpr int kPrioritiesInUse = 4;
    std::vector<EveryFrameTask> tasks(count);
    for (std::size_t i = 0; i < count; ++i) {
        tasks[i].setScheduler(&scheduler);
        tasks[i].setPriority(static_cast<int>(i * kPrioritiesInUse / count));
        tasks[i].scheduleSoon();
    }
    return tasks;
}

void tick(benchmark::State& state) {
    kesh::Scheduler scheduler;
    const std::vector<EveryFrameTask> tasks = makeTasks(scheduler, state.range(0));
    for (auto _ : state)
        scheduler.runFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(tick)->Arg(1'000)->Arg(10'000);

/// The worst case: every task is queued anew in random order, so every queue needs sorting.
void tickShuffled(benchmark::State& state) {
    kesh::Scheduler scheduler;
    std::vector<EveryFrameTask> tasks = makeTasks(scheduler, state.range(0));
    std::vector<std::size_t> order(tasks.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(1));
    for (auto _ : state) {
        for (const std::size_t i : order)
            tasks[i].scheduleSoon();
        scheduler.runFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(tickShuffled)->Arg(1'000)->Arg(10'000);

}  // namespace
