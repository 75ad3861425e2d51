// Skinning of figures of 1,000 vertices: 70 percent follow one bone, 25 percent two and the rest three.
#include "elem/gorel/Skinning.h"
#include "mkdisc/GeometryWriter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kVertices = 1000;
constexpr int kBones = 20;

mkdisc::TriangleMesh figure() {
    mkdisc::TriangleMesh mesh;
    for (int i = 0; i < kVertices; ++i) {
        mkdisc::MeshVertex vertex{.position = {0.2f, 0, 2.0f * i / kVertices}, .normal = kesh::Vec3f::unitX};
        // 1,000 is a multiple of 100, so the shares are exact: 700 vertices with one bone, 250
        // with two and 50 with three.
        const int percentile = i % 100;
        const int bones = percentile < 70 ? 1 : (percentile < 95 ? 2 : 3);
        // Each run of 50 vertices starts from the next bone, and further bones follow in order.
        // The remainder wraps past the last one: vertex 999 gets bones 19, 0 and 1.
        for (int n = 0; n < bones; ++n)
            vertex.bones.push_back({(i * kBones / kVertices + n) % kBones, 1});
        mesh.vertices.push_back(vertex);
    }
    return mesh;
}

void skinFigures(benchmark::State& state) {
    mkdisc::RecordBuilder record;
    const plim::SkHeader& skin = mkdisc::writeSkin(record, figure());
    const kesh::Mat4f pose = kesh::Mat4f::fromRotation(kesh::Vec3f::unitZ, 1);
    std::vector<gorel::SkinnedVertex> output(kVertices);
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            // The matrices are set anew for each figure, so their cost counts as part of skinning
            // it.
            for (int bone = 0; bone < kBones; ++bone)
                gorel::setSkinMatrix(bone, pose, pose);
            benchmark::DoNotOptimize(gorel::SKNIt(skin, output));
        }
    }
}
BENCHMARK(skinFigures)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace
