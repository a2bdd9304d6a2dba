#pragma once
// Backend-private: only backend sources include this header (it brings in SDL).

#include "engine/Render/Renderer.h"

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Mirefold::Engine {

struct Renderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target, owned when set
    bool ownsRenderer = false;
    bool clipToOutput = false;  // software renderers: cut triangles to the output (see ClipTriangle)

    struct Upload {
        Texture texture;  // keeps the pixels' identity while uploaded
        SDL_Texture* sdl = nullptr;
    };
    std::unordered_map<std::uint64_t, Upload> uploads;
    std::vector<SDL_Vertex> vertices;  // batch scratch, kept between frames
    std::vector<int> indices;
    std::uint64_t frame = 0;

    ~Impl();
    SDL_Texture* GetUpload(const Texture& texture);
    void ReleaseUnused();
};

}  // namespace Mirefold::Engine
