// The cost of finding the game's file on a card whose folder holds many other files: one listing of the folder per
// check, however many files it holds.
#include "support/Card.h"
#include "elem/vorn/gamecube/MemCard.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

void findTheGamesFile(benchmark::State& state) {
    const support::Card card;
    const std::string data = "data";
    const vorn::mc::WriteFileData file{"Title", "", data.data(), static_cast<int>(data.size())};
    vorn::mc::writeFile(vorn::mc::SlotIdentifier::A, "VESKGE", file);
    vorn::mc::getResultBlocking();
    for (int i = 0; i < state.range(0); ++i)
        std::ofstream(card.imagePath("A" + std::to_string(100000 + i)));

    for (auto _ : state) {
        std::vector<vorn::mc::FileName> names;
        vorn::mc::enumFiles(vorn::mc::SlotIdentifier::A, "VESKGE", &names);
        if (vorn::mc::getResultBlocking() != vorn::mc::Result::Success || names.size() != 1)
            state.SkipWithError("the game's file was not found");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(findTheGamesFile)->Arg(1'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace
