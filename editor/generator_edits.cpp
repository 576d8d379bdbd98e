/*
 * Words the rows and step names of the editor's lists and makes its edits on a model held in
 * memory, with no access to the form. A line model keeps points and one flag per segment, where
 * segment i runs from point i to point i + 1, so each insertion or removal must touch both lists
 * at matching places. A grid model uses the flag list alone: columns, rows, then one flag per
 * cell, row by row.
 */
#include "editor/generator_edits.h"
#include "fractals/grid_model.h"
#include "fractals/segment_state.h"

#include <algorithm>
#include <cmath>

int MostLinePoints() {
    return kMostLineSegments + 1;
}

QString SegmentWord(int flag) {
    const SegmentState state = SegmentState::Of(flag);
    switch (state.kind) {
    case SegmentState::Kind::Cut:
        return QStringLiteral("odsjeci");
    case SegmentState::Kind::Static:
        return QStringLiteral("staticni");
    case SegmentState::Kind::Replaced:
        break;
    }
    // The pair is tested before the single bits, or a segment with both would be listed as flipped
    // alone.
    if (state.flip && state.reverse) {
        return QStringLiteral("zrcali i obrni");
    }
    if (state.flip) {
        return QStringLiteral("zrcali");
    }
    return state.reverse ? QStringLiteral("obrni") : QStringLiteral("zamijeni");
}

QString SegmentRow(int index, int flag) {
    return QStringLiteral("%1. segment  %2").arg(index + 1).arg(SegmentWord(flag));
}

QString CellRow(int index, int flag) {
    // The cell's state, in the segments' words: a kept cell is replaced, a cut one cut.
    return QStringLiteral("%1. celija  %2")
        .arg(index + 1)
        .arg(flag != 0 ? QStringLiteral("zamijeni") : QStringLiteral("odsjeci"));
}

int SegmentCount(const CustomModel& model) {
    return std::max(0, model.points.GetSize() - 1);
}

namespace {

// A segment past the end of the flags reads as 0, as it does when the segments are drawn. The
// index must not be negative.
int FlagOf(const CustomModel& model, int segment) {
    return segment < model.flags.GetSize() ? model.flags[segment] : 0;
}

// One flag for each segment, so that a segment's flag can be read, set, split and removed.
void OneFlagPerSegment(CustomModel& model) {
    model.flags.SetSize(SegmentCount(model));
}

} // namespace

// With points 0, 1, 2 and flags {a, b}, splitting segment 0 puts the new point at index 1 and
// makes the flags {a, a, b}.
int InsertPoint(CustomModel& model, int segment, ModelPoint at) {
    if (segment < 0 || segment >= SegmentCount(model) ||
        model.points.GetSize() >= MostLinePoints()) {
        return -1;
    }
    // Comes before the insertions: afterwards the count of segments would already include the new
    // one, and flags[segment] might not exist.
    OneFlagPerSegment(model);
    at.w = 1.0f;
    model.points.InsertAt(segment + 1, at);
    model.flags.InsertAt(segment + 1, model.flags[segment]);
    return segment + 1;
}

int InsertMidpoint(CustomModel& model, int segment) {
    if (segment < 0 || segment >= SegmentCount(model)) {
        return -1;
    }
    const ModelPoint& from = model.points[segment];
    const ModelPoint& to = model.points[segment + 1];
    // Two decimals, as a typed coordinate has.
    const auto middle = [](float a, float b) {
        // Half the sum in hundredths is the sum times 50: for 0 and 33.33 that is 1666.5, rounded
        // to 1667, giving 16.67. The sum is taken in double so that the float inputs lose nothing
        // more.
        return static_cast<float>(std::round((static_cast<double>(a) + b) * 50.0) / 100.0);
    };
    return InsertPoint(model, segment, {middle(from.x, to.x), middle(from.y, to.y), 1.0f});
}

bool RemovePoint(CustomModel& model, int index) {
    if (index <= 0 || index >= model.points.GetSize() - 1 || SegmentCount(model) < 2) {
        return false;
    }
    OneFlagPerSegment(model);
    model.points.RemoveAt(index);
    // The flag at this index belongs to the segment that starts at the removed point, so the one
    // before it survives: removing point 1 from flags {a, b, c} leaves {a, c}.
    model.flags.RemoveAt(index);
    return true;
}

bool EditSegment(CustomModel& model, int segment, SegmentEdit edit) {
    if (segment < 0 || segment >= SegmentCount(model)) {
        return false;
    }
    OneFlagPerSegment(model);
    SegmentState state = SegmentState::Of(model.flags[segment]);
    using Kind = SegmentState::Kind;
    const bool replaced = state.kind == Kind::Replaced;
    switch (edit) {
    case SegmentEdit::Cut:
        // The whole state is replaced, so cutting a flipped segment and keeping it again does not
        // bring the flip back.
        state = {state.kind == Kind::Cut ? Kind::Replaced : Kind::Cut};
        break;
    case SegmentEdit::Static:
        state = {state.kind == Kind::Static ? Kind::Replaced : Kind::Static};
        break;
    case SegmentEdit::Flip:
        // On a replaced segment only this bit changes: flipped and reversed becomes reversed
        // alone. A cut or static one becomes replaced and flipped.
        state = replaced ? SegmentState{Kind::Replaced, !state.flip, state.reverse}
                         : SegmentState{Kind::Replaced, true, false};
        break;
    case SegmentEdit::Reverse:
        state = replaced ? SegmentState{Kind::Replaced, state.flip, !state.reverse}
                         : SegmentState{Kind::Replaced, false, true};
        break;
    }
    const int before = model.flags[segment];
    model.flags.SetAt(segment, state.Flag());
    return model.flags[segment] != before;
}

// Reads the state after the edit, so it must be called once EditSegment has run: a segment that is
// now cut was just cut, and one that is not was just kept.
QString SegmentEditName(const CustomModel& model, int segment, SegmentEdit edit) {
    const SegmentState state = SegmentState::Of(FlagOf(model, segment));
    const int number = segment + 1;
    switch (edit) {
    case SegmentEdit::Cut:
        return (state.kind == SegmentState::Kind::Cut ? QStringLiteral("Cut Segment %1")
                                                      : QStringLiteral("Keep Segment %1"))
            .arg(number);
    case SegmentEdit::Static:
        return (state.kind == SegmentState::Kind::Static ? QStringLiteral("Make Segment %1 Static")
                                                         : QStringLiteral("Replace Segment %1"))
            .arg(number);
    case SegmentEdit::Flip:
        return QStringLiteral("Flip Segment %1").arg(number);
    case SegmentEdit::Reverse:
        return QStringLiteral("Reverse Segment %1").arg(number);
    }
    return {};
}

int CellCount(const FlagList& flags) {
    // Columns and rows take the first two flags; a shorter list holds no grid.
    if (flags.GetSize() < 2) {
        return 0;
    }
    const GridModel grid = GridModel::Of(flags);
    return grid.columns * grid.rows;
}

// Builds a new list instead of resizing the old one, since a change of columns shifts the place of
// each cell from the second row on. Widening {2, 2, 1, 0, 1, 1} to three columns gives {3, 2, 1,
// 0, 1, 1, 1, 1}.
bool ResizeGrid(CustomModel& model, int columns, int rows) {
    columns = std::clamp(columns, kFewestGridCells, kMostGridCells);
    rows = std::clamp(rows, kFewestGridCells, kMostGridCells);
    const GridModel old = GridModel::Of(model.flags);
    FlagList flags;
    flags.Add(columns);
    flags.Add(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const bool existed = column < old.columns && row < old.rows;
            flags.Add(!existed || GridModel::Kept(model.flags, old.columns, column, row) ? 1 : 0);
        }
    }
    // Counts that clamp to the present ones give an equal list, which is reported as no change.
    if (flags == model.flags) {
        return false;
    }
    model.flags = flags;
    return true;
}

bool ToggleCell(CustomModel& model, int cell) {
    if (cell < 0 || cell >= CellCount(model.flags)) {
        return false;
    }
    // The cells' flags follow the two counts: with three columns, cell 4 (second row, second
    // column) is flag 6. A flag past the list's end counts as cut here, so toggling writes 1 and
    // grows the list.
    const int k = 2 + cell;
    model.flags.SetAtGrow(k, model.flags.GetSize() > k && model.flags[k] != 0 ? 0 : 1);
    return true;
}
