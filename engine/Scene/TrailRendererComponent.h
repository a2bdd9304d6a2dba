#pragma once

#include "engine/Render/TrailRibbon.h"
#include "engine/Scene/AnimationSystem.h"
#include "engine/Scene/RendererComponent.h"

namespace Mirefold::Engine {

/// A weapon trail that follows its object's world position (a blade's tip): activated, it records
/// points every frame at the animation stage (after figures and bone followers moved); stopped
/// smoothly, what was recorded fades out over its remaining time. Off until activated.
class TrailRendererComponent : public RendererComponent, public Animated {
public:
    bool useUnscaledTime = false;

    explicit TrailRendererComponent(TrailSettings settings = {});
    ~TrailRendererComponent() override;

    /// Starts recording afresh from where the object is now.
    void Activate() { _ribbon.Activate(); }
    void StopSmoothly() { _ribbon.StopSmoothly(); }
    /// Stops and removes the ribbon at once.
    void Clear() { _ribbon.Clear(); }
    bool IsEmitting() const { return _ribbon.IsEmitting(); }
    bool IsVisible() const { return _ribbon.IsVisible(); }
    int GetPointCount() const { return _ribbon.GetPointCount(); }

    void StepAnimation(float deltaTime, float unscaledDeltaTime) override;
    void Submit(DrawList& list, RenderSystem& system) override;

private:
    TrailRibbon _ribbon;
};

}  // namespace Mirefold::Engine
