// A long seeded stream of random but valid user input against the main window: keys, wheel and
// drags in fractal windows, the pane's tree and buttons, the editors' sliders, rows and markers,
// undo and redo, switching, closing and opening windows. After every step nothing may have
// crashed and the windows' invariants must hold. A failing run names its seed and step, and
// TORVELIN_MONKEY_SEED replays it; TORVELIN_MONKEY_EVENTS sets how many steps a run takes.
#include "editor/advanced_frame.h"
#include "editor/editor_kinds.h"
#include "editor/model_previews.h"
#include "editor_fixture.h"
#include "fractals/kinds.h"
#include "res/control_ids.h"
#include "ui_model_form.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>
#include <random>
#include <sstream>

namespace {

// An unset or empty variable gives the default. Otherwise atoll reads the leading digits, so "12x"
// gives 12 and text without digits gives 0, which as a number of events runs no steps.
long long FromEnvironment(const char* name, long long otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoll(value) : otherwise;
}

// Each random choice goes through Pick on the one generator, so the seed fixes the run as long as
// the calls come in the same order. One Pick added to or removed from a step shifts the draws
// after it, and an old seed then replays a different run.
class Monkey : public EditorTest {
protected:
    std::mt19937 random;
    std::ostringstream log; // the steps taken, for the failure message

    // The distribution includes both ends, hence count - 1: Pick(6) gives 0 to 5. The count must
    // be at least 1, so callers check for empty lists first.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    // Picks evenly among the windows of type T that are not hidden. With none it returns nullptr
    // and draws nothing, so how many numbers a step uses depends on what is open.
    template <typename T> T* Any() {
        QList<T*> found;
        for (QMdiSubWindow* child : mainFrame->Workspace()->subWindowList()) {
            if (auto* window = qobject_cast<T*>(child); window != nullptr && !window->isHidden()) {
                found.append(window);
            }
        }
        return found.isEmpty() ? nullptr : found[Pick(static_cast<int>(found.size()))];
    }

    // Counts hidden windows too, unlike Any.
    int Windows() const { return static_cast<int>(mainFrame->Workspace()->subWindowList().size()); }

    // A widget with no width or height counts as one pixel, which keeps Pick's range valid. The
    // braces evaluate x before y, so a seed gives the same point.
    QPoint Inside(const QWidget* widget) {
        return {Pick(std::max(1, widget->width())), Pick(std::max(1, widget->height()))};
    }

    // Takes one of 16 equally likely actions. Both windows are drawn before the switch, whether or
    // not the action uses them, and either may be nullptr. An action that finds nothing to work on
    // does nothing, yet still counts as a step.
    void Step() {
        const int action = Pick(16);
        log << action << ' ';
        CChildFrame* fractal = Any<CChildFrame>();
        AdvancedFrame* editor = Any<AdvancedFrame>();
        switch (action) {
        case 0:
        case 1:
            if (fractal != nullptr) {
                // Plus and minus fill two of the six places each, so each comes up twice as often
                // as * or /.
                static const char kKeys[] = {'+', '-', '*', '/', '-', '+'};
                QTest::keyClick(fractal->View(), kKeys[Pick(6)]);
            }
            break;
        case 2:
            if (fractal != nullptr) {
                static const Qt::Key kArrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                                                  Qt::Key_Down, Qt::Key_Home};
                QTest::keyClick(fractal->View(), kArrows[Pick(5)]);
            }
            break;
        case 3:
            if (fractal != nullptr) {
                const QPointF at = Inside(fractal->View());
                // 120 is one notch of an ordinary wheel, forward or back with equal chance.
                QWheelEvent wheel(at, fractal->View()->mapToGlobal(at), {},
                                  {0, Pick(2) == 0 ? 120 : -120}, Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(fractal->View(), &wheel);
            }
            break;
        case 4:
            if (fractal != nullptr) {
                QWidget* view = fractal->View();
                const QPoint from = Inside(view);
                const QPoint to = Inside(view);
                QTest::mousePress(view, Qt::LeftButton, {}, from);
                // A move has no button that changed, hence NoButton, but it reports the left one
                // as held, which makes it a drag.
                QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(view, &move);
                QTest::mouseRelease(view, Qt::LeftButton, {}, to);
            }
            break;
        case 5:
            // The tree and the button are in the pane, so it must exist. The limit of nine
            // windows, also kept in cases 6 and 14, stops a long run from piling them up.
            if (mainFrame->selectorFrame && Windows() < 9) {
                const auto& kinds = FractalKinds();
                // One time in five the tree's root is selected instead of a kind, so the button is
                // also tried there.
                Select(Pick(5) == 0 ? lijevo::kRootLabel
                                    : kinds[Pick(static_cast<int>(kinds.size()))].treeLabel.data());
                QTest::mouseClick(Pane().Controls().buttonShowFull, Qt::LeftButton);
            }
            break;
        case 6:
            if (mainFrame->selectorFrame && Windows() < 9) {
                QTest::mouseClick(Pane().Controls().buttonAdvanced, Qt::LeftButton);
            }
            break;
        case 7:
            if (editor != nullptr) {
                const Ui::ModelForm& form = editor->Form()->Controls();
                if (form.comboPoints->count() > 0) {
                    const int row = Pick(form.comboPoints->count());
                    form.comboPoints->setCurrentIndex(row);
                    // Qt emits activated only for a user's own choice, not for setCurrentIndex, so
                    // it is sent by hand.
                    emit form.comboPoints->activated(row);
                }
                QSlider* slider = Pick(2) == 0 ? form.sliderX : form.sliderY;
                slider->setValue(Pick(101));
            }
            break;
        case 8:
            if (editor != nullptr && editor->Form()->Controls().listPolygons->count() > 0) {
                QListWidget* rows = editor->Form()->Controls().listPolygons;
                ClickRow(rows, Pick(rows->count()));
            }
            break;
        case 9:
            if (editor != nullptr) {
                const EditorKind* kind = FindEditorKind(editor->typeKey);
                const int count = editor->editPoints.GetSize();
                // Point 0 is left out because it must stay where it is, so a second point is
                // needed: with 4 points, 1 + Pick(3) gives 1 to 3.
                if (kind != nullptr && count > 1) {
                    const ModelPoint& p = editor->editPoints[1 + Pick(count - 1)];
                    // Turns the model point into the form's pixels. Model y grows upward and pixel
                    // y downward, hence the subtraction: at scale 100, the point (0.5, 0.25) lies
                    // 50 pixels right of the origin and 25 above the base.
                    const QPoint at(static_cast<int>(p.x * kind->markerScale + kind->markerOriginX),
                                    static_cast<int>(kPreviewBaseY - p.y * kind->markerScale));
                    Advaced& form = *editor->Form();
                    // Moves by -20 to 20 pixels along each axis, so the drag may also end where it
                    // began.
                    const QPoint to = at + QPoint(Pick(41) - 20, Pick(41) - 20);
                    QTest::mousePress(&form, Qt::LeftButton, {}, at);
                    QMouseEvent move(QEvent::MouseMove, to, form.mapToGlobal(to), Qt::NoButton,
                                     Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(&form, &move);
                    QTest::mouseRelease(&form, Qt::LeftButton, {}, to);
                }
            }
            break;
        case 10:
            if (editor != nullptr) {
                // The menu action names no window, so the chosen editor is made active first.
                mainFrame->Workspace()->setActiveSubWindow(editor);
                mainFrame->Action(Pick(2) == 0 ? ids::kEditUndo : ids::kEditRedo)->trigger();
            }
            break;
        case 11: {
            const auto children = mainFrame->Workspace()->subWindowList();
            // Pick needs a list that is not empty; case 12 helps by closing nothing when a single
            // window is left.
            mainFrame->Workspace()->setActiveSubWindow(children[Pick(children.size())]);
            break;
        }
        case 12:
            if (Pick(3) == 0 && Windows() > 1) {
                mainFrame->OnFileClose(); // an editor's question is answered by the answerer
            }
            break;
        case 13: {
            static const int kViewCommands[] = {ids::kViewZoomIn,    ids::kViewZoomOut,
                                                ids::kViewResetView, ids::kViewDepthFollowsZoom,
                                                ids::kWindowCascade, ids::kWindowTileHorz};
            QAction* command = mainFrame->Action(kViewCommands[Pick(6)]);
            // A user cannot choose a disabled command, so it is passed over.
            if (command->isEnabled()) {
                command->trigger();
            }
            break;
        }
        case 14:
            // With an editor, one time in four its reset button is pressed; otherwise a new
            // preview opens while there are fewer than nine windows.
            if (editor != nullptr && Pick(4) == 0) {
                QTest::mouseClick(editor->Form()->Controls().buttonReset, Qt::LeftButton);
            } else if (editor != nullptr && Windows() < 9) {
                editor->Form()->OnPreviewNew();
            }
            break;
        default:
            if (Pick(6) == 0) {
                mainFrame->Action(ids::kViewSelectorPane)->trigger();
            }
            break;
        }
        // Queued work runs inside the step that caused it, so a crash or broken invariant is
        // counted against the right step.
        QCoreApplication::processEvents();
        Settle();
    }

    // What must hold whatever the user did.
    void CheckInvariants(const std::string& where) {
        for (QMdiSubWindow* child : mainFrame->Workspace()->subWindowList()) {
            if (const auto* fractal = qobject_cast<const CChildFrame*>(child)) {
                ASSERT_GE(fractal->View()->Scene().depth, 0) << where;
                const FractalKind* kind = FindKindByKey(fractal->View()->Scene().typeKey);
                if (kind != nullptr && fractal->CustomModelOf()) {
                    CustomModel defaults;
                    kind->loadDefaultModel(defaults);
                    // Input may move points but not add or remove them, so the count must equal
                    // that of a freshly loaded default model.
                    ASSERT_EQ(fractal->CustomModelOf()->points.GetSize(), defaults.points.GetSize())
                        << where;
                }
            }
            if (const auto* editor = qobject_cast<const AdvancedFrame*>(child)) {
                const FractalKind* kind = FindKindByKey(editor->typeKey);
                // Editors without a known kind, or with resetModel set, are not compared with the
                // defaults.
                if (kind == nullptr || editor->resetModel != 0) {
                    continue;
                }
                CustomModel defaults;
                kind->loadDefaultModel(defaults);
                ASSERT_EQ(editor->editPoints.GetSize(), defaults.points.GetSize()) << where;
                ASSERT_EQ(editor->editFlags.GetSize(), defaults.flags.GetSize()) << where;
                ASSERT_EQ(editor->editPoints[0], defaults.points[0]) << where << ": point 1 moved";
                // A negative index means that the kind pins no point. A pinned one may slide along
                // the base, but its y must stay exactly 0.
                if (kind->pinnedPoint >= 0) {
                    ASSERT_EQ(editor->editPoints[kind->pinnedPoint].y, 0.0f)
                        << where << ": the pinned point left the base";
                }
            }
        }
    }
};

} // namespace

TEST_F(Monkey, RandomInputBreaksNothing) {
    const auto seed = static_cast<unsigned>(FromEnvironment("TORVELIN_MONKEY_SEED", 20261218));
    // About half a minute of steps in the plain build.
    const long long events = FromEnvironment("TORVELIN_MONKEY_EVENTS", 24000);
    random.seed(seed);
    // Random positions are scaled to widget sizes, so a replay needs the same starting size.
    mainFrame->resize(1000, 720);
    // Any question an editor asks on closing is answered at once, as a user discarding edits.
    QTimer answerer;
    // A modal question runs its own event loop inside the step, and the step cannot go on until it
    // is answered. The timer fires in that loop too and presses Discard.
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::Discard)->click();
        }
    });
    answerer.start();
    for (long long step = 0; step < events; ++step) {
        Step();
        // Steps count from 0, so a failure at step 41 needs 42 events to replay.
        std::ostringstream where;
        where << "seed " << seed << ", step " << step << " (replay: TORVELIN_MONKEY_SEED=" << seed
              << " TORVELIN_MONKEY_EVENTS=" << step + 1 << "); actions: " << log.str();
        CheckInvariants(where.str());
        // A failed ASSERT leaves only CheckInvariants, so the loop must stop itself here.
        if (HasFatalFailure()) {
            return;
        }
    }
    // Closing asks nothing now: every editor's edits are discarded.
    for (QMdiSubWindow* child : mainFrame->Workspace()->subWindowList()) {
        if (auto* frame = qobject_cast<MdiChildFrame*>(child)) {
            // The answering timer ends with this test body, so no editor may be left with a
            // question to ask when the fixture closes the windows.
            frame->SetModified(false);
        }
    }
}
