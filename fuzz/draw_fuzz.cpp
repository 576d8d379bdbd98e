// libFuzzer target: the drawing of one fractal from arbitrary inputs must end quickly, within its
// budget, with no sanitizer report; so must the dimension of its model, which the editor works
// out of whatever a user types.
#include "fractals/fractal_generator.h"
#include "fractals/kinds.h"
#include "fuzz/fuzz_input.h"
#include "platform/counting_dc.h"

#include <cstdlib>

namespace {

constexpr long long kFuzzBudget = 20'000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzCase input;
    DecodeFuzzCase(data, size, input);
    input.inputs.workBudget = kFuzzBudget;
    if (input.useModel) {
        if (const FractalKind* kind = FindKindByKey(input.typeKey)) {
            (void)DimensionOf(PiecesOf(kind->levelOf(input.model)));
        }
    }
    // Drawn as onto a window's device and as onto an image's, which gathers small figures'
    // pixels and sets them together: up to a gathering's worth may come past the budget. Each
    // by the kind's own drawing and by the generic drawing of its construction.
    for (const bool onImage : {false, true}) {
        for (const bool generic : {false, true}) {
            CountingDC dc(input.inputs.windowWidth, input.inputs.windowHeight, onImage);
            if (generic) {
                DrawByConstruction(dc, input.inputs);
            } else {
                DrawFractal(dc, input.inputs);
            }
            // The budget, the labels and at most one figure past the budget; the widest figure is a
            // bar across the whole device.
            if (dc.Counts().Total() >
                kFuzzBudget + 3 + kFuzzWidthSpan + (onImage ? PixelGathering::kMostPixels : 0)) {
                std::abort();
            }
        }
    }
    return 0;
}
