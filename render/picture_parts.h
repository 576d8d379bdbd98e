// The parts a picture is drawn and laid with, each in a file of its own: the tiles on the
// cores (picture_tiles.cpp), the compositing of kept and finer figures (picture_layers.cpp) and
// smooth edges (smooth_edges.cpp).
#pragma once

#include "fractals/draw_fractal.h"

#include <QImage>
#include <cstdint>

// Clears the upper halves of the vector registers that Qt's raster routines may leave dirty,
// which would slow the scalar code of the drawing that follows on some processors.
void LeaveWideVectorMode();

// Draws the inputs onto the image in `tiles` column tiles on as many threads, setting pixels
// with the alpha given (each part `dot` times as large, or boxes by the share of each pixel they
// cover where `byArea`); answers in painted whether anything was painted by a QPainter. The
// image's first pixel is the picture's point `corner`.
FractalDrawn DrawInTiles(QImage& image, const FractalInputs& inputs, int tiles,
                         std::uint8_t alpha = 0xff, bool* painted = nullptr, int dot = 1,
                         CPoint corner = {0, 0}, bool byArea = false);

// The last number a drawing's pixels carry in the kept figure before its image is cleared; 0xff
// is the alpha of what a QPainter paints.
constexpr std::uint8_t kLastMark = 0xfe;

// Whether a pixel of the kept figure belongs to the figure marked so.
inline bool Inked(std::uint32_t pixel, std::uint32_t mark) {
    const std::uint32_t alpha = pixel >> 24;
    return alpha == mark || alpha == 0xffu;
}

// Makes every pixel of the image the kept figure's, made opaque, where the figure marked so drew
// and the background elsewhere. The figure has the image's size.
void LayFigureOnBackground(const QImage& figure, std::uint8_t mark, std::uint32_t background,
                           QImage& image);
// Lays the kept figure's pixels within the box over what the image holds there.
void LayFigureOver(const QImage& figure, std::uint8_t mark, QImage& image, CRect box);
// Lays a figure drawn twice finer over the image, each pixel the mean of its four finer ones.
void LayFineFigureOver(QImage& fine, QImage& image);

// Draws the figure of the inputs with smooth edges over the image, whose first pixel is the
// picture's point `corner`: drawn finer and laid back.
FractalDrawn DrawSmoothFigure(const FractalInputs& inputs, QImage& image, CPoint corner, int cores);
