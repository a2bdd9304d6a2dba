#pragma once

#include <cstddef>

namespace Mirefold::Engine {

/// The stages of one frame, in order. Systems register a callback for a stage with
/// `Engine::AddStageCallback`; callbacks of a stage run in registration order. In `Update` and
/// `LateUpdate` they run after the components' hooks of that stage, in `EndOfFrame` after the
/// scene operations and the deferred destruction.
enum class FrameStage {
    Input,
    Update,
    Coroutines,
    Tweens,  ///< tweens and timers
    LateUpdate,
    Physics,
    Animation,
    Render,
    EndOfFrame,
};

inline constexpr std::size_t FrameStageCount = static_cast<std::size_t>(FrameStage::EndOfFrame) + 1;

/// The stage's name as written in logs ("Physics").
const char* GetFrameStageName(FrameStage stage);

}  // namespace Mirefold::Engine
