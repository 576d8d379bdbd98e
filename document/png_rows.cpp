/*
 * Chooses the smallest PNG form for a set of colours and encodes rows of 32-bit pixels in it
 * through libpng. Start fixes the form, width and palette lookup and writes the header, WriteRows
 * packs each row into one reused buffer and hands it to libpng, and Finish closes the file; they
 * must be called in that order. Failures arrive in two ways: libpng's own errors jump back into
 * the small Write functions, which then return false, while a failing device only sets a flag. So
 * both are checked after each step, and the reason is kept for Error().
 */
#include "document/png_rows.h"

#include <QIODevice>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>
#include <zlib.h>

// libpng reports errors by a long jump back to the call that set it up: every call into it is
// made from a function below whose frame holds nothing that needs destroying.
struct PngRows::Png {
    png_structp write = nullptr;
    png_infop info = nullptr;
    QIODevice* device = nullptr;
    bool deviceFailed = false;
    char message[200] = {};
};

namespace {

// Masks off the top byte, which in a 32-bit pixel is not part of the colour.
constexpr std::uint32_t kColour = 0xffffffu;
// Runs of one value, which are most of a picture of flat colour, found without deflate's
// search for repeats further back: a poster is written about three times as fast, in a file
// about twice as large as the slowest search makes.
constexpr int kCompression = 6;
constexpr int kStrategy = Z_RLE;

// Must not return to libpng, which cannot go on after an error; the jump lands in whichever Write
// function last called setjmp. The copy stops one byte short of the zeroed buffer, so the message
// stays terminated.
void OnError(png_structp write, png_const_charp message) {
    auto* png = static_cast<PngRows::Png*>(png_get_error_ptr(write));
    std::strncpy(png->message, message != nullptr ? message : "", sizeof png->message - 1);
    png_longjmp(write, 1);
}

// Given to libpng so that warnings are dropped; without a handler it would print them to stderr.
void OnWarning(png_structp, png_const_charp) {}

// A short write is remembered rather than raised, so libpng carries on as if all went well and
// later output is discarded. Callers must therefore look at deviceFailed even when a Write
// function returns true.
void WriteData(png_structp write, png_bytep data, std::size_t length) {
    auto* png = static_cast<PngRows::Png*>(png_get_io_ptr(write));
    if (png->deviceFailed) {
        return;
    }
    const auto size = static_cast<qint64>(length);
    if (png->device->write(reinterpret_cast<const char*>(data), size) != size) {
        png->deviceFailed = true;
    }
}

// Empty but needed: given no flush function, libpng would fall back on its own, which takes the
// I/O pointer for a C FILE.
void FlushData(png_structp) {}

bool WriteHeader(PngRows::Png& png, png_uint_32 width, png_uint_32 height, int bitDepth,
                 int colourType, const png_color* palette, int paletteSize, png_text* text) {
    // Each function that calls libpng sets the jump afresh, as one set in a function that has
    // since returned leads to a dead frame.
    if (setjmp(png_jmpbuf(png.write))) {
        return false;
    }
    png_set_IHDR(png.write, png.info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette != nullptr) {
        png_set_PLTE(png.write, png.info, palette, paletteSize);
    }
    // Set before png_write_info, which puts the text ahead of the pixels, where a reader finds it
    // without decoding the picture.
    if (text != nullptr) {
        png_set_text(png.write, png.info, text, 1);
    }
    // Rows of flat colour gain nothing from filtering, which would cost a pass per filter.
    png_set_filter(png.write, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png.write, kCompression);
    png_set_compression_strategy(png.write, kStrategy);
    png_write_info(png.write, png.info);
    return true;
}

bool WriteRow(PngRows::Png& png, png_bytep row) {
    if (setjmp(png_jmpbuf(png.write))) {
        return false;
    }
    png_write_row(png.write, row);
    return true;
}

bool WriteEnd(PngRows::Png& png) {
    if (setjmp(png_jmpbuf(png.write))) {
        return false;
    }
    png_write_end(png.write, nullptr);
    return true;
}

} // namespace

bool AllGrey(const std::vector<std::uint32_t>& colours) {
    return std::all_of(colours.begin(), colours.end(), [](std::uint32_t c) {
        return (c & 0xff) == ((c >> 8) & 0xff) && (c & 0xff) == ((c >> 16) & 0xff);
    });
}

// Rounds up to whole bytes: 10 pixels at 4 bits are 40 bits, 5 bytes; at 1 bit they take 2 bytes.
long long PngRowBytes(const PngForm& form, int width) {
    const long long bits = form.pixels == PngPixels::Rgb     ? 24
                           : form.pixels == PngPixels::Grey8 ? 8
                           : form.pixels == PngPixels::Grey1 ? 1
                                                             : form.bitDepth;
    return (static_cast<long long>(std::max(width, 0)) * bits + 7) / 8;
}

PngForm PngFormFor(std::vector<std::uint32_t> colours) {
    for (std::uint32_t& colour : colours) {
        colour &= kColour;
    }
    // Sorted first because std::unique drops only neighbouring repeats; the count of distinct
    // colours decides all that follows.
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    PngForm form;
    // An empty list passes this test too and gives 1-bit grey.
    if (std::all_of(colours.begin(), colours.end(),
                    [](std::uint32_t c) { return c == 0 || c == kColour; })) {
        form.pixels = PngPixels::Grey1;
        form.bitDepth = 1;
        return form;
    }
    // Greys take a byte a pixel without a palette; a palette of sixteen or fewer takes less.
    if (colours.size() > 16 && AllGrey(colours)) {
        // From 17 colours on, palette indices would need 8 bits as well, so a palette would save
        // nothing: 20 greys come here, while 9 greys go on to a 4-bit palette.
        form.pixels = PngPixels::Grey8;
        return form;
    }
    if (colours.size() > 256) {
        form.pixels = PngPixels::Rgb;
        return form;
    }
    form.pixels = PngPixels::Palette;
    form.palette = colours;
    // PNG allows only these index widths, so the count is rounded up: 3 colours take 2 bits, 9
    // take 4 and 17 take 8.
    form.bitDepth = colours.size() <= 2    ? 1
                    : colours.size() <= 4  ? 2
                    : colours.size() <= 16 ? 4
                                           : 8;
    return form;
}

QString PngFormName(const PngForm& form) {
    switch (form.pixels) {
    case PngPixels::Grey1:
        return QStringLiteral("1-bit grey");
    case PngPixels::Grey8:
        return QStringLiteral("8-bit grey");
    case PngPixels::Palette:
        return QStringLiteral("%1-bit palette of %2 colours")
            .arg(form.bitDepth)
            .arg(form.palette.size());
    case PngPixels::Rgb:
        break;
    }
    return QStringLiteral("8-bit RGB");
}

// libpng keeps the address of the Png struct for its callbacks, so that struct lives on the heap
// for as long as the encoder does. The device is held by reference and must outlive this object. A
// failed creation leaves a null pointer, which Start reports.
PngRows::PngRows(QIODevice& device) : output(device), png(std::make_unique<Png>()) {
    png->device = &output;
    png->write = png_create_write_struct(PNG_LIBPNG_VER_STRING, png.get(), OnError, OnWarning);
    if (png->write != nullptr) {
        png->info = png_create_info_struct(png->write);
        png_set_write_fn(png->write, png.get(), WriteData, FlushData);
    }
}

PngRows::~PngRows() {
    if (png->write != nullptr) {
        png_destroy_write_struct(&png->write, png->info != nullptr ? &png->info : nullptr);
    }
}

// To be called once per object, since the lookup is only added to and never cleared.
bool PngRows::Start(int pictureWidth, int height, const PngForm& pictureForm, const char* key,
                    const QByteArray& text) {
    if (png->write == nullptr || png->info == nullptr) {
        error = QStringLiteral("the PNG encoder could not be started");
        return false;
    }
    form = pictureForm;
    width = pictureWidth;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    std::vector<png_color> palette;
    switch (form.pixels) {
    case PngPixels::Grey1:
        colourType = PNG_COLOR_TYPE_GRAY;
        bitDepth = 1;
        break;
    case PngPixels::Grey8:
        colourType = PNG_COLOR_TYPE_GRAY;
        break;
    case PngPixels::Palette: {
        colourType = PNG_COLOR_TYPE_PALETTE;
        bitDepth = form.bitDepth;
        // Each pixel's index is found by binary search among the colours, sorted.
        for (std::size_t i = 0; i < form.palette.size(); ++i) {
            const std::uint32_t colour = form.palette[i] & kColour;
            palette.push_back({static_cast<png_byte>(colour >> 16),
                               static_cast<png_byte>((colour >> 8) & 0xff),
                               static_cast<png_byte>(colour & 0xff)});
            lookup.emplace_back(colour, static_cast<std::uint8_t>(i));
        }
        // Sorting the pairs moves the colours but keeps each one's place in the written palette as
        // its index, so the palette may come in any order.
        std::sort(lookup.begin(), lookup.end());
        break;
    }
    case PngPixels::Rgb:
        break;
    }
    row.assign(static_cast<std::size_t>(PngRowBytes(form, width)), 0);
    // The document as an international text chunk, compressed: UTF-8, as it is written.
    QByteArray keyBytes(key);
    // Copied because png_text takes pointers to non-const characters.
    QByteArray textBytes = text;
    png_text chunk{};
    chunk.compression = PNG_ITXT_COMPRESSION_zTXt;
    chunk.key = keyBytes.data();
    chunk.text = textBytes.data();
    chunk.itxt_length = static_cast<std::size_t>(textBytes.size());
    chunk.lang = nullptr;
    chunk.lang_key = nullptr;
    // The vector and byte arrays live in this frame, not in WriteHeader's, so a jump out of libpng
    // skips none of their destructors.
    const bool written =
        WriteHeader(*png, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                    bitDepth, colourType, palette.empty() ? nullptr : palette.data(),
                    static_cast<int>(palette.size()), text.isEmpty() ? nullptr : &chunk);
    if (!written || png->deviceFailed) {
        error = png->deviceFailed ? output.errorString() : QString::fromLatin1(png->message);
        return false;
    }
    return true;
}

// Packs one row into the shared buffer in the chosen form; a colour missing from the palette fails
// with the error already set.
bool PngRows::PackRow(const std::uint32_t* pixels) {
    std::uint8_t* out = row.data();
    switch (form.pixels) {
    case PngPixels::Grey1: {
        // The bits are ORed in below, so what the previous row left must be cleared first.
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < width; ++x) {
            // The low byte is enough, as this form is chosen only for pure black and white. The
            // leftmost pixel takes the highest bit: x = 10 sets 0x20 in byte 1.
            if ((pixels[x] & 0xff) != 0) {
                out[x >> 3] = static_cast<std::uint8_t>(out[x >> 3] | (0x80u >> (x & 7)));
            }
        }
        return true;
    }
    case PngPixels::Grey8:
        for (int x = 0; x < width; ++x) {
            out[x] = static_cast<std::uint8_t>(pixels[x] & 0xff);
        }
        return true;
    case PngPixels::Palette: {
        std::fill(row.begin(), row.end(), 0);
        const int depth = form.bitDepth;
        const int perByte = 8 / depth;
        // No masked colour can equal this value, so the first pixel is always looked up; after
        // that a run of one colour costs a single search.
        std::uint32_t last = ~0u;
        unsigned lastIndex = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = pixels[x] & kColour;
            if (colour != last) {
                const auto at = std::lower_bound(
                    lookup.begin(), lookup.end(), colour,
                    [](const auto& entry, std::uint32_t value) { return entry.first < value; });
                if (at == lookup.end() || at->first != colour) {
                    error = QStringLiteral("the picture has a colour (#%1) outside its palette")
                                .arg(colour, 6, 16, QLatin1Char('0'));
                    return false;
                }
                last = colour;
                lastIndex = at->second;
            }
            // Leftmost pixels go in the high bits: at 2 bits, x = 5 is the second of four in byte
            // 1 and is shifted by 4.
            const int shift = 8 - depth * (x % perByte + 1);
            out[x / perByte] = static_cast<std::uint8_t>(out[x / perByte] | (lastIndex << shift));
        }
        return true;
    }
    case PngPixels::Rgb:
        for (int x = 0; x < width; ++x) {
            out[3 * x] = static_cast<std::uint8_t>((pixels[x] >> 16) & 0xff);
            out[3 * x + 1] = static_cast<std::uint8_t>((pixels[x] >> 8) & 0xff);
            out[3 * x + 2] = static_cast<std::uint8_t>(pixels[x] & 0xff);
        }
        return true;
    }
    return false;
}

// `stride` counts pixels, not bytes, which is why WritePng divides bytesPerLine() by 4. Rows
// before a failing one have already gone to libpng.
bool PngRows::WriteRows(const std::uint32_t* pixels, long long stride, int rows) {
    for (int y = 0; y < rows; ++y) {
        if (!PackRow(pixels + y * stride)) {
            return false;
        }
        if (!WriteRow(*png, row.data()) || png->deviceFailed) {
            error = png->deviceFailed ? output.errorString() : QString::fromLatin1(png->message);
            return false;
        }
    }
    return true;
}

bool PngRows::Finish() {
    // libpng may hold compressed data back until the end, so the device can still fail here for
    // the first time.
    if (!WriteEnd(*png) || png->deviceFailed) {
        error = png->deviceFailed ? output.errorString() : QString::fromLatin1(png->message);
        return false;
    }
    return true;
}
