/*
 * Turns a model's flags and points into what the editor's form lists, draws and edits, with one
 * panel each for pieces, segments and grid cells. PanelOf picks the panel by the kind's model
 * type. The panels have no fields: each call is handed the model it works on, so one constant
 * object serves all callers. ChooseRow and Resize change the model they are given and return the
 * name of the step, or nothing when there is no step to record. DrawPreviews asks the same panel
 * what to draw at depth 0 and whether markers follow.
 */
#include "editor/model_panel.h"

#include "editor/generator_edits.h"
#include "editor/generator_marks.h"
#include "fractals/grid_model.h"
#include "fractals/model_dimension.h"
#include "fractals/segment_state.h"

#include <algorithm>

namespace {

// The first eight kinds: a row per piece, which a click keeps or cuts.
class PiecePanel final : public ModelPanel {
public:
    // The word on a row names what a click would do, not the piece's present state. A piece with
    // flag 0 reads "ostavi", and choosing it sets the flag to 1 and names the step "Keep Piece".
    QStringList Rows(const CustomModel& model, int most) const override {
        QStringList rows;
        for (int i = 0; i < std::min(most, model.flags.GetSize()); ++i) {
            rows << QStringLiteral("%1. poligon  %2")
                        .arg(i + 1)
                        .arg(model.flags[i] == 0 ? QStringLiteral("ostavi")
                                                 : QStringLiteral("odsjeci"));
        }
        return rows;
    }

    bool RowKept(const CustomModel& model, int row) const override { return PieceKept(model, row); }

    std::optional<QString> ChooseRow(CustomModel& model, int row) const override {
        if (row < 0 || row >= model.flags.GetSize()) {
            return std::nullopt;
        }
        // The modulo brings back any larger flag to 0 or 1: 0 and 2 become 1, while 1 and 3 become
        // 0. The step's name is read after this, so it tells the new state.
        model.flags.SetAt(row, (model.flags[row] + 1) % 2);
        return (model.flags[row] != 0 ? QStringLiteral("Keep Piece %1")
                                      : QStringLiteral("Cut Piece %1"))
            .arg(row + 1);
    }
};

// A line generator: a row per segment, which selects it for the panel's edits; the last point,
// like the first, ends the base.
class SegmentPanel final : public ModelPanel {
public:
    GeneratorPanel::Mode Controls() const override { return GeneratorPanel::Mode::Segments; }

    const char* Help() const override {
        return "Za odabranu tocku koristite klizace. Horizontalni klizac za x koordinatu, a "
               "vertikalni za y koordinatu. Xe[-100,200] YE[-100,100]. Prva i zadnja tocka ne "
               "mogu se micati! Dvoklik na segment dodaje tocku.";
    }

    QStringList Rows(const CustomModel& model, int most) const override {
        QStringList rows;
        for (int i = 0; i < std::min(most, SegmentCount(model)); ++i) {
            rows << SegmentRow(i, i < model.flags.GetSize() ? model.flags[i] : 0);
        }
        return rows;
    }

    // A segment without a flag counts as state 0, as in Rows, so a flag list shorter than the
    // segments is accepted. The row must not be negative, since only the upper end is checked.
    bool RowKept(const CustomModel& model, int row) const override {
        return SegmentState::Of(row < model.flags.GetSize() ? model.flags[row] : 0).kind !=
               SegmentState::Kind::Cut;
    }

    std::optional<QString> ChooseRow(CustomModel&, int) const override { return std::nullopt; }

    // With no segment selected, or an index past the last one, the controls get state 0 and are
    // told that no segment exists.
    void ShowControls(GeneratorPanel& controls, const CustomModel& model,
                      int segment) const override {
        const bool exists = segment >= 0 && segment < SegmentCount(model);
        controls.ShowSegmentState(
            exists && segment < model.flags.GetSize() ? model.flags[segment] : 0, exists);
    }

    // Answers for the last point only. Index 0 gets false, so the first point's staying put does
    // not come from here.
    bool PointStaysPut(const CustomModel& model, int index) const override {
        return index == model.points.GetSize() - 1;
    }

    bool HasSegments() const override { return true; }

    // Its depth 0 is its segments' states.
    bool DrawsKindsDepthZero() const override { return false; }
    // DrawPreviews calls this after the kind's own drawing, whose depth 0 is switched off for this
    // panel, and before the markers, which therefore lie over the segments.
    void DrawOverDepthZero(CDC& dc, const CustomModel& model,
                           const PreviewFit& fit) const override {
        DrawSegmentStates(dc, model, fit);
    }
};

// A grid generator: a row per cell, which a click keeps or cuts; its square never moves.
class GridPanel final : public ModelPanel {
public:
    GeneratorPanel::Mode Controls() const override { return GeneratorPanel::Mode::Grid; }

    const char* Help() const override {
        return "Kliknite celiju na slici dubine 0 da je ostavite ili odsijecete. Stupci i redovi "
               "biraju se ispod popisa celija.";
    }

    // Lists every cell and ignores the limit on rows that the other panels keep. The cells' flags
    // begin at index 2, so cell 0 is flags[2]; RowKept and ChooseRow use the same offset. A
    // missing flag counts as cut.
    QStringList Rows(const CustomModel& model, int) const override {
        QStringList rows;
        for (int i = 0; i < CellCount(model.flags); ++i) {
            const int k = 2 + i;
            rows << CellRow(i, k < model.flags.GetSize() ? model.flags[k] : 0);
        }
        return rows;
    }

    bool RowKept(const CustomModel& model, int row) const override {
        const int k = 2 + row;
        return k < model.flags.GetSize() && model.flags[k] != 0;
    }

    std::optional<QString> ChooseRow(CustomModel& model, int row) const override {
        if (!ToggleCell(model, row)) {
            return std::nullopt;
        }
        // The flag is read after ToggleCell has changed it, so a nonzero value means the click has
        // just kept the cell.
        return (model.flags[2 + row] != 0 ? QStringLiteral("Keep Cell %1")
                                          : QStringLiteral("Cut Cell %1"))
            .arg(row + 1);
    }

    void ShowControls(GeneratorPanel& controls, const CustomModel& model, int) const override {
        const GridModel grid = GridModel::Of(model.flags);
        controls.ShowGrid(grid.columns, grid.rows);
    }

    bool PointStaysPut(const CustomModel&, int) const override { return true; }
    bool SlidersMove() const override { return false; }
    bool HasPoints() const override { return false; }

    // Takes model coordinates, whose y grows upwards, so row 0 is the lowest. With 3 columns and 3
    // rows, the point (50, 70) gives column 1 (1.5 cut down) and row 2 (2.1 cut down), hence cell
    // 2 * 3 + 1 = 7.
    int CellAt(const CustomModel& model, QPointF at) const override {
        // The square is half open: 0 belongs to it and 100 does not. Writing the test as a
        // negation also turns away NaN, which fails every comparison.
        if (!(at.x() >= 0.0 && at.x() < 100.0 && at.y() >= 0.0 && at.y() < 100.0)) {
            return -1;
        }
        const GridModel grid = GridModel::Of(model.flags);
        const int column =
            std::min(grid.columns - 1, static_cast<int>(at.x() * grid.columns / 100.0));
        const int row = std::min(grid.rows - 1, static_cast<int>(at.y() * grid.rows / 100.0));
        return row * grid.columns + column;
    }

    std::optional<QString> Resize(CustomModel& model, int columns, int rows) const override {
        // The old size must be taken before ResizeGrid changes the model, because the name depends
        // on which number differs. If both do, the step is named after the columns.
        const GridModel before = GridModel::Of(model.flags);
        if (!ResizeGrid(model, columns, rows)) {
            return std::nullopt;
        }
        return columns != before.columns ? QStringLiteral("Columns %1").arg(columns)
                                         : QStringLiteral("Rows %1").arg(rows);
    }

    // The kind's own depth 0 stays switched on here, so the cells go over it. No markers follow,
    // since HasPoints is false.
    void DrawOverDepthZero(CDC& dc, const CustomModel& model,
                           const PreviewFit& fit) const override {
        DrawGridCells(dc, model, fit);
    }
};

const PiecePanel kPiecePanel;
const SegmentPanel kSegmentPanel;
const GridPanel kGridPanel;

// The pieces' part comes first: it serves a kind without a model type of its own.
const ModelTypePart<ModelPanel> kRows[] = {
    {&kPieceModel, &kPiecePanel},
    {&kSegmentModel, &kSegmentPanel},
    {&kGridModel, &kGridPanel},
};

} // namespace

// The reference is to one of the constant objects above, so a caller may hold it but must not
// delete it.
const ModelPanel& PanelOf(const FractalKind* kind) {
    return PartOf(kRows, kind != nullptr ? kind->model : nullptr);
}
