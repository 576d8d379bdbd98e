#include "fractals/grid_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

void GridGeneratorFractal::UseSquare() {
    points.RemoveAll();
    for (const ModelPoint p : {ModelPoint{0, 0, 1}, {100, 0, 1}, {100, 100, 1}, {0, 100, 1}}) {
        points.Add(p);
    }
}

bool GridGeneratorFractal::IsGridModel() const {
    const ModelPoint square[] = {{0, 0, 1}, {100, 0, 1}, {100, 100, 1}, {0, 100, 1}};
    if (points.GetSize() != 4 || flags.GetSize() < 2) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!(points[i] == square[i])) {
            return false;
        }
    }
    const auto inRange = [](int count) {
        return count >= kFewestGridCells && count <= kMostGridCells;
    };
    return inRange(flags[0]) && inRange(flags[1]);
}

void GridGeneratorFractal::LoadDefaultModel() {
    UseSquare();
    flags.RemoveAll();
    for (const int flag : {3, 3, 1, 1, 1, 1, 0, 1, 1, 1, 1}) {
        flags.Add(flag);
    }
}

// The square of side 100 on the base, each kept cell a piece, filled at the depth.
// Cells of a grid whose columns and rows differ are not similar to the square.
Construction GridGeneratorFractal::LevelOf(const CustomModel& model) const {
    const GridModel shape = GridModel::Of(model.flags);
    Construction level;
    level.base = {ModelPoint{0, 0, 1}, ModelPoint{100, 0, 1}};
    level.figure.push_back(
        {ShapeKind::Polygon, {{0, 0, 1}, {100, 0, 1}, {100, 100, 1}, {0, 100, 1}}});
    const float width = 100.0f / static_cast<float>(shape.columns);
    const float height = 100.0f / static_cast<float>(shape.rows);
    for (int row = 0; row < shape.rows; ++row) {
        for (int column = 0; column < shape.columns; ++column) {
            if (GridModel::Kept(model.flags, shape.columns, column, row)) {
                const float x = width * static_cast<float>(column);
                const float y = height * static_cast<float>(row);
                LevelPiece cell;
                cell.map = CellMap({x, y, 1}, 1.0 / shape.columns, 0.0, 0.0, 1.0 / shape.rows);
                level.pieces.push_back(cell);
            }
        }
    }
    return level;
}

void GridGeneratorFractal::DrawLevel(double x, double y, double ux, double uy, double vx, double vy,
                                     int level, int depth) {
    // The budget weighs the step by the rectangle's longer side, from which all of it, and all
    // that grows on it, lies within the reach of its corner.
    const bool alongLonger = ux * ux + uy * uy >= vx * vx + vy * vy;
    const double wx = alongLonger ? ux : vx;
    const double wy = alongLonger ? uy : vy;
    if (!budget.TakeStep(x, y, x + wx, y + wy, level) || !budget.HasRoom()) {
        return;
    }
    UseInk();
    // At the depth the rectangle is filled: depth 0 is the square, as the box fractal's is.
    if (level >= depth) {
        cell.SetSize(4);
        cell[0] = {Stored(x), Stored(y), 1};
        cell[1] = {Stored(x + ux), Stored(y + uy), 1};
        cell[2] = {Stored(x + ux + vx), Stored(y + uy + vy), 1};
        cell[3] = {Stored(x + vx), Stored(y + vy), 1};
        FillQuad(cell);
        return;
    }
    // A rectangle under a pixel holds all that grows on it: it is drawn as the pixels of its kept
    // cells' corners, each once, so that a cut cell's corner that no kept cell shares stays
    // white, as it does in the exact drawing.
    const double width = std::fabs(ux) + std::fabs(vx);
    const double height = std::fabs(uy) + std::fabs(vy);
    if (budget.IsTiny(Stored(width), Stored(height))) {
        PlotKeptCorners(x, y, ux, uy, vx, vy, oneLevel);
        return;
    }
    const double cu = 1.0 / grid.columns;
    const double cv = 1.0 / grid.rows;
    // Cells under a pixel are drawn from here, all at once, as the kept corners of their own
    // cells: the grid two levels down, where those are above the depth.
    if (twoLevels && level + 1 < depth && budget.IsTiny(Stored(width * cu), Stored(height * cv))) {
        PlotKeptCorners(x, y, ux, uy, vx, vy, twoLevel);
        return;
    }
    // Cells at the depth, a few pixels each, filled as boxes of pixels.
    if (level + 1 >= depth && uy == 0.0 && vx == 0.0 && FillSmallCells(x, y, ux, vy)) {
        return;
    }
    ForEachKeptCell([&](int column, int row) {
        const double a = column * cu;
        const double b = row * cv;
        DrawLevel(x + a * ux + b * vx, y + a * uy + b * vy, ux * cu, uy * cu, vx * cv, vy * cv,
                  level + 1, depth);
    });
}

bool GridGeneratorFractal::FillSmallCells(double x, double y, double ux, double vy) {
    if (!gathering.Enabled()) {
        return false;
    }
    // On a rectangle square to the device, a cell's corners are the numbers the general step
    // stores, (x + a ux, y + b vy) and those plus (ux / columns, vy / rows): the x of each
    // depends on its column alone and the y on its row. Each cell is an axis-aligned box, which
    // fills the box of pixels between its corners' pixels, whether as a small polygon or as any
    // other (nothing where all four corners share a pixel).
    constexpr int kMostSide = 8;
    const CanvasTransform canvas = Canvas();
    // The device pixels of each column's (or row's) two sides, least first: false where a cell
    // is wider than kMostSide. In 64 bits: a cell far off the device has pixels at the ends of
    // int.
    std::array<int, kMostGridCells> lowX{}, highX{}, lowY{}, highY{};
    const auto sides = [&](int count, double start, double side, bool alongX, int* low, int* high) {
        const double share = 1.0 / count;
        for (int k = 0; k < count; ++k) {
            const double from = start + k * share * side;
            const auto pixel = [&](double v) {
                return TruncToDevice(alongX ? canvas.DeviceX(Stored(v))
                                            : canvas.DeviceY(Stored(v)));
            };
            const int a = pixel(from);
            const int b = pixel(from + side * share);
            low[k] = std::min(a, b);
            high[k] = std::max(a, b);
            if (std::int64_t{high[k]} - low[k] >= kMostSide) {
                return false;
            }
        }
        return true;
    };
    if (!sides(grid.columns, x, ux, true, lowX.data(), highX.data()) ||
        !sides(grid.rows, y, vy, false, lowY.data(), highY.data())) {
        return false;
    }
    ForEachKeptCell([&](int column, int row) {
        const auto c = static_cast<std::size_t>(column);
        const auto r = static_cast<std::size_t>(row);
        if (lowX[c] == highX[c] && lowY[r] == highY[r]) {
            return;
        }
        UseInk();
        const int count = (highX[c] - lowX[c] + 1) * (highY[r] - lowY[r] + 1);
        CPoint* const room = gathering.Room(count); // never null: the drawing gathers
        // Counted from the low end: a box at the end of int has no pixel past its high one.
        int written = 0;
        for (int dy = 0; dy <= highY[r] - lowY[r]; ++dy) {
            for (int dx = 0; dx <= highX[c] - lowX[c]; ++dx) {
                room[written++] = CPoint{lowX[c] + dx, lowY[r] + dy};
            }
        }
        gathering.Gathered(written);
    });
    return true;
}

void GridGeneratorFractal::PlotKeptCorners(double x, double y, double ux, double uy, double vx,
                                           double vy, const CornerGrid& corners) {
    if (dc == nullptr || !budget.HasRoom()) {
        return;
    }
    constexpr int kMostCorners = (kMostGridCells + 1) * (kMostGridCells + 1);
    // Written where the pixels are gathered, or into the generator's own room where they are
    // not.
    CPoint* room = gathering.Room(kMostCorners);
    CPoint* const pixels = room != nullptr ? room : cornerPixels.data();
    int count = 0;
    // A rectangle square to the device (a line along x or y): a corner's device x depends on
    // one of its indices alone and its y on the other, so each is worked out once, exactly as
    // for the corner itself (the other index's term is a product with 0), and the pixels are the
    // distinct pairs of the kept corners.
    const bool alongX = vx == 0.0 && uy == 0.0;
    const bool alongY = ux == 0.0 && vy == 0.0;
    if (alongX || alongY) {
        const int columns = corners.columns;
        const CanvasTransform canvas = Canvas();
        // The distinct device values of the columns of corners (monotone, so equal ones stand
        // together), each with the columns it stands for as bits.
        std::array<int, kMostGridCells + 1> distinctX;
        std::array<unsigned, kMostGridCells + 1> columnsOf;
        int distinct = 0;
        for (int column = 0; column <= columns; ++column) {
            const double a = corners.cornerShare[0][static_cast<std::size_t>(column)];
            const int value = alongX ? TruncToDevice(canvas.DeviceX(Stored(x + a * ux)))
                                     : TruncToDevice(canvas.DeviceY(Stored(y + a * uy)));
            if (distinct == 0 || distinctX[static_cast<std::size_t>(distinct - 1)] != value) {
                distinctX[static_cast<std::size_t>(distinct)] = value;
                columnsOf[static_cast<std::size_t>(distinct)] = 0;
                ++distinct;
            }
            columnsOf[static_cast<std::size_t>(distinct - 1)] |= 1u << column;
        }
        // Rows of one device value stand together: the union of their kept corners' columns,
        // then a pixel for each distinct value those columns take.
        unsigned kept = 0;
        int last = 0;
        for (int row = 0; row <= corners.rows; ++row) {
            const double b = corners.cornerShare[1][static_cast<std::size_t>(row)];
            const int value = alongX ? TruncToDevice(canvas.DeviceY(Stored(y + b * vy)))
                                     : TruncToDevice(canvas.DeviceX(Stored(x + b * vx)));
            if (row > 0 && value != last) {
                count += PixelsOfRow(kept, last, alongX, distinctX.data(), columnsOf.data(),
                                     distinct, pixels + count);
                kept = 0;
            }
            kept |= corners.keptCornerColumns[static_cast<std::size_t>(row)];
            last = value;
        }
        count += PixelsOfRow(kept, last, alongX, distinctX.data(), columnsOf.data(), distinct,
                             pixels + count);
    } else {
        PlotSlantedCorners(x, y, ux, uy, vx, vy, corners, pixels, count);
    }
    if (room != nullptr) {
        gathering.Gathered(count);
    } else {
        dc->SetPixels(pixels, count, Ink());
    }
}

int GridGeneratorFractal::PixelsOfRow(unsigned kept, int value, bool alongX, const int* distinctX,
                                      const unsigned* columnsOf, int distinct, CPoint* out) {
    int written = 0;
    for (int k = 0; k < distinct && kept != 0; ++k) {
        if ((kept & columnsOf[k]) != 0) {
            out[written++] = alongX ? CPoint{distinctX[k], value} : CPoint{value, distinctX[k]};
        }
    }
    return written;
}

void GridGeneratorFractal::PlotSlantedCorners(double x, double y, double ux, double uy, double vx,
                                              double vy, const CornerGrid& corners, CPoint* pixels,
                                              int& count) const {
    // Each kept corner's pixel, once: the first found stands for any that fall on it.
    const int across = corners.columns + 1;
    const int first = count;
    for (int row = 0; row <= corners.rows; ++row) {
        const double b = corners.cornerShare[1][static_cast<std::size_t>(row)];
        for (int column = 0; column < across; ++column) {
            if (!corners.keptCorner[static_cast<std::size_t>(row * across + column)]) {
                continue;
            }
            const double a = corners.cornerShare[0][static_cast<std::size_t>(column)];
            const CPoint pixel = ToDevice(Stored(x + a * ux + b * vx), Stored(y + a * uy + b * vy));
            if (std::find(pixels + first, pixels + count, pixel) == pixels + count) {
                pixels[count++] = pixel;
            }
        }
    }
}

void GridGeneratorFractal::FindKeptCorners() {
    // The corners of a grid of columns x rows cells whose cell (column, row) is kept where
    // kept(column, row) says.
    const auto find = [](CornerGrid& corners, int columns, int rows, const auto& kept) {
        corners = {};
        corners.columns = columns;
        corners.rows = rows;
        const int across = columns + 1;
        for (int column = 0; column < across; ++column) {
            corners.cornerShare[0][static_cast<std::size_t>(column)] =
                static_cast<double>(column) / columns;
        }
        for (int row = 0; row <= rows; ++row) {
            corners.cornerShare[1][static_cast<std::size_t>(row)] = static_cast<double>(row) / rows;
        }
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                if (!kept(column, row)) {
                    continue;
                }
                for (const int k : {row * across + column, row * across + column + 1,
                                    (row + 1) * across + column, (row + 1) * across + column + 1}) {
                    corners.keptCorner[static_cast<std::size_t>(k)] = true;
                    corners.keptCornerColumns[static_cast<std::size_t>(k / across)] |=
                        1u << (k % across);
                }
            }
        }
    };
    const int columns = grid.columns;
    const int rows = grid.rows;
    const auto keptCell = [this, columns](int column, int row) {
        return GridModel::Kept(flags, columns, column, row);
    };
    find(oneLevel, columns, rows, keptCell);
    twoLevels = columns * columns <= kMostGridCells && rows * rows <= kMostGridCells;
    if (twoLevels) {
        find(twoLevel, columns * columns, rows * rows, [&](int column, int row) {
            return keptCell(column / columns, row / rows) && keptCell(column % columns, row % rows);
        });
    }
}

void GridGeneratorFractal::Draw(CDC* pDC, double x1, double y1, double x2, double y2, int level,
                                int depth) {
    grid = GridModel::Of(flags);
    FindKeptCorners();
    // A model that is not a grid's (another figure than the square, counts out of range) draws
    // nothing.
    if (!IsGridModel()) {
        BeginDrawing(pDC, 1, 0.0, false);
        return;
    }
    keptCells = 0;
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            keptCells += GridModel::Kept(flags, grid.columns, column, row) ? 1 : 0;
        }
    }
    // Every cell lies within its rectangle, so nothing grows beyond it: the square's corner is
    // the farthest a subtree reaches.
    BeginDrawing(pDC, 1, 0.0, false);
    const double ux = x2 - x1;
    const double uy = y2 - y1;
    // A line of no length has a square of no size: nothing to draw.
    if (ux == 0.0 && uy == 0.0) {
        return;
    }
    DrawLevel(x1, y1, ux, uy, -uy, ux, level, depth);
}

void GridGeneratorFractal::PreviewLevel(double x1, double y, double x2, int depth) {
    grid = GridModel::Of(flags);
    FindKeptCorners();
    if (!IsGridModel()) {
        return;
    }
    DrawLevel(x1, y, x2 - x1, 0.0, 0.0, x2 - x1, 0, depth);
}
