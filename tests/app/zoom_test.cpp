// Zooming and panning a fractal window with the mouse, the keys and the View menu.
#include "document/picture_export.h"
#include "fit_check.h"
#include "gui_test.h"
#include "res/control_ids.h"
#include "shell/fractal_window.h"
#include "ui_selector_form.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {

class Zoom : public StartedApp {
protected:
    // A window of the kind on the pane's line, drawn and with the keyboard.
    CTorvelinView* Open(const char* label) {
        Select(label);
        CChildFrame* frame = ShowFull();
        return frame != nullptr ? frame->View() : nullptr;
    }

    // The picture the window shows once every drawing under way has ended.
    static QImage Shown(CTorvelinView* view) {
        view->FinishDrawing();
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static void Wheel(QWidget* view, QPointF at, int eighthsOfDegree) {
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, eighthsOfDegree),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }

    QAction* ViewAction(const QString& text) const {
        for (QAction* menu : mainFrame->menuBar()->actions()) {
            if (menu->text() != QStringLiteral("&View") || menu->menu() == nullptr) {
                continue;
            }
            emit menu->menu()->aboutToShow();
            for (QAction* item : menu->menu()->actions()) {
                if (item->text().startsWith(text)) {
                    return item;
                }
            }
        }
        return nullptr;
    }
};

} // namespace

// The wheel zooms 1.25 times a notch about the cursor, a touchpad's smaller steps in
// proportion; Home brings back the window's own picture, pixel for pixel.
TEST_F(Zoom, WheelZoomsAboutTheCursorAndHomeGivesTodaysPicture) {
    CTorvelinView* view = Open("Kochina pahuljica");
    ASSERT_NE(view, nullptr);
    const QImage today = Shown(view);
    const QPointF cursor(200.5, 150.5);
    const QPointF under = view->CanvasPointAt(cursor);
    Wheel(view, cursor, 120);
    Wheel(view, cursor, 120);
    Wheel(view, cursor, 60); // half a notch
    EXPECT_NEAR(view->CurrentView().zoom, std::pow(1.25, 2.5), 1e-12);
    EXPECT_NEAR(view->CanvasPointAt(cursor).x(), under.x(), 1e-9);
    EXPECT_NEAR(view->CanvasPointAt(cursor).y(), under.y(), 1e-9);
    EXPECT_NE(Shown(view), today);
    Wheel(view, cursor, -240);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_TRUE(view->CurrentView().IsIdentity());
    EXPECT_EQ(Shown(view), today);
}

// Dragging with the left button moves the picture with the mouse; the arrows move it a tenth
// of the window; Ctrl with plus or minus zooms about the middle; + - * / keep their meaning.
TEST_F(Zoom, DragArrowsAndKeysMoveAndZoomTheView) {
    CTorvelinView* view = Open("Sierpinski(Odjsecanje)");
    ASSERT_NE(view, nullptr);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(130, 90));
    QTest::mouseMove(view, QPoint(150, 80));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
    EXPECT_EQ(view->CurrentView(), (FractalView{1.0, 50.0, 20.0}));
    QTest::mouseMove(view, QPoint(10, 10)); // moving without the button pans nothing
    EXPECT_EQ(view->CurrentView(), (FractalView{1.0, 50.0, 20.0}));

    const double across = view->width() / 10;
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->CurrentView().offsetX, 50.0 - across);
    EXPECT_EQ(view->CurrentView().offsetY, 20.0 - view->height() / 10);

    const QPointF middle(view->width() / 2.0, view->height() / 2.0);
    const QPointF atMiddle = view->CanvasPointAt(middle);
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->CurrentView().zoom, 1.5625);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->CurrentView().zoom, 1.25);
    EXPECT_NEAR(view->CanvasPointAt(middle).x(), atMiddle.x(), 1e-9);
    EXPECT_EQ(view->Scene().depth, 2); // Ctrl+plus is not +

    QTest::keyClick(view, '+');
    QTest::keyClick(view, '*');
    EXPECT_EQ(view->Scene().depth, 3);
    EXPECT_EQ(view->GetParentFrame()->InitialLine().endX, 1000);
    EXPECT_DOUBLE_EQ(view->CurrentView().zoom, 1.25);
}

// View > "Depth follows zoom" draws deeper as the window zooms in and back as it zooms out;
// the label shows the depth drawn. The menu's items work on the active window.
TEST_F(Zoom, DepthFollowsZoomFromTheViewMenu) {
    CTorvelinView* view = Open("Sierpinski(Odjsecanje)");
    ASSERT_NE(view, nullptr);
    QAction* follows = ViewAction(QStringLiteral("&Depth follows zoom"));
    QAction* zoomIn = ViewAction(QStringLiteral("Zoom &In"));
    QAction* reset = ViewAction(QStringLiteral("&Reset View"));
    ASSERT_NE(follows, nullptr);
    ASSERT_NE(zoomIn, nullptr);
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(follows->isEnabled());
    EXPECT_FALSE(follows->isChecked());
    follows->trigger();
    EXPECT_TRUE(view->DepthFollowsZoom());
    for (int i = 0; i < 10; ++i) {
        zoomIn->trigger(); // 1.25^10, about 9.3: four halvings of the triangle
    }
    EXPECT_EQ(view->Scene().depth, 2);
    EXPECT_EQ(view->DrawnDepth(), 6);
    EXPECT_EQ(view->Inputs().scene.depth, 2); // the scene keeps its own depth
    reset->trigger();
    EXPECT_EQ(view->DrawnDepth(), 2);
    follows->trigger();
    EXPECT_FALSE(view->DepthFollowsZoom());
    Shown(view);
}

// The status bar shows the zoom, and the point under the cursor with the decimals that tell
// neighbouring pixels apart.
TEST_F(Zoom, StatusBarShowsZoomAndThePointUnderTheCursor) {
    CTorvelinView* view = Open("Kochina krivulja");
    ASSERT_NE(view, nullptr);
    QTest::mouseMove(view, QPoint(110, view->height() - 120));
    const QLabel* pane = mainFrame->ViewPane();
    EXPECT_EQ(pane->text(), QStringLiteral("Zoom 1.000x   x: 100.0  y: 100.0"));
    view->SetView(FractalView{}.ZoomedAbout(1.0e6, 100.0, 100.0));
    EXPECT_EQ(view->ViewStatus(QPointF(110, view->height() - 120)),
              QStringLiteral("Zoom 1.000e+06x   x: 100.0000000  y: 100.0000000"));
    Shown(view);
}

// Input that arrives while a view is being drawn is all taken: drawings run off the interface
// thread, the newest wins, and none of the events is dropped.
TEST_F(Zoom, InputDuringASlowDrawingIsNotLost) {
    CTorvelinView* view = Open("Box fraktali");
    ASSERT_NE(view, nullptr);
    view->GetParentFrame()->resize(1300, 900);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(view, '+');
    }
    const QPointF at(300.5, 200.5);
    Wheel(view, at, 120);
    ASSERT_TRUE(view->DrawingPending());
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::postEvent(
            view, new QWheelEvent(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false));
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Plus,
                                                        Qt::NoModifier, QStringLiteral("+")));
    }
    QCoreApplication::processEvents();
    EXPECT_NEAR(view->CurrentView().zoom, std::pow(1.25, 6), 1e-9);
    EXPECT_EQ(view->Scene().depth, 2 + 4 + 5);
    const QImage shown = Shown(view);
    EXPECT_FALSE(view->DrawingPending());
    // What is shown is the newest view, as drawn at once.
    QImage expected;
    FractalPicture::DrawOnce(view->Inputs(), expected);
    EXPECT_EQ(shown, expected);
}

// A saved window keeps its view; opened again it shows the same; an export draws what the
// window shows.
TEST_F(Zoom, DocumentsAndExportsTakeTheView) {
    CTorvelinView* view = Open("Pitagorino stablo");
    ASSERT_NE(view, nullptr);
    view->SetView(FractalView{}.ZoomedAbout(37.5, 180.25, 90.5).Panned(12.0, -7.5));
    view->SetDepthFollowsZoom(true);
    const QImage shown = Shown(view);
    const std::optional<FractalDocument> document = view->GetParentFrame()->DocumentContent();
    ASSERT_TRUE(document.has_value());
    const DocumentRead read = ReadDocument(WriteDocument(*document));
    ASSERT_TRUE(read.document.has_value()) << read.error.toStdString();
    EXPECT_EQ(read.document->scene.view, view->CurrentView());
    EXPECT_TRUE(read.document->scene.depthFollowsZoom);

    auto* opened = qobject_cast<CChildFrame*>(mainFrame->OpenDocument(*read.document));
    ASSERT_NE(opened, nullptr);
    opened->View()->resize(view->size());
    EXPECT_EQ(opened->ViewOf(), view->CurrentView());
    EXPECT_EQ(Shown(opened->View()), shown);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("view.png"));
    mainFrame->Workspace()->setActiveSubWindow(view->GetParentFrame());
    const ExportResult result = ExportAndWait(*mainFrame, view->size(), path);
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), shown);
}

// While a new view is drawn, the last picture stands in, moved and scaled as the view moved, so
// the window answers at once; the labels stay in their places.
TEST_F(Zoom, TheLastPictureStandsInWhileTheViewIsDrawn) {
    CTorvelinView* view = Open("Box fraktali");
    ASSERT_NE(view, nullptr);
    const QImage before = Shown(view);
    constexpr int kRight = 30;
    constexpr int kDown = 20;
    view->PanBy(QPointF(kRight, kDown));
    ASSERT_TRUE(view->DrawingPending()); // its picture is taken only when events are processed
    const QImage standIn = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int labelsTop = view->height() - 40;
    long long differing = 0;
    for (int y = 0; y + kDown < labelsTop; ++y) {
        for (int x = 0; x + kRight < view->width(); ++x) {
            differing += before.pixel(x, y) != standIn.pixel(x + kRight, y + kDown) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // The labels' row is the window's own, not moved.
    const QImage after = Shown(view);
    for (int y = labelsTop; y < view->height(); ++y) {
        for (int x = 0; x < 60; ++x) {
            EXPECT_EQ(qGray(after.pixel(x, y)) < 128, qGray(standIn.pixel(x, y)) < 128)
                << x << "," << y;
        }
    }
}

// A window closed while its view is being drawn cancels the drawing and waits for it: nothing
// is left running on a window that is gone.
TEST_F(Zoom, ClosingAWindowWhileItsViewIsDrawnIsSafe) {
    CTorvelinView* view = Open("Box fraktali");
    ASSERT_NE(view, nullptr);
    view->GetParentFrame()->resize(1300, 900);
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(view, '+');
    }
    for (int i = 0; i < 3; ++i) {
        Wheel(view, QPointF(400.5, 300.5), 120);
    }
    ASSERT_TRUE(view->DrawingPending());
    delete view->GetParentFrame();
    QCoreApplication::processEvents();
    EXPECT_TRUE(mainFrame->Workspace()->subWindowList().size() >= 1); // the pane is still there
}

// View > Fit Figure (Ctrl+0) on the tree, whose crown the pane's line leaves above the window:
// the whole tree shows, clear of the window's edges; Home brings the window's own view back.
TEST_F(Zoom, FitFigureShowsTheWholeTree) {
    CTorvelinView* view = Open("Pitagorino stablo");
    ASSERT_NE(view, nullptr);
    const QImage own = Shown(view);
    QAction* fit = ViewAction(QStringLiteral("&Fit Figure"));
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    fit->trigger();
    EXPECT_FALSE(view->CurrentView().IsIdentity());
    FractalInputs inputs = view->Inputs();
    ExpectFitsTheWindow(inputs, "the tree in its window");
    EXPECT_NE(Shown(view), own);
    ViewAction(QStringLiteral("&Reset View"))->trigger();
    EXPECT_EQ(Shown(view), own);
}

// Undo and Redo in a fractal window take back its depth, zoom and colours step by step; the
// wheel's notches in a row are one step.
TEST_F(Zoom, UndoAndRedoTakeBackDepthZoomAndColours) {
    CTorvelinView* view = Open("Kochina krivulja");
    ASSERT_NE(view, nullptr);
    const int depth = view->Scene().depth;
    QTest::keyClick(view, '+');
    Wheel(view, QPointF(200, 150), 120);
    Wheel(view, QPointF(200, 150), 120);
    ColourScheme colours;
    colours.mode = ColourMode::ByPath;
    view->SetColours(colours);
    QAction* undo = mainFrame->Action(ids::kEditUndo);
    QAction* redo = mainFrame->Action(ids::kEditRedo);
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("&Undo Colours")))
        << undo->text().toStdString();
    undo->trigger();
    EXPECT_EQ(view->Colours(), ColourScheme{});
    undo->trigger();
    EXPECT_TRUE(view->CurrentView().IsIdentity());
    EXPECT_EQ(view->Scene().depth, depth + 1);
    undo->trigger();
    EXPECT_EQ(view->Scene().depth, depth);
    EXPECT_FALSE(undo->isEnabled());
    redo->trigger();
    redo->trigger();
    EXPECT_EQ(view->Scene().depth, depth + 1);
    EXPECT_DOUBLE_EQ(view->CurrentView().zoom, kZoomStep * kZoomStep);
    EXPECT_EQ(view->Colours(), ColourScheme{});
}
