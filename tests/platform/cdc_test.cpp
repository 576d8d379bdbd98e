/*
 * Drives a recording device context and reads back its state and its list of calls. The list keeps
 * the pen and brush of the moment with a figure, stores lines as single segments and boxes with
 * their corners in order.
 */
#include "recording_dc.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

TEST(CDC, FreshContextHoldsBlackSolidPenAndWhiteBrush) {
    RecordingDC dc;
    EXPECT_EQ(dc.CurrentPen(), (PenAttributes{PS_SOLID, 1, RGB(0, 0, 0)}));
    EXPECT_EQ(dc.CurrentBrush().color, RGB(255, 255, 255));
}

TEST(CDC, SelectObjectReturnsThePreviousObjectAndRestores) {
    RecordingDC dc;
    CPen red(PS_DOT, 2, RGB(255, 0, 0));
    CBrush black(RGB(0, 0, 0));
    CPen* stockPen = dc.SelectObject(&red);
    CBrush* stockBrush = dc.SelectObject(&black);
    const CPoint corners[3] = {{0, 0}, {4, 0}, {0, 4}};
    dc.Polygon(corners, 3);
    // Selecting the old pen hands back the one it replaces, which proves that red was current
    // until now; the polygon drawn after this must no longer show it.
    EXPECT_EQ(dc.SelectObject(stockPen), &red);
    EXPECT_EQ(dc.SelectObject(stockBrush), &black);
    dc.Polygon(corners, 3);

    const auto polygons = dc.Only(DrawCall::Polygon);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].pen, red.Attributes());
    EXPECT_EQ(polygons[0].brush, black.Attributes());
    // Default attributes equal those of the objects a fresh context holds, so the second polygon
    // shows that the stock pen and brush are back.
    EXPECT_EQ(polygons[1].pen, (PenAttributes{}));
    EXPECT_EQ(polygons[1].brush, (BrushAttributes{}));
}

// LineTo draws from the current position and moves there; Polyline is a MoveTo to its first
// point and a LineTo to each further one.
TEST(CDC, LinesDrawFromTheCurrentPositionAndMoveThere) {
    const CPoint points[] = {{3, 4}, {10, 4}, {10, 9}};
    const std::pair<const char*, std::function<void(CDC&)>> ways[] = {
        {"LineTo",
         [&](CDC& dc) {
             dc.MoveTo(3, 4);
             dc.LineTo(10, 4);
             dc.LineTo(10, 9);
         }},
        {"Polyline", [&](CDC& dc) { dc.Polyline(points, 3); }},
    };
    for (const auto& [name, draw] : ways) {
        RecordingDC dc;
        draw(dc);
        const auto lines = dc.Only(DrawCall::Line);
        ASSERT_EQ(lines.size(), 2u) << name;
        EXPECT_EQ(lines[0].points, (std::vector<CPoint>{{3, 4}, {10, 4}})) << name;
        EXPECT_EQ(lines[1].points, (std::vector<CPoint>{{10, 4}, {10, 9}})) << name;
        EXPECT_EQ(dc.GetCurrentPosition(), (CPoint{10, 9})) << name;
        EXPECT_EQ(dc.Counts().segments, 2) << name;
    }
    // A polyline of one point draws nothing and only moves.
    RecordingDC dc;
    dc.Polyline(points + 1, 1);
    EXPECT_TRUE(dc.Only(DrawCall::Line).empty());
    EXPECT_EQ(dc.GetCurrentPosition(), (CPoint{10, 4}));
}

TEST(CDC, BoxesAreNormalisedWhateverTheCornerOrder) {
    RecordingDC dc;
    // The rectangle is given its bottom right corner first, while the ellipse has just its top and
    // bottom swapped. Both must be recorded as top left, then bottom right: (10, 5), (20, 30).
    dc.Rectangle(20, 30, 10, 5);
    dc.Ellipse(10, 30, 20, 5);
    ASSERT_EQ(dc.calls.size(), 2u);
    for (const DrawCall& call : dc.calls) {
        EXPECT_EQ(call.points, (std::vector<CPoint>{{10, 5}, {20, 30}}));
    }
}
