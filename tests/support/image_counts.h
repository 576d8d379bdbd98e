// Counts over the pixels of pictures, for tests that compare them.
#pragma once

#include <QImage>

// The pixels darker than mid-grey.
inline long long Inked(const QImage& image) {
    long long inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            inked += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return inked;
}

// The pixels two pictures of one size differ in; -1 for pictures of different sizes.
inline long long Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    long long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return differing;
}
