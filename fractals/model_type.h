// How a kind makes its model: one object per way of making one, shared by the kinds that make
// theirs alike, named by the kind's row. The drawing reads every model as points and flags; what
// the flags mean is the model type's to say, and the layers above look it up by the type (the
// document's fields, the editor's panel) rather than asking which kind it is.
#pragma once

#include "fractals/geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class ModelType {
public:
    virtual ~ModelType() = default;
    // What the model is made of, for messages ("points and keep/cut flags").
    virtual std::string_view Name() const = 0;
    // Why `from` cannot turn into `to` frame by frame (they differ in shape), or nothing.
    virtual std::optional<std::string> MorphProblem(const CustomModel& from,
                                                    const CustomModel& to) const;
    // The model between two of the same shape at t (0: from, 1: to): points on the straight line
    // between, every flag switching at the midpoint.
    virtual CustomModel Between(const CustomModel& from, const CustomModel& to, double t) const;
};

// A fixed number of points and one keep/cut flag per piece (the first eight kinds).
class PieceModelType final : public ModelType {
public:
    std::string_view Name() const override;
};

// A line generator's polyline from (0, 0) to (100, 0) and one state per segment (SegmentState).
class SegmentModelType final : public ModelType {
public:
    std::string_view Name() const override;
    std::optional<std::string> MorphProblem(const CustomModel& from,
                                            const CustomModel& to) const override;
};

// A grid generator's square, its columns and rows and one keep/cut flag per cell (GridModel).
class GridModelType final : public ModelType {
public:
    std::string_view Name() const override;
    std::optional<std::string> MorphProblem(const CustomModel& from,
                                            const CustomModel& to) const override;
};

// A layer's part of each model type (the document's fields, the editor's panel), as a row of its
// table: looked up by the type, the first row's where the type has none.
template <typename Part> struct ModelTypePart {
    const ModelType* type;
    const Part* part;
};

template <typename Part, std::size_t N>
const Part& PartOf(const ModelTypePart<Part> (&rows)[N], const ModelType* type) {
    for (const ModelTypePart<Part>& row : rows) {
        if (row.type == type) {
            return *row.part;
        }
    }
    return *rows[0].part;
}

extern const PieceModelType kPieceModel;
extern const SegmentModelType kSegmentModel;
extern const GridModelType kGridModel;
