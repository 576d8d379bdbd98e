// The test main: a GUI application on Qt's offscreen platform, so that tests can paint, lay
// out text and make widgets without a display.
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test program keeps its settings and recovery files in a home of its own, so that
    // programs running side by side, or a run cut short, leave nothing for another to find.
    QTemporaryDir home;
    if (home.isValid()) {
        qputenv("HOME", home.path().toLocal8Bit());
    }
    qInstallMessageHandler(QuietQtMessages);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Settings and files of the tests stay apart from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    return RUN_ALL_TESTS();
}
