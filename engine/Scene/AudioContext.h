#pragma once

#include "engine/Audio/AudioBackend.h"
#include "engine/Audio/AudioSystem.h"

#include <memory>
#include <string>

namespace Mirefold::Engine {

class Engine;

/// The context's sound: one `AudioSystem`, silent (recording what would be heard) until the
/// application loop attaches the platform's backend. It advances the audio at the end of every
/// frame with the unscaled time, so voices end on time headless too.
class AudioContext {
public:
    explicit AudioContext(Engine& engine);

    /// The current context's audio system (made on first use).
    static AudioSystem& Get();

    AudioSystem& GetAudio() { return *_audio; }
    /// Plays through `backend` from now on (null: the recorder); music restarts on it.
    void AttachBackend(std::unique_ptr<AudioBackend> backend) { _audio->ReplaceBackend(std::move(backend)); }
    /// Where clips are read from ("<directory>/SFX/<id>.json"). Clips loaded so far stay cached.
    /// Default: the source tree's content folder.
    void SetContentDirectory(std::string directory);

private:
    std::unique_ptr<AudioSystem> _audio;
};

}  // namespace Mirefold::Engine
