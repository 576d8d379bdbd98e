// Pictures of a fractal in files: PNG and SVG of any size up to 200,000 pixels each way, PDF up
// to 16384, drawn anew at that size (a larger picture shows more detail, not larger pixels), each
// with the document of what it shows inside, which File > Open and the renderer read back.
//
// A PNG is drawn in bands of rows, each handed to the encoder as soon as it is drawn, so that
// its memory is a band's whatever the picture's size; it is the picture drawn whole, pixel for
// pixel, stored in the smallest form that keeps its colours (see PngRows).
//
// An SVG is sized in pixels, one unit a pixel, and drawn without smoothing: opened at its own
// size it shows the PNG's pixels. Its figures are vector shapes (see VectorDC); the document sits
// in its metadata. A PDF has one point a pixel and carries the document in its XMP metadata.
#pragma once

#include "document/file_formats.h"
#include "document/picture_basics.h"
#include "document/picture_reading.h"
#include "fractals/draw_fractal.h"

#include <QByteArray>
#include <QFont>
#include <QSize>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

class QIODevice;

// The largest picture, and the largest PDF's page, each way, as the table of formats has them.
constexpr int kMostExportSide = RowOf(FileFormat::Png).mostSide;
constexpr int kMostPdfSide = RowOf(FileFormat::Pdf).mostSide;

enum class PictureFormat { Png, Svg, Pdf };

// The largest picture of the format, in pixels each way.
int MostSide(PictureFormat format);

// The format a file's name ends in (.png, .svg, .pdf, in any case), or nothing.
std::optional<PictureFormat> PictureFormatOf(const QString& path);

// The window's inputs for a picture of the size: the line scaled by how much larger the picture
// is than the window (the smaller of the two ways), the canvas the picture's, and the work budget
// as much larger as the picture has more pixels.
FractalInputs ScaledInputs(const FractalInputs& window, QSize size);

// Draws the inputs, at their own canvas size, in the format onto the device, with the document
// (if not empty) inside: the finished picture, drawn fine. A drawing cut short (its budget
// reached or cancelled) is not written. A PNG may be of a part of the picture only (a box of its
// pixels, within it): the same pixels the whole one has there.
PictureWritten WritePicture(PictureFormat format, const FractalInputs& inputs,
                            const QByteArray& document, QIODevice& output,
                            const PictureProgress& progress = {},
                            std::optional<CRect> part = std::nullopt);

// Draws the picture a PNG of the inputs would hold onto the image and writes nothing: `written`
// says the picture was drawn whole. An image of the picture's size is drawn over where it lies,
// so that drawings repeated onto it are timed without the image's first setting up. A picture
// too large to hold is drawn band by band onto it, each let go.
PictureWritten DrawPicture(const FractalInputs& inputs, QImage& image);

// What a PNG of the window's view at the size will hold: the form its pixels are stored in and
// their bytes before compression, which the file stays under (by far, for flat pictures).
struct PngExpectation {
    QString form;
    long long pixelBytes = 0;
};
PngExpectation ExpectedPng(const FractalInputs& window, QSize size);

// The pictures over this many pixels that File > Export asks about before drawing.
constexpr long long kAskAboveExportPixels = 100'000'000;

struct ExportResult {
    bool written = false;
    bool cancelled = false;
    QString error; // why nothing was written
};

// Draws the window's view at the size and writes it in the format; nothing is left at the path
// unless the whole picture was written. `cancel` may be set from another thread.
ExportResult ExportPicture(const FractalInputs& window, QSize size, PictureFormat format,
                           const QByteArray& document, const QString& path,
                           const std::atomic<bool>& cancel, const PictureProgress& progress = {});
