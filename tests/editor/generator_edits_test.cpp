// The line and grid generators' edits on the model alone: points added and removed, segment
// states stepped and named, a grid resized, each at its limits.
#include "custom_models.h"
#include "editor/generator_edits.h"
#include "fractals/grid_generator.h"
#include "fractals/line_generator.h"
#include "segment_flags.h"

#include <gtest/gtest.h>

// The edits on the model alone, at their limits.
TEST(GeneratorEdits, PointsAndSegmentStatesAtTheirLimits) {
    CustomModel two = ModelOf({{0, 0, 1}, {50, 50, 1}, {100, 0, 1}}, {kReplaced, kReversed});
    // A point in a segment splits it, both halves keeping its state.
    CustomModel model = two;
    EXPECT_EQ(InsertMidpoint(model, 1), 2);
    EXPECT_EQ(model.points[2], (ModelPoint{75, 25, 1}));
    EXPECT_EQ(Flags(model.flags), (std::vector{kReplaced, kReversed, kReversed}));
    EXPECT_EQ(InsertMidpoint(model, 3), -1); // no fourth segment
    EXPECT_EQ(InsertMidpoint(model, -1), -1);
    // Removing joins two segments into the first one's state; never the ends, never below one.
    EXPECT_TRUE(RemovePoint(model, 1));
    EXPECT_EQ(model.points[1], (ModelPoint{75, 25, 1}));
    EXPECT_EQ(Flags(model.flags), (std::vector{kReplaced, kReversed}));
    EXPECT_FALSE(RemovePoint(model, 0));
    EXPECT_FALSE(RemovePoint(model, 2));
    EXPECT_TRUE(RemovePoint(model, 1));
    EXPECT_EQ(SegmentCount(model), 1);
    EXPECT_FALSE(RemovePoint(model, 1));
    // No more than 33 points.
    for (int i = 0; i < 40; ++i) {
        InsertMidpoint(model, 0);
    }
    EXPECT_EQ(model.points.GetSize(), MostLinePoints());
    EXPECT_EQ(model.flags.GetSize(), MostLinePoints() - 1);
}

namespace {

struct StateEdit {
    int before;
    SegmentEdit edit;
    int after;
    const char* name;
};

class SegmentStates : public ::testing::TestWithParam<StateEdit> {};

} // namespace

TEST_P(SegmentStates, ToggleAndNameTheStep) {
    const StateEdit& c = GetParam();
    CustomModel model = ModelOf({{0, 0, 1}, {100, 0, 1}, {100, 0, 1}}, {kReplaced, c.before});
    EXPECT_TRUE(EditSegment(model, 1, c.edit));
    EXPECT_EQ(model.flags[1], c.after);
    EXPECT_EQ(model.flags[0], kReplaced);
    EXPECT_EQ(SegmentEditName(model, 1, c.edit).toStdString(), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SegmentStates,
    ::testing::Values(StateEdit{kReplaced, SegmentEdit::Flip, kFlipped, "Flip Segment 2"},
                      StateEdit{kFlipped, SegmentEdit::Flip, kReplaced, "Flip Segment 2"},
                      StateEdit{kFlipped, SegmentEdit::Reverse, kFlipped | 8, "Reverse Segment 2"},
                      StateEdit{kStatic, SegmentEdit::Reverse, kReversed, "Reverse Segment 2"},
                      StateEdit{kCut, SegmentEdit::Flip, kFlipped, "Flip Segment 2"},
                      StateEdit{kReversed, SegmentEdit::Cut, kCut, "Cut Segment 2"},
                      StateEdit{kCut, SegmentEdit::Cut, kReplaced, "Keep Segment 2"},
                      StateEdit{kFlipped, SegmentEdit::Static, kStatic, "Make Segment 2 Static"},
                      StateEdit{kStatic, SegmentEdit::Static, kReplaced, "Replace Segment 2"}));

TEST(GeneratorEdits, SegmentWordsAndRows) {
    EXPECT_EQ(SegmentRow(2, kReplaced), QStringLiteral("3. segment  zamijeni"));
    EXPECT_EQ(SegmentWord(kFlipped), QStringLiteral("zrcali"));
    EXPECT_EQ(SegmentWord(kReversed), QStringLiteral("obrni"));
    EXPECT_EQ(SegmentWord(kFlipped | 8), QStringLiteral("zrcali i obrni"));
    EXPECT_EQ(SegmentWord(kStatic), QStringLiteral("staticni"));
    EXPECT_EQ(SegmentWord(kCut), QStringLiteral("odsjeci"));
    EXPECT_EQ(CellRow(3, 1), QStringLiteral("4. celija  zamijeni"));
    EXPECT_EQ(CellRow(3, 0), QStringLiteral("4. celija  odsjeci"));
}

// A grid grown and shrunk keeps each cell that still exists as it was; new cells are kept.
TEST(GeneratorEdits, GridResizedKeepsItsCells) {
    CustomModel model;
    for (const int flag : {3, 3, 0, 1, 1, 1, 0, 1, 1, 1, 1}) { // the corner and middle cut
        model.flags.Add(flag);
    }
    EXPECT_TRUE(ResizeGrid(model, 4, 3));
    EXPECT_EQ(Flags(model.flags), (std::vector{4, 3, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(ResizeGrid(model, 2, 2));
    EXPECT_EQ(Flags(model.flags), (std::vector{2, 2, 0, 1, 1, 0}));
    EXPECT_FALSE(ResizeGrid(model, 2, 2));
    EXPECT_TRUE(ResizeGrid(model, 12, 1)); // brought within 2 to 9
    EXPECT_EQ(model.flags[0], kMostGridCells);
    EXPECT_EQ(model.flags[1], kFewestGridCells);
    EXPECT_EQ(CellCount(model.flags), 18);
    EXPECT_TRUE(ToggleCell(model, 0));
    EXPECT_EQ(model.flags[2], 1);
    EXPECT_FALSE(ToggleCell(model, 18));
}
