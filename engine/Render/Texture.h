#pragma once

#include "engine/Render/Image.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Mirefold::Engine {

/// A shared, immutable picture that renderers draw from. A cheap handle: copies share the same
/// pixels. The pixels may be produced lazily by a generator on first use, so that a headless run
/// that never renders never paints them; each renderer uploads its own GPU copy on first draw and
/// releases it once no handle but its own remains. A generated texture may drop its pixels once
/// they are uploaded (`ReleasePixels`): the generator paints them again if anyone asks.
class Texture {
public:
    /// An invalid handle: draws as nothing.
    Texture() = default;
    /// Wraps finished pixels.
    static Texture FromImage(Image image);
    /// Pixels of size `width` × `height` painted by `generate` on first `GetImage()`, and again
    /// after `ReleasePixels`: `generate` must paint the same picture every time.
    static Texture Lazy(int width, int height, std::function<Image()> generate);

    bool IsValid() const { return _data != nullptr; }
    int GetWidth() const;
    int GetHeight() const;
    /// Unique per texture for the process; 0 for an invalid handle. Renderers key their uploads on it.
    std::uint64_t GetId() const;
    /// The pixels, generating them when there are none. Valid while any handle lives and until
    /// `ReleasePixels`.
    const Image& GetImage() const;
    /// Whether the pixels exist now (a lazy texture that no one drew, or whose pixels were
    /// released, has none).
    bool IsGenerated() const;
    /// Frees the pixels of a texture made by a generator (renderers call it once they hold their
    /// own copy); the next `GetImage` paints them again. Pixels handed over finished are kept:
    /// nothing could make them again. Returns whether the pixels were freed.
    bool ReleasePixels() const;
    /// How many handles share this texture (renderers use it to release unused uploads).
    long GetUseCount() const { return _data.use_count(); }

    friend bool operator==(const Texture& a, const Texture& b) { return a._data == b._data; }

private:
    struct Data;
    std::shared_ptr<Data> _data;
};

}  // namespace Mirefold::Engine
