// Rasterizes the device context's figures into 32-bit pixels by our drawing rules, with no help
// from any graphics library:
//   - a line runs from its start pixel up to, not including, its end pixel, each pixel the one
//     nearest to the ideal line (Bresenham's stepping; a tie steps the minor axis);
//   - a polygon is its interior (every pixel whose own point lies inside it, even-odd) plus its
//     outline, the closed polyline of its edges drawn as lines;
//   - a rectangle covers left..right-1 and top..bottom-1, outlined by the pen.
// Everything is clipped to a box first, in wide arithmetic, so no length or position is too
// large: a line with both ends a million pixels away costs what its visible pixels cost and puts
// them exactly where stepping from its start would.
#pragma once

#include "platform/cdc.h"

#include <cstdint>
#include <vector>

class PixelRaster {
public:
    // Pixels of `width` x `height`, row after row `stride` pixels apart, the first of them the
    // device's point `first` (a band or tile of a larger picture lies away from the origin);
    // drawing reaches only the clip box, in the device's coordinates, within the pixels.
    PixelRaster(std::uint32_t* pixels, int width, int height, int stride, CRect clip,
                CPoint first = {0, 0});

    CRect Clip() const { return clip; }

    void Line(CPoint from, CPoint to, std::uint32_t value);
    // Line from each point to the next: the same pixels, with each point's place in the clip box
    // found once.
    void Polyline(const CPoint* points, int count, std::uint32_t value);
    // A filled polygon: fill is its interior, outline its edges; either may be skipped.
    void Polygon(const CPoint* points, int count, const std::uint32_t* fill,
                 const std::uint32_t* outline);
    void Rectangle(int left, int top, int right, int bottom, const std::uint32_t* fill,
                   const std::uint32_t* outline);
    void Pixels(const CPoint* points, int count, std::uint32_t value);
    // Pixels each of its own value, in order.
    void Pixels(const CPoint* points, const std::uint32_t* values, int count);
    // For each point, the square of side x side pixels reaching right and down from it, in its
    // own value (values[i]) or in value where values is null.
    void Squares(const CPoint* points, const std::uint32_t* values, std::uint32_t value, int count,
                 int side);
    // Pixels x from first to last (inclusive) on row y, clipped.
    void Span(long long first, long long last, long long y, std::uint32_t value);

private:
    bool Inside(CPoint p) const {
        return p.x >= clip.left && p.x < clip.right && p.y >= clip.top && p.y < clip.bottom;
    }
    void StepInside(CPoint from, CPoint to, std::uint32_t value);
    // Sets each of the points inside the clip box to valueOf(its index).
    template <typename ValueOf>
    void EachPixel(const CPoint* points, int count, const ValueOf& valueOf);
    void Put(long long x, long long y, std::uint32_t value) {
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) {
            *At(x, y) = value;
        }
    }
    // The pixel of the device's point (x, y), which lies in the clip box.
    std::uint32_t* At(long long x, long long y) const { return rows + (y * stride + x - corner); }

    std::uint32_t* rows;
    long long stride;
    // Where the first pixel lies among the device's, as an offset of a row-by-row index.
    long long corner;
    CRect clip;
    std::vector<double> crossings; // reused by Polygon
};
