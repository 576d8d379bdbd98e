// Drawing a line or grid generator by hand in the editor: points added and removed, segments
// cut, made static, flipped and reversed, a grid's columns, rows and cells; each edit one step of
// the history, by mouse and by keyboard; the previews' orientation marks; a saved editor opened
// again; an editor opened from the gallery.
#include "app/main_frame.h"
#include "custom_models.h"
#include "editor/editor_kinds.h"
#include "editor/generator_edits.h"
#include "editor/generator_marks.h"
#include "editor/generator_panel.h"
#include "editor/model_previews.h"
#include "editor_fixture.h"
#include "fractals/grid_generator.h"
#include "fractals/line_generator.h"
#include "platform/qt_dc.h"
#include "res/control_ids.h"
#include "segment_flags.h"
#include "shell/torvelin_doc.h"

#include <QAction>
#include <QPainter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace {

// What the editor shows after a step: the segment or cell rows and the points' rows.
struct Shown {
    QStringList pieces;
    int points;
    bool operator==(const Shown&) const = default;
};

Shown ShownBy(const AdvancedFrame& frame) {
    const Ui::ModelForm& form = frame.Form()->Controls();
    return {EditorTest::Rows(form.listPolygons), form.listPoints->count()};
}

QStringList SegmentRows(std::initializer_list<const char*> words) {
    QStringList rows;
    int i = 0;
    for (const char* word : words) {
        rows << SegmentRow(i++, 0).replace(QStringLiteral("odsjeci"), QLatin1String(word));
    }
    return rows;
}

struct GeneratorStep {
    const char* name;
    const char* label;
    // Done first, and forgotten by the history.
    std::function<void(AdvancedFrame&, Advaced&)> prepare;
    std::function<void(AdvancedFrame&, Advaced&)> edit;
    const char* undoText;
    QStringList pieces; // the rows after the step
    int points;
};

class GeneratorSteps : public EditorTest, public ::testing::WithParamInterface<GeneratorStep> {};

void SelectSegment(AdvancedFrame&, Advaced& form, int segment) {
    EditorTest::ClickRow(form.Controls().listPolygons, segment);
    form.Controls().listPolygons->setFocus();
}

void Key(Advaced& form, Qt::Key key) {
    QTest::keyClick(form.Controls().listPolygons, key);
}

// Where a model point stands on the depth-0 preview.
QPoint PreviewPixel(Advaced& form, double x, double y) {
    const AdvancedFrame& frame = *form.GetParentFrame();
    CustomModel model;
    model.points.Copy(frame.editPoints);
    model.flags.Copy(frame.editFlags);
    return FitPreview(*FindEditorKind(frame.typeKey), model, 0).ToForm(x, y).toPoint();
}

const auto kNothing = [](AdvancedFrame&, Advaced&) {};

} // namespace

// Each edit is one step named in the menu: the rows show it, Undo puts back the rows and the
// model before it, Redo those after.
TEST_P(GeneratorSteps, UndoAndRedo) {
    const GeneratorStep& c = GetParam();
    AdvancedFrame* frame = OpenEditor(c.label);
    ASSERT_NE(frame, nullptr);
    Advaced& form = *frame->Form();
    mainFrame->Workspace()->setActiveSubWindow(frame);
    c.prepare(*frame, form);
    frame->History().clear();
    frame->Settle();
    const EditorState before = frame->State();
    const Shown shownBefore = ShownBy(*frame);

    c.edit(*frame, form);
    const EditorState after = frame->State();
    ASSERT_FALSE(after == before);
    EXPECT_EQ(ShownBy(*frame), (Shown{c.pieces, c.points}))
        << ShownBy(*frame).pieces.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(frame->History().count(), 1);
    EXPECT_TRUE(frame->IsModified());
    QAction* undo = mainFrame->Action(ids::kEditUndo);
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo %1\tCtrl+Z").arg(QLatin1String(c.undoText)));

    undo->trigger();
    EXPECT_TRUE(frame->State() == before);
    EXPECT_EQ(ShownBy(*frame), shownBefore);
    EXPECT_FALSE(frame->IsModified());
    mainFrame->Action(ids::kEditRedo)->trigger();
    EXPECT_TRUE(frame->State() == after);
    EXPECT_EQ(ShownBy(*frame), (Shown{c.pieces, c.points}));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, GeneratorSteps,
    ::testing::Values(
        GeneratorStep{"FlipKey", "Linijski generator",
                      [](AdvancedFrame& f, Advaced& form) { SelectSegment(f, form, 1); },
                      [](AdvancedFrame&, Advaced& form) { Key(form, Qt::Key_F); }, "Flip Segment 2",
                      SegmentRows({"zamijeni", "zrcali", "zamijeni", "zamijeni", "zamijeni"}), 6},
        GeneratorStep{
            "ReverseButton", "Linijski generator",
            [](AdvancedFrame& f, Advaced& form) {
                SelectSegment(f, form, 1);
                Key(form, Qt::Key_F);
            },
            [](AdvancedFrame&, Advaced& form) { form.Panel().reverse->trigger(); },
            "Reverse Segment 2",
            SegmentRows({"zamijeni", "zrcali i obrni", "zamijeni", "zamijeni", "zamijeni"}), 6},
        GeneratorStep{"StaticKey", "Linijski generator",
                      [](AdvancedFrame& f, Advaced& form) { SelectSegment(f, form, 4); },
                      [](AdvancedFrame&, Advaced& form) { Key(form, Qt::Key_S); },
                      "Make Segment 5 Static",
                      SegmentRows({"zamijeni", "zamijeni", "zamijeni", "zamijeni", "staticni"}), 6},
        GeneratorStep{"CutKey", "Linijski generator",
                      [](AdvancedFrame& f, Advaced& form) { SelectSegment(f, form, 0); },
                      [](AdvancedFrame&, Advaced& form) { Key(form, Qt::Key_Space); },
                      "Cut Segment 1",
                      SegmentRows({"odsjeci", "zamijeni", "zamijeni", "zamijeni", "zamijeni"}), 6},
        GeneratorStep{
            "InsertKeyAfterThePoint", "Linijski generator",
            [](AdvancedFrame&, Advaced& form) {
                EditorTest::ClickRow(form.Controls().listPoints, 2);
                form.Controls().listPoints->setFocus();
            },
            [](AdvancedFrame& f, Advaced& form) {
                QTest::keyClick(form.Controls().listPoints, Qt::Key_Insert);
                EXPECT_EQ(f.editPoints[3], (ModelPoint{50, 33.33f, 1}));
            },
            "Add Point 4",
            SegmentRows({"zamijeni", "zamijeni", "zamijeni", "zamijeni", "zamijeni", "zamijeni"}),
            7},
        GeneratorStep{
            "AddButtonIntoTheLastSegment", "Linijski generator", kNothing,
            [](AdvancedFrame& f, Advaced& form) {
                form.Panel().addPoint->trigger();
                EXPECT_EQ(f.editPoints[5], (ModelPoint{83.33f, 0, 1}));
            },
            "Add Point 6",
            SegmentRows({"zamijeni", "zamijeni", "zamijeni", "zamijeni", "zamijeni", "zamijeni"}),
            7},
        GeneratorStep{"DeleteKeyRemovesTheSegment", "Linijski generator",
                      [](AdvancedFrame& f, Advaced& form) {
                          SelectSegment(f, form, 1);
                          Key(form, Qt::Key_R);
                      },
                      [](AdvancedFrame& f, Advaced& form) {
                          Key(form, Qt::Key_Delete);
                          // Segment 2 and 3 became one from point 2 to the old point 4.
                          EXPECT_EQ(f.editPoints[2], (ModelPoint{66.66667f, 33.333332f, 1}));
                      },
                      "Remove Point 3", SegmentRows({"zamijeni", "obrni", "zamijeni", "zamijeni"}),
                      5},
        GeneratorStep{"RemoveButtonTakesTheSelectedPoint", "Linijski generator",
                      [](AdvancedFrame&, Advaced& form) {
                          EditorTest::ClickRow(form.Controls().listPoints, 4);
                      },
                      [](AdvancedFrame&, Advaced& form) {
                          QToolButton* button = nullptr;
                          for (QToolButton* b : form.Panel().findChildren<QToolButton*>()) {
                              if (b->defaultAction() == form.Panel().removePoint) {
                                  button = b;
                              }
                          }
                          ASSERT_NE(button, nullptr);
                          QTest::mouseClick(button, Qt::LeftButton);
                      },
                      "Remove Point 5",
                      SegmentRows({"zamijeni", "zamijeni", "zamijeni", "zamijeni"}), 5},
        GeneratorStep{
            "DoubleClickInsertsUnderTheCursor", "Linijski generator", kNothing,
            [](AdvancedFrame& f, Advaced& form) {
                const QPoint at = PreviewPixel(form, 15, 0);
                QTest::mouseDClick(&form, Qt::LeftButton, {}, at);
                ASSERT_EQ(f.editPoints.GetSize(), 7);
                EXPECT_NEAR(f.editPoints[1].x, 15.0, 1.0);
                EXPECT_EQ(f.editPoints[1].y, 0.0f);
                EXPECT_EQ(f.selectedPoint, 1);
            },
            "Add Point 2",
            SegmentRows({"zamijeni", "zamijeni", "zamijeni", "zamijeni", "zamijeni", "zamijeni"}),
            7},
        GeneratorStep{"CellClicked",
                      "Mrezni generator",
                      kNothing,
                      [](AdvancedFrame&, Advaced& form) {
                          // The middle cell of the default grid, cut, is kept.
                          QTest::mouseClick(&form, Qt::LeftButton, {}, PreviewPixel(form, 50, 50));
                      },
                      "Keep Cell 5",
                      {"1. celija  zamijeni", "2. celija  zamijeni", "3. celija  zamijeni",
                       "4. celija  zamijeni", "5. celija  zamijeni", "6. celija  zamijeni",
                       "7. celija  zamijeni", "8. celija  zamijeni", "9. celija  zamijeni"},
                      3},
        GeneratorStep{"CellRowClicked",
                      "Mrezni generator",
                      kNothing,
                      [](AdvancedFrame&, Advaced& form) {
                          EditorTest::ClickRow(form.Controls().listPolygons, 0);
                      },
                      "Cut Cell 1",
                      {"1. celija  odsjeci", "2. celija  zamijeni", "3. celija  zamijeni",
                       "4. celija  zamijeni", "5. celija  odsjeci", "6. celija  zamijeni",
                       "7. celija  zamijeni", "8. celija  zamijeni", "9. celija  zamijeni"},
                      3},
        GeneratorStep{"ColumnsTyped",
                      "Mrezni generator",
                      kNothing,
                      [](AdvancedFrame&, Advaced& form) {
                          form.Panel().columns->setValue(2);
                          // Self-affine now: the box-counting dimension, 1 + log(5/2) / log 3.
                          EXPECT_EQ(form.Controls().labelDimension->text(),
                                    QStringLiteral("Dimenzija: 1.834 (Bedford-McMullen, "
                                                   "box-counting)"));
                      },
                      "Columns 2",
                      {"1. celija  zamijeni", "2. celija  zamijeni", "3. celija  zamijeni",
                       "4. celija  odsjeci", "5. celija  zamijeni", "6. celija  zamijeni"},
                      3},
        GeneratorStep{"RowsStepped",
                      "Mrezni generator",
                      kNothing,
                      [](AdvancedFrame&, Advaced& form) {
                          form.Panel().rows->setFocus();
                          QTest::keyClick(form.Panel().rows, Qt::Key_Down);
                      },
                      "Rows 2",
                      {"1. celija  zamijeni", "2. celija  zamijeni", "3. celija  zamijeni",
                       "4. celija  zamijeni", "5. celija  odsjeci", "6. celija  zamijeni"},
                      3}),
    [](const auto& info) { return std::string(info.param.name); });

// The Heighway dragon drawn by hand from the default, as a new user would: points removed down
// to two segments, the middle point typed to (50, 50), the second segment reversed; "Preview New"
// hands over that model; Undo all the way back gives the default again.
TEST_F(EditorTest, DefaultTurnsIntoTheDragonAndBack) {
    AdvancedFrame* frame = OpenEditor("Linijski generator");
    ASSERT_NE(frame, nullptr);
    Advaced& form = *frame->Form();
    mainFrame->Workspace()->setActiveSubWindow(frame);
    const EditorState start = frame->State();
    for (int i = 0; i < 3; ++i) {
        ClickRow(form.Controls().listPoints, 2);
        form.Panel().removePoint->trigger();
    }
    ASSERT_EQ(frame->editPoints.GetSize(), 3);
    ClickRow(form.Controls().listPoints, 1);
    form.Controls().spinPointX->setValue(50);
    form.Controls().spinPointY->setValue(50);
    ClickRow(form.Controls().listPolygons, 1);
    form.Panel().reverse->trigger();
    EXPECT_EQ(Rows(form.Controls().listPolygons),
              (QStringList{"1. segment  zamijeni", "2. segment  obrni"}));
    EXPECT_TRUE(form.Panel().reverse->isChecked());
    EXPECT_FALSE(form.Panel().flip->isChecked());

    CChildFrame* window = form.OnPreviewNew();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->CustomModelOf(), nullptr);
    const CustomModel dragon =
        ModelOf({{0, 0, 1}, {50, 50, 1}, {100, 0, 1}}, {kReplaced, kReversed});
    EXPECT_EQ(*window->CustomModelOf(), dragon);

    mainFrame->Workspace()->setActiveSubWindow(frame);
    QAction* undo = mainFrame->Action(ids::kEditUndo);
    while (undo->isEnabled()) {
        undo->trigger();
    }
    EXPECT_TRUE(frame->State() == start);
    EXPECT_EQ(Rows(form.Controls().listPolygons).size(), 5);
}

// The Vicsek figure by clicking cells of the default grid.
TEST_F(EditorTest, GridTurnsIntoTheVicsekFigureByClicks) {
    AdvancedFrame* frame = OpenEditor("Mrezni generator");
    ASSERT_NE(frame, nullptr);
    Advaced& form = *frame->Form();
    for (const auto& [x, y] : {std::pair{50, 50}, {15, 15}, {85, 15}, {15, 85}, {85, 85}}) {
        QTest::mouseClick(&form, Qt::LeftButton, {}, PreviewPixel(form, x, y));
    }
    EXPECT_EQ(Flags(frame->editFlags), (std::vector{3, 3, 0, 1, 0, 1, 1, 1, 0, 1, 0}));
    EXPECT_EQ(frame->History().count(), 5);
    EXPECT_EQ(form.Controls().labelDimension->text(), QStringLiteral("Dimenzija: 1.465"));
}

// The grid's editor shows no point controls, which would have nothing to do there, and no point
// markers; the line generator's shows them all.
TEST_F(EditorTest, GridEditorHasNoPointControls) {
    for (const char* label : {"Mrezni generator", "Linijski generator"}) {
        AdvancedFrame* frame = OpenEditor(label);
        ASSERT_NE(frame, nullptr);
        const bool points = std::string_view(label) == "Linijski generator";
        Advaced& form = *frame->Form();
        const auto& ui = form.Controls();
        for (QWidget* control : std::initializer_list<QWidget*>{
                 ui.groupCurrentModel, ui.listPoints, ui.comboPoints, ui.labelSelectedPoint,
                 ui.sliderX, ui.sliderY, ui.spinPointX, ui.spinPointY}) {
            EXPECT_EQ(control->isVisibleTo(&form), points)
                << label << ": " << control->objectName().toStdString();
        }
        frame->close();
        Settle();
    }
}

// The grid's points never move, and a line generator's last point stays at the base's end; the
// sliders and fields cover the line generator's range.
TEST_F(EditorTest, LineGeneratorRangesAndFixedPoints) {
    AdvancedFrame* frame = OpenEditor("Linijski generator");
    ASSERT_NE(frame, nullptr);
    Advaced& form = *frame->Form();
    const Ui::ModelForm& controls = form.Controls();
    EXPECT_EQ(controls.sliderX->minimum(), -100);
    EXPECT_EQ(controls.sliderX->maximum(), 200);
    EXPECT_EQ(controls.spinPointY->minimum(), -100.0);
    ClickRow(controls.listPoints, 2);
    controls.spinPointX->setValue(-80);
    controls.spinPointY->setValue(-90);
    EXPECT_EQ(frame->editPoints[2], (ModelPoint{-80, -90, 1}));
    EXPECT_FALSE(form.MovePoint(5, 50.0f, 10.0f));
    ClickRow(controls.listPoints, 5);
    EXPECT_FALSE(controls.spinPointX->isEnabled());

    AdvancedFrame* grid = OpenEditor("Mrezni generator");
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->Form()->MovePoint(2, 50.0f, 50.0f));
}

// The depth-0 preview fits the whole model into its box, whatever its points' places: every
// marker lies inside the box.
TEST_F(EditorTest, DepthZeroPreviewFitsTheModel) {
    AdvancedFrame* frame = OpenEditor("Linijski generator");
    ASSERT_NE(frame, nullptr);
    Advaced& form = *frame->Form();
    ClickRow(form.Controls().listPoints, 2);
    form.Controls().spinPointX->setValue(-100);
    form.Controls().spinPointY->setValue(-100);
    ClickRow(form.Controls().listPoints, 3);
    form.Controls().spinPointX->setValue(200);
    form.Controls().spinPointY->setValue(100);
    const QRect box(QPoint(kDepthZeroBox.left, kDepthZeroBox.top),
                    QPoint(kDepthZeroBox.right, kDepthZeroBox.bottom));
    for (int i = 0; i < frame->editPoints.GetSize(); ++i) {
        const ModelPoint& p = frame->editPoints[i];
        EXPECT_TRUE(box.contains(PreviewPixel(form, p.x, p.y))) << i;
    }
    // The default stands where the other kinds' models stand: base on the box's bottom row.
    form.OnResetModel();
    EXPECT_EQ(PreviewPixel(form, 0, 0), QPoint(kDepthZeroBox.left, kPreviewBaseY));
    EXPECT_EQ(PreviewPixel(form, 100, 0), QPoint(kDepthZeroBox.right, kPreviewBaseY));
}

namespace {

struct Marks {
    const char* name;
    int flag;
    bool tickUp;       // the tick on the model's side above a base drawn to the right
    bool arrowAtStart; // the arrowhead at the segment's start
    bool dashed;
    QRgb ink;
};

class OrientationMarks : public ::testing::TestWithParam<Marks> {};

} // namespace

// One segment from (10, 50) to (110, 50) on an image: the tick beside its middle and the
// arrowhead's barbs at one end, on their pixels.
TEST_P(OrientationMarks, ShowTheSideAndTheEnd) {
    const Marks& c = GetParam();
    QImage image(120, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterDC dc(painter);
        DrawSegmentStates(dc, ModelOf({{0, 0, 1}, {100, 0, 1}}, {c.flag}),
                          PreviewFit{1.0, 10.0, 50.0});
    }
    const auto inked = [&](int x, int y) { return image.pixel(x, y) != qRgb(255, 255, 255); };
    int above = 0, below = 0;
    for (int y = 45; y <= 48; ++y) {
        above += inked(60, y) ? 1 : 0;
        below += inked(60, 100 - y) ? 1 : 0;
    }
    const bool replaced = (c.flag & 3) == 1;
    EXPECT_EQ(above > 0, replaced && c.tickUp);
    EXPECT_EQ(below > 0, replaced && !c.tickUp);
    // The barbs stand a few pixels off the line, their tip three quarters along towards the end
    // the model is laid towards: clear of both ends' markers and numbers.
    const auto barbs = [&](int left) {
        int found = 0;
        for (int x = left; x < left + 8; ++x) {
            for (const int y : {45, 46, 47, 48, 52, 53, 54, 55}) {
                found += inked(x, y) ? 1 : 0;
            }
        }
        return found > 0;
    };
    const bool barbsAtStart = barbs(35); // the tip at x 35, the barbs behind it
    const bool barbsAtEnd = barbs(78);   // the tip at x 85
    EXPECT_EQ(barbsAtStart, c.arrowAtStart);
    EXPECT_EQ(barbsAtEnd, !c.arrowAtStart);
    int gaps = 0;
    for (int x = 20; x < 100; ++x) {
        gaps += inked(x, 50) ? 0 : 1;
    }
    EXPECT_EQ(gaps > 0, c.dashed);
    EXPECT_EQ(image.pixel(30, 50), c.ink);
}

INSTANTIATE_TEST_SUITE_P(
    States, OrientationMarks,
    ::testing::Values(Marks{"Replaced", kReplaced, true, false, false, qRgb(0, 0, 0)},
                      Marks{"Flipped", kFlipped, false, false, false, qRgb(0, 0, 0)},
                      Marks{"Reversed", kReversed, false, true, false, qRgb(0, 0, 0)},
                      Marks{"FlippedAndReversed", kFlipped | 8, true, true, false, qRgb(0, 0, 0)},
                      Marks{"Static", kStatic, true, false, true, qRgb(0, 0, 0)},
                      Marks{"Cut", kCut, true, false, false, qRgb(200, 200, 200)}),
    [](const auto& info) { return std::string(info.param.name); });

// A saved editor opens again with its points, states and line; a gallery figure opened in an
// editor is a copy, saved under a name of the user's own.
TEST_F(EditorTest, SavedGeneratorOpensAgainWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.torvelin"));
    AdvancedFrame* editor = OpenEditor("Linijski generator");
    ASSERT_NE(editor, nullptr);
    Advaced& form = *editor->Form();
    ClickRow(form.Controls().listPolygons, 3);
    form.Panel().makeStatic->trigger();
    form.Panel().addPoint->trigger();
    const CustomModel model{editor->editPoints, editor->editFlags};
    const QStringList rows = Rows(form.Controls().listPolygons);
    AdvancedFrame* opened = SaveCloseAndReopen(editor, path);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ((CustomModel{opened->editPoints, opened->editFlags}), model);
    EXPECT_EQ(Rows(opened->Form()->Controls().listPolygons), rows);
    EXPECT_FALSE(opened->IsModified());
}

TEST_F(EditorTest, GalleryFigureEditsACopy) {
    AdvancedFrame* editor = OpenEditor("heighway-dragon");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Rows(editor->Form()->Controls().listPolygons),
              (QStringList{"1. segment  zamijeni", "2. segment  obrni"}));
    EXPECT_TRUE(editor->GetDocument()->GetPathName().isEmpty());
    editor->Form()->Panel().addPoint->trigger();
    EXPECT_TRUE(editor->IsModified());
}

// The state buttons show the selected segment's state whichever way it was selected or changed:
// a segment cut shows "Odsjeci" pressed and "Staticni" not, also after a click on "Staticni"
// made it static and another on "Odsjeci" cut it again, and when its point is picked.
TEST_F(EditorTest, StateButtonsFollowTheSelectedSegment) {
    AdvancedFrame* frame = OpenEditor("Linijski generator");
    ASSERT_NE(frame, nullptr);
    Advaced& form = *frame->Form();
    ClickRow(form.Controls().listPolygons, 1);
    form.Panel().makeStatic->trigger();
    EXPECT_TRUE(form.Panel().makeStatic->isChecked());
    form.Panel().cut->trigger();
    EXPECT_TRUE(form.Panel().cut->isChecked());
    EXPECT_FALSE(form.Panel().makeStatic->isChecked());
    ClickRow(form.Controls().listPoints, 0);
    ClickRow(form.Controls().listPoints, 1);
    EXPECT_EQ(frame->selectedSegment, 1);
    EXPECT_TRUE(form.Panel().cut->isChecked());
    EXPECT_FALSE(form.Panel().makeStatic->isChecked());
    form.Panel().makeStatic->trigger();
    form.Panel().makeStatic->trigger(); // static again: back to replaced
    EXPECT_FALSE(form.Panel().makeStatic->isChecked());
    EXPECT_FALSE(form.Panel().cut->isChecked());
}
