// A device context that paints with a QPainter: on a window, into a QImage, an SVG, a PDF or a
// printer. Painting is aliased so that device pixels land where the figures put them.
#pragma once

#include "cdc.h"

#include <optional>

class QPainter;

class QPainterDC : public CDC {
public:
    // The painter's transform and clip are taken as they stand when the context is made.
    explicit QPainterDC(QPainter& painter);

protected:
    void DrawLine(CPoint from, CPoint to, const PenSpec& pen) override;
    void DrawPolygon(const CPoint* points, int count, const PenSpec& pen,
                     const BrushSpec& brush) override;
    void DrawRectangle(Box box, const PenSpec& pen, const BrushSpec& brush) override;
    void DrawEllipse(Box box, const PenSpec& pen, const BrushSpec& brush) override;
    void DrawText(int x, int y, const std::string& text) override;

private:
    void Use(const PenSpec& pen);
    void Use(const BrushSpec& brush);
    void UseNoBrush();

    QPainter& painter;
    // What the painter holds now, so that unchanged pens and brushes are not set again.
    std::optional<PenSpec> painterPen;
    std::optional<BrushSpec> painterBrush;
};
