/*
 * Runs ApplyFractalKey over a table of key presses and compares its return value and the resulting
 * state with each row. The function changes the state in place, so the test hands it a copy of the
 * row's starting state.
 */
#include "shell/fractal_keys.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Only depth and endX of the after state are compared; its third number is not checked.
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

// Doubling stops at 268435456, while 268435455 still becomes 536870910; kMin / 2 - 5 doubled would
// fall 10 below kMin, so kMin is expected. Halving compares the exact half with the third number:
// 2.5 is above 2 and is stored as 2, but 4 / 2 is not above 2, so 4 stays.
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
