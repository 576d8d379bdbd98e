#include "cli/progress_line.h"
#include "cli/render_options.h"
#include "viewed_pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>

namespace {

struct RenderRun {
    int exitCode = -1;
    QString out;
    QString err;
};

RenderRun Render(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(TORVELIN_RENDER_PATH), args);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

struct BadInput {
    const char* name;
    QStringList args;
    const char* says; // a phrase the one error line must contain
};

class RenderRejects : public ::testing::TestWithParam<BadInput> {};

} // namespace

TEST_P(RenderRejects, WithStatusTwoAndOneLineAndNoFile) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.png"));
    QStringList args = GetParam().args;
    // A document of another kind, for a morph into it.
    const QString model = dir.filePath(QStringLiteral("model.torvelin"));
    {
        QFile file(model);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"format\": \"torvelin\", \"version\": 1, \"holder\": \"window\", "
                   "\"kind\": \"Fract2\", \"depth\": 2, \"line\": [0, 0, 100, 0]}");
    }
    args.replaceInStrings(QStringLiteral("MODEL"), model);
    args.replaceInStrings(QStringLiteral("TARGET"), target);
    const RenderRun run = Render(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QLatin1String(GetParam().says))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // the model
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RenderRejects,
    ::testing::Values(
        BadInput{"UnknownKind", {"--kind", "Fract3", "-o", "TARGET"}, "valid kinds: Fract2"},
        BadInput{"NoKind", {"-o", "TARGET"}, "no kind given"},
        BadInput{"MeasureWithoutKind", {"--measure"}, "no kind given"},
        BadInput{"MeasureOfBadDepth", {"--kind", "Fract8", "--depth", "-1", "--measure"}, "depth"},
        BadInput{"MalformedDepth",
                 {"--kind", "Fract2", "--depth", "2x", "-o", "TARGET"},
                 "malformed depth"},
        BadInput{"DepthBeyondInt",
                 {"--kind", "Fract2", "--depth", "99999999999", "-o", "TARGET"},
                 "out of range; expected 0 to 2000"},
        BadInput{"NegativeDepth",
                 {"--kind", "Fract2", "--depth", "-1", "-o", "TARGET"},
                 "out of range; expected 0 to 2000"},
        BadInput{"DepthBeyondTheLevelLimit",
                 {"--kind", "Fract2", "--depth", "2001", "-o", "TARGET"},
                 "out of range; expected 0 to 2000"},
        BadInput{
            "ShortLine", {"--kind", "Fract2", "--line", "0,0,500", "-o", "TARGET"}, "X1,Y1,X2,Y2"},
        BadInput{
            "ZeroSize", {"--kind", "Fract2", "--size", "0x400", "-o", "TARGET"}, "1 to 200000"},
        BadInput{"HugeSize",
                 {"--kind", "Fract2", "--size", "200001x400", "-o", "TARGET"},
                 "1 to 200000"},
        BadInput{"HugePdf",
                 {"--kind", "Fract2", "--size", "20000x400", "-o", "TARGET.pdf"},
                 "at most 16384 points"},
        BadInput{
            "RegionBeyondThePicture",
            {"--kind", "Fract2", "--size", "800x600", "--region", "700,0,200,10", "-o", "TARGET"},
            "within the 800x600 picture X must be 0 to 799, Y 0 to 599, W 1 to the width "
            "less X"},
        BadInput{"RegionEmpty",
                 {"--kind", "Fract2", "--region", "0,0,0,10", "-o", "TARGET"},
                 "is out of range"},
        BadInput{"RegionNegative",
                 {"--kind", "Fract2", "--region", "-1,0,10,10", "-o", "TARGET"},
                 "is out of range"},
        BadInput{"MalformedRegion",
                 {"--kind", "Fract2", "--region", "0,0,10", "-o", "TARGET"},
                 "expected X,Y,W,H"},
        BadInput{"FilmWithoutAnimation", {"--kind", "Fract2", "-o", "TARGET.gif"}, "--animate"},
        BadInput{"SecondsWithoutAnimation",
                 {"--kind", "Fract2", "--seconds", "3", "-o", "TARGET"},
                 "a film needs --animate"},
        BadInput{"MalformedGrowth",
                 {"--kind", "Fract2", "--animate", "grow:3", "-o", "TARGET.gif"},
                 "expected grow:FIRST:LAST"},
        BadInput{"UnknownAnimation",
                 {"--kind", "Fract2", "--animate", "spin:3", "-o", "TARGET.gif"},
                 "grow:FIRST:LAST, zoom:Z,X,Y or morph:FILE"},
        BadInput{"FlightTooFar",
                 {"--kind", "Fract9", "--animate", "zoom:1e13,300,30", "-o", "TARGET.mp4"},
                 "expected 1 to 1e12"},
        BadInput{"NoFramesASecond",
                 {"--kind", "Fract2", "--animate", "grow:0:3", "--fps", "0", "-o", "TARGET.gif"},
                 "expected 1 to 60"},
        BadInput{
            "FilmTooLong",
            {"--kind", "Fract2", "--animate", "grow:0:3", "--seconds", "601", "-o", "TARGET.gif"},
            "0.1 to 600 seconds"},
        BadInput{
            "OddMp4",
            {"--kind", "Fract2", "--animate", "grow:0:3", "--size", "321x240", "-o", "TARGET.mp4"},
            "even widths and heights"},
        BadInput{"FilmAsSvg",
                 {"--kind", "Fract2", "--animate", "grow:0:3", "-o", "TARGET.svg"},
                 "give -o FILE.gif, .webm, .mp4 or .png"},
        BadInput{"MorphOfAnotherKind",
                 {"--kind", "Fract9", "--animate", "morph:MODEL", "-o", "TARGET.gif"},
                 "is of Fract2, not of Fract9"},
        BadInput{"RegionOfAnSvg",
                 {"--kind", "Fract2", "--region", "0,0,10,10", "-o", "TARGET.svg"},
                 "with -o FILE.png"},
        BadInput{"MalformedSize",
                 {"--kind", "Fract2", "--size", "620*400", "-o", "TARGET"},
                 "expected WxH"},
        BadInput{"NegativeBudget",
                 {"--kind", "Fract2", "--budget", "-5", "-o", "TARGET"},
                 "out of range; expected 1 to"},
        BadInput{"MalformedBudget",
                 {"--kind", "Fract2", "--budget", "lots", "-o", "TARGET"},
                 "malformed budget"},
        BadInput{"MalformedZoom",
                 {"--kind", "Fract2", "--zoom", "2,3", "-o", "TARGET"},
                 "expected ZOOM,X,Y"},
        BadInput{"ZoomNotANumber",
                 {"--kind", "Fract2", "--zoom", "2,3,y", "-o", "TARGET"},
                 "expected ZOOM,X,Y"},
        BadInput{"ZoomTooDeep",
                 {"--kind", "Fract2", "--zoom", "1e14,0,0", "-o", "TARGET"},
                 "0.001 to 1e13"},
        BadInput{"ZoomNegative",
                 {"--kind", "Fract2", "--zoom", "-2,0,0", "-o", "TARGET"},
                 "0.001 to 1e13"},
        BadInput{"RepeatNone",
                 {"--kind", "Fract2", "--stats", "--repeat", "0"},
                 "out of range; expected 1 to 1000"},
        BadInput{"MalformedRepeat",
                 {"--kind", "Fract2", "--stats", "--repeat", "2.5"},
                 "malformed repeat count"},
        BadInput{"RepeatWithAFile",
                 {"--kind", "Fract2", "--stats", "--repeat", "3", "-o", "TARGET"},
                 "without -o"},
        BadInput{"RepeatWithoutStats",
                 {"--kind", "Fract2", "--repeat", "3", "-o", "TARGET"},
                 "with --stats"},
        BadInput{"UnknownEnding", {"--kind", "Fract2", "-o", "TARGET.bmp"}, ".png, .svg, .pdf"},
        BadInput{"UnknownOption", {"--kind", "Fract2", "--color", "path"}, "unknown option"},
        BadInput{"SingleDashWord", {"-kind", "Fract2", "-o", "TARGET"}, "unknown option '-kind'"},
        BadInput{"ValueMissingAtTheEnd", {"--kind", "Fract2", "-o"}, "option -o needs a value"},
        BadInput{"ValueForASwitch",
                 {"--kind", "Fract2", "--exact=1", "-o", "TARGET"},
                 "option --exact takes no value"},
        BadInput{"UnknownColourMode",
                 {"--kind", "Fract2", "--colour", "red", "-o", "TARGET"},
                 "expected black, level, piece or path"},
        BadInput{"UnknownPalette",
                 {"--kind", "Fract2", "--colour", "path:jet", "-o", "TARGET"},
                 "viridis, magma, plasma, cividis, greys, rainbow"},
        BadInput{"MalformedBackground",
                 {"--kind", "Fract2", "--background", "fffff", "-o", "TARGET"},
                 "expected RRGGBB"},
        BadInput{"BackgroundNotHex",
                 {"--kind", "Fract2", "--background", "ggffff", "-o", "TARGET"},
                 "expected RRGGBB"},
        BadInput{"MissingValue", {"--kind"}, "needs a value"},
        BadInput{"NothingToDo", {"--kind", "Fract2"}, "nothing to do"},
        BadInput{"UnknownPreset",
                 {"--preset", "koch-flake", "--stats"},
                 "unknown preset 'koch-flake'; the presets are: bedford-mcmullen, cantor-square"},
        BadInput{"PresetAndModel",
                 {"--preset", "peano", "--model", "x.torvelin", "--stats"},
                 "not both"},
        BadInput{"UnwritablePath",
                 {"--kind", "Fract2", "-o", "TARGET/no/such/dir/x.png"},
                 "cannot write"}),
    [](const auto& info) { return std::string(info.param.name); });

// A drawing that needs more than its budget is not the picture asked for: status 3, one line
// that says so, and no file, exact or bounded.
TEST(Render, DrawingCutShortByItsBudgetWritesNothing) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("carpet.png"));
    for (const char* exactness : {"--exact", "--stats"}) {
        const RenderRun run = Render(
            {"--kind", "Fract5", "--depth", "30", exactness, "--budget", "20000", "-o", target});
        EXPECT_EQ(run.exitCode, 3) << exactness;
        EXPECT_TRUE(run.err.contains(QLatin1String("cut short"))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(target)) << exactness;
    }
    // Asked for its counts alone, once or timed several times, it prints none.
    for (const char* times : {"1", "3"}) {
        const RenderRun counted = Render({"--kind", "Fract5", "--depth", "30", "--stats",
                                          "--budget", "20000", "--repeat", times});
        EXPECT_EQ(counted.exitCode, 3) << times;
        EXPECT_TRUE(counted.out.isEmpty()) << counted.out.toStdString();
    }
    // Within its budget the same drawing is written.
    const RenderRun run = Render({"--kind", "Fract5", "--depth", "3", "--exact", "-o", target});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(target));
}

// A poster drawn in bands has a budget that grows with its pixels: the default budget for each
// band's worth of rows, which the bands share. The dragon at depth 30 on a picture four bands
// tall is written, as each of its bands fits the default budget.
TEST(Render, PostersInBandsHaveTheBudgetOfTheirBands) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("dragon.png"));
    const RenderRun run = Render({"--preset", "heighway-dragon", "--depth", "30", "--size",
                                  "2000x16384", "--quiet", "-o", target});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(target));
}

TEST(Render, HelpPrintsTheUsage) {
    const RenderRun run = Render({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QLatin1String("Usage: torvelin-render --kind KIND")));
}

TEST(Render, StatsCountPolygonsSegmentsAndTexts) {
    // Drawn several times to be timed, the picture is counted as once.
    for (const char* times : {"1", "4"}) {
        const RenderRun run = Render({"--kind", "Sierpinski(Odjsecanje)", "--depth", "3", "--size",
                                      "2000x2000", "--stats", "--repeat", times});
        EXPECT_EQ(run.exitCode, 0) << times;
        EXPECT_TRUE(run.out.startsWith(QLatin1String("polygons=27 segments=0 texts=3 ms=")))
            << run.out.toStdString();
        EXPECT_EQ(run.out.count(QLatin1Char('\n')), 1) << run.out.toStdString();
    }
}

TEST(Render, DepthZeroTrianglePngHasItsBaseWhereTheWindowPutsIt) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("triangle.png"));
    const RenderRun run =
        Render({"--kind", "Fract2", "--depth", "0", "--line", "0,0,500,0", "-o", target});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(target);
    ASSERT_EQ(image.size(), QSize(620, 400));
    const auto black = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    for (int x = 10; x <= 510; x += 50) {
        EXPECT_TRUE(black(x, 380)) << x;
    }
    EXPECT_TRUE(black(510, 380));
    EXPECT_FALSE(black(511, 380));
    EXPECT_FALSE(black(9, 380));
    EXPECT_FALSE(black(260, 381));
    EXPECT_TRUE(black(260, 200)); // inside the triangle
    EXPECT_FALSE(black(600, 200));
}

TEST(Render, SvgAndPdfAreWrittenByTheirEndings) {
    QTemporaryDir dir;
    for (const auto& [name, head] : {std::pair{"f.svg", "<?xml"}, std::pair{"f.PDF", "%PDF"}}) {
        const QString target = dir.filePath(QLatin1String(name));
        const RenderRun run = Render({"--kind", "Fract5", "--depth", "1", "-o", target});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(16).startsWith(head)) << name;
    }
}

// Without --line each kind draws on its own line, where its figure fills the canvas: ink reaches
// into every quarter of the canvas and stops short of its edges.
TEST(Render, EveryKindFillsTheCanvasOnItsOwnLine) {
    QTemporaryDir dir;
    for (const char* kind : {"Fract2", "Fract5", "Fract7", "Fract8", "Fract9", "Fract10", "Fract11",
                             "Fract12", "Fract13", "Fract14"}) {
        const QString target = dir.filePath(QLatin1String(kind) + QLatin1String(".png"));
        const RenderRun run = Render({"--kind", kind, "--depth", "3", "-o", target});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage image(target);
        // The figure's ink, above the labels' row.
        QRect ink;
        for (int y = 0; y < 375; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        EXPECT_GT(ink.width(), 250) << kind;
        EXPECT_GT(ink.top(), 0) << kind << ": the figure runs off the top";
        EXPECT_GT(ink.left(), 0) << kind;
        EXPECT_LT(ink.right(), image.width() - 1) << kind;
    }
}

// A saved document is drawn with its kind, line, depth and model; what the renderer would draw
// can be saved as a document, and drawn again to the same picture.
TEST(Render, DrawsSavedDocumentsAndWritesThem) {
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("box.torvelin"));
    QFile file(model);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The box with only its centre kept: one filled square at every depth.
    file.write(R"({"format": "torvelin", "version": 1, "holder": "window", "kind": "Fract5",
                  "line": [100, 0, 460, 0], "depth": 3,
                  "model": {"points": [[0,0,1],[100,0,1],[100,100,1],[0,100,1],[0,0,1]],
                            "flags": [0,0,0,0,1,0,0,0,0]}})");
    file.close();
    const RenderRun fromModel = Render({"--model", model, "--stats"});
    EXPECT_EQ(fromModel.exitCode, 0) << fromModel.err.toStdString();
    EXPECT_TRUE(fromModel.out.startsWith(QLatin1String("polygons=1 ")))
        << fromModel.out.toStdString();

    const QString saved = dir.filePath(QStringLiteral("again.torvelin"));
    ASSERT_EQ(Render({"--model", model, "--depth", "2", "-o", saved}).exitCode, 0);
    const QString first = dir.filePath(QStringLiteral("first.png"));
    const QString second = dir.filePath(QStringLiteral("second.png"));
    ASSERT_EQ(Render({"--model", model, "--depth", "2", "-o", first}).exitCode, 0);
    ASSERT_EQ(Render({"--model", saved, "-o", second}).exitCode, 0);
    EXPECT_EQ(QImage(first), QImage(second));

    const QString bad = dir.filePath(QStringLiteral("bad.torvelin"));
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    badFile.write("not a document");
    badFile.close();
    const RenderRun refused = Render({"--model", bad, "--stats"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QLatin1String("cannot use the model")))
        << refused.err.toStdString();
    EXPECT_EQ(refused.err.count(QLatin1Char('\n')), 1);
}

// --zoom draws a view of the picture: twice about the origin, the line twice as long; a document
// written with a view draws that view again.
TEST(Render, ZoomDrawsTheViewAndDocumentsKeepIt) {
    QTemporaryDir dir;
    const QString zoomed = dir.filePath(QStringLiteral("zoomed.png"));
    const QString doubled = dir.filePath(QStringLiteral("doubled.png"));
    ASSERT_EQ(
        Render({"--kind", "Fract7", "--line", "20,10,300,10", "--zoom", "2,0,0", "-o", zoomed})
            .exitCode,
        0);
    ASSERT_EQ(Render({"--kind", "Fract7", "--line", "40,20,600,20", "-o", doubled}).exitCode, 0);
    // The labels stay the window's own: compare above them.
    const QRect figure(0, 0, 620, 340);
    EXPECT_EQ(QImage(zoomed).copy(figure), QImage(doubled).copy(figure));

    const QString document = dir.filePath(QStringLiteral("view.torvelin"));
    const QString deep = dir.filePath(QStringLiteral("deep.png"));
    const QString again = dir.filePath(QStringLiteral("again.png"));
    const QStringList view = {"--kind", "Fract8", "--depth", "40", "--zoom", "1e9,200.25,33.5"};
    ASSERT_EQ(Render(view + QStringList{"-o", document}).exitCode, 0);
    ASSERT_EQ(Render(view + QStringList{"-o", deep}).exitCode, 0);
    ASSERT_EQ(Render({"--model", document, "-o", again}).exitCode, 0);
    EXPECT_EQ(QImage(deep), QImage(again));
}

// The labels of a PDF are as large as in the PNG and the window: the PDF's points are the
// window's pixels.
TEST(Render, PdfLabelsAreAsLargeAsThePngs) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("t.png"));
    const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
    ASSERT_EQ(Render({"--kind", "Fract2", "--depth", "0", "-o", png}).exitCode, 0);
    ASSERT_EQ(Render({"--kind", "Fract2", "--depth", "0", "-o", pdf}).exitCode, 0);
    const QImage fromPng = QImage(png).convertToFormat(QImage::Format_RGB32);
    const QImage fromPdf = FirstPdfPage(pdf, 72);
    ASSERT_FALSE(fromPdf.isNull()) << "pdftoppm could not read the PDF";
    // Below the figure's base row: only the labels.
    const QRect below(0, 381, 620, 19);
    const QRect inPng = InkBox(fromPng, below);
    const QRect inPdf = InkBox(fromPdf, below);
    ASSERT_GT(inPng.width(), 100);
    EXPECT_NEAR(inPdf.width(), inPng.width(), 4);
    EXPECT_NEAR(inPdf.height(), inPng.height(), 2);
}

namespace {

// Pixels of the figure's part of two pictures (above the labels, whose text each program smooths
// its own way) that differ in ink, and the ink of the first.
struct InkCompared {
    int inked = 0;
    int differing = 0;
};

InkCompared CompareFigures(const QImage& expected, const QImage& seen) {
    InkCompared compared;
    for (int y = 0; y < 376; ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const bool inExpected = qGray(expected.pixel(x, y)) < 128;
            compared.inked += inExpected ? 1 : 0;
            compared.differing += inExpected != (qGray(seen.pixel(x, y)) < 128) ? 1 : 0;
        }
    }
    return compared;
}

} // namespace

// The renderer draws the finished picture: the tree's branches under a pixel grow their crowns,
// so past the depth where branches reach a pixel (14 on its own line) the picture is within
// 0.5 % of the exact drawing's ink.
TEST(Render, DeepTreeKeepsTheCrownOfTheExactDrawing) {
    QTemporaryDir dir;
    const QString drawn = dir.filePath(QStringLiteral("drawn.png"));
    const QString exact = dir.filePath(QStringLiteral("exact.png"));
    ASSERT_EQ(Render({"--kind", "Fract12", "--depth", "18", "-o", drawn}).exitCode, 0);
    ASSERT_EQ(Render({"--kind", "Fract12", "--depth", "18", "--exact", "-o", exact}).exitCode, 0);
    const InkCompared compared = CompareFigures(QImage(exact), QImage(drawn));
    EXPECT_GT(compared.inked, 10000);
    EXPECT_LE(compared.differing, compared.inked / 200) << compared.inked;
}

// An SVG drawn by librsvg at its own size shows the PNG's pixels, for every kind, shallow and
// deep, but for a few lines that pass exactly between two pixels, which librsvg's coarser
// arithmetic may take either way; a PDF drawn by poppler at one pixel a point, smoothed as a
// reader shows it, within a few percent of the ink.
TEST(Render, SvgAndPdfShowThePngsPixels) {
    QTemporaryDir dir;
    for (const char* kind :
         {"Fract2", "Fract5", "Fract7", "Fract8", "Fract9", "Fract10", "Fract11", "Fract12"}) {
        for (const char* depth : {"2", "7"}) {
            const QString stem = dir.filePath(QLatin1String(kind) + QLatin1String(depth));
            for (const char* ending : {".png", ".svg", ".pdf"}) {
                ASSERT_EQ(
                    Render({"--kind", kind, "--depth", depth, "-o", stem + QLatin1String(ending)})
                        .exitCode,
                    0);
            }
            const QImage png =
                QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
            const QImage svg = SvgAtItsSize(stem + QStringLiteral(".svg"));
            const QImage pdf = FirstPdfPage(stem + QStringLiteral(".pdf"), 72);
            ASSERT_EQ(svg.size(), png.size()) << "rsvg-convert could not draw the SVG";
            ASSERT_EQ(pdf.size(), png.size()) << "pdftoppm could not draw the PDF";
            for (const auto& [name, seen, share] :
                 {std::tuple{"SVG", svg, 50}, std::tuple{"PDF", pdf, 10}}) {
                const InkCompared compared = CompareFigures(png, seen);
                EXPECT_GT(compared.inked, 100) << kind << " " << depth;
                EXPECT_LE(compared.differing, compared.inked / share)
                    << name << " of " << kind << " at depth " << depth << ": " << compared.differing
                    << " of " << compared.inked << " pixels differ";
            }
        }
    }
}

// An SVG says its size in pixels; each picture carries the document of what it shows, and the
// renderer draws a picture's document again to the same pixels.
TEST(Render, PicturesCarryTheirDocument) {
    QTemporaryDir dir;
    const QStringList drawing{"--kind", "Fract9", "--depth", "3", "--line", "150,0,450,0"};
    const QString png = dir.filePath(QStringLiteral("flake.png"));
    ASSERT_EQ(Render(drawing + QStringList{"-o", png}).exitCode, 0);
    for (const char* ending : {".svg", ".pdf"}) {
        const QString picture = dir.filePath(QStringLiteral("flake") + QLatin1String(ending));
        ASSERT_EQ(Render(drawing + QStringList{"-o", picture}).exitCode, 0);
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains("&quot;kind&quot;: &quot;Fract9&quot;")) << ending;
        if (QLatin1String(ending) == QLatin1String(".svg")) {
            EXPECT_TRUE(bytes.contains(R"(width="620px" height="400px" viewBox="0 0 620 400")"));
            EXPECT_TRUE(bytes.contains(R"(shape-rendering="crispEdges")"));
        }
    }
    for (const char* from : {"flake.png", "flake.svg"}) {
        const QString again = dir.filePath(QStringLiteral("again.png"));
        const RenderRun run = Render({"--model", dir.filePath(QLatin1String(from)), "-o", again});
        ASSERT_EQ(run.exitCode, 0) << from << ": " << run.err.toStdString();
        EXPECT_EQ(QImage(again), QImage(png)) << from;
    }
    // A picture of another program has no document to draw.
    const QString foreign = dir.filePath(QStringLiteral("foreign.png"));
    QImage(8, 8, QImage::Format_RGB32).save(foreign);
    const RenderRun refused =
        Render({"--model", foreign, "-o", dir.filePath(QStringLiteral("none.png"))});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QLatin1String("holds no Torvelin document")))
        << refused.err.toStdString();
    // An exported PDF is said to be one.
    const RenderRun pdf = Render({"--model", dir.filePath(QStringLiteral("flake.pdf")), "-o",
                                  dir.filePath(QStringLiteral("none.png"))});
    EXPECT_EQ(pdf.exitCode, 2);
    EXPECT_TRUE(pdf.err.contains(QLatin1String("it is a PDF"))) << pdf.err.toStdString();
}

// An empty file is a blank window's document, as the program opens it: without --kind it is
// refused as naming no kind, with --kind the kind's default is drawn.
TEST(Render, EmptyDocumentIsABlankWindows) {
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.torvelin"));
    QFile(empty).open(QIODevice::WriteOnly);
    const RenderRun refused = Render({"--model", empty, "--stats"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QLatin1String("names no kind; give --kind")))
        << refused.err.toStdString();
    const QString drawn = dir.filePath(QStringLiteral("drawn.png"));
    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    ASSERT_EQ(Render({"--model", empty, "--kind", "Fract8", "-o", drawn}).exitCode, 0);
    ASSERT_EQ(Render({"--kind", "Fract8", "-o", plain}).exitCode, 0);
    EXPECT_EQ(QImage(drawn), QImage(plain));
}

// The gallery's figures are drawn by name with their own kind, line, depth and model, which the
// command line's own options still override; the names are listed one a line.
TEST(Render, PresetsDrawTheGallerysFigures) {
    struct Case {
        QStringList args;
        const char* stats;
    };
    const Case cases[] = {
        // The dragon's two segments and Peano's nine, each replaced at every level.
        {{"--preset", "heighway-dragon", "--depth", "11", "--exact", "--stats"},
         "polygons=0 segments=4096 texts=3 ms="},
        {{"--preset", "peano", "--depth", "2", "--exact", "--stats"},
         "polygons=0 segments=729 texts=3 ms="},
        // Two static segments drawn at each of levels 0..3, and two replaced at the last.
        {{"--preset", "koch-tents", "--depth", "3", "--exact", "--stats"},
         "polygons=0 segments=46 texts=3 ms="},
        {{"--kind", "Linijski generator", "--depth", "2", "--exact", "--stats"},
         "polygons=0 segments=125 texts=3 ms="},
        // Five kept cells of the Vicsek fractal, eight of the grid generator's default: at depth
        // d, as many cells to the power d filled.
        {{"--preset", "vicsek", "--depth", "4", "--exact", "--stats"},
         "polygons=625 segments=0 texts=3 ms="},
        {{"--kind", "Mrezni generator", "--depth", "3", "--exact", "--stats"},
         "polygons=512 segments=0 texts=3 ms="},
        {{"--kind", "Mrezni generator", "--depth", "0", "--exact", "--stats"},
         "polygons=1 segments=0 texts=3 ms="},
    };
    for (const Case& c : cases) {
        const RenderRun run = Render(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(QLatin1String(c.stats)))
            << c.args.join(' ').toStdString() << ": " << run.out.toStdString();
    }
    const RenderRun list = Render({QStringLiteral("--list-presets")});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(
        list.out.split('\n', Qt::SkipEmptyParts),
        (QStringList{"bedford-mcmullen", "cantor-square", "cesaro", "gosper", "heighway-dragon",
                     "koch-tents", "levy-c", "minkowski-sausage", "peano", "quadratic-koch",
                     "right-sierpinski", "sierpinski-arrowhead", "terdragon", "vicsek"}));
}

// --measure prints the table and the dimensions, and writes a picture only with -o.
TEST(Render, MeasurePrintsTheTableAndBothDimensions) {
    QTemporaryDir dir;
    const RenderRun run = Render({"--kind", "Fract2", "--depth", "3", "--measure"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 4 + 2) << run.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("level,pieces,scale,length,length_formula,area,area_formula,"
                                       "perimeter,perimeter_formula"));
    EXPECT_EQ(lines[1], QStringLiteral("0,1,1,,,1,1,1,1"));
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("1,3,0.5"))) << lines[2].toStdString();
    // Measured on the figure, to the digits its geometry makes sure of: the formula's values.
    EXPECT_EQ(lines[4], QStringLiteral("3,27,0.125,,,0.42188,0.42188,3.375,3.375"));
    EXPECT_EQ(lines[5], QStringLiteral("similarity_dimension=1.5850"));
    EXPECT_TRUE(lines[6].startsWith(QLatin1String("box_dimension="))) << lines[6].toStdString();
    EXPECT_TRUE(lines[6].contains(QLatin1String(" r2="))) << lines[6].toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const QString target = dir.filePath(QStringLiteral("t.png"));
    const RenderRun both = Render({"--kind", "Fract2", "--depth", "1", "--measure", "-o", target});
    EXPECT_EQ(both.exitCode, 0);
    EXPECT_TRUE(both.out.startsWith(QLatin1String("level,pieces")));
    EXPECT_TRUE(QFile::exists(target));

    // A model whose pieces overlap says why it has no similarity dimension.
    const RenderRun tree = Render({"--kind", "Fract12", "--depth", "4", "--measure"});
    EXPECT_TRUE(
        tree.out.contains(QLatin1String("similarity_dimension=none reason=the pieces overlap")))
        << tree.out.toStdString();
}

// --colour draws the tree's trunk and leaves apart in many colours, written with a palette of
// them; --background lies behind; the PNG holds the pixels the SVG's shapes and the window show.
TEST(Render, ColouredPicturesAreWrittenWithTheirColours) {
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree.png"));
    RenderRun run = Render({"--kind", "Fract12", "--depth", "10", "--colour", "level:viridis",
                            "--background", "102030", "-o", tree});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(tree);
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 10);
    EXPECT_EQ(image.pixel(600, 10), qRgb(0x10, 0x20, 0x30));
    // The same picture drawn straight, without the file, is the same pixel for pixel.
    const QString again = dir.filePath(QStringLiteral("again.png"));
    run = Render({"--kind", "Fract12", "--depth", "10", "--colour", "level", "--background",
                  "102030", "-o", again});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QImage(again).convertToFormat(QImage::Format_RGB32),
              image.convertToFormat(QImage::Format_RGB32));
    // A document written with colours draws them again.
    const QString document = dir.filePath(QStringLiteral("tree.torvelin"));
    run = Render({"--kind", "Fract12", "--depth", "10", "--colour", "level", "--background",
                  "102030", "-o", document});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString fromDocument = dir.filePath(QStringLiteral("from.png"));
    run = Render({"--model", document, "-o", fromDocument});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QImage(fromDocument).convertToFormat(QImage::Format_RGB32),
              image.convertToFormat(QImage::Format_RGB32));
}

// A tile drawn by --region is that rectangle of the whole picture, pixel for pixel, and tiles
// joined by libvips, as the README shows, are the whole picture.
TEST(Render, RegionsAreTilesOfTheWholePicture) {
    QTemporaryDir dir;
    const QStringList picture = {"--kind",   "Fract9",      "--depth", "6",
                                 "--size",   "1200x900",    "--line",  "300,250,900,250",
                                 "--colour", "level:magma", "--quiet"};
    const QString whole = dir.filePath(QStringLiteral("whole.png"));
    ASSERT_EQ(Render(picture + QStringList{"-o", whole}).exitCode, 0);
    const QImage wholeImage = QImage(whole).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(wholeImage.size(), QSize(1200, 900));
    const auto tileOf = [&](const QRect& tile) {
        const QString name =
            dir.filePath(QStringLiteral("tile-%1-%2.png").arg(tile.x()).arg(tile.y()));
        const RenderRun run = Render(picture + QStringList{"--region",
                                                           QStringLiteral("%1,%2,%3,%4")
                                                               .arg(tile.x())
                                                               .arg(tile.y())
                                                               .arg(tile.width())
                                                               .arg(tile.height()),
                                                           "-o", name});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return name;
    };
    // Tiles of unequal sizes whose edges cut through the figure and the labels.
    for (const QRect& tile : {QRect(0, 0, 701, 877), QRect(701, 0, 499, 877),
                              QRect(0, 877, 701, 23), QRect(701, 877, 499, 23)}) {
        EXPECT_EQ(QImage(tileOf(tile)).convertToFormat(QImage::Format_RGB32), wholeImage.copy(tile))
            << tile.x() << "," << tile.y();
    }
    // Four equal tiles joined by the image tool, with no scheduler of ours.
    QStringList names;
    for (const QRect& tile : {QRect(0, 0, 600, 450), QRect(600, 0, 600, 450),
                              QRect(0, 450, 600, 450), QRect(600, 450, 600, 450)}) {
        names << tileOf(tile);
    }
    QProcess vips;
    vips.start(QStringLiteral("vips"),
               {"arrayjoin", names.join(' '), dir.filePath("joined.png"), "--across", "2"});
    if (!vips.waitForStarted()) {
        GTEST_SKIP() << "vips is not installed; the test command's set-up installs it";
    }
    ASSERT_TRUE(vips.waitForFinished(60000));
    ASSERT_EQ(vips.exitCode(), 0) << vips.readAllStandardError().toStdString();
    EXPECT_EQ(QImage(dir.filePath("joined.png")).convertToFormat(QImage::Format_RGB32), wholeImage);
}

TEST(Render, ProgressLineSaysTheBandsThePercentAndTheTimeLeft) {
    struct Case {
        int done, total;
        double seconds;
        const char* line;
    };
    for (const Case& c : {Case{0, 8, 0.0, "torvelin-render: 0/8 bands, 0.0%, --:-- left"},
                          Case{1, 8, 10.0, "torvelin-render: 1/8 bands, 12.5%, 1:10 left"},
                          Case{3, 256, 45.0, "torvelin-render: 3/256 bands, 1.2%, 1:03:15 left"},
                          Case{8, 8, 80.0, "torvelin-render: 8/8 bands, 100.0%, 0:00 left"}}) {
        EXPECT_EQ(ProgressLine(c.done, c.total, c.seconds), c.line);
    }
}

// The progress line goes to a terminal only: piped, as here, standard error stays empty.
TEST(Render, NoProgressLineWhenStandardErrorIsNoTerminal) {
    QTemporaryDir dir;
    const RenderRun run =
        Render({"--kind", "Fract2", "--depth", "3", "-o", dir.filePath(QStringLiteral("a.png"))});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}
