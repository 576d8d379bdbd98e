/*
 * Gathers boxes as the share of each pixel they cover and blends them into the image in one later
 * step, so that boxes meeting inside a pixel add up instead of being mixed over one another.
 * DrawCoveredBox clips a box, sets the colour through UseColour and hands the area within each
 * pixel to Add; LayOver mixes the sums with the image and empties them. The sums span the clip box
 * only, row after row, while the image is addressed from its corner. Boxes do not show until
 * LayOver runs, so what is drawn directly before then lies under them.
 */
#include "platform/coverage_dc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

CoverageDC::CoverageDC(QImage& image, std::optional<CRect> clip, CPoint corner)
    : ImageDC(image, clip, 0xff, corner), box(GetClipBox()) {
    if (Supports(image)) {
        rows = reinterpret_cast<std::uint32_t*>(image.bits());
        stride = static_cast<long long>(image.bytesPerLine() / 4);
        // The clip box within the image's own pixels.
        box.left = std::max(box.left, corner.x);
        box.top = std::max(box.top, corner.y);
        box.right = std::min(box.right, corner.x + image.width());
        box.bottom = std::min(box.bottom, corner.y + image.height());
        first = corner;
    } else {
        // With an empty box the sums have no elements, and DrawCoveredBox clips every box away
        // before it could index them.
        box = {};
    }
    width = std::max(0, box.right - box.left);
    const long long height = std::max(0, box.bottom - box.top);
    covered.assign(static_cast<std::size_t>(width * height), 0.0f);
}

void CoverageDC::Add(std::size_t i, float weight) {
    covered[i] += weight;
    if (!channels.empty()) {
        channels[3 * i] += weight * red;
        channels[3 * i + 1] += weight * green;
        channels[3 * i + 2] += weight * blue;
    }
}

// Must run before Add, which reads red, green and blue. The sums so far belong to the old colour,
// so they are turned into channels before those three are replaced: a pixel half covered at red
// 200 starts with 100.
void CoverageDC::UseColour(COLORREF color) {
    if (anyColour && color == colour) {
        return;
    }
    if (anyColour && channels.empty()) {
        // A second colour: from here each pixel keeps its channels, those of the one colour it
        // had so far to start with.
        channels.resize(covered.size() * 3);
        for (std::size_t i = 0; i < covered.size(); ++i) {
            channels[3 * i] = covered[i] * red;
            channels[3 * i + 1] = covered[i] * green;
            channels[3 * i + 2] = covered[i] * blue;
        }
    }
    anyColour = true;
    colour = color;
    red = static_cast<float>(GetRValue(color));
    green = static_cast<float>(GetGValue(color));
    blue = static_cast<float>(GetBValue(color));
}

void CoverageDC::DrawCoveredBox(double left, double top, double right, double bottom,
                                COLORREF color) {
    // Only what lies in the clip box, nothing of a box with no area or no finite place.
    left = std::max(left, static_cast<double>(box.left));
    top = std::max(top, static_cast<double>(box.top));
    right = std::min(right, static_cast<double>(box.right));
    bottom = std::min(bottom, static_cast<double>(box.bottom));
    // Written as negations so that a NaN edge, which std::max and std::min pass through here, is
    // turned away too. Past this point the edges lie within the box, so the casts to int fit.
    if (!(left < right) || !(top < bottom)) {
        return;
    }
    UseColour(color);
    const auto firstX = static_cast<int>(std::floor(left));
    const auto firstY = static_cast<int>(std::floor(top));
    // Edges 1.25 and 3.5 give columns 1 to 3, covered 0.75, 1 and 0.5 wide; a right edge of
    // exactly 3 stops at column 2.
    const int lastX = std::min(box.right - 1, static_cast<int>(std::ceil(right)) - 1);
    const int lastY = std::min(box.bottom - 1, static_cast<int>(std::ceil(bottom)) - 1);
    for (int y = firstY; y <= lastY; ++y) {
        const double high = std::min(bottom, y + 1.0) - std::max(top, static_cast<double>(y));
        const auto row = static_cast<std::size_t>(y - box.top) * static_cast<std::size_t>(width);
        for (int x = firstX; x <= lastX; ++x) {
            const double wide = std::min(right, x + 1.0) - std::max(left, static_cast<double>(x));
            Add(row + static_cast<std::size_t>(x - box.left), static_cast<float>(wide * high));
        }
    }
}

void CoverageDC::LayOver() {
    if (!anyColour || rows == nullptr) {
        return;
    }
    const auto channel = [](std::uint32_t pixel, int shift) {
        return static_cast<float>((pixel >> shift) & 0xffu);
    };
    for (int y = box.top; y < box.bottom; ++y) {
        // Shifted so that to[x] takes a device x: with the corner at (100, 50), x = 100 on row 50
        // is the image's first pixel.
        std::uint32_t* const to = rows + (static_cast<long long>(y - first.y) * stride - first.x);
        const auto row = static_cast<std::size_t>(y - box.top) * static_cast<std::size_t>(width);
        for (int x = box.left; x < box.right; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x - box.left);
            const float weight = covered[i];
            if (!(weight > 0.0f)) {
                continue;
            }
            covered[i] = 0.0f;
            // Boxes that meet only at their edges add up to a whole pixel, give or take a
            // rounding; the colour is their mean.
            const float share = std::min(weight, 1.0f);
            float r = red, g = green, b = blue;
            if (!channels.empty()) {
                // Divided by the full weight, not the capped share: red 255 at weight 1 and red 0
                // at weight 0.5 give 255 / 1.5 = 170.
                r = channels[3 * i] / weight;
                g = channels[3 * i + 1] / weight;
                b = channels[3 * i + 2] / weight;
                channels[3 * i] = channels[3 * i + 1] = channels[3 * i + 2] = 0.0f;
            }
            const std::uint32_t under = to[x];
            const float left = 1.0f - share;
            const auto mix = [&](float over, int shift) {
                const float v = channel(under, shift) * left + over * share;
                return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            // The image keeps red in bits 16 to 23, where a COLORREF has blue. Black at share 0.25
            // over white gives 191.25, stored as 191.
            to[x] = 0xff000000u | mix(r, 16) << 16 | mix(g, 8) << 8 | mix(b, 0);
        }
    }
}
