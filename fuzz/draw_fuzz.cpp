// libFuzzer target: the drawing of one fractal from arbitrary inputs must end quickly, within its
// budget, with no sanitizer report.
#include "fuzz_input.h"

#include <cstdlib>

namespace {

// Counts what it is asked to draw, on a device of the window's size.
class CountingDC : public CDC {
public:
    CountingDC(int width, int height) { SetClipBox({0, 0, width, height}); }

protected:
    void DrawLine(CPoint, CPoint, const PenSpec&) override {}
    void DrawPolygon(const CPoint*, int, const PenSpec&, const BrushSpec&) override {}
    void DrawRectangle(Box, const PenSpec&, const BrushSpec&) override {}
    void DrawEllipse(Box, const PenSpec&, const BrushSpec&) override {}
    void DrawText(int, int, const std::string&) override {}
    void DrawPixel(int, int, COLORREF) override {}
};

constexpr long long kFuzzBudget = 20'000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzCase input;
    DecodeFuzzCase(data, size, input);
    input.inputs.primitiveBudget = kFuzzBudget;
    CountingDC dc(input.inputs.windowWidth, input.inputs.windowHeight);
    DrawFractal(dc, input.inputs);
    // The budget, the labels and at most one figure past the budget; the widest figure is a bar
    // across the whole device.
    if (dc.Counts().Total() > kFuzzBudget + 3 + 1320) {
        std::abort();
    }
    return 0;
}
