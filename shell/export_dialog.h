// The dialogs of an export: the picture's size, with what it will take, and the file's name.
#pragma once

#include "document/file_formats.h"
#include "fractals/drawing_inputs.h"

#include <QSize>
#include <QString>
#include <optional>
#include <span>

class QWidget;

// A count of pixels as people say it: 786,432; 268.4 million; 40.0 billion.
QString PixelsText(long long pixels);
// A count of bytes in SI units: 1.2 MB.
QString BytesText(long long bytes);

// The size of a picture of the inputs, asked with `initial` offered and what a PNG of it will
// take said as it changes; a picture over kAskAboveExportPixels is asked about once more.
// Nothing where the user cancelled.
std::optional<QSize> AskExportSize(QWidget* parent, const FractalInputs& inputs, QSize initial);

// The name a save dialog offering the formats (the first chosen at first) gives; one without a
// known ending takes the chosen format's. Empty where the dialog was cancelled.
QString SaveFileName(QWidget* parent, const QString& title, const QString& name,
                     std::span<const FileFormat> formats);
