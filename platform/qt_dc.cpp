#include "qt_dc.h"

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
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

} // namespace

QPainterDC::QPainterDC(QPainter& painter) : painter(painter) {
    if (const QPaintDevice* device = painter.device()) {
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
        SetClipBox({box.left(), box.top(), box.right() + 1, box.bottom() + 1});

        // An image painted on without scaling takes single pixels straight into its memory.
        const QTransform transform = painter.combinedTransform();
        const bool integerShift = transform.type() <= QTransform::TxTranslate &&
                                  transform.dx() == std::floor(transform.dx()) &&
                                  transform.dy() == std::floor(transform.dy());
        if (device->devType() == QInternal::Image && integerShift) {
            auto* target = static_cast<QImage*>(painter.device());
            const QImage::Format format = target->format();
            if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                format == QImage::Format_ARGB32_Premultiplied) {
                image = target;
                pixelRows = target->bits();
                rowBytes = target->bytesPerLine();
                origin = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
            }
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

QPainterDC::~QPainterDC() {
    Flush();
}

void QPainterDC::Flush() {
    if (pendingPixels.empty()) {
        return;
    }
    QPen pen(ToQColor(pendingColor));
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painterPen.reset();
    painter.drawPoints(pendingPixels.data(), static_cast<int>(pendingPixels.size()));
    pendingPixels.clear();
}

void QPainterDC::DrawPixel(int x, int y, COLORREF color) {
    if (image != nullptr) {
        const CPoint pixel{x, y};
        DrawPixels(&pixel, 1, color);
        return;
    }
    const CRect clip = GetClipBox();
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) {
        return;
    }
    if (!pendingPixels.empty() && color != pendingColor) {
        Flush();
    }
    pendingColor = color;
    pendingPixels.emplace_back(x, y);
}

void QPainterDC::DrawPixels(const CPoint* points, int count, COLORREF color) {
    if (image == nullptr) {
        CDC::DrawPixels(points, count, color);
        return;
    }
    const CRect clip = GetClipBox();
    const QRgb value = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    const int width = image->width();
    const int height = image->height();
    for (int i = 0; i < count; ++i) {
        const CPoint p = points[i];
        if (p.x < clip.left || p.x >= clip.right || p.y < clip.top || p.y >= clip.bottom) {
            continue;
        }
        const int px = p.x + origin.x();
        const int py = p.y + origin.y();
        if (px >= 0 && py >= 0 && px < width && py < height) {
            reinterpret_cast<QRgb*>(pixelRows + static_cast<qsizetype>(py) * rowBytes)[px] = value;
        }
    }
}

void QPainterDC::Use(const PenAttributes& pen) {
    if (painterPen == pen) {
        return;
    }
    QPen qpen(ToQColor(pen.color));
    qpen.setWidth(pen.width < 1 ? 1 : pen.width);
    qpen.setCosmetic(true);
    qpen.setStyle(pen.style == PS_DOT ? Qt::DotLine : Qt::SolidLine);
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
    if (from == to) {
        return;
    }
    if (image != nullptr && pen.style == PS_SOLID && pen.width <= 1 && NearClip(from) &&
        NearClip(to)) {
        StepLine(from, to, pen.color);
        return;
    }
    Flush();
    Use(pen);
    painter.drawLine(from.x, from.y, to.x, to.y);
}

bool QPainterDC::NearClip(CPoint p) const {
    // Lines that start and end near the device are stepped pixel by pixel; longer ones are left
    // to the painter, which clips them first.
    constexpr int kMargin = 4096;
    const CRect clip = GetClipBox();
    return p.x > clip.left - kMargin && p.x < clip.right + kMargin && p.y > clip.top - kMargin &&
           p.y < clip.bottom + kMargin;
}

void QPainterDC::StepLine(CPoint from, CPoint to, COLORREF color) {
    // Every pixel from the start up to, not including, the end.
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    CPoint at = from;
    while (at != to) {
        DrawPixel(at.x, at.y, color);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            at.y += sy;
        }
    }
}

void QPainterDC::DrawPolygon(const CPoint* points, int count, const PenAttributes& pen,
                             const BrushAttributes& brush) {
    Flush();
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
    Flush();
    if (box.right - box.left < 1 || box.bottom - box.top < 1) {
        return;
    }
    Use(pen);
    Use(brush);
    // QRect's outline covers left..left+width inclusive, so width is one less than the span.
    painter.drawRect(QRect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1));
}

void QPainterDC::DrawEllipse(Box box, const PenAttributes& pen, const BrushAttributes& brush) {
    Flush();
    if (box.right - box.left < 1 || box.bottom - box.top < 1) {
        return;
    }
    Use(pen);
    Use(brush);
    painter.drawEllipse(
        QRect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1));
}

void QPainterDC::DrawText(int x, int y, const std::string& text) {
    Flush();
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect box(x, y, metrics.horizontalAdvance(qtext), metrics.height());
    painter.fillRect(box, Qt::white);
    const QPen previousPen = painter.pen();
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x, y + metrics.ascent()), qtext);
    painter.setPen(previousPen);
}
