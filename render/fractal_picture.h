// The picture of a fractal window on an image: the labels, then the figure, drawn by ImageDC.
// A large figure is shared out between threads in column tiles, each with its own clip box, and
// comes out the same as one thread's. The figure is kept between drawings: a deeper depth that
// draws the same figure (nothing reached the drawing level) only draws the labels anew.
//
// The kept figure is not cleared before each drawing: its pixels carry the number of the
// drawing that set them in their alpha, so that the picture is laid from the figure's image in
// one pass, and the image is cleared only when those numbers run out.
#pragma once

#include "fractals/draw_fractal.h"

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FractalPicture {
public:
    // Draws the picture of the inputs onto a white image of the window's size.
    FractalDrawn Draw(const FractalInputs& inputs, QImage& image);

    // Draws the picture straight onto one image, keeping nothing: for pictures drawn once, such as
    // exports, which need half the memory.
    // Both draw on a thread for each usable core, or on `cores` threads where given: the same
    // pixels either way.
    static FractalDrawn DrawOnce(const FractalInputs& inputs, QImage& image, int cores = 0);
    // Draws the part of that picture (a box of its pixels) onto an image of the part's size: the
    // same pixels as the whole picture has there. A picture too large for memory is drawn so,
    // band after band.
    static FractalDrawn DrawPart(const FractalInputs& inputs, CRect part, QImage& image,
                                 int cores = 0);

    // Whether the picture of the inputs is drawn with smooth edges: asked for, and small enough
    // that the finer picture it is drawn on fits.
    static bool SmoothEdges(const FractalInputs& inputs);
    // The colours (0xRRGGBB) the labels of the picture of the inputs give pixels within the part,
    // where they are not covered: found by drawing each label alone.
    static std::vector<std::uint32_t> LabelColours(const FractalInputs& inputs, CRect part);

    // How many tiles the last figure drawn was shared out into (1: one thread), and whether the
    // last drawing reused the kept figure.
    int LastTiles() const { return lastTiles; }
    bool LastReused() const { return lastReused; }

    // Forgets the kept figure, keeping its memory: the next drawing draws the figure anew.
    void Forget() { figureKey.reset(); }

    // The picture's own tiles: columns fixed by its size alone, each of which may take the
    // whole work budget, so that whether a picture is cut short does not depend on the cores
    // that draw it.
    static int PictureTiles(int width, int height);
    // The number of threads a figure of this size is shared out between: one for each core
    // the process may run on (or `cores`, where given), up to its own tiles.
    static int TilesFor(int width, int height, int cores = 0);
    // The cores the process may run on: those its affinity allows (a process pinned to two
    // cores, or a container given two, draws on two), not all the machine has; at least one.
    static int UsableCores();

private:
    // What a figure depends on besides its depth (the scene's depth is left at 0).
    struct FigureKey {
        FractalScene scene;
        int width = 0, height = 0;
        bool exact = false;
        bool fine = false;
        long long workBudget = 0;
        bool operator==(const FigureKey&) const = default;
    };

    FractalDrawn DrawFigure(const FractalInputs& inputs);

    // The figure's pixels are those whose alpha is figureMark, or 0xff (painted by a QPainter,
    // after which the next drawing clears the image); alpha 0 is a pixel never drawn.
    QImage figure;
    std::uint8_t figureMark = 0;
    bool figurePainted = false;
    std::optional<FigureKey> figureKey;
    int figureDepth = 0;
    FractalDrawn figureDrawn;
    int lastTiles = 1;
    bool lastReused = false;
};
