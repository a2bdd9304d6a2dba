#pragma once

#include "engine/Render/Image.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Mirefold::Engine {

/// A shared, immutable picture that renderers draw from. A cheap handle: copies share the same
/// pixels. The pixels may be produced lazily by a generator on first use, so that a headless run
/// that never renders never paints them; each renderer uploads its own GPU copy on first draw and
/// releases it once no handle but its own remains.
class Texture {
public:
    /// An invalid handle: draws as nothing.
    Texture() = default;
    /// Wraps finished pixels.
    static Texture FromImage(Image image);
    /// Pixels of size `width` × `height` painted by `generate` on first `GetImage()`.
    static Texture Lazy(int width, int height, std::function<Image()> generate);

    bool IsValid() const { return _data != nullptr; }
    int GetWidth() const;
    int GetHeight() const;
    /// Unique per texture for the process; 0 for an invalid handle. Renderers key their uploads on it.
    std::uint64_t GetId() const;
    /// The pixels, generating them on the first call. Valid while any handle lives.
    const Image& GetImage() const;
    /// Whether the pixels exist yet (a lazy texture that no one drew has none).
    bool IsGenerated() const;
    /// How many handles share this texture (renderers use it to release unused uploads).
    long GetUseCount() const { return _data.use_count(); }

    friend bool operator==(const Texture& a, const Texture& b) { return a._data == b._data; }

private:
    struct Data;
    std::shared_ptr<Data> _data;
};

}  // namespace Mirefold::Engine
