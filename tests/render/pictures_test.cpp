// Whole pictures of every kind on images: the drawing bounded by detail against the exact one.
#include "custom_models.h"
#include "filling_lines.h"
#include "fractals/kinds.h"
#include "platform/qt_dc.h"
#include "render/fractal_picture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sched.h>

#include <thread>

namespace {

// The picture drawn through the painter's device on one thread; what the drawing found goes to
// drawn, where given.
QImage Picture(const FractalInputs& inputs, FractalDrawn* drawn = nullptr) {
    QImage image(inputs.windowWidth, inputs.windowHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        QPainterDC dc(painter);
        const FractalDrawn found = DrawFractal(dc, inputs);
        if (drawn != nullptr) {
            *drawn = found;
        }
    }
    return image;
}

// How many pixels of two pictures of one size differ.
long long DifferingPixels(const QImage& a, const QImage& b) {
    long long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

// A 1280x800 window's inputs, viewed zoomed about one point.
FractalInputs ViewedInputs(const char* typeKey, const Line& line, int depth, double zoom,
                           const CustomModel* model) {
    FractalInputs inputs;
    inputs.scene.typeKey = typeKey;
    inputs.scene.model = model != nullptr ? ShareModel(*model) : nullptr;
    inputs.scene.line = line;
    inputs.scene.depth = depth;
    inputs.windowWidth = 1280;
    inputs.windowHeight = 800;
    inputs.scene.view = FractalView{}.ZoomedAbout(zoom, 400.5, 300.25);
    return inputs;
}

class Pictures : public ::testing::TestWithParam<FillingLine> {};

} // namespace

TEST_P(Pictures, BoundedLooksLikeTheExactDrawing) {
    const FillingLine& kind = GetParam();
    const QImage exact = Picture(FillingInputs(kind, kind.testDepth, true));
    const QImage bounded = Picture(FillingInputs(kind, kind.testDepth, false));
    long long differing = 0;
    long long black = 0;
    for (int y = 0; y < exact.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(exact.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(bounded.constScanLine(y));
        for (int x = 0; x < exact.width(); ++x) {
            differing += a[x] != b[x] ? 1 : 0;
            black += qGray(a[x]) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(black, 1000); // the comparison is of real pictures
    EXPECT_LE(differing, exact.width() * exact.height() / 200)
        << differing << " of " << black << " inked pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Pictures, ::testing::ValuesIn(kFillingLines),
                         [](const auto& info) { return std::string(info.param.typeKey); });

// A figure shared out in column tiles between threads, each drawing with its own clip box,
// comes out pixel for pixel as one thread draws it; the labels are drawn once.
TEST_P(Pictures, TilesGiveTheSamePictureAsOneThread) {
    const FillingLine& kind = GetParam();
    const FractalInputs inputs = FillingInputs(kind, kind.testDepth - 3, false);
    ASSERT_GT(FractalPicture::TilesFor(inputs.windowWidth, inputs.windowHeight), 1)
        << "this machine draws on one thread; the test needs two";
    QImage tiled;
    FractalPicture picture;
    picture.Draw(inputs, tiled);
    EXPECT_GT(picture.LastTiles(), 1);
    EXPECT_EQ(tiled, Picture(inputs));
    // Drawn once onto one image, as exports are, with no figure kept apart.
    QImage once;
    FractalPicture::DrawOnce(inputs, once);
    EXPECT_EQ(once, tiled);
}

// A process allowed fewer cores than the machine has (pinned, or in a container) draws on as many
// tiles as it may use: pinned to one core, on one.
TEST(PictureTiles, FollowTheCoresTheProcessMayUse) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            const bool pinned = sched_setaffinity(0, sizeof one, &one) == 0;
            std::exit(pinned && FractalPicture::UsableCores() == 1 &&
                              FractalPicture::TilesFor(1280, 800) == 1
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A picture drawn part by part (bands of rows whose edges cut through figures and labels, and a
// box away from both edges) has the whole picture's pixels in each part: in black, in colour
// along the path, and with smooth edges.
TEST_P(Pictures, PartsOfThePictureAreItsPixelsThere) {
    const FillingLine& kind = GetParam();
    FractalInputs black = FillingInputs(kind, kind.testDepth - 2, false);
    FractalInputs path = black;
    path.scene.colours.mode = ColourMode::ByPath;
    FractalInputs smooth = black;
    smooth.scene.colours = {ColourMode::ByLevel, Palette::Magma, RGB(20, 30, 40), true};
    for (const FractalInputs& inputs : {black, path, smooth}) {
        QImage whole;
        FractalPicture::DrawOnce(inputs, whole);
        QImage banded(whole.size(), QImage::Format_RGB32);
        constexpr int kRows = 37;
        for (int top = 0; top < whole.height(); top += kRows) {
            QImage band;
            FractalPicture::DrawPart(inputs, {0, top, whole.width(), top + kRows}, band);
            QPainter(&banded).drawImage(0, top, band);
        }
        EXPECT_EQ(banded, whole) << "colour mode " << ColourModeName(inputs.scene.colours.mode);
        const QRect box(101, 53, 700, 740);
        QImage part;
        FractalPicture::DrawPart(inputs, {box.left(), box.top(), box.right() + 1, box.bottom() + 1},
                                 part);
        EXPECT_EQ(part, whole.copy(box))
            << "colour mode " << ColourModeName(inputs.scene.colours.mode);
    }
}

// Past the depth where every figure is under a pixel, a deeper depth draws the same figure: the
// kept one is reused and only the labels change.
TEST_P(Pictures, DeeperDepthsReuseAFigureThatReachedNoDrawingLevel) {
    const FillingLine& kind = GetParam();
    FractalPicture picture;
    QImage image;
    picture.Draw(FillingInputs(kind, 60, false), image);
    EXPECT_FALSE(picture.LastReused());
    for (const int depth : {61, 200, 60}) {
        picture.Draw(FillingInputs(kind, depth, false), image);
        EXPECT_TRUE(picture.LastReused()) << depth;
        EXPECT_EQ(image, Picture(FillingInputs(kind, depth, false))) << depth;
    }
    // A shallower depth that reaches its drawing level is drawn anew.
    picture.Draw(FillingInputs(kind, 2, false), image);
    EXPECT_FALSE(picture.LastReused());
    EXPECT_EQ(image, Picture(FillingInputs(kind, 2, false)));
}

// A window's picture keeps its figure's image from one drawing to the next without clearing it:
// over more drawings than the image can tell apart before it is cleared, each picture shows its
// own figure alone, in the window's view (the figure over the labels) and in a zoomed one.
TEST(BoundedPictures, EachOfManyDrawingsShowsItsOwnFigureAlone) {
    FractalPicture picture;
    QImage image;
    for (int drawing = 0; drawing < 600; ++drawing) {
        FractalInputs inputs;
        inputs.scene.typeKey = drawing % 2 == 0 ? "Fract2" : "Fract12";
        inputs.scene.line = drawing % 2 == 0 ? Line{10, 0, 150, 0} : Line{60, 10, 100, 10};
        inputs.scene.depth = drawing % 5;
        inputs.windowWidth = 170;
        inputs.windowHeight = 130;
        if (drawing % 7 == 3) {
            inputs.scene.view = FractalView{}.ZoomedAbout(2.0, 80.0, 60.0);
        }
        picture.Draw(inputs, image);
        ASSERT_EQ(image, Picture(inputs)) << "drawing " << drawing;
    }
}

// Cantor dust draws every level, each 8 pixels above the one it came from, also where the pieces
// are smaller than a pixel: the bounded picture is the exact one.
TEST(BoundedPictures, CantorDustDrawsEveryLevel) {
    struct Case {
        Line line;
        int width, height, depth;
    };
    for (const Case c : {Case{{0, 0, 500, 0}, 620, 400, 8}, Case{{40, 0, 1240, 0}, 1280, 800, 14},
                         Case{{50, 100, 550, 100}, 620, 400, 12}}) {
        FractalInputs inputs;
        inputs.scene.typeKey = "Fract10";
        inputs.scene.line = c.line;
        inputs.scene.depth = c.depth;
        inputs.windowWidth = c.width;
        inputs.windowHeight = c.height;
        const QImage bounded = Picture(inputs);
        inputs.exact = true;
        EXPECT_EQ(bounded, Picture(inputs)) << c.depth;
    }
}

// Branches of the tree smaller than a pixel grow a crown several times their size. A fine drawing
// follows it until it settles: its picture is within 0.5 % of the exact one's inked pixels (a
// deep depth against the exact drawing six levels past the pixel depth, where it has settled),
// where the plain bounded one misses over a tenth. Drawn in tiles, it is the same picture.
TEST(BoundedPictures, FineTreeKeepsTheCrownOfTheExactDrawing) {
    const auto inputsAt = [](int depth) {
        FractalInputs inputs;
        inputs.scene.typeKey = "Fract12";
        inputs.scene.line = {260, 0, 340, 0}; // figures reach a pixel at depth 14
        inputs.scene.depth = depth;
        inputs.windowWidth = 620;
        inputs.windowHeight = 400;
        inputs.drawLabels = false; // the depths differ
        return inputs;
    };
    const auto differing = [](const QImage& a, const QImage& b) {
        long long count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                count += (qGray(a.pixel(x, y)) < 128) != (qGray(b.pixel(x, y)) < 128) ? 1 : 0;
            }
        }
        return count;
    };
    struct Case {
        int depth, exactDepth;
    };
    for (const Case c : {Case{16, 16}, Case{60, 20}}) {
        FractalInputs exactInputs = inputsAt(c.exactDepth);
        exactInputs.exact = true;
        const QImage exact = Picture(exactInputs);
        long long inked = 0;
        for (int y = 0; y < exact.height(); ++y) {
            for (int x = 0; x < exact.width(); ++x) {
                inked += qGray(exact.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        FractalInputs inputs = inputsAt(c.depth);
        ASSERT_GT(differing(Picture(inputs), exact), inked / 200) << "the case shows no fault";
        inputs.fine = true;
        const QImage fine = Picture(inputs);
        EXPECT_LE(differing(fine, exact), inked / 200) << c.depth;
        QImage tiled;
        FractalPicture::DrawOnce(inputs, tiled);
        EXPECT_EQ(tiled, fine) << c.depth;
    }
}

// A line of length zero lays every figure onto one point: nothing of it can be seen, exact or
// bounded, only the labels.
TEST(BoundedPictures, ZeroLengthLineDrawsOnlyTheLabels) {
    FractalInputs labels;
    labels.scene.line = {100, 100, 100, 100};
    labels.scene.depth = 5;
    labels.windowWidth = 620;
    labels.windowHeight = 400;
    labels.drawFigure = false;
    for (const FillingLine& kind : kFillingLines) {
        labels.scene.typeKey = kind.typeKey;
        const QImage onlyLabels = Picture(labels);
        for (const bool exact : {false, true}) {
            FractalInputs inputs = labels;
            inputs.drawFigure = true;
            inputs.exact = exact;
            EXPECT_EQ(Picture(inputs), onlyLabels) << kind.typeKey << (exact ? " exact" : "");
        }
    }
}

// On an image, small filled figures are set as the pixels their polygons would draw: the
// carpet's cells of a few pixels (the square laid onto each from its parent's grid) and the
// triangle's, gathered with the carpet's cells under a pixel: the picture is the one drawn polygon
// by polygon through the painter's device, pixel for pixel. Lines run every way (a line running
// right to left lays its cells half round, so they are laid one by one: the model with kept cells
// that are not symmetric shows it), on several depths where the figures are 1 to 8 pixels, in the
// window's own view and in a zoomed one drawn in double precision. On horizontal lines the carpet's
// cells are set as blocks of pixels (under a pixel nine grids at a time, of a few pixels as the
// boxes their corners span), also where some of it lies off the canvas.
TEST(BoundedPictures, SmallFiguresSetAsPixelsAreThePolygonsTheyReplace) {
    struct Case {
        Line line;
        int depth;
        double zoom;
    };
    const auto inputsOf = [](const char* typeKey, const Case& c, const CustomModel* model) {
        return ViewedInputs(typeKey, c.line, c.depth, c.zoom, model);
    };
    for (const Case& c : {Case{{0, 0, 1200, 0}, 9, 1.0}, Case{{900, 700, 200, 100}, 8, 1.0},
                          Case{{600, 10, 600, 700}, 9, 2.913}}) {
        const FractalInputs inputs = inputsOf("Fract2", c, nullptr);
        QImage onImage;
        FractalPicture::DrawOnce(inputs, onImage);
        EXPECT_EQ(onImage, Picture(inputs)) << "triangle, depth " << c.depth;
    }
    const Case cases[] = {
        {{240, 0, 1020, 0}, 5, 1.0},      {{240, 0, 1020, 0}, 6, 1.0},
        {{100, 30, 700, 500}, 5, 1.0},    {{900, 700, 200, 100}, 5, 1.0},
        {{600, 10, 600, 700}, 6, 1.0},    {{600, 700, 600, 10}, 5, 1.0},
        {{30, 400, 1200, 390}, 6, 1.0},   {{240, 0, 1020, 0}, 7, 3.7},
        {{100, 30, 700, 500}, 6, 2.913},  {{240, 0, 1020, 0}, 9, 1.0},
        {{100, 30, 700, 500}, 40, 41.7},  {{1020, 400, 240, 400}, 8, 1.0},
        {{-300, 200, 1500, 200}, 8, 1.0}, {{240, 0, 1020, 0}, 9, 1.9},
        {{240, 0, 1020, 0}, 4, 1.0},      {{241, 3, 1013, 3}, 5, 1.0},
        {{0, 0, 500, 0}, 7, 1.0},
    };
    CustomModel lopsided;
    for (const ModelPoint p : {ModelPoint{0, 0, 1}, ModelPoint{100, 0, 1}, ModelPoint{100, 100, 1},
                               ModelPoint{0, 100, 1}, ModelPoint{0, 0, 1}}) {
        lopsided.points.Add(p);
    }
    for (const int flag : {1, 1, 0, 1, 0, 0, 1, 1, 1}) {
        lopsided.flags.Add(flag);
    }
    // Only the corner cells kept: cells under a pixel stand apart, and one whose corners share
    // a pixel draws nothing.
    CustomModel corners = lopsided;
    corners.flags.RemoveAll();
    for (const int flag : {1, 0, 1, 0, 0, 0, 1, 0, 1}) {
        corners.flags.Add(flag);
    }
    const CustomModel* const models[] = {nullptr, &lopsided, &corners};
    for (const Case& c : cases) {
        for (const CustomModel* model : models) {
            const FractalInputs inputs = inputsOf("Fract5", c, model);
            QImage onImage;
            FractalPicture::DrawOnce(inputs, onImage);
            const QImage throughPainter = Picture(inputs);
            EXPECT_EQ(DifferingPixels(onImage, throughPainter), 0)
                << c.line.startX << "," << c.line.startY << " " << c.line.endX << "," << c.line.endY
                << " depth " << c.depth << " zoom " << c.zoom
                << (model == &lopsided  ? " lopsided"
                    : model == &corners ? " corners"
                                        : "");
        }
    }
}

// On an image the Sierpinski curve's sub-curves of a few pixels, with all that grows on them,
// are laid in one loop that asks the budget once: the picture, its deepest level and whether it
// was cut short are those of the painter's device, which lays them one step at a time. Lines run
// every way and partly off the canvas, at depths where the drawing level is under a pixel and
// where it is a pixel or two, in the window's own view and zoomed in double precision; models
// with a cut sub-curve, with points off the base, and with five points or a weight that is not
// 1 (laid one step at a time on both devices).
TEST(BoundedPictures, SmallSubCurvesLaidInOneLoopAreThoseLaidStepByStep) {
    struct Case {
        Line line;
        int depth;
        double zoom;
    };
    const Case cases[] = {
        {{40, 0, 1240, 0}, 11, 1.0},      {{40, 0, 1240, 0}, 10, 1.0},
        {{40, 0, 1240, 0}, 14, 1.0},      {{1240, 500, 40, 500}, 10, 1.0},
        {{600, 10, 600, 780}, 9, 1.0},    {{600, 780, 600, 10}, 10, 1.0},
        {{100, 30, 900, 700}, 10, 1.0},   {{-700, 100, 1900, 300}, 12, 1.0},
        {{40, 0, 1240, 0}, 16, 7.3},      {{100, 30, 900, 700}, 40, 1e6},
        {{1000, 700, 300, 20}, 9, 2.913}, {{0, 0, 0, 0}, 12, 1.0},
    };
    const CustomModel cut =
        ModelOf({{0, 0, 1}, {25, 43.3f, 1}, {75, 43.3f, 1}, {100, 0, 1}}, {1, 0, 1});
    const CustomModel lifted =
        ModelOf({{0, 0, 1}, {20, 30, 1}, {70, 55.5f, 1}, {100, 0, 1}}, {1, 1, 1});
    const CustomModel fivePoints =
        ModelOf({{0, 0, 1}, {25, 43.3f, 1}, {75, 43.3f, 1}, {100, 0, 1}, {50, 20, 1}}, {1, 1, 1});
    const CustomModel heavy =
        ModelOf({{0, 0, 1}, {25, 43.3f, 1.25f}, {75, 43.3f, 1}, {100, 0, 1}}, {1, 1, 1});
    const CustomModel* const models[] = {nullptr, &cut, &lifted, &fivePoints, &heavy};
    for (const Case& c : cases) {
        for (const CustomModel* const& model : models) {
            // A weight that is not 1 moves points by a multiple of the line's start, so nothing of
            // such a model can be skipped as unseen: a zoomed view of it takes the whole budget.
            if (model == &heavy && c.zoom != 1.0) {
                continue;
            }
            const FractalInputs inputs = ViewedInputs("Fract7", c.line, c.depth, c.zoom, model);
            QImage onImage;
            const FractalDrawn laidAtOnce = FractalPicture::DrawOnce(inputs, onImage);
            FractalDrawn stepByStep;
            const QImage throughPainter = Picture(inputs, &stepByStep);
            const std::string what =
                std::to_string(c.line.startX) + "," + std::to_string(c.line.startY) + " " +
                std::to_string(c.line.endX) + "," + std::to_string(c.line.endY) + " depth " +
                std::to_string(c.depth) + " zoom " + std::to_string(c.zoom) + " model " +
                std::to_string(&model - models);
            EXPECT_EQ(laidAtOnce.deepestLevel, stepByStep.deepestLevel) << what;
            // Each tile has a budget of its own: only a drawing that is not cut short is the
            // same in tiles.
            EXPECT_FALSE(stepByStep.budgetReached) << what;
            EXPECT_FALSE(laidAtOnce.budgetReached) << what;
            EXPECT_EQ(DifferingPixels(onImage, throughPainter), 0) << what;
        }
    }
}

// Smooth edges are drawn on a finer picture kept between drawings and left clear by each: a
// drawing after another is the one a thread that drew nothing before makes.
TEST(BoundedPictures, SmoothDrawingsOneAfterAnotherAreEachTheirOwn) {
    FractalInputs first = FillingInputs(kFillingLines[7], 12, false); // the tree
    first.scene.colours.smooth = true;
    FractalInputs second = FillingInputs(kFillingLines[3], 6, false); // the Koch curve
    second.scene.colours = {ColourMode::ByPath, Palette::Plasma, RGB(255, 255, 255), true};
    QImage image;
    FractalPicture::DrawOnce(first, image);
    FractalPicture::DrawOnce(second, image);
    QImage fresh;
    std::thread([&] { FractalPicture::DrawOnce(second, fresh); }).join();
    EXPECT_EQ(image, fresh);
}

// The grid generator's default (3 x 3, the middle cut) is the box fractal, and counts its depth
// as the box fractal does: the same pixels at every depth, bounded and exact, on the pane's line.
// On other lines the box fractal's corners are rounded to single precision, as it always drew
// them, and the grid's are not: where the cells come to about a pixel, a few pixels in a
// thousand fall the other way.
TEST(Pictures, DefaultGridIsTheBoxFractalAtEveryDepth) {
    for (const Line line : {Line{0, 0, 500, 0}, Line{100, 50, 400, 50}}) {
        const bool pane = line.startX == 0;
        for (int depth = 0; depth <= 7; ++depth) {
            for (const bool exact : {false, true}) {
                if (exact && depth > 5) {
                    continue; // 8^6 cells drawn one by one
                }
                QImage pictures[2];
                for (int k = 0; k < 2; ++k) {
                    FractalScene scene;
                    scene.typeKey = k == 0 ? "Fract5" : "Fract14";
                    scene.line = line;
                    scene.depth = depth;
                    FractalInputs inputs = WindowInputs(scene, 620, 400);
                    inputs.exact = exact;
                    FractalPicture::DrawOnce(inputs, pictures[k]);
                }
                long long differ = 0;
                for (int y = 0; y < pictures[0].height(); ++y) {
                    for (int x = 0; x < pictures[0].width(); ++x) {
                        differ += pictures[0].pixel(x, y) != pictures[1].pixel(x, y) ? 1 : 0;
                    }
                }
                EXPECT_LE(differ, pane ? 0 : 300 * 300 / 500)
                    << "depth " << depth << (exact ? " exact" : "") << " on " << line.startX << ","
                    << line.startY;
            }
        }
    }
}
