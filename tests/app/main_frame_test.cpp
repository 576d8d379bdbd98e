/*
 * Drives the running main window through its menus, dialogs, clipboard and child windows, and
 * checks what a user would see or find on disk. Most tests pick a figure in the selector pane,
 * open it as a fractal window, trigger an action and then look at the active window, the menus or
 * a document read back. The pane is itself a subwindow of the workspace, so it counts in the
 * window lists and takes up the left edge that other windows keep clear of. Modal dialogs block
 * their caller, so their answers are queued on a timer beforehand. Menu marks and lists are
 * refreshed by raising the menu's signal by hand.
 */
#include "app/about_dialog.h"
#include "document/fractal_document.h"
#include "editor/advanced_frame.h"
#include "gui_test.h"
#include "res/control_ids.h"
#include "shell/fractal_window.h"
#include "shell/selector_pane.h"
#include "shell/torvelin_doc.h"
#include "ui_about_dialog.h"
#include "ui_selector_form.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QScreen>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>

namespace {

using MainFrame = StartedApp;

// The texts are taken as they stand, with the ampersands that mark the access keys.
QStringList MenuTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* action : bar->actions()) {
        titles << action->text();
    }
    return titles;
}

} // namespace

TEST_F(MainFrame, StartsWithItsTitleAndOnlyTheSelectorPane) {
    EXPECT_EQ(mainFrame->windowTitle(), QStringLiteral("Torveli 1.0 - TL"));
    // The one subwindow is the pane.
    EXPECT_EQ(mainFrame->Workspace()->subWindowList().size(), 1);
    EXPECT_FALSE(mainFrame->selectorFrame.isNull());
}

TEST_F(MainFrame, OpensWithinItsScreen) {
    // The test screen is smaller than the frame's usual first size.
    const QRect available = mainFrame->screen()->availableGeometry();
    // A precondition, not a result: on a wider screen the two checks below could hold without any
    // fitting.
    ASSERT_LT(available.width(), 1000);
    EXPECT_LE(mainFrame->width(), available.width());
    EXPECT_LE(mainFrame->height(), available.height());
}

TEST_F(MainFrame, FileNamedOnTheCommandLineIsNotOpened) {
    // The window the fixture started goes first, so that two main windows do not exist side by
    // side.
    mainFrame.reset();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.torvel"));
    // Opening for writing creates the file, and the temporary object closes it again. The path
    // therefore names a real file when the program starts.
    QFile(path).open(QIODevice::WriteOnly);
    // The first argument stands for the program's own name, as on a real command line.
    mainFrame = StartMainFrame({QStringLiteral("torvelin"), path});
    EXPECT_EQ(mainFrame->Workspace()->subWindowList().size(), 1);
}

TEST_F(MainFrame, PaneIsPinnedToTheLeftForAnyHeight) {
    for (const int height : {600, 800, 400, 120}) {
        mainFrame->resize(900, height);
        const int outer = mainFrame->frameGeometry().height();
        // The height follows the outer frame, not the height asked for: an outer height of 400
        // gives a pane of 310, and anything under 90 gives 0.
        EXPECT_EQ(mainFrame->selectorFrame->geometry(), QRect(0, 0, 170, std::max(0, outer - 90)))
            << height;
    }
    // Moving or resizing the pane itself puts it back.
    mainFrame->selectorFrame->setGeometry(40, 50, 300, 100);
    // Both the position and the width must have been corrected at once, without events being run
    // in between.
    EXPECT_EQ(mainFrame->selectorFrame->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(mainFrame->selectorFrame->width(), 170);
}

TEST_F(MainFrame, MenusFollowTheActiveChild) {
    mainFrame->Workspace()->closeAllSubWindows();
    // Deletions put off until later are carried out here, so that the closed windows are gone
    // before the menus are looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With no child window the frame has its own, shorter menu; the first child brings in the
    // longer one.
    EXPECT_EQ(mainFrame->CurrentMenu(), ids::kMainFrameResources);
    EXPECT_EQ(MenuTitles(mainFrame->menuBar()), (QStringList{"&File", "&View", "&Help"}));

    mainFrame->OnFileNew();
    EXPECT_EQ(mainFrame->CurrentMenu(), ids::kChildResources);
    EXPECT_EQ(MenuTitles(mainFrame->menuBar()),
              (QStringList{"&File", "&Edit", "&View", "&Window", "&Help"}));
    // A new blank window has nothing to undo or cut, and these entries must be greyed while Copy
    // and the print commands are live.
    for (const int id : {ids::kEditUndo, ids::kEditCut, ids::kEditPaste}) {
        EXPECT_FALSE(mainFrame->Action(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(mainFrame->Action(ids::kEditCopy)->isEnabled());
    EXPECT_TRUE(mainFrame->Action(ids::kFilePrint)->isEnabled());
    EXPECT_TRUE(mainFrame->Action(ids::kFilePrintPreview)->isEnabled());
    // Only a fractal window prints: an editor does not.
    mainFrame->OpenEditor("Fract2");
    // Confirms that the editor really is the active window, since the print commands checked next
    // depend on that.
    ASSERT_NE(qobject_cast<AdvancedFrame*>(mainFrame->Workspace()->activeSubWindow()), nullptr);
    EXPECT_FALSE(mainFrame->Action(ids::kFilePrint)->isEnabled());
    EXPECT_FALSE(mainFrame->Action(ids::kFilePrintPreview)->isEnabled());
    EXPECT_EQ(MenuTitles(mainFrame->menuBar()),
              (QStringList{"&File", "&Edit", "&View", "&Window", "&Help"}));
    // The shortcut is part of the text, after a tab.
    EXPECT_EQ(mainFrame->Action(ids::kFileNew)->text(), QStringLiteral("&New\tCtrl+N"));
    EXPECT_EQ(mainFrame->Action(ids::kFileNew)->statusTip(),
              QStringLiteral("Create a new document"));
    EXPECT_EQ(mainFrame->Action(ids::kFileNew)->toolTip(), QStringLiteral("New"));
    EXPECT_TRUE(mainFrame->Action(ids::kEditUndo)
                    ->shortcuts()
                    .contains(QKeySequence(Qt::ALT | Qt::Key_Backspace)));
}

TEST_F(MainFrame, ToolbarHasTheButtonsInOrder) {
    QStringList tips;
    for (QAction* action : mainFrame->ToolBar()->actions()) {
        // Separators are written as a bar, so one comparison covers the buttons, their order and
        // their grouping.
        tips << (action->isSeparator() ? QStringLiteral("|") : action->toolTip());
    }
    EXPECT_EQ(tips, (QStringList{"New", "Open", "Save", "|", "Cut", "Copy", "Paste", "|", "Print",
                                 "|", "About"}));
    EXPECT_EQ(mainFrame->MessagePane()->text(), QStringLiteral("Ready"));
}

TEST_F(MainFrame, FileNewOpensABlankWindowThatSavesAndOpensBlank) {
    auto* frame = qobject_cast<CChildFrame*>(mainFrame->OnFileNew());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Opener(), nullptr);
    const QImage image = frame->View()->grab().toImage();
    // One pixel near the lower left corner stands for the blank drawing.
    EXPECT_EQ(image.pixel(10, frame->View()->height() - 20), qRgb(255, 255, 255));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.torvel"));
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // The file already has contents, so the save has to replace them; the result must then read
    // back as a valid document.
    existing.write("old contents");
    existing.close();
    ASSERT_TRUE(mainFrame->SaveActiveDocumentAs(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const DocumentRead read = ReadDocument(saved.readAll());
    ASSERT_TRUE(read.document.has_value()) << read.error.toStdString();
    EXPECT_EQ(read.document->scene.typeKey, "");
    // Saving also gives the open document its path and puts that path at the head of the recent
    // files.
    EXPECT_EQ(frame->GetDocument()->GetPathName(), path);
    EXPECT_EQ(mainFrame->RecentFiles().Files().value(0), path);
    auto* opened = qobject_cast<CChildFrame*>(mainFrame->OpenDocumentFile(path));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Opener(), nullptr);
    EXPECT_EQ(opened->View()->Scene().typeKey, "");
}

TEST_F(MainFrame, RecentFileListKeepsTheFourNewestInTheSettings) {
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths << dir.filePath(QStringLiteral("f%1.torvel").arg(i));
        // Empty files are enough here: opening one must still give a window.
        QFile(paths.back()).open(QIODevice::WriteOnly);
        ASSERT_NE(mainFrame->OpenDocumentFile(paths.back()), nullptr);
    }
    mainFrame->OpenDocumentFile(paths[2]); // again: moves to the front
    // Opening f0 to f4 leaves f4, f3, f2, f1, with f0 pushed out. Opening f2 again moves it to the
    // front without a second entry, which gives f2, f4, f3, f1.
    const QStringList expected{paths[2], paths[4], paths[3], paths[1]};
    EXPECT_EQ(mainFrame->RecentFiles().Files(), expected);
    // A list made afresh must hold the same files, which shows that the order was stored and not
    // just kept in the window.
    EXPECT_EQ(RecentFileList().Files(), expected);
}

// Save As offers Torvelin documents and the name "Torvel.torvelin"; a name typed without an
// ending is given ".torvelin".
TEST_F(MainFrame, SaveAsOffersTorvelinDocuments) {
    QTemporaryDir dir;
    Select("Box fraktali");
    ASSERT_NE(ShowFull(), nullptr);
    QStringList filters;
    QString offered;
    // Queued before the save is asked for, because that call does not return until the dialog
    // closes. The lambda runs inside the dialog's own event loop and captures the locals by
    // reference, which stay alive for that time.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        // The name field can be found as a child because this is Qt's own dialog; a native one
        // would have no such widgets.
        const QList<QLineEdit*> names = dialog->findChildren<QLineEdit*>();
        ASSERT_FALSE(names.isEmpty());
        // Read before a file is selected below, as that replaces the offered name.
        offered = names.front()->text();
        dialog->setDirectory(dir.path());
        dialog->selectFile(dir.filePath(QStringLiteral("carpet")));
        // Called by name through the meta-object, since the file dialog's accept is protected.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_TRUE(mainFrame->OnFileSaveAs());
    EXPECT_EQ(filters, QStringList{QStringLiteral("Torvelin documents (*.torvelin)")});
    EXPECT_EQ(offered, QStringLiteral("Torvel.torvelin"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("carpet.torvelin"))));
}

TEST_F(MainFrame, WindowNewOnAFractalWindowMakesABlankOneForTheSameDocument) {
    MdiChildFrame* first = mainFrame->OnFileNew();
    MdiChildFrame* second = mainFrame->OnWindowNew();
    ASSERT_NE(qobject_cast<CChildFrame*>(second), nullptr);
    // Both windows hold the same document object, not equal copies, which is why closing the
    // document takes both away.
    EXPECT_EQ(first->GetDocument(), second->GetDocument());
    mainFrame->OnFileClose(); // closes both windows of the document
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What remains is the pane, which belongs to neither window.
    EXPECT_EQ(mainFrame->Workspace()->subWindowList().size(), 1);
}

TEST(AboutBox, ShowsItsTextsAndOkCloses) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Torveli"));
    EXPECT_EQ(about.Controls().labelVersion->text(), QStringLiteral("Torveli Version 1.0"));
    EXPECT_EQ(about.size(), QSize(352, 159));
    about.show();
    QTest::mouseClick(about.Controls().buttonOk, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    // The dialog lives on the stack, so its result can still be read after OK has hidden it.
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(MainFrame, CascadeAndTileArrangeTheWindowsRightOfThePane) {
    MdiChildFrame* first = mainFrame->OnFileNew();
    MdiChildFrame* second = mainFrame->OnFileNew();
    // A rectangle's right edge is its last column: a pane at 0 and 170 wide gives 169. Windows
    // beside it must therefore start beyond this value.
    const int paneRight = mainFrame->selectorFrame->geometry().right();
    mainFrame->Action(ids::kWindowCascade)->trigger();
    EXPECT_GT(first->x(), paneRight);
    // Cascaded windows step 24 pixels right and down, in the order they were opened.
    EXPECT_EQ(second->pos(), first->pos() + QPoint(24, 24));
    EXPECT_GT(first->width(), 300);
    mainFrame->Action(ids::kWindowTileHorz)->trigger();
    EXPECT_GT(first->x(), paneRight);
    // Tiling must leave no shared pixel between the two, while the pane keeps its corner.
    EXPECT_FALSE(first->geometry().intersects(second->geometry()));
    EXPECT_EQ(mainFrame->selectorFrame->geometry().topLeft(), QPoint(0, 0));
}

namespace {

// The Window menu as it is shown: its entries after the commands.
QStringList WindowEntries(CMainFrame& frame) {
    QMenu* window = nullptr;
    for (QAction* action : frame.menuBar()->actions()) {
        if (action->text() == QStringLiteral("&Window")) {
            window = action->menu();
        }
    }
    if (window == nullptr) {
        return {};
    }
    // No menu pops up in the test, so the signal is raised by hand to have the window list brought
    // up to date before it is read.
    emit window->aboutToShow();
    QStringList entries;
    bool listing = false;
    for (QAction* action : window->actions()) {
        if (action->isSeparator()) {
            listing = true;
        } else if (listing) {
            entries << action->text();
        }
    }
    return entries;
}

} // namespace

TEST_F(MainFrame, WindowMenuListsTheOpenWindowsAndBringsOneForward) {
    Select("Box fraktali");
    CChildFrame* carpet = ShowFull();
    ASSERT_NE(carpet, nullptr);
    QTest::keyClick(carpet->View(), '+');
    Select("Kochina pahuljica");
    CChildFrame* snowflake = ShowFull();
    ASSERT_NE(snowflake, nullptr);
    mainFrame->OpenEditor("Fract12");
    mainFrame->OnFileNew();
    // The numbers follow the order of opening and the pane is not listed. The first window shows
    // depth 3 because it opened at 2 and got one '+'.
    EXPECT_EQ(WindowEntries(*mainFrame),
              (QStringList{"&1 Box fraktali, dubina: 3", "&2 Kochina pahuljica, dubina: 2",
                           "&3 Pitagorino stablo, model editor", "&4 (no kind)"}));
    // A gallery figure goes by its own name, and a saved window names its file.
    QTemporaryDir dir;
    Select("Heighway dragon");
    ASSERT_NE(ShowFull(), nullptr);
    ASSERT_TRUE(mainFrame->SaveActiveDocumentAs(dir.filePath(QStringLiteral("dragon.torvelin"))));
    // The fifth window comes last, and its entry ends with the file's name without the folder.
    EXPECT_EQ(WindowEntries(*mainFrame).back(),
              QStringLiteral("&5 Heighway dragon, dubina: 12 - dragon.torvelin"));
    mainFrame->Workspace()->setActiveSubWindow(carpet);

    QMenu* window = nullptr;
    for (QAction* action : mainFrame->menuBar()->actions()) {
        if (action->text() == QStringLiteral("&Window")) {
            window = action->menu();
        }
    }
    ASSERT_NE(window, nullptr);
    // Kept in a variable so that begin, end and the check below refer to the same list.
    const QList<QAction*> actions = window->actions();
    const auto first = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
        return action->text().startsWith(QStringLiteral("&1 "));
    });
    ASSERT_NE(first, actions.end());
    (*first)->trigger();
    EXPECT_EQ(mainFrame->Workspace()->activeSubWindow(), carpet);
}

// The pane is closed only through View > Selector pane, and comes back as it was at start-up:
// its form fills it, not squeezed into a corner behind scroll bars.
TEST_F(MainFrame, ViewSelectorPaneBringsAClosedPaneBackPinned) {
    QAction* item = mainFrame->Action(ids::kViewSelectorPane);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    // Goes through the frame's pointer at each call, because the pane that comes back is a new
    // window with a new form.
    const auto formArea = [this] { return mainFrame->selectorFrame->widget()->geometry(); };
    const QRect atStart = formArea();
    EXPECT_EQ(atStart.size(), mainFrame->selectorFrame->contentsRect().size());
    // The click puts the focus inside the pane, and the next line makes it the active window. Both
    // ways of closing that follow are thus aimed at it.
    QTest::mouseClick(Pane().Controls().editStartX, Qt::LeftButton);
    mainFrame->Workspace()->setActiveSubWindow(mainFrame->selectorFrame);
    mainFrame->OnFileClose();
    QTest::keyClick(mainFrame.get(), Qt::Key_F4, Qt::ControlModifier);
    Settle();
    ASSERT_FALSE(mainFrame->selectorFrame.isNull()) << "File > Close closed the pane";

    // The item works as a switch: this first trigger closes the pane and the second makes it
    // again.
    item->trigger();
    Settle();
    EXPECT_TRUE(mainFrame->selectorFrame.isNull());
    item->trigger();
    ASSERT_FALSE(mainFrame->selectorFrame.isNull());
    // Lets pending events run, so that the new pane is laid out before its geometry is compared.
    QCoreApplication::processEvents();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(mainFrame->selectorFrame->isVisible());
    const int outer = mainFrame->frameGeometry().height();
    EXPECT_EQ(mainFrame->selectorFrame->geometry(), QRect(0, 0, 170, std::max(0, outer - 90)));
    EXPECT_EQ(formArea(), atStart);
    // The new form must have filled its tree again, with both top-level entries.
    EXPECT_EQ(mainFrame->selectorFrame->Form()->Controls().treeFractals->topLevelItemCount(), 2);

    item->trigger(); // and away again
    Settle();
    EXPECT_FALSE(item->isChecked());
    // The null test comes first, so a pane already gone is not asked whether it is visible.
    EXPECT_TRUE(mainFrame->selectorFrame.isNull() || !mainFrame->selectorFrame->isVisible());
}

// Maximised, a window fills the workspace right of the pane and stays so until restored;
// minimised, it becomes a title bar along the bottom of that area, never over the pane; Arrange
// Icons lines them up there; restoring brings back its place and size. Editors too.
TEST_F(MainFrame, MaximiseAndMinimiseKeepThePaneInView) {
    Select("Box fraktali");
    CChildFrame* fractal = ShowFull();
    ASSERT_NE(fractal, nullptr);
    mainFrame->OpenEditor("Fract5");
    auto* editor = qobject_cast<AdvancedFrame*>(mainFrame->Workspace()->activeSubWindow());
    ASSERT_NE(editor, nullptr);
    const int paneRight = mainFrame->selectorFrame->geometry().right();
    // Taken once at the usual size. It stays valid for the later checks because the main window is
    // grown and then shrunk by the same amounts.
    const QRect viewport = mainFrame->Workspace()->viewport()->rect();
    // The list's type is spelled out because the two pointers differ in type and share just a base
    // class.
    for (MdiChildFrame* window : std::initializer_list<MdiChildFrame*>{fractal, editor}) {
        // Remembered before maximising: it has to come back unchanged after maximising, after
        // minimising, and in spite of the main window's resize in between.
        const QRect normal = window->geometry();
        window->showMaximized();
        QCoreApplication::processEvents();
        EXPECT_GT(window->geometry().left(), paneRight) << window->windowTitle().toStdString();
        EXPECT_EQ(window->geometry().right(), viewport.right());
        EXPECT_EQ(window->geometry().top(), viewport.top());
        EXPECT_EQ(window->geometry().bottom(), viewport.bottom());
        mainFrame->resize(mainFrame->width() + 40, mainFrame->height() + 30); // stays filling
        QCoreApplication::processEvents();
        // The viewport is read afresh here, since the main window is larger at this point.
        EXPECT_EQ(window->geometry().right(), mainFrame->Workspace()->viewport()->rect().right());
        mainFrame->resize(mainFrame->width() - 40, mainFrame->height() - 30);
        QCoreApplication::processEvents();
        window->showNormal();
        QCoreApplication::processEvents();
        EXPECT_EQ(window->geometry(), normal);

        window->showMinimized();
        QCoreApplication::processEvents();
        EXPECT_GT(window->geometry().left(), paneRight);
        EXPECT_EQ(window->geometry().bottom(), viewport.bottom());
        // A window shrunk to its title bar is well under 60 pixels high.
        EXPECT_LT(window->height(), 60);
        window->showNormal();
        QCoreApplication::processEvents();
        EXPECT_EQ(window->geometry(), normal);
    }
    fractal->showMinimized();
    // Both are minimised together this time, so arranging has two title bars to place side by side
    // without overlap.
    editor->showMinimized();
    QCoreApplication::processEvents();
    mainFrame->OnWindowArrange();
    EXPECT_GT(std::min(fractal->geometry().left(), editor->geometry().left()), paneRight);
    EXPECT_FALSE(fractal->geometry().intersects(editor->geometry()));
    EXPECT_EQ(fractal->geometry().bottom(), viewport.bottom());
}

// Edit > Copy puts the active fractal window's picture and its document on the clipboard, and is
// there only for a fractal window.
TEST_F(MainFrame, CopyPutsThePictureAndTheDocumentOnTheClipboard) {
    // At the start the pane is the sole window, and it offers nothing to copy.
    EXPECT_FALSE(mainFrame->Action(ids::kEditCopy)->isEnabled());
    Select("Kochina pahuljica");
    CChildFrame* window = ShowFull();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(mainFrame->Action(ids::kEditCopy)->isEnabled());
    mainFrame->Action(ids::kEditCopy)->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Both pictures are brought to one format first, as images in different formats do not compare
    // equal even when they look the same.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32),
              window->View()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    // The clipboard carries the same bytes a document file would, so the file reader checks them.
    const DocumentRead read = ReadDocument(data->data(QString::fromLatin1(kDocumentMimeType)));
    ASSERT_TRUE(read.document.has_value()) << read.error.toStdString();
    EXPECT_EQ(read.document->scene.typeKey, "Fract9");
    EXPECT_EQ(read.document->scene.depth, 2);

    // An editor copies its document alone, for another editor to paste.
    mainFrame->OpenEditor("Fract9");
    ASSERT_TRUE(mainFrame->Action(ids::kEditCopy)->isEnabled());
    mainFrame->Action(ids::kEditCopy)->trigger();
    const QMimeData* edited = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(edited, nullptr);
    // The earlier copy left a picture on the clipboard; it must be gone, not left beside the
    // editor's document.
    EXPECT_FALSE(edited->hasImage());
    const DocumentRead editor = ReadDocument(edited->data(QString::fromLatin1(kDocumentMimeType)));
    ASSERT_TRUE(editor.document.has_value()) << editor.error.toStdString();
    // The document records that it came from an editor, which tells it apart from a fractal
    // window's.
    EXPECT_EQ(editor.document->holder, FractalDocument::Holder::Editor);
}

// View > "Boje" colours the active window's figures: a mode, then a palette; the marks show the
// window's colours, the copied document keeps them, and "Crno" draws black again.
TEST_F(MainFrame, ColourMenuColoursTheActiveWindow) {
    Select("Pitagorino stablo");
    CChildFrame* window = ShowFull();
    ASSERT_NE(window, nullptr);
    QMenu* colours = mainFrame->findChild<QMenu*>(QStringLiteral("colourMenu"));
    ASSERT_NE(colours, nullptr);
    // Raised by hand, as the menu is not really opened; the marks read below are those of the
    // active window.
    QMetaObject::invokeMethod(colours, "aboutToShow");
    // Looks for the exact text in one menu, without going into submenus, and gives null when there
    // is none.
    const auto item = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    };
    QAction* black = item(colours, QStringLiteral("Crno"));
    QAction* byLevel = item(colours, QStringLiteral("Po razini"));
    ASSERT_NE(black, nullptr);
    ASSERT_NE(byLevel, nullptr);
    EXPECT_TRUE(black->isChecked());
    // Counts the distinct coloured pixels in the view. Drawing is finished before the picture is
    // taken, so a half-drawn figure is not counted.
    const auto shownColours = [&] {
        window->View()->FinishDrawing();
        const QImage shown = window->View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Colours that are not greys: black figures and labels have none.
        QSet<QRgb> seen;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                // A grey has three equal parts: (120, 120, 120) is left out, (200, 30, 30) is
                // counted.
                if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) {
                    seen.insert(pixel);
                }
            }
        }
        return seen.size();
    };
    EXPECT_EQ(shownColours(), 0);
    byLevel->trigger();
    EXPECT_EQ(window->View()->Colours().mode, ColourMode::ByLevel);
    EXPECT_GE(shownColours(), 2); // the trunk's and the branches' colours at depth 2
    QMenu* palettes = nullptr;
    for (QAction* action : colours->actions()) {
        // Keeps the last entry that has a submenu, and the palettes are looked up in it.
        palettes = action->menu() != nullptr ? action->menu() : palettes;
    }
    ASSERT_NE(palettes, nullptr);
    QAction* magma = item(palettes, QStringLiteral("Magma"));
    ASSERT_NE(magma, nullptr);
    magma->trigger();
    EXPECT_EQ(window->View()->Colours().palette, Palette::Magma);
    // The marks are brought up to date again, now for the mode and the palette just chosen.
    QMetaObject::invokeMethod(colours, "aboutToShow");
    EXPECT_TRUE(byLevel->isChecked());
    EXPECT_TRUE(magma->isChecked());
    mainFrame->Action(ids::kEditCopy)->trigger();
    const DocumentRead read = ReadDocument(
        QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(kDocumentMimeType)));
    ASSERT_TRUE(read.document.has_value()) << read.error.toStdString();
    EXPECT_EQ(read.document->scene.colours.mode, ColourMode::ByLevel);
    EXPECT_EQ(read.document->scene.colours.palette, Palette::Magma);
    // Going back to black must change the drawing as well as the setting, so the pixels are
    // counted again.
    black->trigger();
    EXPECT_EQ(window->View()->Colours().mode, ColourMode::Black);
    EXPECT_EQ(shownColours(), 0);
    // "Glatki rubovi" turns smooth edges on and off, its mark as the window has them.
    QAction* smooth = colours->findChild<QAction*>(QStringLiteral("smoothEdges"));
    ASSERT_NE(smooth, nullptr);
    // The entry switches the setting at each trigger: the first turns it on, the second off.
    smooth->trigger();
    EXPECT_TRUE(window->View()->Colours().smooth);
    QMetaObject::invokeMethod(colours, "aboutToShow");
    EXPECT_TRUE(smooth->isChecked());
    smooth->trigger();
    EXPECT_FALSE(window->View()->Colours().smooth);
}

// File > Export asks the active window, which asks for the size and the file itself: a name
// typed without an ending takes the chosen type's, and a cancelled size asks for no file.
TEST_F(MainFrame, ExportIsAskedOfTheActiveWindow) {
    QTemporaryDir dir;
    Select("Box fraktali");
    ASSERT_NE(ShowFull(), nullptr);
    QStringList filters;
    // Answers the file dialog: notes the types on offer, picks SVG and gives a name without an
    // ending.
    const auto fileDialog = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->setDirectory(dir.path());
        dialog->selectNameFilter(QStringLiteral("SVG drawing (*.svg)"));
        dialog->selectFile(dir.filePath(QStringLiteral("view")));
        QMetaObject::invokeMethod(dialog, "accept");
    };
    // Answers the size dialog, whose two number fields are the width and then the height, as the
    // finished file's 300 by 200 shows.
    const auto sizeDialog = [&](bool accept) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const QList<QSpinBox*> sides = dialog->findChildren<QSpinBox*>();
        ASSERT_EQ(sides.size(), 2);
        sides[0]->setValue(300);
        sides[1]->setValue(200);
        if (accept) {
            // Queued before the size is accepted, because the file dialog follows from that and
            // blocks in its turn.
            QTimer::singleShot(0, fileDialog);
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            QMetaObject::invokeMethod(dialog, "reject");
        }
    };
    // First run: the size is cancelled. The trigger must return with no file written and no file
    // types noted.
    QTimer::singleShot(0, [&] { sizeDialog(false); });
    mainFrame->Action(ids::kFileExport)->trigger();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(filters.isEmpty());

    QTimer::singleShot(0, [&] { sizeDialog(true); });
    mainFrame->Action(ids::kFileExport)->trigger();
    EXPECT_EQ(filters, (QStringList{QStringLiteral("PNG image (*.png)"),
                                    QStringLiteral("SVG drawing (*.svg)"),
                                    QStringLiteral("PDF document (*.pdf)")}));
    // The export goes on beside the window; its progress dialog goes when it ends.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return mainFrame->findChild<QProgressDialog*>() == nullptr; }));
    // Read once the progress dialog is gone; before that the export may still be writing.
    QFile svg(dir.filePath(QStringLiteral("view.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    // The size typed into the dialog sets the drawing's size, not the window's size on screen.
    EXPECT_TRUE(svg.readAll().contains("width=\"300px\" height=\"200px\""));
}

// F1 opens the help: the quick start, the keys of the window and the editor, the generators'
// states and where files are kept, each a section of the page.
TEST_F(MainFrame, F1OpensTheHelpWithItsSections) {
    QTest::keyClick(mainFrame.get(), Qt::Key_F1);
    // Looked up by object name among the main window's descendants, so it also shows that the help
    // belongs to the main window.
    auto* help = mainFrame->findChild<QWidget*>(QStringLiteral("helpWindow"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Torvelin Help"));
    auto* browser = help->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    const QString text = browser->toPlainText();
    // The sections are checked through headings, key names and button texts that must appear in
    // the page's plain text, whatever its markup.
    for (const char* part :
         {"Quick start", "Keys and mouse in a fractal window", "Keys and mouse in the model editor",
          "The line and grid generators", "Files, exports and recovery", "Show full", "Galerija",
          "Home", "Ctrl+0", "Depth follows zoom", "Staticni", "Zrcali", "Obrni", "Insert",
          "recovery"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    }
    // Once made, F1 brings the same window forward.
    help->close();
    QTest::keyClick(mainFrame.get(), Qt::Key_F1);
    // Closing must hide the window without deleting it: one help window exists after the second
    // F1, and the pointer from the first is still used below.
    EXPECT_EQ(mainFrame->findChildren<QWidget*>(QStringLiteral("helpWindow")).size(), 1);
    EXPECT_TRUE(help->isVisible());
    help->close();
}

// A window copied with Edit > Copy and pasted with Edit > Paste opens as a second window that
// shows the same; Paste waits for a document on the clipboard.
TEST_F(MainFrame, PasteOpensACopiedWindowAgain) {
    QGuiApplication::clipboard()->setText(QStringLiteral("not a document"));
    // Text alone on the clipboard is not enough to enable Paste.
    EXPECT_FALSE(mainFrame->Action(ids::kEditPaste)->isEnabled());
    Select("Pitagorino stablo");
    CChildFrame* first = ShowFull();
    ASSERT_NE(first, nullptr);
    // Takes the window from depth 2 to 3, so the copy differs from a newly opened figure.
    QTest::keyClick(first->View(), '+');
    first->View()->FinishDrawing();
    mainFrame->Action(ids::kEditCopy)->trigger();
    ASSERT_TRUE(mainFrame->Action(ids::kEditPaste)->isEnabled());
    // A snapshot taken before pasting; the new window is the one that is not in it.
    const auto before = mainFrame->Workspace()->subWindowList();
    mainFrame->Action(ids::kEditPaste)->trigger();
    CChildFrame* pasted = nullptr;
    for (QMdiSubWindow* child : mainFrame->Workspace()->subWindowList()) {
        if (!before.contains(child)) {
            pasted = qobject_cast<CChildFrame*>(child);
        }
    }
    ASSERT_NE(pasted, nullptr);
    // The whole scene has to match. The check after it pins the depth, so a window pasted in its
    // opening state would not pass.
    EXPECT_EQ(pasted->Scene(), first->Scene());
    EXPECT_EQ(pasted->Scene().depth, 3);
}
