#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Vector.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tween.h"
#include "engine/Tween/TweenManager.h"

#include <concepts>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Mirefold::Utilities {

/// A component that has a colour the shared animations can fade (text labels, sprite renderers,
/// interface images).
template <class T>
concept ColoredComponent = std::derived_from<T, Engine::Component> && requires(T& t, const T& c) {
    { c.GetColor() } -> std::convertible_to<Engine::Color>;
    t.SetColor(Engine::Color{});
};

/// What a shared animation moves and fades: a scene object (shown and hidden with `SetActive`,
/// scaled and turned through its transform), its position for moves and shakes, and optionally a
/// colour. Made from any coloured component or from a bare object; an interface element that
/// moves by something else than its local position (an anchored position) fills `getPosition` and
/// `setPosition` itself. A value that refers to the object weakly: animations built on it die
/// with the object.
struct TweenTarget {
    Engine::Handle<Engine::SceneObject> object;
    /// The life the animations are tied to (the component, or the object).
    Engine::Handle<Engine::Object> life;
    /// Position moved by "move" and "shake" steps; the local position by default.
    std::function<Engine::Vector3()> getPosition;
    std::function<void(Engine::Vector3)> setPosition;
    /// Colour faded by "fade" steps; empty for a target without colour (fades then do nothing).
    std::function<Engine::Color()> getColor;
    std::function<void(Engine::Color)> setColor;

    /// The object alone: moves its local position, has no colour.
    explicit TweenTarget(Engine::SceneObject& target);
    /// A coloured component on its object. The component must have an owner.
    template <ColoredComponent T>
    TweenTarget(T& component) : TweenTarget(*component.GetSceneObject()) {
        T* c = &component;
        life = Engine::Handle<Engine::Object>(c);
        getColor = [c] { return c->GetColor(); };
        setColor = [c](Engine::Color color) { c->SetColor(color); };
    }

    /// The object while it lives, else null.
    Engine::SceneObject* GetObject() const { return object.Get(); }
    bool IsAlive() const { return static_cast<bool>(life) && static_cast<bool>(object); }
    bool HasColor() const { return static_cast<bool>(getColor); }
    /// Alpha of the colour (1 without colour), and setting it keeping the rest of the colour.
    float GetAlpha() const;
    void SetAlpha(float alpha) const;
    /// Shows or hides the object; nothing once it is gone.
    void SetActive(bool active) const;
};

/// The small animations several screens share: floating damage numbers, a projectile's flight, a
/// glow-and-pulse, a fading glow, a hopping icon. Every function builds on the current engine
/// context's tween manager and returns the playing tween or sequence (owned by the manager; the
/// handle goes stale when it ends). Each is tied to its target's life: a destroyed target stops
/// its animation before it is touched again. Durations are seconds; distances are the target's
/// own units (world units for scene objects, canvas units for interface elements).
class Tweens {
public:
    Tweens() = delete;

    /// A damage number: pops to 1.5 × `scaleMultiplier`, settles to 0.9, rises by `yMove`, fades
    /// out after a pause; with `shake` it also jolts sideways and rocks. The speed is
    /// `speedMultiplier` times a random factor in [0.8, 1] from the shared generator.
    static Engine::Sequence FloatingText(const TweenTarget& label, float yMove, float scaleMultiplier,
                                         float speedMultiplier, bool shake);
    /// The same with the random factor given (in [0.8, 1]; replays and tests).
    static Engine::Sequence FloatingText(const TweenTarget& label, float yMove, float scaleMultiplier,
                                         float speedMultiplier, bool shake, float randomFactor);

    /// Flies `effect` from where it is (in its parent's space) to its parent's origin along
    /// `ProjectilePath`, at 2750 units per second, linear, on unscaled time.
    static Engine::Tween ProjectileTween(int side, Engine::SceneObject& effect);
    /// The two Bézier pieces of that flight from local position `from`: out towards `side`, round
    /// a turning point, and in to the origin.
    static std::vector<Engine::BezierSegment> ProjectilePath(int side, Engine::Vector3 from);

    /// Pulses `object` to 1.05 × and back twice while `glow` flashes in and out (0.6 s, ending at
    /// scale 1 and glow opacity 0).
    static Engine::Sequence GlowAndScale(Engine::SceneObject& object, const TweenTarget& glow);

    /// Shows `image` fully opaque, fades it out over `duration` (in-sine on the whole) and hides it.
    static Engine::Sequence GlowAndFadeImage(const TweenTarget& image, float duration);

    /// Hops `element` up by 12 while stretching it to 1.3 × its height, and back, forever.
    static Engine::Sequence Jump(const TweenTarget& element);

    /// Plays animations one after another, each on unscaled time, and runs `onComplete` each
    /// time the queue drains (by playing or by `Complete`). Owns the sequences it queued: when the
    /// chain is destroyed, what is still queued or playing is killed without completing.
    class TweenChain {
    public:
        explicit TweenChain(std::function<void()> onComplete = {});
        ~TweenChain();
        TweenChain(const TweenChain&) = delete;
        TweenChain& operator=(const TweenChain&) = delete;

        /// Queues `animation` (wrapped in a paused sequence of its own); plays it at once when
        /// nothing else is queued. A stale animation still takes its turn, which ends at once.
        void AddAndPlay(Engine::Tween animation);
        /// Something is queued or playing.
        bool IsRunning() const;
        /// Finishes every queued animation at once, in order, running their callbacks, then
        /// `onComplete` once. Does nothing more than `onComplete` on an idle chain.
        void Complete();

    private:
        struct State {
            std::deque<Engine::Sequence> queue;
            std::function<void()> onComplete;
            /// `Complete` is draining the queue: the sequences' own hooks stay quiet.
            bool completing = false;
        };
        static void OnSequenceEnded(const std::weak_ptr<State>& weak, Engine::Sequence ended);

        // Shared with the sequences' hooks, which hold it weakly: a hook that runs after the
        // chain is gone finds nothing.
        std::shared_ptr<State> _state;
    };
};

}  // namespace Mirefold::Utilities
