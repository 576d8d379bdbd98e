// Boxes laid by the share of each pixel they cover.
#include "platform/coverage_dc.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage White(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgb(255, 255, 255));
    return image;
}

} // namespace

// Each pixel takes the share of it the box covers, over what lies under: a box from (0.25, 0.5)
// to (2.75, 1.5) covers 3/8 of pixel (0, 0), half of (1, 0) and (1, 1), and (2, 1) three
// eighths; pixels beside it stay as they were.
TEST(CoverageDC, PixelsTakeTheShareOfThemTheBoxCovers) {
    QImage image = White(4, 3);
    {
        CoverageDC dc(image);
        dc.CoverBox(0.25, 0.5, 2.75, 1.5, RGB(0, 0, 0));
        dc.LayOver();
    }
    const struct {
        int x, y, grey;
    } cases[] = {
        {0, 0, 159}, // 255 * (1 - 0.375)
        {1, 0, 128}, // 255 * (1 - 0.5), rounded
        {1, 1, 128}, {2, 1, 159}, {3, 0, 255}, {0, 2, 255}, {3, 1, 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qGray(image.pixel(c.x, c.y)), c.grey) << c.x << "," << c.y;
        EXPECT_EQ(qAlpha(image.pixel(c.x, c.y)), 255);
    }
}

// Boxes that meet at an edge inside a pixel cover it whole between them, in the mean of their
// colours, with nothing of what lay under; laying them over clears them for the next drawing.
TEST(CoverageDC, BoxesMeetingInAPixelCoverItWholeInTheirMeanColour) {
    QImage image = White(2, 1);
    CoverageDC dc(image);
    dc.CoverBox(0.0, 0.0, 0.5, 1.0, RGB(200, 0, 0));
    dc.CoverBox(0.5, 0.0, 1.0, 1.0, RGB(0, 0, 100));
    dc.LayOver();
    EXPECT_EQ(image.pixel(0, 0), qRgb(100, 0, 50));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
    image.setPixel(0, 0, qRgb(255, 255, 255));
    dc.LayOver();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

// A tile covers only its own pixels, and a band of a larger picture lies at its corner: two
// tiles side by side lay what the whole picture would.
TEST(CoverageDC, TilesCoverOnlyTheirOwnPixelsInThePicturesCoordinates) {
    QImage whole = White(6, 2);
    {
        CoverageDC dc(whole, std::nullopt, CPoint{0, 10});
        dc.CoverBox(1.5, 10.25, 4.5, 11.0, RGB(0, 0, 0));
        dc.CoverBox(-3.0, 9.0, 0.5, 20.0, RGB(0, 0, 0));
        dc.LayOver();
    }
    QImage tiled = White(6, 2);
    for (const CRect clip : {CRect{0, 10, 3, 12}, CRect{3, 10, 6, 12}}) {
        CoverageDC dc(tiled, clip, CPoint{0, 10});
        dc.CoverBox(1.5, 10.25, 4.5, 11.0, RGB(0, 0, 0));
        dc.CoverBox(-3.0, 9.0, 0.5, 20.0, RGB(0, 0, 0));
        dc.LayOver();
    }
    EXPECT_EQ(tiled, whole);
    EXPECT_EQ(qGray(whole.pixel(0, 0)), 128);
    EXPECT_EQ(qGray(whole.pixel(1, 0)), 159); // half of it across, three quarters down
    EXPECT_EQ(qGray(whole.pixel(4, 0)), 159);
    EXPECT_EQ(qGray(whole.pixel(4, 1)), 255);
}
