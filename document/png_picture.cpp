// PNG pictures, drawn in bands of rows, each handed to libpng while the next is drawn.
#include "document/picture_writers.h"

#include "platform/qt_common.h"
#include "render/fractal_picture.h"
#include "render/picture_pool.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Draws the PNG's picture into the image; says whether it is whole and there.
PictureWritten DrawPngImage(const FractalInputs& inputs, QImage& image) {
    PictureWritten result;
    TimeDrawing(result, [&] { return FractalPicture::DrawOnce(inputs, image); });
    if (Whole(result.drawn) && image.isNull()) {
        result.error = QStringLiteral("there is not enough memory for a picture this large");
    }
    result.written = Whole(result.drawn) && !image.isNull();
    return result;
}

// The rows of a band drawn at a time: a band of 32-bit pixels takes at most kBandBytes, and two
// are held, one drawn while the other is encoded.
constexpr long long kBandBytes = 32LL << 20;
// Pictures up to this many pixels are drawn whole where they are drawn and not written.
constexpr long long kMostWholePixels = 16384LL * 16384;

int BandRows(int width, int height) {
    const long long rows = kBandBytes / (4LL * std::max(width, 1));
    return static_cast<int>(std::clamp<long long>(rows, 1, std::max(height, 1)));
}

} // namespace

// The form of the PNG that holds the part of the picture: from every colour its pixels can
// have, the background, the labels' there and the figure's, known before a pixel is drawn.
PngForm FormOf(const FractalInputs& inputs, CRect part) {
    const ColourScheme& scheme = inputs.scene.colours;
    std::vector<std::uint32_t> colours = FractalPicture::LabelColours(inputs, part);
    colours.push_back(PixelValue(scheme.background) & 0xffffffu);
    if (FractalPicture::SmoothEdges(inputs)) {
        // Smooth edges mix the figures' colours with what lies under them: black on greys stays
        // grey, anything else may be any colour.
        PngForm form;
        form.pixels = scheme.Black() && AllGrey(colours) ? PngPixels::Grey8 : PngPixels::Rgb;
        return form;
    }
    // The figures take the palette's steps: by level only those of the levels drawn.
    const int depth = DrawnDepth(inputs.scene);
    if (scheme.Black()) {
        colours.push_back(0);
    } else if (scheme.mode == ColourMode::ByLevel && depth >= 0 && depth < 256) {
        for (int level = 0; level <= depth; ++level) {
            const int step = scheme.FigureStep({level, depth, 0, 1, 0.0});
            colours.push_back(PixelValue(scheme.StepColour(step)) & 0xffffffu);
        }
    } else {
        for (int step = 0; step < 256; ++step) {
            colours.push_back(PixelValue(scheme.StepColour(step)) & 0xffffffu);
        }
    }
    return PngFormFor(std::move(colours));
}

namespace {

// What the bands drawn so far found, with the next band's.
void AddBand(FractalDrawn& all, const FractalDrawn& band, bool first) {
    if (first) {
        all = band;
        return;
    }
    all.Add(band);
}

// A band of `rows` rows of a picture drawn `bandRows` at a time takes its share of the picture's
// work. The picture's budget grows with its pixels: the inputs' budget for each band's worth of
// rows. Its bands share it by their rows, so that the last and shorter band takes less.
FractalInputs BandInputs(const FractalInputs& inputs, int rows, int bandRows) {
    FractalInputs band = inputs;
    if (bandRows > 0 && rows < bandRows) {
        const double share = static_cast<double>(inputs.workBudget) * rows / bandRows;
        band.workBudget = std::max<long long>(1, static_cast<long long>(share));
    }
    return band;
}

// Draws the part of the picture band after band, handing each to `take` (the band's image and
// its rows; it answers why it failed, or nothing) as soon as it is drawn. A band is taken on a
// thread of its own while the next one is drawn, the bands in their order, so that encoding
// costs little more time than drawing. Stops at a band cut short or one that could not be taken.
template <typename Take>
PictureWritten DrawInBands(const FractalInputs& inputs, CRect part, const PictureProgress& progress,
                           const Take& take) {
    PictureWritten result;
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    const int rows = BandRows(width, height);
    const int bands = (height + rows - 1) / rows;
    std::array<QImage, 2> images;
    std::unique_ptr<PoolTask> taking; // the band before, being taken
    QString takeError;                // why it could not be
    const auto taken = [&taking, &takeError, &result] {
        if (taking) {
            taking->Wait();
            taking.reset();
            if (!takeError.isEmpty() && result.error.isEmpty()) {
                result.error = takeError;
            }
        }
        return result.error.isEmpty();
    };
    for (int i = 0; i < bands; ++i) {
        const int top = part.top + i * rows;
        const CRect box{part.left, top, part.right, std::min(top + rows, part.bottom)};
        QImage& band = images[static_cast<std::size_t>(i % 2)];
        PictureWritten drawn;
        TimeDrawing(drawn, [&] {
            return FractalPicture::DrawPart(BandInputs(inputs, box.bottom - box.top, rows), box,
                                            band);
        });
        result.drawingMs += drawn.drawingMs;
        AddBand(result.drawn, drawn.drawn, i == 0);
        // The band before is taken first: a cancel that came while it was taken (from its
        // progress, say) then stops this band from being taken too, whatever the threads' pace.
        const bool tookBefore = taken();
        const bool cut =
            !Whole(result.drawn) || (inputs.cancel != nullptr && inputs.cancel->load());
        if (!tookBefore || cut) {
            result.drawn.cancelled = cut && (result.drawn.cancelled || !result.drawn.budgetReached);
            return result;
        }
        if (band.isNull()) {
            result.error = QStringLiteral("there is not enough memory for a band of the picture");
            return result;
        }
        taking = std::make_unique<PoolTask>([&take, &band, &progress, &takeError, box, i, bands] {
            takeError = take(band, box.bottom - box.top);
            if (takeError.isEmpty() && progress) {
                progress(i + 1, bands);
            }
        });
    }
    result.written = taken();
    return result;
}

} // namespace

// The PNG of the part of the picture, written band by band as each is drawn.
PictureWritten WritePng(const FractalInputs& inputs, CRect part, const QByteArray& document,
                        QIODevice& output, const PictureProgress& progress) {
    PngRows png(output);
    if (!png.Start(part.right - part.left, part.bottom - part.top, FormOf(inputs, part),
                   kDocumentTextKey, document)) {
        PictureWritten result;
        result.error = png.Error();
        return result;
    }
    PictureWritten result =
        DrawInBands(inputs, part, progress, [&png](const QImage& band, int rows) {
            return png.WriteRows(reinterpret_cast<const std::uint32_t*>(band.constBits()),
                                 band.bytesPerLine() / 4, rows)
                       ? QString()
                       : png.Error();
        });
    if (result.written && !png.Finish()) {
        result.written = false;
        result.error = png.Error();
    }
    return result;
}

PictureWritten DrawPngPicture(const FractalInputs& inputs, QImage& image) {
    if (static_cast<long long>(inputs.windowWidth) * inputs.windowHeight <= kMostWholePixels) {
        return DrawPngImage(inputs, image);
    }
    // Too large to hold: drawn band after band, each let go.
    return DrawInBands(inputs, WholePicture(inputs), {},
                       [](const QImage&, int) { return QString(); });
}
