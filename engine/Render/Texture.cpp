/*
 * Keeps pixels behind a shared record, either finished from the start or painted by a recipe when
 * `GetImage` first needs them. `ReleasePixels` returns a painted recipe to its unpainted state,
 * and the next `GetImage` runs it again. Size and id stay readable throughout without painting.
 */
#include "engine/Render/Texture.h"

#include <atomic>

namespace Mirefold::Engine {

struct Texture::Data {
    std::uint64_t id = 0;
    int width = 0;
    int height = 0;
    mutable Image image;
    std::function<Image()> generate;  // empty for finished pixels
    mutable bool painted = false;
};

namespace {
// Counts from 1 because `GetId` answers 0 for a handle without data.
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Texture Texture::FromImage(Image image) {
    Texture t;
    t._data = std::make_shared<Data>();
    t._data->id = NextTextureId();
    t._data->width = image.GetWidth();
    t._data->height = image.GetHeight();
    t._data->image = std::move(image);
    t._data->painted = true;
    return t;
}

Texture Texture::Lazy(int width, int height, std::function<Image()> generate) {
    Texture t;
    t._data = std::make_shared<Data>();
    t._data->id = NextTextureId();
    t._data->width = width;
    t._data->height = height;
    t._data->generate = std::move(generate);
    return t;
}

int Texture::GetWidth() const {
    return _data ? _data->width : 0;
}
int Texture::GetHeight() const {
    return _data ? _data->height : 0;
}
std::uint64_t Texture::GetId() const {
    return _data ? _data->id : 0;
}

const Image& Texture::GetImage() const {
    static const Image empty;
    if (!_data) return empty;
    if (!_data->painted) {
        Image painted = _data->generate ? _data->generate() : Image();
        // Set only after the recipe returns, so one that throws is tried again on the next call.
        _data->painted = true;
        // A recipe that paints a different size than it announced is scaled to its promise.
        if (painted.GetWidth() != _data->width || painted.GetHeight() != _data->height) {
            Image fitted(_data->width, _data->height);
            fitted.DrawScaled(painted, 0, 0, _data->width, _data->height);
            painted = std::move(fitted);
        }
        _data->image = std::move(painted);
    }
    return _data->image;
}

bool Texture::IsGenerated() const {
    return _data && _data->painted;
}

bool Texture::ReleasePixels() const {
    // Finished pixels have no recipe to bring them back, so they are never dropped.
    if (!_data || !_data->generate || !_data->painted) return false;
    // Empties the very object `GetImage` returned, so references taken earlier now see an empty
    // image.
    _data->image = Image();
    _data->painted = false;
    return true;
}

}  // namespace Mirefold::Engine
