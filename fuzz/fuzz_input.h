// Turns arbitrary bytes into the inputs of one fractal drawing: a kind (sometimes one that does
// not exist), a line of any 32-bit coordinates, a depth from 0 to 64 and sometimes far more, a
// canvas size, and sometimes a custom model with any float values and any flags, including lists
// shorter than the kind reads, and sometimes a view zoomed far in or out. Shared by the fuzzer and
// the property test.
#pragma once

#include "fractals/draw_fractal.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Window widths are drawn from -20 to kFuzzWidthSpan - 21, heights from -20 to 899.
constexpr int kFuzzWidthSpan = 1320;

struct FuzzCase {
    std::string typeKey;
    CustomModel model;
    bool useModel = false;
    FractalInputs inputs; // with the case's kind and (where used) model

    FuzzCase() = default;
    FuzzCase(const FuzzCase&) = delete;
    FuzzCase& operator=(const FuzzCase&) = delete;
};

// Fills the case from the bytes; missing bytes read as zeros.
void DecodeFuzzCase(const std::uint8_t* data, std::size_t size, FuzzCase& out);
