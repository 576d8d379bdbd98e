// The carpet's fast paths: cells of a few pixels laid from their parent's grid, and cells under
// a pixel found from their grid's device pixels, set many at a time.
#include "fractals/cutout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// A device pixel as one number, x in the low half and y in the high half, and back.
std::uint64_t PixelKey(int x, int y) {
    return (std::uint64_t{static_cast<std::uint32_t>(y)} << 32) | static_cast<std::uint32_t>(x);
}
CPoint PixelOfKey(std::uint64_t key) {
    return {static_cast<int>(static_cast<std::uint32_t>(key)),
            static_cast<int>(static_cast<std::uint32_t>(key >> 32))};
}

// Where cell k of a grid starts among the grid's 16 points (along * 4 + away); it ends four
// points on, one along.
constexpr int CellStart(int k) {
    return k % 3 * 4 + 2 - k / 3;
}

// The device pixels of canvas points, as DevicePixel finds them where they lie well inside the
// int range, and the box of pixels they span.
class PixelBox {
public:
    explicit PixelBox(const CanvasTransform::SideBySide& shift) : to(shift) {}

    // Writes the device pixel of xy (x and y side by side) to x and y; false where it does not
    // lie well inside the int range.
    bool Add(vec::Doubles xy, int& x, int& y) {
        const vec::Doubles at = CanvasTransform::DeviceCoordinates(xy, to);
        low = vec::Min(low, at);
        high = vec::Max(high, at);
        const vec::Ints whole = vec::Truncate(at);
        x = vec::FirstInt(whole);
        y = vec::SecondInt(whole);
        return CanvasTransform::WellInside(at);
    }
    // Whether the pixels added lie within size x size pixels from the box's top left corner,
    // which it writes to left and top.
    bool Within(int size, int& left, int& top) const {
        const vec::Ints lowPixel = vec::Truncate(low);
        const vec::Ints highPixel = vec::Truncate(high);
        left = vec::FirstInt(lowPixel);
        top = vec::SecondInt(lowPixel);
        return vec::FirstInt(highPixel) - left < size && vec::SecondInt(highPixel) - top < size;
    }

private:
    CanvasTransform::SideBySide to;
    vec::Doubles low = vec::Both(1e300);
    vec::Doubles high = vec::Both(-1e300);
};

} // namespace

void BoxFractal::DrawLeafCell(const CanvasPoint& start, const CanvasPoint& end, int level) {
    // What DrawLevel does with a cell at the drawing level, the model laid by LayModel rather
    // than by the step's mapping: a point moves by far less than a thousandth of a pixel, so
    // only a point that close to a pixel's edge can land in the pixel beside. Cells are laid
    // without a correction, so by their line's slope.
    if (budget.TakeStep(start.x, start.y, end.x, end.y, level)) {
        DrawLaidLeafCell(start, end);
    }
}

void BoxFractal::DrawLaidLeafCell(const CanvasPoint& start, const CanvasPoint& end) {
    const int n = modelLayout.LaidPointCount();
    CPoint* const device = laidPixels.data();
    const Extent extent =
        LayModel(start.x, start.y, end.x, end.y, true, false, nullptr, nullptr, device);
    if (n < 4 || !budget.HasRoom()) {
        return;
    }
    // A cell within 3 x 3 pixels, tiny or not, is its interior and outline: for a tiny one
    // that is its edges' start pixels, as drawn below.
    if (GatherSmallPolygon(device, 4)) {
        return;
    }
    if (budget.IsTiny(Stored(extent.width), Stored(extent.height))) {
        device[4] = device[0]; // the outline closes
        PlotDeviceEdgeStarts(device, 5);
    } else {
        FillDevicePolygon(device, 4);
    }
}

bool BoxFractal::DrawSquareLeaves(const CellGrid& grid, int level) {
    if (!gathering.Enabled()) {
        return false;
    }
    vec::Doubles canvas[16];
    LayGrid(grid, canvas, nullptr);
    if (grid.uy == 0.0 && grid.vx == 0.0 && DrawSquareBlock(canvas, level)) {
        return true;
    }
    // The square laid onto a cell's line as LayModel lays it, the same operations in the same
    // order: with A = side * (end - start) / side and C = A turned a quarter, its corners are
    // start, start + A, start + (A + C) and start + C, each stored and made a device pixel. The
    // line runs left to right, so it is not turned half round.
    const double side = modelLayout.LayBaseLength();
    const vec::Doubles sides = vec::Both(side);
    const CanvasTransform device = Canvas();
    const DeviceShift to = device.ForPairs();
    for (const int k : kVisitOrder) {
        // Each cell gathers within 3 x 3 pixels or is drawn at once.
        if (!TakeCellStep(canvas, k, level, gathering.Pending() + 9)) {
            continue;
        }
        const vec::Doubles from = canvas[CellStart(k)];
        const vec::Doubles till = canvas[CellStart(k) + 4];
        const vec::Doubles along = vec::Mul(sides, vec::Div(vec::Sub(till, from), sides));
        const vec::Doubles across = vec::Xor(vec::Swapped(along), vec::XY(-0.0, 0.0)); // (-y, x)
        vec::Doubles corner[3] = {vec::Add(along, from), vec::Add(vec::Add(along, across), from),
                                  vec::Add(across, from)};
        CPoint* const corners = laidPixels.data();
        corners[0] = device.DevicePixel(from, to);
        for (int i = 0; i < 3; ++i) {
            if (!precise) {
                corner[i] = vec::AsFloats(corner[i]);
            }
            corners[i + 1] = device.DevicePixel(corner[i], to);
        }
        if (!GatherSmallPolygon(corners, 4)) {
            DrawGatheredPixels();
            DrawLaidLeafCell(CanvasPointOf(from), CanvasPointOf(till));
        }
    }
    DrawGatheredPixels();
    return true;
}

bool BoxFractal::TakeCellStep(const vec::Doubles* canvas, int k, int level, long long pixels) {
    if (!modelLayout.KeptWhileLaying(k)) {
        return false;
    }
    const CanvasPoint start = CanvasPointOf(canvas[CellStart(k)]);
    const CanvasPoint end = CanvasPointOf(canvas[CellStart(k) + 4]);
    if (!budget.TakeStep(start.x, start.y, end.x, end.y, level)) {
        return false;
    }
    // The pixels gathered and not yet set count: a block of cells is set all at once.
    if (!budget.HasRoomFor(pixels, level)) {
        budget.UseUp();
        return false;
    }
    return true;
}

bool BoxFractal::DrawSquareBlock(const vec::Doubles* canvas, int level) {
    // On a horizontal line, A = (a, 0) with a = side * (end.x - start.x) / side, and C = (-0, a):
    // a cell's corners are (x, y), (x + a, y), (x + a, y + a) and (x, y + a), stored, the same
    // numbers DrawSquareLeaves and LayModel find. Its start's x and its a depend on its column
    // alone and its start's y on its row: the square is an axis-aligned box, and its interior
    // and outline are the box of pixels between its corners' pixels, whether it is filled as a
    // small polygon or as any other (nothing where all four corners share a pixel).
    const vec::Doubles sides = vec::Both(modelLayout.LayBaseLength());
    const auto stored = [&](vec::Doubles xy) { return precise ? xy : vec::AsFloats(xy); };
    int x0[3], x1[3], y0[3], y1[3][3];
    PixelBox box(ShiftToDevice());
    bool inside = true;
    vec::Doubles along[3];
    for (int c = 0; c < 3; ++c) {
        const vec::Doubles from = canvas[c * 4];
        along[c] = vec::Mul(sides, vec::Div(vec::Sub(canvas[(c + 1) * 4], from), sides));
        // (x, y) of column c's start beside row c's, then x + a beside row c's y.
        const vec::Doubles start = vec::WithX(canvas[c], from);
        inside &= box.Add(start, x0[c], y0[c]);
        int unused = 0;
        inside &= box.Add(stored(vec::WithX(start, vec::Add(along[c], from))), x1[c], unused);
    }
    for (int c = 0; c < 3; ++c) {
        const vec::Doubles a = vec::Xs(along[c], along[c]);
        for (int r = 0; r < 3; ++r) {
            int unused = 0;
            inside &= box.Add(stored(vec::Add(a, canvas[r])), unused, y1[c][r]);
        }
    }
    int left = 0;
    int top = 0;
    if (!inside || !box.Within(kBlockRows, left, top)) {
        return false;
    }
    std::uint64_t rows[kBlockRows];
    int bottom = -1;
    // The most pixels the block's rows hold so far.
    long long held = 0;
    for (const int k : kVisitOrder) {
        const int c = k % 3;
        const int r = 2 - k / 3;
        const int firstX = std::min(x0[c], x1[c]) - left;
        const int lastX = std::max(x0[c], x1[c]) - left;
        const int firstY = std::min(y0[r], y1[c][r]) - top;
        const int lastY = std::max(y0[r], y1[c][r]) - top;
        const long long box = (lastX - firstX + 1LL) * (lastY - firstY + 1LL);
        if (!TakeCellStep(canvas, k, level, gathering.Pending() + held + box)) {
            continue;
        }
        if (lastX == firstX && lastY == firstY) {
            continue;
        }
        held += box;
        for (; bottom < lastY; ++bottom) {
            rows[bottom + 1] = 0;
        }
        const std::uint64_t span = ((std::uint64_t{2} << (lastX - firstX)) - 1) << firstX;
        for (int y = firstY; y <= lastY; ++y) {
            rows[y] |= span;
        }
    }
    GatherRows(rows, bottom + 1, left, top);
    DrawGatheredPixels();
    return true;
}

void BoxFractal::GatherRows(const std::uint64_t* rows, int count, int left, int top) {
    for (int y = 0; y < count; ++y) {
        if (rows[y] == 0) {
            continue;
        }
        CPoint* const room = gathering.Room(kBlockRows);
        int written = 0;
        for (std::uint64_t row = rows[y]; row != 0; row &= row - 1) {
            room[written++] = {left + __builtin_ctzll(row), top + y};
        }
        gathering.Gathered(written);
    }
}

[[gnu::always_inline]] inline void BoxFractal::LayGrid(const CellGrid& grid, vec::Doubles* canvas,
                                                       vec::Doubles* device) const {
    const vec::Doubles origin = vec::XY(grid.originX, grid.originY);
    const vec::Doubles u = vec::XY(grid.ux, grid.uy);
    const vec::Doubles v = vec::XY(grid.vx, grid.vy);
    const DeviceShift to = ShiftToDevice();
#pragma GCC unroll 4
    for (int along = 0; along < 4; ++along) {
        const vec::Doubles row = vec::Add(origin, vec::Mul(vec::Both(along), u));
#pragma GCC unroll 4
        for (int away = 0; away < 4; ++away) {
            vec::Doubles point = vec::Add(row, vec::Mul(vec::Both(away), v));
            if (!precise) {
                point = vec::AsFloats(point);
            }
            if (canvas != nullptr) {
                canvas[along * 4 + away] = point;
            }
            if (device != nullptr) {
                device[along * 4 + away] = CanvasTransform::DeviceCoordinates(point, to);
            }
        }
    }
}

BoxFractal::KeptEdges BoxFractal::KeptEdgesOf(unsigned keptCells) {
    // Cell (column, rise) is outlined (c, r) -> (c + 1, r) -> (c + 1, r + 1) -> (c, r + 1) -> (c,
    // r), grid point (along, away) being bit along * 4 + away.
    KeptEdges edges;
    for (int k = 0; k < 9; ++k) {
        if ((keptCells >> k & 1u) == 0) {
            continue;
        }
        const int column = k % 3;
        const int rise = 2 - k / 3;
        edges.forwardAlong |= static_cast<std::uint16_t>(1u << (column * 4 + rise));
        edges.forwardAway |= static_cast<std::uint16_t>(1u << ((column + 1) * 4 + rise));
        edges.backAlong |= static_cast<std::uint16_t>(1u << ((column + 1) * 4 + rise + 1));
        edges.backAway |= static_cast<std::uint16_t>(1u << (column * 4 + rise + 1));
    }
    return edges;
}

void BoxFractal::PlotKeptCells(const CellGrid& grid) {
    if (!budget.HasRoom()) {
        return;
    }
    // The grid's points, origin + along * u + away * v stored as the drawing stores them, as
    // device pixels; and what each kept cell's outline draws: the start of every edge whose end
    // lies in another pixel. The grid is affine, so its points lie within its corners (and their
    // rounding): when the corners are well inside the int range, every point converts without
    // the checks of the general conversion. Each point's two coordinates go through the same
    // operations, so they are worked out side by side.
    std::uint64_t pixelOf[16]; // x in the low half, y in the high half
    vec::Doubles device[16];
    LayGrid(grid, nullptr, device);
    if (CanvasTransform::WellInside(device[0]) && CanvasTransform::WellInside(device[3]) &&
        CanvasTransform::WellInside(device[12]) && CanvasTransform::WellInside(device[15])) {
        // Points 2j and 2j + 1 side by side, as (x, y, x, y).
        vec::Ints pair[8];
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) {
            pair[j] =
                vec::LowHalves(vec::Truncate(device[2 * j]), vec::Truncate(device[2 * j + 1]));
        }
        // On a device that draws by the raster's rules the pixels join those gathered, to be set
        // many at a time.
        CPoint* const room = gathering.Room(16);
        const int count = KeptPairPixels(pair, keptEdges, room != nullptr ? room : plotted.data());
        if (count >= 0) {
            if (room != nullptr) {
                gathering.Gathered(count);
            } else {
                dc->SetPixels(plotted.data(), count, Ink());
            }
            return;
        }
        // The grid spans more pixels than the small box holds.
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) {
            vec::StoreIntsAnywhere(&pixelOf[2 * j], pair[j]);
        }
    } else {
        for (int i = 0; i < 16; ++i) {
            const double x = vec::X(device[i]);
            const double y = vec::Y(device[i]);
            pixelOf[i] = PixelKey(TruncToDevice(x), TruncToDevice(y));
        }
    }
    const int count = KeptCellPixels(pixelOf, keptEdges, plotted.data());
    BeforeDrawingStraight();
    dc->SetPixels(plotted.data(), count, Ink());
}

bool BoxFractal::PlotKeptBlock(const CanvasPoint* starts, unsigned grids, double subUx,
                               double subVy) {
    if (!gathering.Enabled()) {
        return false;
    }
    if (!budget.HasRoom()) {
        return true;
    }
    // Grid k's points lie at start k + along * subU + away * subV, stored: with subU along x and
    // subV along y, a point's x depends on its grid's column and `along` alone, and its y on its
    // grid's row and `away`. Laid as LayGrid lays them, x and y side by side: the x of grid
    // column c (from grid c) beside the y of grid row c (from grid 3 (2 - c)).
    const vec::Doubles step = vec::XY(subUx, subVy);
    int xs[3][4];
    int ys[3][4];
    PixelBox box(ShiftToDevice());
    for (int c = 0; c < 3; ++c) {
        const vec::Doubles origin = vec::XY(starts[c].x, starts[3 * (2 - c)].y);
        for (int i = 0; i < 4; ++i) {
            vec::Doubles point = vec::Add(origin, vec::Mul(vec::Both(i), step));
            if (!precise) {
                point = vec::AsFloats(point);
            }
            if (!box.Add(point, xs[c][i], ys[c][i])) {
                return false;
            }
        }
    }
    // The block's pixels as rows of a 16 x 16 box from its smallest x and y.
    int left = 0;
    int top = 0;
    if (!box.Within(16, left, top)) {
        return false;
    }
    // What a kept cell's outline draws when the cell is smaller than a pixel, the start of every
    // edge whose end lies in another pixel, is on these axes its corners' columns times its
    // corners' rows, and nothing when all four corners share a pixel. Cell column g (grid column
    // g / 3) is bit g of a row's kept cells.
    unsigned columns[9];
    unsigned columnsMoving = 0;
    for (int g = 0; g < 9; ++g) {
        const int x0 = xs[g / 3][g % 3] - left;
        const int x1 = xs[g / 3][g % 3 + 1] - left;
        columns[g] = 1u << x0 | 1u << x1;
        columnsMoving |= x0 != x1 ? 1u << g : 0u;
    }
    // The columns drawn by any three cells of one grid column: entry m of grid column c holds
    // those of cell column 3c + j for each bit j of m.
    unsigned drawnBy[3][8];
    for (int c = 0; c < 3; ++c) {
        const unsigned* const cell = columns + 3 * c;
        unsigned* const entry = drawnBy[c];
        entry[0] = 0;
        entry[1] = cell[0];
        entry[2] = cell[1];
        entry[3] = cell[0] | cell[1];
        entry[4] = cell[2];
        entry[5] = cell[2] | cell[0];
        entry[6] = cell[2] | cell[1];
        entry[7] = cell[2] | entry[3];
    }
    // Bit c of grid row r: grid (c, r) is drawn; spread to bits 3c, 3c + 1 and 3c + 2.
    const auto gridRow = [&](int r) {
        const unsigned bits = grids >> (3 * (2 - r)) & 7u;
        return (bits & 1u) | (bits & 2u) << 2 | (bits & 4u) << 4;
    };
    // A cell row draws on the rows of its two sides, which it shares with the cell rows beside
    // it in its grid row.
    std::uint64_t rows[16] = {};
    for (int r = 0; r < 3; ++r) {
        unsigned drawn[3];
        for (int j = 0; j < 3; ++j) {
            unsigned kept = gridRow(r) * keptCellRows[j];
            kept &= ys[r][j] != ys[r][j + 1] ? 0x1ffu : columnsMoving;
            drawn[j] =
                drawnBy[0][kept & 7u] | drawnBy[1][kept >> 3 & 7u] | drawnBy[2][kept >> 6 & 7u];
        }
        rows[ys[r][0] - top] |= drawn[0];
        rows[ys[r][1] - top] |= drawn[0] | drawn[1];
        rows[ys[r][2] - top] |= drawn[1] | drawn[2];
        rows[ys[r][3] - top] |= drawn[2];
    }
    GatherRows(rows, 16, left, top);
    return true;
}

int BoxFractal::KeptCellPixels(const std::uint64_t* pixelOf, const KeptEdges& keptEdges,
                               CPoint* pixels) {
    // Which points lie in another pixel than their neighbour one along, and one away.
    unsigned movesAlong = 0;
    unsigned movesAway = 0;
#pragma GCC unroll 16
    for (int i = 0; i < 12; ++i) {
        movesAlong |= static_cast<unsigned>(pixelOf[i] != pixelOf[i + 4]) << i;
    }
#pragma GCC unroll 16
    for (int i = 0; i < 15; ++i) {
        movesAway |= static_cast<unsigned>(pixelOf[i] != pixelOf[i + 1]) << i;
    }
    unsigned starts = (keptEdges.forwardAlong & movesAlong) |
                      (keptEdges.backAlong & (movesAlong << 4)) |
                      (keptEdges.forwardAway & movesAway) | (keptEdges.backAway & (movesAway << 1));
    // Each such pixel once. The grid spans a few pixels, so a pixel is told from the others by
    // its place in a 16 x 16 box around point 0 where it lies in one.
    int count = 0;
    std::uint64_t seen[4] = {};
    const CPoint first = PixelOfKey(pixelOf[0]);
    while (starts != 0) {
        const int i = __builtin_ctz(starts);
        starts &= starts - 1;
        const CPoint pixel = PixelOfKey(pixelOf[i]);
        const unsigned dx = static_cast<unsigned>(pixel.x) - static_cast<unsigned>(first.x) + 8u;
        const unsigned dy = static_cast<unsigned>(pixel.y) - static_cast<unsigned>(first.y) + 8u;
        if (dx < 16 && dy < 16) [[likely]] {
            // Written every time and counted only when new: whether a pixel is new follows no
            // pattern the processor could predict.
            const unsigned bit = dy * 16 + dx;
            std::uint64_t& word = seen[bit / 64];
            const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
            pixels[count] = pixel;
            count += (word & mask) == 0 ? 1 : 0;
            word |= mask;
        } else if (std::find(pixels, pixels + count, pixel) == pixels + count) {
            pixels[count++] = pixel;
        }
    }
    return count;
}

int BoxFractal::KeptPairPixels(const vec::Ints* pair, const KeptEdges& keptEdges, CPoint* pixels) {
    // Bit k of the answer: point k of a differs in x or y from point k of b.
    const auto differ = [](vec::Ints a, vec::Ints b) {
        const vec::Ints same = vec::EqualInts(a, b);
        const vec::Ints both = vec::AndInts(same, vec::SwapInHalves(same));
        return static_cast<unsigned>(vec::HalfSignBits(both)) ^ 3u;
    };
    // Point i against point i + 4 (one along) and point i + 1 (one away); the comparisons of a
    // point with the next column's first are never asked for.
    unsigned movesAlong = 0;
    unsigned movesAway = 0;
#pragma GCC unroll 8
    for (int j = 0; j < 6; ++j) {
        movesAlong |= differ(pair[j], pair[j + 2]) << (2 * j);
    }
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) {
        const vec::Ints next = vec::HighThenLow(pair[j], pair[j < 7 ? j + 1 : j]);
        movesAway |= differ(pair[j], next) << (2 * j);
    }
    movesAway &= 0x7fffu;
    unsigned starts = (keptEdges.forwardAlong & movesAlong) |
                      (keptEdges.backAlong & (movesAlong << 4)) |
                      (keptEdges.forwardAway & movesAway) | (keptEdges.backAway & (movesAway << 1));
    // Each pixel once: the pixels lie in an 8 x 8 box from 3 pixels left of and above point 0's,
    // where pixel (x, y) is bit x + 8 y; they are drawn in the order of their bits.
    const vec::Ints first = vec::LowHalfTwice(pair[0]);
    const vec::Ints corner = vec::SubInts(first, vec::AllInts(3));
    alignas(16) std::int32_t place[16][2];
    vec::Ints outside = vec::NoInts();
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) {
        const vec::Ints offset = vec::SubInts(pair[j], corner);
        outside = vec::OrInts(outside, offset);
        // x + 8 y in the low half of each point.
        const vec::Ints bit =
            vec::AddInts(offset, vec::HalvesRightUnsigned<32>(vec::IntsLeft<3>(offset)));
        vec::StoreInts(place[2 * j], bit);
    }
    if (vec::ByteSignBits(vec::EqualInts(vec::AndInts(outside, vec::AllInts(~7)), vec::NoInts())) !=
        0xffff) {
        return -1;
    }
    // A few of the 16 points start such edges: each of those sets its bit.
    std::uint64_t box = 0;
    while (starts != 0) {
        box |= std::uint64_t{1} << place[__builtin_ctz(starts)][0];
        starts &= starts - 1;
    }
    const int left = vec::FirstInt(corner);
    const int top = vec::SecondInt(corner);
    int count = 0;
    while (box != 0) {
        const int bit = __builtin_ctzll(box);
        box &= box - 1;
        pixels[count++] = {left + (bit & 7), top + (bit >> 3)};
    }
    return count;
}
