#include "document/picture_export.h"

#include "document/fractal_document.h"
#include "document/png_rows.h"
#include "fractals/kinds.h"
#include "platform/qt_common.h"
#include "platform/qt_dc.h"
#include "platform/vector_dc.h"
#include "render/fractal_picture.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <complex>
#include <future>
#include <limits>

namespace {

// The namespace of the document's element in SVG and XMP metadata.
constexpr const char* kDocumentNamespace = "urn:x-torvelin:document";
// How many elements of an SVG are looked through for the document, which comes first.
constexpr int kElementsBeforeDocument = 16;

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
    if (view.IsIdentity() || run == 0.0 || scaledRun == 0.0) {
        return result;
    }
    const std::complex<double> middle(window.windowWidth / 2.0, window.windowHeight / 2.0);
    const std::complex<double> shown((middle.real() - view.offsetX) / view.zoom,
                                     (middle.imag() - view.offsetY) / view.zoom);
    const std::complex<double> laid = to + (shown - from) * (scaledRun / run);
    const std::complex<double> offset = scale * middle - view.zoom * laid;
    result.offsetX = offset.real();
    result.offsetY = offset.imag();
    return result.IsValid() ? result
                            : FractalView{view.zoom, view.offsetX * scale, view.offsetY * scale};
}

int ScaledCoordinate(int value, double scale) {
    const double scaled = std::round(static_cast<double>(value) * scale);
    return static_cast<int>(std::clamp(scaled, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

QByteArray XmlEscaped(const QByteArray& text) {
    return QString::fromUtf8(text).toHtmlEscaped().toUtf8();
}

QString Title(const FractalInputs& inputs) {
    const FractalKind* kind = FindKindByKey(inputs.scene.typeKey);
    return kind != nullptr ? QString::fromUtf8(kind->treeLabel.data(),
                                               static_cast<qsizetype>(kind->treeLabel.size()))
                           : QStringLiteral("Torvelin");
}

QByteArray ColorText(COLORREF color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(color), GetGValue(color),
                  GetBValue(color));
    return QByteArray(text);
}

// A coordinate with at most six decimals, which tell apart every pixel's centre from a line's
// band around it, and no trailing zeros.
void AppendNumber(QByteArray& out, double value) {
    char text[48];
    const double rounded = std::round(value * 1e6) / 1e6;
    auto [end, error] = std::to_chars(text, text + sizeof text, rounded == 0.0 ? 0.0 : rounded,
                                      std::chars_format::fixed, 6);
    if (error != std::errc()) {
        out.append('0');
        return;
    }
    while (end[-1] == '0') {
        --end;
    }
    if (end[-1] == '.') {
        --end;
    }
    out.append(text, end - text);
}

// Writes the shapes as SVG elements, each piece a path, straight to the device.
class SvgSink : public VectorSink {
public:
    SvgSink(QIODevice& output, const QFont& font) : output(output) {
        fontAttributes = "font-family=\"" + XmlEscaped(font.family().toUtf8()) + "\" font-size=\"" +
                         QByteArray::number(font.pixelSize()) + "px\"";
    }

    void Label(int x, int y, int width, int height, int ascent, const QString& text) override {
        QByteArray element;
        element += "<rect x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) +
                   "\" width=\"" + QByteArray::number(width) + "\" height=\"" +
                   QByteArray::number(height) + "\" fill=\"#ffffff\"/>\n";
        element += "<text x=\"" + QByteArray::number(x) + "\" y=\"" +
                   QByteArray::number(static_cast<long long>(y) + ascent) + "\" " + fontAttributes +
                   " fill=\"#000000\">" + XmlEscaped(text.toUtf8()) + "</text>\n";
        Write(element);
    }

    // Shapes on pixel edges go in one path. Others each go in a path of their own, in a group:
    // librsvg, filling many slanted shapes of one path without smoothing, inks pixels between
    // shapes that touch, which it does not when they are apart.
    void Fill(COLORREF color, const std::vector<VectorPoint>& points, const std::vector<int>& sizes,
              bool onPixelEdges) override {
        QByteArray element;
        element.reserve(static_cast<qsizetype>(points.size()) * 16 + 64);
        const QByteArray fill = "fill=\"" + ColorText(color) + "\"";
        element += onPixelEdges ? "<path " + fill + " d=\"" : "<g " + fill + ">\n<path d=\"";
        std::size_t at = 0;
        for (std::size_t shape = 0; shape < sizes.size(); ++shape) {
            if (shape > 0 && !onPixelEdges) {
                element += "\"/>\n<path d=\"";
            }
            for (int i = 0; i < sizes[shape]; ++i, ++at) {
                element.append(i == 0 ? 'M' : 'L');
                AppendNumber(element, points[at].x);
                element.append(' ');
                AppendNumber(element, points[at].y);
            }
            element.append('Z');
        }
        element += onPixelEdges ? "\"/>\n" : "\"/>\n</g>\n";
        Write(element);
    }

    void Write(const QByteArray& bytes) {
        if (ok && output.write(bytes) != bytes.size()) {
            ok = false;
        }
    }

    bool ok = true;

private:
    QIODevice& output;
    QByteArray fontAttributes;
};

// Paints the shapes with a painter: on a PDF, each piece one filled path.
class PainterSink : public VectorSink {
public:
    explicit PainterSink(QPainter& painter) : painter(painter) {}

    void Label(int x, int y, int, int, int, const QString& text) override {
        DrawOpaqueText(painter, x, y, text.toStdString());
    }

    void Fill(COLORREF color, const std::vector<VectorPoint>& points, const std::vector<int>& sizes,
              bool) override {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        std::size_t at = 0;
        for (const int size : sizes) {
            for (int i = 0; i < size; ++i, ++at) {
                const QPointF point(points[at].x, points[at].y);
                if (i == 0) {
                    path.moveTo(point);
                } else {
                    path.lineTo(point);
                }
            }
            path.closeSubpath();
        }
        painter.fillPath(path, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    }

private:
    QPainter& painter;
};

QByteArray XmpPacket(const QString& title, const QByteArray& document) {
    QByteArray xmp = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                     "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                     "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                     "<rdf:Description rdf:about=\"\" "
                     "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:torvelin=\"";
    xmp += kDocumentNamespace;
    xmp += "\">\n<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlEscaped(title.toUtf8()) +
           "</rdf:li></rdf:Alt></dc:title>\n";
    if (!document.isEmpty()) {
        xmp += "<torvelin:document>" + XmlEscaped(document) + "</torvelin:document>\n";
    }
    xmp += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return xmp;
}

// Runs the drawing, keeping what it drew and how long it took.
template <typename Draw> void TimeDrawing(PictureWritten& result, const Draw& draw) {
    const auto start = std::chrono::steady_clock::now();
    result.drawn = draw();
    result.drawingMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A drawing neither cut short by its budget nor cancelled.
bool Whole(const FractalDrawn& drawn) {
    return !drawn.budgetReached && !drawn.cancelled;
}

// Draws the inputs as vector shapes into the sink.
FractalDrawn DrawShapes(VectorSink& sink, const FractalInputs& inputs, const QFont& font) {
    VectorDC dc(sink, inputs.windowWidth, inputs.windowHeight, font);
    const FractalDrawn drawn = DrawFractal(dc, inputs);
    dc.Finish();
    return drawn;
}

// Draws the PNG's picture into the image; says whether it is whole and there.
PictureWritten DrawPngImage(const FractalInputs& inputs, QImage& image) {
    PictureWritten result;
    TimeDrawing(result, [&] { return FractalPicture::DrawOnce(inputs, image); });
    if (Whole(result.drawn) && image.isNull()) {
        result.error = QStringLiteral("there is not enough memory for a picture this large");
    }
    result.written = Whole(result.drawn) && !image.isNull();
    return result;
}

// The rows of a band drawn at a time: a band of 32-bit pixels takes at most kBandBytes, and two
// are held, one drawn while the other is encoded.
constexpr long long kBandBytes = 32LL << 20;
// Pictures up to this many pixels are drawn whole where they are drawn and not written.
constexpr long long kMostWholePixels = 16384LL * 16384;

int BandRows(int width, int height) {
    const long long rows = kBandBytes / (4LL * std::max(width, 1));
    return static_cast<int>(std::clamp<long long>(rows, 1, std::max(height, 1)));
}

// The form of the PNG that holds the part of the picture: from every colour its pixels can
// have, the background, the labels' there and the figure's, known before a pixel is drawn.
PngForm FormOf(const FractalInputs& inputs, CRect part) {
    const ColourScheme& scheme = inputs.scene.colours;
    std::vector<std::uint32_t> colours = FractalPicture::LabelColours(inputs, part);
    colours.push_back(PixelValue(scheme.background) & 0xffffffu);
    if (FractalPicture::SmoothEdges(inputs)) {
        // Smooth edges mix the figures' colours with what lies under them: black on greys stays
        // grey, anything else may be any colour.
        PngForm form;
        form.pixels = scheme.Black() && AllGrey(colours) ? PngPixels::Grey8 : PngPixels::Rgb;
        return form;
    }
    // The figures take the palette's steps: by level only those of the levels drawn.
    const int depth = DrawnDepth(inputs.scene);
    if (scheme.Black()) {
        colours.push_back(0);
    } else if (scheme.mode == ColourMode::ByLevel && depth >= 0 && depth < 256) {
        for (int level = 0; level <= depth; ++level) {
            const int step = scheme.FigureStep({level, depth, 0, 1, 0.0});
            colours.push_back(PixelValue(scheme.StepColour(step)) & 0xffffffu);
        }
    } else {
        for (int step = 0; step < 256; ++step) {
            colours.push_back(PixelValue(scheme.StepColour(step)) & 0xffffffu);
        }
    }
    return PngFormFor(std::move(colours));
}

// What the bands drawn so far found, with the next band's.
void AddBand(FractalDrawn& all, const FractalDrawn& band, bool first) {
    if (first) {
        all = band;
        return;
    }
    all.Add(band);
}

// A band of `rows` rows of a picture drawn `bandRows` at a time takes its share of the picture's
// work. The picture's budget grows with its pixels: the inputs' budget for each band's worth of
// rows. Its bands share it by their rows, so that the last and shorter band takes less.
FractalInputs BandInputs(const FractalInputs& inputs, int rows, int bandRows) {
    FractalInputs band = inputs;
    if (bandRows > 0 && rows < bandRows) {
        const double share = static_cast<double>(inputs.workBudget) * rows / bandRows;
        band.workBudget = std::max<long long>(1, static_cast<long long>(share));
    }
    return band;
}

// Draws the part of the picture band after band, handing each to `take` (the band's image and
// its rows; it answers why it failed, or nothing) as soon as it is drawn. A band is taken on a
// thread of its own while the next one is drawn, the bands in their order, so that encoding
// costs little more time than drawing. Stops at a band cut short or one that could not be taken.
template <typename Take>
PictureWritten DrawInBands(const FractalInputs& inputs, CRect part, const PictureProgress& progress,
                           const Take& take) {
    PictureWritten result;
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    const int rows = BandRows(width, height);
    const int bands = (height + rows - 1) / rows;
    std::array<QImage, 2> images;
    std::future<QString> taking; // the band before, being taken
    const auto taken = [&taking, &result] {
        if (taking.valid()) {
            const QString error = taking.get();
            if (!error.isEmpty() && result.error.isEmpty()) {
                result.error = error;
            }
        }
        return result.error.isEmpty();
    };
    for (int i = 0; i < bands; ++i) {
        const int top = part.top + i * rows;
        const CRect box{part.left, top, part.right, std::min(top + rows, part.bottom)};
        QImage& band = images[static_cast<std::size_t>(i % 2)];
        PictureWritten drawn;
        TimeDrawing(drawn, [&] {
            return FractalPicture::DrawPart(BandInputs(inputs, box.bottom - box.top, rows), box,
                                            band);
        });
        result.drawingMs += drawn.drawingMs;
        AddBand(result.drawn, drawn.drawn, i == 0);
        // The band before is taken first: a cancel that came while it was taken (from its
        // progress, say) then stops this band from being taken too, whatever the threads' pace.
        const bool tookBefore = taken();
        const bool cut =
            !Whole(result.drawn) || (inputs.cancel != nullptr && inputs.cancel->load());
        if (!tookBefore || cut) {
            result.drawn.cancelled = cut && (result.drawn.cancelled || !result.drawn.budgetReached);
            return result;
        }
        if (band.isNull()) {
            result.error = QStringLiteral("there is not enough memory for a band of the picture");
            return result;
        }
        taking = std::async(std::launch::async, [&take, &band, &progress, box, i, bands] {
            QString error = take(band, box.bottom - box.top);
            if (error.isEmpty() && progress) {
                progress(i + 1, bands);
            }
            return error;
        });
    }
    result.written = taken();
    return result;
}

// The PNG of the part of the picture, written band by band as each is drawn.
PictureWritten WritePng(const FractalInputs& inputs, CRect part, const QByteArray& document,
                        QIODevice& output, const PictureProgress& progress) {
    PngRows png(output);
    if (!png.Start(part.right - part.left, part.bottom - part.top, FormOf(inputs, part),
                   kDocumentTextKey, document)) {
        PictureWritten result;
        result.error = png.Error();
        return result;
    }
    PictureWritten result =
        DrawInBands(inputs, part, progress, [&png](const QImage& band, int rows) {
            return png.WriteRows(reinterpret_cast<const std::uint32_t*>(band.constBits()),
                                 band.bytesPerLine() / 4, rows)
                       ? QString()
                       : png.Error();
        });
    if (result.written && !png.Finish()) {
        result.written = false;
        result.error = png.Error();
    }
    return result;
}

PictureWritten WriteSvg(const FractalInputs& inputs, const QByteArray& document,
                        QIODevice& output) {
    PictureWritten result;
    const QFont font = LabelFont();
    SvgSink sink(output, font);
    const QByteArray width = QByteArray::number(std::max(inputs.windowWidth, 0));
    const QByteArray height = QByteArray::number(std::max(inputs.windowHeight, 0));
    QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      width + "px\" height=\"" + height + "px\" viewBox=\"0 0 " + width + " " +
                      height + "\" shape-rendering=\"" +
                      (inputs.scene.colours.smooth ? "geometricPrecision" : "crispEdges") + "\">\n";
    head += "<title>" + XmlEscaped(Title(inputs).toUtf8()) + "</title>\n";
    if (!document.isEmpty()) {
        head += "<metadata><torvelin:document xmlns:torvelin=\"";
        head += kDocumentNamespace;
        head += "\">" + XmlEscaped(document) + "</torvelin:document></metadata>\n";
    }
    const COLORREF background = inputs.scene.colours.background;
    head += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
            QColor(GetRValue(background), GetGValue(background), GetBValue(background))
                .name()
                .toLatin1() +
            "\"/>\n";
    sink.Write(head);
    TimeDrawing(result, [&] { return DrawShapes(sink, inputs, font); });
    sink.Write("</svg>\n");
    result.written = sink.ok && Whole(result.drawn);
    if (!sink.ok) {
        result.error = output.errorString();
    }
    return result;
}

PictureWritten WritePdf(const FractalInputs& inputs, const QByteArray& document,
                        QIODevice& output) {
    PictureWritten result;
    QPdfWriter pdf(&output);
    pdf.setResolution(72); // one pixel a point
    pdf.setPageLayout(QPageLayout(
        QPageSize(QSizeF(std::max(inputs.windowWidth, 1), std::max(inputs.windowHeight, 1)),
                  QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF()));
    const QString title = Title(inputs);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Torvelin"));
    pdf.setDocumentXmpMetadata(XmpPacket(title, document));
    if (!document.isEmpty()) {
        pdf.addFileAttachment(QStringLiteral("fractal.torvelin"), document,
                              QString::fromLatin1(kDocumentMimeType));
    }
    QPainter painter;
    if (!painter.begin(&pdf)) {
        result.error = QStringLiteral("the PDF could not be started");
        return result;
    }
    const QFont font = LabelFont();
    painter.setRenderHint(QPainter::Antialiasing, inputs.scene.colours.smooth);
    painter.setFont(font);
    const COLORREF background = inputs.scene.colours.background;
    painter.fillRect(0, 0, inputs.windowWidth, inputs.windowHeight,
                     QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
    PainterSink sink(painter);
    TimeDrawing(result, [&] { return DrawShapes(sink, inputs, font); });
    result.written = painter.end() && Whole(result.drawn);
    return result;
}

bool LooksLikePng(const QByteArray& start) {
    return start.startsWith("\x89PNG\r\n\x1a\n");
}

bool LooksLikeXml(const QByteArray& start) {
    return start.trimmed().startsWith('<') || start.startsWith("\xEF\xBB\xBF<");
}

} // namespace

std::optional<PictureFormat> PictureFormatOf(const QString& path) {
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
    const double scale = window.windowWidth > 0 && window.windowHeight > 0
                             ? std::min(static_cast<double>(size.width()) / window.windowWidth,
                                        static_cast<double>(size.height()) / window.windowHeight)
                             : 1.0;
    const Line& line = window.scene.line;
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
        const double budget = static_cast<double>(window.workBudget) * (area / windowArea);
        if (budget > static_cast<double>(window.workBudget)) {
            inputs.workBudget = budget >= static_cast<double>(std::numeric_limits<long long>::max())
                                    ? std::numeric_limits<long long>::max()
                                    : static_cast<long long>(budget);
        }
    }
    return inputs;
}

QFont LabelFont() {
    QFont font = QGuiApplication::font();
    font.setPixelSize(QFontInfo(font).pixelSize());
    return font;
}

PictureWritten WritePicture(PictureFormat format, const FractalInputs& window,
                            const QByteArray& document, QIODevice& output,
                            const PictureProgress& progress, std::optional<CRect> part) {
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
    const FractalInputs inputs = FinishedInputs(window);
    if (static_cast<long long>(inputs.windowWidth) * inputs.windowHeight <= kMostWholePixels) {
        return DrawPngImage(inputs, image);
    }
    // Too large to hold: drawn band after band, each let go.
    return DrawInBands(inputs, WholePicture(inputs), {},
                       [](const QImage&, int) { return QString(); });
}

CRect WholePicture(const FractalInputs& inputs) {
    return {0, 0, std::max(inputs.windowWidth, 0), std::max(inputs.windowHeight, 0)};
}

PngExpectation ExpectedPng(const FractalInputs& window, QSize size) {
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
    if (!written.written || cancel.load()) {
        file.cancelWriting();
        file.commit();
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

std::optional<QByteArray> DocumentInPicture(QIODevice& picture) {
    const QByteArray start = picture.peek(64);
    if (LooksLikePng(start)) {
        QImageReader reader(&picture, "png");
        const QString text = reader.text(QString::fromLatin1(kDocumentTextKey));
        if (text.isEmpty()) {
            return std::nullopt;
        }
        return text.toUtf8();
    }
    if (!LooksLikeXml(start)) {
        return std::nullopt;
    }
    // The document comes before the drawing: only the first few elements are read.
    QXmlStreamReader xml(&picture);
    int elements = 0;
    while (!xml.atEnd() && elements < kElementsBeforeDocument) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        ++elements;
        if (elements == 1 && xml.name() != QLatin1String("svg")) {
            return std::nullopt;
        }
        if (xml.name() == QLatin1String("document") &&
            xml.namespaceUri() == QLatin1String(kDocumentNamespace)) {
            const QString text = xml.readElementText();
            if (xml.hasError() || text.isEmpty()) {
                return std::nullopt;
            }
            return text.toUtf8();
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> ReadDocumentOrPicture(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray start = file.peek(64);
    if (start.startsWith("%PDF-")) {
        *error = QStringLiteral("it is a PDF, which Torvelin exports but cannot open; open the "
                                "PNG or SVG export, or the saved document, instead");
        return std::nullopt;
    }
    if (LooksLikePng(start) || LooksLikeXml(start)) {
        std::optional<QByteArray> inside = DocumentInPicture(file);
        if (!inside) {
            *error = QStringLiteral("the picture holds no Torvelin document");
        }
        return inside;
    }
    file.close();
    return ReadDocumentFile(path, error);
}
