// How work in parts is run: the layers above hand the core their pool of threads, and the core
// runs the parts in turn on the calling thread when it is given none.
#pragma once

#include <functional>

// Runs part(0) .. part(count - 1), perhaps at once on other threads, and returns when all of
// them have ended.
using RunParts = std::function<void(int count, const std::function<void(int)>& part)>;

// Runs the parts one after another on the calling thread.
inline void RunPartsInTurn(int count, const std::function<void(int)>& part) {
    for (int index = 0; index < count; ++index) {
        part(index);
    }
}
