/*
 * Holds the palette lookup to known colours, then uses it as the yardstick for how a colour scheme
 * places figures. The first test checks PaletteColour at and beyond both ends and samples the
 * range between; the second compares FigureColour with PaletteColour at the place each mode should
 * pick. Both also send names through their lookups and back.
 */
#include "fractals/palettes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

struct PaletteEnds {
    Palette palette;
    COLORREF first, last;
};

} // namespace

// Each palette's first and last colours as published (the tables' rows rounded to bytes), and
// t outside [0, 1] or NaN taken as the nearer end or 0.
TEST(Palettes, RunFromTheirPublishedFirstToLastColour) {
    for (const PaletteEnds& c : {PaletteEnds{Palette::Viridis, RGB(68, 1, 84), RGB(253, 231, 37)},
                                 PaletteEnds{Palette::Magma, RGB(0, 0, 4), RGB(252, 253, 191)},
                                 PaletteEnds{Palette::Plasma, RGB(13, 8, 135), RGB(240, 249, 33)},
                                 PaletteEnds{Palette::Cividis, RGB(0, 34, 78), RGB(254, 232, 56)},
                                 PaletteEnds{Palette::Greys, RGB(0, 0, 0), RGB(179, 179, 179)},
                                 PaletteEnds{Palette::Rainbow, RGB(128, 0, 255), RGB(255, 0, 0)}}) {
        const std::string_view name = PaletteName(c.palette);
        EXPECT_EQ(PaletteColour(c.palette, 0.0), c.first) << name;
        EXPECT_EQ(PaletteColour(c.palette, 1.0), c.last) << name;
        EXPECT_EQ(PaletteColour(c.palette, -3.0), c.first) << name;
        EXPECT_EQ(PaletteColour(c.palette, 7.0), c.last) << name;
        // NaN compares false with every bound, so clamping by comparisons alone would let it
        // through.
        EXPECT_EQ(PaletteColour(c.palette, std::nan("")), c.first) << name;
        EXPECT_EQ(PaletteNamed(name), c.palette);
        // Many colours between, each step a small one.
        std::set<COLORREF> seen;
        // Starting from the first colour makes the check at i = 0 compare equal colours.
        COLORREF previous = c.first;
        for (int i = 0; i <= 1000; ++i) {
            const COLORREF colour = PaletteColour(c.palette, i / 1000.0);
            seen.insert(colour);
            // The limit is on the three channels' changes added up: 4 in each passes, 13 in one
            // fails.
            EXPECT_LE(std::abs(GetRValue(colour) - GetRValue(previous)) +
                          std::abs(GetGValue(colour) - GetGValue(previous)) +
                          std::abs(GetBValue(colour) - GetBValue(previous)),
                      12)
                << name << " at " << i;
            previous = colour;
        }
        // The set drops repeats. Greys has only 180 levels from 0 to 179, so a much higher bound
        // would fail it if its channels stay equal.
        EXPECT_GT(seen.size(), 150u) << name;
    }
    EXPECT_FALSE(PaletteNamed("Viridis").has_value());
    EXPECT_FALSE(PaletteNamed("").has_value());
}

// Each mode picks the palette's place from its own part of where the figure lies, in the
// palette's 256 steps.
TEST(ColourScheme, EachModeColoursByItsPlace) {
    // For t = 0.5, 127.5 rounds away from zero to 128, so the colour expected is the one at
    // 128/255.
    const auto step = [](Palette palette, double t) {
        return PaletteColour(palette, std::round(t * 255.0) / 255.0);
    };
    // By level and by piece, trunk lies at 0, leaf at 1 (10/10 and 1/(2 - 1)) and middle at 0.5
    // (5/10 and 1/(3 - 1)).
    const FigurePlace trunk{.level = 0, .depth = 10, .piece = 0, .pieces = 2, .along = 0.0};
    const FigurePlace leaf{.level = 10, .depth = 10, .piece = 1, .pieces = 2, .along = 0.999};
    const FigurePlace middle{.level = 5, .depth = 10, .piece = 1, .pieces = 3, .along = 0.5};
    ColourScheme scheme;
    EXPECT_TRUE(scheme.Black());
    EXPECT_EQ(scheme.FigureColour(leaf), RGB(0, 0, 0));
    scheme.mode = ColourMode::ByLevel;
    EXPECT_EQ(scheme.FigureColour(trunk), PaletteColour(Palette::Viridis, 0.0));
    EXPECT_EQ(scheme.FigureColour(leaf), PaletteColour(Palette::Viridis, 1.0));
    EXPECT_EQ(scheme.FigureColour(middle), step(Palette::Viridis, 0.5));
    scheme.mode = ColourMode::ByPiece;
    EXPECT_EQ(scheme.FigureColour(trunk), PaletteColour(Palette::Viridis, 0.0));
    EXPECT_EQ(scheme.FigureColour(leaf), PaletteColour(Palette::Viridis, 1.0));
    EXPECT_EQ(scheme.FigureColour(middle), step(Palette::Viridis, 0.5));
    scheme.mode = ColourMode::ByPath;
    scheme.palette = Palette::Magma;
    EXPECT_EQ(scheme.FigureColour(middle), step(Palette::Magma, 0.5));
    // Figures close along the path share their colour.
    FigurePlace next = middle;
    // The place moves from 127.5 to 127.5255 steps, and both round to 128; moving down by as much
    // would give 127.
    next.along += 1e-4;
    EXPECT_EQ(scheme.FigureColour(next), scheme.FigureColour(middle));
    // A drawing of depth 0, or a model of one piece, takes the palette's first colour.
    EXPECT_EQ((ColourScheme{.mode = ColourMode::ByLevel}.FigureColour({.depth = 0})),
              PaletteColour(Palette::Viridis, 0.0));
    // A place of piece / (pieces - 1) would divide by zero here.
    EXPECT_EQ((ColourScheme{.mode = ColourMode::ByPiece}.FigureColour({.pieces = 1})),
              PaletteColour(Palette::Viridis, 0.0));
    // A mode listed without a caption, or sharing its name with another, fails here.
    for (const ColourMode mode : kColourModes) {
        EXPECT_EQ(ColourModeNamed(ColourModeName(mode)), mode);
        EXPECT_FALSE(ColourModeCaption(mode).empty());
    }
    EXPECT_FALSE(ColourModeNamed("Po putu").has_value());
}
