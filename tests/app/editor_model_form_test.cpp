#include "editor/generator_panel.h"
#include "editor_fixture.h"
#include "res/control_ids.h"
#include "ui_model_form.h"
#include "ui_selector_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <cctype>

namespace {

struct FreshRows {
    const char* label;
    QStringList combo;
    QStringList points;
    QStringList polygons;
};

class FreshEditor : public EditorTest, public ::testing::WithParamInterface<FreshRows> {};

QStringList Polygons(std::initializer_list<const char*> words) {
    QStringList rows;
    int i = 1;
    for (const char* word : words) {
        rows << QStringLiteral("%1. poligon  %2").arg(i++).arg(QLatin1String(word));
    }
    return rows;
}

} // namespace

TEST_P(FreshEditor, ListsTheDefaultModel) {
    AdvancedFrame* frame = OpenEditor(GetParam().label);
    ASSERT_NE(frame, nullptr);
    const Ui::ModelForm& form = frame->Form()->Controls();
    EXPECT_EQ(Rows(form.comboPoints), GetParam().combo);
    EXPECT_EQ(Rows(form.listPoints), GetParam().points);
    EXPECT_EQ(Rows(form.listPolygons), GetParam().polygons);
    EXPECT_EQ(form.labelPointNumber->text(), QStringLiteral("Static"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FreshEditor,
    ::testing::Values(
        FreshRows{"Sierpinski(Odjsecanje)",
                  {"1  x=0  y=0", "2  x=100  y=0", "3  x=50  y=86"},
                  {"1  x=0  y=0", "2  x=100  y=0", "3  x=50  y=86"},
                  Polygons({"odsjeci", "odsjeci", "odsjeci"})},
        FreshRows{"Box fraktali",
                  {"1  x=0  y=0", "2  x=100  y=0", "3  x=100  y=100", "4  x=0  y=100"},
                  {"1  x=0  y=0", "2  x=100  y=0", "3  x=100  y=100", "4  x=0  y=100"},
                  Polygons({"odsjeci", "odsjeci", "odsjeci", "odsjeci", "ostavi", "odsjeci",
                            "odsjeci", "odsjeci", "odsjeci"})},
        FreshRows{"Kochina krivulja",
                  {"1  x=0  y=0", "2  x=33  y=0", "3  x=50  y=28", "4  x=66  y=0"},
                  {"1  x=0  y=0", "2  x=33  y=0", "3  x=50  y=28", "4  x=66  y=0", "5  x=100  y=0"},
                  Polygons({"odsjeci", "odsjeci", "odsjeci", "odsjeci"})},
        FreshRows{"Cantorova prasina",
                  {"1  x=0  y=0", "2  x=16  y=0", "3  x=33  y=0", "4  x=50  y=0", "5  x=66  y=0",
                   "6  x=83  y=0"},
                  {"1  x=0  y=0", "2  x=16  y=0", "3  x=33  y=0", "4  x=50  y=0", "5  x=66  y=0",
                   "6  x=83  y=0", "7  x=100  y=0"},
                  Polygons({"odsjeci", "odsjeci", "ostavi", "ostavi", "odsjeci", "odsjeci"})},
        FreshRows{"Pitagorino stablo",
                  {"1  x=0  y=0", "2  x=50  y=0", "3  x=50  y=50", "4  x=0  y=50", "5  x=25  y=75",
                   "6  x=50  y=50", "7  x=0  y=50"},
                  {"1  x=0  y=0", "2  x=50  y=0", "3  x=50  y=50", "4  x=0  y=50", "5  x=25  y=75",
                   "6  x=50  y=50", "7  x=0  y=50", "8  x=0  y=0"},
                  Polygons({"odsjeci", "odsjeci"})}),
    [](const auto& info) {
        std::string name = info.param.label;
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

TEST_F(EditorTest, FreshEditorStandsInPlaceWithItsCaptionAndDefaultLine) {
    mainFrame->resize(1200, 900);
    AdvancedFrame* frame = OpenEditor("Kochina pahuljica");
    ASSERT_NE(frame, nullptr);
    frame->repaint();
    EXPECT_EQ(frame->geometry().topLeft(), QPoint(175, 2));
    EXPECT_GE(frame->width(), 630);
    EXPECT_GE(frame->height(), 430);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Advanced fractal options (Kochina pahuljica)"));
    const Ui::ModelForm& form = frame->Form()->Controls();
    EXPECT_EQ(form.editStartX->text(), QStringLiteral("100"));
    EXPECT_EQ(form.editStartY->text(), QStringLiteral("100"));
    EXPECT_EQ(form.editEndX->text(), QStringLiteral("300"));
    EXPECT_EQ(form.editEndY->text(), QStringLiteral("100"));
    EXPECT_EQ(frame->resetModel, 1);
}

namespace {

struct SliderCase {
    const char* name;
    const char* label;
    int point;            // index of the point selected
    bool fromCombo;       // selected in the combo, else in list 1014
    int syncedX, syncedV; // where the sliders go on selection
    int moveX, moveV;     // where the user puts them (each slider moves its own coordinate)
    ModelPoint moved;
    float previewEndX;
};

class SliderMoves : public EditorTest, public ::testing::WithParamInterface<SliderCase> {};

} // namespace

TEST_P(SliderMoves, MoveTheSelectedPointUnderThePinningRules) {
    const SliderCase& c = GetParam();
    AdvancedFrame* frame = OpenEditor(c.label);
    ASSERT_NE(frame, nullptr);
    Advaced& editor = *frame->Form();
    const Ui::ModelForm& form = editor.Controls();
    const int resetBefore = frame->resetModel;
    const ModelPoint before = frame->editPoints[c.point];
    if (c.fromCombo) {
        form.comboPoints->setCurrentIndex(c.point);
        editor.OnSelchangePointCombo();
    } else {
        ClickRow(form.listPoints, c.point);
    }
    EXPECT_EQ(frame->selectedPoint, c.point);
    // One selection everywhere: picked in either, the combo (which lists all points but the
    // last) and the list show the point.
    const int inCombo = c.point < form.comboPoints->count() ? c.point : -1;
    EXPECT_EQ(form.comboPoints->currentIndex(), inCombo);
    EXPECT_EQ(form.listPoints->currentRow(), c.point);
    EXPECT_EQ(form.labelPointNumber->text(), QString::number(c.point + 1));
    EXPECT_EQ(form.sliderX->value(), c.syncedX);
    EXPECT_EQ(form.sliderY->value(), c.syncedV);
    EXPECT_EQ(frame->editPoints[c.point], before); // selecting moves nothing

    form.sliderX->setValue(c.moveX);
    form.sliderY->setValue(c.moveV);
    EXPECT_EQ(frame->editPoints[c.point], c.moved);
    if (c.point >= 1) {
        EXPECT_EQ(form.comboPoints->currentIndex(), inCombo); // still, after the rows' refill
    }
    EXPECT_EQ(frame->previewEndX, c.previewEndX);
    if (c.point == 0) {
        EXPECT_EQ(frame->resetModel, resetBefore);
    } else {
        EXPECT_EQ(frame->resetModel, 0);
        EXPECT_EQ(Rows(form.listPoints).value(c.point), QStringLiteral("%1  x=%2  y=%3")
                                                            .arg(c.point + 1)
                                                            .arg(static_cast<int>(c.moved.x))
                                                            .arg(static_cast<int>(c.moved.y)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SliderMoves,
    ::testing::Values(
        SliderCase{
            "TriangleBaseEnd", "Sierpinski(Odjsecanje)", 1, true, 100, 100, 80, 30, {80, 0, 1}, 80},
        // The y slider left where it stands: y keeps its exact value.
        SliderCase{
            "KochApex", "Kochina krivulja", 2, true, 50, 71, 51, 71, {51, 28.867514f, 1}, 100},
        SliderCase{
            "CurveBaseEnd", "Sierpinski(Krivulje)", 3, false, 100, 100, 60, 20, {60, 0, 1}, 60},
        SliderCase{
            "KochFirstThird", "Kochina krivulja", 1, false, 33, 100, 40, 90, {40, 10, 1}, 100},
        SliderCase{"DustSixth", "Cantorova prasina", 1, true, 16, 100, 20, 50, {20, 50, 1}, 100},
        SliderCase{
            "BoxFirstPointNeverMoves", "Box fraktali", 0, false, 0, 100, 40, 40, {0, 0, 1}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct Pinning {
    const char* label;
    int pinned; // the point held on the base, or -1
};

class PinnedPoints : public EditorTest, public ::testing::WithParamInterface<Pinning> {};

} // namespace

// Every listed point but the first follows both sliders, except the kind's pinned point, which
// stays on the base.
TEST_P(PinnedPoints, OnlyThePinnedPointStaysOnTheBase) {
    AdvancedFrame* frame = OpenEditor(GetParam().label);
    ASSERT_NE(frame, nullptr);
    Advaced& editor = *frame->Form();
    const Ui::ModelForm& form = editor.Controls();
    ASSERT_GT(form.listPoints->count(), 2);
    for (int point = 1; point < form.listPoints->count(); ++point) {
        ClickRow(form.listPoints, point);
        form.sliderX->setValue(40);
        form.sliderY->setValue(30); // y = 70
        const ModelPoint moved = frame->editPoints[point];
        EXPECT_EQ(moved.x, 40.0f) << point;
        EXPECT_EQ(moved.y, point == GetParam().pinned ? 0.0f : 70.0f) << "point " << point;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PinnedPoints,
    ::testing::Values(Pinning{"Sierpinski(Odjsecanje)", 1}, Pinning{"Box fraktali", 1},
                      Pinning{"Sierpinski(Krivulje)", 3}, Pinning{"Kochina krivulja", 4},
                      Pinning{"Kochina pahuljica", 4}, Pinning{"Cantorova prasina", -1},
                      Pinning{"Cantorove gredice", 1}, Pinning{"Pitagorino stablo", 1}),
    [](const auto& info) {
        std::string name;
        for (const char* c = info.param.label; *c != '\0'; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c)) != 0) {
                name += *c;
            }
        }
        return name;
    });

TEST_F(EditorTest, TogglingARowTwiceRestoresItsFlag) {
    AdvancedFrame* frame = OpenEditor("Box fraktali");
    ASSERT_NE(frame, nullptr);
    const Ui::ModelForm& form = frame->Form()->Controls();
    ClickRow(form.listPolygons, 4);
    EXPECT_EQ(frame->editFlags[4], 1);
    EXPECT_EQ(frame->resetModel, 0);
    EXPECT_EQ(Rows(form.listPolygons).value(4), QStringLiteral("5. poligon  odsjeci"));
    EXPECT_TRUE(form.listPolygons->selectedItems().isEmpty());
    ClickRow(form.listPolygons, 4);
    EXPECT_EQ(frame->editFlags[4], 0);
    EXPECT_EQ(frame->resetModel, 0);
}

// Every keep/cut list shows at a glance which pieces are kept, by a swatch beside words that
// stay as they are: the carpet's cut middle, a grid's cut cell, a line generator's cut segment
// are the rows marked cut.
TEST_F(EditorTest, ListsMarkTheKeptPieces) {
    const auto checked = [](const QListWidget* list) {
        QString marks;
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            const bool kept = item->data(Qt::UserRole).toBool();
            EXPECT_FALSE(item->icon().isNull());
            EXPECT_EQ(item->toolTip(), kept ? QStringLiteral("kept") : QStringLiteral("cut"));
            marks += kept ? QLatin1Char('x') : QLatin1Char('-');
        }
        return marks;
    };
    AdvancedFrame* carpet = OpenEditor("Box fraktali");
    ASSERT_NE(carpet, nullptr);
    QListWidget* rows = carpet->Form()->Controls().listPolygons;
    EXPECT_EQ(checked(rows), QStringLiteral("xxxx-xxxx"));
    EXPECT_EQ(rows->item(4)->text(), QStringLiteral("5. poligon  ostavi")); // the words stay
    ClickRow(rows, 4);
    EXPECT_EQ(checked(rows), QStringLiteral("xxxxxxxxx"));

    AdvancedFrame* grid = OpenEditor("Mrezni generator");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(checked(grid->Form()->Controls().listPolygons), QStringLiteral("xxxx-xxxx"));

    AdvancedFrame* line = OpenEditor("Linijski generator");
    ASSERT_NE(line, nullptr);
    QListWidget* segments = line->Form()->Controls().listPolygons;
    EXPECT_EQ(checked(segments), QStringLiteral("xxxxx"));
    ClickRow(segments, 1);
    line->Form()->Panel().cut->trigger();
    EXPECT_EQ(checked(segments), QStringLiteral("x-xxx"));
}

TEST_F(EditorTest, EmptyKeyLeavesTheEditorEmpty) {
    AdvancedFrame* frame = OpenEditor("");
    ASSERT_NE(frame, nullptr);
    frame->repaint();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Advanced fractal options ()"));
    const Ui::ModelForm& form = frame->Form()->Controls();
    EXPECT_EQ(form.listPoints->count(), 0);
    EXPECT_EQ(form.listPolygons->count(), 0);
    EXPECT_EQ(form.comboPoints->count(), 0);
    form.sliderX->setValue(50);
    EXPECT_EQ(frame->editPoints.GetSize(), 0);
    const QImage image = frame->Form()->grab().toImage();
    EXPECT_NE(image.pixel(25, 100), qRgb(0, 0, 0)); // no boxes
    // "Preview New" gives a window that draws nothing and survives repaints.
    CChildFrame* window = frame->Form()->OnPreviewNew();
    ASSERT_NE(window, nullptr);
    window->View()->repaint();
    EXPECT_EQ(window->View()->Scene().typeKey, "");
}

// A form larger than its window scrolls: after Tile has made the editor small, every control can
// still be reached, "Preview New" among them.
TEST_F(EditorTest, FormScrollsToEveryControlInASmallWindow) {
    AdvancedFrame* frame = OpenEditor("Kochina krivulja");
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(ShowFull(), nullptr);
    }
    mainFrame->OnWindowTile();
    auto* area = qobject_cast<QScrollArea*>(frame->widget());
    ASSERT_NE(area, nullptr);
    ASSERT_LT(area->viewport()->width(), frame->Form()->minimumWidth());
    QPushButton* previewNew = frame->Form()->Controls().buttonPreviewNew;
    area->ensureWidgetVisible(previewNew);
    const QRect shown(previewNew->mapTo(area->viewport(), QPoint(0, 0)), previewNew->size());
    EXPECT_TRUE(area->viewport()->rect().contains(shown)) << shown.x() << "," << shown.y();
    QTest::mouseClick(previewNew, Qt::LeftButton);
    EXPECT_EQ(mainFrame->Workspace()->subWindowList().size(), 1 + 1 + 3 + 1);
}

// The pane scrolls too in a main window too short for it.
TEST_F(EditorTest, PaneScrollsInAShortMainWindow) {
    mainFrame->resize(900, 300);
    auto* area = qobject_cast<QScrollArea*>(mainFrame->selectorFrame->widget());
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    QPushButton* showFull = Pane().Controls().buttonShowFull;
    area->ensureWidgetVisible(showFull);
    const QRect shown(showFull->mapTo(area->viewport(), QPoint(0, 0)), showFull->size());
    EXPECT_TRUE(area->viewport()->rect().contains(shown));
}

namespace {

// The labels of a form whose text needs more room than the label has.
QStringList ClippedLabels(const QWidget& form) {
    QStringList clipped;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(&form)) {
            continue;
        }
        const QSize need = label->sizeHint();
        const bool fits = label->wordWrap()
                              ? label->heightForWidth(label->width()) <= label->height()
                              : need.width() <= label->width() && need.height() <= label->height();
        if (!fits) {
            clipped << QStringLiteral("%1 (%2x%3 in %4x%5)")
                           .arg(label->objectName())
                           .arg(need.width())
                           .arg(label->wordWrap() ? label->heightForWidth(label->width())
                                                  : need.height())
                           .arg(label->width())
                           .arg(label->height());
        }
    }
    return clipped;
}

// The word-wrapped labels of a form whose lines come within two pixels of a control below them.
QStringList Touching(const QWidget& form) {
    QStringList touching;
    for (const QLabel* label : form.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->wordWrap() || label->text().isEmpty()) {
            continue;
        }
        const QRect lines = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1 << 20),
                                                              Qt::TextWordWrap, label->text());
        const QRect text(label->pos(), QSize(label->width(), lines.height()));
        for (const QWidget* other : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect place = other->geometry();
            if (other != label && place.top() > label->y() && place.left() <= text.right() &&
                place.right() >= text.left() && place.top() <= text.bottom() + 2) {
                touching << label->objectName() + QStringLiteral(" and ") + other->objectName();
            }
        }
    }
    return touching;
}

class FontSizes : public EditorTest, public ::testing::WithParamInterface<double> {};

} // namespace

// At the default font and at one a quarter larger, no label of the pane or the editor is cut off.
TEST_P(FontSizes, NoLabelIsCutOff) {
    const QFont original = QApplication::font();
    QFont larger = original;
    larger.setPointSizeF(original.pointSizeF() * GetParam());
    QApplication::setFont(larger);
    mainFrame.reset();
    mainFrame = StartMainFrame({QStringLiteral("torvelin")});
    mainFrame->resize(1400, 1000);
    EXPECT_EQ(ClippedLabels(Pane()).join(QStringLiteral("; ")).toStdString(), "");
    // The generators' editors have controls of their own under the list of pieces.
    for (const char* label : {"Sierpinski(Odjsecanje)", "Linijski generator", "Mrezni generator"}) {
        AdvancedFrame* frame = OpenEditor(label);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(ClippedLabels(*frame->Form()).join(QStringLiteral("; ")).toStdString(), "")
            << label;
        // The editor opens large enough for its whole form: nothing to scroll to.
        auto* area = qobject_cast<QScrollArea*>(frame->widget());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << label;
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << label;
        EXPECT_EQ(Touching(*frame->Form()).join(QStringLiteral("; ")).toStdString(), "") << label;
        // Every button shows its whole text, and no control of the form covers another.
        for (const QAbstractButton* button : frame->Form()->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(frame->Form())) {
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << label << " " << button->text().toStdString();
            }
        }
        // The generators' controls stand clear of every other control of the form.
        const QWidget* panel = &frame->Form()->Panel();
        for (const QWidget* other :
             frame->Form()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != panel && panel->isVisibleTo(frame->Form()) &&
                other->isVisibleTo(frame->Form()) &&
                qobject_cast<const QGroupBox*>(other) == nullptr) {
                EXPECT_FALSE(panel->geometry().intersects(other->geometry()))
                    << label << ": " << other->objectName().toStdString();
            }
        }
        frame->close();
    }
    QApplication::setFont(original);
}

INSTANTIATE_TEST_SUITE_P(Scales, FontSizes, ::testing::Values(1.0, 1.25),
                         [](const auto& info) { return info.index == 0 ? "Default" : "Larger"; });

// With no point selected, the sliders stand on point 1 from the start, so that activating the
// editor again, or any refresh, leaves their thumbs where they are.
TEST_F(EditorTest, SlidersDoNotJumpWhenTheEditorIsActivatedAgain) {
    AdvancedFrame* frame = OpenEditor("Kochina krivulja");
    ASSERT_NE(frame, nullptr);
    const Ui::ModelForm& form = frame->Form()->Controls();
    const int x = form.sliderX->value();
    const int y = form.sliderY->value();
    ASSERT_NE(ShowFull(), nullptr);
    mainFrame->Workspace()->setActiveSubWindow(frame);
    frame->Form()->Refresh();
    EXPECT_EQ(form.sliderX->value(), x);
    EXPECT_EQ(form.sliderY->value(), y);
}

// After the unsaved-edits question, the keyboard is back with the main window, so that its
// shortcuts work at once; every child window shows the program's icon.
TEST_F(EditorTest, KeyboardComesBackAfterTheQuestionAndWindowsShowTheIcon) {
    AdvancedFrame* frame = OpenEditor("Box fraktali");
    ASSERT_NE(frame, nullptr);
    ClickRow(frame->Form()->Controls().listPolygons, 0);
    ASSERT_TRUE(frame->IsModified());
    AnswerNextQuestion(QMessageBox::Discard);
    mainFrame->OnFileClose();
    QCoreApplication::processEvents();
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), mainFrame.get());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), mainFrame.get());

    CChildFrame* window = ShowFull();
    ASSERT_NE(window, nullptr);
    const QImage icon = mainFrame->windowIcon().pixmap(16).toImage();
    ASSERT_FALSE(icon.isNull());
    for (QMdiSubWindow* child : mainFrame->Workspace()->subWindowList()) {
        EXPECT_EQ(child->windowIcon().pixmap(16).toImage(), icon)
            << child->windowTitle().toStdString();
    }
}

// Ctrl+F4 closes the active fractal window or editor, never the pane; File > Close with the pane
// active closes nothing, and closing windows in a row goes on with the next window.
TEST_F(EditorTest, CloseTakesTheActiveWindowAndNeverThePane) {
    CChildFrame* first = ShowFull();
    CChildFrame* second = ShowFull();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    QTest::keyClick(second->View(), Qt::Key_F4, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(mainFrame->Workspace()->subWindowList().size(), 2);
    EXPECT_EQ(mainFrame->Workspace()->activeSubWindow(), first);
    mainFrame->OnFileClose();
    Settle();
    ASSERT_EQ(mainFrame->Workspace()->subWindowList().size(), 1);
    mainFrame->Workspace()->setActiveSubWindow(mainFrame->selectorFrame);
    EXPECT_FALSE(mainFrame->Action(ids::kFileClose)->isEnabled());
    mainFrame->OnFileClose();
    Settle();
    EXPECT_FALSE(mainFrame->selectorFrame.isNull());
}
