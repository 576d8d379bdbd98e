// SVG pictures, written as text straight to the device: a path for each piece.
#include "document/picture_writers.h"

#include <QColor>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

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

} // namespace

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
