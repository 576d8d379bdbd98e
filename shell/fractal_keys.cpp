#include "shell/fractal_keys.h"

#include <limits>

namespace {

constexpr int kWidestEndX = 1 << 28;

} // namespace

bool ApplyFractalKey(char key, FractalKeyState& state) {
    switch (key) {
    case '+':
        if (state.depth < std::numeric_limits<int>::max()) {
            ++state.depth;
        }
        return true;
    case '-':
        if (state.depth >= 1) {
            --state.depth;
        }
        return true;
    case '*':
        if (state.endX < kWidestEndX) {
            // A negative end x doubles towards the int range's end and stops there.
            const long long doubled = 2LL * state.endX;
            state.endX = doubled < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                                   : static_cast<int>(doubled);
        }
        return true;
    case '/':
        if (state.endX > 2 && state.endX / 2.0 > state.startX) {
            state.endX /= 2;
        }
        return true;
    default:
        return false;
    }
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
