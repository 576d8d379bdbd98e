#include "shell/fractal_keys.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct KeyCase {
    const char* name;
    char key;
    FractalKeyState before;
    FractalKeyState after;
    bool redraws;
};

class FractalKeys : public ::testing::TestWithParam<KeyCase> {};

} // namespace

TEST_P(FractalKeys, ChangeStateAndRedrawAsTheTableSays) {
    FractalKeyState state = GetParam().before;
    EXPECT_EQ(ApplyFractalKey(GetParam().key, state), GetParam().redraws);
    EXPECT_EQ(state.depth, GetParam().after.depth);
    EXPECT_EQ(state.endX, GetParam().after.endX);
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

INSTANTIATE_TEST_SUITE_P(
    Keys, FractalKeys,
    ::testing::Values(
        KeyCase{"PlusDeepens", '+', {2, 500, 0}, {3, 500, 0}, true},
        KeyCase{"PlusStopsAtIntMax", '+', {kMax, 500, 0}, {kMax, 500, 0}, true},
        KeyCase{"MinusShallows", '-', {2, 500, 0}, {1, 500, 0}, true},
        KeyCase{"MinusAtZeroStaysButRedraws", '-', {0, 500, 0}, {0, 500, 0}, true},
        KeyCase{"StarDoubles", '*', {2, 500, 0}, {2, 1000, 0}, true},
        KeyCase{"StarAtBoundChangesNothing", '*', {2, 268435456, 0}, {2, 268435456, 0}, true},
        KeyCase{"StarBelowBoundDoubles", '*', {2, 268435455, 0}, {2, 536870910, 0}, true},
        KeyCase{"StarOnNegativeSaturates", '*', {2, kMin / 2 - 5, 0}, {2, kMin, 0}, true},
        KeyCase{"StarOnNegativeDoubles", '*', {2, -40, 0}, {2, -80, 0}, true},
        KeyCase{"SlashHalves", '/', {2, 500, 0}, {2, 250, 0}, true},
        KeyCase{"SlashExactHalfAboveStart", '/', {2, 5, 2}, {2, 2, 2}, true},
        KeyCase{"SlashHalfNotAboveStart", '/', {2, 4, 2}, {2, 4, 2}, true},
        KeyCase{"SlashAtTwoChangesNothing", '/', {2, 2, -10}, {2, 2, -10}, true},
        KeyCase{"OtherKeyNeitherChangesNorRedraws", 'a', {2, 500, 0}, {2, 500, 0}, false},
        KeyCase{"SpaceNeitherChangesNorRedraws", ' ', {2, 500, 0}, {2, 500, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The view's keys: one table decides what each key does, whatever the modifiers that come with
// typing it (Shift for plus, the keypad's flag for its arrows).
TEST(ViewKeys, EachKeyHasTheCommandTheTableGives) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<ViewCommand> command;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, ViewCommand::PanLeft},
        {Qt::Key_Right, Qt::KeypadModifier, ViewCommand::PanRight},
        {Qt::Key_Up, Qt::NoModifier, ViewCommand::PanUp},
        {Qt::Key_Down, Qt::NoModifier, ViewCommand::PanDown},
        {Qt::Key_Home, Qt::NoModifier, ViewCommand::ResetView},
        {Qt::Key_Plus, Qt::ControlModifier, ViewCommand::ZoomIn},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, ViewCommand::ZoomIn},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, ViewCommand::ZoomIn},
        {Qt::Key_Equal, Qt::ControlModifier, ViewCommand::ZoomIn},
        {Qt::Key_Minus, Qt::ControlModifier, ViewCommand::ZoomOut},
        // + and - alone change the depth; arrows with a modifier, and Shift+Home, do nothing.
        {Qt::Key_Plus, Qt::NoModifier, std::nullopt},
        {Qt::Key_Minus, Qt::KeypadModifier, std::nullopt},
        {Qt::Key_Left, Qt::ShiftModifier, std::nullopt},
        {Qt::Key_Home, Qt::ShiftModifier, std::nullopt},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::AltModifier, std::nullopt},
        {Qt::Key_Asterisk, Qt::NoModifier, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ViewCommandOf(c.key, c.modifiers), c.command)
            << "key " << c.key << " modifiers " << c.modifiers.toInt();
    }
}
