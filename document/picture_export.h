// Pictures of a fractal in files: PNG, SVG and PDF of any size up to 16384 pixels each way,
// drawn anew at that size (a larger picture shows more detail, not larger pixels), each with the
// document of what it shows inside, which File > Open and the renderer read back.
//
// An SVG is sized in pixels, one unit a pixel, and drawn without smoothing: opened at its own
// size it shows the PNG's pixels. Its figures are vector shapes (see VectorDC); the document sits
// in its metadata. A PDF has one point a pixel and carries the document in its XMP metadata.
#pragma once

#include "fractals/draw_fractal.h"

#include <QByteArray>
#include <QFont>
#include <QSize>
#include <QString>
#include <atomic>
#include <optional>

class QIODevice;

constexpr int kMostExportSide = 16384;
// The name of the PNG text chunk that carries the document.
constexpr const char* kDocumentTextKey = "torvelin-document";

enum class PictureFormat { Png, Svg, Pdf };

// The format a file's name ends in (.png, .svg, .pdf, in any case), or nothing.
std::optional<PictureFormat> PictureFormatOf(const QString& path);

// The window's inputs for a picture of the size: the line scaled by how much larger the picture
// is than the window (the smaller of the two ways), the canvas the picture's, and the work budget
// as much larger as the picture has more pixels.
FractalInputs ScaledInputs(const FractalInputs& window, QSize size);

// The font of the labels: the program's font, sized in pixels so that a picture's labels are as
// large as the window's whatever the resolution of its device.
QFont LabelFont();

struct PictureWritten {
    FractalDrawn drawn;
    bool written = false;
    QString error;          // why the picture could not be written
    double drawingMs = 0.0; // the time the figure took to draw, without encoding the file
};

// Draws the inputs, at their own canvas size, in the format onto the device, with the document
// (if not empty) inside: the finished picture, drawn fine. A drawing cut short (its budget
// reached or cancelled) is not written.
PictureWritten WritePicture(PictureFormat format, const FractalInputs& inputs,
                            const QByteArray& document, QIODevice& output);

// Draws the picture a PNG of the inputs would hold onto the image and writes nothing: `written`
// says the picture was drawn whole. An image of the picture's size is drawn over where it lies,
// so that drawings repeated onto it are timed without the image's first setting up.
PictureWritten DrawPicture(const FractalInputs& inputs, QImage& image);

struct ExportResult {
    bool written = false;
    bool cancelled = false;
    QString error; // why nothing was written
};

// Draws the window's view at the size and writes it in the format; nothing is left at the path
// unless the whole picture was written. `cancel` may be set from another thread.
ExportResult ExportPicture(const FractalInputs& window, QSize size, PictureFormat format,
                           const QByteArray& document, const QString& path,
                           const std::atomic<bool>& cancel);

// The document inside a PNG or SVG this program exported, read from the start of the file only;
// nothing when the bytes are neither or hold none.
std::optional<QByteArray> DocumentInPicture(QIODevice& picture);

// The bytes of the document in a file: a document itself, or a PNG or SVG that carries one.
// Nothing, with `error` saying why, for a file that cannot be read or a picture without one.
std::optional<QByteArray> ReadDocumentOrPicture(const QString& path, QString* error);
