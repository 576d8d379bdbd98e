// Export of a fractal window's picture to a PNG file of any size up to 16384 pixels each way:
// the window's view drawn anew at that size (a larger export shows more detail, not larger
// pixels), with the window's document inside, in a text chunk that File > Open reads back.
#pragma once

#include "draw_fractal.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <atomic>
#include <optional>

constexpr int kMostExportSide = 16384;
// The name of the PNG text chunk that carries the document.
constexpr const char* kDocumentTextKey = "torvelin-document";

// The window's inputs for a picture of the size: the line scaled by how much larger the picture
// is than the window (the smaller of the two ways), the canvas the picture's.
FractalInputs ScaledInputs(const FractalInputs& window, QSize size);

struct ExportResult {
    bool written = false;
    bool cancelled = false;
    QString error; // why nothing was written
};

// Draws and writes the PNG; nothing is left at the path unless the whole picture was written.
// `cancel` may be set from another thread.
ExportResult ExportPng(const FractalInputs& window, QSize size, const QByteArray& document,
                       const QString& path, const std::atomic<bool>& cancel);

// The document inside a PNG this program exported, or nothing.
std::optional<QByteArray> DocumentInPicture(const QByteArray& png);
