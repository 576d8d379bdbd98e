// A PNG written row by row onto a device through libpng, so that a picture of any size is
// encoded as its bands are drawn and never held whole. The rows come as 32-bit pixels (a
// Format_RGB32 image's) and are stored in the smallest form that keeps every pixel: one bit of
// grey for black and white, a palette of 1, 2, 4 or 8 bits for few colours, 8-bit grey for greys
// alone, else 8-bit RGB.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;

enum class PngPixels { Grey1, Grey8, Palette, Rgb };

struct PngForm {
    PngPixels pixels = PngPixels::Rgb;
    std::vector<std::uint32_t> palette; // the colours (0xRRGGBB), for PngPixels::Palette
    int bitDepth = 8;                   // of a palette's indices: 1, 2, 4 or 8
};

// The smallest form that holds every one of the colours (0xRRGGBB; others' top bytes are
// ignored), which are all a picture may have.
PngForm PngFormFor(std::vector<std::uint32_t> colours);
// Whether every one of the colours (0xRRGGBB) is a grey.
bool AllGrey(const std::vector<std::uint32_t>& colours);
// The bytes of a row of the form `width` pixels long, before compression.
long long PngRowBytes(const PngForm& form, int width);
// The form's name as the renderer reports it: "1-bit grey", "4-bit palette of 9 colours", ...
QString PngFormName(const PngForm& form);

class PngRows {
public:
    explicit PngRows(QIODevice& output);
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // Writes the header of a picture of the size and form, with a text chunk of the key and
    // UTF-8 text before the pixels (none when the text is empty).
    bool Start(int width, int height, const PngForm& form, const char* key, const QByteArray& text);
    // Writes the next rows, each `width` pixels of the form's colours.
    bool WriteRows(const std::uint32_t* pixels, long long stride, int rows);
    // Ends the picture; false when anything could not be written.
    bool Finish();

    // Why the picture could not be written.
    QString Error() const { return error; }

    // The encoder's state, which its callbacks reach.
    struct Png;

private:
    bool PackRow(const std::uint32_t* pixels);

    QIODevice& output;
    std::unique_ptr<Png> png;
    PngForm form;
    int width = 0;
    std::vector<std::uint8_t> row;
    // The palette's colours, sorted, each with its index.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> lookup;
    QString error;
};
