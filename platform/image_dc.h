// A device context that draws into a 32-bit QImage's pixels by itself, by the rules of
// PixelRaster: lines, polygons, rectangles and single pixels never go through a QPainter. Text
// (and the rare pen a figure never uses: wider than a pixel, or dotted) is painted with a
// QPainter on the same image.
#pragma once

#include "platform/cdc.h"
#include "platform/pixel_raster.h"
#include "platform/qt_common.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

class QPainter;

class ImageDC : public CDC {
public:
    // The image must be Format_RGB32, ARGB32 or ARGB32_Premultiplied. With a clip box, drawing
    // reaches only those pixels (a tile of a drawing shared out between threads). The pixels
    // this context sets by itself carry alpha in their top byte; those a QPainter paints (text,
    // wide or dotted pens, ellipses) are opaque. The image's first pixel is the device's point
    // `corner`: a band of a larger picture is drawn in that picture's coordinates, its clip box
    // too, and comes out as that part of the picture.
    explicit ImageDC(QImage& image, std::optional<CRect> clip = std::nullopt,
                     std::uint8_t alpha = 0xff, CPoint corner = {0, 0});
    ~ImageDC() override;

    // Whether the image's format can be drawn on.
    static bool Supports(const QImage& image);

    // Whether anything was painted with a QPainter.
    bool Painted() const { return painter != nullptr; }
    // The box of the texts drawn, within the clip box; empty when none was.
    CRect TextBox() const;

    bool DrawsByRasterRules() const override { return true; }

    // Draws every pixel it sets as a square of dot x dot pixels reaching right and down, and
    // every line as dot lines side by side across its run: a picture drawn dot times finer
    // keeps the weight of one drawn at its own size, each part where the finer drawing put it.
    void DrawAsLarge(int size) { dot = std::max(1, size); }

protected:
    void DrawLine(CPoint from, CPoint to, const PenAttributes& pen) override;
    void DrawPolygon(const CPoint* points, int count, const PenAttributes& pen,
                     const BrushAttributes& brush) override;
    void DrawRectangle(Box box, const PenAttributes& pen, const BrushAttributes& brush) override;
    void DrawEllipse(Box box, const PenAttributes& pen, const BrushAttributes& brush) override;
    void DrawText(int x, int y, const std::string& text) override;
    void DrawPixel(int x, int y, COLORREF color) override;
    void DrawPixels(const CPoint* points, int count, COLORREF color) override;
    void DrawColouredPixels(const CPoint* points, const COLORREF* colors, int count) override;
    void DrawPolyline(const CPoint* points, int count, const PenAttributes& pen) override;

private:
    // A painter on the image, clipped like the raster, made the first time it is needed.
    QPainter& Painter();
    static bool Plain(const PenAttributes& pen) { return pen.style == PS_SOLID && pen.width <= 1; }

    // A colour as this context sets it.
    std::uint32_t Value(COLORREF color) const { return (PixelValue(color) & 0xffffffu) | alpha; }

    // A line of the plain pen, dot lines side by side (from the copy `first` on: 1 where the
    // line itself is drawn already); pixels as dot x dot squares.
    void LargeLine(CPoint from, CPoint to, std::uint32_t value, int first = 0);
    void LargePixels(const CPoint* points, const std::uint32_t* values, std::uint32_t value,
                     int count);

    QImage& image;
    CPoint corner;
    PixelRaster raster;
    int dot = 1;
    std::uint32_t alpha;
    std::unique_ptr<QPainter> painter;
    QRect textBox;
};
