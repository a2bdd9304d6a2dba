#pragma once

#include "engine/Tween/TweenManager.h"

namespace Mirefold::Engine {

class Engine;

/// The context's tweens: one `TweenManager`, stepped at `FrameStage::Tweens` with the frame's
/// scaled and unscaled delta times. Tweens tied to a scene object (`Tween::SetLink(handle)`, which
/// every helper of `TweenTransform` and `TweenComponents` does) die when it is destroyed.
class TweenSystem {
public:
    explicit TweenSystem(Engine& engine);

    /// The current context's tween manager (made on first use).
    static TweenManager& Current();

    TweenManager& GetManager() { return _manager; }

private:
    TweenManager _manager;
};

}  // namespace Mirefold::Engine
