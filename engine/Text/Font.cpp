// Backend file: text through SDL2_ttf.
#include "engine/Text/Font.h"

#include "engine/Core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <filesystem>

namespace Mirefold::Engine {

// Owns the open face. The destructor tests for null because Open creates this object before
// TTF_OpenFont has succeeded.
struct Font::Impl {
    TTF_Font* font = nullptr;
    ~Impl() {
        if (font) TTF_CloseFont(font);
    }
};

std::unique_ptr<Font> Font::Open(const std::string& path, int pixelSize) {
    if (!std::filesystem::exists(path)) {
        Log::Error("Font file not found: " + path +
                   " (the default faces come with the package fonts-dejavu-core)");
        return nullptr;
    }
    // The first successful Open starts SDL_ttf for the whole process, and later ones find it
    // running and skip the call.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // From here the Impl holds the face, so every later return path closes it. A size of 0 or
    // below opens the face at 1.
    impl->font = TTF_OpenFont(path.c_str(), std::max(pixelSize, 1));
    if (!impl->font) {
        Log::Error("Cannot open the font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(impl->font, TTF_HINTING_LIGHT);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Font>(new Font(std::move(impl), path, pixelSize));
}

std::unique_ptr<Font> Font::OpenDefault(int pixelSize, bool bold) {
    return Open(bold ? BoldPath : RegularPath, pixelSize);
}

Font::Font(std::unique_ptr<Impl> impl, std::string path, int pixelSize)
    : _impl(std::move(impl)), _path(std::move(path)), _pixelSize(pixelSize) {}
Font::~Font() = default;

int Font::GetLineHeight() const {
    return TTF_FontLineSkip(_impl->font);
}

void Font::Measure(std::string_view text, int& width, int& height) const {
    width = height = 0;
    // A string_view need not end in a null byte, which the C function relies on, hence the copy.
    const std::string s(text);
    TTF_SizeUTF8(_impl->font, s.c_str(), &width, &height);
}

Image Font::Render(std::string_view text, int wrapWidth, int outline, int lineAlign) const {
    if (text.empty()) return {};
    const std::string s(text);
    // The outline is a setting of the face and outlasts this call, even though the method is
    // const. It goes back to 0 right after rendering, before the failure check, so that no return
    // path leaves later Measure calls working with grown glyphs.
    TTF_SetFontOutline(_impl->font, outline);
    TTF_SetFontWrappedAlign(_impl->font, lineAlign == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                         : lineAlign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    // The wrapped form also breaks lines at '\n'; a zero width means "only at '\n'".
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(_impl->font, s.c_str(), white,
                                                           static_cast<Uint32>(std::max(wrapWidth, 0)));
    TTF_SetFontOutline(_impl->font, 0);
    if (!rendered) {
        Log::Error(std::string("Cannot render text: ") + TTF_GetError());
        return {};
    }
    // RGBA32 fixes the byte order as R, G, B, A on any platform, at the 4 bytes per pixel the copy
    // below counts on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return {};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because a surface row may be padded: pitch can exceed w * 4. A
    // picture 5 pixels wide takes 20 bytes per row in the image, whatever the pitch.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.GetData() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const Uint8*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace Mirefold::Engine
