// The colours of figures: each mode on known figures, bounded against exact, and black as
// before.
#include "document/gallery.h"
#include "fractals/kinds.h"
#include "render/fractal_picture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

namespace {

QRgb StepRgb(const ColourScheme& scheme, int step) {
    const COLORREF c = scheme.StepColour(step);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

FractalInputs KindInputs(const char* typeKey, int depth, ColourScheme colours) {
    FractalInputs inputs;
    inputs.scene.typeKey = typeKey;
    inputs.scene.line = FindKindByKey(typeKey)->canvasLine;
    inputs.scene.depth = depth;
    inputs.scene.colours = colours;
    inputs.windowWidth = 620;
    inputs.windowHeight = 400;
    inputs.drawLabels = false;
    return inputs;
}

QImage Drawn(const FractalInputs& inputs) {
    QImage image;
    FractalPicture::DrawOnce(inputs, image);
    return image;
}

// The figure's pixels: every one not the background, by colour.
std::map<QRgb, int> ColoursOf(const QImage& image, QRgb background) {
    std::map<QRgb, int> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xff000000u;
            if (pixel != background) {
                ++colours[pixel];
            }
        }
    }
    return colours;
}

// The first inked pixel met scanning from one side: the leftmost (of the lowest row with ink
// there), the rightmost, or the topmost.
enum class Side { Left, Right, Top };
QRgb OuterPixel(const QImage& image, Side side) {
    const QRgb white = qRgb(255, 255, 255);
    const auto inked = [&](int x, int y) { return (image.pixel(x, y) | 0xff000000u) != white; };
    if (side == Side::Top) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (inked(x, y)) {
                    return image.pixel(x, y) | 0xff000000u;
                }
            }
        }
    } else {
        for (int k = 0; k < image.width(); ++k) {
            const int x = side == Side::Left ? k : image.width() - 1 - k;
            for (int y = image.height() - 1; y >= 0; --y) {
                if (inked(x, y)) {
                    return image.pixel(x, y) | 0xff000000u;
                }
            }
        }
    }
    return white;
}

} // namespace

// The triangle at depth 2: by piece, its three corner triangles in the palette's first, middle
// and last colours (the start's corner first, the top last); by level, one colour, as it draws
// only its deepest level; along the path, its nine triangles in nine colours from the first to the
// last.
TEST(Colour, TriangleAtDepthTwoInEachMode) {
    const QRgb white = qRgb(255, 255, 255);
    ColourScheme scheme{.mode = ColourMode::ByPiece};
    QImage image = Drawn(KindInputs("Fract2", 2, scheme));
    EXPECT_EQ(OuterPixel(image, Side::Left), StepRgb(scheme, 0));
    EXPECT_EQ(OuterPixel(image, Side::Right), StepRgb(scheme, 128));
    EXPECT_EQ(OuterPixel(image, Side::Top), StepRgb(scheme, 255));
    std::map<QRgb, int> colours = ColoursOf(image, white);
    EXPECT_EQ(colours.size(), 3u);

    scheme.mode = ColourMode::ByLevel;
    colours = ColoursOf(Drawn(KindInputs("Fract2", 2, scheme)), white);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours.begin()->first, StepRgb(scheme, 0));

    scheme.mode = ColourMode::ByPath;
    scheme.palette = Palette::Plasma;
    colours = ColoursOf(Drawn(KindInputs("Fract2", 2, scheme)), white);
    std::set<QRgb> expected;
    for (int i = 0; i < 9; ++i) {
        expected.insert(StepRgb(scheme, static_cast<int>(std::lround(255.0 * i / 8.0))));
    }
    std::set<QRgb> found;
    for (const auto& [colour, count] : colours) {
        found.insert(colour);
    }
    EXPECT_EQ(found, expected);
}

// The tree by level: its trunk in the palette's first colour and its topmost leaf in the last;
// on another background, the background shows where nothing is drawn.
TEST(Colour, TreeByLevelRunsFromTrunkToLeaves) {
    ColourScheme scheme{.mode = ColourMode::ByLevel, .background = RGB(16, 32, 48)};
    FractalInputs inputs = KindInputs("Fract12", 10, scheme);
    const QImage image = Drawn(inputs);
    const QRgb background = qRgb(16, 32, 48);
    EXPECT_EQ(image.pixel(0, 0) | 0xff000000u, background);
    // The trunk: the middle of the bottom row of ink.
    int bottom = image.height() - 1;
    const auto rowInked = [&](int y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) | 0xff000000u) != background) {
                return x;
            }
        }
        return -1;
    };
    while (bottom > 0 && rowInked(bottom) < 0) {
        --bottom;
    }
    ASSERT_GT(bottom, 0);
    EXPECT_EQ(image.pixel(rowInked(bottom), bottom) | 0xff000000u, StepRgb(scheme, 0));
    int top = 0;
    while (top < image.height() && rowInked(top) < 0) {
        ++top;
    }
    ASSERT_LT(top, image.height());
    EXPECT_EQ(image.pixel(rowInked(top), top) | 0xff000000u, StepRgb(scheme, 255));
    EXPECT_GT(ColoursOf(image, background).size(), 10u);
}

// The dragon along its path: its first segment in the palette's first colour, its last in the
// last; a bounded drawing past the pixel depth colours its pixels as the exact one does.
TEST(Colour, DragonAlongItsPathBoundedAsExact) {
    const std::optional<FractalDocument> read = GalleryDocument("heighway-dragon");
    ASSERT_TRUE(read.has_value());
    FractalInputs inputs;
    inputs.scene = read->scene;
    inputs.scene.colours = {.mode = ColourMode::ByPath};
    inputs.scene.depth = 6;
    inputs.windowWidth = 620;
    inputs.windowHeight = 400;
    inputs.drawLabels = false;
    const QImage shallow = Drawn(inputs);
    // The line's start and end pixels: the first segment starts at the one, the last ends
    // beside the other.
    const Line& line = inputs.scene.line;
    const int startX = line.startX + kWindowXOffset;
    const int y = 400 - kCanvasInset - line.startY - kWindowYOffset;
    EXPECT_EQ(shallow.pixel(startX, y) | 0xff000000u, StepRgb(inputs.scene.colours, 0));
    // The last segment is drawn from the line's end, as its piece is reversed.
    const int endX = line.endX + kWindowXOffset;
    const QRgb nearEnd = shallow.pixel(endX, y) | 0xff000000u;
    EXPECT_EQ(nearEnd, StepRgb(inputs.scene.colours, 255));

    inputs.scene.depth = 18;
    inputs.exact = true;
    const QImage exact = Drawn(inputs);
    inputs.exact = false;
    const QImage bounded = Drawn(inputs);
    // Each colour's step of the palette.
    std::map<QRgb, int> stepOf;
    for (int step = 0; step < 256; ++step) {
        stepOf.emplace(StepRgb(inputs.scene.colours, step), step);
    }
    const QRgb white = qRgb(255, 255, 255);
    long long inked = 0;
    long long inkDiffers = 0;
    int farthest = 0;
    for (int py = 0; py < exact.height(); ++py) {
        for (int px = 0; px < exact.width(); ++px) {
            const QRgb e = exact.pixel(px, py) | 0xff000000u;
            const QRgb b = bounded.pixel(px, py) | 0xff000000u;
            inked += e != white ? 1 : 0;
            inkDiffers += (e == white) != (b == white) ? 1 : 0;
            if (e != white && b != white) {
                ASSERT_TRUE(stepOf.contains(e) && stepOf.contains(b));
                farthest = std::max(farthest, std::abs(stepOf[e] - stepOf[b]));
            }
        }
    }
    EXPECT_GT(inked, 2000);
    EXPECT_LE(inkDiffers, inked / 200) << inkDiffers << " of " << inked;
    // A pixel-sized part takes the colour of its start along the path; its pieces spread over a
    // few steps of the palette at most.
    EXPECT_LE(farthest, 4);
}

// Smooth edges: the triangle's slanted sides shade the pixels they cross by how much of each
// they cover, and the ink in all is the hard picture's, within a few hundredths; its inside and
// its level base stay whole.
TEST(Colour, SmoothEdgesShadeByCoverage) {
    FractalInputs inputs = KindInputs("Fract2", 0, {});
    const QImage hard = Drawn(inputs);
    inputs.scene.colours.smooth = true;
    const QImage smooth = Drawn(inputs);
    double hardInk = 0.0;
    double smoothInk = 0.0;
    int shaded = 0;
    int hardShaded = 0;
    for (int y = 0; y < hard.height(); ++y) {
        for (int x = 0; x < hard.width(); ++x) {
            const int h = qGray(hard.pixel(x, y));
            const int s = qGray(smooth.pixel(x, y));
            hardInk += (255 - h) / 255.0;
            smoothInk += (255 - s) / 255.0;
            shaded += s > 0 && s < 255 ? 1 : 0;
            hardShaded += h > 0 && h < 255 ? 1 : 0;
        }
    }
    EXPECT_EQ(hardShaded, 0);
    EXPECT_GT(shaded, 300); // both slanted sides, a pixel or two a row
    EXPECT_NEAR(smoothInk, hardInk, 0.03 * hardInk);
    // The middle of the triangle and its base row are as in the hard picture.
    const Line& line = inputs.scene.line;
    const int middleX = (line.startX + line.endX) / 2 + static_cast<int>(kWindowXOffset);
    const int baseY = 400 - kCanvasInset - line.startY - static_cast<int>(kWindowYOffset);
    EXPECT_EQ(smooth.pixel(middleX, baseY - 20), hard.pixel(middleX, baseY - 20));
    EXPECT_EQ(smooth.pixel(middleX, baseY), hard.pixel(middleX, baseY));
}

// Smooth lines keep the weight of hard ones whatever their slope: the dragon's lines at 45
// degrees and the Koch curve's at 60 ink as much as they do without smoothing, within 5 %.
TEST(Colour, SmoothLinesKeepTheirWeightAtEverySlope) {
    const auto ink = [](const QImage& image) {
        double sum = 0.0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                sum += (255 - qGray(image.pixel(x, y))) / 255.0;
            }
        }
        return sum;
    };
    const std::optional<FractalDocument> dragon = GalleryDocument("heighway-dragon");
    ASSERT_TRUE(dragon.has_value());
    FractalInputs dragonInputs;
    dragonInputs.scene = dragon->scene;
    dragonInputs.scene.depth = 8;
    dragonInputs.windowWidth = 620;
    dragonInputs.windowHeight = 400;
    dragonInputs.drawLabels = false;
    for (FractalInputs inputs : {dragonInputs, KindInputs("Fract8", 3, {})}) {
        const double hard = ink(Drawn(inputs));
        inputs.scene.colours.smooth = true;
        const double smooth = ink(Drawn(inputs));
        EXPECT_GT(hard, 500.0) << inputs.scene.typeKey;
        EXPECT_NEAR(smooth, hard, 0.05 * hard) << inputs.scene.typeKey;
    }
}

// The carpet's cells are boxes along the axes, covered by area at the window's own size: at
// depth 3 its cells' edges fall within pixels and shade them, and the ink in all is the area
// its cells keep, (8/9)^3 of the square's. Deep down, cells under a pixel and a half are laid
// whole, holes and all, as the hard picture draws pieces under a pixel whole: the picture keeps
// the ink of the first level under that however deep, rather than fading with the area.
TEST(Colour, SmoothCarpetCoversItsCellsByArea) {
    const auto inkOf = [](const QImage& image, int* shaded = nullptr) {
        double sum = 0.0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGray(image.pixel(x, y));
                sum += (255 - grey) / 255.0;
                if (shaded != nullptr && grey > 0 && grey < 255) {
                    ++*shaded;
                }
            }
        }
        return sum;
    };
    ColourScheme smooth;
    smooth.smooth = true;
    FractalInputs inputs = KindInputs("Fract5", 3, smooth);
    const Line& line = inputs.scene.line;
    const double side = line.endX - line.startX;
    int shaded = 0;
    const double ink = inkOf(Drawn(inputs), &shaded);
    EXPECT_NEAR(ink, side * side * std::pow(8.0 / 9.0, 3), 0.001 * side * side);
    EXPECT_GT(shaded, 1000);

    // The cells of level 5 are 360 / 243 pixels wide, the first under a pixel and a half.
    ASSERT_EQ(side, 360.0);
    for (const int depth : {7, 40}) {
        const double deepInk = inkOf(Drawn(KindInputs("Fract5", depth, smooth)));
        EXPECT_NEAR(deepInk, side * side * std::pow(8.0 / 9.0, 5), 0.001 * side * side) << depth;
    }

    // Drawn exactly, every cell is divided down to the depth, however small: the ink is the area
    // the cells keep there.
    FractalInputs exact = KindInputs("Fract5", 7, smooth);
    exact.exact = true;
    EXPECT_NEAR(inkOf(Drawn(exact)), side * side * std::pow(8.0 / 9.0, 7), 0.001 * side * side);

    // On a slanted line its cells are not boxes along the axes; they are smoothed as any figure.
    FractalInputs slanted = KindInputs("Fract5", 2, smooth);
    slanted.scene.line = {150, 0, 400, 60};
    EXPECT_FALSE(CoversByArea(slanted));
    EXPECT_TRUE(CoversByArea(inputs));
    int slantShaded = 0;
    inkOf(Drawn(slanted), &slantShaded);
    EXPECT_GT(slantShaded, 300);
}
