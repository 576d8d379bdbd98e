// A device context that draws nothing and only counts what it is asked to draw: what remains of a
// drawing is the cost of its geometry. Its clip box is a device of the given size.
#pragma once

#include "platform/cdc.h"

class CountingDC : public CDC {
public:
    CountingDC(int width, int height) { SetClipBox({0, 0, width, height}); }
    // rasterRules: it says it draws by the raster's rules, as an image does, so that a drawing
    // takes the ways it takes on an image (small figures gathered as their pixels).
    CountingDC(int width, int height, bool rasterRules) : CountingDC(width, height) {
        drawsByRasterRules = rasterRules;
    }

    bool DrawsByRasterRules() const override { return drawsByRasterRules; }

protected:
    void DrawLine(CPoint, CPoint, const PenAttributes&) override {}
    void DrawPolygon(const CPoint*, int, const PenAttributes&, const BrushAttributes&) override {}
    void DrawRectangle(Box, const PenAttributes&, const BrushAttributes&) override {}
    void DrawEllipse(Box, const PenAttributes&, const BrushAttributes&) override {}
    void DrawText(int, int, const std::string&) override {}
    void DrawPixel(int, int, COLORREF) override {}
    void DrawPixels(const CPoint*, int, COLORREF) override {}
    void DrawPolyline(const CPoint*, int, const PenAttributes&) override {}

private:
    bool drawsByRasterRules = false;
};
