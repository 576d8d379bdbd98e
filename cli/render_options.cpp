/*
 * Turns the renderer's command line into a checked RenderOptions or a single error message.
 * ParseRenderOptions runs a Parser, which builds Qt's option list from the kOptions table, lets Qt
 * split the arguments, and hands the options found one by one to Take. The methods behind Take
 * check a value by itself and store it; rules that join several options wait until all are read,
 * since --size or -o may come last. A failing step leaves its message through Fail and ends the
 * reading. LineOf, SceneOf and FormatForPath work on finished options or a bare path and keep no
 * state.
 */
#include "cli/render_options.h"

#include "cli/option_values.h"
#include "document/gallery.h"
#include "fractals/kinds.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// What an option sets.
enum class What {
    Help,
    ListPresets,
    Stats,
    Exact,
    Measure,
    Fade,
    Quiet,
    Smooth,
    Kind,
    Depth,
    Line,
    Size,
    Budget,
    Model,
    Preset,
    Zoom,
    Repeat,
    Colour,
    Background,
    Region,
    Animate,
    Seconds,
    Fps,
    Output
};

// The renderer's options, as QCommandLineParser reads them: the long name, the short one, and
// whether a value follows.
struct OptionRow {
    // Held with its leading dashes, as it is typed, so RowNamed can compare it directly; Parse
    // drops the first two characters before giving the name to Qt, which wants names without
    // dashes.
    std::string_view longName;
    // Empty when the option has no short form; RowNamed and Parse both test for that before using
    // it.
    std::string_view shortName;
    bool takesValue;
    What what;
};

// Each What has one row here and one case in Take, so a new option needs all three, and a line in
// RenderUsage. The order of rows carries no meaning, but Parse uses a row's position as the index
// of its count of values taken.
constexpr OptionRow kOptions[] = {
    {"--help", "-h", false, What::Help},
    {"--list-presets", "", false, What::ListPresets},
    {"--stats", "", false, What::Stats},
    {"--exact", "", false, What::Exact},
    {"--measure", "", false, What::Measure},
    {"--fade", "", false, What::Fade},
    {"--quiet", "-q", false, What::Quiet},
    {"--smooth", "", false, What::Smooth},
    {"--kind", "", true, What::Kind},
    {"--depth", "", true, What::Depth},
    {"--line", "", true, What::Line},
    {"--size", "", true, What::Size},
    {"--budget", "", true, What::Budget},
    {"--model", "", true, What::Model},
    {"--preset", "", true, What::Preset},
    {"--zoom", "", true, What::Zoom},
    {"--repeat", "", true, What::Repeat},
    {"--colour", "", true, What::Colour},
    {"--background", "", true, What::Background},
    {"--region", "", true, What::Region},
    {"--animate", "", true, What::Animate},
    {"--seconds", "", true, What::Seconds},
    {"--fps", "", true, What::Fps},
    {"--output", "-o", true, What::Output},
};

// Lives for one command line: the fields gather what has been read so far, and nothing is reset
// between options, so a later option overwrites what an earlier one of the same name stored.
struct Parser {
    // The film's options as they are read; the options' animation once --animate is given.
    AnimationPlan film;
    // Tells Parse to copy film into options.animation at the end; until then film may hold a frame
    // rate or a length with no animation to go with it.
    bool animated = false;
    bool filmOptions = false; // --seconds, --fps or --fade given
    // The region as typed, kept for the error message of RegionInPicture, which runs long after
    // the value was read.
    std::string regionText;
    // Width in x and height in y, held apart from options.region until they can be checked against
    // the picture's size.
    CPoint regionSize;
    RenderOptions options;
    std::string error;
    bool kindGiven = false;

    // Returns false so that a check can store its message and give up in one statement. Parse
    // stops at the first false, so the message that reaches the caller is that of the first
    // failure.
    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // A type key is tried before a tree label, and whichever matched, the key is what gets stored,
    // because LineOf looks the kind up by key.
    bool Kind(const std::string& value) {
        const FractalKind* kind = FindKindByKey(value);
        if (kind == nullptr) {
            kind = FindKindByLabel(value);
        }
        if (kind == nullptr) {
            return Fail("unknown kind '" + value + "'; valid kinds: " + ValidKinds());
        }
        options.scene.typeKey = std::string(kind->typeKey);
        return true;
    }

    bool Depth(const std::string& value) {
        // The two ways to fail are told apart: text that is no whole number is malformed, while a
        // number too large for the type is reported as out of range, like any depth above the
        // limit.
        const ParsedInt depth = ParseWhole(value);
        if (!depth.value && !depth.outOfRange) {
            return Fail("malformed depth '" + value + "'; expected a whole number");
        }
        // The outOfRange test must come first: the value may be absent then, and the short circuit
        // keeps it from being read. The check above has already dealt with the case where neither
        // is set.
        if (depth.outOfRange || *depth.value < 0 || *depth.value > kMaxRenderDepth) {
            return Fail("depth '" + value + "' is out of range; expected 0 to " +
                        std::to_string(kMaxRenderDepth));
        }
        options.scene.depth = *depth.value;
        options.depthGiven = true;
        return true;
    }

    // The indexing relies on ParseList giving a list only when it holds all four numbers. Setting
    // lineGiven is what makes LineOf prefer this line to the kind's own.
    bool InitialLine(const std::string& value) {
        const auto numbers = ParseList(value, 4, ParseInt);
        if (!numbers) {
            return Fail("malformed line '" + value +
                        "'; expected X1,Y1,X2,Y2 as four whole numbers within 32 bits");
        }
        const std::vector<int>& n = *numbers;
        options.scene.line = Line{n[0], n[1], n[2], n[3]};
        options.lineGiven = true;
        return true;
    }

    // Only the name is checked and kept here; that no --model stands beside it is checked by Parse
    // once all options are read.
    bool Preset(const std::string& value) {
        if (FindGalleryFigure(value) != nullptr) {
            options.preset = value;
            return true;
        }
        return Fail("unknown preset '" + value + "'; the presets are: " + PresetNames(", "));
    }

    bool Zoom(const std::string& value) {
        const auto numbers = ParseList(value, 3, ParseReal);
        if (!numbers) {
            return Fail("malformed zoom '" + value +
                        "'; expected ZOOM,X,Y: the zoom and the canvas point it is about");
        }
        const std::vector<double>& n = *numbers;
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // refused as well.
        if (!(n[0] >= kLeastZoom && n[0] <= kMostZoom)) {
            return Fail("zoom '" + value + "' is out of range; expected 0.001 to 1e13");
        }
        // The zoom starts from a default view, not from the one stored, so a second --zoom
        // replaces the first rather than multiplying it. A zoom within its limits can still give
        // an unusable view through its point, hence the check after it.
        const FractalView view = FractalView{}.ZoomedAbout(n[0], n[1], n[2]);
        if (!view.IsValid()) {
            return Fail("zoom '" + value + "' puts the view out of range");
        }
        options.scene.view = view;
        options.viewGiven = true;
        return true;
    }

    bool Size(const std::string& value) {
        const auto parts = Split(value, 'x');
        // The part count is tested before either part is read, so 620 or 1x2x3 ends as a malformed
        // size without an index past the end.
        const auto w = parts.size() == 2 ? ParseInt(parts[0]) : std::nullopt;
        const auto h = parts.size() == 2 ? ParseInt(parts[1]) : std::nullopt;
        if (!w || !h) {
            return Fail("malformed size '" + value + "'; expected WxH, for example 620x400");
        }
        if (*w < 1 || *h < 1 || *w > kMaxRenderSide || *h > kMaxRenderSide) {
            return Fail("size '" + value + "' is out of range; width and height must be 1 to " +
                        std::to_string(kMaxRenderSide));
        }
        options.width = *w;
        options.height = *h;
        return true;
    }

    // Only the corner goes into options.region now; right and bottom stay 0 until RegionInPicture
    // fills them in, because a --size further along the command line can still change the picture.
    bool Region(const std::string& value) {
        const auto numbers = ParseList(value, 4, ParseInt);
        if (!numbers) {
            return Fail("malformed region '" + value +
                        "'; expected X,Y,W,H in pixels, for example 0,0,2048,2048");
        }
        const std::vector<int>& n = *numbers;
        regionText = value;
        options.region = CRect{n[0], n[1], 0, 0};
        regionSize = {n[2], n[3]};
        return true;
    }

    // The region within the picture, once the picture's size is known.
    bool RegionInPicture() {
        if (!options.region) {
            return true;
        }
        // Widened to long long so that x + w cannot overflow when both are near the top of int.
        const long long x = options.region->left, y = options.region->top;
        const long long w = regionSize.x, h = regionSize.y;
        // The far edges may touch the picture's but not pass them. In a 620x400 picture,
        // 600,0,20,10 gives 600 + 20 = 620 and is accepted, while 600,0,21,10 gives 621 and is
        // refused.
        if (x < 0 || y < 0 || x >= options.width || y >= options.height || w < 1 || h < 1 ||
            x + w > options.width || y + h > options.height) {
            return Fail("region '" + regionText + "' is out of range; within the " +
                        std::to_string(options.width) + "x" + std::to_string(options.height) +
                        " picture X must be 0 to " + std::to_string(options.width - 1) +
                        ", Y 0 to " + std::to_string(options.height - 1) +
                        ", W 1 to the width less X and H 1 to the height less Y");
        }
        // Right and bottom are one past the last pixel, so the width is again right less left.
        options.region->right = static_cast<int>(x + w);
        options.region->bottom = static_cast<int>(y + h);
        return true;
    }

    bool Budget(const std::string& value) {
        long long budget = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), budget);
        // from_chars reads past all the digits of a number too large for long long and reports
        // result_out_of_range, so 99999999999999999999 counts as out of range, while 12x, where it
        // stops at the x, counts as malformed.
        if (value.empty() || end != value.data() + value.size() ||
            (error != std::errc() && error != std::errc::result_out_of_range)) {
            return Fail("malformed budget '" + value + "'; expected a whole number");
        }
        if (error != std::errc() || budget < 1 || budget > kMaxRenderBudget) {
            return Fail("budget '" + value + "' is out of range; expected 1 to " +
                        std::to_string(kMaxRenderBudget));
        }
        options.budget = budget;
        return true;
    }

    // Fills in the part of film that says what moves, leaving its frame rate, length and fade
    // alone, so those options may come before or after this one. The numbers are only read here;
    // FilmIsSound checks their ranges.
    bool Animate(const std::string& value) {
        const std::size_t colon = value.find(':');
        // Without a colon, find gives npos and substr takes the whole text, so the kind is the
        // full value and the rest is empty. With grow:0:5 the kind is grow and the rest 0:5.
        const std::string kind = value.substr(0, colon);
        const std::string rest = colon == std::string::npos ? "" : value.substr(colon + 1);
        AnimationPlan& plan = film;
        if (kind == "grow") {
            const auto parts = Split(rest, ':');
            const auto first = parts.size() == 2 ? ParseInt(parts[0]) : std::nullopt;
            const auto last = parts.size() == 2 ? ParseInt(parts[1]) : std::nullopt;
            if (!first || !last) {
                return Fail("malformed animation '" + value + "'; expected grow:FIRST:LAST");
            }
            plan.kind = AnimationKind::Grow;
            plan.firstDepth = *first;
            plan.lastDepth = *last;
            return true;
        }
        if (kind == "zoom") {
            const auto numbers = ParseList(rest, 3, ParseReal);
            if (!numbers) {
                return Fail("malformed animation '" + value + "'; expected zoom:Z,X,Y");
            }
            const std::vector<double>& n = *numbers;
            plan.kind = AnimationKind::Flight;
            plan.zoom = n[0];
            plan.zoomX = n[1];
            plan.zoomY = n[2];
            return true;
        }
        // The rest is cut at the first colon only, so a file name that itself holds colons arrives
        // whole. The path is kept in options, as the plan has only the kind of movement.
        if (kind == "morph" && !rest.empty()) {
            plan.kind = AnimationKind::Morph;
            options.morphPath = rest;
            return true;
        }
        return Fail("malformed animation '" + value +
                    "'; expected grow:FIRST:LAST, zoom:Z,X,Y or morph:FILE");
    }

    // Checks only that the value is a number; its range is left to FilmIsSound, which first
    // reports a missing --animate.
    bool Seconds(const std::string& value) {
        const std::optional<double> seconds = ParseReal(value);
        if (!seconds) {
            return Fail("malformed length '" + value + "'; expected seconds, for example 7.5");
        }
        film.seconds = *seconds;
        return true;
    }

    bool Fps(const std::string& value) {
        const std::optional<int> fps = ParseInt(value);
        if (!fps) {
            return Fail("malformed frame rate '" + value + "'; expected a whole number");
        }
        film.fps = *fps;
        return true;
    }

    // The film's numbers, once all options are read.
    bool FilmIsSound() {
        // No value when there is no output path or its ending is unknown; comparing an empty
        // optional with a format is simply false, so the tests below need no separate check for
        // it.
        const std::optional<OutputFormat> format = FormatForPath(options.outputPath);
        const bool filmEnding = format == OutputFormat::Gif || format == OutputFormat::WebM ||
                                format == OutputFormat::Mp4;
        // Without an animation this method only makes sure nothing asked for one: -o a.gif fails
        // by its ending, and -o a.png --fade by its option. The ranges below are then not looked
        // at.
        if (!options.animation) {
            if (filmEnding || filmOptions) {
                return Fail("a film needs --animate grow:FIRST:LAST, zoom:Z,X,Y or morph:FILE");
            }
            return true;
        }
        const AnimationPlan& plan = *options.animation;
        // A .png is not counted as a film ending, since it also names a plain picture; with
        // --animate it is let through here and means an animated PNG.
        if (!filmEnding && format != OutputFormat::Png) {
            return Fail("--animate writes a film; give -o FILE.gif, .webm, .mp4 or .png (APNG)");
        }
        if (options.region) {
            return Fail("--region draws a tile of a picture, not of a film");
        }
        if (!(plan.fps >= kLeastFps && plan.fps <= kMostFps)) {
            return Fail("frame rate is out of range; expected " + std::to_string(kLeastFps) +
                        " to " + std::to_string(kMostFps));
        }
        if (!(plan.seconds >= kLeastAnimationSeconds && plan.seconds <= kMostAnimationSeconds)) {
            return Fail("length is out of range; expected 0.1 to 600 seconds");
        }
        // The two levels are checked separately and not against each other, so grow:5:0 passes.
        if (plan.kind == AnimationKind::Grow &&
            (plan.firstDepth < 0 || plan.firstDepth > kMaxRenderDepth || plan.lastDepth < 0 ||
             plan.lastDepth > kMaxRenderDepth)) {
            return Fail("growth levels are out of range; expected 0 to " +
                        std::to_string(kMaxRenderDepth));
        }
        if (plan.kind == AnimationKind::Flight &&
            !(plan.zoom >= 1.0 && plan.zoom <= kMostFlightZoom)) {
            return Fail("flight zoom is out of range; expected 1 to 1e12");
        }
        if (options.width > kMaxRenderFilmSide || options.height > kMaxRenderFilmSide ||
            options.width < 2 || options.height < 2) {
            return Fail("a film's size must be 2 to " + std::to_string(kMaxRenderFilmSide) +
                        " pixels each way");
        }
        // Applies to these two formats alone: 621x400 is refused for .mp4 but accepted for .gif.
        if ((format == OutputFormat::WebM || format == OutputFormat::Mp4) &&
            (options.width % 2 != 0 || options.height % 2 != 0)) {
            return Fail("WebM and MP4 films take even widths and heights; give --size WxH of "
                        "even numbers");
        }
        return true;
    }

    bool Repeat(const std::string& value) {
        const auto count = ParseInt(value);
        if (!count) {
            return Fail("malformed repeat count '" + value + "'; expected a whole number");
        }
        if (*count < 1 || *count > kMaxRenderRepeat) {
            return Fail("repeat count '" + value + "' is out of range; expected 1 to " +
                        std::to_string(kMaxRenderRepeat));
        }
        options.repeat = *count;
        return true;
    }

    bool Colour(const std::string& value) {
        const std::size_t colon = value.find(':');
        // The mode ends at the first colon, if there is one: path:magma gives the mode path and
        // the palette magma. A bare level sets the mode and leaves the palette as it was, be it
        // the default or one from an earlier --colour.
        const std::string modeName = value.substr(0, colon);
        const std::optional<ColourMode> mode = ColourModeNamed(modeName);
        if (!mode) {
            return Fail("unknown colour mode '" + modeName +
                        "'; expected black, level, piece or path, with :PALETTE after it");
        }
        options.scene.colours.mode = *mode;
        if (colon != std::string::npos) {
            const std::string paletteName = value.substr(colon + 1);
            const std::optional<Palette> palette = PaletteNamed(paletteName);
            if (!palette) {
                std::string names;
                // Builds the list from kPalettes, so a palette added there shows up in this
                // message by itself.
                for (const Palette p : kPalettes) {
                    names += (names.empty() ? "" : ", ") + std::string(PaletteName(p));
                }
                return Fail("unknown palette '" + paletteName + "'; expected one of: " + names);
            }
            options.scene.colours.palette = *palette;
        }
        options.colourGiven = true;
        return true;
    }

    bool Background(const std::string& value) {
        std::string digits = value;
        // One leading # is dropped, so #ff8000 and ff8000 mean the same; the message still quotes
        // the value as typed.
        if (!digits.empty() && digits[0] == '#') {
            digits.erase(0, 1);
        }
        unsigned rgb = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
        // The length is checked as well as the parse, because fff is a good hexadecimal number but
        // not six digits. 12345g has the length, but the parse stops at the g.
        if (digits.size() != 6 || end != digits.data() + digits.size() || error != std::errc()) {
            return Fail("malformed background '" + value +
                        "'; expected RRGGBB, six hexadecimal digits, for example ffffff");
        }
        // For ff8000 the three arguments are 0xff, 0xff80 and 0xff8000: the upper digits are not
        // masked off here, so the colour depends on RGB keeping the low byte of each.
        options.scene.colours.background =
            RGB(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8), static_cast<int>(rgb));
        options.backgroundGiven = true;
        return true;
    }

    // Refuses an unknown ending while reading, so the later checks need only tell a known format
    // from no path at all. The format itself is not stored; it is worked out from the path again
    // where needed.
    bool Output(const std::string& value) {
        if (!FormatForPath(value)) {
            return Fail("unknown file ending in '" + value +
                        "'; accepted: .png, .svg, .pdf, .torvelin, and with --animate .gif, .webm, "
                        ".mp4 or .png");
        }
        options.outputPath = value;
        return true;
    }

    // The option of a name as typed (--kind, -o), or nullptr.
    static const OptionRow* RowNamed(std::string_view typed) {
        for (const OptionRow& row : kOptions) {
            // The test for an empty short name matters: without it an empty argument would equal
            // the first row that has none and be taken for --list-presets.
            if (typed == row.longName || (!row.shortName.empty() && typed == row.shortName)) {
                return &row;
            }
        }
        return nullptr;
    }

    // Why the arguments cannot be read, as the first argument that cannot be says; the help
    // asked for before it is given instead.
    bool FailAtFirstBadArgument(const std::vector<std::string>& args) {
        // Walks the arguments as typed, since Qt's parse has already failed or left words over.
        // Values are skipped, not checked, so --depth abc foo complains of foo.
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string name = args[i];
            bool valueGiven = false;
            // Only a name with two dashes is split at the equals sign, so --size=10x10 becomes
            // --size with its value given.
            if (const std::size_t eq = name.find('=');
                name.rfind("--", 0) == 0 && eq != name.npos) {
                name = name.substr(0, eq);
                valueGiven = true;
            }
            const OptionRow* row = RowNamed(name);
            if (row == nullptr) {
                return Fail("unknown option '" + args[i] + "'; see --help");
            }
            if (!row->takesValue && valueGiven) {
                return Fail("option " + name + " takes no value; see --help");
            }
            if (row->what == What::Help || row->what == What::ListPresets) {
                // Take returns true for these two, so Parse succeeds with only that one flag set,
                // whatever stands further along.
                return Take(*row, {});
            }
            if (row->takesValue && !valueGiven) {
                if (i + 1 >= args.size()) {
                    return Fail("option " + name + " needs a value; see --help");
                }
                // Steps over the value, so one that starts with a dash, as in --line -5,0,10,0, is
                // not mistaken for an option.
                ++i;
            }
        }
        // Reached when this walk finds nothing to object to although Qt did.
        return Fail("the options cannot be read; see --help");
    }

    // Takes one option with its value (empty for a switch).
    bool Take(const OptionRow& row, const std::string& value) {
        switch (row.what) {
        case What::Help:
            options.help = true;
            return true;
        case What::ListPresets:
            options.listPresets = true;
            return true;
        case What::Stats:
            options.stats = true;
            return true;
        case What::Exact:
            options.exact = true;
            return true;
        case What::Measure:
            options.measure = true;
            return true;
        case What::Fade:
            film.crossFade = true;
            filmOptions = true;
            return true;
        case What::Quiet:
            options.quiet = true;
            return true;
        case What::Smooth:
            options.scene.colours.smooth = true;
            options.smoothGiven = true;
            return true;
        case What::Kind:
            // The result is remembered, so Parse can tell a kind that was asked for from the
            // scene's default.
            kindGiven = Kind(value);
            return kindGiven;
        case What::Depth:
            return Depth(value);
        case What::Line:
            return InitialLine(value);
        case What::Size:
            return Size(value);
        case What::Budget:
            return Budget(value);
        case What::Model:
            options.modelPath = value;
            return true;
        case What::Preset:
            return Preset(value);
        case What::Zoom:
            return Zoom(value);
        case What::Repeat:
            return Repeat(value);
        case What::Colour:
            return Colour(value);
        case What::Background:
            return Background(value);
        case What::Region:
            return Region(value);
        case What::Animate:
            animated = Animate(value);
            return animated;
        case What::Seconds:
            filmOptions = true;
            return Seconds(value);
        case What::Fps:
            filmOptions = true;
            return Fps(value);
        case What::Output:
            return Output(value);
        }
        // Every enumerator returns above; this ends the function for a value that is none of them.
        return false;
    }

    bool Parse(const std::vector<std::string>& args) {
        QCommandLineParser parser;
        for (const OptionRow& row : kOptions) {
            QStringList names{QString::fromLatin1(row.longName.substr(2))};
            if (!row.shortName.empty()) {
                names.prepend(QString::fromLatin1(row.shortName.substr(1)));
            }
            QCommandLineOption option(names);
            if (row.takesValue) {
                option.setValueName(QStringLiteral("VALUE"));
            }
            parser.addOption(option);
        }
        // Qt takes the first entry for the program's name and skips it, so one is put before the
        // real arguments.
        QStringList arguments{QStringLiteral("torvelin-render")};
        for (const std::string& arg : args) {
            arguments << QString::fromLocal8Bit(arg);
        }
        if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
            return FailAtFirstBadArgument(args);
        }
        // The options in the order given, each value of one given more than once in its turn.
        std::vector<int> taken(std::size(kOptions), 0);
        for (const QString& found : parser.optionNames()) {
            // Qt reports names without dashes, and a name of one character is a short one: o
            // becomes -o and output becomes --output, as RowNamed expects.
            const std::string typed = (found.size() == 1 ? "-" : "--") + found.toStdString();
            const OptionRow* row = RowNamed(typed);
            if (row == nullptr) {
                return Fail("unknown option '" + typed + "'; see --help");
            }
            std::string value;
            if (row->takesValue) {
                const QStringList values = parser.values(found);
                // Counted by row and not by name, because Qt's values cover both spellings. With
                // -o a.png --output b.svg the list is a.png, b.svg; the first turn takes entry 0,
                // the second entry 1, and b.svg stands.
                int& next = taken[static_cast<std::size_t>(row - kOptions)];
                value = next < values.size() ? values[next].toLocal8Bit().toStdString() : "";
                ++next;
            }
            if (!Take(*row, value)) {
                return false;
            }
            // Leaves at once, skipping later options and the joint checks, so --help works without
            // a kind. A bad value before it has already failed.
            if (options.help || options.listPresets) {
                return true;
            }
        }
        if (!options.modelPath.empty() && !options.preset.empty()) {
            return Fail("give --model FILE or --preset NAME, not both");
        }
        if (!kindGiven && options.modelPath.empty() && options.preset.empty()) {
            return Fail("no kind given; use --kind KIND with one of: " + ValidKinds() +
                        ", --model FILE or --preset NAME");
        }
        if (options.outputPath.empty() && !options.stats && !options.measure) {
            return Fail("nothing to do; give -o FILE (.png, .svg, .pdf or .torvelin), --stats or "
                        "--measure");
        }
        // A count of 1 is the default and passes in any company.
        if (options.repeat > 1 && (!options.stats || !options.outputPath.empty())) {
            return Fail("--repeat times the drawing alone; give it with --stats and without -o");
        }
        // With no output path FormatForPath gives no value, which also differs from Png, so a
        // region with --stats alone is refused too.
        if (options.region && FormatForPath(options.outputPath) != OutputFormat::Png) {
            return Fail("--region draws a tile of a PNG picture; give it with -o FILE.png");
        }
        if (FormatForPath(options.outputPath) == OutputFormat::Pdf &&
            (options.width > kMaxRenderPdfSide || options.height > kMaxRenderPdfSide)) {
            return Fail("a PDF's page is at most " + std::to_string(kMaxRenderPdfSide) +
                        " points each way; give a smaller --size, or write a .png or .svg");
        }
        // Copied only now, so that --fps or --seconds after --animate still counts.
        if (animated) {
            options.animation = film;
        }
        // Both need the final size and path, and FilmIsSound also needs options.animation, set
        // just above. The first to fail keeps its message, as the second is then not run.
        return RegionInPicture() && FilmIsSound();
    }
};

} // namespace

// Gives either options or an error, never both. After --help or --list-presets the options have
// skipped the joint checks, so a caller should look at those two flags before using the rest.
ParsedOptions ParseRenderOptions(const std::vector<std::string>& args) {
    Parser parser;
    if (parser.Parse(args)) {
        return {parser.options, {}};
    }
    return {std::nullopt, parser.error};
}

Line LineOf(const RenderOptions& options) {
    if (options.lineGiven) {
        return options.scene.line;
    }
    // A key that matches no kind gives a default Line rather than a failure.
    const FractalKind* kind = FindKindByKey(options.scene.typeKey);
    return kind != nullptr ? kind->canvasLine : Line{};
}

// Works on a copy, so the options keep the line they had.
FractalScene SceneOf(const RenderOptions& options) {
    FractalScene scene = options.scene;
    scene.line = LineOf(options);
    return scene;
}

std::optional<OutputFormat> FormatForPath(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: in out.d/figure the dot is at 3 and the
    // slash at 5, so there is no ending.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::nullopt;
    }
    // Lowered first, so figure.PNG matches the .png row; only the last ending counts, so a.svg.png
    // is a PNG.
    const std::string ending = Lower(path.substr(dot));
    // A .png is a picture, or with --animate an APNG film: the picture's row is taken.
    for (const FileFormatRow& row : kFileFormats) {
        if (ending != row.ending) {
            continue;
        }
        switch (row.format) {
        case FileFormat::Png:
            return OutputFormat::Png;
        case FileFormat::Svg:
            return OutputFormat::Svg;
        case FileFormat::Pdf:
            return OutputFormat::Pdf;
        case FileFormat::Document:
            return OutputFormat::Document;
        case FileFormat::Gif:
            return OutputFormat::Gif;
        case FileFormat::WebM:
            return OutputFormat::WebM;
        case FileFormat::Mp4:
            return OutputFormat::Mp4;
        case FileFormat::Apng:
            return OutputFormat::Png;
        }
    }
    return std::nullopt;
}
