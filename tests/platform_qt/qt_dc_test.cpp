/*
 * Draws small shapes and text through a QPainterDC onto in-memory images and checks chosen pixels
 * of the result. Most tests hand their drawing to Paint as a callback and read the image it
 * returns with Dark; the clip box and text tests set up their own painter. The line, pixel and
 * polygon tests run once per image format, so both ways of drawing must give the same answers at
 * the checked points.
 */
#include "platform/qt_dc.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The two ways a QPainterDC draws onto an image: 32-bit images take pixels and thin lines
// straight into their memory; any other device goes through the painter, as SVG, PDF and
// printers do.
constexpr QImage::Format kDirect = QImage::Format_RGB32;
constexpr QImage::Format kThroughThePainter = QImage::Format_RGB888;

// Paints on a white 40x40 image through a QPainterDC.
QImage Paint(const std::function<void(CDC&)>& draw, QImage::Format format = kDirect) {
    QImage image(40, 40, format);
    // A new QImage holds uninitialised pixels, so without the fill the checks for untouched pixels
    // would read garbage.
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        // The inner block destroys the dc while the painter is still active; only then is the
        // painter ended and the image returned.
        QPainterDC dc(painter);
        draw(dc);
    }
    painter.end();
    return image;
}

class BothPaths : public ::testing::TestWithParam<QImage::Format> {};

// qGray gives 0 for black and 255 for white, so the threshold splits the range in the middle.
bool Dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

TEST_P(BothPaths, LineToKeepsTheStartPixelAndLeavesOutTheEndPixel) {
    const QImage image = Paint(
        [](CDC& dc) {
            // No pen is selected, so the checks rely on the dc starting with a dark one. This line
            // covers x 2 to 9, and the diagonal below stops at (30, 25).
            dc.MoveTo(2, 5);
            dc.LineTo(10, 5);
            dc.MoveTo(20, 2);
            dc.LineTo(20, 10);
            dc.MoveTo(25, 20);
            dc.LineTo(31, 26);
        },
        GetParam());
    EXPECT_TRUE(Dark(image, 20, 2));
    EXPECT_TRUE(Dark(image, 25, 20));
    EXPECT_TRUE(Dark(image, 2, 5));
    EXPECT_TRUE(Dark(image, 9, 5));
    EXPECT_FALSE(Dark(image, 10, 5));
    EXPECT_TRUE(Dark(image, 20, 9));
    EXPECT_FALSE(Dark(image, 20, 10));
    EXPECT_TRUE(Dark(image, 30, 25));
    EXPECT_FALSE(Dark(image, 31, 26));
}

TEST_P(BothPaths, SinglePixelsAreDrawnWhereTheyAreSet) {
    const CPoint pixels[3] = {{0, 0}, {17, 23}, {39, 39}};
    const QImage image = Paint(
        [&](CDC& dc) {
            dc.SetPixels(pixels, 3, RGB(0, 0, 0));
            dc.SetPixels(pixels, 0, RGB(0, 0, 0));
        },
        GetParam());
    // Counting over the whole image catches stray pixels, which looking only at the three points
    // would miss.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dark += Dark(image, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(dark, 3);
    for (const CPoint p : pixels) {
        EXPECT_TRUE(Dark(image, p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST_P(BothPaths, PolygonFillsWithTheBrushAndOutlinesEveryCorner) {
    // Declared outside the callback so that the brush outlives the dc it is selected into.
    CBrush black(RGB(0, 0, 0));
    const QImage image = Paint(
        [&](CDC& dc) {
            dc.SelectObject(&black);
            const CPoint corners[3] = {{5, 30}, {25, 30}, {15, 5}};
            dc.Polygon(corners, 3);
        },
        GetParam());
    // The last point tests the fill: at y 20 the triangle runs from x 9 to 21, so x 15 is well
    // clear of the outline.
    for (const QPoint p : {QPoint(5, 30), QPoint(25, 30), QPoint(15, 5), QPoint(15, 20)}) {
        EXPECT_TRUE(Dark(image, p.x(), p.y())) << p.x() << "," << p.y();
    }
    EXPECT_FALSE(Dark(image, 26, 30));
    EXPECT_FALSE(Dark(image, 15, 31));
}

INSTANTIATE_TEST_SUITE_P(QPainterDC, BothPaths, ::testing::Values(kDirect, kThroughThePainter),
                         [](const auto& info) {
                             // googletest needs a distinct name for each parameter; a third format
                             // would repeat the second name here.
                             return info.param == kDirect ? "Direct" : "ThroughThePainter";
                         });

TEST(QPainterDC, ClipBoxIsEveryPixelOfTheDeviceInThePaintersCoordinates) {
    for (const QImage::Format format : {kDirect, kThroughThePainter}) {
        QImage image(620, 400, format);
        QPainter painter(&image);
        EXPECT_EQ(QPainterDC(painter).GetClipBox(), (CRect{0, 0, 620, 400}));
        painter.translate(10, -20);
        // The translation is subtracted from the device's edges: 0 - 10 = -10 and 620 - 10 = 610
        // across, 0 + 20 = 20 and 400 + 20 = 420 down.
        EXPECT_EQ(QPainterDC(painter).GetClipBox(), (CRect{-10, 20, 610, 420}));
    }
}

TEST(QPainterDC, RectangleAndEllipseLeaveOutTheRightAndBottomEdges) {
    for (const bool ellipse : {false, true}) {
        CBrush black(RGB(0, 0, 0));
        const QImage image = Paint([&](CDC& dc) {
            dc.SelectObject(&black);
            // Corners given bottom-right first.
            if (ellipse) {
                dc.Ellipse(30, 30, 10, 10);
            } else {
                dc.Rectangle(30, 30, 10, 10);
            }
        });
        // The points lie at the middle of each side, where an ellipse touches its box, so the same
        // checks serve both shapes. The box spans 10 to 30, making 29 the last pixel drawn.
        EXPECT_TRUE(Dark(image, 20, 10)) << ellipse;
        EXPECT_TRUE(Dark(image, 10, 20)) << ellipse;
        EXPECT_TRUE(Dark(image, 29, 20)) << ellipse;
        EXPECT_TRUE(Dark(image, 20, 29)) << ellipse;
        EXPECT_FALSE(Dark(image, 30, 20)) << ellipse;
        EXPECT_FALSE(Dark(image, 20, 30)) << ellipse;
    }
}

TEST(QPainterDC, TextOutPutsTheTopLeftCornerAtThePointOnWhite) {
    QImage image(200, 60, QImage::Format_RGB32);
    // Black, unlike in Paint, so that the white box behind the text shows up.
    image.fill(Qt::black);
    QPainter painter(&image);
    QPainterDC dc(painter);
    dc.TextOut(20, 20, "dubina: 8");
    painter.end();

    // Opaque white background from the top-left corner on; nothing above or left of it.
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(19, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20, 19), qRgb(0, 0, 0));
    // Black glyphs inside the white box.
    const QFontMetrics metrics(QGuiApplication::font());
    // The loop must stay inside the white box, because the black surroundings would count as glyph
    // pixels; the size is therefore measured with the application's font.
    const int boxWidth = metrics.horizontalAdvance(QStringLiteral("dubina: 8"));
    int glyphPixels = 0;
    for (int y = 20; y < 20 + metrics.height(); ++y) {
        for (int x = 20; x < 20 + boxWidth; ++x) {
            glyphPixels += Dark(image, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(glyphPixels, 20);
    EXPECT_EQ(dc.Counts().texts, 1);
}
