// The gallery's figures against their known constructions.
#include "document/gallery.h"
#include "exact_canvas.h"
#include "fit_check.h"
#include "fractals/draw_fractal.h"
#include "fractals/figure_measures.h"
#include "fractals/grid_generator.h"
#include "fractals/kinds.h"
#include "fractals/line_generator.h"
#include "platform/vector_ops.h"
#include "recording_dc.h"
#include "render/fractal_picture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

// The generator of a gallery figure, drawing exactly in doubles onto a device whose y runs up
// from 1000 at the device's top, the canvas offsets 0.
void LoadFigure(LineGeneratorFractal& generator, const char* name) {
    const std::optional<FractalDocument> figure = GalleryDocument(name);
    ASSERT_TRUE(figure.has_value()) << name;
    ASSERT_NE(figure->scene.model, nullptr) << name;
    generator.points.Copy(figure->scene.model->points);
    generator.flags.Copy(figure->scene.model->flags);
    DrawExactlyOnCanvas(generator);
}

// The lines the figure draws exactly at the depth on the line (x1, y)-(x2, y).
std::vector<DrawCall> FigureLines(const char* name, double x1, double y, double x2, int depth) {
    LineGeneratorFractal generator;
    LoadFigure(generator, name);
    RecordingDC dc;
    generator.Draw(&dc, x1, y, x2, y, 0, depth);
    return dc.Only(DrawCall::Line);
}

using Point = std::pair<long, long>;
using Edge = std::pair<Point, Point>;

// A drawn line's ends in canvas units, snapped to the nearest multiple of `unit`, as an edge
// that does not say which way it runs.
Edge Snapped(const DrawCall& line, double unit) {
    const auto snap = [unit](CPoint p) {
        return Point{std::lround(p.x / unit), std::lround((1000.0 - p.y) / unit)};
    };
    const Point a = snap(line.points[0]);
    const Point b = snap(line.points[1]);
    return a < b ? Edge{a, b} : Edge{b, a};
}

} // namespace

// Every figure of the gallery is a window document of a kind that draws it.
TEST(Gallery, EveryFigureIsADocumentThatDraws) {
    ASSERT_GE(GalleryFigures().size(), 10u);
    for (const GalleryFigure& figure : GalleryFigures()) {
        const DocumentRead read = ReadDocument(QByteArray(figure.document));
        ASSERT_TRUE(read.document.has_value()) << figure.name << ": " << read.error.toStdString();
        EXPECT_EQ(read.document->holder, FractalDocument::Holder::Window) << figure.name;
        FractalInputs inputs;
        inputs.scene = read.document->scene;
        inputs.scene.depth = 2;
        inputs.windowWidth = 620;
        inputs.windowHeight = 400;
        inputs.exact = true;
        inputs.drawLabels = false;
        RecordingDC dc;
        EXPECT_TRUE(DrawFractal(dc, inputs).kindKnown) << figure.name;
        EXPECT_GE(dc.Counts().segments + dc.Counts().polygons, 8) << figure.name;
    }
}

// The Heighway dragon is the paper-folding curve: its n-th turn is to the right where n over its
// largest power of two leaves 1 modulo 4, to the left otherwise. At depth 7 on a line of 256 its
// 256 segments of 16 are the path that starts along the line and turns so.
TEST(Gallery, TheDragonFoldsAsPaperDoes) {
    const std::vector<DrawCall> lines = FigureLines("heighway-dragon", 0, 0, 256, 7);
    ASSERT_EQ(lines.size(), 256u);
    std::set<Edge> drawn;
    for (const DrawCall& line : lines) {
        drawn.insert(Snapped(line, 16));
    }
    std::set<Edge> folded;
    Point at{0, 0};
    int dx = 1, dy = 0;
    for (long n = 1; n <= 256; ++n) {
        const Point next{at.first + dx, at.second + dy};
        folded.insert(at < next ? Edge{at, next} : Edge{next, at});
        at = next;
        const bool right = (n / (n & -n)) % 4 == 1;
        std::tie(dx, dy) = right ? std::pair{dy, -dx} : std::pair{-dy, dx};
    }
    EXPECT_EQ(drawn, folded);
}

// The Peano curve runs along one diagonal of every cell of its square, each cell once: at depth
// 1 on a line of 243, the 81 segments' middles are the middles of the 9 x 9 cells of the square
// whose diagonal the line is.
TEST(Gallery, PeanoVisitsEveryCellOfTheGridOnce) {
    const std::vector<DrawCall> lines = FigureLines("peano", 0, 300, 243, 1);
    ASSERT_EQ(lines.size(), 81u);
    std::set<Point> cells;
    for (const DrawCall& line : lines) {
        const double mx = (line.points[0].x + line.points[1].x) / 2.0;
        const double my = 1000.0 - 300.0 - (line.points[0].y + line.points[1].y) / 2.0;
        // Along the square's sides: u = x + y and v = x - y, each 0 to 243 in cells of 27.
        const double u = (mx + my) / 27.0 - 0.5;
        const double v = (mx - my) / 27.0 - 0.5;
        const Point cell{std::lround(u), std::lround(v)};
        EXPECT_NEAR(u, static_cast<double>(cell.first), 0.1) << mx << ", " << my;
        EXPECT_NEAR(v, static_cast<double>(cell.second), 0.1) << mx << ", " << my;
        EXPECT_TRUE(cell.first >= 0 && cell.first < 9 && cell.second >= 0 && cell.second < 9);
        cells.insert(cell);
    }
    EXPECT_EQ(cells.size(), 81u);
}

// Past the depth where its pieces reach a pixel, each figure's bounded picture is its exact one
// within 0.5 % of the exact one's inked pixels, on twice its own line in a 1280 x 800 window.
TEST(Gallery, BoundedFiguresAreTheExactOnes) {
    for (const GalleryFigure& figure : GalleryFigures()) {
        const std::optional<FractalDocument> read = GalleryDocument(figure.name);
        ASSERT_TRUE(read.has_value());
        FractalInputs inputs;
        inputs.scene = read->scene;
        const Line& own = inputs.scene.line;
        inputs.scene.line = {own.startX * 2, own.startY * 2, own.endX * 2, own.endY * 2};
        inputs.windowWidth = 1280;
        inputs.windowHeight = 800;
        // The depth where the longest replaced piece, laid level after level, is under a pixel.
        const CustomModel& model = *inputs.scene.model;
        double ratio = 0.0;
        int replaced = 0;
        if (inputs.scene.typeKey == "Fract14") {
            const GridModel grid = GridModel::Of(model.flags);
            ratio = 1.0 / std::min(grid.columns, grid.rows);
            for (int k = 2; k < model.flags.GetSize(); ++k) {
                replaced += model.flags[k];
            }
        }
        for (int i = 0; inputs.scene.typeKey == "Fract13" && i + 1 < model.points.GetSize(); ++i) {
            if (SegmentState::Of(model.flags[i]).kind == SegmentState::Kind::Replaced) {
                ++replaced;
                ratio = std::max(ratio, std::hypot(model.points[i + 1].x - model.points[i].x,
                                                   model.points[i + 1].y - model.points[i].y) /
                                            100.0);
            }
        }
        const double length = std::hypot(inputs.scene.line.endX - inputs.scene.line.startX,
                                         inputs.scene.line.endY - inputs.scene.line.startY);
        int depth = static_cast<int>(std::ceil(std::log(length) / -std::log(ratio)));
        while (depth > 0 && std::pow(replaced, depth + 1) > 4.0e6) {
            --depth; // kept within what an exact drawing does in a test's time
        }
        inputs.scene.depth = depth;
        QImage exact;
        QImage bounded;
        inputs.exact = true;
        FractalPicture::DrawOnce(inputs, exact);
        inputs.exact = false;
        FractalPicture::DrawOnce(inputs, bounded);
        ASSERT_EQ(exact.size(), bounded.size());
        long long differing = 0;
        long long inked = 0;
        for (int y = 0; y < exact.height(); ++y) {
            for (int x = 0; x < exact.width(); ++x) {
                differing += exact.pixel(x, y) != bounded.pixel(x, y) ? 1 : 0;
                inked += qGray(exact.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 2000) << figure.name;
        EXPECT_LE(differing, inked / 200)
            << figure.name << " at depth " << depth << ": " << differing << " of " << inked;
    }
}

// Points left of the device or above it truncate towards zero, into column or row 0; pieces
// that cross those edges are drawn as the exact picture draws them there, pixel for pixel.
TEST(Gallery, PiecesAcrossTheLeftAndTopEdgesInkTheirPixelsThere) {
    const std::optional<FractalDocument> read = GalleryDocument("heighway-dragon");
    ASSERT_TRUE(read.has_value());
    FractalInputs inputs;
    inputs.scene = read->scene;
    inputs.windowWidth = 400;
    inputs.windowHeight = 300;
    // The dragon's own line moved so that the curve crosses x = 0 and the top; at depth 16 its
    // edges are under a pixel and none of its pieces settles.
    inputs.scene.line = {-120, 260, 180, 260};
    inputs.scene.depth = 16;
    QImage exact;
    QImage bounded;
    inputs.exact = true;
    FractalPicture::DrawOnce(inputs, exact);
    inputs.exact = false;
    FractalPicture::DrawOnce(inputs, bounded);
    ASSERT_EQ(exact.size(), bounded.size());
    int inkedOnEdges = 0;
    int differingOnEdges = 0;
    for (int x = 0; x < exact.width(); ++x) {
        inkedOnEdges += qGray(exact.pixel(x, 0)) < 128 ? 1 : 0;
        differingOnEdges += exact.pixel(x, 0) != bounded.pixel(x, 0) ? 1 : 0;
    }
    for (int y = 1; y < exact.height(); ++y) {
        inkedOnEdges += qGray(exact.pixel(0, y)) < 128 ? 1 : 0;
        differingOnEdges += exact.pixel(0, y) != bounded.pixel(0, y) ? 1 : 0;
    }
    EXPECT_GT(inkedOnEdges, 40);
    EXPECT_LE(differingOnEdges, 1) << "of " << inkedOnEdges << " inked on the edges";
}

// The figures' points laid eight at a time, skipping the eights where none draws or storing
// them all, or the fastest of the two as a drawing finds it, set the pixels laid four at a time
// do: on twice the figures' own lines, below the pixel depth and settled, zoomed in about a point
// (in doubles), and coloured along the path.
TEST(Gallery, FiguresLaidEightPointsAtATimeAreTheFourAtATimeOnes) {
    if (!vec8::HasEight()) {
        GTEST_SKIP() << "this processor has no AVX2";
    }
    using Laying = FloatLaying;
    const auto drawn = [](FractalInputs inputs, Laying laying) {
        inputs.laying = laying;
        QImage image;
        FractalPicture::DrawOnce(inputs, image);
        return image;
    };
    int compared = 0;
    for (const GalleryFigure& figure : GalleryFigures()) {
        const std::optional<FractalDocument> read = GalleryDocument(figure.name);
        ASSERT_TRUE(read.has_value()) << figure.name;
        if (read->scene.typeKey != "Fract13") {
            continue;
        }
        FractalInputs inputs;
        inputs.scene = read->scene;
        const Line& own = read->scene.line;
        inputs.scene.line = {own.startX * 2, own.startY * 2, own.endX * 2, own.endY * 2};
        inputs.windowWidth = 1280;
        inputs.windowHeight = 800;
        FractalInputs zoomed = inputs;
        zoomed.scene.depth = read->scene.depth + 6;
        // Eight times closer about the line's start, where every curve starts, which stays
        // where it is.
        const double startX = inputs.scene.line.startX;
        const double startY = inputs.scene.line.startY;
        zoomed.scene.view = {8.0, startX * (1.0 - 8.0), startY * (1.0 - 8.0)};
        FractalInputs coloured = inputs;
        coloured.scene.depth = 40;
        coloured.scene.colours.mode = ColourMode::ByPath;
        inputs.scene.depth = 40;
        FractalInputs shallow = inputs;
        shallow.scene.depth = read->scene.depth + 2;
        for (const FractalInputs& c : {shallow, inputs, zoomed, coloured}) {
            const QImage byFours = drawn(c, Laying::ByFours);
            int inked = 0;
            for (int y = 0; y < byFours.height(); ++y) {
                for (int x = 0; x < byFours.width(); ++x) {
                    inked += qGray(byFours.pixel(x, y)) < 200 ? 1 : 0;
                }
            }
            EXPECT_GT(inked, 500) << figure.name << " at depth " << c.scene.depth;
            for (const Laying eights :
                 {Laying::ByEightsSkipping, Laying::ByEightsStoring, Laying::Fastest}) {
                EXPECT_TRUE(drawn(c, eights) == byFours)
                    << figure.name << " at depth " << c.scene.depth << ", zoom "
                    << c.scene.view.zoom << ", way " << static_cast<int>(eights);
            }
            ++compared;
        }
    }
    EXPECT_GE(compared, 4 * 8);
}

// Each figure whose pieces do not overlap, measured where its deepest pieces are under 1/1000 of
// the line: the boxes counted give its similarity dimension within 1 %, on a straight line.
// Four are not held to it. The Heighway dragon and the terdragon fill an area whose edge is
// fractal, and the boxes along it keep the count's slope under 2 far below 1/1000 (1.90 and
// 1.96); the quadratic Koch curve touches itself at corners at every scale and nears its 1.465
// as slowly (1.44); the Minkowski sausage lies on the lattice of its line, and its count swings
// by 2-3 % with the grid's placement (1.46 against 1.50).
TEST(Gallery, BoxesCountedGiveTheSimilarityDimension) {
    struct Case {
        const char* name;
        int depth;
    };
    for (const Case& c : {Case{"sierpinski-arrowhead", 9}, Case{"peano", 6}, Case{"gosper", 7},
                          Case{"cesaro", 5}, Case{"vicsek", 8}, Case{"cantor-square", 9},
                          Case{"right-sierpinski", 10}, Case{"koch-tents", 8}}) {
        const std::optional<FractalDocument> read = GalleryDocument(c.name);
        ASSERT_TRUE(read.has_value()) << c.name;
        FractalScene scene = read->scene;
        scene.depth = c.depth;
        const FigureMeasures measures = MeasureFigure(scene, 0.0);
        ASSERT_FALSE(measures.levels.empty()) << c.name;
        EXPECT_LT(measures.levels.back().largestScale, 1e-3) << c.name;
        ASSERT_TRUE(measures.similarity.value.has_value()) << c.name;
        ASSERT_TRUE(measures.box.value.has_value()) << c.name << ": " << measures.box.reason;
        EXPECT_NEAR(*measures.box.value, *measures.similarity.value,
                    0.01 * *measures.similarity.value)
            << c.name;
        EXPECT_GE(measures.box.r2, 0.999) << c.name;
    }
}

// The work budget belongs to the picture, not to the threads that draw it: every kind and
// gallery figure on a line that fills a 1280 x 800 window, at the depths past its pixels, is
// drawn whole at the default budget on one thread as on two or eight, with the same pixels; and
// with a budget too small for it, it is cut short on each of them.
TEST(Gallery, PicturesAreCutShortOrNotAlikeOnAnyNumberOfThreads) {
    std::vector<std::pair<std::string, FractalScene>> scenes;
    for (const GalleryFigure& figure : GalleryFigures()) {
        const std::optional<FractalDocument> read = GalleryDocument(figure.name);
        ASSERT_TRUE(read.has_value()) << figure.name;
        FractalScene scene = read->scene;
        const Line& own = scene.line;
        scene.line = {own.startX * 2, own.startY * 2, own.endX * 2, own.endY * 2};
        scenes.emplace_back(figure.name, scene);
    }
    for (const FractalKind& kind : FractalKinds()) {
        FractalScene scene;
        scene.typeKey = std::string(kind.typeKey);
        const Line& own = kind.canvasLine;
        scene.line = {own.startX * 2, own.startY * 2, own.endX * 2, own.endY * 2};
        scenes.emplace_back(scene.typeKey, scene);
    }
    // The heavy one that cut short pictures drawn on one core.
    ASSERT_TRUE(GalleryDocument("heighway-dragon").has_value());
    FractalScene dragon = GalleryDocument("heighway-dragon")->scene;
    dragon.line = {340, 250, 940, 250};
    scenes.emplace_back("heighway-dragon on the benchmarks' line", dragon);

    for (auto& [name, scene] : scenes) {
        for (const int depth : {30, 60}) {
            FractalInputs inputs;
            inputs.scene = scene;
            inputs.scene.depth = depth;
            inputs.windowWidth = 1280;
            inputs.windowHeight = 800;
            QImage one;
            const FractalDrawn drawnOnOne = FractalPicture::DrawOnce(inputs, one, 1);
            EXPECT_FALSE(drawnOnOne.budgetReached) << name << " at depth " << depth;
            if (depth != 60) {
                continue;
            }
            for (const int threads : {2, 8}) {
                QImage many;
                const FractalDrawn drawn = FractalPicture::DrawOnce(inputs, many, threads);
                EXPECT_FALSE(drawn.budgetReached) << name << " on " << threads << " threads";
                EXPECT_TRUE(many == one) << name << " on " << threads << " threads";
            }
            // Fifty steps and primitives are too few for any of them at this depth,
            // however many threads share the picture out.
            inputs.workBudget = 50;
            for (const int threads : {1, 2, 8}) {
                QImage cut;
                EXPECT_TRUE(FractalPicture::DrawOnce(inputs, cut, threads).budgetReached)
                    << name << " on " << threads << " threads, budget " << inputs.workBudget;
            }
        }
    }
}

// View > Fit on every figure of the gallery, at its own depth and deeper: the whole figure in
// the window, however far its line leaves it out.
TEST(Gallery, FitShowsEveryFigureWhole) {
    for (const GalleryFigure& figure : GalleryFigures()) {
        const std::optional<FractalDocument> document = GalleryDocument(figure.name);
        ASSERT_TRUE(document.has_value()) << figure.name;
        for (const int deeper : {0, 4}) {
            FractalScene scene = document->scene;
            scene.depth += deeper;
            scene.line = {0, 0, 500, 0};
            ExpectFitsTheWindow(WindowInputs(scene, 620, 400),
                                std::string(figure.name) + " +" + std::to_string(deeper));
        }
    }
}
