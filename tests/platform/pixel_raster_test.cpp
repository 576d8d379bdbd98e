#include "platform/pixel_raster.h"
#include "stepped_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixel = std::pair<int, int>;
constexpr std::uint32_t kInk = 0xff000000;
constexpr std::uint32_t kPaper = 0xffffffff;

// A small canvas that remembers which pixels were drawn.
struct Canvas {
    int width, height;
    std::vector<std::uint32_t> pixels;
    PixelRaster raster;

    Canvas(int w, int h, CRect clip)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, kPaper),
          raster(pixels.data(), w, h, w, clip) {}
    Canvas(int w, int h) : Canvas(w, h, CRect{0, 0, w, h}) {}

    std::set<Pixel> Inked() const {
        std::set<Pixel> inked;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (pixels[static_cast<std::size_t>(y) * width + x] == kInk) {
                    inked.insert({x, y});
                }
            }
        }
        return inked;
    }
};

std::vector<Pixel> SteppedLine(CPoint from, CPoint to) {
    std::vector<Pixel> pixels;
    StepLine(from, to, [&](long long x, long long y) {
        pixels.emplace_back(static_cast<int>(x), static_cast<int>(y));
    });
    return pixels;
}

std::set<Pixel> Within(const std::vector<Pixel>& pixels, const CRect& box) {
    std::set<Pixel> inside;
    for (const Pixel& p : pixels) {
        if (p.first >= box.left && p.first < box.right && p.second >= box.top &&
            p.second < box.bottom) {
            inside.insert(p);
        }
    }
    return inside;
}

} // namespace

TEST(PixelRaster, LineKeepsItsStartAndLeavesOutItsEnd) {
    struct Case {
        CPoint from, to;
        std::set<Pixel> pixels;
    };
    const Case cases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
        {{2, 6}, {2, 2}, {{2, 6}, {2, 5}, {2, 4}, {2, 3}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}}, // the tie at x 2 steps down
        {{3, 3}, {3, 3}, {}},
        // One step to a neighbouring pixel: the start alone, whatever the direction, and
        // nothing where the start lies outside the canvas.
        {{4, 4}, {5, 5}, {{4, 4}}},
        {{4, 4}, {3, 5}, {{4, 4}}},
        {{4, 4}, {4, 3}, {{4, 4}}},
        {{4, 4}, {3, 4}, {{4, 4}}},
        {{7, 7}, {8, 8}, {{7, 7}}},
        {{8, 3}, {7, 3}, {}},
    };
    for (const Case& c : cases) {
        Canvas canvas(8, 8);
        canvas.raster.Line(c.from, c.to, kInk);
        EXPECT_EQ(canvas.Inked(), c.pixels)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    }
}

// Lines of every direction and length, inside the canvas, crossing it and with their ends far
// beyond it, against stepping from their start pixel by pixel; also against a clip box smaller
// than the canvas.
TEST(PixelRaster, LinesPutEveryPixelWhereSteppingFromTheirStartWould) {
    std::mt19937 random(1217);
    std::uniform_int_distribution<int> near(-40, 80);
    std::uniform_int_distribution<int> far(-3000, 3000);
    const CRect clips[] = {{0, 0, 40, 30}, {7, 5, 23, 19}};
    for (int trial = 0; trial < 4000; ++trial) {
        auto& pick = trial % 2 == 0 ? near : far;
        const CPoint from{pick(random), pick(random)};
        const CPoint to{pick(random), pick(random)};
        const CRect clip = clips[trial % 4 < 2 ? 0 : 1];
        Canvas canvas(40, 30, clip);
        canvas.raster.Line(from, to, kInk);
        ASSERT_EQ(canvas.Inked(), Within(SteppedLine(from, to), clip))
            << "trial " << trial << ": " << from.x << "," << from.y << " -> " << to.x << ","
            << to.y;
    }
}

// A polyline is its lines one after the other, whether its points lie inside the clip box or
// outside it, next to each other or on one another.
TEST(PixelRaster, PolylineInksWhatItsLinesInk) {
    std::mt19937 random(1712);
    std::uniform_int_distribution<int> step(-2, 2);
    std::uniform_int_distribution<int> start(-4, 44);
    const CRect clips[] = {{0, 0, 40, 30}, {7, 5, 23, 19}};
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<CPoint> points{{start(random), start(random)}};
        const int far = trial % 3 == 0 ? 900 : 1;
        for (int i = 0; i < 8; ++i) {
            points.push_back(
                {points.back().x + far * step(random), points.back().y + step(random)});
        }
        const CRect clip = clips[trial % 2];
        Canvas lines(40, 30, clip);
        for (std::size_t i = 1; i < points.size(); ++i) {
            lines.raster.Line(points[i - 1], points[i], kInk);
        }
        Canvas polyline(40, 30, clip);
        polyline.raster.Polyline(points.data(), static_cast<int>(points.size()), kInk);
        ASSERT_EQ(polyline.Inked(), lines.Inked()) << "trial " << trial;
    }
}

// A line whose ends lie a million pixels away costs only its visible pixels, and they lie
// where stepping from its start would put them: the slope's remainder is carried exactly.
TEST(PixelRaster, LineWithBothEndsAMillionPixelsAwayIsExact) {
    const CPoint from{-1'000'000, -999'983};
    const CPoint to{1'000'000, 1'000'021};
    Canvas canvas(64, 48);
    canvas.raster.Line(from, to, kInk);
    // The ideal line crosses the canvas where y - x runs from 17 to 21 over two million pixels.
    std::set<Pixel> expected;
    const long long dx = 2'000'000;
    const long long dy = 2'000'004;
    for (long long y = 0; y < 48; ++y) {
        // y-major: pixel n has y = from.y + n and x = from.x + floor((2 dx n + dy) / (2 dy)).
        const long long n = y - from.y;
        const long long x = from.x + (2 * dx * n + dy) / (2 * dy);
        if (x >= 0 && x < 64) {
            expected.insert({static_cast<int>(x), static_cast<int>(y)});
        }
    }
    EXPECT_EQ(canvas.Inked(), expected);
    EXPECT_FALSE(expected.empty());

    Canvas extreme(16, 16);
    extreme.raster.Line({-2'147'483'647 - 1, 5}, {2'147'483'647, 5}, kInk);
    EXPECT_EQ(extreme.Inked().size(), 16u);
}

TEST(PixelRaster, TriangleIsItsInteriorAndTheOutlineItsPenDraws) {
    const CPoint corners[3] = {{1, 6}, {7, 6}, {4, 1}};
    Canvas filled(10, 10);
    filled.raster.Polygon(corners, 3, &kInk, &kInk);
    std::set<Pixel> outline;
    for (int i = 0; i < 3; ++i) {
        for (const Pixel& p : SteppedLine(corners[i], corners[(i + 1) % 3])) {
            outline.insert(p);
        }
    }
    const std::set<Pixel> expected = {
        {4, 1},                                                 //
        {3, 2}, {4, 2}, {5, 2},                                 //
        {3, 3}, {4, 3}, {5, 3},                                 //
        {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4},                 //
        {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5},                 //
        {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, //
    };
    EXPECT_EQ(filled.Inked(), expected);
    for (const Pixel& p : outline) {
        EXPECT_EQ(expected.count(p), 1u) << p.first << "," << p.second;
    }
}

// Polygons whose corners all lie in a box of 3 x 3 pixels (drawn pixel by pixel), of every shape
// of up to five such corners (repeated corners too) and many of six to eight, against their
// rows' interior runs found here by the crossings of their edges plus the lines of their outline:
// the same pixels whatever the colours, also where the box lies on the clip box's edge. A box of
// 4 x 4 pixels goes the general way and is held to the same.
TEST(PixelRaster, PolygonsWithinThreePixelsAreTheirInteriorAndOutline) {
    constexpr std::uint32_t kFill = 0xff0000ff;
    const auto expected = [](const std::vector<CPoint>& corners, const CRect& clip,
                             std::uint32_t fill) {
        std::map<Pixel, std::uint32_t> pixels;
        for (int y = 0; y < 12; ++y) {
            std::vector<double> crossings;
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const CPoint a = corners[i];
                const CPoint b = corners[(i + 1) % corners.size()];
                const CPoint& low = a.y < b.y ? a : b;
                const CPoint& high = a.y < b.y ? b : a;
                if (a.y != b.y && y >= low.y && y < high.y) {
                    crossings.push_back(low.x +
                                        (y - low.y) * double(high.x - low.x) / (high.y - low.y));
                }
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; corners.size() >= 3 && i + 1 < crossings.size(); i += 2) {
                for (int x = int(std::ceil(crossings[i])); x <= int(std::floor(crossings[i + 1]));
                     ++x) {
                    pixels[{x, y}] = fill;
                }
            }
        }
        for (std::size_t i = 0; i < corners.size(); ++i) {
            for (const Pixel& p : SteppedLine(corners[i], corners[(i + 1) % corners.size()])) {
                pixels[p] = kInk;
            }
        }
        std::map<Pixel, std::uint32_t> seen;
        for (const auto& [p, value] : pixels) {
            if (p.first >= clip.left && p.first < clip.right && p.second >= clip.top &&
                p.second < clip.bottom) {
                seen[p] = value;
            }
        }
        return seen;
    };
    const CRect clips[] = {{0, 0, 12, 12}, {6, 6, 12, 12}};
    const auto check = [&](const std::vector<CPoint>& corners) {
        const int count = static_cast<int>(corners.size());
        for (const CRect& clip : clips) {
            for (const std::uint32_t fill : {kInk, kFill}) {
                std::vector<std::uint32_t> memory(144, kPaper);
                PixelRaster raster(memory.data(), 12, 12, 12, clip);
                raster.Polygon(corners.data(), count, &fill, &kInk);
                std::map<Pixel, std::uint32_t> drawn;
                for (int i = 0; i < 144; ++i) {
                    if (memory[static_cast<std::size_t>(i)] != kPaper) {
                        drawn[{i % 12, i / 12}] = memory[static_cast<std::size_t>(i)];
                    }
                }
                if (drawn != expected(corners, clip, fill)) {
                    return false;
                }
            }
        }
        return true;
    };
    const auto corner = [](int side, int code) { return CPoint{5 + code % side, 5 + code / side}; };
    for (int count = 2; count <= 5; ++count) {
        int shapes = 1;
        for (int i = 0; i < count; ++i) {
            shapes *= 9;
        }
        for (int code = 0; code < shapes; ++code) {
            std::vector<CPoint> corners;
            for (int i = 0, rest = code; i < count; ++i, rest /= 9) {
                corners.push_back(corner(3, rest % 9));
            }
            ASSERT_TRUE(check(corners)) << count << " corners, shape " << code;
        }
    }
    std::mt19937 random(12);
    for (int trial = 0; trial < 30000; ++trial) {
        const int side = trial % 3 == 0 ? 4 : 3;
        const int count = side == 4 ? 3 + trial % 4 : 6 + trial % 3;
        std::vector<CPoint> corners;
        for (int i = 0; i < count; ++i) {
            corners.push_back(corner(side, static_cast<int>(random() % (side * side))));
        }
        ASSERT_TRUE(check(corners))
            << count << " corners in " << side << " x " << side << ", trial " << trial;
    }
}

TEST(PixelRaster, RotatedSquareFillsToItsOutlineWithNoGap) {
    const CPoint corners[4] = {{10, 2}, {18, 10}, {10, 18}, {2, 10}};
    Canvas canvas(24, 24);
    canvas.raster.Polygon(corners, 4, &kInk, &kInk);
    const std::set<Pixel> inked = canvas.Inked();
    // Every row from the top corner to the bottom one is one unbroken run, |y - 10| from the
    // middle on either side.
    for (int y = 0; y < 24; ++y) {
        const int half = 8 - std::abs(y - 10);
        for (int x = 0; x < 24; ++x) {
            EXPECT_EQ(inked.count({x, y}) == 1, half >= 0 && std::abs(x - 10) <= half)
                << x << "," << y;
        }
    }
}

TEST(PixelRaster, PolygonAMillionPixelsAcrossFillsExactlyWhatLiesInside) {
    // A triangle far larger than the canvas whose edge x = 2y - 1'000'000 + ... crosses it.
    const CPoint corners[3] = {
        {-1'000'000, -1'000'000}, {1'000'000, 1'000'000}, {-1'000'000, 1'000'000}};
    Canvas canvas(40, 30);
    canvas.raster.Polygon(corners, 3, &kInk, &kInk);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Inside or on the edge from the first corner to the second: x <= y.
            EXPECT_EQ(canvas.Inked().count({x, y}) == 1, x <= y) << x << "," << y;
        }
    }
}

TEST(PixelRaster, PixelsAndSpansStayInTheClipBox) {
    Canvas canvas(20, 10, CRect{5, 2, 15, 8});
    const CPoint pixels[4] = {{4, 4}, {5, 2}, {14, 7}, {15, 7}};
    canvas.raster.Pixels(pixels, 4, kInk);
    canvas.raster.Span(-100, 100, 3, kInk);
    canvas.raster.Span(0, 100, 9, kInk);
    std::set<Pixel> expected = {{5, 2}, {14, 7}};
    for (int x = 5; x < 15; ++x) {
        expected.insert({x, 3});
    }
    EXPECT_EQ(canvas.Inked(), expected);
}

TEST(PixelRaster, RectangleLeavesOutItsRightAndBottomEdges) {
    Canvas canvas(10, 10);
    canvas.raster.Rectangle(2, 3, 6, 5, &kInk, &kInk);
    EXPECT_EQ(canvas.Inked(),
              (std::set<Pixel>{{2, 3}, {3, 3}, {4, 3}, {5, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}));
}
