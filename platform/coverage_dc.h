// A device context that lays boxes by the share of each pixel they cover: smooth edges for
// figures made of boxes along the device's axes, worked out at the picture's own size. Everything
// else draws onto the image as ImageDC draws it; the covered boxes are laid over it by LayOver.
#pragma once

#include "platform/image_dc.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CoverageDC : public ImageDC {
public:
    // As ImageDC; the boxes reach only the clip box.
    explicit CoverageDC(QImage& image, std::optional<CRect> clip = std::nullopt,
                        CPoint corner = {0, 0});

    bool CoversByArea() const override { return true; }

    // Lays the boxes covered so far over what the image holds: each pixel the mean of the
    // colours covering it, over what lies under for the share they leave uncovered (none where
    // they cover it whole). Clears them.
    void LayOver();

protected:
    void DrawCoveredBox(double left, double top, double right, double bottom,
                        COLORREF color) override;

private:
    // Adds weight to pixel i, and the colour's channels at that weight where colours differ.
    void Add(std::size_t i, float weight);
    // Makes the colour the one boxes are covered in.
    void UseColour(COLORREF color);

    // The image's pixels, its first the device's point `first`, and the box covered within them.
    std::uint32_t* rows = nullptr;
    long long stride = 0;
    CPoint first;
    CRect box;
    int width = 0;
    // The share of each pixel of the box covered, row after row.
    std::vector<float> covered;
    // The colour covered so far where there is one, and its channels.
    bool anyColour = false;
    COLORREF colour = 0;
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    // Where colours differ: each pixel's channels at their weights, three to a pixel.
    std::vector<float> channels;
};
