/*
 * Runs the animation stage of a frame over lists of registered components, one list per phase.
 * Components add and remove themselves through static calls that look up the current engine, and
 * may do so while a step is running. Removal therefore only blanks an entry, and the next Step
 * compacts the lists before it walks them.
 */
#include "engine/Scene/AnimationSystem.h"

#include "engine/Core/Component.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"

#include <algorithm>

namespace Mirefold::Engine {

// The callback captures `this`, so the system must stay at its address for as long as the engine
// can run the stage.
AnimationSystem::AnimationSystem(Engine& engine) {
    engine.AddStageCallback(FrameStage::Animation,
                            [this] { Step(Time::GetDeltaTime(), Time::GetUnscaledDeltaTime()); });
}

void AnimationSystem::Register(Component& component, Animated& animated, AnimationPhase phase) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    engine->GetSystem<AnimationSystem>()._phases[static_cast<std::size_t>(phase)].push_back(
        {&component, &animated});
}

void AnimationSystem::Unregister(Animated& animated) {
    Engine* engine = Engine::TryCurrent();
    AnimationSystem* system = engine ? engine->FindSystem<AnimationSystem>() : nullptr;
    if (!system) return;
    for (auto& entries : system->_phases) {
        for (Entry& entry : entries) {
            if (entry.animated == &animated) {
                // Erasing here would shift later entries under a running Step, which would then
                // skip one. Blanking keeps every index valid.
                entry = {nullptr, nullptr};
                system->_hasHoles = true;
            }
        }
    }
}

std::uint64_t AnimationSystem::NextSeed() {
    Engine* engine = Engine::TryCurrent();
    // The counter is raised before use, so the first seed comes from 1, the same value used
    // without an engine.
    const std::uint64_t n = engine ? ++engine->GetSystem<AnimationSystem>()._seedCounter : 1;
    // splitmix64's finaliser: neighbouring counters give unrelated seeds.
    std::uint64_t z = n * 0x9E3779B97F4A7C15ull;
    // Shift-xors and odd multipliers can each be undone, so different counters never share a seed.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void AnimationSystem::Step(float deltaTime, float unscaledDeltaTime) {
    if (_hasHoles) {
        for (auto& entries : _phases) std::erase_if(entries, [](const Entry& e) { return !e.animated; });
        _hasHoles = false;
    }
    for (auto& entries : _phases) {
        // By index: what a step creates is appended and steps from the next frame.
        const std::size_t count = entries.size();
        // The count is taken as each phase begins, so an entry added to a later phase during this
        // one already steps in this frame.
        for (std::size_t i = 0; i < count; ++i) {
            // Copied, because a step that registers a component may reallocate the vector and
            // leave a reference dangling.
            const Entry entry = entries[i];
            if (!entry.animated || !entry.component->IsActiveAndEnabled()) continue;
            try {
                entry.animated->StepAnimation(deltaTime, unscaledDeltaTime);
            } catch (const std::exception& failure) {
                // One faulty figure must not stop the others, as with the components' own hooks.
                if (Engine::Current().IsRethrowingExceptions()) throw;
                Log::Error("Exception in the animation step of " + entry.component->GetTypeName() + " on \"" +
                           entry.component->GetName() + "\": " + failure.what());
            }
        }
    }
}

// Blanked entries stay in the lists until the next Step, so they are left out of the count.
std::size_t AnimationSystem::GetCount() const {
    std::size_t count = 0;
    for (const auto& entries : _phases)
        count += static_cast<std::size_t>(std::count_if(
            entries.begin(), entries.end(), [](const Entry& e) { return e.animated != nullptr; }));
    return count;
}

}  // namespace Mirefold::Engine
