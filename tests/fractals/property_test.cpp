#include "fractals/fractal_generator.h"
#include "fractals/kinds.h"
#include "fuzz/fuzz_input.h"
#include "platform/counting_dc.h"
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
        // So does the generic drawing of the kind's construction, whatever the model holds.
        RecordingDC generic;
        generic.SetClipBox(dc.GetClipBox());
        DrawByConstruction(generic, input.inputs);
        ASSERT_LE(generic.Counts().Total(), kBudget + 3 + width) << "trial " << trial;
    }
    EXPECT_GT(drawn, 1'000); // most cases draw a kind
}

// Inputs the fuzzer found, drawn as onto an image's device (which gathers small figures), stay
// within their budget and a figure and a gathering past it.
TEST(DrawingProperty, FoundInputsDrawOntoARasterDevice) {
    struct Found {
        std::vector<std::uint8_t> bytes;
        bool cutShort; // the drawing reaches its budget
    };
    const std::vector<Found> found = {
        // A grid generator's cell far off the device, whose side overflowed int.
        {{0x0e, 0x00, 0x00, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4,
          0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4,
          0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4,
          0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0xf4, 0x06, 0x80, 0x1d,
          0x01, 0xc8, 0x02, 0x01, 0xc8, 0xa4, 0x32, 0x01, 0x01, 0x80, 0x02, 0xa4, 0x33, 0x01},
         false},
        // The box fractal on a line of 3726 at depth 5: its cells of a few pixels, gathered a
        // block at a time, each passed the budget while the block's pixels were not yet set,
        // and the last block went some 1,800 pixels past it.
        {{0x05, 0xc8, 0x00, 0x00, 0xc8, 0x00, 0x00, 0x8e, 0x8e, 0x0e, 0x8e,
          0x00, 0x00, 0x05, 0x80, 0x02, 0xa4, 0x00, 0xc8, 0x00, 0x00, 0xc8,
          0x00, 0x00, 0x01, 0x00, 0x05, 0x09, 0x05, 0x00, 0x00},
         true},
        // The tree on a line far off the device: the crown's box of device points, at both
        // ends of int, overflowed as it was measured.
        {{0x0c, 0xc8, 0x64, 0x00, 0xc8, 0x00, 0x00, 0xc8, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x14, 0xa4, 0x11, 0x01, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x8d,
          0x8d, 0x8d, 0x66, 0x67, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x01, 0x66,
          0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x8d, 0x8d, 0x8d, 0x66, 0x66, 0x66,
          0x67, 0x66, 0x66, 0x66, 0x00, 0x00, 0x66, 0x66, 0x66, 0x66, 0x01},
         true},
    };
    for (const auto& [bytes, cutShort] : found) {
        FuzzCase input;
        DecodeFuzzCase(bytes.data(), bytes.size(), input);
        input.inputs.workBudget = 20'000;
        CountingDC dc(input.inputs.windowWidth, input.inputs.windowHeight, true);
        const FractalDrawn drawn = DrawFractal(dc, input.inputs);
        EXPECT_TRUE(drawn.kindKnown);
        EXPECT_LE(dc.Counts().Total(), 20'000 + 3 + kFuzzWidthSpan + PixelGathering::kMostPixels)
            << input.inputs.scene.typeKey;
        // Where it leaves figures out, that is told.
        EXPECT_EQ(drawn.budgetReached, cutShort) << input.inputs.scene.typeKey;
    }
}
