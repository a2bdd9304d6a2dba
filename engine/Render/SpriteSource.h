#pragma once

#include "engine/Render/Sprite.h"

#include <string_view>

namespace Mirefold::Engine {

/// Gives the sprite of a picture path. Drawing only asks for pictures; which paths exist and how
/// their pictures are made is decided above it (`SpriteFactory`).
class SpriteSource {
public:
    virtual ~SpriteSource() = default;
    /// The sprite at `path`.
    virtual Sprite Get(std::string_view path) = 0;
};

}  // namespace Mirefold::Engine
