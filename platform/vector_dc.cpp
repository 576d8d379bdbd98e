/*
 * Turns drawing calls into filled polygons and labels for a sink, with no stroked lines. A figure
 * a few pixels across is rasterized into a byte mask of colour numbers over the canvas; a larger
 * one, or one whose colour got no number, becomes polygons. Polygons gather in a piece of one
 * colour, which goes to the sink when the colour changes or the piece is full. Finishing hands on
 * the last piece, then traces the mask into rectangles, so masked figures reach the sink after the
 * polygons, whatever order they were drawn in.
 */
#include "platform/vector_dc.h"

#include "platform/pixel_raster.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A figure whose box is at most this many pixels each way goes into the mask.
constexpr long long kMaskedSide = 3;
// Shapes are clipped to the canvas grown by this much, so that their edges stay outside it.
constexpr double kClipMargin = 1.0;

// Sums the cross products of neighbouring corners. With y pointing down, the result is positive
// for corners that run clockwise on screen: the unit square (0,0), (1,0), (1,1), (0,1) gives 2 / 2
// = 1.
double SignedArea(const std::vector<VectorPoint>& shape) {
    double twice = 0.0;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const VectorPoint& a = shape[i];
        const VectorPoint& b = shape[(i + 1) % shape.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// The part of the polygon inside the box (Sutherland and Hodgman, one side after the other).
std::vector<VectorPoint> ClipToBox(std::vector<VectorPoint> shape, double left, double top,
                                   double right, double bottom) {
    // Replaces the shape by its part on one side of a line. A shape left empty stays empty,
    // because the loop then does not run.
    auto clipSide = [&shape](auto inside, auto cross) {
        std::vector<VectorPoint> kept;
        kept.reserve(shape.size() + 4);
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const VectorPoint& a = shape[i];
            const VectorPoint& b = shape[(i + 1) % shape.size()];
            const bool aIn = inside(a);
            const bool bIn = inside(b);
            if (aIn) {
                kept.push_back(a);
            }
            // The crossing is computed only for an edge with one end on either side of the line,
            // so the divisors in atX and atY are never zero.
            if (aIn != bIn) {
                kept.push_back(cross(a, b));
            }
        }
        shape = std::move(kept);
    };
    // The side's own coordinate is stored, not a computed one, so the new corner lies exactly on
    // it. For an edge from (-5,0) to (5,10) cut at x = -1, y is 0 + 10 * (4 / 10) = 4.
    auto atX = [](double x) {
        return [x](VectorPoint a, VectorPoint b) {
            return VectorPoint{x, a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x))};
        };
    };
    auto atY = [](double y) {
        return [y](VectorPoint a, VectorPoint b) {
            return VectorPoint{a.x + (b.x - a.x) * ((y - a.y) / (b.y - a.y)), y};
        };
    };
    clipSide([left](VectorPoint p) { return p.x >= left; }, atX(left));
    clipSide([right](VectorPoint p) { return p.x <= right; }, atX(right));
    clipSide([top](VectorPoint p) { return p.y >= top; }, atY(top));
    clipSide([bottom](VectorPoint p) { return p.y <= bottom; }, atY(bottom));
    return shape;
}

} // namespace

// A negative size counts as zero. The canvas starts at (0,0), so its right and bottom are also its
// width and height, which the mask's indexing relies on.
VectorDC::VectorDC(VectorSink& sink, int width, int height, const QFont& font)
    : sink(sink), canvas{0, 0, std::max(width, 0), std::max(height, 0)}, font(font) {
    SetClipBox(canvas);
}

// The last shapes may go out only here, so the sink must still be alive when the context is
// destroyed.
VectorDC::~VectorDC() {
    Finish();
}

// Works once; the flag keeps the destructor from handing the mask on again after an explicit call.
// The first HandOn empties the piece before the mask's rectangles are added, and the second sends
// the rectangles still waiting after the trace.
void VectorDC::Finish() {
    if (finished) {
        return;
    }
    finished = true;
    HandOn();
    TraceMask();
    HandOn();
}

// The points of the shapes lie one after another, and sizes tells how many belong to each. An
// empty piece is not sent, so this may be called at any time. The colour stays set, so further
// shapes of that colour can join without another change.
void VectorDC::HandOn() {
    if (!piece.sizes.empty()) {
        sink.Fill(piece.color, piece.points, piece.sizes, piece.onPixelEdges);
    }
    piece.points.clear();
    piece.sizes.clear();
}

// May reverse the caller's vector. Shapes without area, such as one clipped away, are dropped
// here, so callers need not test for them.
void VectorDC::AddShape(COLORREF color, std::vector<VectorPoint>& shape, bool onPixelEdges) {
    if (shape.size() < 3) {
        return;
    }
    const double area = SignedArea(shape);
    if (area == 0.0) {
        return;
    }
    // Shapes in a piece turn the same way, so that overlapping ones add up under a nonzero winding
    // rule instead of cancelling each other.
    if (area < 0.0) {
        std::reverse(shape.begin(), shape.end());
    }
    // A piece is handed on when the colour changes, so that shapes keep the order they were
    // drawn in; a shape larger than a piece (a model of thousands of points) goes on by itself.
    if (piece.color != color || piece.onPixelEdges != onPixelEdges ||
        piece.points.size() + shape.size() > static_cast<std::size_t>(kMostPointsInPiece)) {
        // For the first shape the piece is still empty, and this only sets its colour.
        HandOn();
        piece.color = color;
        piece.onPixelEdges = onPixelEdges;
    }
    piece.points.insert(piece.points.end(), shape.begin(), shape.end());
    piece.sizes.push_back(static_cast<int>(shape.size()));
}

// Numbers colours from 1 in the order they first appear, so the third one gets 3 and lies at
// maskColors[2]. Zero is kept for an empty mask pixel and is also the answer when the 255 numbers
// a byte can hold are used up; the caller must then draw the figure as a shape.
std::uint8_t VectorDC::MaskValue(COLORREF color) {
    const auto known = std::find(maskColors.begin(), maskColors.end(), color);
    if (known != maskColors.end()) {
        return static_cast<std::uint8_t>(known - maskColors.begin() + 1);
    }
    if (maskColors.size() >= 255) {
        return 0;
    }
    maskColors.push_back(color);
    return static_cast<std::uint8_t>(maskColors.size());
}

// Returns true when the figure is dealt with, even if it lies off the canvas, and false when the
// caller must draw it as shapes. The draw callback gets a raster over the figure's own small box
// and a function that moves points into it; it returns false, before drawing anything, if a colour
// has no number.
template <typename Draw> bool VectorDC::IntoMask(CRect bounds, Draw draw) {
    // bounds: the figure's corners, right and bottom inclusive.
    if (static_cast<long long>(bounds.right) - bounds.left > kMaskedSide ||
        static_cast<long long>(bounds.bottom) - bounds.top > kMaskedSide) {
        // The differences are taken in long long because corners may lie at both ends of the int
        // range. Columns 10 and 13 differ by 3, so a figure four pixels wide still goes in.
        return false;
    }
    // This comes before the callback, so figures that cannot be seen use up no colour numbers. On
    // an empty canvas it holds for any figure, so the mask is never given a size of zero.
    if (bounds.right < canvas.left || bounds.left >= canvas.right || bounds.bottom < canvas.top ||
        bounds.top >= canvas.bottom) {
        return true; // nothing of it can be seen
    }
    // The mask is made for the first small figure that can be seen; until then it stays empty,
    // which tells TraceMask that there is nothing to do.
    if (mask.empty()) {
        mask.assign(
            static_cast<std::size_t>(canvas.right) * static_cast<std::size_t>(canvas.bottom), 0);
    }
    const int width = bounds.right - bounds.left + 1;
    const int height = bounds.bottom - bounds.top + 1;
    // The raster writes 32-bit values, so the figure is drawn here with colour numbers in place of
    // colours and then copied into the byte mask. Clearing first lets zero mean a pixel the figure
    // does not touch.
    scratch.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    PixelRaster raster(scratch.data(), width, height, width, CRect{0, 0, width, height});
    const auto local = [&bounds](CPoint p) { return CPoint{p.x - bounds.left, p.y - bounds.top}; };
    if (!draw(raster, local)) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        const long long row = static_cast<long long>(bounds.top) + y;
        if (row < canvas.top || row >= canvas.bottom) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const long long column = static_cast<long long>(bounds.left) + x;
            const std::uint32_t value = scratch[static_cast<std::size_t>(y * width + x)];
            // Skipping zeros keeps what earlier figures left around this one, while a pixel it
            // does cover takes the newer number. A box starting at column -1 loses its first
            // column here and keeps the rest.
            if (value != 0 && column >= canvas.left && column < canvas.right) {
                mask[static_cast<std::size_t>(row) * static_cast<std::size_t>(canvas.right) +
                     static_cast<std::size_t>(column)] = static_cast<std::uint8_t>(value);
            }
        }
    }
    return true;
}

// A line leaves out its end pixel, so one that ends where it starts draws nothing. Returning early
// also keeps LineBand from dividing by a zero length.
void VectorDC::DrawLine(CPoint from, CPoint to, const PenAttributes& pen) {
    if (from == to) {
        return;
    }
    const CRect bounds{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
                       std::max(from.y, to.y)};
    const bool masked = IntoMask(bounds, [&](PixelRaster& raster, auto local) {
        const std::uint8_t value = MaskValue(pen.color);
        if (value == 0) {
            return false;
        }
        raster.Line(local(from), local(to), value);
        return true;
    });
    if (!masked) {
        LineBand(from, to, pen.color);
    }
}

// The band of a line along its major axis: over the columns (or rows) from the start pixel's to
// the end pixel's, which is left out, one pixel across, centred on the line through the pixels'
// centres. A pixel lies in it exactly when its centre does, which is when the line's nearest
// pixel on its column is that pixel.
void VectorDC::LineBand(CPoint from, CPoint to, COLORREF color) {
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // In (major, minor) coordinates.
    const double majorStart = xMajor ? from.x : from.y;
    const double minorStart = xMajor ? from.y : from.x;
    const double majorDelta = xMajor ? dx : dy;
    const double slope = (xMajor ? dy : dx) / majorDelta;
    // The band covers whole pixels from the start pixel on. From 2 to 7 it spans 2 to 7, pixels 2
    // to 6; from 7 back to 2 it spans 3 to 8, pixels 7 down to 3.
    double low = majorDelta > 0 ? majorStart : majorStart + majorDelta + 1.0;
    double high = majorDelta > 0 ? majorStart + majorDelta : majorStart + 1.0;
    const double majorLow = (xMajor ? canvas.left : canvas.top) - kClipMargin;
    const double majorHigh = (xMajor ? canvas.right : canvas.bottom) + kClipMargin;
    // Cutting the band's ends leaves its slope alone, since the centre is still measured from the
    // line's true start.
    low = std::max(low, majorLow);
    high = std::min(high, majorHigh);
    if (low >= high) {
        return;
    }
    // Where the line passes exactly between two pixels, our stepping takes the one further along
    // its minor direction: the band is moved a little that way, so that no pixel's centre lies
    // on its edge, whatever rule a viewer keeps for such a pixel. Every other centre lies a
    // multiple of 1 / (2 * major) from the edge, twice as far as the band moves.
    const double minorDelta = xMajor ? dy : dx;
    const double nudge =
        minorDelta == 0.0 ? 0.0 : (minorDelta > 0 ? 1.0 : -1.0) / (4.0 * std::abs(majorDelta));
    // Pixel centres lie at half coordinates, hence the two halves. For a line from (0,0) to (2,1),
    // column 1 is a tie: at 1.5 the centre is 1.0 plus a nudge of 0.125, so the band runs from
    // 0.625 to 1.625 and holds the centre of row 1 but not that of row 0.
    const auto centre = [&](double major) {
        return minorStart + 0.5 + (major - 0.5 - majorStart) * slope + nudge;
    };
    const double atLow = centre(low);
    const double atHigh = centre(high);
    const double minorLow = (xMajor ? canvas.top : canvas.left) - kClipMargin;
    const double minorHigh = (xMajor ? canvas.bottom : canvas.right) + kClipMargin;
    // Only a band wholly beside the canvas is dropped; one that reaches it keeps its full length
    // between low and high.
    if (std::max(atLow, atHigh) + 0.5 < minorLow || std::min(atLow, atHigh) - 0.5 > minorHigh) {
        return;
    }
    std::vector<VectorPoint> band{
        {low, atLow - 0.5}, {high, atHigh - 0.5}, {high, atHigh + 0.5}, {low, atLow + 0.5}};
    // Swapping the axes also reverses the direction the corners turn in, which AddShape puts
    // right.
    if (!xMajor) {
        for (VectorPoint& p : band) {
            std::swap(p.x, p.y);
        }
    }
    AddShape(color, band);
}

// Needs at least one point, since the first is read before count is looked at.
void VectorDC::DrawPolygon(const CPoint* points, int count, const PenAttributes& pen,
                           const BrushAttributes& brush) {
    CRect bounds{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        bounds.left = std::min(bounds.left, points[i].x);
        bounds.top = std::min(bounds.top, points[i].y);
        bounds.right = std::max(bounds.right, points[i].x);
        bounds.bottom = std::max(bounds.bottom, points[i].y);
    }
    const bool masked = IntoMask(bounds, [&](PixelRaster& raster, auto local) {
        const std::uint32_t fill = MaskValue(brush.color);
        const std::uint32_t outline = MaskValue(pen.color);
        // Both colours need a number, or the whole figure is drawn as shapes; otherwise its
        // interior and outline would end up in different layers.
        if (fill == 0 || outline == 0) {
            return false;
        }
        std::vector<CPoint> corners(points, points + count);
        for (CPoint& corner : corners) {
            corner = local(corner);
        }
        raster.Polygon(corners.data(), count, &fill, &outline);
        return true;
    });
    if (masked) {
        return;
    }
    if (count >= 3) {
        std::vector<VectorPoint> interior;
        interior.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // Corners are moved to their pixels' centres, where the outline's bands run too.
            interior.push_back({points[i].x + 0.5, points[i].y + 0.5});
        }
        interior =
            ClipToBox(std::move(interior), canvas.left - kClipMargin, canvas.top - kClipMargin,
                      canvas.right + kClipMargin, canvas.bottom + kClipMargin);
        AddShape(brush.color, interior);
    }
    // The outline follows the interior so that it lies on top. Each edge leaves out its end pixel
    // and the next one starts with it, the last edge closing to the first corner. A short edge of
    // a large polygon may still go into the mask through DrawLine.
    for (int i = 0; i < count; ++i) {
        DrawLine(points[i], points[i + 1 < count ? i + 1 : 0], pen);
    }
}

// The box's right and bottom are exclusive: a box from 2 to 5 covers pixels 2 to 4, so the mask's
// bounds, which are inclusive, take one less.
void VectorDC::DrawRectangle(Box box, const PenAttributes& pen, const BrushAttributes& brush) {
    if (box.right - box.left < 1 || box.bottom - box.top < 1) {
        return;
    }
    const bool masked =
        IntoMask(CRect{box.left, box.top, box.right - 1, box.bottom - 1},
                 [&](PixelRaster& raster, auto local) {
                     const std::uint32_t fill = MaskValue(brush.color);
                     const std::uint32_t outline = MaskValue(pen.color);
                     if (fill == 0 || outline == 0) {
                         return false;
                     }
                     const CPoint topLeft = local(CPoint{box.left, box.top});
                     raster.Rectangle(topLeft.x, topLeft.y, topLeft.x + (box.right - box.left),
                                      topLeft.y + (box.bottom - box.top), &fill, &outline);
                     return true;
                 });
    if (masked) {
        return;
    }
    // The fill is cut to the grown canvas, so a cut side falls outside the visible area.
    const double left = std::max<double>(box.left, canvas.left - kClipMargin);
    const double top = std::max<double>(box.top, canvas.top - kClipMargin);
    const double right = std::min<double>(box.right, canvas.right + kClipMargin);
    const double bottom = std::min<double>(box.bottom, canvas.bottom + kClipMargin);
    if (left >= right || top >= bottom) {
        return;
    }
    auto add = [this](COLORREF color, double l, double t, double r, double b) {
        std::vector<VectorPoint> shape{{l, t}, {r, t}, {r, b}, {l, b}};
        AddShape(color, shape);
    };
    // The fill covers the whole box and the pen's strips are painted over its rim, so it has to
    // come first. A strip is left out when its side lies beyond the grown canvas: with box.left at
    // -10 it would cover only column -10.
    add(brush.color, left, top, right, bottom);
    // The outline the pen draws: the first and last rows and columns.
    if (box.top >= canvas.top - kClipMargin) {
        add(pen.color, left, box.top, right, box.top + 1.0);
    }
    if (box.bottom <= canvas.bottom + kClipMargin) {
        add(pen.color, left, box.bottom - 1.0, right, box.bottom);
    }
    if (box.left >= canvas.left - kClipMargin) {
        add(pen.color, box.left, top, box.left + 1.0, bottom);
    }
    if (box.right <= canvas.right + kClipMargin) {
        add(pen.color, box.right - 1.0, top, box.right, bottom);
    }
}

void VectorDC::DrawEllipse(Box box, const PenAttributes& pen, const BrushAttributes& brush) {
    if (box.right - box.left < 1 || box.bottom - box.top < 1) {
        return;
    }
    // A polygon of many corners on the ellipse through the box's edge pixels.
    constexpr int kCorners = 64;
    // The radii reach the centres of the box's outermost pixels. For a box from 0 to 10, the
    // centre and radius are both 4.5, so the corners run from 0 to 9.
    const double cx = (static_cast<double>(box.left) + box.right - 1) / 2.0;
    const double cy = (static_cast<double>(box.top) + box.bottom - 1) / 2.0;
    const double rx = (static_cast<double>(box.right) - 1 - box.left) / 2.0;
    const double ry = (static_cast<double>(box.bottom) - 1 - box.top) / 2.0;
    std::vector<CPoint> corners;
    for (int i = 0; i < kCorners; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kCorners;
        const CPoint corner{static_cast<int>(std::lround(cx + rx * std::cos(angle))),
                            static_cast<int>(std::lround(cy + ry * std::sin(angle)))};
        // In a small ellipse neighbouring angles round to the same pixel, and such repeats are
        // dropped. The last corner may still equal the first; DrawLine ignores that edge.
        if (corners.empty() || !(corners.back() == corner)) {
            corners.push_back(corner);
        }
    }
    DrawPolygon(corners.data(), static_cast<int>(corners.size()), pen, brush);
}

// A label goes straight to the sink, past both the piece and the mask. One whose measured box does
// not fit is left out whole.
void VectorDC::DrawText(int x, int y, const std::string& text) {
    const QString label = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(label);
    if (TextBoxFits(x, y, width, metrics.height())) {
        sink.Label(x, y, width, metrics.height(), metrics.ascent(), label);
    }
}

void VectorDC::DrawPixel(int x, int y, COLORREF color) {
    const CPoint pixel{x, y};
    DrawPixels(&pixel, 1, color);
}

// A single pixel is always small enough for the mask, so the square is needed only when its colour
// gets no number.
void VectorDC::DrawPixels(const CPoint* points, int count, COLORREF color) {
    for (int i = 0; i < count; ++i) {
        const CPoint p = points[i];
        const bool masked =
            IntoMask(CRect{p.x, p.y, p.x, p.y}, [&](PixelRaster& raster, auto local) {
                const std::uint8_t value = MaskValue(color);
                if (value == 0) {
                    return false;
                }
                const CPoint at = local(p);
                raster.Pixels(&at, 1, value);
                return true;
            });
        if (!masked) {
            // Adding 0.0 or 1.0 turns the coordinates into doubles before the sum, so the far side
            // cannot overflow at the largest int.
            std::vector<VectorPoint> square{{p.x + 0.0, p.y + 0.0},
                                            {p.x + 1.0, p.y + 0.0},
                                            {p.x + 1.0, p.y + 1.0},
                                            {p.x + 0.0, p.y + 1.0}};
            AddShape(color, square);
        }
    }
}

// Runs of one value on a row, merged with the same run on the rows below into one rectangle.
void VectorDC::TraceMask() {
    // Also covers a canvas on which only large figures were drawn.
    if (mask.empty()) {
        return;
    }
    struct Open {
        int left, right, top;
        std::uint8_t value;
    };
    std::vector<Open> open;
    std::vector<Open> next;
    const int width = canvas.right;
    auto close = [this](const Open& run, int bottom) {
        std::vector<VectorPoint> shape{
            {static_cast<double>(run.left), static_cast<double>(run.top)},
            {static_cast<double>(run.right), static_cast<double>(run.top)},
            {static_cast<double>(run.right), static_cast<double>(bottom)},
            {static_cast<double>(run.left), static_cast<double>(bottom)}};
        // Numbers start at 1, hence the step back by one. The corners lie on whole pixel
        // coordinates, which the last argument tells the sink.
        AddShape(maskColors[run.value - 1U], shape, true);
    };
    // One row past the last is visited with no pixels in it, so that the rectangles reaching the
    // bottom are closed as well.
    for (int y = 0; y <= canvas.bottom; ++y) {
        next.clear();
        std::size_t o = 0;
        const std::uint8_t* row =
            y < canvas.bottom
                ? mask.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                : nullptr;
        int x = 0;
        while (row != nullptr && x < width) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int left = x;
            const std::uint8_t value = row[x];
            while (x < width && row[x] == value) {
                ++x;
            }
            // The open rectangles left of this run end here.
            while (o < open.size() && open[o].left < left) {
                close(open[o++], y);
            }
            // A run must match in both ends and value to continue a rectangle, which then keeps
            // its old top. If columns 2 to 4 are set on rows 4 and 5 but only 2 to 3 on row 6, the
            // first rectangle ends at 6 and a new one starts there. The unmatched one stays at o
            // and is closed by a later run or at the end of the row.
            if (o < open.size() && open[o].left == left && open[o].right == x &&
                open[o].value == value) {
                next.push_back(open[o++]);
            } else {
                next.push_back({left, x, y, value});
            }
        }
        while (o < open.size()) {
            close(open[o++], y);
        }
        // Runs were added from left to right, so the new list is already sorted for the next row.
        std::swap(open, next);
    }
}
