#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Mirefold::Engine {

/// A draw's footprint in output pixels: [x0, x1) × [y0, y1), already cut to the output.
struct PixelBounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
    float GetArea() const { return IsEmpty() ? 0.0f : (x1 - x0) * (y1 - y0); }
};

/// Decides, frame by frame, which of a frame's draws a renderer may take from a picture it kept
/// instead of drawing them again: draws that have not changed for three frames running (same
/// hash of everything that reaches the pixels) and that overlap no draw before them that is drawn
/// anew, so that drawing them first, into the picture, leaves every pixel as it was. The picture
/// is kept only when those draws cover the output one and a half times over (showing it costs
/// about one textured layer on a software driver), and is dropped as soon as one of them changes
/// or goes (a camera that moves changes them all). Plain logic, no drawing: the renderer draws the
/// picture when `Plan::rebuild` says so.
class StaticDrawCache {
public:
    struct Draw {
        std::uint64_t hash = 0;
        PixelBounds bounds;
    };

    struct Plan {
        /// The picture stands for the served draws this frame: show it, then draw the others in order.
        bool use = false;
        /// The served draws must be drawn into the picture first (it is new, or they changed).
        bool rebuild = false;
        /// Per draw of the frame, in order.
        std::vector<bool> served;
    };

    /// Pixels of overlap bookkeeping: draws are compared by the cells of this size they touch.
    static constexpr int CellSize = 32;
    /// Area the kept draws must add up to, in outputs, for a picture to pay for its copy.
    static constexpr float MinCoverage = 1.5f;

    /// Plans the frame of `draws` (in drawing order) on a `width` × `height` output; `key` holds
    /// whatever else the picture depends on (the clear colour under it). The plan stays valid until
    /// the next call.
    const Plan& PlanFrame(std::span<const Draw> draws, int width, int height, std::uint64_t key);
    /// Forgets the picture and the frames seen (the renderer lost its picture, or drawing changed).
    void Reset();
    /// Whether a picture is kept now.
    bool HasPicture() const { return !_pictured.empty(); }

private:
    struct CellRange {
        int column0, column1, row0, row1;  // inclusive
    };
    CellRange GetCells(const PixelBounds& bounds) const;
    void ClearCells();
    void MarkCells(const PixelBounds& bounds);
    bool TouchesMarkedCells(const PixelBounds& bounds) const;

    Plan _plan;
    /// Hashes of the draws in the picture, in drawing order; empty without a picture.
    std::vector<std::uint64_t> _pictured;
    float _picturedArea = 0;
    int _width = 0, _height = 0;
    std::uint64_t _key = 0;
    /// Sorted hashes of the previous frame's draws.
    std::vector<std::uint64_t> _previous, _current;
    /// The previous frame's candidates for a picture (0: none worth keeping).
    std::uint64_t _previousSignature = 0;
    std::vector<bool> _candidates;
    int _columns = 0, _rows = 0;
    std::vector<std::uint8_t> _cells;
};

}  // namespace Mirefold::Engine
