/*
 * Decides per drawing whether pixels may be gathered, writes small polygons' pixels straight into
 * the shared buffer, and hands that buffer to the device in one call.
 */
#include "fractals/pixel_gathering.h"

#include "platform/small_polygon.h"

void PixelGathering::Begin(CDC* device) {
    dc = device;
    // Polygons are filled with the black brush and outlined with the pen.
    enabled = dc != nullptr && dc->DrawsByRasterRules() && dc->CurrentPen().style == PS_SOLID &&
              dc->CurrentPen().width <= 1 && dc->CurrentPen().color == RGB(0, 0, 0);
    count = 0;
    colour = RGB(0, 0, 0);
    mixed = false;
}

bool PixelGathering::SmallPolygon(const CPoint* device, int corners) {
    if (corners > kSmallPolygonCorners) {
        return false;
    }
    // May draw what is pending first: four corners ask for 9 places, so 504 pending pixels would
    // pass 512.
    CPoint* const room = Room(2 * corners + 1);
    if (room == nullptr) {
        return false;
    }
    bool middleInside = false;
    const int outlineCount = SmallPolygonPixels(device, corners, room, &middleInside);
    if (outlineCount < 0) {
        return false;
    }
    Gathered(outlineCount + (middleInside ? 1 : 0));
    return true;
}

void PixelGathering::Draw() {
    if (dc != nullptr && count > 0) {
        // Unless mixed, all pending pixels share the current colour, because SetColour marks any
        // change made while some wait.
        if (mixed) {
            dc->SetColouredPixels(pixels.data(), colours.data(), count);
        } else {
            dc->SetPixels(pixels.data(), count, colour);
        }
    }
    // The colour stays, as Room may call this in mid-drawing.
    count = 0;
    mixed = false;
}
