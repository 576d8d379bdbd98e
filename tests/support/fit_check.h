// View > Fit checked on the pixels: the figure drawn in the fitted view lies whole within the
// window, clear of its edges, and fills it along one of its sides.
#pragma once

#include "platform/qt_common.h"
#include "render/figure_fit.h"
#include "render/fractal_picture.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include <string>

// The box of the picture's pixels that differ from its background.
inline QRect FigureBox(const QImage& image, COLORREF background) {
    const QRgb plain = PixelValue(background) & 0xffffffu;
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffffu) != plain) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

inline void ExpectFitsTheWindow(FractalInputs inputs, const std::string& name) {
    SCOPED_TRACE(name);
    const std::optional<FractalView> fitted = FitView(inputs);
    ASSERT_TRUE(fitted.has_value());
    inputs.scene.view = *fitted;
    inputs.drawLabels = false;
    QImage image;
    FractalPicture::DrawOnce(inputs, image);
    const QRect box = FigureBox(image, inputs.scene.colours.background);
    ASSERT_FALSE(box.isEmpty());
    // Clear of every edge by half the margin, and wide or tall within a few pixels of the room.
    const int clearX = static_cast<int>(kFitMargin * inputs.windowWidth / 2);
    const int clearY = static_cast<int>(kFitMargin * inputs.windowHeight / 2);
    EXPECT_GE(box.left(), clearX) << box.left();
    EXPECT_GE(box.top(), clearY) << box.top();
    EXPECT_LE(box.right(), image.width() - 1 - clearX) << box.right();
    EXPECT_LE(box.bottom(), image.height() - 1 - clearY) << box.bottom();
    const double room = 1.0 - 2.0 * kFitMargin;
    EXPECT_TRUE(box.width() >= room * inputs.windowWidth - 4 ||
                box.height() >= room * inputs.windowHeight - 4)
        << box.width() << " x " << box.height();
}
