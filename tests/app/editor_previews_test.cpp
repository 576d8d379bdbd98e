// The editor's previews in the running program: boxes, figures and markers as the form shows
// them, and as they follow the sliders and the lists.
#include "editor/editor_kinds.h"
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

} // namespace

TEST_F(EditorTest, FreshTrianglePreviewsDrawBoxesFiguresAndMarkers) {
    AdvancedFrame* frame = OpenEditor("Sierpinski(Odjsecanje)");
    ASSERT_NE(frame, nullptr);
    const QImage image = frame->Form()->grab().toImage();
    // Box edges, right and bottom exclusive.
    EXPECT_TRUE(Black(image, 25, 100));
    EXPECT_TRUE(Black(image, 189, 100));
    EXPECT_TRUE(Black(image, 240, 100));
    EXPECT_TRUE(Black(image, 404, 100));
    EXPECT_TRUE(Black(image, 100, 25));
    EXPECT_FALSE(Black(image, 100, 24));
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
