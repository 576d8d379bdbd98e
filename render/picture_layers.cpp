// Laying figures onto pictures: the kept figure onto its background and over the labels, and a
// finer figure back onto the window's pixels, side by side in vector registers.
#include "render/picture_parts.h"

#include "platform/vector_ops.h"
#include "render/fractal_picture.h"
#include "render/picture_pool.h"

#include <algorithm>
#include <cstddef>
#include <latch>

namespace {

// Runs work(first, last) over the rows 0 .. rows - 1 in bands, on the pool and this thread.
template <typename Work> void InBands(int rows, const Work& work) {
    const int bands = std::clamp(FractalPicture::UsableCores(), 1, 8);
    RunInParts(bands,
               [&work, bands, rows](int i) { work(rows * i / bands, rows * (i + 1) / bands); });
}

} // namespace

// Makes every pixel of the image the kept figure's, made opaque, where the figure marked so drew
// and the background elsewhere. The figure has the image's size.
void LayFigureOnBackground(const QImage& figure, std::uint8_t mark, std::uint32_t background,
                           QImage& image) {
    LeaveWideVectorMode();
    const int width = image.width();
    const vec::Ints marks = vec::AllInts(mark);
    const vec::Ints opaque = vec::AllInts(0xff);
    const vec::Ints top = vec::AllInts(static_cast<int>(0xff000000u));
    const vec::Ints ones = vec::AllInts(-1);
    const vec::Ints behind = vec::AllInts(static_cast<int>(background));
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(figure.constScanLine(y));
        auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            const vec::Ints pixels = vec::LoadIntsAnywhere(from + x);
            const vec::Ints alpha = vec::IntsRightUnsigned<24>(pixels);
            const vec::Ints inked =
                vec::OrInts(vec::EqualInts(alpha, marks), vec::EqualInts(alpha, opaque));
            // Where the figure drew its colour, elsewhere the background.
            vec::StoreIntsAnywhere(to + x,
                                   vec::OrInts(vec::AndInts(inked, vec::OrInts(pixels, top)),
                                               vec::AndInts(vec::XorInts(inked, ones), behind)));
        }
        for (; x < width; ++x) {
            to[x] = Inked(from[x], mark) ? (from[x] | 0xff000000u) : background;
        }
    }
}

// Lays a figure drawn twice finer (opaque where it drew, clear elsewhere) over the image: each
// window pixel the mean of its four finer ones, those left clear showing what the image holds
// there. The finer picture is left clear, ready for the next drawing, without a pass of its own.
void LayFineFigureOver(QImage& fine, QImage& image) {
    // The rows are found from the pixels' start, taken here once: a QImage's non-const access
    // counts its detaches, which the bands' threads must not do at once.
    uchar* const fineBits = fine.bits();
    uchar* const imageBits = image.bits();
    const qsizetype fineStride = fine.bytesPerLine();
    const qsizetype imageStride = image.bytesPerLine();
    const int width = image.width();
    InBands(image.height(), [=](int first, int last) {
        for (int y = first; y < last; ++y) {
            auto* top = reinterpret_cast<std::uint32_t*>(fineBits + 2 * y * fineStride);
            auto* bottom = reinterpret_cast<std::uint32_t*>(fineBits + (2 * y + 1) * fineStride);
            auto* to = reinterpret_cast<std::uint32_t*>(imageBits + y * imageStride);
            for (int x = 0; x < width; ++x) {
                // Four window pixels at a time where none of their finer ones was drawn: the
                // most of most pictures.
                if ((x & 3) == 0 && x + 4 <= width) {
                    const vec::Ints any =
                        vec::OrInts(vec::OrInts(vec::LoadIntsAnywhere(top + 2 * x),
                                                vec::LoadIntsAnywhere(top + 2 * x + 4)),
                                    vec::OrInts(vec::LoadIntsAnywhere(bottom + 2 * x),
                                                vec::LoadIntsAnywhere(bottom + 2 * x + 4)));
                    if (vec::IntSignBits(any) == 0) {
                        x += 3;
                        continue;
                    }
                }
                int covered = 0;
                int red = 0, green = 0, blue = 0;
                for (const std::uint32_t pixel :
                     {top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]}) {
                    if ((pixel >> 24) != 0) {
                        ++covered;
                        red += qRed(pixel);
                        green += qGreen(pixel);
                        blue += qBlue(pixel);
                    }
                }
                if (covered == 0) {
                    continue;
                }
                top[2 * x] = top[2 * x + 1] = bottom[2 * x] = bottom[2 * x + 1] = 0;
                const std::uint32_t under = to[x];
                const int left = 4 - covered;
                to[x] =
                    qRgb((qRed(under) * left + red + 2) / 4, (qGreen(under) * left + green + 2) / 4,
                         (qBlue(under) * left + blue + 2) / 4);
            }
        }
    });
}

// Lays the kept figure's pixels within the box over what the image holds there.
void LayFigureOver(const QImage& figure, std::uint8_t mark, QImage& image, CRect box) {
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, image.height()); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(figure.constScanLine(y));
        auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = std::max(box.left, 0); x < std::min(box.right, image.width()); ++x) {
            if (Inked(from[x], mark)) {
                to[x] = from[x] | 0xff000000u;
            }
        }
    }
}
