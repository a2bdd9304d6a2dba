#include "engine/Render/StaticDrawCache.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine {
namespace {

std::uint64_t Mix(std::uint64_t seed, std::uint64_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
    return seed;
}

}  // namespace

void StaticDrawCache::Reset() {
    _pictured.clear();
    _picturedArea = 0;
    _previous.clear();
    _previousSignature = 0;
}

void StaticDrawCache::ClearCells() {
    std::fill(_cells.begin(), _cells.end(), std::uint8_t{0});
}

void StaticDrawCache::MarkCells(const PixelBounds& b) {
    if (b.IsEmpty()) return;
    // One pixel of margin: filtering and the rasteriser's edge rules never reach farther.
    const int c0 = std::clamp(static_cast<int>(std::floor((b.x0 - 1) / CellSize)), 0, _columns - 1);
    const int c1 = std::clamp(static_cast<int>(std::floor((b.x1 + 1) / CellSize)), 0, _columns - 1);
    const int r0 = std::clamp(static_cast<int>(std::floor((b.y0 - 1) / CellSize)), 0, _rows - 1);
    const int r1 = std::clamp(static_cast<int>(std::floor((b.y1 + 1) / CellSize)), 0, _rows - 1);
    for (int r = r0; r <= r1; ++r)
        std::fill(_cells.begin() + r * _columns + c0, _cells.begin() + r * _columns + c1 + 1,
                  std::uint8_t{1});
}

bool StaticDrawCache::TouchesMarkedCells(const PixelBounds& b) const {
    if (b.IsEmpty()) return false;
    const int c0 = std::clamp(static_cast<int>(std::floor((b.x0 - 1) / CellSize)), 0, _columns - 1);
    const int c1 = std::clamp(static_cast<int>(std::floor((b.x1 + 1) / CellSize)), 0, _columns - 1);
    const int r0 = std::clamp(static_cast<int>(std::floor((b.y0 - 1) / CellSize)), 0, _rows - 1);
    const int r1 = std::clamp(static_cast<int>(std::floor((b.y1 + 1) / CellSize)), 0, _rows - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (_cells[static_cast<std::size_t>(r * _columns + c)]) return true;
    return false;
}

const StaticDrawCache::Plan& StaticDrawCache::PlanFrame(std::span<const Draw> draws, int width, int height,
                                                        std::uint64_t key) {
    const std::size_t count = draws.size();
    _plan.use = false;
    _plan.rebuild = false;
    _plan.served.assign(count, false);
    if (width != _width || height != _height || key != _key) {
        Reset();
        _width = width;
        _height = height;
        _key = key;
        _columns = std::max((width + CellSize - 1) / CellSize, 1);
        _rows = std::max((height + CellSize - 1) / CellSize, 1);
        _cells.assign(static_cast<std::size_t>(_columns * _rows), 0);
    }

    // The picture serves this frame when every draw in it comes again, in the same order, and
    // none of them lies under a draw before it that is drawn anew.
    if (!_pictured.empty()) {
        ClearCells();
        std::size_t next = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (next < _pictured.size() && draws[i].hash == _pictured[next] &&
                !TouchesMarkedCells(draws[i].bounds)) {
                _plan.served[i] = true;
                ++next;
            } else {
                MarkCells(draws[i].bounds);
            }
        }
        _plan.use = next == _pictured.size();
        if (!_plan.use) {
            _plan.served.assign(count, false);
            _pictured.clear();
            _picturedArea = 0;
        }
    }

    // Candidates for a new picture: draws the previous frame had too, under no draw drawn anew.
    ClearCells();
    _candidates.assign(count, false);
    std::uint64_t signature = 0x6b61766f32ull;
    float area = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Draw& draw = draws[i];
        if (std::binary_search(_previous.begin(), _previous.end(), draw.hash) &&
            !TouchesMarkedCells(draw.bounds)) {
            _candidates[i] = true;
            signature = Mix(signature, draw.hash);
            area += draw.bounds.GetArea();
        } else {
            MarkCells(draw.bounds);
        }
    }
    const float output = static_cast<float>(width) * static_cast<float>(height);
    const bool worthKeeping = area >= MinCoverage * output;
    // Rebuild only for candidates that held for two frames in a row (a camera coming to rest), and
    // for a kept picture only when they cover clearly more than it does.
    if (worthKeeping && signature == _previousSignature &&
        (!_plan.use || area > _picturedArea + 0.1f * output)) {
        _plan.use = true;
        _plan.rebuild = true;
        _plan.served = _candidates;
        _pictured.clear();
        for (std::size_t i = 0; i < count; ++i)
            if (_candidates[i]) _pictured.push_back(draws[i].hash);
        _picturedArea = area;
    }
    _previousSignature = worthKeeping ? signature : 0;

    _current.clear();
    for (const Draw& draw : draws) _current.push_back(draw.hash);
    std::sort(_current.begin(), _current.end());
    std::swap(_previous, _current);
    return _plan;
}

}  // namespace Mirefold::Engine
