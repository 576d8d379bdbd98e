// A picture's figure shared out between the cores in column tiles, each with its own clip box,
// the same pixels as one thread draws; and the cores the process may use.
#include "render/picture_parts.h"

#include "render/fractal_picture.h"
#include "render/picture_pool.h"

#include "fractals/kinds.h"
#include "platform/coverage_dc.h"
#include "platform/image_dc.h"

#include <algorithm>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

#include <sched.h>

namespace {

// Below this many pixels a figure is drawn on one thread: starting threads would cost more.
constexpr long long kTiledArea = 256LL * 256;
constexpr int kMostTiles = 8;

} // namespace

// Clears the upper halves of the vector registers that Qt's raster routines may leave dirty,
// which would slow the scalar code of the drawing that follows on some processors.
void LeaveWideVectorMode() {
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx")) {
        __asm__ __volatile__("vzeroupper" ::: "memory");
    }
#endif
}

namespace {

// How a tile's device draws: its pixels at an alpha, each part dot times as large, or boxes by
// the share of each pixel they cover.
struct TileDrawing {
    std::uint8_t alpha = 0xff;
    int dot = 1;
    bool byArea = false;
};

// Draws the inputs onto the image within the clip box (or all of it) as the drawing says;
// answers in painted whether anything was painted by a QPainter. A drawing cut short by its
// budget that is to be drawn again in narrower columns (final false) lays no coverage, which
// the narrower drawings lay.
FractalDrawn DrawOnDevice(QImage& image, const FractalInputs& inputs, std::optional<CRect> clip,
                          CPoint corner, const TileDrawing& how, bool final, bool& painted) {
    if (how.byArea) {
        CoverageDC dc(image, clip, corner);
        const FractalDrawn drawn = DrawFractal(dc, inputs);
        if (final || !drawn.budgetReached) {
            dc.LayOver();
        }
        painted = dc.Painted();
        return drawn;
    }
    ImageDC dc(image, clip, how.alpha, corner);
    dc.DrawAsLarge(how.dot);
    const FractalDrawn drawn = DrawFractal(dc, inputs);
    painted = dc.Painted();
    return drawn;
}

// A column of the image, in the picture's pixels, and whether a drawing of it cut short by its
// budget is final (it is one of the picture's own tiles) or is drawn again as those tiles.
struct Column {
    int left = 0;
    int right = 0;
    bool final = true;
};

// What the tiles of a drawing found together.
FractalDrawn Together(const std::vector<FractalDrawn>& drawn) {
    FractalDrawn all = drawn.front();
    for (const FractalDrawn& tile : drawn) {
        all.Add(tile);
    }
    return all;
}

// Draws the inputs onto each column of the image at once: the pool draws every column but the
// first, which this thread draws meanwhile. A single column covering the image is drawn
// without a clip box.
std::vector<FractalDrawn> DrawColumns(QImage& image, const FractalInputs& inputs,
                                      const std::vector<Column>& columns, CPoint corner,
                                      const TileDrawing& how, bool& painted) {
    const auto count = columns.size();
    std::vector<FractalDrawn> drawn(count);
    std::vector<char> columnPainted(count, 0);
    const bool whole = count == 1 && columns.front().left == corner.x &&
                       columns.front().right == corner.x + image.width();
    const auto drawColumn = [&](std::size_t i) {
        const Column& column = columns[i];
        const std::optional<CRect> clip =
            whole ? std::nullopt
                  : std::optional<CRect>(
                        CRect{column.left, corner.y, column.right, corner.y + image.height()});
        bool anyPainted = false;
        drawn[i] = DrawOnDevice(image, inputs, clip, corner, how, column.final, anyPainted);
        columnPainted[i] = anyPainted ? 1 : 0;
    };
    // Every column but the first on the pool, which this thread draws meanwhile.
    RunInParts(static_cast<int>(count), [&drawColumn](int i) {
        if (i > 0) {
            LeaveWideVectorMode();
        }
        drawColumn(static_cast<std::size_t>(i));
    });
    painted =
        painted || std::find(columnPainted.begin(), columnPainted.end(), 1) != columnPainted.end();
    return drawn;
}

} // namespace

// Draws the inputs onto the image in `tiles` column tiles on as many threads, setting pixels
// with the alpha given; answers in painted whether anything was painted by a QPainter. The
// image's first pixel is the picture's point `corner`.
//
// The work budget belongs to the picture, not to the threads that draw it: each of the
// picture's own tiles (FractalPicture::PictureTiles, fixed by its size) may take the whole
// budget. Fewer threads draw unions of those tiles; a union cut short by the budget is drawn
// again tile by tile, so whether the picture is cut short, and every pixel of it, is the same
// on one core as on many.
FractalDrawn DrawInTiles(QImage& image, const FractalInputs& inputs, int tiles, std::uint8_t alpha,
                         bool* painted, int dot, CPoint corner, bool byArea) {
    LeaveWideVectorMode();
    const TileDrawing how{alpha, dot, byArea};
    const int own = FractalPicture::PictureTiles(image.width(), image.height());
    tiles = std::clamp(tiles, 1, own);
    const auto edge = [&](int i) {
        return corner.x + static_cast<int>(1LL * image.width() * i / own);
    };
    std::vector<Column> unions;
    for (int i = 0; i < tiles; ++i) {
        const int first = own * i / tiles;
        const int last = own * (i + 1) / tiles;
        unions.push_back({edge(first), edge(last), last - first == 1});
    }
    bool anyPainted = false;
    std::vector<FractalDrawn> drawn = DrawColumns(image, inputs, unions, corner, how, anyPainted);
    // A wider column does at least the work of each narrower one within it: only a union cut
    // short may hold tiles that are not.
    std::vector<Column> again;
    for (int i = 0; i < tiles; ++i) {
        const FractalDrawn& found = drawn[static_cast<std::size_t>(i)];
        if (found.budgetReached && !unions[static_cast<std::size_t>(i)].final) {
            for (int k = own * i / tiles; k < own * (i + 1) / tiles; ++k) {
                again.push_back({edge(k), edge(k + 1), true});
            }
            drawn[static_cast<std::size_t>(i)].budgetReached = false;
        }
    }
    if (!again.empty()) {
        const std::vector<FractalDrawn> narrower =
            DrawColumns(image, inputs, again, corner, how, anyPainted);
        drawn.insert(drawn.end(), narrower.begin(), narrower.end());
    }
    if (painted != nullptr) {
        *painted = anyPainted;
    }
    return Together(drawn);
}

int FractalPicture::UsableCores() {
    // Read once: the cores the process was started on.
    static const int cores = [] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
            return CPU_COUNT(&allowed);
        }
        return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    }();
    return cores;
}

int FractalPicture::PictureTiles(int width, int height) {
    if (static_cast<long long>(width) * height < kTiledArea) {
        return 1;
    }
    return std::clamp(width / 64, 1, kMostTiles);
}

int FractalPicture::TilesFor(int width, int height, int cores) {
    return std::clamp(cores > 0 ? cores : UsableCores(), 1, PictureTiles(width, height));
}
