/*
 * Redraws a window's view at a requested pixel size, stores it as a PNG with the document in a
 * text entry, and reads that entry back. ExportPng checks the size, lets ScaledInputs fit the line
 * to the new canvas, draws, attaches the document and writes through a QSaveFile, so the target
 * path changes only at commit. The cancel flag goes to the drawing and is read again after drawing
 * and after encoding. DocumentInPicture relies on the same text key as ExportPng.
 */
#include "picture_export.h"

#include "fractal_picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int ScaledCoordinate(int value, double scale) {
    const double scaled = std::round(static_cast<double>(value) * scale);
    // Clamped while still a double, because converting a value outside int's range is undefined.
    return static_cast<int>(std::clamp(scaled, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

FractalInputs ScaledInputs(const FractalInputs& window, QSize size) {
    FractalInputs inputs = window;
    // The smaller ratio keeps the whole window area inside the picture: 800x600 to 1600x900 gives
    // min(2, 1.5) = 1.5, so an x of 500 becomes 750. A window without a size leaves the line
    // unscaled.
    const double scale = window.windowWidth > 0 && window.windowHeight > 0
                             ? std::min(static_cast<double>(size.width()) / window.windowWidth,
                                        static_cast<double>(size.height()) / window.windowHeight)
                             : 1.0;
    const Line& line = window.line;
    inputs.line = {ScaledCoordinate(line.startX, scale), ScaledCoordinate(line.startY, scale),
                   ScaledCoordinate(line.endX, scale), ScaledCoordinate(line.endY, scale)};
    inputs.windowWidth = size.width();
    inputs.windowHeight = size.height();
    return inputs;
}

ExportResult ExportPng(const FractalInputs& window, QSize size, const QByteArray& document,
                       const QString& path, const std::atomic<bool>& cancel) {
    if (size.width() < 1 || size.height() < 1 || size.width() > kMostExportSide ||
        size.height() > kMostExportSide) {
        return {false, false,
                QStringLiteral("the size must be 1 to %1 pixels each way").arg(kMostExportSide)};
    }
    FractalInputs inputs = ScaledInputs(window, size);
    inputs.cancel = &cancel;
    QImage image;
    FractalPicture picture;
    const FractalDrawn drawn = picture.Draw(inputs, image);
    if (drawn.cancelled || cancel.load()) {
        return {false, true, {}};
    }
    // Tested after cancellation, so that a cancelled drawing is not reported as a lack of memory.
    if (image.isNull()) {
        return {false, false,
                QStringLiteral("there is not enough memory for a picture this large")};
    }
    image.setText(QString::fromLatin1(kDocumentTextKey), QString::fromUtf8(document));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {false, false, file.errorString()};
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image) || cancel.load()) {
        // After cancelWriting, commit discards the temporary file and leaves an earlier file at
        // the path untouched.
        file.cancelWriting();
        file.commit();
        return {false, cancel.load(), writer.errorString()};
    }
    if (!file.commit()) {
        return {false, false, file.errorString()};
    }
    return {true, false, {}};
}

std::optional<QByteArray> DocumentInPicture(const QByteArray& png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QString text = reader.text(QString::fromLatin1(kDocumentTextKey));
    // A missing entry, an empty one and data that is not a PNG all end here.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text.toUtf8();
}
