// The renderer's --help text.
#include "cli/option_values.h"
#include "cli/render_options.h"

// Builds the whole help text anew at each call and reads no options. The names of kinds and
// presets come from ValidKinds and PresetNames, which the error messages of the parser use too, so
// both list the same names. The limits on depth, picture size, PDF size and repeats, and the
// default budget, are put in from the constants that the checks or RenderOptions use, and follow
// them when they change. A new option in kOptions does not appear here by itself: it needs its
// place in the usage lines at the top and its own entry below.
std::string RenderUsage() {
    // Neighbouring literals are joined by the compiler; the first + meets the std::string from
    // ValidKinds, and from there on each piece is appended to a string. Every line carries its own
    // \n, so one left out would run two lines together. Several figures are typed into the text
    // and must be changed by hand with the code: the default depth and size, the zoom range 0.001
    // to 1e13, the flight limit 1e12, the film's 0.1 to 600 seconds, 1 to 60 frames and 8192
    // pixels, and the names of the colour modes and palettes.
    return "Usage: torvelin-render --kind KIND [--depth N] [--line X1,Y1,X2,Y2] [--size WxH]\n"
           "                       [--zoom Z,X,Y] [-o FILE] [--stats] [--exact] [--budget N]\n"
           "                       [--model FILE | --preset NAME] [--repeat N] [--measure]\n"
           "                       [--colour MODE[:PALETTE]] [--background RRGGBB] [--smooth]\n"
           "                       [--region X,Y,W,H] [--quiet]\n"
           "                       [--animate grow:FIRST:LAST|zoom:Z,X,Y|morph:FILE]\n"
           "                       [--seconds S] [--fps N] [--fade]\n"
           "       torvelin-render --list-presets\n"
           "\n"
           "Draws one fractal exactly as a fractal window of the given outer size shows it.\n"
           "\n"
           "  --kind KIND   a type key (Fract2) or a tree label (\"Sierpinski(Odjsecanje)\")\n"
           "                valid kinds: " +
           ValidKinds() +
           "\n"
           "  --depth N     the depth, 0 to " +
           std::to_string(kMaxRenderDepth) +
           " (default 2)\n"
           "  --line ...    the initial line in canvas units; by default each kind's own line,\n"
           "                on which its figure fills a 620x400 window\n"
           "  --size WxH    the window's outer size, 1 to " +
           std::to_string(kMaxRenderSide) +
           " each way (default 620x400);\n"
           "                the canvas is 5 pixels smaller each way; a PDF at most " +
           std::to_string(kMaxRenderPdfSide) +
           "\n"
           "  --region X,Y,W,H  draw only the rectangle of W x H pixels at X,Y of the picture\n"
           "                --size names, the same pixels as the whole picture has there: tiles\n"
           "                of a poster drawn by separate processes, joined by an image tool\n"
           "                (PNG only)\n"
           "  --zoom Z,X,Y  show the picture zoomed Z times (0.001 to 1e13) about the canvas\n"
           "                point X,Y, which stays where it is; the labels stay as they are\n"
           "  -o FILE       write FILE; its ending picks the format: .png, .svg or .pdf, or\n"
           "                .torvelin for the document of what would be drawn\n"
           "  --model FILE  draw a saved document: its kind, line, depth, model and view,\n"
           "                unless --kind, --line, --depth or --zoom say otherwise\n"
           "  --preset NAME draw a figure of the gallery as --model draws a document; one of:\n"
           "                " +
           PresetNames(", ") +
           "\n"
           "  --list-presets  print the gallery's names, one a line\n"
           "  --colour MODE[:PALETTE]  colour the figures: black (the default), level (by the\n"
           "                level each is drawn at), piece (by the model's top-level piece it\n"
           "                lies in) or path (by its place along the drawing); from the palette\n"
           "                viridis (the default), magma, plasma, cividis, greys or rainbow\n"
           "  --background RRGGBB  the picture's background, white (ffffff) by default\n"
           "  --smooth      smooth edges: lines and edges drawn with their coverage of each\n"
           "                pixel (the figure drawn twice finer each way and laid back; pictures\n"
           "                over 16 million pixels are drawn without)\n"
           "  --stats       print polygons=N segments=N texts=N ms=T pixels=N; without -o\n"
           "                nothing is written\n"
           "  --measure     print the figure's measures: a CSV table level,pieces,scale,length,\n"
           "                area (length and area against level 0; levels down to where the\n"
           "                pieces come below a pixel of the window), then\n"
           "                similarity_dimension=D (or none reason=TEXT) and\n"
           "                box_dimension=D r2=R sizes=K; without -o nothing is written\n"
           "  --repeat N    with --stats and without -o: draw the picture N times (1 to " +
           std::to_string(kMaxRenderRepeat) +
           ")\n"
           "                onto one image, and print the median time as ms\n"
           "  --exact       subdivide every figure down to the depth, however small; by default\n"
           "                figures smaller than a pixel are drawn as pixels and the work is\n"
           "                bounded\n"
           "  --budget N    the most steps and primitives the drawing may take (default " +
           std::to_string(kWorkBudget) +
           ");\n"
           "                a drawing that needs more exits with status 3 and writes nothing\n"
           "  --animate grow:FIRST:LAST  a film of the figure growing from level FIRST to LAST,\n"
           "                each level held for an equal share of the time (--fade: each fades\n"
           "                into the next over the last third of its share)\n"
           "  --animate zoom:Z,X,Y  a flight from the whole picture to Z times closer (1 to 1e12)\n"
           "                about the canvas point X,Y, the depth following the zoom\n"
           "  --animate morph:FILE  the model turning point by point into the model of the\n"
           "                document FILE (of the same kind and number of points)\n"
           "  --seconds S   the film's length, 0.1 to 600 (default 5); --fps N its frames a\n"
           "                second, 1 to 60 (default 30); -o NAME.gif, .webm (VP9), .mp4 (H.264)\n"
           "                or .png (APNG); --size up to 8192 each way, even for WebM and MP4\n"
           "  --quiet, -q   no progress line; one is shown while a PNG is written when\n"
           "                standard error is a terminal\n"
           "  --help        this text\n";
}
