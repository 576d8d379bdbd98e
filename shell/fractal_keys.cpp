/*
 * Works out the scene that follows a typed character, a view command or a turn of the wheel,
 * always on a copy, so that the caller decides whether to take it. View changes get their
 * arithmetic from ViewNavigator and pass through WithView, which gives nothing when there is no
 * new view to show. SceneAfterKey differs: for its four characters it returns a scene even when a
 * bound left it unchanged, so a caller has to compare.
 */
#include "shell/fractal_keys.h"

#include "shell/view_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A positive end x below this doubles to at most 536870910, which an int holds.
constexpr int kWidestEndX = 1 << 28;

} // namespace

std::optional<FractalScene> SceneAfterKey(const FractalScene& scene, char key) {
    FractalScene next = scene;
    int& depth = next.depth;
    int& endX = next.line.endX;
    switch (key) {
    case '+':
        if (depth < std::numeric_limits<int>::max()) {
            ++depth;
        }
        return next;
    case '-':
        if (depth >= 1) {
            --depth;
        }
        return next;
    case '*':
        if (endX < kWidestEndX) {
            // A negative end x doubles towards the int range's end and stops there.
            const long long doubled = 2LL * endX;
            // For example, -1500000000 doubles to -3000000000, which only the wider type holds,
            // and becomes -2147483648.
            endX = doubled < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                             : static_cast<int>(doubled);
        }
        return next;
    case '/':
        // With the start at 40, an end of 100 becomes 50 and then stays, as 25 would fall short of
        // the start.
        if (endX > 2 && endX / 2.0 > next.line.startX) {
            endX /= 2;
        }
        return next;
    default:
        return std::nullopt;
    }
}

namespace {

std::optional<FractalScene> WithView(const FractalScene& scene,
                                     const std::optional<FractalView>& view) {
    // The empty case is tested first because the other two tests read the view.
    if (!view || !ViewNavigator::Allows(*view) || *view == scene.view) {
        return std::nullopt;
    }
    FractalScene next = scene;
    next.view = *view;
    return next;
}

} // namespace

std::optional<FractalScene> SceneAfterCommand(const FractalScene& scene, ViewCommand command,
                                              QSize window) {
    const ViewNavigator navigator(window, scene.view);
    // The integer division gives 62 for a width of 625; the minimum of 1 keeps the arrows working
    // in a window under 10 pixels.
    const double across = std::max(1, window.width() / 10);
    const double down = std::max(1, window.height() / 10);
    const QPointF middle(window.width() / 2.0, window.height() / 2.0);
    switch (command) {
    case ViewCommand::PanLeft:
        // Looking left means moving the picture right, hence the positive step here and the
        // negative one for PanRight.
        return WithView(scene, navigator.PannedBy({across, 0}));
    case ViewCommand::PanRight:
        return WithView(scene, navigator.PannedBy({-across, 0}));
    case ViewCommand::PanUp:
        return WithView(scene, navigator.PannedBy({0, down}));
    case ViewCommand::PanDown:
        return WithView(scene, navigator.PannedBy({0, -down}));
    case ViewCommand::ZoomIn:
        return WithView(scene, navigator.ZoomedAt(kZoomStep, middle));
    case ViewCommand::ZoomOut:
        return WithView(scene, navigator.ZoomedAt(1.0 / kZoomStep, middle));
    case ViewCommand::ResetView:
        return WithView(scene, FractalView{});
    }
    return std::nullopt;
}

std::optional<FractalScene> SceneAfterWheel(const FractalScene& scene, int eighths, QPointF at,
                                            QSize window) {
    if (eighths == 0) {
        return std::nullopt;
    }
    // A notch of 120 gives 1.25, -120 gives 0.8 and 60 about 1.118, so two half notches zoom as
    // much as a whole one.
    return WithView(
        scene,
        ViewNavigator(window, scene.view).ZoomedAt(std::pow(kZoomStep, eighths / 120.0), at));
}

std::optional<ViewCommand> ViewCommandOf(int key, Qt::KeyboardModifiers modifiers) {
    struct Row {
        int key;
        Qt::KeyboardModifiers modifiers;
        ViewCommand command;
    };
    static constexpr Row kRows[] = {
        {Qt::Key_Left, Qt::NoModifier, ViewCommand::PanLeft},
        {Qt::Key_Right, Qt::NoModifier, ViewCommand::PanRight},
        {Qt::Key_Up, Qt::NoModifier, ViewCommand::PanUp},
        {Qt::Key_Down, Qt::NoModifier, ViewCommand::PanDown},
        {Qt::Key_Home, Qt::NoModifier, ViewCommand::ResetView},
        {Qt::Key_Plus, Qt::ControlModifier, ViewCommand::ZoomIn},
        {Qt::Key_Equal, Qt::ControlModifier, ViewCommand::ZoomIn},
        {Qt::Key_Minus, Qt::ControlModifier, ViewCommand::ZoomOut},
    };
    // Shift is part of how plus is typed on many keyboards.
    Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    // Ctrl+Shift+plus thus matches the Ctrl row, while Shift with an arrow keeps its Shift and
    // matches none.
    if ((held & Qt::ControlModifier) != 0) {
        held &= ~Qt::ShiftModifier;
    }
    for (const Row& row : kRows) {
        if (row.key == key && row.modifiers == held) {
            return row.command;
        }
    }
    return std::nullopt;
}
