// A device context that paints with a QPainter: on a window, into a QImage, an SVG, a PDF or a
// printer. Painting is aliased so that device pixels land where the figures put them. Single
// pixels go straight into the memory of an image when the painter draws on one unscaled, and are
// gathered and drawn together otherwise.
#pragma once

#include "cdc.h"

#include <QPoint>
#include <optional>
#include <vector>

class QImage;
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
    bool NearClip(CPoint p) const;
    // A one-pixel solid line written straight into the image.
    void StepLine(CPoint from, CPoint to, COLORREF color);

    QPainter& painter;
    // What the painter holds now, so that unchanged pens and brushes are not set again.
    std::optional<PenAttributes> painterPen;
    std::optional<BrushAttributes> painterBrush;

    // The image drawn on, when pixels can be written into it directly, and the offset of the
    // painter's origin in it.
    QImage* image = nullptr;
    unsigned char* pixelRows = nullptr;
    long long rowBytes = 0;
    QPoint origin;
    // Pixels waiting to be drawn, all of one colour.
    std::vector<QPoint> pendingPixels;
    COLORREF pendingColor = 0;
};
