#pragma once

#include "engine/Audio/AudioBackend.h"

#include <memory>

namespace Mirefold::Engine {

/// Opens the sound device through SDL_mixer. Without a sound card it retries on SDL's dummy
/// driver (the mixer's timing still runs) and logs that once; null when even that fails.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend();

}  // namespace Mirefold::Engine
