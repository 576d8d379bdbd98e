/*
 * Draws the same figure twice and demands the same picture both times. DrawBothWays runs a drawing
 * callback once through ImageDC, which marks an image directly, and once through VectorDC, which
 * hands polygons to a sink. FillingSink fills those polygons on a second image by sampling pixel
 * centres, and also records how many pieces came and how large the largest was. The tests then
 * count the pixels in which the two images differ, for lines, closed figures, loose pixels and a
 * large random set.
 */
#include "image_counts.h"
#include "platform/image_dc.h"
#include "platform/vector_dc.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

constexpr int kSide = 64;

// Fills the shapes as a viewer that draws without smoothing does, exactly: a pixel is filled when
// its centre lies inside the shapes by the nonzero rule. Keeps count of the pieces and their
// points.
class FillingSink : public VectorSink {
public:
    explicit FillingSink(QImage& image) : image(image) {}
    void Label(int, int, int, int, int, const QString&) override { ++labels; }
    // All contours of a piece lie one after another in points, and sizes tells how many points
    // each has, so the sizes must add up to no more than points.size(). The contours share one
    // winding count, so they are filled together as one shape. Each call paints over what earlier
    // calls left in the image.
    void Fill(COLORREF color, const std::vector<VectorPoint>& points, const std::vector<int>& sizes,
              bool) override {
        ++pieces;
        mostPoints = std::max(mostPoints, points.size());
        const QRgb value = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
        for (int y = 0; y < image.height(); ++y) {
            const double cy = y + 0.5;
            // The winding number changes where an edge crosses the row of centres.
            std::vector<std::pair<double, int>> crossings;
            std::size_t at = 0;
            for (const int size : sizes) {
                for (int i = 0; i < size; ++i) {
                    const VectorPoint& a = points[at + static_cast<std::size_t>(i)];
                    // The remainder closes the contour: after the last point the edge returns to
                    // the contour's own first point, not to the next contour's.
                    const VectorPoint& b = points[at + static_cast<std::size_t>((i + 1) % size)];
                    // An end lying exactly on the row counts as above it, so a corner on the row
                    // is not counted twice where the outline passes through. A horizontal edge has
                    // both ends on the same side and is skipped, which also keeps the division
                    // below from dividing by zero.
                    if ((a.y <= cy) != (b.y <= cy)) {
                        // For an edge from (10, 0) to (20, 10) and the row at 2.5, x is 10 + 2.5 *
                        // 10 / 10 = 12.5.
                        const double x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
                        crossings.emplace_back(x, a.y < b.y ? 1 : -1);
                    }
                }
                at += static_cast<std::size_t>(size);
            }
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            std::size_t next = 0;
            for (int x = 0; x < image.width(); ++x) {
                // A crossing exactly on a centre takes effect at that pixel. With crossings at 3.0
                // and 5.0 the winding is nonzero at centres 3.5 and 4.5, so pixels 3 and 4 are
                // filled and 5 is not. All crossings up to the centre are consumed before the test
                // below, so the order among equal ones does not matter.
                while (next < crossings.size() && crossings[next].first <= x + 0.5) {
                    winding += crossings[next++].second;
                }
                // Two overlapping contours of the same direction give 2 and stay filled, while
                // opposite directions give 0 and leave a hole.
                if (winding != 0) {
                    image.setPixel(x, y, value);
                }
            }
        }
    }

    // Held by reference and written in place, so the image must outlive the sink.
    QImage& image;
    int labels = 0;
    int pieces = 0;
    std::size_t mostPoints = 0;
};

struct Drawn {
    QImage raster; // by our rasterizer
    QImage shapes; // the vector shapes filled
    int pieces = 0;
    std::size_t mostPoints = 0;
};

// The callback runs twice, so it must draw the same thing each time and keep no state between
// calls. Both images have the same size and format and start white, since a new QImage has
// undefined pixels.
Drawn DrawBothWays(const std::function<void(CDC&)>& draw, int side = kSide) {
    Drawn drawn{QImage(side, side, QImage::Format_RGB32), QImage(side, side, QImage::Format_RGB32)};
    drawn.raster.fill(Qt::white);
    drawn.shapes.fill(Qt::white);
    {
        ImageDC dc(drawn.raster);
        draw(dc);
    }
    FillingSink sink(drawn.shapes);
    {
        // The inner block destroys the context before the counts are read, so whatever it passes
        // on as late as its destructor is included, and the sink is still alive then.
        VectorDC dc(sink, side, side, QGuiApplication::font());
        draw(dc);
    }
    drawn.pieces = sink.pieces;
    drawn.mostPoints = sink.mostPoints;
    return drawn;
}

struct LineCase {
    const char* name;
    CPoint from, to;
};

class VectorLines : public ::testing::TestWithParam<LineCase> {};

} // namespace

// A line's band covers exactly the pixels our rasterizer steps through: from the start pixel, up
// to and without the end pixel, on either axis, in every direction, long or a pixel or two, and
// however far outside the canvas its ends lie.
TEST_P(VectorLines, BandCoversTheRasterizersPixels) {
    const LineCase& line = GetParam();
    const Drawn drawn = DrawBothWays([&](CDC& dc) {
        dc.MoveTo(line.from.x, line.from.y);
        dc.LineTo(line.to.x, line.to.y);
    });
    // Two blank images would agree as well, so the raster must first be shown to hold ink.
    EXPECT_GT(Inked(drawn.raster), 0);
    EXPECT_EQ(Differing(drawn.raster, drawn.shapes), 0);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores. FarOutsideSteep spans 4,000,000,000 rows, more than a 32-bit int can hold as a
// difference.
INSTANTIATE_TEST_SUITE_P(
    Lines, VectorLines,
    ::testing::Values(
        LineCase{"Horizontal", {3, 5}, {50, 5}}, LineCase{"HorizontalLeftwards", {50, 9}, {3, 9}},
        LineCase{"Vertical", {7, 2}, {7, 60}}, LineCase{"VerticalUpwards", {9, 60}, {9, 2}},
        LineCase{"Diagonal", {2, 2}, {60, 60}}, LineCase{"ShallowSlope", {1, 10}, {62, 31}},
        LineCase{"ShallowSlopeBackwards", {62, 31}, {1, 10}},
        LineCase{"SteepSlope", {30, 1}, {41, 62}},
        LineCase{"SteepSlopeBackwards", {41, 62}, {30, 1}},
        LineCase{"SixtyDegrees", {10, 50}, {30, 15}}, LineCase{"TwoPixels", {20, 20}, {22, 21}},
        LineCase{"FivePixels", {20, 30}, {25, 32}},
        LineCase{"FarOutside", {-1000000, 7}, {1000000, 40}},
        LineCase{"FarOutsideSteep", {33, -2000000000}, {21, 2000000000}}),
    [](const auto& info) { return std::string(info.param.name); });

// Polygons (their interiors and outlines), rectangles and single pixels, large and tiny, come out
// as our rasterizer draws them.
TEST(VectorDC, FiguresCoverTheRasterizersPixels) {
    struct Case {
        const char* name;
        std::function<void(CDC&)> draw;
    };
    const CBrush black(RGB(0, 0, 0));
    const std::vector<Case> cases{
        {"Triangle",
         [&](CDC& dc) {
             dc.SelectObject(const_cast<CBrush*>(&black));
             const CPoint corners[] = {{5, 50}, {55, 50}, {30, 7}};
             dc.Polygon(corners, 3);
         }},
        {"TiltedSquare",
         [&](CDC& dc) {
             dc.SelectObject(const_cast<CBrush*>(&black));
             const CPoint corners[] = {{30, 3}, {58, 25}, {36, 53}, {8, 31}};
             dc.Polygon(corners, 4);
         }},
        {"WhiteInsideBlackOutline",
         [&](CDC& dc) {
             const CPoint corners[] = {{4, 4}, {50, 10}, {40, 60}};
             dc.Polygon(corners, 3);
         }},
        {"HugeTriangle",
         [&](CDC& dc) {
             dc.SelectObject(const_cast<CBrush*>(&black));
             // This triangle touches the canvas only at its corner (0, 0). The next one has its
             // top edge along row 20 and covers everything below it, with all three corners far
             // outside.
             const CPoint corners[] = {{0, 0}, {-1000000, -1000000}, {1000000, -900000}};
             dc.Polygon(corners, 3);
             const CPoint crossing[] = {{-5000000, 20}, {5000000, 20}, {0, 9000000}};
             dc.Polygon(crossing, 3);
         }},
        {"ManyTinyPolygons",
         [&](CDC& dc) {
             dc.SelectObject(const_cast<CBrush*>(&black));
             // Positions repeat after 60 steps, so each triangle is drawn three or four times over
             // itself. Corners reach 61 at most, inside the 64 pixel canvas.
             for (int i = 0; i < 200; ++i) {
                 const int x = (i * 7) % 60;
                 const int y = (i * 13) % 60;
                 const CPoint corners[] = {{x, y}, {x + 2, y}, {x + 1, y + 2}};
                 dc.Polygon(corners, 3);
             }
         }},
        {"Polyline",
         [&](CDC& dc) {
             // The repeated point (31, 3) makes a segment of no length, and the last segment
             // leaves the canvas far to the left.
             const CPoint corners[] = {{3, 60}, {30, 2}, {31, 3}, {31, 3}, {60, 40}, {-900000, 9}};
             dc.Polyline(corners, 6);
         }},
        {"Rectangles",
         [&](CDC& dc) {
             dc.Rectangle(3, 3, 40, 20);
             dc.SelectObject(const_cast<CBrush*>(&black));
             dc.Rectangle(45, 45, 47, 47);
             // The right side is given left of the left side, so the corners come in reversed
             // order.
             dc.Rectangle(10, 30, -500000, 500000);
         }},
        {"Pixels",
         [&](CDC& dc) {
             std::vector<CPoint> pixels;
             for (int i = 0; i < 300; ++i) {
                 // x runs from -3 to 66 and y from -2 to 64, so some pixels fall off each side of
                 // the canvas.
                 pixels.push_back({(i * 37) % 70 - 3, (i * 11) % 67 - 2});
             }
             dc.SetPixels(pixels.data(), static_cast<int>(pixels.size()), RGB(0, 0, 0));
         }},
    };
    for (const Case& c : cases) {
        const Drawn drawn = DrawBothWays(c.draw);
        EXPECT_GT(Inked(drawn.raster), 0) << c.name;
        EXPECT_EQ(Differing(drawn.raster, drawn.shapes), 0) << c.name;
    }
}

// Thousands of lines at random, many crossing each other: the pieces hold at most 10,000 points,
// overlapping shapes never cancel out, and every pixel agrees.
TEST(VectorDC, RandomLinesInPiecesOfAtMostTenThousandPoints) {
    std::mt19937 random(7);
    // The canvas is 256 wide, so ends lie up to 20 pixels beyond each side and many lines are cut
    // by the border.
    std::uniform_int_distribution<int> coordinate(-20, 275);
    std::vector<CPoint> ends(10'000);
    for (CPoint& end : ends) {
        end.x = coordinate(random);
        end.y = coordinate(random);
    }
    const Drawn drawn = DrawBothWays(
        [&](CDC& dc) {
            for (std::size_t i = 0; i < ends.size(); i += 2) {
                dc.MoveTo(ends[i].x, ends[i].y);
                dc.LineTo(ends[i + 1].x, ends[i + 1].y);
            }
        },
        256);
    // More than one piece shows that the drawing really was split; otherwise the limit below would
    // say little about splitting.
    EXPECT_GT(drawn.pieces, 1);
    EXPECT_LE(drawn.mostPoints, static_cast<std::size_t>(VectorDC::kMostPointsInPiece));
    EXPECT_EQ(Differing(drawn.raster, drawn.shapes), 0);
}
