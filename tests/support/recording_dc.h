// A device context that records every call with the pen and brush in force, in device pixels.
#pragma once

#include "platform/cdc.h"

#include <algorithm>
#include <string>
#include <vector>

// Drawing through the ordinary CDC interface ends in the overrides here, which rasterize nothing
// and append one DrawCall each to a public list, in call order. Pen and brush are stored by value,
// so selecting others later leaves earlier records unchanged.
struct DrawCall {
    enum Kind { Line, Polygon, Rectangle, Ellipse, Text, Pixel };
    Kind kind = Line;
    // Text and pixel calls hold a single point.
    std::vector<CPoint> points; // line: from, to; polygon: corners; boxes: top-left, bottom-right
    std::string text;
    PenAttributes pen;
    BrushAttributes brush;
};

class RecordingDC : public CDC {
public:
    std::vector<DrawCall> calls;

    // A generous device, far larger than any canvas the tests draw on.
    RecordingDC() { SetClipBox({-65536, -65536, 65536, 65536}); }
    using CDC::SetClipBox;

    // Returns copies in drawing order, which stay valid when `calls` grows or is cleared.
    std::vector<DrawCall> Only(DrawCall::Kind kind) const {
        std::vector<DrawCall> matching;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(matching),
                     [kind](const DrawCall& call) { return call.kind == kind; });
        return matching;
    }

protected:
    void DrawLine(CPoint from, CPoint to, const PenAttributes& pen) override {
        // No brush is passed for a line, so the current one is read at call time.
        calls.push_back({DrawCall::Line, {from, to}, {}, pen, CurrentBrush()});
    }
    void DrawPolygon(const CPoint* points, int count, const PenAttributes& pen,
                     const BrushAttributes& brush) override {
        // Copies the corners out of the caller's array; the first is not repeated to close the
        // outline.
        calls.push_back({DrawCall::Polygon, {points, points + count}, {}, pen, brush});
    }
    void DrawRectangle(Box box, const PenAttributes& pen, const BrushAttributes& brush) override {
        // Left 2, top 3, right 10, bottom 8 become points (2, 3) and (10, 8), unnormalized.
        calls.push_back(
            {DrawCall::Rectangle, {{box.left, box.top}, {box.right, box.bottom}}, {}, pen, brush});
    }
    void DrawEllipse(Box box, const PenAttributes& pen, const BrushAttributes& brush) override {
        calls.push_back(
            {DrawCall::Ellipse, {{box.left, box.top}, {box.right, box.bottom}}, {}, pen, brush});
    }
    void DrawText(int x, int y, const std::string& text) override {
        calls.push_back({DrawCall::Text, {{x, y}}, text, CurrentPen(), CurrentBrush()});
    }
    void DrawPixel(int x, int y, COLORREF color) override {
        // The colour comes as an argument, so a solid pen of width 1 carries it instead of the
        // current pen.
        calls.push_back({DrawCall::Pixel, {{x, y}}, {}, {PS_SOLID, 1, color}, CurrentBrush()});
    }
};
