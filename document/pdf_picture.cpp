// PDF pictures: one point a pixel, painted by Qt's PDF writer, the document in the XMP metadata
// and attached.
#include "document/picture_writers.h"

#include "document/fractal_document.h"
#include "platform/qt_common.h"

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>

namespace {

// Paints the shapes with a painter: on a PDF, each piece one filled path.
class PainterSink : public VectorSink {
public:
    // Keeps only a reference, so the painter must outlive the sink.
    explicit PainterSink(QPainter& painter) : painter(painter) {}

    void Label(int x, int y, int, int, int, const QString& text) override {
        DrawOpaqueText(painter, x, y, text.toStdString());
    }

    // The outlines lie one after another in `points`, and `sizes` tells how many points each
    // takes: sizes {4, 3} use points 0 to 3, then 4 to 6. Their sum must not exceed the number of
    // points.
    void Fill(COLORREF color, const std::vector<VectorPoint>& points, const std::vector<int>& sizes,
              bool) override {
        QPainterPath path;
        // With the winding rule, overlapping outlines that run the same way stay filled where they
        // overlap; the odd-even rule would leave holes there.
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
        // All outlines are filled in one call, so the winding rule applies across them and not to
        // each alone.
        painter.fillPath(path, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    }

private:
    QPainter& painter;
};

// Title and document are escaped because they stand as text inside XML, where a bare < or & would
// break the packet. An empty document leaves its element out altogether.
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

} // namespace

PictureWritten WritePdf(const FractalInputs& inputs, const QByteArray& document,
                        QIODevice& output) {
    PictureWritten result;
    QPdfWriter pdf(&output);
    pdf.setResolution(72); // one pixel a point
    // A page side is at least one point even for an empty window. ExactMatch keeps the page from
    // snapping to a standard paper size of nearly the same measure, and without margins the
    // painter's origin is the corner of the page.
    pdf.setPageLayout(QPageLayout(
        QPageSize(QSizeF(std::max(inputs.windowWidth, 1), std::max(inputs.windowHeight, 1)),
                  QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF()));
    const QString title = Title(inputs);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Torvelin"));
    pdf.setDocumentXmpMetadata(XmpPacket(title, document));
    // The attachment carries the same bytes as the metadata, but unescaped, so it can be saved as
    // a document file.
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
    // end() stands first so that the PDF is finished even when the drawing is not whole. The
    // picture counts as written only if both hold.
    result.written = painter.end() && Whole(result.drawn);
    return result;
}
