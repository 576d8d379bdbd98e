// What every picture file of a fractal shares: what its writing found, its progress, the label
// font and the box of the whole picture.
#pragma once

#include "fractals/draw_fractal.h"

#include <QFont>
#include <QString>
#include <functional>

// The name of the PNG text chunk that carries the document.
constexpr const char* kDocumentTextKey = "torvelin-document";

// Told after each band of a PNG: how many of all are drawn and written. Called on the thread
// that writes.
using PictureProgress = std::function<void(int done, int total)>;

struct PictureWritten {
    FractalDrawn drawn;
    bool written = false;
    QString error;          // why the picture could not be written
    double drawingMs = 0.0; // the time the figure took to draw, without encoding the file
};

// The font of the labels: the program's font, sized in pixels so that a picture's labels are as
// large as the window's whatever the resolution of its device.
QFont LabelFont();

// The box of all of the inputs' picture.
CRect WholePicture(const FractalInputs& inputs);
