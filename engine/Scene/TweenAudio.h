#pragma once

#include "engine/Scene/AudioSourceComponent.h"
#include "engine/Scene/TweenSystem.h"

namespace Mirefold::Engine {

/// Volume fades of an audio source on the current context's tween manager, marked with the source
/// as target and tied to its life.
class TweenAudio {
public:
    static Tween VolumeTo(AudioSourceComponent& source, float volume, float duration) {
        AudioSourceComponent* s = &source;
        return TweenSystem::Current()
            .ToFloat([s] { return s->GetVolume(); }, [s](float v) { s->SetVolume(v); }, volume, duration)
            .SetTarget(static_cast<const void*>(static_cast<const Component*>(s)))
            .SetLink(source.GetHandle());
    }
};

}  // namespace Mirefold::Engine
