// The editor's history (Edit > Undo and Redo), dragging points on the depth-0 preview, typed
// coordinates, the reset and the dimension shown.
#include "app/main_frame.h"
#include "editor/editor_kinds.h"
#include "editor/model_previews.h"
#include "editor_fixture.h"
#include "fractals/kinds.h"
#include "res/control_ids.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <functional>

namespace {

// Where point i's marker stands on the depth-0 preview.
QPoint MarkerOf(const AdvancedFrame& frame, int i) {
    const EditorKind& kind = *FindEditorKind(frame.typeKey);
    const ModelPoint& p = frame.editPoints[i];
    return {static_cast<int>(std::lround(p.x * kind.markerScale + kind.markerOriginX)),
            static_cast<int>(std::lround(kPreviewBaseY - p.y * kind.markerScale))};
}

void Drag(Advaced& form, QPoint from, QPoint to) {
    QTest::mousePress(&form, Qt::LeftButton, {}, from);
    const QPoint middle = (from + to) / 2;
    for (const QPoint at : {middle, to}) {
        QMouseEvent move(QEvent::MouseMove, at, form.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&form, &move);
    }
    QTest::mouseRelease(&form, Qt::LeftButton, {}, to);
}

struct EditCase {
    const char* name;
    const char* label;
    std::function<void(AdvancedFrame&, Advaced&)> edit;
    const char* undoText;
    // Done first, and forgotten by the history.
    std::function<void(AdvancedFrame&, Advaced&)> prepare = nullptr;
};

class EditsUndo : public EditorTest, public ::testing::WithParamInterface<EditCase> {};

} // namespace

// Each kind of edit is one step: Undo puts back what the editor held before it, Redo what it
// held after; the menu says what it would take back.
TEST_P(EditsUndo, AndRedo) {
    const EditCase& c = GetParam();
    AdvancedFrame* frame = OpenEditor(c.label);
    ASSERT_NE(frame, nullptr);
    Advaced& form = *frame->Form();
    mainFrame->Workspace()->setActiveSubWindow(frame);
    if (c.prepare) {
        c.prepare(*frame, form);
        frame->History().clear();
        frame->Settle();
    }
    const EditorState before = frame->State();
    c.edit(*frame, form);
    const EditorState after = frame->State();
    ASSERT_FALSE(after == before);
    EXPECT_EQ(frame->History().count(), 1);
    EXPECT_TRUE(frame->IsModified());
    QAction* undo = mainFrame->Action(ids::kEditUndo);
    QAction* redo = mainFrame->Action(ids::kEditRedo);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo %1\tCtrl+Z").arg(QLatin1String(c.undoText)));

    undo->trigger();
    EXPECT_TRUE(frame->State() == before);
    EXPECT_FALSE(frame->IsModified());
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_TRUE(frame->State() == after);
    EXPECT_TRUE(frame->IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditsUndo,
    ::testing::Values(EditCase{"SliderMove", "Kochina krivulja",
                               [](AdvancedFrame&, Advaced& form) {
                                   EditorTest::ClickRow(form.Controls().listPoints, 2);
                                   form.Controls().sliderX->setValue(60);
                               },
                               "Move Point 3"},
                      EditCase{"SliderDraggedIsOneStep", "Kochina krivulja",
                               [](AdvancedFrame&, Advaced& form) {
                                   EditorTest::ClickRow(form.Controls().listPoints, 2);
                                   QSlider* slider = form.Controls().sliderY;
                                   slider->setSliderDown(true);
                                   for (int v = 60; v >= 40; v -= 5) {
                                       slider->setValue(v);
                                   }
                                   slider->setSliderDown(false);
                               },
                               "Move Point 3"},
                      EditCase{"MarkerDragged", "Kochina krivulja",
                               [](AdvancedFrame& frame, Advaced& form) {
                                   Drag(form, MarkerOf(frame, 2),
                                        MarkerOf(frame, 2) - QPoint(0, 30));
                               },
                               "Move Point 3"},
                      EditCase{"CoordinateTyped", "Box fraktali",
                               [](AdvancedFrame&, Advaced& form) {
                                   form.Controls().comboPoints->setCurrentIndex(2);
                                   form.OnSelchangePointCombo();
                                   form.Controls().spinPointY->setValue(72.25);
                               },
                               "Move Point 3"},
                      EditCase{"PieceCut", "Cantorova prasina",
                               [](AdvancedFrame&, Advaced& form) {
                                   EditorTest::ClickRow(form.Controls().listPolygons, 0);
                               },
                               "Cut Piece 1"},
                      EditCase{"PieceKept", "Box fraktali",
                               [](AdvancedFrame&, Advaced& form) {
                                   EditorTest::ClickRow(form.Controls().listPolygons, 4);
                               },
                               "Keep Piece 5"},
                      EditCase{"LineTypedIsOneStep", "Pitagorino stablo",
                               [](AdvancedFrame&, Advaced& form) {
                                   QLineEdit* edit = form.Controls().editEndX;
                                   edit->selectAll();
                                   QTest::keyClicks(edit, QStringLiteral("321"));
                                   ASSERT_EQ(edit->text(), QStringLiteral("321"));
                               },
                               "Edit Line"},
                      EditCase{"Reset", "Sierpinski(Krivulje)",
                               [](AdvancedFrame&, Advaced& form) {
                                   QTest::mouseClick(form.Controls().buttonReset, Qt::LeftButton);
                               },
                               "Reset Model",
                               [](AdvancedFrame&, Advaced& form) {
                                   EditorTest::ClickRow(form.Controls().listPoints, 1);
                                   form.Controls().sliderX->setValue(10);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// Saving marks the clean state: the title's mark goes, comes back with Undo and goes again with
// Redo. Each editor keeps its own history, and the menu follows the active window.
TEST_F(EditorTest, SavingMarksTheCleanStateAndEachEditorHasItsOwnHistory) {
    QTemporaryDir dir;
    AdvancedFrame* koch = OpenEditor("Kochina krivulja");
    AdvancedFrame* dust = OpenEditor("Cantorova prasina");
    ASSERT_NE(koch, nullptr);
    ASSERT_NE(dust, nullptr);
    ClickRow(koch->Form()->Controls().listPolygons, 1);
    ClickRow(koch->Form()->Controls().listPolygons, 2);
    mainFrame->Workspace()->setActiveSubWindow(koch);
    ASSERT_TRUE(mainFrame->SaveActiveDocumentAs(dir.filePath(QStringLiteral("k.torvelin"))));
    EXPECT_FALSE(koch->IsModified());
    EXPECT_FALSE(koch->windowTitle().endsWith(QLatin1String(" *")));
    QAction* undo = mainFrame->Action(ids::kEditUndo);
    undo->trigger();
    EXPECT_TRUE(koch->IsModified());
    EXPECT_TRUE(koch->windowTitle().endsWith(QLatin1String(" *")));
    mainFrame->Action(ids::kEditRedo)->trigger();
    EXPECT_FALSE(koch->IsModified());

    mainFrame->Workspace()->setActiveSubWindow(dust);
    EXPECT_FALSE(undo->isEnabled()); // the dust editor has no edits
    mainFrame->Workspace()->setActiveSubWindow(koch);
    EXPECT_TRUE(undo->isEnabled());
    FractalDocument window;
    window.scene.typeKey = "Fract2";
    window.scene.line = {0, 0, 500, 0};
    mainFrame->Workspace()->setActiveSubWindow(mainFrame->OpenDocument(window));
    EXPECT_FALSE(undo->isEnabled()); // a fractal window has no history
}

namespace {

struct DragCase {
    const char* name;
    const char* label;
    int point;
    QPoint by;         // how far the mouse moves from the marker
    bool moves;        // point 1 never moves
    bool keepsYAtZero; // the pinned point moves only along x
};

class MarkerDrags : public EditorTest, public ::testing::WithParamInterface<DragCase> {};

} // namespace

// A marker dragged on the depth-0 preview takes its point with it, by the sliders' rules, and
// the previews follow; the cursor shows where a marker can be taken.
TEST_P(MarkerDrags, UnderThePinningRules) {
    const DragCase& c = GetParam();
    AdvancedFrame* frame = OpenEditor(c.label);
    ASSERT_NE(frame, nullptr);
    Advaced& form = *frame->Form();
    const ModelPoint before = frame->editPoints[c.point];
    const QPoint marker = MarkerOf(*frame, c.point);
    EXPECT_EQ(form.DraggableMarkerAt(marker) == c.point, c.moves);
    Drag(form, marker, marker + c.by);
    const ModelPoint after = frame->editPoints[c.point];
    if (!c.moves) {
        EXPECT_EQ(after, before);
        EXPECT_EQ(frame->History().count(), 0);
        return;
    }
    const EditorKind& kind = *FindEditorKind(frame->typeKey);
    EXPECT_NEAR(after.x, before.x + c.by.x() / kind.markerScale, 1.0);
    if (c.keepsYAtZero) {
        EXPECT_EQ(after.y, 0.0f);
    } else {
        EXPECT_NEAR(after.y, before.y - c.by.y() / kind.markerScale, 1.0);
    }
    EXPECT_EQ(frame->History().count(), 1);
    EXPECT_EQ(frame->selectedPoint, c.point);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, MarkerDrags,
    ::testing::Values(
        DragCase{"KochPeakUp", "Kochina krivulja", 2, {5, -20}, true, false},
        DragCase{"TriangleBaseEndAlongX", "Sierpinski(Odjsecanje)", 1, {-30, -25}, true, true},
        DragCase{"TreeCrown", "Pitagorino stablo", 4, {-6, -10}, true, false},
        DragCase{"FirstPointNeverMoves", "Box fraktali", 0, {20, -20}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A press within 6 pixels of a marker takes it; where markers lie on one another (the tree's
// points 3 and 6, 4 and 7), the selected point's is taken first, and any other is still reached
// through the combo box.
TEST_F(EditorTest, MarkersAreTakenWithinReachTheSelectedOneFirst) {
    AdvancedFrame* frame = OpenEditor("Pitagorino stablo");
    ASSERT_NE(frame, nullptr);
    Advaced& form = *frame->Form();
    ASSERT_EQ(MarkerOf(*frame, 2), MarkerOf(*frame, 5));
    const QPoint shared = MarkerOf(*frame, 2);
    struct Case {
        int selected;
        QPoint offset;
        int taken;
    };
    for (const Case c : {Case{0, {0, 0}, 2}, Case{5, {0, 0}, 5}, Case{2, {0, 0}, 2},
                         Case{3, {3, 3}, 2}, Case{5, {0, 5}, 5}, Case{5, {5, 5}, -1}}) {
        frame->selectedPoint = c.selected;
        EXPECT_EQ(form.DraggableMarkerAt(shared + c.offset), c.taken)
            << c.selected << " at " << c.offset.x() << "," << c.offset.y();
    }
    // Point 3 chosen in the combo box, then dragged at the shared place: 3 moves, 6 stays.
    frame->selectedPoint = 0;
    QComboBox* combo = form.Controls().comboPoints;
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    ASSERT_EQ(frame->selectedPoint, 2);
    const ModelPoint six = frame->editPoints[5];
    Drag(form, shared, shared + QPoint(-10, -10));
    EXPECT_NE(frame->editPoints[2], six);
    EXPECT_EQ(frame->editPoints[5], six);
}

// Typed coordinates are kept exactly, and a model keeps its exact values until they are changed:
// moving a point's x leaves its y as it was (28.867514, not 28).
TEST_F(EditorTest, TypedCoordinatesAreKeptExactly) {
    AdvancedFrame* frame = OpenEditor("Kochina krivulja");
    ASSERT_NE(frame, nullptr);
    const Ui::ModelForm& form = frame->Form()->Controls();
    ClickRow(form.listPoints, 2);
    EXPECT_EQ(form.spinPointX->value(), 50.0);
    EXPECT_EQ(form.spinPointY->value(), 28.87);
    form.spinPointX->setValue(40.5);
    EXPECT_EQ(frame->editPoints[2].x, 40.5f);
    EXPECT_EQ(frame->editPoints[2].y, static_cast<float>(100.0 * std::sqrt(3.0) / 6.0));
    EXPECT_EQ(form.sliderX->value(), 40); // the sliders follow
    ClickRow(form.listPoints, 1);
    EXPECT_EQ(form.spinPointX->value(), 33.33);
    EXPECT_FALSE(form.spinPointY->isEnabled() && form.spinPointX->value() == 0.0);
    ClickRow(form.listPoints, 0);
    EXPECT_FALSE(form.spinPointX->isEnabled()); // point 1 never moves
    ClickRow(form.listPoints, 4);
    EXPECT_TRUE(form.spinPointX->isEnabled());
    EXPECT_FALSE(form.spinPointY->isEnabled()); // pinned to y = 0
}

// The dimension shown follows every edit.
TEST_F(EditorTest, DimensionFollowsTheEdits) {
    AdvancedFrame* carpet = OpenEditor("Box fraktali");
    ASSERT_NE(carpet, nullptr);
    const Ui::ModelForm& form = carpet->Form()->Controls();
    EXPECT_EQ(form.labelDimension->text(), QStringLiteral("Dimenzija: 1.893"));
    ClickRow(form.listPolygons, 4); // the centre kept too
    EXPECT_EQ(form.labelDimension->text(), QStringLiteral("Dimenzija: 2.000"));
    mainFrame->Workspace()->setActiveSubWindow(carpet);
    mainFrame->Action(ids::kEditUndo)->trigger();
    EXPECT_EQ(form.labelDimension->text(), QStringLiteral("Dimenzija: 1.893"));

    AdvancedFrame* triangle = OpenEditor("Sierpinski(Odjsecanje)");
    ASSERT_NE(triangle, nullptr);
    const Ui::ModelForm& triangleForm = triangle->Form()->Controls();
    EXPECT_EQ(triangleForm.labelDimension->text(), QStringLiteral("Dimenzija: 1.585"));
    ClickRow(triangleForm.listPolygons, 2);
    EXPECT_EQ(triangleForm.labelDimension->text(), QStringLiteral("Dimenzija: 1.000"));
    AdvancedFrame* tree = OpenEditor("Pitagorino stablo");
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->Form()->Controls().labelDimension->text().contains(QLatin1String("overlap")));
}

// As a new user would: in a Koch curve editor drag point 3 up, type 40.5 for point 2's x, cut a
// segment, then undo three times: the model is the default again; redo brings each edit back.
TEST_F(EditorTest, ThreeEditsUndoneAndRedone) {
    AdvancedFrame* frame = OpenEditor("Kochina krivulja");
    ASSERT_NE(frame, nullptr);
    Advaced& form = *frame->Form();
    mainFrame->Workspace()->setActiveSubWindow(frame);
    const EditorState original = frame->State();
    std::vector<EditorState> states{original};
    std::vector<QString> dimensions{form.Controls().labelDimension->text()};
    Drag(form, MarkerOf(*frame, 2), MarkerOf(*frame, 2) - QPoint(0, 25));
    states.push_back(frame->State());
    dimensions.push_back(form.Controls().labelDimension->text());
    ClickRow(form.Controls().listPoints, 1);
    form.Controls().spinPointX->setValue(40.5);
    states.push_back(frame->State());
    dimensions.push_back(form.Controls().labelDimension->text());
    ClickRow(form.Controls().listPolygons, 3);
    states.push_back(frame->State());
    dimensions.push_back(form.Controls().labelDimension->text());
    for (std::size_t i = 1; i < dimensions.size(); ++i) {
        EXPECT_NE(dimensions[i], dimensions[i - 1]) << i;
    }
    for (int i = 2; i >= 0; --i) {
        mainFrame->Action(ids::kEditUndo)->trigger();
        EXPECT_TRUE(frame->State() == states[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(form.Controls().labelDimension->text(), dimensions[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(frame->editPoints, original.model.points);
    for (std::size_t i = 1; i < states.size(); ++i) {
        mainFrame->Action(ids::kEditRedo)->trigger();
        EXPECT_TRUE(frame->State() == states[i]) << i;
    }
}

// A model copied from one editor and pasted into another of the same kind replaces its model,
// as one step that Undo takes back; pasted into an editor of another kind, it opens a window.
TEST_F(EditorTest, PastedModelReplacesAnEditorsModelOfTheSameKind) {
    AdvancedFrame* from = OpenEditor("Box fraktali");
    ASSERT_NE(from, nullptr);
    ClickRow(from->Form()->Controls().listPolygons, 0);
    ClickRow(from->Form()->Controls().listPolygons, 2);
    const FlagList copied = from->editFlags;
    mainFrame->Action(ids::kEditCopy)->trigger();

    AdvancedFrame* into = OpenEditor("Box fraktali");
    ASSERT_NE(into, nullptr);
    ASSERT_NE(into, from);
    const FlagList own = into->editFlags;
    ASSERT_FALSE(own == copied);
    const int steps = into->History().count();
    ASSERT_TRUE(mainFrame->Action(ids::kEditPaste)->isEnabled());
    mainFrame->Action(ids::kEditPaste)->trigger();
    EXPECT_TRUE(into->editFlags == copied);
    EXPECT_EQ(into->History().count(), steps + 1);
    EXPECT_EQ(into->History().undoText(), QStringLiteral("Paste Model"));
    mainFrame->Action(ids::kEditUndo)->trigger();
    EXPECT_TRUE(into->editFlags == own);

    // Cut takes the model to the clipboard and puts the kind's default in its place.
    mainFrame->Action(ids::kEditRedo)->trigger();
    ASSERT_TRUE(mainFrame->Action(ids::kEditCut)->isEnabled());
    mainFrame->Action(ids::kEditCut)->trigger();
    CustomModel fresh;
    FindKindByKey("Fract5")->loadDefaultModel(fresh);
    EXPECT_TRUE(into->editFlags == fresh.flags);
    EXPECT_EQ(ReadDocument(QGuiApplication::clipboard()->mimeData()->data(
                               QString::fromLatin1(kDocumentMimeType)))
                  .document->scene.Model()
                  ->flags,
              copied);

    AdvancedFrame* other = OpenEditor("Kochina krivulja");
    ASSERT_NE(other, nullptr);
    const int windows = mainFrame->Workspace()->subWindowList().size();
    mainFrame->Action(ids::kEditPaste)->trigger();
    EXPECT_EQ(mainFrame->Workspace()->subWindowList().size(), windows + 1);
    AnswerNextQuestion(QMessageBox::Discard);
}
