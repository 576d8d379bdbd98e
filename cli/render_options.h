// The command line of torvelin-render.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct RenderOptions {
    std::string typeKey;
    int depth = 2;
    int startX = 0, startY = 0, endX = 500, endY = 0;
    int width = 620; // the fractal window's outer size
    int height = 400;
    std::string outputPath; // empty: no file
    bool stats = false;
    bool exact = false; // subdivide every figure to the depth, however small
    bool help = false;
};

enum class OutputFormat { Png, Svg, Pdf };

constexpr int kMaxRenderSide = 16384;

struct ParsedOptions {
    std::optional<RenderOptions> options; // set when the command line is valid
    std::string error;                    // one line naming what is wrong and what is accepted
};

ParsedOptions ParseRenderOptions(const std::vector<std::string>& args);
std::optional<OutputFormat> FormatForPath(const std::string& path);
std::string RenderUsage();
