/*
 * Draws onto a QImage by two routes: a raster that works on the image's own pixels, for plain
 * lines, polygon fills, rectangles and single pixels, and a QPainter, for other pens, ellipses and
 * text. Both are given the same corner and clip, so callers use device coordinates throughout.
 * Where dot is above 1, lines are repeated side by side and pixels become squares of that size.
 */
#include "platform/image_dc.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/qt_common.h"
#include "platform/qt_dc.h"

#include <QPainter>

namespace {

// In device coordinates: a 64 by 32 image with its corner at (100, 50) gives 100, 50, 164, 82.
CRect WholeImage(const QImage& image, CPoint corner) {
    return {corner.x, corner.y, corner.x + image.width(), corner.y + image.height()};
}

} // namespace

bool ImageDC::Supports(const QImage& image) {
    return HasRasterPixels(image);
}

// An unsupported image reaches the raster as null pixels of zero size. The clip box is read back
// from the raster, so GetClipBox, which CoverageDC sizes its sums by, agrees with what the raster
// uses.
ImageDC::ImageDC(QImage& target, std::optional<CRect> clip, std::uint8_t alpha, CPoint first)
    : image(target), corner(first),
      raster(Supports(target) ? reinterpret_cast<std::uint32_t*>(target.bits()) : nullptr,
             Supports(target) ? target.width() : 0, Supports(target) ? target.height() : 0,
             static_cast<int>(target.bytesPerLine() / 4), clip.value_or(WholeImage(target, first)),
             first),
      alpha(std::uint32_t{alpha} << 24) {
    SetClipBox(raster.Clip());
}

ImageDC::~ImageDC() = default;

// Made on first use, so a drawing that needs only the raster never starts a painter. The shift
// comes before the clip because setClipRect reads its rectangle in the painter's current
// coordinates.
QPainter& ImageDC::Painter() {
    if (!painter) {
        painter = std::make_unique<QPainter>(&image);
        painter->translate(-corner.x, -corner.y);
        const CRect clip = raster.Clip();
        painter->setClipRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    }
    return *painter;
}

// Draws copies first to dot - 1; a caller that has already drawn the line itself passes 1. With
// dot 3, a line from (0, 0) to (10, 2) is flat and is repeated at y shifts 0, 1 and 2. The lengths
// are compared in 64 bits because far apart int coordinates would overflow.
void ImageDC::LargeLine(CPoint from, CPoint to, std::uint32_t value, int first) {
    // Side by side across the line's run: beside each other in x for a steep line, in y for a
    // flat one, as a line a pixel wide of the larger pixels is.
    const bool steep = std::abs(static_cast<long long>(to.y) - from.y) >
                       std::abs(static_cast<long long>(to.x) - from.x);
    for (int k = first; k < dot; ++k) {
        const CPoint shift = steep ? CPoint{k, 0} : CPoint{0, k};
        raster.Line({from.x + shift.x, from.y + shift.y}, {to.x + shift.x, to.y + shift.y}, value);
    }
}

// Callers pass either one value for each point, or null and a single value for them all.
void ImageDC::LargePixels(const CPoint* points, const std::uint32_t* values, std::uint32_t value,
                          int count) {
    raster.Squares(points, values, value, count, dot);
}

void ImageDC::DrawLine(CPoint from, CPoint to, const PenAttributes& pen) {
    if (Plain(pen)) {
        if (dot > 1) {
            LargeLine(from, to, Value(pen.color));
            return;
        }
        raster.Line(from, to, Value(pen.color));
        return;
    }
    QPainterDC dc(Painter());
    CPen wide(pen.style, pen.width, pen.color);
    dc.SelectObject(&wide);
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
}

void ImageDC::DrawPolyline(const CPoint* points, int count, const PenAttributes& pen) {
    if (!Plain(pen)) {
        // The base version sends each edge through DrawLine, which takes the painter's route for
        // such a pen.
        CDC::DrawPolyline(points, count, pen);
        return;
    }
    const std::uint32_t value = Value(pen.color);
    raster.Polyline(points, count, value);
    // The larger pixels' width: each edge again beside itself across its run.
    for (int i = 1; dot > 1 && i < count; ++i) {
        LargeLine(points[i - 1], points[i], value, 1);
    }
}

void ImageDC::DrawPolygon(const CPoint* points, int count, const PenAttributes& pen,
                          const BrushAttributes& brush) {
    const std::uint32_t fill = Value(brush.color);
    const std::uint32_t outline = Value(pen.color);
    // The raster gets an outline only when it is plain and one pixel wide; otherwise the edges are
    // drawn below, after the fill so that they stay on top. The modulo closes the figure: with 4
    // points the last edge runs from 3 to 0.
    raster.Polygon(points, count, &fill, Plain(pen) && dot == 1 ? &outline : nullptr);
    if (!Plain(pen) || dot > 1) {
        for (int i = 0; i < count; ++i) {
            DrawLine(points[i], points[(i + 1) % count], pen);
        }
    }
}

// With dot 3, a right edge of 10 goes to the raster as 12; with dot 1 the box is unchanged.
void ImageDC::DrawRectangle(Box box, const PenAttributes& pen, const BrushAttributes& brush) {
    const std::uint32_t fill = Value(brush.color);
    const std::uint32_t outline = Value(pen.color);
    // Its outline as wide as the larger pixels: it reaches as much further right and down.
    raster.Rectangle(box.left, box.top, box.right + dot - 1, box.bottom + dot - 1, &fill, &outline);
}

void ImageDC::DrawEllipse(Box box, const PenAttributes& pen, const BrushAttributes& brush) {
    QPainterDC dc(Painter());
    CPen ellipsePen(pen.style, pen.width, pen.color);
    CBrush ellipseBrush(brush.color);
    dc.SelectObject(&ellipsePen);
    dc.SelectObject(&ellipseBrush);
    dc.Ellipse(box.left, box.top, box.right, box.bottom);
}

// Grows textBox to enclose each text's visible part; a text wholly outside the clip adds nothing.
void ImageDC::DrawText(int x, int y, const std::string& text) {
    const CRect clip = raster.Clip();
    textBox |= DrawOpaqueText(Painter(), x, y, text) &
               QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
}

CRect ImageDC::TextBox() const {
    if (textBox.isEmpty()) {
        return {0, 0, 0, 0};
    }
    // QRect's right() and bottom() name the last pixel inside, while CRect's are exclusive: left
    // 10 and width 5 give right() 14, returned as 15.
    return {textBox.left(), textBox.top(), textBox.right() + 1, textBox.bottom() + 1};
}

void ImageDC::DrawPixel(int x, int y, COLORREF color) {
    const CPoint pixel{x, y};
    if (dot > 1) {
        LargePixels(&pixel, nullptr, Value(color), 1);
        return;
    }
    raster.Pixels(&pixel, 1, Value(color));
}

void ImageDC::DrawColouredPixels(const CPoint* points, const COLORREF* colors, int count) {
    // In pieces, each colour turned into the image's value once for a run of it.
    constexpr int kPiece = 256;
    std::array<std::uint32_t, kPiece> values;
    // A fixed buffer avoids allocating: 600 points go in pieces of 256, 256 and 88. The pieces
    // keep the points' order, since a later pixel must lie over an earlier one.
    for (int first = 0; first < count; first += kPiece) {
        const int n = std::min(kPiece, count - first);
        COLORREF last = colors[first];
        std::uint32_t value = Value(last);
        for (int i = 0; i < n; ++i) {
            if (colors[first + i] != last) {
                last = colors[first + i];
                value = Value(last);
            }
            values[static_cast<std::size_t>(i)] = value;
        }
        if (dot > 1) {
            LargePixels(points + first, values.data(), 0, n);
        } else {
            raster.Pixels(points + first, values.data(), n);
        }
    }
}

void ImageDC::DrawPixels(const CPoint* points, int count, COLORREF color) {
    if (dot > 1) {
        LargePixels(points, nullptr, Value(color), count);
        return;
    }
    raster.Pixels(points, count, Value(color));
}
