#include "fractals/palettes.h"

#include <algorithm>
#include <cmath>

namespace {

struct PaletteRow {
    Palette palette;
    std::string_view name;
    const std::array<Rgb, 256>* table; // null: worked out from t
};

constexpr std::array<PaletteRow, 6> kPaletteRows = {{
    {Palette::Viridis, "viridis", &palette_tables::kViridis},
    {Palette::Magma, "magma", &palette_tables::kMagma},
    {Palette::Plasma, "plasma", &palette_tables::kPlasma},
    {Palette::Cividis, "cividis", &palette_tables::kCividis},
    {Palette::Greys, "greys", nullptr},
    {Palette::Rainbow, "rainbow", nullptr},
}};

struct ModeRow {
    ColourMode mode;
    std::string_view name;
    std::string_view caption;
};

constexpr std::array<ModeRow, 4> kModeRows = {{
    {ColourMode::Black, "black", "Crno"},
    {ColourMode::ByLevel, "level", "Po razini"},
    {ColourMode::ByPiece, "piece", "Po dijelu"},
    {ColourMode::ByPath, "path", "Po putu"},
}};

const PaletteRow& RowOf(Palette palette) {
    return *std::find_if(kPaletteRows.begin(), kPaletteRows.end(),
                         [palette](const PaletteRow& row) { return row.palette == palette; });
}

const ModeRow& ModeRowOf(ColourMode mode) {
    return *std::find_if(kModeRows.begin(), kModeRows.end(),
                         [mode](const ModeRow& row) { return row.mode == mode; });
}

int Byte(double v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// Hue from violet (t = 0) through blue, green and yellow to red (t = 1), full saturation.
COLORREF RainbowAt(double t) {
    const double hue = (1.0 - t) * 270.0 / 60.0; // sextants of the colour wheel
    const int sextant = std::min(4, static_cast<int>(hue));
    const double f = hue - sextant;
    switch (sextant) {
    case 0:
        return RGB(255, Byte(255 * f), 0); // red to yellow
    case 1:
        return RGB(Byte(255 * (1 - f)), 255, 0); // yellow to green
    case 2:
        return RGB(0, 255, Byte(255 * f)); // green to cyan
    case 3:
        return RGB(0, Byte(255 * (1 - f)), 255); // cyan to blue
    default:
        return RGB(Byte(255 * f), 0, 255); // blue to violet
    }
}

} // namespace

std::string_view PaletteName(Palette palette) {
    return RowOf(palette).name;
}

std::optional<Palette> PaletteNamed(std::string_view name) {
    for (const PaletteRow& row : kPaletteRows) {
        if (row.name == name) {
            return row.palette;
        }
    }
    return std::nullopt;
}

COLORREF PaletteColour(Palette palette, double t) {
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    const PaletteRow& row = RowOf(palette);
    if (row.table != nullptr) {
        // Between the two table colours t falls between.
        const double at = t * 255.0;
        const int low = std::min(254, static_cast<int>(at));
        const double f = at - low;
        const Rgb& a = (*row.table)[static_cast<std::size_t>(low)];
        const Rgb& b = (*row.table)[static_cast<std::size_t>(low) + 1];
        return RGB(Byte(a.r + (b.r - a.r) * f), Byte(a.g + (b.g - a.g) * f),
                   Byte(a.b + (b.b - a.b) * f));
    }
    if (palette == Palette::Greys) {
        // From black to a grey that still shows on white.
        const int v = Byte(t * 179.0);
        return RGB(v, v, v);
    }
    return RainbowAt(t);
}

std::string_view ColourModeName(ColourMode mode) {
    return ModeRowOf(mode).name;
}

std::string_view ColourModeCaption(ColourMode mode) {
    return ModeRowOf(mode).caption;
}

std::optional<ColourMode> ColourModeNamed(std::string_view name) {
    for (const ModeRow& row : kModeRows) {
        if (row.name == name) {
            return row.mode;
        }
    }
    return std::nullopt;
}

int ColourScheme::FigureStep(const FigurePlace& place) const {
    double t = 0.0;
    switch (mode) {
    case ColourMode::Black:
        break;
    case ColourMode::ByLevel:
        t = place.depth > 0 ? static_cast<double>(place.level) / place.depth : 0.0;
        break;
    case ColourMode::ByPiece:
        t = place.pieces > 1 ? static_cast<double>(place.piece) / (place.pieces - 1) : 0.0;
        break;
    case ColourMode::ByPath:
        t = place.along;
        break;
    }
    // NaN and anything outside [0, 1] to the nearer end; a half step up rounds, as lround does
    // for these numbers, without its call.
    t = t >= 0.0 ? std::min(t, 1.0) : 0.0;
    return static_cast<int>(t * 255.0 + 0.5);
}

COLORREF ColourScheme::StepColour(int step) const {
    if (mode == ColourMode::Black) {
        return RGB(0, 0, 0);
    }
    return PaletteColour(palette, std::clamp(step, 0, 255) / 255.0);
}
