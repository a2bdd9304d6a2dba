#include "engine/Scene/AudioContext.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Time.h"

namespace Mirefold::Engine {

AudioContext::AudioContext(Engine& engine)
    : _audio(std::make_unique<AudioSystem>(nullptr, KAVO2_SOURCE_CONTENT_DIR)) {
    engine.AddStageCallback(FrameStage::EndOfFrame, [this] { _audio->Update(Time::GetUnscaledTime()); });
}

AudioSystem& AudioContext::Get() {
    return Engine::Current().GetSystem<AudioContext>().GetAudio();
}

void AudioContext::SetContentDirectory(std::string directory) {
    // Sources and their ids belong to the system: a new directory keeps them and only changes
    // where clips not yet loaded come from.
    _audio->SetContentDirectory(std::move(directory));
}

}  // namespace Mirefold::Engine
