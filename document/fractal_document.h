// The document of a fractal window or a model editor: a small versioned JSON file.
//
//   {"format": "torvelin", "version": 1, "holder": "window", "kind": <a type key>,
//    "line": [0, 0, 500, 0], "depth": 3,
//    "model": {"points": [[0, 0, 1], [100, 0, 1], ...], "flags": [1, 1, 1, 1, 0, 1, 1, 1, 1]},
//    "view": {"zoom": 1000, "x": -250000, "y": -40000, "depthFollowsZoom": true}}
//
// Version 2 holds a line generator ("Fract13"): its model lists a state for each segment instead
// of flags, "segments": ["replaced", "replaced flip", "replaced reverse", "replaced flip reverse",
// "static", "cut", ...], one fewer than its points, which run from [0, 0, 1] to [100, 0, 1].
// It holds a grid generator ("Fract14") too, whose model is its grid:
// "model": {"grid": {"columns": 3, "rows": 3, "cells": [1, 1, 1, 1, 0, 1, 1, 1, 1]}}, 2 to 9
// columns and rows, one 0 (cut) or 1 (kept) per cell, row by row from the base.
// Version 3 writes the grid generator with its depth counted as the box fractal's: a version 2
// grid's depth d is read as d + 1, which draws the same picture.
// Documents of the other kinds are written as version 1, as before.
// A window zoomed or panned keeps its view ("view" is left out for the window's own picture, so
// earlier versions read such files as they always did).
// A window's document holds its kind, line, depth and the custom model it draws, if any; an
// editor's holds its kind, the line typed in it and its model. The reader checks every field and
// refuses a file with one message that says what is wrong.
#pragma once

#include "document/model_fields.h"
#include "fractals/draw_fractal.h"
#include "fractals/fractal_scene.h"
#include "fractals/geometry.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

// The latest version this program reads: 2 adds the line generator's segments, 3 counts the
// grid generator's depth as the box fractal's (its depth 0 the whole square).
constexpr int kDocumentVersion = 3;
// The clipboard's name for a document.
constexpr const char* kDocumentMimeType = "application/x-torvelin-document";

struct FractalDocument {
    enum class Holder { Window, Editor };
    Holder holder = Holder::Window;
    // An empty kind is a window without one; an editor's scene has no depth or view of its own.
    FractalScene scene;
    bool operator==(const FractalDocument&) const = default;
};

QByteArray WriteDocument(const FractalDocument& document);

struct DocumentRead {
    std::optional<FractalDocument> document;
    QString error; // set when the bytes are not a document this program can open
};

DocumentRead ReadDocument(const QByteArray& bytes);

// The bytes of a file that may hold a document, or nothing with error saying why: a file larger
// than any document is not read into memory.
std::optional<QByteArray> ReadDocumentFile(const QString& path, QString* error);
