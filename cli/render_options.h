// The command line of torvelin-render.
#pragma once

#include "document/file_formats.h"
#include "fractals/animation.h"
#include "fractals/draw_fractal.h"
#include "fractals/drawing_budget.h"
#include "fractals/fractal_scene.h"
#include "fractals/geometry.h"
#include "platform/cdc.h"

#include <optional>
#include <string>
#include <vector>

struct RenderOptions {
    // The kind, depth, model, line and view drawn. Its line is the kind's own (on which the
    // figure fills the canvas) unless one was given; its view the window's own picture unless
    // one was given.
    FractalScene scene;
    bool depthGiven = false;
    // Whether --colour or --background was given: a document's colours are kept otherwise.
    bool colourGiven = false;
    bool backgroundGiven = false;
    bool smoothGiven = false;
    bool lineGiven = false;
    bool viewGiven = false;
    // A saved document to draw: its kind, line, depth and model, unless the options say
    // otherwise.
    std::string modelPath;
    // A gallery figure to draw, by name, as a saved document is drawn; and whether to list them.
    std::string preset;
    bool listPresets = false;
    int width = 620; // the fractal window's outer size
    int height = 400;
    // The rectangle of that picture drawn (a tile of it); the whole picture when not given.
    std::optional<CRect> region;
    // No progress line on the terminal.
    bool quiet = false;
    // A film rather than a picture: what moves, and for --animate morph:FILE the document whose
    // model the figure turns into.
    std::optional<AnimationPlan> animation;
    std::string morphPath;
    std::string outputPath; // empty: no file
    bool stats = false;
    // Print the measurement lab's table and dimensions as CSV and lines of name=value.
    bool measure = false;
    int repeat = 1;     // with stats and no file: how many times the picture is drawn and timed
    bool exact = false; // subdivide every figure to the depth, however small
    long long budget = kWorkBudget; // the most steps and primitives the drawing may take
    bool help = false;
};

enum class OutputFormat { Png, Svg, Pdf, Document, Gif, WebM, Mp4 };

// The largest picture each way, the largest PDF page and the largest film, as the table of
// formats has them.
constexpr int kMaxRenderSide = RowOf(FileFormat::Png).mostSide;
constexpr int kMaxRenderPdfSide = RowOf(FileFormat::Pdf).mostSide;
constexpr int kMaxRenderFilmSide = RowOf(FileFormat::Mp4).mostSide;
// The budgets the renderer accepts.
constexpr long long kMaxRenderBudget = 1'000'000'000'000LL;
// The most times the renderer draws a picture to time it.
constexpr int kMaxRenderRepeat = 1000;
// The depths the renderer accepts: no drawing descends deeper than its level limit.
constexpr int kMaxRenderDepth = kDeepestLevel;

struct ParsedOptions {
    std::optional<RenderOptions> options; // set when the command line is valid
    std::string error;                    // one line naming what is wrong and what is accepted
};

ParsedOptions ParseRenderOptions(const std::vector<std::string>& args);
// The line the options draw on: the one given, or the kind's own.
Line LineOf(const RenderOptions& options);
// The scene the options draw, on that line.
FractalScene SceneOf(const RenderOptions& options);
std::optional<OutputFormat> FormatForPath(const std::string& path);
std::string RenderUsage();
