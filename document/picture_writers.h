// What the picture writers share, each writer in a file of its own: PNG band by band
// (png_picture.cpp), SVG (svg_picture.cpp), PDF (pdf_picture.cpp); and reading a document out of
// a picture (picture_reading.cpp).
#pragma once

#include "document/picture_basics.h"
#include "document/png_rows.h"
#include "fractals/kinds.h"
#include "platform/vector_dc.h"

#include <QByteArray>
#include <QFont>
#include <QIODevice>
#include <QImage>
#include <QString>
#include <chrono>

// The namespace of the document's element in SVG and XMP metadata.
constexpr const char* kDocumentNamespace = "urn:x-torvelin:document";

inline QByteArray XmlEscaped(const QByteArray& text) {
    return QString::fromUtf8(text).toHtmlEscaped().toUtf8();
}

inline QString Title(const FractalInputs& inputs) {
    const FractalKind* kind = FindKindByKey(inputs.scene.typeKey);
    return kind != nullptr ? QString::fromUtf8(kind->treeLabel.data(),
                                               static_cast<qsizetype>(kind->treeLabel.size()))
                           : QStringLiteral("Torvelin");
}

// Runs the drawing, keeping what it drew and how long it took.
template <typename Draw> void TimeDrawing(PictureWritten& result, const Draw& draw) {
    const auto start = std::chrono::steady_clock::now();
    result.drawn = draw();
    result.drawingMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A drawing neither cut short by its budget nor cancelled.
inline bool Whole(const FractalDrawn& drawn) {
    return !drawn.budgetReached && !drawn.cancelled;
}

// Draws the inputs as vector shapes into the sink.
inline FractalDrawn DrawShapes(VectorSink& sink, const FractalInputs& inputs, const QFont& font) {
    VectorDC dc(sink, inputs.windowWidth, inputs.windowHeight, font);
    const FractalDrawn drawn = DrawFractal(dc, inputs);
    dc.Finish();
    return drawn;
}

// The PNG of the part of the picture, written band by band as each is drawn.
PictureWritten WritePng(const FractalInputs& inputs, CRect part, const QByteArray& document,
                        QIODevice& output, const PictureProgress& progress);
// The picture of the inputs drawn into the image, or, too large to hold, drawn band after band
// and let go.
PictureWritten DrawPngPicture(const FractalInputs& inputs, QImage& image);
// The form of the PNG that holds the part of the picture.
PngForm FormOf(const FractalInputs& inputs, CRect part);
PictureWritten WriteSvg(const FractalInputs& inputs, const QByteArray& document, QIODevice& output);
PictureWritten WritePdf(const FractalInputs& inputs, const QByteArray& document, QIODevice& output);
