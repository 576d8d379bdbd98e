// The device context: the set of drawing operations the figures need, and nothing more.
//
// A context keeps the selected pen and brush and the current position, and asks its backend
// to draw. A fresh context holds a black solid one-pixel pen and a white brush. The promises
// every backend keeps, because the figures rely on them:
//   - LineTo draws from the current position up to, not including, the end point, then moves
//     there.
//   - Polygon fills with the current brush and outlines with the current pen.
//   - Rectangle and Ellipse take the bounding box in either corner order; the right and bottom
//     edges are exclusive.
//   - TextOut(x, y, text) puts the top-left corner of the text at (x, y), in the default font,
//     black text on an opaque white background.
//   - SetPixels(points, count, colour) sets single pixels; figures smaller than a pixel are
//     drawn this way, so a backend should make it cheap.
// Coordinates are device pixels. The context also counts what it was asked to draw, and tells
// which device pixels can be seen at all (its clip box).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr int GetRValue(COLORREF c) {
    return static_cast<int>(c & 0xff);
}
constexpr int GetGValue(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xff);
}
constexpr int GetBValue(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xff);
}

struct CPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CPoint&) const = default;
};

enum PenStyle { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2 };

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0; // exclusive
    bool operator==(const CRect&) const = default;
};

// Whether a text box of this size at (x, y) has its far edges within int: a box that reaches
// past them lies far outside any device, and its edges would wrap round if worked out in int.
constexpr bool TextBoxFits(int x, int y, int width, int height) {
    constexpr std::int64_t kMost = INT32_MAX;
    return static_cast<std::int64_t>(x) + width <= kMost &&
           static_cast<std::int64_t>(y) + height <= kMost;
}

struct PenAttributes {
    PenStyle style = PS_SOLID;
    int width = 1;
    COLORREF color = RGB(0, 0, 0);
    bool operator==(const PenAttributes&) const = default;
};

struct BrushAttributes {
    COLORREF color = RGB(255, 255, 255);
    bool operator==(const BrushAttributes&) const = default;
};

class CPen {
public:
    CPen() = default;
    CPen(PenStyle style, int width, COLORREF color) : attributes{style, width, color} {}
    const PenAttributes& Attributes() const { return attributes; }

private:
    PenAttributes attributes;
};

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) : attributes{color} {}
    const BrushAttributes& Attributes() const { return attributes; }

private:
    BrushAttributes attributes;
};

struct DrawCounts {
    long long polygons = 0;
    long long segments = 0;
    long long texts = 0;
    long long shapes = 0; // rectangles and ellipses
    long long pixels = 0;

    long long Total() const { return polygons + segments + texts + shapes + pixels; }
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    // Selects the object and returns the one selected before. The context draws with a copy of
    // the selected pen or brush, so an object deleted while selected cannot be read afterwards.
    CPen* SelectObject(CPen* pen) {
        CPen* previous = selectedPen;
        selectedPen = pen != nullptr ? pen : &stockPen;
        penInForce = selectedPen->Attributes();
        return previous;
    }
    CBrush* SelectObject(CBrush* brush) {
        CBrush* previous = selectedBrush;
        selectedBrush = brush != nullptr ? brush : &stockBrush;
        brushInForce = selectedBrush->Attributes();
        return previous;
    }

    CPoint MoveTo(int x, int y) {
        const CPoint previous = position;
        position = {x, y};
        return previous;
    }
    bool LineTo(int x, int y) {
        const CPoint to{x, y};
        ++counts.segments;
        DrawLine(position, to, penInForce);
        position = to;
        return true;
    }
    // MoveTo the first point, then LineTo each of the others.
    void Polyline(const CPoint* points, int count) {
        if (points == nullptr || count <= 0) {
            return;
        }
        counts.segments += count - 1;
        DrawPolyline(points, count, penInForce);
        position = points[count - 1];
    }
    // Lines side by side, one at each x from firstX to lastX, each from yTop down to (not
    // including) yBottom: MoveTo(x, yTop) and LineTo(x, yBottom) for each x in turn.
    void VerticalLines(int firstX, int lastX, int yTop, int yBottom) {
        if (firstX > lastX) {
            return;
        }
        counts.segments += static_cast<long long>(lastX) - firstX + 1;
        DrawVerticalLines(firstX, lastX, yTop, yBottom, penInForce);
        position = {lastX, yBottom};
    }
    bool Polygon(const CPoint* points, int count) {
        if (points == nullptr || count < 2) {
            return false;
        }
        ++counts.polygons;
        DrawPolygon(points, count, penInForce, brushInForce);
        return true;
    }
    bool Rectangle(int x1, int y1, int x2, int y2) {
        ++counts.shapes;
        DrawRectangle(Normalised(x1, y1, x2, y2), penInForce, brushInForce);
        return true;
    }
    bool Ellipse(int x1, int y1, int x2, int y2) {
        ++counts.shapes;
        DrawEllipse(Normalised(x1, y1, x2, y2), penInForce, brushInForce);
        return true;
    }
    // Sets several pixels of one colour.
    void SetPixels(const CPoint* points, int count, COLORREF color) {
        if (points == nullptr || count <= 0) {
            return;
        }
        counts.pixels += count;
        DrawPixels(points, count, color);
    }
    // Sets pixels each of its own colour, in order: a later pixel over an earlier one.
    void SetColouredPixels(const CPoint* points, const COLORREF* colors, int count) {
        if (points == nullptr || colors == nullptr || count <= 0) {
            return;
        }
        counts.pixels += count;
        DrawColouredPixels(points, colors, count);
    }
    // Covers the box of device coordinates from (left, top) to (right, bottom), fractions of a
    // pixel and all, with the colour: each pixel takes the share of it the box covers. Only a
    // device that CoversByArea draws it; any other draws nothing.
    void CoverBox(double left, double top, double right, double bottom, COLORREF color) {
        ++counts.shapes;
        DrawCoveredBox(left, top, right, bottom, color);
    }
    bool TextOut(int x, int y, std::string_view text) {
        ++counts.texts;
        DrawText(x, y, std::string(text));
        return true;
    }

    CPoint GetCurrentPosition() const { return position; }
    // The device pixels that drawing can reach; nothing outside it is ever seen.
    CRect GetClipBox() const { return clipBox; }
    const PenAttributes& CurrentPen() const { return penInForce; }
    const BrushAttributes& CurrentBrush() const { return brushInForce; }
    const DrawCounts& Counts() const { return counts; }
    // Whether the device draws onto pixels by the raster's own rules, so that a small polygon's
    // pixels, worked out by those rules and set one by one, are the very pixels its Polygon
    // would draw.
    virtual bool DrawsByRasterRules() const { return false; }
    // Whether the device takes boxes by the share of each pixel they cover (CoverBox), to lay
    // them with smooth edges.
    virtual bool CoversByArea() const { return false; }

protected:
    // A box with left <= right and top <= bottom; right and bottom are exclusive.
    struct Box {
        int left, top, right, bottom;
    };

    void SetClipBox(CRect box) { clipBox = box; }

    virtual void DrawLine(CPoint from, CPoint to, const PenAttributes& pen) = 0;
    virtual void DrawPolygon(const CPoint* points, int count, const PenAttributes& pen,
                             const BrushAttributes& brush) = 0;
    virtual void DrawRectangle(Box box, const PenAttributes& pen, const BrushAttributes& brush) = 0;
    virtual void DrawEllipse(Box box, const PenAttributes& pen, const BrushAttributes& brush) = 0;
    virtual void DrawText(int x, int y, const std::string& text) = 0;
    virtual void DrawPixel(int x, int y, COLORREF color) = 0;
    // The lines from each point to the next.
    virtual void DrawPolyline(const CPoint* points, int count, const PenAttributes& pen) {
        for (int i = 1; i < count; ++i) {
            DrawLine(points[i - 1], points[i], pen);
        }
    }
    virtual void DrawVerticalLines(int firstX, int lastX, int yTop, int yBottom,
                                   const PenAttributes& pen) {
        for (int x = firstX;; ++x) {
            DrawLine({x, yTop}, {x, yBottom}, pen);
            if (x == lastX) {
                break;
            }
        }
    }
    virtual void DrawCoveredBox(double /*left*/, double /*top*/, double /*right*/,
                                double /*bottom*/, COLORREF /*color*/) {}
    virtual void DrawColouredPixels(const CPoint* points, const COLORREF* colors, int count) {
        for (int i = 0; i < count; ++i) {
            DrawPixel(points[i].x, points[i].y, colors[i]);
        }
    }
    virtual void DrawPixels(const CPoint* points, int count, COLORREF color) {
        for (int i = 0; i < count; ++i) {
            DrawPixel(points[i].x, points[i].y, color);
        }
    }

private:
    static Box Normalised(int x1, int y1, int x2, int y2) {
        return {x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1};
    }

    CPen stockPen;
    CBrush stockBrush;
    CPen* selectedPen = &stockPen;
    CBrush* selectedBrush = &stockBrush;
    PenAttributes penInForce;
    BrushAttributes brushInForce;
    CPoint position;
    DrawCounts counts;
    // Until a backend says otherwise: larger than any device the program draws on.
    CRect clipBox{-32768, -32768, 32768, 32768};
};
