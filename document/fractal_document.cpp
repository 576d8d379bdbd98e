/*
 * Turns a window's or an editor's scene into versioned JSON and back. WriteDocument puts in only
 * what the holder has and what differs from the defaults, and picks a version that can hold it.
 * ReadDocument runs a Reader over the bytes, which checks the format, version, holder and kind
 * first, because the meaning of the depth, colours and model depends on them. The first field that
 * fails ends the reading with one message. What is special to a kind, such as its model's layout
 * and its way of counting depth, is left to the object FieldsOf gives for it, in both directions.
 */
#include "document/fractal_document.h"
#include "document/json_numbers.h"
#include "document/model_fields.h"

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

// The first version that can hold a document of the kind.
int VersionFor(const std::string& typeKey) {
    return FieldsOf(FindKindByKey(typeKey)).Version();
}

// The version a document of the kind is written as: the first that can hold its model as this
// program means it, so that documents of the first eight kinds stay readable by earlier
// versions.
int WrittenVersionFor(const std::string& typeKey) {
    return FieldsOf(FindKindByKey(typeKey)).WrittenVersion();
}

// Reads one document and keeps the message of the first failure. Each step returns false once the
// error is set, and its caller passes that on without trying further fields.
struct Reader {
    QString error;

    // Returns false so that a check can set the message and leave in one statement.
    bool Fail(const QString& what) {
        error = what;
        return false;
    }

    bool ReadLine(const QJsonValue& value, Line& line) {
        const QJsonArray numbers = value.toArray();
        if (!value.isArray() || numbers.size() != 4) {
            return Fail(QStringLiteral("\"line\" must be four whole numbers"));
        }
        // The numbers are gathered aside, so a bad third number does not leave the line half
        // changed.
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

    bool ReadView(const QJsonValue& value, FractalDocument& document) {
        // toObject gives an empty object for a value of another type, so the lookups below are
        // harmless and the single check after them refuses it. A missing "depthFollowsZoom" is
        // allowed and means false; one that is not a boolean is refused.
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
        // The view reaches the scene only after passing both the validity check and the zoom
        // limits, which are themselves allowed values.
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
        // A mode that is not a string and a name that is not known both end as an empty optional,
        // so one test below covers the two cases.
        const std::optional<ColourMode> readMode =
            mode.isString() ? ColourModeNamed(mode.toString().toStdString()) : std::nullopt;
        const std::optional<Palette> readPalette =
            palette.isString() ? PaletteNamed(palette.toString().toStdString()) : std::nullopt;
        // #rrggbb: six hexadecimal digits after the mark.
        const QString hex = background.toString();
        bool isHex = hex.size() == 7 && hex.startsWith(QLatin1Char('#'));
        for (qsizetype i = 1; isHex && i < hex.size(); ++i) {
            // toLatin1 gives 0 for a character outside Latin-1, which is no hexadecimal digit and
            // so is refused. The cast matters because isxdigit is undefined for negative values,
            // which a plain char above 127 can be.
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
        // RGB keeps the low byte of each argument, so the shifted values need no masks. For
        // #1a2b3c the second argument is 0x1a2b, of which 0x2b is kept as green.
        read.background =
            RGB(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8), static_cast<int>(rgb));
        read.smooth = smooth.toBool(false);
        document.scene.colours = read;
        return true;
    }

    // Fills the document as it goes, so after a failure it may hold some fields and not others;
    // ReadDocument then drops it. The kind must be read before the depth and the model, which are
    // interpreted through it.
    bool Read(const QByteArray& bytes, FractalDocument& document) {
        QJsonParseError parse{};
        const QJsonDocument json = QJsonDocument::fromJson(bytes, &parse);
        if (parse.error != QJsonParseError::NoError) {
            return Fail(QStringLiteral("it is not a Torvelin document (%1 at byte %2)")
                            .arg(parse.errorString())
                            .arg(parse.offset));
        }
        const QJsonObject root = json.object();
        // An array at the top level is valid JSON but no document; json.object() is then empty,
        // and isObject tells the case apart.
        if (!json.isObject() ||
            root.value(QStringLiteral("format")).toString() != QString::fromLatin1(kFormat)) {
            return Fail(QStringLiteral("it is not a Torvelin document"));
        }
        const std::optional<int> version = WholeNumber(root.value(QStringLiteral("version")));
        if (!version || *version < 1) {
            return Fail(QStringLiteral("its \"version\" is missing or not a whole number"));
        }
        // Checked before the other fields, so that a newer file is reported as newer and not as
        // having a field this reader finds wrong.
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
        // Only a window may go without a kind. An editor's empty key is looked up like any other
        // key.
        const bool blank =
            document.scene.typeKey.empty() && document.holder == FractalDocument::Holder::Window;
        if (!blank && FindKindByKey(document.scene.typeKey) == nullptr) {
            return Fail(QStringLiteral("\"kind\" names no kind: \"%1\"").arg(kind.toString()));
        }
        // The file's version must be one that already knew the kind. A kind needing version 2 is
        // refused in a version 1 file, even though version 1 is itself still read.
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
            // The same number can stand for a different depth in an older file, so the file's
            // version goes along with it. The scene keeps the converted depth, and nothing after
            // this needs to know how the file counted.
            document.scene.depth =
                FieldsOf(FindKindByKey(document.scene.typeKey)).DepthFrom(*version, *depth);
        }
        // A view belongs to a window, as the depth does; an editor's document keeps none.
        const QJsonValue view = root.value(QStringLiteral("view"));
        // A missing view and a null one both leave the scene's default view, while one that is
        // present but malformed refuses the whole file. In an editor's document a view is passed
        // over unchecked.
        if (document.holder == FractalDocument::Holder::Window && !view.isUndefined() &&
            !view.isNull() && !ReadView(view, document)) {
            return false;
        }
        // Colours came with version 2; an older document draws black.
        const QJsonValue colours = root.value(QStringLiteral("colours"));
        // In a version 1 file a "colours" entry is ignored, even a malformed one, rather than
        // refused.
        if (*version >= 2 && document.holder == FractalDocument::Holder::Window &&
            !colours.isUndefined() && !colours.isNull() && !ReadColours(colours, document)) {
            return false;
        }
        const QJsonValue model = root.value(QStringLiteral("model"));
        if (!model.isUndefined() && !model.isNull()) {
            CustomModel read;
            const FractalKind* kindRow = FindKindByKey(document.scene.typeKey);
            // The kind's fields write their message straight into the reader's error, so there is
            // no call to Fail here.
            if (!FieldsOf(kindRow).Read(model, kindRow, read, error)) {
                return false;
            }
            // The model is moved into shared form only after it was read in full, so the scene
            // never holds a partly read one.
            document.scene.model = ShareModel(std::move(read));
        } else if (document.holder == FractalDocument::Holder::Editor) {
            // A window may lack a model, since it can draw its kind without a custom one.
            return Fail(QStringLiteral("an editor's document must have a \"model\""));
        }
        return true;
    }
};

} // namespace

// Builds the JSON that ReadDocument takes back. Entries left out here are those the reader fills
// with defaults, so a change to a default or to a condition below has to be matched on the other
// side.
QByteArray WriteDocument(const FractalDocument& document) {
    QJsonObject root;
    root.insert(QStringLiteral("format"), QString::fromLatin1(kFormat));
    // A window's colours other than black on white need version 2, which holds them.
    const bool coloured = document.holder == FractalDocument::Holder::Window &&
                          document.scene.colours != ColourScheme{};
    // The larger of the two needs wins: a version 1 kind with colours is written as 2, and a
    // version 3 kind stays at 3 with or without them.
    root.insert(QStringLiteral("version"),
                std::max(WrittenVersionFor(document.scene.typeKey), coloured ? 2 : 1));
    if (coloured) {
        const ColourScheme& colours = document.scene.colours;
        // Each name is passed with its length, so no terminating zero is relied on. The background
        // is padded to two digits a channel, as the reader accepts exactly seven characters: a
        // green of 5 is written as 05.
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
        // Written as the scene counts it, without conversion, so the version chosen above must be
        // one whose depth DepthFrom reads back as the same number.
        root.insert(QStringLiteral("depth"), document.scene.depth);
    }
    // The view is also kept when only depthFollowsZoom is set, as that flag is stored inside it
    // and would otherwise be lost for an unzoomed window.
    if (document.holder == FractalDocument::Holder::Window &&
        (!document.scene.view.IsIdentity() || document.scene.depthFollowsZoom)) {
        root.insert(
            QStringLiteral("view"),
            QJsonObject{{QStringLiteral("zoom"), document.scene.view.zoom},
                        {QStringLiteral("x"), document.scene.view.offsetX},
                        {QStringLiteral("y"), document.scene.view.offsetY},
                        {QStringLiteral("depthFollowsZoom"), document.scene.depthFollowsZoom}});
    }
    // An editor's scene must have its model by now, because the reader refuses an editor's
    // document without one.
    if (document.scene.model) {
        root.insert(QStringLiteral("model"),
                    FieldsOf(FindKindByKey(document.scene.typeKey)).Write(*document.scene.model));
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The error pointer is written through without a check, so it must not be null. It is left
// untouched when the bytes are returned, and the bytes are not yet checked to be a document; that
// is for ReadDocument.
std::optional<QByteArray> ReadDocumentFile(const QString& path, QString* error) {
    constexpr qint64 kLargestDocument = 16 * 1024 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    // The size is tested before readAll, so a huge file costs no memory. The limit itself passes:
    // 16777216 bytes are read, one more is refused.
    if (file.size() > kLargestDocument) {
        *error = QStringLiteral("it is larger than any Torvelin document");
        return std::nullopt;
    }
    return file.readAll();
}

DocumentRead ReadDocument(const QByteArray& bytes) {
    Reader reader;
    FractalDocument document;
    // On failure the partly filled document stays behind in this function, and the caller gets
    // only the message.
    if (!reader.Read(bytes, document)) {
        return {std::nullopt, reader.error};
    }
    return {document, {}};
}
