// The vector instructions the drawing uses: SSE2, which every x86-64 processor has. The fast paths
// of the kinds and the picture's tiles include them through this header alone.
#pragma once

#if !defined(__SSE2__)
#error "The drawing needs SSE2 (every x86-64 processor has it)"
#endif

#include <emmintrin.h>
