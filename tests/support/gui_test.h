// A fixture for tests of windows: after each test, no top-level window may be left open.
#pragma once

#include "app/main_frame.h"
#include "app/torvelin_app.h"
#include "shell/fractal_window.h"
#include "shell/selector_pane.h"
#include "ui_selector_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Puts the window at the depth, to be drawn at its next paint.
inline void SetDepth(CChildFrame& frame, int depth) {
    FractalScene scene = frame.Scene();
    scene.depth = depth;
    frame.SetScene(scene);
}

// Exports the active window's view at the size to the path and waits for the export to end;
// nothing written, with the reason "no window", when no window could export.
inline ExportResult ExportAndWait(CMainFrame& frame, QSize size, const QString& path) {
    std::optional<ExportResult> ended;
    if (!frame.ExportActive(size, path, [&ended](const ExportResult& result) { ended = result; })) {
        return {false, false, QStringLiteral("no window")};
    }
    EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended.has_value(); }, 120000));
    return ended.value_or(ExportResult{false, false, QStringLiteral("still exporting")});
}

class GuiTest : public ::testing::Test {
protected:
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(widget->isVisible()) << "left open: " << widget->metaObject()->className()
                                              << " " << widget->windowTitle().toStdString();
        }
    }
};

// A started application: the main window with its selector pane, on fresh settings.
class StartedApp : public GuiTest {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("Torvelin"), QStringLiteral("Torvelin")).clear();
        mainFrame = StartMainFrame({QStringLiteral("torvelin")});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainFrame.get()));
    }
    void TearDown() override {
        mainFrame.reset();
        GuiTest::TearDown();
    }

    lijevo& Pane() const { return *mainFrame->selectorFrame->Form(); }

    // Selects the tree item with this label in the pane.
    void Select(const char* label) {
        QTreeWidget* tree = Pane().Controls().treeFractals;
        auto found =
            tree->findItems(QString::fromLatin1(label), Qt::MatchExactly | Qt::MatchRecursive);
        // A gallery figure by its file's name, as the renderer's presets take it.
        if (found.isEmpty()) {
            for (QTreeWidgetItem* item :
                 tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive)) {
                if (item->data(0, Qt::UserRole).toString() == QString::fromLatin1(label)) {
                    found << item;
                }
            }
        }
        ASSERT_EQ(found.size(), 1) << label;
        tree->setCurrentItem(found.front());
    }

    // Presses "Show full" and returns the window it opened.
    CChildFrame* ShowFull() {
        const auto before = mainFrame->Workspace()->subWindowList();
        QTest::mouseClick(Pane().Controls().buttonShowFull, Qt::LeftButton);
        for (QMdiSubWindow* child : mainFrame->Workspace()->subWindowList()) {
            if (!before.contains(child)) {
                return qobject_cast<CChildFrame*>(child);
            }
        }
        return nullptr;
    }

    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<CMainFrame> mainFrame;
};
