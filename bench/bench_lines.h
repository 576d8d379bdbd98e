// Each kind with its default model on a 1280 x 800 window, laid so that it fills the canvas, and
// the depths at which its drawings are timed.
#pragma once

#include <vector>

struct BenchKind {
    const char* typeKey;
    int startX, startY, endX, endY;
    int deepestExact; // the exact drawing is timed up to this depth
};

constexpr int kBenchWidth = 1280;
constexpr int kBenchHeight = 800;

inline const std::vector<BenchKind>& BenchKinds() {
    static const std::vector<BenchKind> kinds = {
        {"Fract2", 0, 0, 1200, 0, 12},     {"Fract5", 240, 0, 1020, 0, 7},
        {"Fract7", 40, 0, 1240, 0, 12},    {"Fract8", 40, 0, 1240, 0, 9},
        {"Fract9", 340, 150, 940, 150, 9}, {"Fract10", 40, 0, 1240, 0, 14},
        {"Fract11", 40, 0, 1240, 0, 14},   {"Fract12", 560, 0, 720, 0, 18},
    };
    return kinds;
}
