// The editor's previews in the running program: boxes, figures and markers as the form shows
// them, and as they follow the sliders and the lists.
#include "editor/editor_kinds.h"
#include "editor/preview_layout.h"
#include "editor_fixture.h"
#include "fractals/kinds.h"
#include "ui_model_form.h"
#include "ui_selector_form.h"

#include <QListWidget>
#include <QSlider>

namespace {

bool Black(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// The previews' frames, grey under the black figure.
bool Frame(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(160, 160, 160);
}

} // namespace

TEST_F(EditorTest, FreshTrianglePreviewsDrawBoxesFiguresAndMarkers) {
    AdvancedFrame* frame = OpenEditor("Sierpinski(Odjsecanje)");
    ASSERT_NE(frame, nullptr);
    const QImage image = frame->Form()->grab().toImage();
    // Box edges, right and bottom exclusive, grey.
    EXPECT_TRUE(Frame(image, 25, 100));
    EXPECT_TRUE(Frame(image, 189, 100));
    EXPECT_TRUE(Frame(image, 240, 100));
    EXPECT_TRUE(Frame(image, 404, 100));
    EXPECT_TRUE(Frame(image, 100, 25));
    EXPECT_FALSE(Frame(image, 100, 24));
    // Depth 0: one triangle; depth 1: three, the middle one empty.
    EXPECT_TRUE(Black(image, 107, 150));
    EXPECT_FALSE(Black(image, 40, 40));
    EXPECT_TRUE(Black(image, 262, 185));
    EXPECT_TRUE(Black(image, 383, 185));
    EXPECT_FALSE(Black(image, 322, 150));
    // The apex marker is drawn over the figure: a white disc 10 pixels across with a black rim.
    EXPECT_FALSE(Black(image, 107, 48));
    EXPECT_FALSE(Black(image, 104, 48));
    EXPECT_TRUE(Black(image, 102, 48));
    EXPECT_TRUE(Black(image, 111, 48));
}

TEST_F(EditorTest, MovingTheBaseEndShortensThePreviewLine) {
    AdvancedFrame* frame = OpenEditor("Sierpinski(Odjsecanje)");
    ASSERT_NE(frame, nullptr);
    Advaced& editor = *frame->Form();
    ClickRow(editor.Controls().listPoints, 1);
    editor.Controls().sliderX->setValue(80);
    EXPECT_EQ(frame->previewEndX, 80.0f);
    const QImage image = editor.grab().toImage();
    EXPECT_TRUE(Black(image, 150, 188));  // the base now ends at x 157
    EXPECT_FALSE(Black(image, 170, 188)); // ... no further
}

TEST_F(EditorTest, KeepingTheCentreMakesTheDepthOnePreviewOneSquare) {
    AdvancedFrame* frame = OpenEditor("Box fraktali");
    ASSERT_NE(frame, nullptr);
    ClickRow(frame->Form()->Controls().listPolygons, 4);
    const QImage image = frame->Form()->grab().toImage();
    for (const QPoint p : {QPoint(322, 107), QPoint(260, 60), QPoint(390, 180)}) {
        EXPECT_TRUE(Black(image, p.x(), p.y())) << p.x() << "," << p.y();
    }
}

TEST_F(EditorTest, TreePreviewKeepsItsLineWhenItsBaseEndMoves) {
    AdvancedFrame* frame = OpenEditor("Pitagorino stablo");
    ASSERT_NE(frame, nullptr);
    Advaced& editor = *frame->Form();
    ClickRow(editor.Controls().listPoints, 1);
    editor.Controls().sliderX->setValue(40);
    editor.repaint();
    EXPECT_EQ(frame->previewStartX, 30.0f);
    EXPECT_EQ(frame->previewEndX, 70.0f);
}

// A straight line generator's depth 1 lies along its box's bottom: drawn in black beside the
// grey frame, it shows.
TEST_F(EditorTest, FigureOnThePreviewsFrameShows) {
    AdvancedFrame* frame = OpenEditor("Linijski generator");
    ASSERT_NE(frame, nullptr);
    CustomModel straight;
    straight.points.Add({0, 0, 1});
    straight.points.Add({100, 0, 1});
    straight.flags.Add(1);
    frame->Form()->PasteModel(&straight);
    const QImage image = frame->Form()->grab().toImage();
    int black = 0;
    int grey = 0;
    for (int y = kDepthOneBox.top; y <= kDepthOneBox.bottom; ++y) {
        for (int x = kDepthOneBox.left; x <= kDepthOneBox.right; ++x) {
            black += Black(image, x, y) ? 1 : 0;
            grey += Frame(image, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(black, 100) << "the figure";
    EXPECT_GT(grey, 300) << "the frame where the figure does not cover it";
}
