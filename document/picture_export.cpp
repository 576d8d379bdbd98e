/*
 * Turns a window's inputs into a picture of a chosen size and format. ExportPicture checks the
 * size, scales the inputs, and lets WritePicture finish them and hand them to the format's writer.
 * WritePicture does not scale, so its inputs must already have the picture's size. The output goes
 * through a QSaveFile, which replaces the target only when committed.
 */
#include "document/picture_export.h"

#include "document/picture_writers.h"
#include "render/fractal_picture.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace {

// The window's view for the picture `scale` times as large, whose figure lies on `scaled` (the
// window's line scaled, its ends rounded to whole units). The canvas point the window shows at
// its middle is shown at the middle of the picture: the figure there is mapped by the rounded
// line's own similarity, not by the scale alone, which a deep zoom magnifies past the picture.
FractalView ScaledView(const FractalInputs& window, const Line& scaled, double scale) {
    const FractalView& view = window.scene.view;
    FractalView result{view.zoom, view.offsetX * scale, view.offsetY * scale};
    const Line& line = window.scene.line;
    const std::complex<double> from(line.startX, line.startY);
    const std::complex<double> run = std::complex<double>(line.endX, line.endY) - from;
    const std::complex<double> to(scaled.startX, scaled.startY);
    const std::complex<double> scaledRun = std::complex<double>(scaled.endX, scaled.endY) - to;
    // Without a run there is no similarity to compute, as the quotient below would divide by zero.
    // An identity view needs no correction.
    if (view.IsIdentity() || run == 0.0 || scaledRun == 0.0) {
        return result;
    }
    const std::complex<double> middle(window.windowWidth / 2.0, window.windowHeight / 2.0);
    // Undoes the view, which shows a point at zoom * point + offset, to find the canvas point at
    // the window's middle.
    const std::complex<double> shown((middle.real() - view.offsetX) / view.zoom,
                                     (middle.imag() - view.offsetY) / view.zoom);
    // The complex quotient turns and stretches at once. A line from (0, 0) to (3, 0) at scale 1.5
    // ends at 4.5, rounded to 5, so the factor is 5/3 and not 1.5: the point (2, 0) is laid at
    // about (3.33, 0).
    const std::complex<double> laid = to + (shown - from) * (scaledRun / run);
    // Solves zoom * laid + offset = scale * middle for the offset.
    const std::complex<double> offset = scale * middle - view.zoom * laid;
    result.offsetX = offset.real();
    result.offsetY = offset.imag();
    return result.IsValid() ? result
                            : FractalView{view.zoom, view.offsetX * scale, view.offsetY * scale};
}

int ScaledCoordinate(int value, double scale) {
    const double scaled = std::round(static_cast<double>(value) * scale);
    // Clamped while still a double, because converting a value outside int is undefined.
    return static_cast<int>(std::clamp(scaled, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

std::optional<PictureFormat> PictureFormatOf(const QString& path) {
    // A path of no known format counts as a document here and so gives no picture format.
    switch (FileFormatOf(path, false).value_or(FileFormat::Document)) {
    case FileFormat::Png:
        return PictureFormat::Png;
    case FileFormat::Svg:
        return PictureFormat::Svg;
    case FileFormat::Pdf:
        return PictureFormat::Pdf;
    default:
        return std::nullopt;
    }
}

int MostSide(PictureFormat format) {
    return format == PictureFormat::Pdf ? kMostPdfSide : kMostExportSide;
}

FractalInputs ScaledInputs(const FractalInputs& window, QSize size) {
    FractalInputs inputs = window;
    // The smaller ratio lets the whole window fit: 800 x 600 into 1600 x 900 gives min(2, 1.5) =
    // 1.5. A window without area is not scaled.
    const double scale = window.windowWidth > 0 && window.windowHeight > 0
                             ? std::min(static_cast<double>(size.width()) / window.windowWidth,
                                        static_cast<double>(size.height()) / window.windowHeight)
                             : 1.0;
    const Line& line = window.scene.line;
    // Labels keep the coordinates of the unscaled line, and a label line set earlier is preserved.
    inputs.labelLine = window.labelLine.value_or(line);
    inputs.scene.line = {ScaledCoordinate(line.startX, scale), ScaledCoordinate(line.startY, scale),
                         ScaledCoordinate(line.endX, scale), ScaledCoordinate(line.endY, scale)};
    // The view shows the same part of the larger drawing.
    inputs.scene.view = ScaledView(window, inputs.scene.line, scale);
    inputs.windowWidth = size.width();
    inputs.windowHeight = size.height();
    // A larger picture may do as much more work as it has more pixels.
    if (window.windowWidth > 0 && window.windowHeight > 0) {
        const double area = static_cast<double>(size.width()) * size.height();
        const double windowArea = static_cast<double>(window.windowWidth) * window.windowHeight;
        // Twice the width and height give four times the budget. A smaller picture keeps the
        // window's budget.
        const double budget = static_cast<double>(window.workBudget) * (area / windowArea);
        if (budget > static_cast<double>(window.workBudget)) {
            // As a double, the largest long long rounds up to 2^63, so >= also catches the value
            // that would no longer convert.
            inputs.workBudget = budget >= static_cast<double>(std::numeric_limits<long long>::max())
                                    ? std::numeric_limits<long long>::max()
                                    : static_cast<long long>(budget);
        }
    }
    return inputs;
}

PictureWritten WritePicture(PictureFormat format, const FractalInputs& window,
                            const QByteArray& document, QIODevice& output,
                            const PictureProgress& progress, std::optional<CRect> part) {
    // `part` matters only for PNG; the other formats write the whole picture.
    const FractalInputs inputs = FinishedInputs(window);
    switch (format) {
    case PictureFormat::Png:
        return WritePng(inputs, part.value_or(WholePicture(inputs)), document, output, progress);
    case PictureFormat::Svg:
        return WriteSvg(inputs, document, output);
    case PictureFormat::Pdf:
        return WritePdf(inputs, document, output);
    }
    return {};
}

PictureWritten DrawPicture(const FractalInputs& window, QImage& image) {
    return DrawPngPicture(FinishedInputs(window), image);
}

PngExpectation ExpectedPng(const FractalInputs& window, QSize size) {
    // Scales and finishes as an export does, so that the form is chosen from the same inputs.
    const FractalInputs inputs = FinishedInputs(ScaledInputs(window, size));
    const PngForm form = FormOf(inputs, WholePicture(inputs));
    return {PngFormName(form), PngRowBytes(form, size.width()) * std::max(size.height(), 0)};
}

ExportResult ExportPicture(const FractalInputs& window, QSize size, PictureFormat format,
                           const QByteArray& document, const QString& path,
                           const std::atomic<bool>& cancel, const PictureProgress& progress) {
    const int most = MostSide(format);
    if (size.width() < 1 || size.height() < 1 || size.width() > most || size.height() > most) {
        return {false, false, QStringLiteral("the size must be 1 to %1 pixels each way").arg(most)};
    }
    FractalInputs inputs = ScaledInputs(window, size);
    inputs.cancel = &cancel;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {false, false, file.errorString()};
    }
    const PictureWritten written = WritePicture(format, inputs, document, file, progress);
    // The flag is read again because a cancel may arrive after the last shape was drawn.
    if (!written.written || cancel.load()) {
        // After cancelWriting, commit discards the temporary file and leaves an existing target as
        // it was.
        file.cancelWriting();
        file.commit();
        // A cancel is reported first and without an error text, then a spent budget, then the
        // writer's own error.
        if (written.drawn.cancelled || cancel.load()) {
            return {false, true, {}};
        }
        if (written.drawn.budgetReached) {
            return {false, false,
                    QStringLiteral("the drawing needs more work than one picture may take")};
        }
        return {false, false, written.error};
    }
    if (!file.commit()) {
        return {false, false, file.errorString()};
    }
    return {true, false, {}};
}
