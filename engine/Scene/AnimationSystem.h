#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Mirefold::Engine {

class Component;
class Engine;

/// When in the animation stage a component steps: skeletons pose first, then what follows their
/// bones, then effects that trail or emit from where everything ended up.
enum class AnimationPhase { Skeletons, Followers, Effects };

/// A component that the context's `AnimationSystem` steps every frame while it is active and
/// enabled. Registered by the component itself (see `AnimationSystem::Register`).
class Animated {
public:
    virtual ~Animated() = default;
    /// One frame: `deltaTime` scaled seconds, `unscaledDeltaTime` real seconds.
    virtual void StepAnimation(float deltaTime, float unscaledDeltaTime) = 0;
};

/// Steps skeletons, bone followers, particles and trails at `FrameStage::Animation`, phase by
/// phase and in creation order within a phase. Also hands out deterministic seeds by creation
/// order, so that effects vary without drawing from the gameplay generator.
class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine);

    /// Adds `animated` (which is `component`) to the current context's system; nothing without an
    /// engine. Call from the component's constructor and `Unregister` from its destructor.
    static void Register(Component& component, Animated& animated, AnimationPhase phase);
    static void Unregister(Animated& animated);
    /// A seed from the current context's creation counter (a fixed one without an engine).
    static std::uint64_t NextSeed();

    /// Runs one animation stage.
    void Step(float deltaTime, float unscaledDeltaTime);
    std::size_t GetCount() const;

private:
    struct Entry {
        Component* component;
        Animated* animated;
    };
    static constexpr std::size_t PhaseCount = 3;
    std::array<std::vector<Entry>, PhaseCount> _phases;
    std::uint64_t _seedCounter = 0;
    bool _hasHoles = false;
};

}  // namespace Mirefold::Engine
