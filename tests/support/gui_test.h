// A fixture for tests of windows: after each test, no top-level window may be left open.
#pragma once

#include "main_frame.h"
#include "torvelin_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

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
        QSettings(QStringLiteral("Local AppWizard-Generated Applications"),
                  QStringLiteral("Torveli"))
            .clear();
        mainFrame = StartMainFrame({QStringLiteral("torvelin")});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainFrame.get()));
    }
    void TearDown() override {
        mainFrame.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<CMainFrame> mainFrame;
};
