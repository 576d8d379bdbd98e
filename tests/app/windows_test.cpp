#include "document/gallery.h"
#include "editor/advanced_frame.h"
#include "gui_test.h"
#include "render/fractal_picture.h"
#include "shell/doc_template.h"
#include "shell/fractal_window.h"
#include "shell/selector_pane.h"
#include "ui_selector_form.h"
#include "viewed_pictures.h"

#include <QFile>
#include <QMdiArea>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

class Windows : public StartedApp {
protected:
    void SetLine(const char* ax, const char* ay, const char* bx, const char* by) {
        Pane().Controls().editStartX->setText(QString::fromLatin1(ax));
        Pane().Controls().editStartY->setText(QString::fromLatin1(ay));
        Pane().Controls().editEndX->setText(QString::fromLatin1(bx));
        Pane().Controls().editEndY->setText(QString::fromLatin1(by));
    }
};

} // namespace

TEST_F(Windows, TreeStartsWithTheCollapsedRootOverTheKinds) {
    QTreeWidget* tree = Pane().Controls().treeFractals;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* gallery = tree->topLevelItem(1);
    EXPECT_EQ(gallery->text(0), QStringLiteral("Galerija"));
    EXPECT_FALSE(gallery->isExpanded());
    // Listed by the figures' own names, found by their files'.
    QStringList figures;
    QStringList files;
    for (int i = 0; i < gallery->childCount(); ++i) {
        figures << gallery->child(i)->text(0);
        files << gallery->child(i)->data(0, Qt::UserRole).toString();
    }
    EXPECT_EQ(files, (QStringList{"bedford-mcmullen", "cantor-square", "cesaro", "gosper",
                                  "heighway-dragon", "koch-tents", "levy-c", "minkowski-sausage",
                                  "peano", "quadratic-koch", "right-sierpinski",
                                  "sierpinski-arrowhead", "terdragon", "vicsek"}));
    EXPECT_EQ(figures[4], QStringLiteral("Heighway dragon"));
    EXPECT_EQ(figures[7], QStringLiteral("Minkowski sausage"));
    EXPECT_EQ(gallery->child(4)->toolTip(0), QStringLiteral("Heighway dragon (heighway-dragon)"));
    EXPECT_TRUE(tree->rootIsDecorated()); // the roots show that they open
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Fractal structures"));
    EXPECT_FALSE(root->isExpanded());
    QStringList children;
    for (int i = 0; i < root->childCount(); ++i) {
        children << root->child(i)->text(0);
    }
    EXPECT_EQ(children,
              (QStringList{"Sierpinski(Odjsecanje)", "Box fraktali", "Sierpinski(Krivulje)",
                           "Kochina krivulja", "Kochina pahuljica", "Cantorova prasina",
                           "Cantorove gredice", "Pitagorino stablo", "Linijski generator",
                           "Mrezni generator"}));
    EXPECT_EQ(Pane().Controls().editStartX->text(), QStringLiteral("0"));
    EXPECT_EQ(Pane().Controls().editStartY->text(), QStringLiteral("0"));
    EXPECT_EQ(Pane().Controls().editEndX->text(), QStringLiteral("500"));
    EXPECT_EQ(Pane().Controls().editEndY->text(), QStringLiteral("0"));
    EXPECT_EQ(Pane().Controls().labelSelection->text(), QStringLiteral("Odabir"));
}

TEST_F(Windows, SelectionShowsTheLabelAndStoresItsKey) {
    const struct {
        const char* label;
        const char* key;
    } cases[] = {{"Kochina pahuljica", "Fract9"},
                 {"Box fraktali", "Fract5"},
                 {"Sierpinski(Krivulje)", "Fract7"},
                 {"Pitagorino stablo", "Fract12"},
                 {"Fractal structures", "Fractal structures"}};
    for (const auto& c : cases) {
        Select(c.label);
        EXPECT_EQ(Pane().Controls().labelSelection->text(),
                  QStringLiteral("Preview: ") + QString::fromLatin1(c.label));
        EXPECT_EQ(Pane().typeKey, c.key);
    }
}

TEST_F(Windows, ShowFullReadsTheEditsLikeAtoi) {
    const struct {
        const char* ax;
        const char* ay;
        const char* bx;
        const char* by;
        int startX, startY, endX, endY;
    } cases[] = {{"12abc", " -30", "321", "45", 12, -30, 321, 45},
                 {"abc", "", "99999999999999999999", "-7", 0, 0, 2147483647, -7}};
    for (const auto& c : cases) {
        SetLine(c.ax, c.ay, c.bx, c.by);
        CChildFrame* frame = ShowFull();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->InitialLine(), (Line{c.startX, c.startY, c.endX, c.endY}));
        EXPECT_EQ(frame->Opener(), &Pane());
        EXPECT_EQ(frame->View()->Scene().depth, 2);
    }
}

TEST_F(Windows, FractalWindowIsPlacedRightOfThePaneWithTheKeyHelpTitle) {
    mainFrame->resize(900, 700);
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    const QRect outer = mainFrame->frameGeometry();
    EXPECT_EQ(frame->geometry(), QRect(175, 2, outer.width() - 190, outer.height() - 95));
    EXPECT_EQ(frame->windowTitle(),
              QStringLiteral("(+) povecaj dubinu (-) smanji dubinu (*) sirina*2 (/)sirina/2"));
}

// Where the menus, toolbar and status bar take more of the main window than the rule allows for
// (a large font here, a window manager's title bar on a desktop), a new window still ends within
// the workspace.
TEST_F(Windows, FractalWindowEndsWithinTheWorkspaceAtALargeFont) {
    mainFrame->resize(900, 700);
    QFont large = mainFrame->font();
    large.setPixelSize(40);
    mainFrame->setFont(large);
    QCoreApplication::processEvents();
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    const QRect workspace = mainFrame->Workspace()->viewport()->rect();
    const QRect outer = mainFrame->frameGeometry();
    ASSERT_LT(workspace.height(), outer.height() - 95 + 2) << "the font did not take the room";
    EXPECT_EQ(frame->geometry().topLeft(), QPoint(175, 2));
    EXPECT_TRUE(workspace.contains(frame->geometry())) << frame->geometry().height();
    EXPECT_EQ(frame->geometry().bottom(), workspace.bottom());
}

// A B x beyond the int range is clamped, and the status bar says so; the start label still
// stands where the rules put it (the end label's box, far past the window, wrapped round and
// covered it).
TEST_F(Windows, HugeEndKeepsTheStartLabelAndSaysItWasClamped) {
    Select("Kochina krivulja");
    mainFrame->resize(900, 700);
    const auto startLabel = [](CChildFrame* frame) {
        frame->View()->repaint();
        const QImage image = frame->View()->grab().toImage();
        // Below the base row, where the start label's text stands.
        return image.copy(QRect(10, image.height() - 5 - 15 + 2, 12, 11));
    };
    SetLine("0", "0", "500", "0");
    CChildFrame* plain = ShowFull();
    ASSERT_NE(plain, nullptr);
    const QImage expected = startLabel(plain);
    EXPECT_TRUE(mainFrame->statusBar()->currentMessage().isEmpty());
    int ink = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            ink += qGray(expected.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    ASSERT_GT(ink, 5) << "no label to see";
    for (const char* end : {"99999999999999", "2147483647"}) {
        SetLine("0", "0", end, "0");
        CChildFrame* huge = ShowFull();
        ASSERT_NE(huge, nullptr);
        EXPECT_EQ(huge->InitialLine().endX, 2147483647);
        EXPECT_EQ(startLabel(huge), expected) << end;
        const QString said = mainFrame->statusBar()->currentMessage();
        EXPECT_EQ(said.contains(QStringLiteral("B x 2147483647")), end[0] == '9')
            << said.toStdString();
        mainFrame->statusBar()->clearMessage();
    }
}

TEST_F(Windows, WindowKeepsItsKindWhenTheSelectionChanges) {
    Select("Kochina krivulja");
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    frame->View()->repaint();
    EXPECT_EQ(frame->View()->Scene().typeKey, "Fract8");
    Select("Box fraktali");
    frame->View()->repaint();
    EXPECT_EQ(frame->View()->Scene().typeKey, "Fract8");
}

TEST_F(Windows, WindowOpenedBeforeAnySelectionTakesTheFirstKindSelected) {
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    frame->View()->repaint();
    EXPECT_EQ(frame->View()->Scene().typeKey, "");
    Select("Cantorove gredice");
    frame->View()->repaint();
    EXPECT_EQ(frame->View()->Scene().typeKey, "Fract11");
}

TEST_F(Windows, KeysChangeDepthAndEndX) {
    Select("Kochina krivulja");
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    CTorvelinView* view = frame->View();
    QTest::keyClick(view, '+');
    EXPECT_EQ(view->Scene().depth, 3);
    QTest::keyClick(view, '-');
    QTest::keyClick(view, '-');
    QTest::keyClick(view, '-');
    QTest::keyClick(view, '-');
    EXPECT_EQ(view->Scene().depth, 0);
    QTest::keyClick(view, '*');
    EXPECT_EQ(frame->InitialLine().endX, 1000);
    QTest::keyClick(view, '/');
    QTest::keyClick(view, '/');
    EXPECT_EQ(frame->InitialLine().endX, 250);
    QTest::keyClick(view, 'q');
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(view->Scene().depth, 0);
    EXPECT_EQ(frame->InitialLine().endX, 250);
}

TEST_F(Windows, ShowFullGivesTheNewWindowTheKeyboard) {
    mainFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainFrame.get()));
    Select("Kochina krivulja");
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), frame->View());
    QTest::keyClick(QApplication::focusWidget(), '+');
    EXPECT_EQ(frame->View()->Scene().depth, 3);
}

TEST_F(Windows, DepthZeroTriangleLandsWhereTheDrawingPutsIt) {
    Select("Sierpinski(Odjsecanje)");
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    CTorvelinView* view = frame->View();
    QTest::keyClick(view, '-');
    QTest::keyClick(view, '-');
    view->FinishDrawing();
    ASSERT_GE(view->width(), 520);
    const QImage image = view->grab().toImage();
    const int row = view->height() - 20;
    const auto black = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    EXPECT_TRUE(black(10, row));
    EXPECT_TRUE(black(510, row));
    EXPECT_FALSE(black(511, row));
    EXPECT_FALSE(black(9, row));
    EXPECT_TRUE(black(260, row - 100)); // inside the triangle
    EXPECT_FALSE(black(515, row - 5));
}

TEST_F(Windows, ResizingRedrawsAtTheNewSize) {
    Select("Sierpinski(Odjsecanje)");
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    frame->resize(frame->width(), frame->height() - 100);
    const QImage image = frame->View()->grab().toImage();
    const auto black = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    EXPECT_TRUE(black(10, frame->View()->height() - 20));
}

namespace {

// The share of pixels darker than mid-grey within the box.
double Darkness(const QImage& image, const QRect& box) {
    long long dark = 0;
    long long all = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (image.rect().contains(x, y)) {
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
                ++all;
            }
        }
    }
    return all > 0 ? static_cast<double>(dark) / static_cast<double>(all) : 0.0;
}

} // namespace

// A window printed to a PDF file, read back as a reader shows the page at the screen's
// resolution, looks like the window: the figure at its size on screen and about as dark, down to
// its pixel-sized parts, and the labels as large against it as on screen.
TEST_F(Windows, PrintedPageLooksLikeTheWindow) {
    struct Case {
        const char* label;
        int depth;
    };
    for (const Case c : {Case{"Box fraktali", 2}, Case{"Sierpinski(Odjsecanje)", 4},
                         Case{"Sierpinski(Odjsecanje)", 12}}) {
        Select(c.label);
        CChildFrame* frame = ShowFull();
        ASSERT_NE(frame, nullptr);
        // A window smaller than the page prints at its size on screen.
        frame->resize(640, 480);
        CTorvelinView& view = *frame->View();
        SetDepth(*frame, c.depth);
        view.repaint();
        const QImage screen = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The figure stands above the labels' row, the labels below it.
        const QRect figure = InkBox(screen, QRect(0, 0, view.width(), view.height() - 22));
        const QRect labels = InkBox(screen, QRect(0, view.height() - 19, view.width(), 19));
        ASSERT_GT(figure.width(), 100) << c.label;

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
        view.PrintTo(printer);
        // Read at three times the screen's resolution, where a hairline would be a third of a
        // window pixel wide and a figure drawn with them a third as dark.
        constexpr int kFiner = 3;
        const QImage page = FirstPdfPage(printer.outputFileName(), kFiner * view.logicalDpiX());
        ASSERT_FALSE(page.isNull()) << "pdftoppm could not read the printed page";
        const auto scaled = [&](const QRect& box) {
            return QRect(box.topLeft() * kFiner, box.size() * kFiner);
        };
        // Where the window's top-left corner landed on the page.
        const QPoint shift = InkBox(page, page.rect()).topLeft() - figure.topLeft() * kFiner;
        const QRect printedFigure =
            InkBox(page, scaled(figure).translated(shift).adjusted(-6, -6, 6, 6));
        const QRect printedLabels =
            InkBox(page, scaled(labels).translated(shift).adjusted(-6, 0, 6, 6));
        EXPECT_NEAR(printedFigure.width(), figure.width() * kFiner, 8) << c.label << " " << c.depth;
        EXPECT_NEAR(printedFigure.height(), figure.height() * kFiner, 8)
            << c.label << " " << c.depth;
        EXPECT_NEAR(printedLabels.width(), labels.width() * kFiner, 12)
            << c.label << " " << c.depth;
        EXPECT_NEAR(printedLabels.height(), labels.height() * kFiner, 9)
            << c.label << " " << c.depth;
        const double onScreen = Darkness(screen, figure);
        const double onPaper = Darkness(page, scaled(figure).translated(shift));
        EXPECT_NEAR(onPaper, onScreen, onScreen / 4) << c.label << " " << c.depth;
    }
}

TEST_F(Windows, ClosingThePaneLeavesEveryWindowWorking) {
    Select("Kochina pahuljica");
    CChildFrame* drawn = ShowFull();
    ASSERT_NE(drawn, nullptr);
    drawn->View()->repaint();
    Select("Fractal structures");
    CChildFrame* before = ShowFull(); // opened while the root is selected
    mainFrame->ShowSelectorPane(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mainFrame->selectorFrame.isNull());
    EXPECT_EQ(drawn->Opener(), nullptr);

    for (CChildFrame* frame : {drawn, before}) {
        frame->View()->repaint();
        QTest::keyClick(frame->View(), '+');
        frame->resize(300, 200);
    }
    mainFrame->resize(700, 500);
    EXPECT_EQ(drawn->View()->Scene().typeKey, "Fract9");
    EXPECT_EQ(drawn->View()->Scene().depth, 3);
    // The window opened from the pane goes on drawing its kind.
    const QImage image = drawn->View()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height() - 25; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 100);
}

TEST_F(Windows, RepaintsThatChangeNothingReuseThePicture) {
    Select("Kochina krivulja");
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    CTorvelinView* view = frame->View();
    view->repaint();
    const int first = view->drawings;
    EXPECT_GE(first, 1);
    view->repaint();                          // an expose
    frame->move(frame->pos() + QPoint(7, 3)); // a move
    mainFrame->Workspace()->setActiveSubWindow(mainFrame->selectorFrame);
    mainFrame->Workspace()->setActiveSubWindow(frame); // activation
    view->repaint();
    EXPECT_EQ(view->drawings, first);

    QTest::keyClick(view, '+');
    view->FinishDrawing();
    EXPECT_EQ(view->drawings, first + 1);
    QTest::keyClick(view, 'x'); // no change, no drawing
    frame->resize(frame->width() - 30, frame->height());
    view->repaint();
    EXPECT_EQ(view->drawings, first + 2);
}

TEST_F(Windows, DrawingCutByTheBudgetSaysSoInTheStatusBar) {
    Select("Pitagorino stablo");
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    // Both roof legs lie on the base: every branch is the trunk again, at every level.
    CustomModel model;
    for (const ModelPoint p : {ModelPoint{0, 0, 1},
                               {50, 0, 1},
                               {50, 50, 1},
                               {0, 0, 1},
                               {50, 0, 1},
                               {0, 0, 1},
                               {0, 50, 1},
                               {0, 0, 1}}) {
        model.points.Add(p);
    }
    model.flags.Add(1);
    model.flags.Add(1);
    FractalWindowRequest request;
    request.scene.line = frame->InitialLine();
    request.scene.model = ShareModel(model);
    frame->Open(request);
    CTorvelinView* view = frame->View();
    view->workBudget = 5000;
    SetDepth(*frame, 60);
    view->repaint();
    EXPECT_TRUE(view->lastDrawingCut);
    EXPECT_TRUE(mainFrame->statusBar()->currentMessage().contains(QStringLiteral("cut short")));

    QTest::keyClick(view, '-'); // still cut: the message stays
    view->FinishDrawing();
    EXPECT_TRUE(view->lastDrawingCut);
    SetDepth(*frame, 3);
    view->repaint();
    EXPECT_FALSE(view->lastDrawingCut);
    EXPECT_TRUE(mainFrame->statusBar()->currentMessage().isEmpty());
}

// Past the depth where the tree's branches reach a pixel, a key press shows the picture at once
// and finishes it off the interface thread, where the branches under a pixel grow their crowns.
// A key pressed before that ends cancels it: the picture shown is the finished one of the depth
// the window has now.
TEST_F(Windows, DeepTreePictureIsFinishedAfterTheKeyPress) {
    Select("Pitagorino stablo");
    SetLine("220", "0", "300", "0");
    CChildFrame* frame = ShowFull();
    ASSERT_NE(frame, nullptr);
    CTorvelinView* view = frame->View();
    const auto shown = [view] {
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (int i = 0; i < 16; ++i) {
        QTest::keyClick(view, '+');
    }
    ASSERT_EQ(view->Scene().depth, 18); // branches reach a pixel at depth 14 on this line
    view->ShowDrawing();
    const QImage quick = shown();
    EXPECT_FALSE(view->PictureFinished());
    view->FinishDrawing();
    EXPECT_TRUE(view->PictureFinished());
    QImage finished;
    FractalPicture::DrawOnce(FinishedInputs(view->Inputs()), finished);
    EXPECT_EQ(shown(), finished);
    EXPECT_NE(quick, finished);

    QTest::keyClick(view, '+');
    QTest::keyClick(view, '-');
    view->FinishDrawing();
    EXPECT_TRUE(view->PictureFinished());
    EXPECT_EQ(shown(), finished);

    // Deep enough that a deeper depth finishes the same figure, which is kept: the labels
    // still follow the depth.
    for (const int depth : {40, 41}) {
        SetDepth(*frame, depth - 1);
        QTest::keyClick(view, '+');
        view->FinishDrawing();
        QImage deep;
        FractalPicture::DrawOnce(FinishedInputs(view->Inputs()), deep);
        EXPECT_EQ(shown(), deep) << depth;
    }
}

// A gallery figure opens as a window of its kind with its model, line and depth, or in an editor
// of its kind with its model; selecting a kind afterwards opens the kind again.
TEST_F(Windows, GalleryFiguresOpenAsWindowsAndEditors) {
    Select("heighway-dragon");
    EXPECT_EQ(Pane().typeKey, "Fract13");
    CChildFrame* window = ShowFull();
    ASSERT_NE(window, nullptr);
    const std::optional<FractalDocument> figure = GalleryDocument("heighway-dragon");
    ASSERT_TRUE(figure.has_value());
    const std::optional<FractalDocument> shown = window->DocumentContent();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->scene, figure->scene);
    EXPECT_GT(window->View()->drawings, 0);

    const auto before = mainFrame->Workspace()->subWindowList();
    QTest::mouseClick(Pane().Controls().buttonAdvanced, Qt::LeftButton);
    AdvancedFrame* editor = nullptr;
    for (QMdiSubWindow* child : mainFrame->Workspace()->subWindowList()) {
        if (!before.contains(child)) {
            editor = qobject_cast<AdvancedFrame*>(child);
        }
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->typeKey, "Fract13");
    const std::optional<FractalDocument> edited = editor->DocumentContent();
    ASSERT_TRUE(edited.has_value());
    ASSERT_NE(edited->scene.model, nullptr);
    EXPECT_EQ(*edited->scene.model, *figure->scene.model);

    Select("Kochina krivulja");
    EXPECT_EQ(Pane().typeKey, "Fract8");
    CChildFrame* koch = ShowFull();
    ASSERT_NE(koch, nullptr);
    EXPECT_EQ(koch->CustomModelOf(), nullptr);
    EXPECT_EQ(koch->InitialLine(), (Line{0, 0, 500, 0}));
}
