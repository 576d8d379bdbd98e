#include "document/fractal_document.h"
#include "fractals/grid_model.h"
#include "fractals/segment_state.h"

#include "fractals/kinds.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kFormat = "torvelin";

// The names a document gives a line generator's segment states.
struct SegmentName {
    const char* name;
    SegmentState state;
};
constexpr SegmentName kSegmentNames[] = {
    {"cut", {SegmentState::Kind::Cut}},
    {"static", {SegmentState::Kind::Static}},
    {"replaced", {SegmentState::Kind::Replaced}},
    {"replaced flip", {SegmentState::Kind::Replaced, true, false}},
    {"replaced reverse", {SegmentState::Kind::Replaced, false, true}},
    {"replaced flip reverse", {SegmentState::Kind::Replaced, true, true}},
};

QString NameOf(const SegmentState& state) {
    for (const SegmentName& entry : kSegmentNames) {
        if (entry.state == state) {
            return QString::fromLatin1(entry.name);
        }
    }
    return QStringLiteral("cut");
}

// The shape of the model a kind's documents hold; a fixed one for a type key that names none.
ModelShape ShapeOf(const std::string& typeKey) {
    const FractalKind* kind = FindKindByKey(typeKey);
    return kind != nullptr ? kind->modelShape : ModelShape::Fixed;
}

// The version a document of the kind is written as: the first that can hold its model, so that
// documents of the first eight kinds stay readable by earlier versions.
int VersionFor(const std::string& typeKey) {
    return ShapeOf(typeKey) == ModelShape::Fixed ? 1 : 2;
}

QJsonArray PointArray(const ModelPoint& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.w)};
}

// A whole number within int, or nothing.
std::optional<int> WholeNumber(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number) ||
        number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// A finite number that a 32-bit float holds, or nothing.
std::optional<float> Coordinate(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

struct Reader {
    QString error;

    bool Fail(const QString& what) {
        error = what;
        return false;
    }

    bool ReadLine(const QJsonValue& value, Line& line) {
        const QJsonArray numbers = value.toArray();
        if (!value.isArray() || numbers.size() != 4) {
            return Fail(QStringLiteral("\"line\" must be four whole numbers"));
        }
        int read[4] = {};
        for (int i = 0; i < 4; ++i) {
            const std::optional<int> number = WholeNumber(numbers[i]);
            if (!number) {
                return Fail(QStringLiteral("\"line\" must be four whole numbers within 32 bits"));
            }
            read[i] = *number;
        }
        line = {read[0], read[1], read[2], read[3]};
        return true;
    }

    // A grid generator's model: {"grid": {"columns": C, "rows": R, "cells": [R x C of 0 or 1]}},
    // 2 to 9 columns and rows, the cells row by row from the base.
    bool ReadGrid(const QJsonValue& value, CustomModel& model) {
        const QJsonObject grid = value.toObject().value(QStringLiteral("grid")).toObject();
        if (!value.isObject() || !value.toObject().value(QStringLiteral("grid")).isObject()) {
            return Fail(QStringLiteral("a grid generator's \"model\" must have a \"grid\""));
        }
        const std::optional<int> columns = WholeNumber(grid.value(QStringLiteral("columns")));
        const std::optional<int> rows = WholeNumber(grid.value(QStringLiteral("rows")));
        if (!columns || !rows || *columns < kFewestGridCells || *columns > kMostGridCells ||
            *rows < kFewestGridCells || *rows > kMostGridCells) {
            return Fail(QStringLiteral("the grid's \"columns\" and \"rows\" must be whole "
                                       "numbers from %1 to %2")
                            .arg(kFewestGridCells)
                            .arg(kMostGridCells));
        }
        const QJsonValue cells = grid.value(QStringLiteral("cells"));
        if (!cells.isArray() || cells.toArray().size() != *columns * *rows) {
            return Fail(QStringLiteral("the grid's \"cells\" must list its %1 x %2 cells")
                            .arg(*columns)
                            .arg(*rows));
        }
        for (const ModelPoint p : {ModelPoint{0, 0, 1}, {100, 0, 1}, {100, 100, 1}, {0, 100, 1}}) {
            model.points.Add(p);
        }
        model.flags.Add(*columns);
        model.flags.Add(*rows);
        for (const QJsonValue& cell : cells.toArray()) {
            const std::optional<int> kept = WholeNumber(cell);
            if (!kept || (*kept != 0 && *kept != 1)) {
                return Fail(QStringLiteral("every cell of the grid must be 0 (cut) or 1 (kept)"));
            }
            model.flags.Add(*kept);
        }
        return true;
    }

    bool ReadModel(const QJsonValue& value, ModelShape shape, CustomModel& model) {
        if (shape == ModelShape::Grid) {
            return ReadGrid(value, model);
        }
        const QString listName =
            shape == ModelShape::Segments ? QStringLiteral("segments") : QStringLiteral("flags");
        if (!value.isObject()) {
            return Fail(QStringLiteral("\"model\" must be an object with \"points\" and \"%1\"")
                            .arg(listName));
        }
        const QJsonObject object = value.toObject();
        const QJsonValue points = object.value(QStringLiteral("points"));
        const QJsonValue flags = object.value(listName);
        if (!points.isArray() || !flags.isArray()) {
            return Fail(QStringLiteral("\"model\" must have the arrays \"points\" and \"%1\"")
                            .arg(listName));
        }
        if (points.toArray().size() > kMostModelEntries ||
            flags.toArray().size() > kMostModelEntries) {
            return Fail(QStringLiteral("the model has more than %1 points or flags")
                            .arg(kMostModelEntries));
        }
        for (const QJsonValue& point : points.toArray()) {
            const QJsonArray xyw = point.toArray();
            if (!point.isArray() || xyw.size() != 3) {
                return Fail(QStringLiteral("every model point must be [x, y, w]"));
            }
            const auto x = Coordinate(xyw[0]);
            const auto y = Coordinate(xyw[1]);
            const auto w = Coordinate(xyw[2]);
            if (!x || !y || !w) {
                for (const QJsonValue& number : xyw) {
                    if (number.isDouble() && std::isfinite(number.toDouble()) &&
                        !Coordinate(number)) {
                        return Fail(QStringLiteral("a model point's number %1 is larger than a "
                                                   "model holds (at most about 3.4e38)")
                                        .arg(number.toDouble()));
                    }
                }
                return Fail(QStringLiteral("a model point is not three finite numbers"));
            }
            model.points.Add({*x, *y, *w});
        }
        if (shape == ModelShape::Segments) {
            return ReadSegments(flags.toArray(), model);
        }
        for (const QJsonValue& flag : flags.toArray()) {
            const std::optional<int> number = WholeNumber(flag);
            if (!number) {
                return Fail(QStringLiteral("every model flag must be a whole number"));
            }
            model.flags.Add(*number);
        }
        return true;
    }

    // A line generator's segments, each by its state's name.
    bool ReadSegments(const QJsonArray& segments, CustomModel& model) {
        for (const QJsonValue& segment : segments) {
            const QString name = segment.toString();
            const auto known = std::find_if(
                std::begin(kSegmentNames), std::end(kSegmentNames),
                [&name](const SegmentName& entry) { return name == QLatin1String(entry.name); });
            if (!segment.isString() || known == std::end(kSegmentNames)) {
                return Fail(QStringLiteral("every segment must be \"cut\", \"static\", "
                                           "\"replaced\", \"replaced flip\", \"replaced "
                                           "reverse\" or \"replaced flip reverse\""));
            }
            model.flags.Add(known->state.Flag());
        }
        return true;
    }

    // A line generator's model: 1 to 32 segments from (0, 0) to (100, 0), the points between
    // within x -100..200 and y -100..100, every weight 1, one state per segment.
    bool IsLineModel(const CustomModel& model) {
        const int n = model.points.GetSize();
        if (n < 2 || n > kMostLineSegments + 1) {
            return Fail(QStringLiteral("a line generator has 1 to %1 segments, and this model "
                                       "has %2 points")
                            .arg(kMostLineSegments)
                            .arg(n));
        }
        if (!(model.points[0] == ModelPoint{0, 0, 1}) ||
            !(model.points[n - 1] == ModelPoint{100, 0, 1})) {
            return Fail(QStringLiteral("a line generator's first point must be [0, 0, 1] and "
                                       "its last [100, 0, 1]"));
        }
        for (int i = 1; i + 1 < n; ++i) {
            const ModelPoint& p = model.points[i];
            if (!(p.x >= -100 && p.x <= 200 && p.y >= -100 && p.y <= 100 && p.w == 1)) {
                return Fail(QStringLiteral("point %1 of the line generator lies outside x -100 "
                                           "to 200, y -100 to 100, or its weight is not 1")
                                .arg(i));
            }
        }
        if (model.flags.GetSize() != n - 1) {
            return Fail(QStringLiteral("the model has %1 points and %2 segments; a line "
                                       "generator has one segment fewer than points")
                            .arg(n)
                            .arg(model.flags.GetSize()));
        }
        return true;
    }

    // A model of another size than the kind's would draw nothing or only part of the figure.
    bool HasKindsSize(const std::string& typeKey, const CustomModel& model) {
        const FractalKind* kind = FindKindByKey(typeKey);
        if (kind == nullptr) {
            return true; // a blank window's: nothing draws it
        }
        if (kind->modelShape == ModelShape::Segments) {
            return IsLineModel(model);
        }
        if (kind->modelShape == ModelShape::Grid) {
            return true; // ReadGrid has made it whole
        }
        CustomModel defaults;
        kind->loadDefaultModel(defaults);
        if (model.points.GetSize() == defaults.points.GetSize() &&
            model.flags.GetSize() == defaults.flags.GetSize()) {
            return true;
        }
        return Fail(QStringLiteral("the model has %1 points and %2 flags, and a %3 model has %4 "
                                   "and %5")
                        .arg(model.points.GetSize())
                        .arg(model.flags.GetSize())
                        .arg(QString::fromLatin1(kind->treeLabel.data(),
                                                 static_cast<qsizetype>(kind->treeLabel.size())))
                        .arg(defaults.points.GetSize())
                        .arg(defaults.flags.GetSize()));
    }

    bool ReadView(const QJsonValue& value, FractalDocument& document) {
        const QJsonObject object = value.toObject();
        const QJsonValue zoom = object.value(QStringLiteral("zoom"));
        const QJsonValue x = object.value(QStringLiteral("x"));
        const QJsonValue y = object.value(QStringLiteral("y"));
        const QJsonValue follows = object.value(QStringLiteral("depthFollowsZoom"));
        if (!value.isObject() || !zoom.isDouble() || !x.isDouble() || !y.isDouble() ||
            !(follows.isUndefined() || follows.isBool())) {
            return Fail(QStringLiteral("\"view\" must be an object with the numbers \"zoom\", "
                                       "\"x\" and \"y\""));
        }
        const FractalView read{zoom.toDouble(), x.toDouble(), y.toDouble()};
        if (!read.IsValid() || read.zoom < kLeastZoom || read.zoom > kMostZoom) {
            return Fail(QStringLiteral("the view's \"zoom\" must be %1 to %2 and its \"x\" "
                                       "and \"y\" finite")
                            .arg(kLeastZoom)
                            .arg(kMostZoom));
        }
        document.scene.view = read;
        document.scene.depthFollowsZoom = follows.toBool(false);
        return true;
    }

    bool ReadColours(const QJsonValue& value, FractalDocument& document) {
        const QJsonObject object = value.toObject();
        const QJsonValue mode = object.value(QStringLiteral("mode"));
        const QJsonValue palette = object.value(QStringLiteral("palette"));
        const QJsonValue background = object.value(QStringLiteral("background"));
        const QJsonValue smooth = object.value(QStringLiteral("smooth"));
        ColourScheme read;
        const std::optional<ColourMode> readMode =
            mode.isString() ? ColourModeNamed(mode.toString().toStdString()) : std::nullopt;
        const std::optional<Palette> readPalette =
            palette.isString() ? PaletteNamed(palette.toString().toStdString()) : std::nullopt;
        // #rrggbb: six hexadecimal digits after the mark.
        const QString hex = background.toString();
        bool isHex = hex.size() == 7 && hex.startsWith(QLatin1Char('#'));
        for (qsizetype i = 1; isHex && i < hex.size(); ++i) {
            isHex = std::isxdigit(static_cast<unsigned char>(hex[i].toLatin1())) != 0;
        }
        const unsigned rgb = isHex ? hex.mid(1).toUInt(nullptr, 16) : 0u;
        if (!value.isObject() || !readMode || !readPalette || !background.isString() || !isHex ||
            !(smooth.isUndefined() || smooth.isBool())) {
            return Fail(QStringLiteral("\"colours\" must be an object with a \"mode\" (black, "
                                       "level, piece or path), a \"palette\" (viridis, magma, "
                                       "plasma, cividis, greys or rainbow) and a \"background\" "
                                       "as #rrggbb"));
        }
        read.mode = *readMode;
        read.palette = *readPalette;
        read.background =
            RGB(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8), static_cast<int>(rgb));
        read.smooth = smooth.toBool(false);
        document.scene.colours = read;
        return true;
    }

    bool Read(const QByteArray& bytes, FractalDocument& document) {
        QJsonParseError parse{};
        const QJsonDocument json = QJsonDocument::fromJson(bytes, &parse);
        if (parse.error != QJsonParseError::NoError) {
            return Fail(QStringLiteral("it is not a Torvelin document (%1 at byte %2)")
                            .arg(parse.errorString())
                            .arg(parse.offset));
        }
        const QJsonObject root = json.object();
        if (!json.isObject() ||
            root.value(QStringLiteral("format")).toString() != QString::fromLatin1(kFormat)) {
            return Fail(QStringLiteral("it is not a Torvelin document"));
        }
        const std::optional<int> version = WholeNumber(root.value(QStringLiteral("version")));
        if (!version || *version < 1) {
            return Fail(QStringLiteral("its \"version\" is missing or not a whole number"));
        }
        if (*version > kDocumentVersion) {
            return Fail(QStringLiteral("it was written by a newer Torvelin (document version %1; "
                                       "this one reads up to %2)")
                            .arg(*version)
                            .arg(kDocumentVersion));
        }
        const QString holder = root.value(QStringLiteral("holder")).toString();
        if (holder == QStringLiteral("window")) {
            document.holder = FractalDocument::Holder::Window;
        } else if (holder == QStringLiteral("editor")) {
            document.holder = FractalDocument::Holder::Editor;
        } else {
            return Fail(QStringLiteral("\"holder\" must be \"window\" or \"editor\""));
        }
        const QJsonValue kind = root.value(QStringLiteral("kind"));
        if (!kind.isString()) {
            return Fail(QStringLiteral("\"kind\" must be a type key"));
        }
        document.scene.typeKey = kind.toString().toStdString();
        const bool blank =
            document.scene.typeKey.empty() && document.holder == FractalDocument::Holder::Window;
        if (!blank && FindKindByKey(document.scene.typeKey) == nullptr) {
            return Fail(QStringLiteral("\"kind\" names no kind: \"%1\"").arg(kind.toString()));
        }
        if (*version < VersionFor(document.scene.typeKey)) {
            return Fail(QStringLiteral("a document of the kind \"%1\" must be of version %2 or "
                                       "later")
                            .arg(kind.toString())
                            .arg(VersionFor(document.scene.typeKey)));
        }
        if (!ReadLine(root.value(QStringLiteral("line")), document.scene.line)) {
            return false;
        }
        if (document.holder == FractalDocument::Holder::Window) {
            const std::optional<int> depth = WholeNumber(root.value(QStringLiteral("depth")));
            if (!depth || *depth < 0) {
                return Fail(QStringLiteral("\"depth\" must be a whole number from 0"));
            }
            document.scene.depth = *depth;
        }
        // A view belongs to a window, as the depth does; an editor's document keeps none.
        const QJsonValue view = root.value(QStringLiteral("view"));
        if (document.holder == FractalDocument::Holder::Window && !view.isUndefined() &&
            !view.isNull() && !ReadView(view, document)) {
            return false;
        }
        // Colours came with version 2; an older document draws black.
        const QJsonValue colours = root.value(QStringLiteral("colours"));
        if (*version >= 2 && document.holder == FractalDocument::Holder::Window &&
            !colours.isUndefined() && !colours.isNull() && !ReadColours(colours, document)) {
            return false;
        }
        const QJsonValue model = root.value(QStringLiteral("model"));
        if (!model.isUndefined() && !model.isNull()) {
            CustomModel read;
            if (!ReadModel(model, ShapeOf(document.scene.typeKey), read)) {
                return false;
            }
            if (!HasKindsSize(document.scene.typeKey, read)) {
                return false;
            }
            document.scene.model = ShareModel(std::move(read));
        } else if (document.holder == FractalDocument::Holder::Editor) {
            return Fail(QStringLiteral("an editor's document must have a \"model\""));
        }
        return true;
    }
};

} // namespace

QByteArray WriteDocument(const FractalDocument& document) {
    QJsonObject root;
    root.insert(QStringLiteral("format"), QString::fromLatin1(kFormat));
    // A window's colours other than black on white need version 2, which holds them.
    const bool coloured = document.holder == FractalDocument::Holder::Window &&
                          document.scene.colours != ColourScheme{};
    root.insert(QStringLiteral("version"),
                std::max(VersionFor(document.scene.typeKey), coloured ? 2 : 1));
    if (coloured) {
        const ColourScheme& colours = document.scene.colours;
        root.insert(
            QStringLiteral("colours"),
            QJsonObject{
                {QStringLiteral("mode"),
                 QString::fromLatin1(ColourModeName(colours.mode).data(),
                                     static_cast<qsizetype>(ColourModeName(colours.mode).size()))},
                {QStringLiteral("palette"),
                 QString::fromLatin1(PaletteName(colours.palette).data(),
                                     static_cast<qsizetype>(PaletteName(colours.palette).size()))},
                {QStringLiteral("background"),
                 QString::asprintf("#%02x%02x%02x", GetRValue(colours.background),
                                   GetGValue(colours.background), GetBValue(colours.background))},
                {QStringLiteral("smooth"), colours.smooth}});
    }
    root.insert(QStringLiteral("holder"), document.holder == FractalDocument::Holder::Window
                                              ? QStringLiteral("window")
                                              : QStringLiteral("editor"));
    root.insert(QStringLiteral("kind"), QString::fromStdString(document.scene.typeKey));
    const Line& line = document.scene.line;
    root.insert(QStringLiteral("line"), QJsonArray{line.startX, line.startY, line.endX, line.endY});
    if (document.holder == FractalDocument::Holder::Window) {
        root.insert(QStringLiteral("depth"), document.scene.depth);
    }
    if (document.holder == FractalDocument::Holder::Window &&
        (!document.scene.view.IsIdentity() || document.scene.depthFollowsZoom)) {
        root.insert(
            QStringLiteral("view"),
            QJsonObject{{QStringLiteral("zoom"), document.scene.view.zoom},
                        {QStringLiteral("x"), document.scene.view.offsetX},
                        {QStringLiteral("y"), document.scene.view.offsetY},
                        {QStringLiteral("depthFollowsZoom"), document.scene.depthFollowsZoom}});
    }
    if (document.scene.model && ShapeOf(document.scene.typeKey) == ModelShape::Grid) {
        const FlagList& flags = document.scene.model->flags;
        const GridModel grid = GridModel::Of(flags);
        QJsonArray cells;
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                cells.append(GridModel::Kept(flags, grid.columns, column, row) ? 1 : 0);
            }
        }
        root.insert(QStringLiteral("model"),
                    QJsonObject{{QStringLiteral("grid"),
                                 QJsonObject{{QStringLiteral("columns"), grid.columns},
                                             {QStringLiteral("rows"), grid.rows},
                                             {QStringLiteral("cells"), cells}}}});
    } else if (document.scene.model) {
        QJsonArray points;
        for (int i = 0; i < document.scene.model->points.GetSize(); ++i) {
            points.append(PointArray(document.scene.model->points[i]));
        }
        QJsonArray flags;
        const bool segments = ShapeOf(document.scene.typeKey) == ModelShape::Segments;
        for (int i = 0; i < document.scene.model->flags.GetSize(); ++i) {
            const int flag = document.scene.model->flags[i];
            flags.append(segments ? QJsonValue(NameOf(SegmentState::Of(flag))) : QJsonValue(flag));
        }
        root.insert(
            QStringLiteral("model"),
            QJsonObject{{QStringLiteral("points"), points},
                        {segments ? QStringLiteral("segments") : QStringLiteral("flags"), flags}});
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<QByteArray> ReadDocumentFile(const QString& path, QString* error) {
    constexpr qint64 kLargestDocument = 16 * 1024 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    if (file.size() > kLargestDocument) {
        *error = QStringLiteral("it is larger than any Torvelin document");
        return std::nullopt;
    }
    return file.readAll();
}

DocumentRead ReadDocument(const QByteArray& bytes) {
    Reader reader;
    FractalDocument document;
    if (!reader.Read(bytes, document)) {
        return {std::nullopt, reader.error};
    }
    return {document, {}};
}
