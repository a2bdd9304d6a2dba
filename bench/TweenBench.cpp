/*
 * Times TweenManager::Update over 220 endless animations that write into one float array. Values 0
 * to 199 belong to the single tweens and 200 to 259 to the sequences, three each, so no two tweens
 * share a value.
 */
#include "engine/Tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Mirefold::Engine;

// A busy screen's worth of tweens: 200 endless yoyo value tweens and 20 sequences of three.
void BM_TweenUpdate220(benchmark::State& state) {
    TweenManager tweens;
    // Must not be resized once tweens exist: their getters and setters hold raw pointers into it.
    std::vector<float> values(260, 0.0f);
    for (int i = 0; i < 200; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        tweens
            .ToFloat([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.01f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
    for (int i = 0; i < 20; ++i) {
        float* v = &values[200 + static_cast<std::size_t>(i) * 3];
        Sequence s = tweens.CreateSequence();
        for (int k = 0; k < 3; ++k) {
            float* x = v + k;
            s.Append(tweens.ToFloat([x] { return *x; }, [x](float y) { *x = y; }, 1.0f, 0.3f));
        }
        s.SetLoops(-1, LoopType::Restart);
    }
    for (auto _ : state) {
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_TweenUpdate220)->Unit(benchmark::kMicrosecond);

}  // namespace
