// Backend file: PNG writing through SDL2_image (SDL's own BMP writer when it is missing).
#include <SDL.h>

#ifdef KAVO2_HAVE_SDL_IMAGE
#include <SDL_image.h>
#endif

#include "engine/Core/Log.h"
#include "engine/Render/Image.h"

namespace Mirefold::Engine {

bool Image::TrySavePng(const std::string& path) const {
    if (IsEmpty()) {
        Log::Error("Cannot save an empty picture to " + path);
        return false;
    }
    // The surface borrows the pixel buffer instead of copying it, so the buffer must outlive it.
    // The const_cast only satisfies SDL's signature, as saving just reads. RGBA32 means that byte
    // order in memory on any endianness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(GetData()), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Cannot wrap a picture for saving: ") + SDL_GetError());
        return false;
    }
#ifdef KAVO2_HAVE_SDL_IMAGE
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
#else
    const bool ok = SDL_SaveBMP(surface, path.c_str()) == 0;
#endif
    // Frees the surface alone; the pixels still belong to the image.
    SDL_FreeSurface(surface);
    if (!ok) Log::Error("Cannot write " + path + ": " + SDL_GetError());
    return ok;
}

}  // namespace Mirefold::Engine
