/*
 * Checks that a fractal window opened from an editor gets its own copy of the model and base line.
 * The tests edit or close the editor after the hand-over, then look at what the window holds or
 * draws. One case feeds in a base of length zero, and another edits one of two editors of the same
 * kind to see that the other keeps its model.
 */
#include "editor_fixture.h"
#include "ui_model_form.h"
#include "ui_selector_form.h"

#include <QListWidget>
#include <QSlider>

namespace {

bool Black(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// Share of black pixels in the view's figure area.
double BlackShare(CTorvelinView& view) {
    const QImage image = view.grab().toImage();
    int black = 0;
    int all = 0;
    // Every third pixel both ways is enough for a share; the bottom 25 rows are left out of both
    // counts.
    for (int y = 0; y < image.height() - 25; y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            black += Black(image, x, y) ? 1 : 0;
            ++all;
        }
    }
    return static_cast<double>(black) / all;
}

} // namespace

TEST_F(EditorTest, PreviewNewHandsOverTheModelAndLineByValue) {
    AdvancedFrame* frame = OpenEditor("Box fraktali");
    ASSERT_NE(frame, nullptr);
    Advaced& editor = *frame->Form();
    const Ui::ModelForm& form = editor.Controls();
    // Text that is no number and an empty field both count as 0, so the line runs from (0, 0) to
    // (400, -20).
    form.editStartX->setText(QStringLiteral("letters"));
    form.editStartY->setText(QString());
    form.editEndX->setText(QStringLiteral("400"));
    form.editEndY->setText(QStringLiteral("-20"));
    CChildFrame* first = editor.OnPreviewNew();
    // The click comes between the two hand-overs: the first window must still hold flag 0 for this
    // cell, the second 1.
    ClickRow(form.listPolygons, 4); // keep the centre
    CChildFrame* second = editor.OnPreviewNew();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    EXPECT_EQ(first->InitialLine(), (Line{0, 0, 400, -20}));
    ASSERT_NE(first->CustomModelOf(), nullptr);
    ASSERT_NE(second->CustomModelOf(), nullptr);
    EXPECT_EQ(first->CustomModelOf()->flags[4], 0);
    EXPECT_EQ(second->CustomModelOf()->flags[4], 1);
    EXPECT_EQ(first->Opener(), &editor);
    EXPECT_TRUE(first->CustomModelLoaded()); // its first drawing ran at once
    EXPECT_EQ(first->View()->Scene().typeKey, "Fract5");
}

TEST_F(EditorTest, WindowKeepsDrawingItsCopyAfterTheEditorCloses) {
    AdvancedFrame* frame = OpenEditor("Box fraktali");
    ASSERT_NE(frame, nullptr);
    ClickRow(frame->Form()->Controls().listPolygons, 4);
    CChildFrame* window = frame->Form()->OnPreviewNew();
    ASSERT_NE(window, nullptr);
    const double filled = BlackShare(*window->View());
    EXPECT_GT(filled, 0.3);

    AnswerNextQuestion(QMessageBox::Discard); // the edit is not kept
    frame->close();
    // Deferred deletions wait for the event loop, so they are delivered here; the window must then
    // draw with its editor gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->Opener(), nullptr);
    // The new size and depth make the window draw afresh from its own model.
    window->resize(window->width() - 50, window->height() - 40);
    QTest::keyClick(window->View(), '+');
    window->View()->repaint();
    EXPECT_EQ(window->View()->Scene().depth, 3);
    // Still one filled square: every cell kept.
    EXPECT_NEAR(BlackShare(*window->View()), filled, 0.1);
}

TEST_F(EditorTest, BaseOfLengthZeroNeitherHangsNorCrashes) {
    AdvancedFrame* frame = OpenEditor("Sierpinski(Odjsecanje)");
    ASSERT_NE(frame, nullptr);
    Advaced& editor = *frame->Form();
    ClickRow(editor.Controls().listPoints, 1);
    editor.Controls().sliderX->setValue(0); // point 2 onto point 1
    EXPECT_EQ(frame->editPoints[1], (ModelPoint{0, 0, 1}));
    // Repaints at once, so the editor's own previews also meet the zero-length base.
    editor.repaint();
    CChildFrame* window = editor.OnPreviewNew();
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(window->View(), '+');
    }
    // Six key presses on top of a starting depth of 2.
    EXPECT_EQ(window->View()->Scene().depth, 8);
}

TEST_F(EditorTest, TwoEditorsOfOneKindShareNothing) {
    AdvancedFrame* one = OpenEditor("Kochina krivulja");
    AdvancedFrame* other = OpenEditor("Kochina krivulja");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(other, nullptr);
    ClickRow(one->Form()->Controls().listPoints, 2);
    one->Form()->Controls().sliderX->setValue(10);
    EXPECT_EQ(one->editPoints[2].x, 10.0f);
    EXPECT_EQ(other->editPoints[2].x, 50.0f);
}
