#include "torvelin_app.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool HasDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr, "torvelin: no display to open a window on (DISPLAY is not set); "
                             "to draw without one, use torvelin-render, for example: "
                             "torvelin-render --kind Fract2 -o triangle.png\n");
        return 1;
    }
    CTorvelinApp app(argc, argv);
    if (!app.InitInstance()) {
        return 1;
    }
    return app.exec();
}
