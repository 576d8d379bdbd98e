#include "shell/fractal_keys.h"
#include "shell/view_navigator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// A scene as the keys see it: its depth and its line from (startX, 0) to (endX, 0).
struct KeyScene {
    int depth;
    int endX;
    int startX;
};

FractalScene SceneOf(KeyScene keys) {
    FractalScene scene;
    scene.typeKey = "Fract8";
    scene.depth = keys.depth;
    scene.line = {keys.startX, 0, keys.endX, 0};
    return scene;
}

struct KeyCase {
    const char* name;
    char key;
    KeyScene before;
    KeyScene after;
    bool taken;
};

class FractalKeys : public ::testing::TestWithParam<KeyCase> {};

} // namespace

// A key is a function of the scene alone: it changes the depth or the line's end and nothing
// else, or is not a fractal key at all.
TEST_P(FractalKeys, ChangeTheSceneAsTheTableSays) {
    const KeyCase& c = GetParam();
    const std::optional<FractalScene> after = SceneAfterKey(SceneOf(c.before), c.key);
    ASSERT_EQ(after.has_value(), c.taken);
    if (after) {
        EXPECT_EQ(*after, SceneOf(c.after));
    }
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

INSTANTIATE_TEST_SUITE_P(
    Keys, FractalKeys,
    ::testing::Values(
        KeyCase{"PlusDeepens", '+', {2, 500, 0}, {3, 500, 0}, true},
        KeyCase{"PlusStopsAtIntMax", '+', {kMax, 500, 0}, {kMax, 500, 0}, true},
        KeyCase{"MinusShallows", '-', {2, 500, 0}, {1, 500, 0}, true},
        KeyCase{"MinusAtZeroStays", '-', {0, 500, 0}, {0, 500, 0}, true},
        KeyCase{"StarDoubles", '*', {2, 500, 0}, {2, 1000, 0}, true},
        KeyCase{"StarAtBoundChangesNothing", '*', {2, 268435456, 0}, {2, 268435456, 0}, true},
        KeyCase{"StarBelowBoundDoubles", '*', {2, 268435455, 0}, {2, 536870910, 0}, true},
        KeyCase{"StarOnNegativeSaturates", '*', {2, kMin / 2 - 5, 0}, {2, kMin, 0}, true},
        KeyCase{"StarOnNegativeDoubles", '*', {2, -40, 0}, {2, -80, 0}, true},
        KeyCase{"SlashHalves", '/', {2, 500, 0}, {2, 250, 0}, true},
        KeyCase{"SlashExactHalfAboveStart", '/', {2, 5, 2}, {2, 2, 2}, true},
        KeyCase{"SlashHalfNotAboveStart", '/', {2, 4, 2}, {2, 4, 2}, true},
        KeyCase{"SlashAtTwoChangesNothing", '/', {2, 2, -10}, {2, 2, -10}, true},
        KeyCase{"OtherKeyIsNotTaken", 'a', {2, 500, 0}, {2, 500, 0}, false},
        KeyCase{"SpaceIsNotTaken", ' ', {2, 500, 0}, {2, 500, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The view's commands and the wheel are functions of the scene and the window's size: they
// change the view alone, and nothing where it would not change.
TEST(ViewKeys, CommandsAndTheWheelChangeTheViewAlone) {
    const QSize window(620, 400);
    const FractalScene plain = SceneOf({4, 500, 0});
    FractalScene zoomed = plain;
    zoomed.view = FractalView{}.ZoomedAbout(4.0, 100.0, 50.0);
    const ViewNavigator fromPlain(window, plain.view);
    const ViewNavigator fromZoomed(window, zoomed.view);
    struct Case {
        const char* name;
        const FractalScene& before;
        std::optional<FractalScene> after;
        std::optional<FractalView> view;
    };
    const Case cases[] = {
        {"pan left a tenth", plain, SceneAfterCommand(plain, ViewCommand::PanLeft, window),
         fromPlain.PannedBy({62.0, 0.0})},
        {"pan down a tenth", zoomed, SceneAfterCommand(zoomed, ViewCommand::PanDown, window),
         fromZoomed.PannedBy({0.0, -40.0})},
        {"zoom in about the middle", plain, SceneAfterCommand(plain, ViewCommand::ZoomIn, window),
         fromPlain.ZoomedAt(kZoomStep, {310.0, 200.0})},
        {"home from a zoom", zoomed, SceneAfterCommand(zoomed, ViewCommand::ResetView, window),
         FractalView{}},
        {"home at home", plain, SceneAfterCommand(plain, ViewCommand::ResetView, window),
         std::nullopt},
        {"a wheel notch", plain, SceneAfterWheel(plain, 120, {100.5, 80.5}, window),
         fromPlain.ZoomedAt(kZoomStep, {100.5, 80.5})},
        {"half a notch back", zoomed, SceneAfterWheel(zoomed, -60, {10.0, 10.0}, window),
         fromZoomed.ZoomedAt(std::pow(kZoomStep, -0.5), {10.0, 10.0})},
        {"no turn", plain, SceneAfterWheel(plain, 0, {10.0, 10.0}, window), std::nullopt},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.after.has_value(), c.view.has_value()) << c.name;
        if (c.after) {
            FractalScene expected = c.before;
            expected.view = *c.view;
            EXPECT_EQ(*c.after, expected) << c.name;
            EXPECT_NE(c.after->view, c.before.view) << c.name;
        }
    }
}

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
