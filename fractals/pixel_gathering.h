// The pixels of figures smaller than a pixel, gathered to be set many at a time. Where the device
// draws by the raster's rules and the pen is a plain one, the pixels a small polygon fills, or
// the starts of short edges, may be set later and together, in the colour they were gathered
// in: the same pixels the device would have drawn one figure at a time.
#pragma once

#include "platform/cdc.h"

#include <algorithm>
#include <array>

class PixelGathering {
public:
    // The most pixels gathered before they are drawn, and the most edges gathered at once.
    static constexpr int kMostPixels = 512;
    static constexpr int kMostEdges = 64;

    // Starts a drawing onto dc: gathers only on a device that draws by the raster's rules with
    // the plain black pen selected.
    void Begin(CDC* device);
    // Whether it gathers on this drawing's device.
    bool Enabled() const { return enabled; }
    // How many pixels are gathered and not yet drawn.
    int Pending() const { return count; }
    // Whether those are of more than one colour: a figure drawn straight onto the device must
    // wait until they are set, so that it lies over them as it came after them.
    bool Mixed() const { return mixed; }

    // Room for `most` pixels (drawing what is gathered first where there is not); Gathered says
    // how many were written there. Null where it does not gather.
    CPoint* Room(int most) {
        if (!enabled) {
            return nullptr;
        }
        if (count + most > static_cast<int>(pixels.size())) {
            Draw();
        }
        return pixels.data() + count;
    }
    void Gathered(int written) {
        // Each pixel keeps the colour it was gathered in, so that pixels of several colours are
        // set together in the order they came.
        std::fill_n(colours.begin() + count, written, colour);
        count += written;
    }

    // Keeps the pixels a polygon of count device points within 3 x 3 pixels fills, and returns
    // true; returns false, keeping nothing, for any other polygon or where it does not gather.
    bool SmallPolygon(const CPoint* device, int corners);
    // Keeps the start pixel of each of `edges` edges from device[k] to device[k + 1] whose end
    // lies in another pixel (a pixel may come twice), and returns true; returns false, keeping
    // nothing, where it does not gather or for more edges than it takes at once.
    bool EdgeStarts(const CPoint* device, int edges) {
        CPoint* const room = edges <= kMostEdges ? Room(edges) : nullptr;
        if (room == nullptr) {
            return false;
        }
        int written = 0;
        for (int k = 0; k < edges; ++k) {
            room[written] = device[k];
            written += device[k + 1] != device[k] ? 1 : 0;
        }
        Gathered(written);
        return true;
    }
    // Sets the pixels gathered since the last call, in the gathering's colour.
    void Draw();
    // The colour pixels gathered from now on are set in (black when a drawing begins): those of
    // another colour gathered before are set first.
    void SetColour(COLORREF value) {
        if (value != colour) {
            mixed = mixed || count > 0;
            colour = value;
        }
    }

private:
    CDC* dc = nullptr;
    COLORREF colour = RGB(0, 0, 0);
    // Whether the pixels gathered are of more than one colour.
    bool mixed = false;
    std::array<CPoint, kMostPixels> pixels{};
    std::array<COLORREF, kMostPixels> colours{};
    int count = 0;
    bool enabled = false;
};
