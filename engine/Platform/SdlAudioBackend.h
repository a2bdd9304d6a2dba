#pragma once

#include "engine/Audio/AudioBackend.h"

#include <memory>

namespace Mirefold::Engine {

/// Opens the sound device through SDL_mixer; null (logged) without one, or on SDL's dummy driver,
/// which plays nothing: the caller records instead. Clips' samples are made on a thread of the
/// backend's own, ahead of their plays when they are prepared; a voice started before its samples
/// are ready is heard once they are.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend();

}  // namespace Mirefold::Engine
