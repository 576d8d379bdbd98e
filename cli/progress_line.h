// The renderer's progress line on its terminal.
#pragma once

#include <string>

// The progress line of work done in steps (`what`: a picture's bands, a film's frames): the steps
// done of all, the percent and the time left, judged from the time taken so far.
std::string ProgressLine(int done, int total, double elapsedSeconds, const char* what = "bands");
