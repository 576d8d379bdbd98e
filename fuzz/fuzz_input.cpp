#include "fuzz/fuzz_input.h"

#include "fractals/kinds.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Borrows the bytes without copying them, so the buffer must outlive the reader.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    template <typename T> T Read() {
        T value{};
        std::uint8_t bytes[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // Past the end the cursor stays put and zeros fill in, so a value cut short keeps its
            // leading bytes and empty input never touches data.
            bytes[i] = at < size ? data[at++] : 0;
        }
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

// Floats of every class: ordinary model values, huge, tiny, denormal, infinite and NaN.
float ModelValue(ByteReader& in) {
    const auto choice = in.Read<std::uint8_t>();
    // The low three bits pick the class and 5 to 7 fall to the default; bit 8 is still free to
    // pick the sign of infinity: 2 gives minus, 10 gives plus.
    switch (choice % 8) {
    case 0:
        return in.Read<float>(); // any bit pattern
    case 1:
        return std::numeric_limits<float>::quiet_NaN();
    case 2:
        return (choice & 8) != 0 ? std::numeric_limits<float>::infinity()
                                 : -std::numeric_limits<float>::infinity();
    case 3:
        return std::numeric_limits<float>::denorm_min() *
               static_cast<float>(in.Read<std::uint8_t>());
    case 4:
        // At most about 3.3e34 in size, so huge but still finite in a float.
        return static_cast<float>(in.Read<std::int16_t>()) * 1.0e30f;
    default:
        return static_cast<float>(in.Read<std::int16_t>()) / 64.0f; // ordinary values
    }
}

int Coordinate(ByteReader& in) {
    const auto choice = in.Read<std::uint8_t>();
    if (choice < 64) {
        return in.Read<std::int32_t>(); // anything within 32 bits
    }
    return static_cast<int>(in.Read<std::int16_t>()); // near the canvas
}

} // namespace

void DecodeFuzzCase(const std::uint8_t* data, std::size_t size, FuzzCase& out) {
    ByteReader in(data, size);
    // The kind by its key's number, not its place in the table, so that a new kind leaves what
    // every seed means as it was: 0 is no kind, 1 a key no kind has, and numbers that no kind
    // is keyed by are unknown keys too.
    constexpr int kFuzzKindNumbers = 20;
    const int kindNumber = in.Read<std::uint8_t>() % kFuzzKindNumbers;
    if (kindNumber == 0) {
        out.typeKey = "";
    } else if (kindNumber == 1) {
        out.typeKey = "NoSuchKind";
    } else {
        out.typeKey = "Fract" + std::to_string(kindNumber);
    }

    FractalInputs& inputs = out.inputs;
    inputs.scene.line.startX = Coordinate(in);
    inputs.scene.line.startY = Coordinate(in);
    inputs.scene.line.endX = Coordinate(in);
    inputs.scene.line.endY = Coordinate(in);
    const auto depthChoice = in.Read<std::uint8_t>();
    inputs.scene.depth = depthChoice < 224 ? depthChoice % 65 : in.Read<std::int32_t>();
    inputs.windowWidth = static_cast<int>(in.Read<std::uint16_t>() % kFuzzWidthSpan) - 20;
    inputs.windowHeight = static_cast<int>(in.Read<std::uint16_t>() % 920) - 20;
    inputs.exact = false;

    const auto modelChoice = in.Read<std::uint8_t>();
    out.useModel = modelChoice % 3 == 0;
    if (out.useModel) {
        const int points = in.Read<std::uint8_t>() % 12;
        const int flags = in.Read<std::uint8_t>() % 12;
        for (int i = 0; i < points; ++i) {
            const float x = ModelValue(in);
            const float y = ModelValue(in);
            const float w = (modelChoice & 8) != 0 ? ModelValue(in) : 1.0f;
            out.model.points.Add({x, y, w});
        }
        for (int i = 0; i < flags; ++i) {
            out.model.flags.Add(static_cast<int>(in.Read<std::int8_t>()));
        }
    }
    // Some draw fine: branches under a pixel grow on until they settle.
    inputs.fine = (modelChoice & 64) != 0;
    // Half the cases look through a view: zoomed 10^-3 to 10^13 times about any point, sometimes
    // panned by whole pixels too.
    const auto viewChoice = in.Read<std::uint8_t>();
    if (viewChoice >= 128) {
        const double zoom =
            std::pow(10.0, static_cast<double>(in.Read<std::uint8_t>() % 161) / 10.0 - 3.0);
        const double x = in.Read<std::int32_t>() + in.Read<std::uint16_t>() / 65536.0;
        const double y = in.Read<std::int32_t>() + in.Read<std::uint16_t>() / 65536.0;
        inputs.scene.view = FractalView{}.ZoomedAbout(zoom, x, y);
        if ((viewChoice & 1) != 0) {
            inputs.scene.view =
                inputs.scene.view.Panned(in.Read<std::int16_t>(), in.Read<std::int16_t>());
        }
    }
    // Some are coloured: by level, by piece or along the path, from any palette.
    const auto colourChoice = in.Read<std::uint8_t>();
    inputs.scene.colours.mode = kColourModes[colourChoice % kColourModes.size()];
    inputs.scene.colours.palette = kPalettes[(colourChoice / 4) % kPalettes.size()];
    inputs.scene.typeKey = out.typeKey;
    inputs.scene.model = out.useModel ? ShareModel(out.model) : nullptr;
}
