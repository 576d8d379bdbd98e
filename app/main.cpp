#include "app/torvelin_app.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string DisplayName() {
    std::string name;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (IsSet(variable)) {
            name += name.empty() ? "" : ", ";
            name += std::string(variable) + "=" + std::getenv(variable);
        }
    }
    return name;
}

// While the application starts, Qt's platform plugins report a display they cannot open in
// several lines, some about a display that another plugin then opens, and abort when none
// opens. Their lines are dropped, and the abort becomes one line and exit
// status 1.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr,
                     "torvelin: cannot open the display (%s); to draw without one, use "
                     "torvelin-render, for example: torvelin-render --kind Fract2 -o "
                     "triangle.png\n",
                     DisplayName().c_str());
        std::_Exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "torvelin: no display to open a window on (DISPLAY and "
                             "WAYLAND_DISPLAY are unset); to draw without one, use "
                             "torvelin-render, for example: torvelin-render --kind Fract2 -o "
                             "triangle.png\n");
        return 1;
    }
    // A Wayland session is used when there is one, X otherwise; a Wayland socket without a
    // compositor behind it falls back to X.
    if (!IsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", IsSet("WAYLAND_DISPLAY") ? "wayland;xcb" : "xcb");
    }
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
    CTorvelinApp app(argc, argv);
    qInstallMessageHandler(previous);
    if (!app.InitInstance()) {
        return 1;
    }
    return app.exec();
}
