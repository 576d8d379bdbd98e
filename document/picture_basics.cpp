/*
 * Sizes the label font in pixels and boxes the whole picture, taking negative window sides as
 * zero.
 */
#include "document/picture_basics.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <algorithm>

QFont LabelFont() {
    QFont font = QGuiApplication::font();
    font.setPixelSize(QFontInfo(font).pixelSize());
    return font;
}

CRect WholePicture(const FractalInputs& inputs) {
    return {0, 0, std::max(inputs.windowWidth, 0), std::max(inputs.windowHeight, 0)};
}
