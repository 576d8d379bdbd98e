#include "fuzz/fuzz_input.h"
#include "recording_dc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

// The fuzzer's inputs, drawn deterministically: every drawing ends, stays within its budget and
// draws the same again from the same inputs.
TEST(DrawingProperty, EveryInputEndsWithinTheBudget) {
    constexpr long long kBudget = 5'000;
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> length(0, 120);
    std::uniform_int_distribution<int> byte(0, 255);
    int drawn = 0;
    for (int trial = 0; trial < 2'500; ++trial) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length(random)));
        std::generate(bytes.begin(), bytes.end(),
                      [&] { return static_cast<std::uint8_t>(byte(random)); });
        FuzzCase input;
        DecodeFuzzCase(bytes.data(), bytes.size(), input);
        input.inputs.workBudget = kBudget;

        RecordingDC dc;
        const int width = std::max(0, input.inputs.windowWidth);
        dc.SetClipBox({0, 0, width, std::max(0, input.inputs.windowHeight)});
        const FractalDrawn result = DrawFractal(dc, input.inputs);
        drawn += result.kindKnown ? 1 : 0;
        // The labels, the budget and at most one figure past it: a bar across the device.
        ASSERT_LE(dc.Counts().Total(), kBudget + 3 + width) << "trial " << trial;
        // The same inputs draw the same calls again: nothing depends on what memory held.
        RecordingDC again;
        again.SetClipBox(dc.GetClipBox());
        DrawFractal(again, input.inputs);
        ASSERT_EQ(again.calls.size(), dc.calls.size()) << "trial " << trial;
        for (std::size_t i = 0; i < dc.calls.size(); ++i) {
            ASSERT_EQ(again.calls[i].points, dc.calls[i].points)
                << "trial " << trial << " call " << i;
        }
    }
    EXPECT_GT(drawn, 1'000); // most cases draw a kind
}
