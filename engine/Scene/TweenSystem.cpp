/*
 * Steps one tween manager at the engine's tween stage with both frame deltas, and finds that
 * manager through the current engine for callers that hold no reference.
 */
#include "engine/Scene/TweenSystem.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Time.h"

namespace Mirefold::Engine {

TweenSystem::TweenSystem(Engine& engine) {
    engine.AddStageCallback(FrameStage::Tweens,
                            [this] { _manager.Update(Time::GetDeltaTime(), Time::GetUnscaledDeltaTime()); });
}

TweenManager& TweenSystem::Current() {
    return Engine::Current().GetSystem<TweenSystem>().GetManager();
}

}  // namespace Mirefold::Engine
