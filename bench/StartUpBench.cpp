// What a launch pays before its first frame: the hero's skeleton and the two music tracks.
// Whole-process figures: `kavo2 --headless --frames 1` under hyperfine.
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/RecordingAudioBackend.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/Skeleton/RagdollDefinition.h"
#include "engine/Skeleton/SkeletonLoader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Mirefold::Engine;

const std::string HeroSkeleton = std::string(KAVO2_SOURCE_CONTENT_DIR) + "/Skeletons/Humanoid.json";

// Reading the hero's skeleton file from scratch, figure and ragdoll list.
void BM_ReadHeroSkeleton(benchmark::State& state) {
    for (auto _ : state) {
        const auto data = SkeletonLoader::LoadFile(HeroSkeleton);
        const auto ragdoll = RagdollDefinition::LoadFile(HeroSkeleton, *data);
        benchmark::DoNotOptimize(ragdoll.parts.data());
    }
}
BENCHMARK(BM_ReadHeroSkeleton)->Unit(benchmark::kMillisecond);

// The hero's skeleton and ragdoll list in a new engine context, as every game the tests build loads them.
void BM_HeroSkeletonInANewContext(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        SkeletonCache& cache = SkeletonCache::Get();
        benchmark::DoNotOptimize(cache.Load("Humanoid").get());
        benchmark::DoNotOptimize(cache.LoadRagdoll("Humanoid").get());
    }
}
BENCHMARK(BM_HeroSkeletonInANewContext)->Unit(benchmark::kMillisecond);

// The menu and gameplay music a launch starts on its first frame, played into the recorder.
void BM_StartBothMusicTracksRecorded(benchmark::State& state) {
    for (auto _ : state) {
        AudioSystem audio(std::make_unique<RecordingAudioBackend>(), KAVO2_SOURCE_CONTENT_DIR);
        const auto menu = audio.CreateSource("menu");
        const auto gameplay = audio.CreateSource("gameplay");
        audio.Play(menu, audio.LoadClip("MenuMusic"), true);
        audio.Play(gameplay, audio.LoadClip("GameplayMusic"), true);
        benchmark::DoNotOptimize(audio.IsPlaying(menu));
    }
}
BENCHMARK(BM_StartBothMusicTracksRecorded)->Unit(benchmark::kMillisecond);

}  // namespace
