#include "qt_dc.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>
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
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

void QPainterDC::Use(const PenSpec& pen) {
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

void QPainterDC::Use(const BrushSpec& brush) {
    if (painterBrush == brush) {
        return;
    }
    painter.setBrush(QBrush(ToQColor(brush.color)));
    painterBrush = brush;
}

void QPainterDC::UseNoBrush() {
    painter.setBrush(Qt::NoBrush);
    painterBrush.reset();
}

void QPainterDC::DrawLine(CPoint from, CPoint to, const PenSpec& pen) {
    if (from == to) {
        return;
    }
    Use(pen);
    painter.drawLine(from.x, from.y, to.x, to.y);
}

void QPainterDC::DrawPolygon(const CPoint* points, int count, const PenSpec& pen,
                             const BrushSpec& brush) {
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

void QPainterDC::DrawRectangle(Box box, const PenSpec& pen, const BrushSpec& brush) {
    if (box.right - box.left < 1 || box.bottom - box.top < 1) {
        return;
    }
    Use(pen);
    Use(brush);
    // QRect's outline covers left..left+width inclusive, so width is one less than the span.
    painter.drawRect(QRect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1));
}

void QPainterDC::DrawEllipse(Box box, const PenSpec& pen, const BrushSpec& brush) {
    if (box.right - box.left < 1 || box.bottom - box.top < 1) {
        return;
    }
    Use(pen);
    Use(brush);
    painter.drawEllipse(
        QRect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1));
}

void QPainterDC::DrawText(int x, int y, const std::string& text) {
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect box(x, y, metrics.horizontalAdvance(qtext), metrics.height());
    painter.fillRect(box, Qt::white);
    const QPen previousPen = painter.pen();
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x, y + metrics.ascent()), qtext);
    painter.setPen(previousPen);
}
