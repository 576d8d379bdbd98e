/*
 * Draws a device context's figures through a QPainter, or straight into the pixels when the
 * painter's device is a suitable 32-bit image shifted by whole pixels. The constructor makes that
 * choice once, and each drawing method then tries the raster first and falls back to the painter.
 * On the painter route single pixels are gathered in one colour and painted together by Flush, so
 * the other figures flush before they paint to keep the drawing order. The pen and brush last set
 * are remembered, so that runs of like figures don't set them again.
 */
#include "platform/qt_dc.h"

#include "platform/qt_common.h"

#include <QBrush>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

} // namespace

QPainterDC::QPainterDC(QPainter& painter) : painter(painter) {
    if (QPaintDevice* device = painter.device()) {
        // The device's pixels in the painter's own coordinates, within its clip.
        QRectF visible(0, 0, device->width(), device->height());
        bool invertible = false;
        const QTransform toLogical = painter.combinedTransform().inverted(&invertible);
        if (invertible) {
            visible = toLogical.mapRect(visible);
        }
        if (painter.hasClipping()) {
            visible &= painter.clipBoundingRect();
        }
        const QRect box = visible.toAlignedRect();
        // QRect's right() is left + width - 1, while the clip box excludes its right and bottom
        // edges: a box at 0 of width 100 has right() 99 and gives clip.right 100.
        const CRect clip{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
        SetClipBox(clip);

        // An image painted on without scaling is drawn on by our own rasterizer.
        const QTransform transform = painter.combinedTransform();
        // The length of one horizontal unit after the transform, so a rotation alone gives 1 and a
        // scale of 2 gives 2. The margin above 1 keeps rounding from counting as enlargement.
        enlarged = std::hypot(transform.m11(), transform.m12()) > 1.01;
        // The raster can only add whole numbers to coordinates, so a scale, a rotation or a shift
        // such as 10.5 stays with the painter.
        const bool integerShift = transform.type() <= QTransform::TxTranslate &&
                                  transform.dx() == std::floor(transform.dx()) &&
                                  transform.dy() == std::floor(transform.dy());
        if (device->devType() == QInternal::Image && integerShift) {
            auto* image = static_cast<QImage*>(device);
            if (HasRasterPixels(*image)) {
                origin = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
                // The raster keeps a bare pointer to the image's pixels, so they must stay in
                // place while this context draws. It works in image coordinates, hence the clip
                // box moved by origin, and its stride counts 4-byte pixels, not bytes.
                raster.emplace(reinterpret_cast<std::uint32_t*>(image->bits()), image->width(),
                               image->height(), static_cast<int>(image->bytesPerLine() / 4),
                               CRect{clip.left + origin.x(), clip.top + origin.y(),
                                     clip.right + origin.x(), clip.bottom + origin.y()});
            }
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

QPainterDC::~QPainterDC() {
    // Pixels still gathered have no later figure to push them out, so the painter must still be
    // usable here.
    Flush();
}

// From the painter's coordinates to the image's: with origin (10, 20), the point (3, 4) becomes
// (13, 24).
CPoint QPainterDC::OnImage(CPoint p) const {
    return {p.x + origin.x(), p.y + origin.y()};
}

void QPainterDC::Flush() {
    if (pendingPixels.empty()) {
        return;
    }
    if (enlarged) {
        // Each pixel a square of the context's pixel; neighbours on a row in one run.
        std::sort(pendingPixels.begin(), pendingPixels.end(), [](QPoint a, QPoint b) {
            return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
        });
        const QColor color = ToQColor(pendingColor);
        std::size_t i = 0;
        while (i < pendingPixels.size()) {
            std::size_t j = i + 1;
            // The run also takes in duplicates, whose x doesn't grow: on one row, x = 3, 4, 4, 6
            // gives a run from 3 of width 2, then one from 6 of width 1.
            while (j < pendingPixels.size() && pendingPixels[j].y() == pendingPixels[i].y() &&
                   pendingPixels[j].x() <= pendingPixels[j - 1].x() + 1) {
                ++j;
            }
            painter.fillRect(QRectF(pendingPixels[i].x(), pendingPixels[i].y(),
                                    pendingPixels[j - 1].x() - pendingPixels[i].x() + 1, 1.0),
                             color);
            i = j;
        }
        pendingPixels.clear();
        return;
    }
    QPen pen(ToQColor(pendingColor));
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    // The painter's pen was just replaced without Use, so the remembered one must be forgotten;
    // otherwise a figure with that same pen would be drawn with this one.
    painterPen.reset();
    painter.drawPoints(pendingPixels.data(), static_cast<int>(pendingPixels.size()));
    pendingPixels.clear();
}

void QPainterDC::DrawPixel(int x, int y, COLORREF color) {
    const CPoint pixel{x, y};
    DrawPixels(&pixel, 1, color);
}

void QPainterDC::DrawPixels(const CPoint* points, int count, COLORREF color) {
    if (raster) {
        const std::uint32_t value = PixelValue(color);
        for (int i = 0; i < count; ++i) {
            const CPoint p = OnImage(points[i]);
            raster->Pixels(&p, 1, value);
        }
        return;
    }
    const CRect clip = GetClipBox();
    for (int i = 0; i < count; ++i) {
        const CPoint p = points[i];
        if (p.x < clip.left || p.x >= clip.right || p.y < clip.top || p.y >= clip.bottom) {
            continue;
        }
        // One colour is kept for the whole batch, so a new colour paints the old batch first: red,
        // red, blue flushes two red pixels before blue is stored.
        if (!pendingPixels.empty() && color != pendingColor) {
            Flush();
        }
        pendingColor = color;
        pendingPixels.emplace_back(p.x, p.y);
    }
}

void QPainterDC::Use(const PenAttributes& pen) {
    // This relies on the painter's pen changing only here or where painterPen is reset;
    // DrawOpaqueText puts back the pen it found.
    if (painterPen == pen) {
        return;
    }
    QPen qpen(ToQColor(pen.color));
    qpen.setWidth(pen.width < 1 ? 1 : pen.width);
    // Enlarged, a pen as wide as the context's pixels; otherwise as wide as the device's.
    qpen.setCosmetic(!enlarged);
    qpen.setStyle(pen.style == PS_DOT    ? Qt::DotLine
                  : pen.style == PS_DASH ? Qt::DashLine
                                         : Qt::SolidLine);
    // A flat cap leaves out the last pixel of a line, as LineTo promises.
    qpen.setCapStyle(Qt::FlatCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(qpen);
    painterPen = pen;
}

void QPainterDC::Use(const BrushAttributes& brush) {
    if (painterBrush == brush) {
        return;
    }
    painter.setBrush(QBrush(ToQColor(brush.color)));
    painterBrush = brush;
}

void QPainterDC::DrawLine(CPoint from, CPoint to, const PenAttributes& pen) {
    // A line without length has no pixels, as its end pixel is left out, so it returns before
    // flushing or changing the pen.
    if (from == to) {
        return;
    }
    if (raster && Plain(pen)) {
        raster->Line(OnImage(from), OnImage(to), PixelValue(pen.color));
        return;
    }
    Flush();
    Use(pen);
    if (enlarged) {
        // Through the pixels' centres, as the pixels are squares.
        painter.drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(to.x + 0.5, to.y + 0.5));
        return;
    }
    painter.drawLine(from.x, from.y, to.x, to.y);
}

void QPainterDC::DrawPolygon(const CPoint* points, int count, const PenAttributes& pen,
                             const BrushAttributes& brush) {
    if (raster && Plain(pen)) {
        // The caller's points are const, so the shift onto the image is made on a copy.
        std::vector<CPoint> corners(points, points + count);
        for (CPoint& corner : corners) {
            corner = OnImage(corner);
        }
        const std::uint32_t fill = PixelValue(brush.color);
        const std::uint32_t outline = PixelValue(pen.color);
        raster->Polygon(corners.data(), count, &fill, &outline);
        return;
    }
    Flush();
    if (enlarged) {
        std::vector<QPointF> centres;
        centres.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            centres.emplace_back(points[i].x + 0.5, points[i].y + 0.5);
        }
        Use(pen);
        Use(brush);
        painter.drawPolygon(centres.data(), count);
        return;
    }
    std::vector<QPoint> corners;
    corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        corners.emplace_back(points[i].x, points[i].y);
    }
    Use(pen);
    Use(brush);
    painter.drawPolygon(corners.data(), count);
    // A closed outline covers its corners; Qt's edges may leave a corner's pixel out.
    painter.drawPoints(corners.data(), count);
}

void QPainterDC::DrawRectangle(Box box, const PenAttributes& pen, const BrushAttributes& brush) {
    if (box.right - box.left < 1 || box.bottom - box.top < 1) {
        return;
    }
    if (raster && Plain(pen)) {
        const CPoint topLeft = OnImage({box.left, box.top});
        // The right and bottom edges stay exclusive after the shift, as the raster's Rectangle
        // expects.
        const CPoint bottomRight = OnImage({box.right, box.bottom});
        const std::uint32_t fill = PixelValue(brush.color);
        const std::uint32_t outline = PixelValue(pen.color);
        raster->Rectangle(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, &fill, &outline);
        return;
    }
    Flush();
    Use(pen);
    Use(brush);
    // QRect's outline covers left..left+width inclusive, so width is one less than the span.
    painter.drawRect(QRect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1));
}

// The raster has no ellipses, so these go through the painter even where the other figures are set
// directly in the image.
void QPainterDC::DrawEllipse(Box box, const PenAttributes& pen, const BrushAttributes& brush) {
    Flush();
    if (box.right - box.left < 1 || box.bottom - box.top < 1) {
        return;
    }
    Use(pen);
    Use(brush);
    // A box from 0 to 10 gives a width of 9, so the outline's outermost columns are 0 and 9.
    painter.drawEllipse(
        QRect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1));
}

void QPainterDC::DrawText(int x, int y, const std::string& text) {
    // Earlier pixels must be down before the text's opaque white box, or they would appear on top
    // of it.
    Flush();
    DrawOpaqueText(painter, x, y, text);
}
