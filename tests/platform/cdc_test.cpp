#include "recording_dc.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(dc.SelectObject(stockPen), &red);
    EXPECT_EQ(dc.SelectObject(stockBrush), &black);
    dc.Polygon(corners, 3);

    const auto polygons = dc.Only(DrawCall::Polygon);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].pen, red.Attributes());
    EXPECT_EQ(polygons[0].brush, black.Attributes());
    EXPECT_EQ(polygons[1].pen, (PenAttributes{}));
    EXPECT_EQ(polygons[1].brush, (BrushAttributes{}));
}

TEST(CDC, LineToDrawsFromTheCurrentPositionAndMovesThere) {
    RecordingDC dc;
    dc.MoveTo(3, 4);
    dc.LineTo(10, 4);
    dc.LineTo(10, 9);
    const auto lines = dc.Only(DrawCall::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<CPoint>{{3, 4}, {10, 4}}));
    EXPECT_EQ(lines[1].points, (std::vector<CPoint>{{10, 4}, {10, 9}}));
    EXPECT_EQ(dc.GetCurrentPosition(), (CPoint{10, 9}));
    EXPECT_EQ(dc.Counts().segments, 2);
}

TEST(CDC, PolylineIsAMoveToThenALineToEachPoint) {
    RecordingDC dc;
    const CPoint points[] = {{3, 4}, {10, 4}, {10, 9}};
    dc.Polyline(points, 3);
    const auto lines = dc.Only(DrawCall::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<CPoint>{{3, 4}, {10, 4}}));
    EXPECT_EQ(lines[1].points, (std::vector<CPoint>{{10, 4}, {10, 9}}));
    EXPECT_EQ(dc.GetCurrentPosition(), (CPoint{10, 9}));
    EXPECT_EQ(dc.Counts().segments, 2);
    dc.Polyline(points, 1);
    EXPECT_EQ(dc.Only(DrawCall::Line).size(), 2u);
    EXPECT_EQ(dc.GetCurrentPosition(), (CPoint{3, 4}));
}

TEST(CDC, BoxesAreNormalisedWhateverTheCornerOrder) {
    RecordingDC dc;
    dc.Rectangle(20, 30, 10, 5);
    dc.Ellipse(10, 30, 20, 5);
    for (const DrawCall& call : dc.calls) {
        EXPECT_EQ(call.points, (std::vector<CPoint>{{10, 5}, {20, 30}}));
    }
}
