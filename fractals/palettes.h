// Colour for the construction: the palettes a figure's colour is taken from, the modes that say
// which place of the figure in the drawing picks it (its level, its top-level piece, or how far
// along the drawing's path it lies), and the scheme a window, an export or the renderer draws
// with. Black, the default, is the picture every figure drew before there was colour.
#pragma once

#include "platform/cdc.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

enum class Palette { Viridis, Magma, Plasma, Cividis, Greys, Rainbow };
inline constexpr std::array<Palette, 6> kPalettes = {Palette::Viridis, Palette::Magma,
                                                     Palette::Plasma,  Palette::Cividis,
                                                     Palette::Greys,   Palette::Rainbow};
// The names the renderer and documents spell palettes with: "viridis", "magma", ...
std::string_view PaletteName(Palette palette);
std::optional<Palette> PaletteNamed(std::string_view name);
// The palette's colour at t from 0 (its first colour) to 1 (its last); t outside is taken as
// the nearer end, NaN as 0.
COLORREF PaletteColour(Palette palette, double t);

enum class ColourMode { Black, ByLevel, ByPiece, ByPath };
inline constexpr std::array<ColourMode, 4> kColourModes = {ColourMode::Black, ColourMode::ByLevel,
                                                           ColourMode::ByPiece, ColourMode::ByPath};
// "black", "level", "piece", "path"; and the captions the menus show: "Crno", "Po razini",
// "Po dijelu", "Po putu".
std::string_view ColourModeName(ColourMode mode);
std::string_view ColourModeCaption(ColourMode mode);
std::optional<ColourMode> ColourModeNamed(std::string_view name);

// Where a figure lies in its drawing: the level it is drawn at of a drawing `depth` deep, the
// top-level piece of the model it lies in (of `pieces`), and how far along the drawing's order
// it comes, from 0 at the first figure to below 1 at the last.
struct FigurePlace {
    int level = 0;
    int depth = 0;
    int piece = 0;
    int pieces = 1;
    double along = 0.0;
};

struct ColourScheme {
    ColourMode mode = ColourMode::Black;
    Palette palette = Palette::Viridis;
    COLORREF background = RGB(255, 255, 255);
    bool smooth = false;

    bool operator==(const ColourScheme&) const = default;
    // Black figures on the background: the picture without colour.
    bool Black() const { return mode == ColourMode::Black; }
    // The colour of a figure at that place: the palette's colour at one of its 256 steps, so that
    // neighbouring figures share their colour.
    COLORREF FigureColour(const FigurePlace& place) const { return StepColour(FigureStep(place)); }
    // The step of the palette, 0 to 255, a figure at that place takes; and its colour (black for
    // the black mode).
    int FigureStep(const FigurePlace& place) const;
    COLORREF StepColour(int step) const;
};

namespace palette_tables {
extern const std::array<Rgb, 256> kViridis;
extern const std::array<Rgb, 256> kMagma;
extern const std::array<Rgb, 256> kPlasma;
extern const std::array<Rgb, 256> kCividis;
} // namespace palette_tables
