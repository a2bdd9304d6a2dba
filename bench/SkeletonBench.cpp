#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonLoader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Mirefold::Engine;

// A 20-bone rig with a capsule per bone and three animations keying every bone's rotation (five
// keys, Bézier curves) and a quarter of them translating, the shape of the game's figures.
std::shared_ptr<SkeletonData> MakeRig() {
    constexpr int Bones = 20;
    std::string json = R"({"bones": [{"name": "b0"})";
    for (int i = 1; i < Bones; ++i) {
        json += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string((i - 1) / 2) +
                R"(", "x": 0.3, "rotation": )" + std::to_string(i * 17 % 90) + "}";
    }
    json += R"(], "slots": [)";
    for (int i = 0; i < Bones; ++i) {
        json += std::string(i ? ", " : "") + R"({"name": "s)" + std::to_string(i) + R"(", "bone": "b)" +
                std::to_string(i) + R"(", "attachment": "c"})";
    }
    json += R"(], "skins": {"default": {)";
    for (int i = 0; i < Bones; ++i) {
        json += std::string(i ? ", " : "") + R"("s)" + std::to_string(i) +
                R"(": {"c": {"type": "capsule", "length": 0.3, "radius": 0.05}})";
    }
    json += R"(}}, "animations": {)";
    const char* names[] = {"Run", "Idle", "Attack"};
    for (int a = 0; a < 3; ++a) {
        json += std::string(a ? ", " : "") + "\"" + names[a] +
                R"(": {"events": [{"time": 0.3, "name": "Speed", "float": 1.2}], "bones": {)";
        for (int i = 0; i < Bones; ++i) {
            json += std::string(i ? ", " : "") + R"("b)" + std::to_string(i) + R"(": {"rotate": [)";
            for (int k = 0; k < 5; ++k) {
                json += std::string(k ? ", " : "") + R"({"time": )" + std::to_string(k * 0.2) +
                        R"(, "value": )" + std::to_string((i * 7 + k * 13 + a * 5) % 40 - 20) +
                        R"(, "curve": [0.25, 0, 0.75, 1]})";
            }
            json += "]";
            if (i % 4 == 0) {
                json +=
                    R"(, "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.4, "x": 0.05, "y": 0.1}, {"time": 0.8, "x": 0, "y": 0}])";
            }
            json += "}";
        }
        json += "}}";
    }
    json += "}}";
    return SkeletonLoader::LoadText(json, "BenchRig");
}

struct Figure {
    Skeleton skeleton;
    AnimationState state;
    explicit Figure(const std::shared_ptr<SkeletonData>& data) : skeleton(data), state(data) {}
};

// Every `crossFadingEvery`-th figure is caught in a cross-fade on track 0 (three animations
// applied); the others play one animation there. All strike on track 1 over it.
std::vector<std::unique_ptr<Figure>> MakeFigures(int count, int crossFadingEvery = 4) {
    auto data = MakeRig();
    std::vector<std::unique_ptr<Figure>> figures;
    for (int i = 0; i < count; ++i) {
        auto figure = std::make_unique<Figure>(data);
        figure->state.SetDefaultMix(0.2f);
        figure->state.SetAnimation(0, "Run", true);
        figure->state.Update(0.013f * static_cast<float>(i));
        if (i % crossFadingEvery == 0) figure->state.SetAnimation(0, "Idle", true)->mixDuration = 1e6f;
        TrackEntry* overlay = figure->state.SetAnimation(1, "Attack", true);
        overlay->alpha = 0.6f;
        figures.push_back(std::move(figure));
    }
    return figures;
}

// One frame of 40 animated figures: step, pose, world transforms. The argument says which share
// of them is cross-fading (1 in N).
void BM_SkeletonPose40Figures(benchmark::State& state) {
    auto figures = MakeFigures(40, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (auto& figure : figures) {
            figure->state.Update(1.0f / 60.0f);
            figure->state.Apply(figure->skeleton);
            figure->skeleton.UpdateWorldTransform();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_SkeletonPose40Figures)->Arg(4)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

// The drawable silhouettes of 40 posed figures.
void BM_SkeletonDrawList40Figures(benchmark::State& state) {
    auto figures = MakeFigures(40);
    std::vector<SkeletonDrawList> lists(figures.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < figures.size(); ++i) figures[i]->skeleton.BuildDrawList(lists[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_SkeletonDrawList40Figures)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The three parts of posing, apart, to see where a frame's time goes.
void BM_SkeletonPosePart(benchmark::State& state) {
    auto figures = MakeFigures(40);
    const int part = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (auto& figure : figures) {
            if (part == 0) figure->state.Update(1.0f / 60.0f);
            if (part == 1) figure->state.Apply(figure->skeleton);
            if (part == 2) figure->skeleton.UpdateWorldTransform();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SkeletonPosePart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
