// What the device contexts on Qt share: text as they draw it, and the images whose pixels our
// own rasterizer draws on.
#pragma once

#include "platform/cdc.h"

#include <QRect>
#include <cstdint>
#include <string>

class QImage;
class QPainter;

// Text with its top-left corner at (x, y): black on an opaque white box, in the painter's font.
// Answers the box, in the painter's coordinates.
QRect DrawOpaqueText(QPainter& painter, int x, int y, const std::string& text);

// Whether the image's pixels are 32-bit words that the rasterizer can draw on directly.
bool HasRasterPixels(const QImage& image);

// The 32-bit value of a colour in an image's pixels.
std::uint32_t PixelValue(COLORREF color);
