/*
 * Converts models between a document's JSON and the points and integer flags of a CustomModel,
 * with one stateless converter for each model type. FieldsOf picks the converter by the kind's
 * model type. Pieces and segments share a points reader that passes each list entry to a callback,
 * while a grid's points are fixed and only its cells are stored. Read appends to the model while
 * it checks, so the model must come in empty, and a failed read can leave it partly filled.
 */
#include "document/model_fields.h"

#include "document/json_numbers.h"
#include "fractals/grid_model.h"
#include "fractals/segment_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// The names a document gives a line generator's segment states.
struct SegmentName {
    const char* name;
    SegmentState state;
};
// Used in both directions, so a changed name alters what is written and also stops documents with
// the old name from being read. The two booleans after the kind are flip and reverse, in that
// order: {true, false} is "replaced flip".
constexpr SegmentName kSegmentNames[] = {
    {"cut", {SegmentState::Kind::Cut}},
    {"static", {SegmentState::Kind::Static}},
    {"replaced", {SegmentState::Kind::Replaced}},
    {"replaced flip", {SegmentState::Kind::Replaced, true, false}},
    {"replaced reverse", {SegmentState::Kind::Replaced, false, true}},
    {"replaced flip reverse", {SegmentState::Kind::Replaced, true, true}},
};

QString NameOf(const SegmentState& state) {
    for (const SegmentName& entry : kSegmentNames) {
        if (entry.state == state) {
            return QString::fromLatin1(entry.name);
        }
    }
    // A state that matches no row is written as cut, so that Write yields a name Read accepts.
    return QStringLiteral("cut");
}

QString LabelOf(const FractalKind& kind) {
    return QString::fromLatin1(kind.treeLabel.data(),
                               static_cast<qsizetype>(kind.treeLabel.size()));
}

// Each point becomes [x, y, w]. Widening the numbers to double loses nothing, and the order is
// kept because flags and segments refer to points by position.
QJsonArray PointsOf(const CustomModel& model) {
    QJsonArray points;
    for (int i = 0; i < model.points.GetSize(); ++i) {
        const ModelPoint& p = model.points[i];
        points.append(QJsonArray{static_cast<double>(p.x), static_cast<double>(p.y),
                                 static_cast<double>(p.w)});
    }
    return points;
}

// {"points": [[x, y, w], ...], "<list>": [...]}: reads the points and hands each entry of the
// list to `entry`, which adds it to the model's flags or fails.
template <typename Entry>
bool ReadPointsAnd(const QJsonValue& value, const QString& listName, CustomModel& model,
                   QString& error, const Entry& entry) {
    // The shape and the sizes are checked before anything is added, so these failures leave the
    // model untouched.
    if (!value.isObject()) {
        error =
            QStringLiteral("\"model\" must be an object with \"points\" and \"%1\"").arg(listName);
        return false;
    }
    const QJsonObject object = value.toObject();
    const QJsonValue points = object.value(QStringLiteral("points"));
    const QJsonValue flags = object.value(listName);
    if (!points.isArray() || !flags.isArray()) {
        error =
            QStringLiteral("\"model\" must have the arrays \"points\" and \"%1\"").arg(listName);
        return false;
    }
    // Exactly kMostModelEntries of either still passes. The limit holds for the two lists
    // separately, not for their sum.
    if (points.toArray().size() > kMostModelEntries || flags.toArray().size() > kMostModelEntries) {
        error = QStringLiteral("the model has more than %1 points or flags").arg(kMostModelEntries);
        return false;
    }
    for (const QJsonValue& point : points.toArray()) {
        // toArray gives an empty array for a value that is none, so taking it before the isArray
        // test does no harm.
        const QJsonArray xyw = point.toArray();
        if (!point.isArray() || xyw.size() != 3) {
            error = QStringLiteral("every model point must be [x, y, w]");
            return false;
        }
        const auto x = Coordinate(xyw[0]);
        const auto y = Coordinate(xyw[1]);
        const auto w = Coordinate(xyw[2]);
        if (!x || !y || !w) {
            // The general message stands unless the loop finds a finite number too large for a
            // float. For [1e39, 0, 1] the first number is finite but Coordinate refuses it, so the
            // message names it; for ["a", 0, 1] the general one remains.
            error = QStringLiteral("a model point is not three finite numbers");
            for (const QJsonValue& number : xyw) {
                if (number.isDouble() && std::isfinite(number.toDouble()) && !Coordinate(number)) {
                    error = QStringLiteral("a model point's number %1 is larger than a model holds "
                                           "(at most about 3.4e38)")
                                .arg(number.toDouble());
                    break;
                }
            }
            return false;
        }
        model.points.Add({*x, *y, *w});
    }
    for (const QJsonValue& flag : flags.toArray()) {
        // The callback has set the error itself, so it must not be overwritten here.
        if (!entry(flag)) {
            return false;
        }
    }
    return true;
}

// The first eight kinds: their points and keep/cut flags, as many as the kind's default has.
class PieceFields final : public ModelFields {
public:
    int Version() const override { return 1; }

    // Flags are written as the plain integers the model holds, without names, and Read takes them
    // back as they are.
    QJsonValue Write(const CustomModel& model) const override {
        QJsonArray flags;
        for (int i = 0; i < model.flags.GetSize(); ++i) {
            flags.append(model.flags[i]);
        }
        return QJsonObject{{QStringLiteral("points"), PointsOf(model)},
                           {QStringLiteral("flags"), flags}};
    }

    bool Read(const QJsonValue& value, const FractalKind* kind, CustomModel& model,
              QString& error) const override {
        const bool read = ReadPointsAnd(
            value, QStringLiteral("flags"), model, error, [&](const QJsonValue& flag) {
                // Fractions, strings and numbers beyond int are refused, but the value of a whole
                // number is not checked further.
                const std::optional<int> number = WholeNumber(flag);
                if (!number) {
                    error = QStringLiteral("every model flag must be a whole number");
                    return false;
                }
                model.flags.Add(*number);
                return true;
            });
        // A failed read keeps its own error, and without a kind there is no default to measure the
        // model against.
        if (!read || kind == nullptr) {
            return read;
        }
        // A model of another size than the kind's would draw nothing or only part of the figure.
        CustomModel defaults;
        // The defaults go into a model of their own and serve only for their counts. If the kind's
        // default has 5 points and 4 flags, a model with 5 and 3 is refused.
        kind->loadDefaultModel(defaults);
        if (model.points.GetSize() == defaults.points.GetSize() &&
            model.flags.GetSize() == defaults.flags.GetSize()) {
            return true;
        }
        error = QStringLiteral("the model has %1 points and %2 flags, and a %3 model has %4 and %5")
                    .arg(model.points.GetSize())
                    .arg(model.flags.GetSize())
                    .arg(LabelOf(*kind))
                    .arg(defaults.points.GetSize())
                    .arg(defaults.flags.GetSize());
        return false;
    }
};

// A line generator: 1 to 32 segments from (0, 0) to (100, 0), the points between within x -100..200
// and y -100..100, every weight 1, each segment's state by its name.
class SegmentFields final : public ModelFields {
public:
    int Version() const override { return 2; }

    // The inverse of Read: each flag is decoded to a state and written by name, so the document
    // does not depend on how the flag packs that state.
    QJsonValue Write(const CustomModel& model) const override {
        QJsonArray segments;
        for (int i = 0; i < model.flags.GetSize(); ++i) {
            segments.append(NameOf(SegmentState::Of(model.flags[i])));
        }
        return QJsonObject{{QStringLiteral("points"), PointsOf(model)},
                           {QStringLiteral("segments"), segments}};
    }

    bool Read(const QJsonValue& value, const FractalKind*, CustomModel& model,
              QString& error) const override {
        // The check of the whole line follows only when every entry was read, because && stops at
        // the first failure. The error of the entry that failed is thus kept.
        return ReadPointsAnd(value, QStringLiteral("segments"), model, error,
                             [&](const QJsonValue& segment) {
                                 // A value that is no string gives an empty name here, and the
                                 // isString test below refuses it whatever the search finds.
                                 const QString name = segment.toString();
                                 const auto known = std::find_if(
                                     std::begin(kSegmentNames), std::end(kSegmentNames),
                                     [&name](const SegmentName& entry) {
                                         return name == QLatin1String(entry.name);
                                     });
                                 if (!segment.isString() || known == std::end(kSegmentNames)) {
                                     error = QStringLiteral(
                                         "every segment must be \"cut\", \"static\", \"replaced\", "
                                         "\"replaced flip\", \"replaced reverse\" or \"replaced "
                                         "flip reverse\"");
                                     return false;
                                 }
                                 // The model keeps the state packed into an integer, which Write
                                 // unpacks again with SegmentState::Of.
                                 model.flags.Add(known->state.Flag());
                                 return true;
                             }) &&
               IsLineModel(model, error);
    }

private:
    // Checks the rules that need the whole model, after its parts were read one by one. The count
    // comes first because the later steps index the first and last points.
    static bool IsLineModel(const CustomModel& model, QString& error) {
        const int n = model.points.GetSize();
        // A line of n points has n - 1 segments, so the greatest count of points is one above the
        // greatest count of segments: 32 segments take 33 points.
        if (n < 2 || n > kMostLineSegments + 1) {
            error = QStringLiteral("a line generator has 1 to %1 segments, and this model has %2 "
                                   "points")
                        .arg(kMostLineSegments)
                        .arg(n);
            return false;
        }
        // The ends are compared exactly, without a tolerance: a last point of [99.99, 0, 1] is
        // refused.
        if (!(model.points[0] == ModelPoint{0, 0, 1}) ||
            !(model.points[n - 1] == ModelPoint{100, 0, 1})) {
            error = QStringLiteral("a line generator's first point must be [0, 0, 1] and its last "
                                   "[100, 0, 1]");
            return false;
        }
        // The two ends are already checked, so the loop runs over the points between and does
        // nothing for a line of a single segment. The number in the message is the index counted
        // from 0.
        for (int i = 1; i + 1 < n; ++i) {
            const ModelPoint& p = model.points[i];
            // The bounds are inclusive: x = 200 passes and x = 200.5 fails.
            if (!(p.x >= -100 && p.x <= 200 && p.y >= -100 && p.y <= 100 && p.w == 1)) {
                error = QStringLiteral("point %1 of the line generator lies outside x -100 to 200, "
                                       "y -100 to 100, or its weight is not 1")
                            .arg(i);
                return false;
            }
        }
        // Each state belongs to the segment between a point and the next, so 3 points need exactly
        // 2 states.
        if (model.flags.GetSize() != n - 1) {
            error = QStringLiteral("the model has %1 points and %2 segments; a line generator has "
                                   "one segment fewer than points")
                        .arg(n)
                        .arg(model.flags.GetSize());
            return false;
        }
        return true;
    }
};

// A grid generator: {"grid": {"columns": C, "rows": R, "cells": [R x C of 0 or 1]}}, 2 to 9
// columns and rows, the cells row by row from the base.
class GridFields final : public ModelFields {
public:
    int Version() const override { return 2; }
    // Before version 3 the grid's depth 0 already cut its cells, one level deeper than the box
    // fractal at the same depth; since, depth 0 is the whole square, as the box fractal's is.
    int WrittenVersion() const override { return 3; }
    // A window of depth 4 in a version 2 document becomes depth 5 and draws what it drew before,
    // while from version 3 on it stays 4. The largest int is left as it is, since adding 1 would
    // overflow.
    int DepthFrom(int version, int depth) const override {
        return version < 3 && depth < std::numeric_limits<int>::max() ? depth + 1 : depth;
    }

    // The corner points are not written, because Read sets them afresh. Cells go out with the row
    // as the outer loop, the order in which Read appends them, and as 0 or 1 only.
    QJsonValue Write(const CustomModel& model) const override {
        const GridModel grid = GridModel::Of(model.flags);
        QJsonArray cells;
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                cells.append(GridModel::Kept(model.flags, grid.columns, column, row) ? 1 : 0);
            }
        }
        return QJsonObject{
            {QStringLiteral("grid"), QJsonObject{{QStringLiteral("columns"), grid.columns},
                                                 {QStringLiteral("rows"), grid.rows},
                                                 {QStringLiteral("cells"), cells}}}};
    }

    bool Read(const QJsonValue& value, const FractalKind*, CustomModel& model,
              QString& error) const override {
        // toObject gives an empty object for any other value, so the chain can run before the
        // checks below tell the cases apart.
        const QJsonObject grid = value.toObject().value(QStringLiteral("grid")).toObject();
        if (!value.isObject() || !value.toObject().value(QStringLiteral("grid")).isObject()) {
            error = QStringLiteral("a grid generator's \"model\" must have a \"grid\"");
            return false;
        }
        const std::optional<int> columns = WholeNumber(grid.value(QStringLiteral("columns")));
        const std::optional<int> rows = WholeNumber(grid.value(QStringLiteral("rows")));
        // The range is checked before the two are multiplied, which keeps the product of cells
        // small and far from overflow.
        if (!columns || !rows || *columns < kFewestGridCells || *columns > kMostGridCells ||
            *rows < kFewestGridCells || *rows > kMostGridCells) {
            error = QStringLiteral("the grid's \"columns\" and \"rows\" must be whole numbers from "
                                   "%1 to %2")
                        .arg(kFewestGridCells)
                        .arg(kMostGridCells);
            return false;
        }
        const QJsonValue cells = grid.value(QStringLiteral("cells"));
        // The list must match exactly: a grid of 3 columns and 2 rows needs 6 cells, and 5 or 7
        // are refused rather than filled up or cut short.
        if (!cells.isArray() || cells.toArray().size() != *columns * *rows) {
            error = QStringLiteral("the grid's \"cells\" must list its %1 x %2 cells")
                        .arg(*columns)
                        .arg(*rows);
            return false;
        }
        // The corners of a square with sides of 100, each of weight 1, the same for every grid
        // whatever its columns and rows.
        for (const ModelPoint p : {ModelPoint{0, 0, 1}, {100, 0, 1}, {100, 100, 1}, {0, 100, 1}}) {
            model.points.Add(p);
        }
        // The flags hold the columns, then the rows, then the cells, and this order must stay in
        // step with how GridModel reads them. A 3 x 3 grid makes 11 flags: 3, 3 and nine cells.
        model.flags.Add(*columns);
        model.flags.Add(*rows);
        for (const QJsonValue& cell : cells.toArray()) {
            const std::optional<int> kept = WholeNumber(cell);
            if (!kept || (*kept != 0 && *kept != 1)) {
                error = QStringLiteral("every cell of the grid must be 0 (cut) or 1 (kept)");
                return false;
            }
            model.flags.Add(*kept);
        }
        return true;
    }
};

// FieldsOf hands out references to these objects, so they live as long as the program. They hold
// no state and can serve all documents at once.
const PieceFields kPieceFields;
const SegmentFields kSegmentFields;
const GridFields kGridFields;

// The pieces' part comes first: it serves a kind without a model type of its own.
const ModelTypePart<ModelFields> kRows[] = {
    {&kPieceModel, &kPieceFields},
    {&kSegmentModel, &kSegmentFields},
    {&kGridModel, &kGridFields},
};

} // namespace

// No kind is looked up as no model type, which gives a blank window the converter of the pieces.
const ModelFields& FieldsOf(const FractalKind* kind) {
    return PartOf(kRows, kind != nullptr ? kind->model : nullptr);
}
