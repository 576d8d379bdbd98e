// PNG pictures written band by band: the smallest form that keeps every pixel, read back equal to
// the picture drawn whole, and nothing left behind by an export cancelled part way.
#include "document/picture_export.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

FractalInputs Inputs(const char* typeKey, int depth, int width, int height) {
    FractalInputs inputs;
    inputs.scene.typeKey = typeKey;
    inputs.scene.depth = depth;
    inputs.scene.line = {40, 0, width - 80, 0};
    inputs.windowWidth = width;
    inputs.windowHeight = height;
    return inputs;
}

struct FormCase {
    const char* name;
    ColourScheme colours;
    bool labels;
    int bitDepth;   // of the PNG's header
    int colourType; // 0 grey, 2 RGB, 3 palette
};

const FormCase kForms[] = {
    {"black without labels", {}, false, 1, 0},
    // The labels' smoothed text brings greys, more than a small palette holds.
    {"black with labels", {}, true, 8, 0},
    {"black on a colour",
     {ColourMode::Black, Palette::Viridis, RGB(250, 240, 200), false},
     false,
     1,
     3},
    {"four levels", {ColourMode::ByLevel, Palette::Plasma, RGB(255, 255, 255), false}, false, 4, 3},
    {"along the path",
     {ColourMode::ByPath, Palette::Viridis, RGB(255, 255, 255), false},
     true,
     8,
     2},
    {"smooth black", {ColourMode::Black, Palette::Viridis, RGB(255, 255, 255), true}, true, 8, 0},
    {"smooth colour", {ColourMode::ByLevel, Palette::Magma, RGB(255, 255, 255), true}, false, 8, 2},
};

} // namespace

TEST(Posters, EachFormReadsBackAsThePictureDrawnWhole) {
    for (const FormCase& form : kForms) {
        FractalInputs inputs = Inputs("Fract2", 3, 700, 500);
        inputs.scene.colours = form.colours;
        inputs.drawLabels = form.labels;
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        const PictureWritten written =
            WritePicture(PictureFormat::Png, inputs, "{\"kind\": \"Fract2\"}", file);
        ASSERT_TRUE(written.written) << form.name << ": " << written.error.toStdString();
        const QByteArray bytes = file.data();
        ASSERT_GT(bytes.size(), 26);
        EXPECT_EQ(bytes[24], form.bitDepth) << form.name;
        EXPECT_EQ(bytes[25], form.colourType) << form.name;

        QImage drawn;
        ASSERT_TRUE(DrawPicture(inputs, drawn).written);
        const QImage read = QImage::fromData(bytes, "png").convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(read, drawn.convertToFormat(QImage::Format_RGB32)) << form.name;

        QBuffer again(&file.buffer());
        again.open(QIODevice::ReadOnly);
        EXPECT_EQ(DocumentInPicture(again).value_or(QByteArray()), "{\"kind\": \"Fract2\"}")
            << form.name;
    }
}

// Cancelled after its first band of five, an export stops there and leaves no file, neither the
// picture nor a part of it.
TEST(Posters, CancelledWithinTheBandsLeavesNoFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("poster.png"));
    const FractalInputs window = Inputs("Fract5", 6, 16384, 2100);
    std::atomic<bool> cancel{false};
    int bands = 0;
    const ExportResult result = ExportPicture(window, QSize(16384, 2100), PictureFormat::Png, {},
                                              path, cancel, [&](int done, int total) {
                                                  EXPECT_EQ(total, 5);
                                                  bands = done;
                                                  cancel = true;
                                              });
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(bands, 1);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(Posters, SizesBeyondTheFormatsLimitAreRefusedWithTheRange) {
    QTemporaryDir dir;
    std::atomic<bool> cancel{false};
    const FractalInputs window = Inputs("Fract2", 2, 620, 400);
    for (const auto& [format, size, most] :
         {std::tuple{PictureFormat::Png, QSize(200001, 10), 200000},
          std::tuple{PictureFormat::Svg, QSize(10, 0), 200000},
          std::tuple{PictureFormat::Pdf, QSize(16385, 10), 16384}}) {
        const ExportResult result =
            ExportPicture(window, size, format, {}, dir.filePath(QStringLiteral("x")), cancel);
        EXPECT_FALSE(result.written);
        EXPECT_TRUE(result.error.contains(QStringLiteral("1 to %1 pixels").arg(most)))
            << result.error.toStdString();
    }
}

// Export's dialog says what the PNG takes before it is drawn: its form and its pixels' bytes.
TEST(Posters, ExpectedSizeIsThePixelsBytesInTheirForm) {
    FractalInputs window = Inputs("Fract5", 4, 620, 400);
    window.drawLabels = false;
    const PngExpectation bare = ExpectedPng(window, QSize(16384, 16384));
    EXPECT_EQ(bare.form, QStringLiteral("1-bit grey"));
    EXPECT_EQ(bare.pixelBytes, 16384LL / 8 * 16384);
    window.drawLabels = true;
    window.scene.colours.mode = ColourMode::ByPath;
    // The palette's 256 steps and the background, without the labels, which lie below so low
    // a picture; with them, more colours than a palette holds.
    EXPECT_EQ(ExpectedPng(window, QSize(1001, 3)).form,
              QStringLiteral("8-bit palette of 255 colours"));
    const PngExpectation coloured = ExpectedPng(window, QSize(1001, 800));
    EXPECT_EQ(coloured.form, QStringLiteral("8-bit RGB"));
    EXPECT_EQ(coloured.pixelBytes, 3LL * 1001 * 800);
}

// A window zoomed a billion times about a vertex of the Koch curve, exported a little smaller:
// the line's ends round to whole units, and the export still shows the vertex's edges, as the
// window does, not a blank picture.
TEST(Posters, DeepViewsExportedAtAnotherSizeShowTheSamePlace) {
    FractalInputs window;
    window.scene.typeKey = "Fract8";
    window.scene.line = {0, 50, 1200, 50};
    window.scene.depth = 60;
    window.scene.view = FractalView{}.ZoomedAbout(1e9, 399.99998474121094, 50);
    window.windowWidth = 1280;
    window.windowHeight = 800;
    const auto inked = [](const QImage& image) {
        long long count = 0;
        for (int y = 0; y < image.height() - 40; ++y) { // above the labels
            for (int x = 0; x < image.width(); ++x) {
                count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        return count;
    };
    QImage own;
    ASSERT_TRUE(DrawPicture(window, own).written);
    ASSERT_GT(inked(own), 1000);
    for (const QSize size : {QSize(1279, 799), QSize(1000, 700), QSize(2561, 1601)}) {
        QImage exported;
        ASSERT_TRUE(DrawPicture(ScaledInputs(window, size), exported).written);
        EXPECT_GT(inked(exported), inked(own) / 2 * size.width() / 1280) << size.width();
    }
}
