// A device context that paints with a QPainter: on a window, an SVG, a PDF or a printer.
// Painting is aliased so that device pixels land where the figures put them. Where the painter
// makes one of the context's pixels larger than a device pixel (a page printed at the window's
// size), a pixel becomes a filled square of that size and a line as wide, so that figures keep
// the weight they have on screen instead of shrinking to hairlines. On a 32-bit image
// painted without scaling, lines, polygons, rectangles and pixels are rasterized by our own rules
// straight into the image, exactly as ImageDC draws them; elsewhere single pixels are gathered
// and drawn together.
#pragma once

#include "platform/cdc.h"
#include "platform/pixel_raster.h"

#include <QPoint>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

class QPainter;

class QPainterDC : public CDC {
public:
    // The painter's transform and clip are taken as they stand when the context is made.
    explicit QPainterDC(QPainter& painter);
    ~QPainterDC() override;

    // Draws the pixels gathered so far.
    void Flush();

protected:
    void DrawLine(CPoint from, CPoint to, const PenAttributes& pen) override;
    void DrawPolygon(const CPoint* points, int count, const PenAttributes& pen,
                     const BrushAttributes& brush) override;
    void DrawRectangle(Box box, const PenAttributes& pen, const BrushAttributes& brush) override;
    void DrawEllipse(Box box, const PenAttributes& pen, const BrushAttributes& brush) override;
    void DrawText(int x, int y, const std::string& text) override;
    void DrawPixel(int x, int y, COLORREF color) override;
    void DrawPixels(const CPoint* points, int count, COLORREF color) override;

private:
    void Use(const PenAttributes& pen);
    void Use(const BrushAttributes& brush);
    // The device point of a point in the painter's coordinates, on an image drawn directly.
    CPoint OnImage(CPoint p) const;
    static bool Plain(const PenAttributes& pen) { return pen.style == PS_SOLID && pen.width <= 1; }

    QPainter& painter;
    // Whether one of the context's pixels covers more than one device pixel.
    bool enlarged = false;
    // What the painter holds now, so that unchanged pens and brushes are not set again.
    std::optional<PenAttributes> painterPen;
    std::optional<BrushAttributes> painterBrush;

    // The image's pixels, when the painter draws on one unscaled, and the offset of the painter's
    // origin in it.
    std::optional<PixelRaster> raster;
    QPoint origin;
    // Pixels waiting to be drawn, all of one colour.
    std::vector<QPoint> pendingPixels;
    COLORREF pendingColor = 0;
};
