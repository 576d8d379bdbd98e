// Each kind's own drawing against the generic drawing of its construction: the list of maps the
// kind lays a level as is the figure, and the kind's drawing only draws it faster.
#include "filling_lines.h"
#include "fractals/kinds.h"
#include "fractals/segment_state.h"
#include "platform/image_dc.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

QImage Drawn(const FractalInputs& inputs, bool generic) {
    QImage image(inputs.windowWidth, inputs.windowHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    ImageDC dc(image);
    FractalInputs figure = inputs;
    figure.drawLabels = false;
    if (generic) {
        DrawByConstruction(dc, figure);
    } else {
        DrawFractal(dc, figure);
    }
    return image;
}

struct Comparison {
    long long inked = 0;     // in the kind's own picture
    long long differing = 0; // pixels inked in one picture and not the other
    long long far = 0;       // inked pixels of either with no inked pixel of the other beside them
};

// The picture's inked pixels, one byte each, row by row.
std::vector<std::uint8_t> InkedPixels(const QImage& image) {
    std::vector<std::uint8_t> inked(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            inked[static_cast<std::size_t>(y) * image.width() + x] = qGray(row[x]) < 128 ? 1 : 0;
        }
    }
    return inked;
}

// The pixels inked or beside an inked one.
std::vector<std::uint8_t> Widened(const std::vector<std::uint8_t>& inked, int width, int height) {
    std::vector<std::uint8_t> wide(inked.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (inked[static_cast<std::size_t>(y) * width + x] == 0) {
                continue;
            }
            for (int dy = std::max(y - 1, 0); dy <= std::min(y + 1, height - 1); ++dy) {
                for (int dx = std::max(x - 1, 0); dx <= std::min(x + 1, width - 1); ++dx) {
                    wide[static_cast<std::size_t>(dy) * width + dx] = 1;
                }
            }
        }
    }
    return wide;
}

Comparison Compare(const QImage& own, const QImage& generic) {
    const int width = own.width(), height = own.height();
    const std::vector<std::uint8_t> a = InkedPixels(own), b = InkedPixels(generic);
    const std::vector<std::uint8_t> nearA = Widened(a, width, height);
    const std::vector<std::uint8_t> nearB = Widened(b, width, height);
    Comparison result;
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            // Pixels on the picture's edge are left out: their neighbours lie outside it, where
            // neither drew.
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            result.inked += a[i];
            result.differing += a[i] != b[i] ? 1 : 0;
            result.far += (a[i] != 0 && nearB[i] == 0) || (b[i] != 0 && nearA[i] == 0) ? 1 : 0;
        }
    }
    return result;
}

} // namespace

// Every kind drawn on its filling line, on a slanted one and on one that runs right to left,
// bounded and exact, as the window shows it and zoomed: the generic drawing of its list of maps
// lays every inked pixel within a pixel of the kind's own. The one exception is float noise:
// rows of the Cantor dust seventeen levels down, whose pieces are 1e-5 of a pixel, straddle a
// pixel's edge in one drawing and not in the other, where the kind's 32-bit mapping stages and
// the frames round a point one unit of the last place apart (14 of 2873 pixels on the slanted
// line at depth 30).
TEST(Construction, GenericDrawingIsTheKindsOwn) {
    int compared = 0;
    for (const FillingLine& kind : kFillingLines) {
        const Line& own = kind.line;
        const int length = own.endX - own.startX;
        const Line slanted{own.startX, 100, own.startX + length * 4 / 5, 100 + length * 3 / 5};
        const Line leftward{own.endX, own.startY + 50, own.startX, own.startY + 50};
        for (const Line& line : {own, slanted, leftward}) {
            for (const int depth : {0, 1, kind.testDepth - 3, kind.testDepth, 30}) {
                for (const bool exact : {true, false}) {
                    if (exact && depth > kind.testDepth - 3) {
                        continue;
                    }
                    for (const double zoom : {1.0, 7.0}) {
                        FractalInputs inputs = FillingInputs(kind, depth, exact);
                        inputs.scene.line = line;
                        if (zoom != 1.0) {
                            inputs.scene.view = FractalView{}.ZoomedAbout(zoom, 500.25, 200.5);
                        }
                        const Comparison c = Compare(Drawn(inputs, false), Drawn(inputs, true));
                        EXPECT_LE(c.far, c.inked / 100)
                            << kind.typeKey << " on " << line.startX << "," << line.startY << ","
                            << line.endX << "," << line.endY << " at depth " << depth
                            << (exact ? " exact" : " bounded") << ", zoom " << zoom << ": "
                            << c.differing << " of " << c.inked << " differ";
                        compared += c.inked > 0 ? 1 : 0;
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 300); // the comparisons are of real pictures
}

// Coloured along the path, the dragon (whose second piece runs back along the path) and the
// Koch curve come out in the same colours both ways: where both drawings ink a pixel, its
// palette step is the same but for the pieces that lie in a pixel beside.
TEST(Construction, GenericDrawingColoursAlongThePathAsTheKindsOwn) {
    CustomModel dragon;
    for (const ModelPoint& p :
         {ModelPoint{0, 0, 1}, ModelPoint{50, 50, 1}, ModelPoint{100, 0, 1}}) {
        dragon.points.Add(p);
    }
    dragon.flags.Add(SegmentState{SegmentState::Kind::Replaced}.Flag());
    dragon.flags.Add(SegmentState{SegmentState::Kind::Replaced, false, true}.Flag());
    struct Case {
        const char* typeKey;
        const CustomModel* model;
        Line line;
        int depth;
    };
    for (const Case& c : {Case{"Fract13", &dragon, {340, 250, 940, 250}, 12},
                          Case{"Fract8", nullptr, {40, 0, 1240, 0}, 6}}) {
        FractalInputs inputs;
        inputs.scene.typeKey = c.typeKey;
        inputs.scene.model = c.model != nullptr ? ShareModel(*c.model) : nullptr;
        inputs.scene.line = c.line;
        inputs.scene.depth = c.depth;
        inputs.scene.colours.mode = ColourMode::ByPath;
        inputs.windowWidth = 1280;
        inputs.windowHeight = 800;
        const QImage own = Drawn(inputs, false);
        const QImage generic = Drawn(inputs, true);
        long long both = 0, otherColour = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x) {
                const QRgb a = own.pixel(x, y), b = generic.pixel(x, y);
                if (a != qRgb(255, 255, 255) && b != qRgb(255, 255, 255)) {
                    ++both;
                    otherColour += a != b ? 1 : 0;
                }
            }
        }
        EXPECT_GT(both, 2000) << c.typeKey;
        EXPECT_LE(otherColour, both / 100) << c.typeKey << ": " << otherColour << " of " << both;
    }
}
