/*
 * Formats one status line, estimating the time left by assuming that the remaining steps take as
 * long on average as those done.
 */
#include "cli/progress_line.h"

#include <cmath>
#include <cstdio>

std::string ProgressLine(int done, int total, double elapsedSeconds, const char* what) {
    // With no steps at all the work counts as complete, 100.0%.
    const double share = total > 0 ? static_cast<double>(done) / total : 1.0;
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.1f%%", 100.0 * share);
    std::string left = "--:--";
    // Without a finished step there is no average to divide by, and the dashes stay.
    if (done > 0 && done <= total && elapsedSeconds >= 0.0) {
        // 25 of 100 steps in 30 seconds leave 30 * 75 / 25 = 90 seconds, shown as 1:30.
        const auto seconds =
            static_cast<long long>(std::llround(elapsedSeconds * (total - done) / done));
        char text[32];
        if (seconds >= 3600) {
            std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600,
                          seconds / 60 % 60, seconds % 60);
        } else {
            std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
        }
        left = text;
    }
    return "torvelin-render: " + std::to_string(done) + "/" + std::to_string(total) + " " + what +
           ", " + percent + ", " + left + " left";
}
