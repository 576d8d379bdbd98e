/*
 * Steps the depth and the end x in place, each within its limits. The result tells only whether
 * the key is one of the four, so a press held back by a limit still returns true.
 */
#include "shell/fractal_keys.h"

#include <limits>

namespace {

constexpr int kWidestEndX = 1 << 28;

} // namespace

bool ApplyFractalKey(char key, FractalKeyState& state) {
    switch (key) {
    case '+':
        if (state.depth < std::numeric_limits<int>::max()) {
            ++state.depth;
        }
        return true;
    case '-':
        if (state.depth >= 1) {
            --state.depth;
        }
        return true;
    case '*':
        if (state.endX < kWidestEndX) {
            // A negative end x doubles towards the int range's end and stops there.
            const long long doubled = 2LL * state.endX;
            state.endX = doubled < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                                   : static_cast<int>(doubled);
        }
        return true;
    case '/':
        // The exact half is compared with the start: with startX 100, 202 becomes 101 but 200
        // stays.
        if (state.endX > 2 && state.endX / 2.0 > state.startX) {
            state.endX /= 2;
        }
        return true;
    default:
        return false;
    }
}
