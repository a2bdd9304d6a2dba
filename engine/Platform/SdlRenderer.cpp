// Backend file: draws draw lists with SDL2's renderer.
#include "engine/Platform/SdlRenderer.h"

#include "engine/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Mirefold::Engine {
namespace {

Uint8 ChannelByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), ChannelByte(c.a)};
}

SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto byte = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
    return {
        {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
        {byte(a.color.r, b.color.r), byte(a.color.g, b.color.g), byte(a.color.b, b.color.b),
         byte(a.color.a, b.color.a)},
        {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
         a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}};
}

/// Cuts a triangle to the output rectangle. SDL's software renderer maps textures wrongly on
/// triangles that reach outside its target, so it only ever gets triangles inside.
int ClipTriangle(const SDL_Vertex (&in)[3], float width, float height, SDL_Vertex (&out)[9]) {
    SDL_Vertex a[9], b[9];
    int n = 3;
    std::copy(in, in + 3, a);
    for (int edge = 0; edge < 4; ++edge) {
        auto inside = [&](const SDL_Vertex& v) {
            switch (edge) {
                case 0:
                    return v.position.x >= 0;
                case 1:
                    return v.position.x <= width;
                case 2:
                    return v.position.y >= 0;
                default:
                    return v.position.y <= height;
            }
        };
        auto cross = [&](const SDL_Vertex& p, const SDL_Vertex& q) {
            const float bound = edge == 0 || edge == 2 ? 0.0f : (edge == 1 ? width : height);
            const float pv = edge < 2 ? p.position.x : p.position.y,
                        qv = edge < 2 ? q.position.x : q.position.y;
            return Mix(p, q, (bound - pv) / (qv - pv));
        };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const SDL_Vertex& p = a[i];
            const SDL_Vertex& q = a[(i + 1) % n];
            const bool pin = inside(p), qin = inside(q);
            if (pin) b[m++] = p;
            if (pin != qin && m < 9) b[m++] = cross(p, q);
        }
        n = m;
        std::copy(b, b + n, a);
        if (n < 3) return 0;
    }
    std::copy(a, a + n, out);
    return n;
}

/// SDL 2's software triangle blit works out a corner's texture coordinate (in texels) times the
/// triangle's doubled area (in half pixels) in 32 bits: past 2^31 it reads outside the texture and
/// crashes. This limit, a quarter of that, leaves room for rounding.
constexpr double SoftwareBlitLimit = 536870912.0;  // 2^29

/// How many times each triangle of indices `first`… (whole triangles of `vertices`), drawn from a
/// texture of `texels` texels at most on a side, is to be cut in four for the largest to fit the
/// software blit.
int CutsForSoftwareBlit(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                        std::size_t first, int texels) {
    double largest = 0.0;
    for (std::size_t i = first; i + 2 < indices.size(); i += 3) {
        const SDL_FPoint a = vertices[static_cast<std::size_t>(indices[i])].position;
        const SDL_FPoint b = vertices[static_cast<std::size_t>(indices[i + 1])].position;
        const SDL_FPoint c = vertices[static_cast<std::size_t>(indices[i + 2])].position;
        const double doubled = std::abs(static_cast<double>(b.x - a.x) * (c.y - a.y) -
                                        static_cast<double>(b.y - a.y) * (c.x - a.x));
        largest = std::max(largest, doubled * 4.0 * texels);  // in half pixels: four times the area
    }
    int cuts = 0;
    for (; largest > SoftwareBlitLimit && cuts < 8; largest /= 4.0) ++cuts;
    return cuts;
}

/// The middle of an edge, the same whichever end it is worked out from: the two triangles along an
/// edge cut it at exactly one point, and no crack opens between them.
SDL_Vertex Middle(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto byte = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
            {byte(a.color.r, b.color.r), byte(a.color.g, b.color.g), byte(a.color.b, b.color.b),
             byte(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

/// Indices `first`… of `indices` are whole triangles drawn from a texture of `texels` texels at
/// most on a side. When one is too large for the software blit, every one of them is cut in four
/// at its edges' middles, as many times as the largest needs: cut alike, neighbours still meet
/// edge to edge. The picture stays the same.
void CutForSoftwareBlit(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, std::size_t first,
                        int texels) {
    if (texels <= 0) return;
    for (int cuts = CutsForSoftwareBlit(vertices, indices, first, texels); cuts > 0; --cuts) {
        const std::size_t end = indices.size();
        for (std::size_t i = first; i < end; i += 3) {
            const int t[3] = {indices[i], indices[i + 1], indices[i + 2]};
            const int ab = static_cast<int>(vertices.size()), bc = ab + 1, ca = ab + 2;
            const SDL_Vertex a = vertices[static_cast<std::size_t>(t[0])];
            const SDL_Vertex b = vertices[static_cast<std::size_t>(t[1])];
            const SDL_Vertex c = vertices[static_cast<std::size_t>(t[2])];
            vertices.push_back(Middle(a, b));
            vertices.push_back(Middle(b, c));
            vertices.push_back(Middle(c, a));
            // The middle piece takes the triangle's place; the corners go after the item's last.
            indices[i] = ab, indices[i + 1] = bc, indices[i + 2] = ca;
            indices.insert(indices.end(), {t[0], ab, ca, ab, t[1], bc, ca, bc, t[2]});
        }
    }
}

/// The source and destination of a textured quad that covers whole pixels one to one (pixel-exact
/// text and icons): an axis-aligned rectangle with one colour whose texture rectangle has the same
/// size in texels and the same orientation. False for anything else.
bool AsPixelCopy(const SDL_Vertex* v, const int* indices, int textureWidth, int textureHeight,
                 SDL_Rect& source, SDL_FRect& target) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    auto whole = [](float f) { return std::abs(f - std::round(f)) < 0.01f; };
    if (!whole(x0) || !whole(y0) || !whole(x1) || !whole(y1)) return false;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& p = v[i];
        const bool left = std::abs(p.position.x - x0) < 0.01f, right = std::abs(p.position.x - x1) < 0.01f;
        const bool top = std::abs(p.position.y - y0) < 0.01f, bottom = std::abs(p.position.y - y1) < 0.01f;
        if (left == right || top == bottom) return false;  // not a corner of the rectangle
        if (p.color.r != v[0].color.r || p.color.g != v[0].color.g || p.color.b != v[0].color.b ||
            p.color.a != v[0].color.a)
            return false;
        (left ? u0 : u1) = p.tex_coord.x;
        (top ? v0 : v1) = p.tex_coord.y;
    }
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& p = v[i];
        const bool left = std::abs(p.position.x - x0) < 0.01f, top = std::abs(p.position.y - y0) < 0.01f;
        if (p.tex_coord.x != (left ? u0 : u1) || p.tex_coord.y != (top ? v0 : v1)) return false;
    }
    // Two triangles that share the diagonal cover the rectangle.
    int seen[4] = {};
    for (int i = 0; i < 6; ++i) {
        if (indices[i] < 0 || indices[i] > 3) return false;
        ++seen[indices[i]];
    }
    for (int count : seen)
        if (count == 0) return false;
    const float sx = u0 * textureWidth, sy = v0 * textureHeight;
    const float sw = (u1 - u0) * textureWidth, sh = (v1 - v0) * textureHeight;
    if (!whole(sx) || !whole(sy) || std::abs(sw - (x1 - x0)) > 0.01f || std::abs(sh - (y1 - y0)) > 0.01f)
        return false;
    source = {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
              static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    target = {std::round(x0), std::round(y0), static_cast<float>(source.w), static_cast<float>(source.h)};
    return source.w > 0 && source.h > 0;
}

}  // namespace

Renderer::Impl::~Impl() {
    for (auto& [id, upload] : uploads) SDL_DestroyTexture(upload.sdl);
    if (picture) SDL_DestroyTexture(picture);
    if (ownsRenderer && renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

const Renderer::Impl::Upload* Renderer::Impl::GetUpload(const Texture& texture) {
    if (!texture.IsValid()) return nullptr;
    auto it = uploads.find(texture.GetId());
    if (it != uploads.end()) return &it->second;
    const Image& image = texture.GetImage();
    if (image.IsEmpty()) return nullptr;
    const int width = image.GetWidth(), height = image.GetHeight(), pitch = width * 4;
    SDL_Texture* sdl = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!sdl) {
        Log::Error(std::string("Cannot upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    if (textureFormat == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(sdl, nullptr, image.GetData(), pitch);
    } else {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, image.GetData(), pitch, textureFormat,
                          pixels.data(), pitch);
        SDL_UpdateTexture(sdl, nullptr, pixels.data(), pitch);
    }
    SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
    Upload upload{texture, sdl};
    upload.opaque = true;
    upload.white = true;
    const std::uint8_t* pixel = image.GetData();
    const std::uint8_t* end = pixel + static_cast<std::size_t>(image.GetWidth()) * image.GetHeight() * 4;
    for (; pixel < end && upload.opaque; pixel += 4) {
        upload.opaque = pixel[3] == 255;
        upload.white = upload.white && pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
    }
    upload.white = upload.white && upload.opaque;
    // The renderer keeps its own copy: a painted texture's pixels are painted again if asked for.
    if (releasePixels) texture.ReleasePixels();
    return &uploads.emplace(texture.GetId(), upload).first->second;
}

void Renderer::Impl::ReleaseUnused() {
    for (auto it = uploads.begin(); it != uploads.end();) {
        if (it->second.texture.GetUseCount() == 1) {
            SDL_DestroyTexture(it->second.sdl);
            it = uploads.erase(it);
        } else {
            ++it;
        }
    }
}

void PrepareWindowSurfaceAttributes() {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                   SDL_PIXELFORMAT_RGBA32);
    if (!impl->surface) {
        Log::Error(std::string("Cannot create an offscreen picture: ") + SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        Log::Error(std::string("Cannot create a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    impl->ownsRenderer = true;
    impl->clipToOutput = true;
    return std::make_unique<Renderer>(std::move(impl));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Renderer::~Renderer() = default;

int Renderer::GetWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_impl->renderer, &w, &h);
    return w;
}

int Renderer::GetHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_impl->renderer, &w, &h);
    return h;
}

std::string Renderer::GetName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_impl->renderer, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

std::size_t Renderer::GetUploadedTextureCount() const {
    return _impl->uploads.size();
}

void Renderer::SetPlainDrawing(bool plain) {
    _impl->plain = plain;
    _impl->cache.Reset();
}

void Renderer::SetReleasingPaintedPixels(bool release) {
    _impl->releasePixels = release;
}

namespace {

/// Pixels an opaque item's triangles must cover to be drawn without blending: four of a software
/// OpenGL driver's 64-pixel tiles (off-screen parts count too: a sky reaching past the edges).
constexpr float UnblendedMinimumArea = 4 * 64 * 64;

/// The frame's items, projected and cut as SDL wants them, in drawing order (see Renderer::Draw).
void PrepareItems(Renderer::Impl& r, const DrawList& list, const Camera& camera) {
    const float width = static_cast<float>(camera.pixelWidth);
    const float height = static_cast<float>(camera.pixelHeight);
    const auto& items = list.GetItems();
    const auto& vertices = list.GetVertices();
    const auto& indices = list.GetIndices();
    r.vertices.clear();
    r.indices.clear();
    r.prepared.clear();
    r.draws.clear();
    const ScreenProjector projector(camera);

    for (std::uint32_t index : list.GetDrawOrder()) {
        const DrawItem& item = items[index];
        const Renderer::Impl::Upload* upload = r.GetUpload(item.texture);
        if (item.texture.IsValid() && !upload) continue;
        const bool world = item.key.space == DrawSpace::World;
        const Color tint =
            item.key.lit ? Color(camera.ambient.r, camera.ambient.g, camera.ambient.b, 1) : Color::White();
        const std::size_t base = r.vertices.size();
        const std::size_t firstIndex = r.indices.size();
        bool behind = false;
        bool opaqueColours = true;
        for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
            const DrawVertex& v = vertices[item.firstVertex + i];
            Vector3 p = v.position;
            if (world) {
                p = projector.WorldToScreenPoint(p);
                if (p.z < camera.nearClip || p.z > camera.farClip) behind = true;
            }
            const SDL_Color color = ToSdl(item.key.lit ? v.color * tint : v.color);
            opaqueColours = opaqueColours && color.a == 255;
            r.vertices.push_back({{p.x, height - p.y}, color, {v.uv.x, v.uv.y}});
        }
        if (behind) {  // nothing we draw straddles the camera; drop the whole item
            r.vertices.resize(base);
            continue;
        }
        // The software renderer maps textures on triangles a little unevenly (a row or column comes
        // twice); a picture drawn one to one on whole pixels is copied instead, exactly.
        bool copy = false;
        SDL_Rect copySource{};
        SDL_FRect copyTarget{};
        if (r.clipToOutput && upload && item.vertexCount == 4 && item.indexCount == 6) {
            int quad[6];
            for (int i = 0; i < 6; ++i) quad[i] = static_cast<int>(indices[item.firstIndex + i]);
            copy = AsPixelCopy(&r.vertices[base], quad, item.texture.GetWidth(), item.texture.GetHeight(),
                               copySource, copyTarget);
        }
        for (std::uint32_t i = 0; i + 2 < item.indexCount; i += 3) {
            const int t[3] = {static_cast<int>(base + indices[item.firstIndex + i]),
                              static_cast<int>(base + indices[item.firstIndex + i + 1]),
                              static_cast<int>(base + indices[item.firstIndex + i + 2])};
            bool outside = false;
            if (r.clipToOutput)
                for (int k : t) {
                    const SDL_FPoint p = r.vertices[static_cast<std::size_t>(k)].position;
                    outside |= p.x < 0 || p.y < 0 || p.x > width || p.y > height;
                }
            if (!outside) {
                r.indices.insert(r.indices.end(), t, t + 3);
                continue;
            }
            const SDL_Vertex tri[3] = {r.vertices[static_cast<std::size_t>(t[0])],
                                       r.vertices[static_cast<std::size_t>(t[1])],
                                       r.vertices[static_cast<std::size_t>(t[2])]};
            SDL_Vertex clipped[9];
            const int n = ClipTriangle(tri, width, height, clipped);
            const int first = static_cast<int>(r.vertices.size());
            r.vertices.insert(r.vertices.end(), clipped, clipped + n);
            for (int k = 1; k + 1 < n; ++k)
                r.indices.insert(r.indices.end(), {first, first + k, first + k + 1});
        }
        if (r.clipToOutput && upload && !copy)
            CutForSoftwareBlit(r.vertices, r.indices, firstIndex,
                               std::max(item.texture.GetWidth(), item.texture.GetHeight()));

        // Where the item lands, and a hash of everything that decides its pixels.
        PixelBounds bounds{width, height, 0, 0};
        std::uint64_t hash = 0xcbf29ce484222325ull;
        auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 0x100000001b3ull; };
        for (std::size_t v = base; v < r.vertices.size(); ++v) {
            const SDL_Vertex& vertex = r.vertices[v];
            bounds.x0 = std::min(bounds.x0, vertex.position.x);
            bounds.x1 = std::max(bounds.x1, vertex.position.x);
            bounds.y0 = std::min(bounds.y0, vertex.position.y);
            bounds.y1 = std::max(bounds.y1, vertex.position.y);
            std::uint32_t words[5];
            static_assert(sizeof(words) == sizeof(SDL_Vertex));
            std::memcpy(words, &vertex, sizeof(words));
            for (std::uint32_t w : words) mix(w);
        }
        bounds = {std::max(bounds.x0, 0.0f), std::max(bounds.y0, 0.0f), std::min(bounds.x1, width),
                  std::min(bounds.y1, height)};
        if (r.indices.size() == firstIndex || (!r.plain && bounds.IsEmpty())) {  // nothing to see
            r.vertices.resize(base);
            r.indices.resize(firstIndex);
            continue;
        }
        for (std::size_t i = firstIndex; i < r.indices.size(); ++i)
            mix(static_cast<std::uint64_t>(r.indices[i]) - base);
        float covered = 0;  // pixels under the triangles (a scatter of particles has a wide box)
        for (std::size_t i = firstIndex; i + 2 < r.indices.size(); i += 3) {
            const SDL_FPoint a = r.vertices[static_cast<std::size_t>(r.indices[i])].position;
            const SDL_FPoint b = r.vertices[static_cast<std::size_t>(r.indices[i + 1])].position;
            const SDL_FPoint c = r.vertices[static_cast<std::size_t>(r.indices[i + 2])].position;
            covered += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        }

        Renderer::Impl::Prepared prepared;
        prepared.texture = upload ? upload->sdl : nullptr;
        prepared.blend = item.key.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (copy) {
            prepared.copy = true;
            prepared.source = copySource;
            prepared.target = copyTarget;
            prepared.modulation = r.vertices[base].color;
        } else if (!r.plain) {
            // Multiplying by white changes nothing, and an opaque source replaces what is under it.
            // Blending costs little on a small item and a change of blend mode ends a batch, so
            // only large opaque items, under which a software driver drops earlier work, go without.
            if (upload && upload->white) prepared.texture = nullptr;
            if (prepared.blend == SDL_BLENDMODE_BLEND && opaqueColours && (!upload || upload->opaque) &&
                covered >= UnblendedMinimumArea)
                prepared.blend = SDL_BLENDMODE_NONE;
        }
        mix(upload ? upload->texture.GetId() : 0);
        mix(prepared.texture ? 1 : 0);
        mix(static_cast<std::uint64_t>(prepared.blend));
        mix(copy ? 1 : 0);
        prepared.firstVertex = static_cast<std::uint32_t>(base);
        prepared.vertexCount = static_cast<std::uint32_t>(r.vertices.size() - base);
        prepared.firstIndex = static_cast<std::uint32_t>(firstIndex);
        prepared.indexCount = static_cast<std::uint32_t>(r.indices.size() - firstIndex);
        r.prepared.push_back(prepared);
        r.draws.push_back({hash, bounds});
    }
}

bool Overlap(const PixelBounds& a, const PixelBounds& b) {
    // A pixel of margin: filtering and the rasteriser's edge rules never reach farther.
    return a.x0 < b.x1 + 1 && b.x0 < a.x1 + 1 && a.y0 < b.y1 + 1 && b.y0 < a.y1 + 1;
}

/// Hands the prepared items for which `take` holds to SDL, one call per batch of items that share
/// a texture and a blend mode. An item joins an earlier batch of its kind when it overlaps nothing
/// drawn in between, so moving it there changes no pixel; returns the number of calls.
template <typename Take>
int EmitItems(Renderer::Impl& r, Take&& take) {
    // How many batches back an item looks for one of its kind (plainly: only the last one).
    const std::size_t lookBack = r.plain ? 1 : 8;
    std::size_t used = 0;
    for (std::size_t i = 0; i < r.prepared.size(); ++i) {
        if (!take(i)) continue;
        const Renderer::Impl::Prepared& item = r.prepared[i];
        const PixelBounds& bounds = r.draws[i].bounds;
        std::size_t target = used;
        for (std::size_t k = used; k-- > 0 && used - k <= lookBack;) {
            const Renderer::Impl::Batch& batch = r.batches[k];
            if (!batch.copy && !item.copy && batch.texture == item.texture && batch.blend == item.blend) {
                target = k;
                break;
            }
            if (Overlap(batch.bounds, bounds)) break;
        }
        if (target == used) {
            if (r.batches.size() == used) r.batches.emplace_back();
            Renderer::Impl::Batch& fresh = r.batches[used++];
            fresh.texture = item.texture;
            fresh.blend = item.blend;
            fresh.bounds = bounds;
            fresh.copy = item.copy ? &item : nullptr;
            fresh.vertices.clear();
            fresh.indices.clear();
            if (item.copy) continue;
        }
        Renderer::Impl::Batch& batch = r.batches[target];
        batch.bounds = {std::min(batch.bounds.x0, bounds.x0), std::min(batch.bounds.y0, bounds.y0),
                        std::max(batch.bounds.x1, bounds.x1), std::max(batch.bounds.y1, bounds.y1)};
        const int shift = static_cast<int>(batch.vertices.size()) - static_cast<int>(item.firstVertex);
        batch.vertices.insert(batch.vertices.end(), r.vertices.begin() + item.firstVertex,
                              r.vertices.begin() + item.firstVertex + item.vertexCount);
        for (std::uint32_t k = 0; k < item.indexCount; ++k)
            batch.indices.push_back(r.indices[item.firstIndex + k] + shift);
    }
    for (std::size_t k = 0; k < used; ++k) {
        const Renderer::Impl::Batch& batch = r.batches[k];
        if (const Renderer::Impl::Prepared* copy = batch.copy) {
            const SDL_Color c = copy->modulation;
            SDL_SetTextureColorMod(copy->texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(copy->texture, c.a);
            SDL_SetTextureBlendMode(copy->texture, copy->blend);
            SDL_RenderCopyF(r.renderer, copy->texture, &copy->source, &copy->target);
            SDL_SetTextureColorMod(copy->texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(copy->texture, 255);
            continue;
        }
        if (batch.texture) SDL_SetTextureBlendMode(batch.texture, batch.blend);
        SDL_SetRenderDrawBlendMode(r.renderer, batch.blend);
        SDL_RenderGeometry(r.renderer, batch.texture, batch.vertices.data(),
                           static_cast<int>(batch.vertices.size()), batch.indices.data(),
                           static_cast<int>(batch.indices.size()));
    }
    return static_cast<int>(used);
}

/// The kept picture's pixels: the order of OpenGL's window, so that reading back converts nothing.
constexpr Uint32 PictureFormat = SDL_PIXELFORMAT_ARGB8888;

void Clear(SDL_Renderer* renderer, SDL_Color color) {
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
    SDL_RenderClear(renderer);
}

/// The kept picture's texture at the output's size, made on first use; null (logged) when the
/// renderer cannot make one.
SDL_Texture* GetPicture(Renderer::Impl& r, int width, int height) {
    if (r.picture) {
        int w = 0, h = 0;
        SDL_QueryTexture(r.picture, nullptr, nullptr, &w, &h);
        if (w == width && h == height) return r.picture;
        SDL_DestroyTexture(r.picture);
        r.picture = nullptr;
    }
    r.picture = SDL_CreateTexture(r.renderer, PictureFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!r.picture) {
        Log::Error(std::string("Cannot keep a picture of the still scenery: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(r.picture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(r.picture, SDL_BLENDMODE_NONE);
    return r.picture;
}

/// Keeps what the output shows now as the picture. It is read back from the output rather than
/// drawn into a texture: OpenGL rasterises into textures upside down, which moves edges that pass
/// exactly through pixel centres by a row, and the picture must match the window pixel for pixel.
bool TryKeepPicture(Renderer::Impl& r, int width, int height) {
    SDL_Texture* picture = GetPicture(r, width, height);
    if (!picture) return false;
    // Pictures are taken seldom (when the camera comes to rest): the pixels are not kept around.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (SDL_RenderReadPixels(r.renderer, nullptr, PictureFormat, pixels.data(), width * 4) != 0 ||
        SDL_UpdateTexture(picture, nullptr, pixels.data(), width * 4) != 0) {
        Log::Error(std::string("Cannot keep a picture of the still scenery: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

void Renderer::Draw(const DrawList& list, const Camera& cameraIn) {
    Impl& r = *_impl;
    Camera camera = cameraIn;
    SDL_GetRendererOutputSize(r.renderer, &camera.pixelWidth, &camera.pixelHeight);
    const SDL_Color clear = ToSdl(camera.clearColor);
    PrepareItems(r, list, camera);
    _stats = {};
    _stats.items = static_cast<int>(r.prepared.size());

    // With a kept picture the frame is: the picture (for the served items, which overlap nothing
    // drawn anew before them), then the other items in order. The frame that takes the picture
    // draws the served items first and reads the output back before drawing the rest.
    Clear(r.renderer, clear);
    const StaticDrawCache::Plan* plan = nullptr;
    if (!r.plain && !r.pictureFailed) {
        const std::uint64_t key = (std::uint64_t{clear.r} << 16) | (std::uint64_t{clear.g} << 8) | clear.b;
        plan = &r.cache.PlanFrame(r.draws, camera.pixelWidth, camera.pixelHeight, key);
    }
    if (!plan || !plan->use) {
        _stats.drawCalls += EmitItems(r, [](std::size_t) { return true; });
    } else {
        const std::vector<bool>& served = plan->served;
        if (plan->rebuild) {
            _stats.drawCalls += EmitItems(r, [&served](std::size_t i) { return served[i]; });
            _stats.pictureRedrawn = TryKeepPicture(r, camera.pixelWidth, camera.pixelHeight);
            r.pictureFailed = !_stats.pictureRedrawn;
        } else {
            SDL_RenderCopy(r.renderer, r.picture, nullptr, nullptr);
            ++_stats.drawCalls;
            for (bool s : served) _stats.itemsFromPicture += s ? 1 : 0;
        }
        _stats.drawCalls += EmitItems(r, [&served](std::size_t i) { return !served[i]; });
    }
    if (++r.frame % 120 == 0) r.ReleaseUnused();
}

Image Renderer::ReadPixels() const {
    const int w = GetWidth(), h = GetHeight();
    Image image(w, h);
    if (SDL_RenderReadPixels(_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.GetData(), w * 4) != 0)
        Log::Error(std::string("Cannot read the rendered picture: ") + SDL_GetError());
    // The output is opaque; some drivers leave alpha undefined.
    for (int i = 3; i < w * h * 4; i += 4) image.GetData()[i] = 255;
    return image;
}

}  // namespace Mirefold::Engine
