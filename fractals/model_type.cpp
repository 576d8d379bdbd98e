#include "fractals/model_type.h"

#include "fractals/grid_model.h"

#include <algorithm>

const PieceModelType kPieceModel;
const SegmentModelType kSegmentModel;
const GridModelType kGridModel;

std::optional<std::string> ModelType::MorphProblem(const CustomModel& from,
                                                   const CustomModel& to) const {
    if (from.points.GetSize() == to.points.GetSize() &&
        from.flags.GetSize() == to.flags.GetSize()) {
        return std::nullopt;
    }
    return "the models differ in shape: " + std::to_string(from.points.GetSize()) + " points and " +
           std::to_string(from.flags.GetSize()) + " flags against " +
           std::to_string(to.points.GetSize()) + " and " + std::to_string(to.flags.GetSize());
}

CustomModel ModelType::Between(const CustomModel& from, const CustomModel& to, double t) const {
    CustomModel between = t < 0.5 ? from : to;
    const int points = std::min(from.points.GetSize(), to.points.GetSize());
    for (int i = 0; i < points; ++i) {
        const ModelPoint a = from.points[i];
        const ModelPoint b = to.points[i];
        // The ends themselves at t = 0 and t = 1, not a sum's rounding of them.
        between.points[i] = t <= 0.0   ? a
                            : t >= 1.0 ? b
                                       : ModelPoint{static_cast<float>(a.x + (b.x - a.x) * t),
                                                    static_cast<float>(a.y + (b.y - a.y) * t),
                                                    static_cast<float>(a.w + (b.w - a.w) * t)};
    }
    return between;
}

std::string_view PieceModelType::Name() const {
    return "points and keep/cut flags";
}

std::string_view SegmentModelType::Name() const {
    return "a polyline of segments";
}

std::optional<std::string> SegmentModelType::MorphProblem(const CustomModel& from,
                                                          const CustomModel& to) const {
    if (from.points.GetSize() == to.points.GetSize() &&
        from.flags.GetSize() == to.flags.GetSize()) {
        return std::nullopt;
    }
    return "the generators differ in shape: " +
           std::to_string(std::max(0, from.points.GetSize() - 1)) + " segments against " +
           std::to_string(std::max(0, to.points.GetSize() - 1));
}

std::string_view GridModelType::Name() const {
    return "a grid of cells";
}

std::optional<std::string> GridModelType::MorphProblem(const CustomModel& from,
                                                       const CustomModel& to) const {
    const GridModel a = GridModel::Of(from.flags);
    const GridModel b = GridModel::Of(to.flags);
    if (a.columns == b.columns && a.rows == b.rows && from.flags.GetSize() == to.flags.GetSize() &&
        from.points.GetSize() == to.points.GetSize()) {
        return std::nullopt;
    }
    return "the grids differ in shape: " + std::to_string(a.columns) + " x " +
           std::to_string(a.rows) + " cells against " + std::to_string(b.columns) + " x " +
           std::to_string(b.rows);
}
