// A device context that turns the figures into vector shapes for SVG and PDF files, so that the
// file, rendered at its own size without smoothing, shows the pixels the image would:
//   - a line becomes the band of the pixels it covers: on each column (or row) along its major
//     axis, one pixel high and centred on the ideal line, from its start pixel up to its end
//     pixel, which it leaves out;
//   - a polygon becomes its interior, the corners on the pixels' centres, plus its edges as bands;
//   - figures of a pixel or two (short lines, tiny polygons, single pixels), which a deep figure
//     draws by the million, are rasterized by our own rules into a mask, whose runs of pixels are
//     merged into rectangles across rows and handed on at the end;
//   - text is handed on as text, with the box it covers.
// Shapes are handed on in the order they were drawn, in pieces of one colour and at most
// kMostPointsInPiece points, filled by the nonzero rule, every shape turning the same way so that
// overlapping shapes add up. The mask's rectangles come last, over the shapes: the figures draw
// in one colour, so what lies over what does not matter to them. Everything is
// clipped to the canvas first, so no coordinate handed on lies far outside it.
#pragma once

#include "platform/cdc.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <vector>

struct VectorPoint {
    double x = 0.0;
    double y = 0.0;
};

// Where the shapes go: an SVG writer or a painter on a PDF.
class VectorSink {
public:
    virtual ~VectorSink() = default;
    // Black text whose box (on an opaque white background) has its top-left corner at (x, y),
    // with its baseline `ascent` below the top.
    virtual void Label(int x, int y, int width, int height, int ascent, const QString& text) = 0;
    // Closed shapes filled with the colour: `sizes` says how many of `points` each shape takes.
    // `onPixelEdges`: every corner lies on the corner of a pixel (the mask's rectangles), so
    // that no viewer can be in doubt which pixels the shapes cover, however it fills them.
    virtual void Fill(COLORREF color, const std::vector<VectorPoint>& points,
                      const std::vector<int>& sizes, bool onPixelEdges) = 0;
};

class VectorDC : public CDC {
public:
    static constexpr int kMostPointsInPiece = 10'000;

    // A canvas of width x height pixels; labels are measured in `font`.
    VectorDC(VectorSink& sink, int width, int height, const QFont& font);
    ~VectorDC() override;

    // Hands on everything still held: the last pieces and the mask's runs.
    void Finish();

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
    struct Piece {
        COLORREF color = 0;
        bool onPixelEdges = false;
        std::vector<VectorPoint> points;
        std::vector<int> sizes;
    };

    // Adds a closed shape, turned the common way, to the piece.
    void AddShape(COLORREF color, std::vector<VectorPoint>& shape, bool onPixelEdges = false);
    void HandOn();
    void LineBand(CPoint from, CPoint to, COLORREF color);
    // The index in the mask of the colour, or 0 when the mask holds no more colours.
    std::uint8_t MaskValue(COLORREF color);
    // Rasterizes a figure of a few pixels into the mask; false when it is larger or the mask is
    // full, and it must be drawn as shapes.
    template <typename Draw> bool IntoMask(CRect bounds, Draw draw);
    void TraceMask();

    VectorSink& sink;
    CRect canvas;
    QFont font;
    Piece piece;                    // the shapes not yet handed on
    std::vector<std::uint8_t> mask; // 0: nothing; otherwise an index into maskColors plus one
    std::vector<COLORREF> maskColors;
    std::vector<std::uint32_t> scratch;
    bool finished = false;
};
