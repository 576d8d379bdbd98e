#include "platform/qt_common.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

QRect DrawOpaqueText(QPainter& painter, int x, int y, const std::string& text) {
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics = painter.fontMetrics();
    // A text whose box would reach past the int range lies far outside any device: it is not
    // drawn, since its box's edges cannot be told in int without wrapping round.
    const int width = metrics.horizontalAdvance(qtext);
    const int height = metrics.height();
    if (!TextBoxFits(x, y, width, height)) {
        return {};
    }
    const QRect box(x, y, width, height);
    painter.fillRect(box, Qt::white);
    const QPen previousPen = painter.pen();
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x, y + metrics.ascent()), qtext);
    painter.setPen(previousPen);
    return box;
}

bool HasRasterPixels(const QImage& image) {
    const QImage::Format format = image.format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

std::uint32_t PixelValue(COLORREF color) {
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}
