/*
 * Checks saved documents from both sides: what WriteDocument puts out must come back equal through
 * ReadDocument, and malformed bytes must give no document and an error that names the trouble. The
 * round trips build a FractalDocument in memory, write it to JSON bytes, look for telling text in
 * them and read them again. Some tests then edit the version number in those bytes to see how the
 * same content is read as an older file. The refusals are a table of small JSON texts, put
 * together by helpers that supply a valid beginning, so that a case spells out little more than
 * its own fault.
 */
#include "document/fractal_document.h"

#include "fractals/line_generator.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// The values are picked to be awkward to store: a writer that rounds, clips or prints too few
// digits changes at least one of them, and the equality checks then fail.
FractalDocument Example() {
    FractalDocument document;
    document.scene.typeKey = "Fract8";
    // The lowest int is spelled as a subtraction because 2147483648 by itself does not fit an int.
    // Both ends of the 32-bit range must be accepted, while the LineBeyond32Bits case shows 1e12
    // refused.
    document.scene.line = {-7, 12, 2147483647, -2147483647 - 1};
    document.scene.depth = 40;
    CustomModel model;
    model.points.Add({0.0f, 0.0f, 1.0f});
    // Neither 33.33 nor 28.87 has an exact binary form, so the file must carry enough digits for
    // the very same float to be read back; nine significant digits are enough for any float.
    model.points.Add({33.33f, 28.87f, 1.0f});
    // A float ends near 3.403e38, so -3.4e38 is just inside and must be kept, where
    // PointBeyondFloat's 1e39 is refused.
    model.points.Add({1.0e30f, -3.4e38f, 0.5f});
    model.points.Add({-1.5e-30f, 7.0f, 2.0f});
    model.points.Add({100.0f, 0.0f, 1.0f}); // the Koch curve's five points and four flags
    model.flags.Add(1);
    model.flags.Add(0);
    // Flags are whole numbers here, not on/off values: -3 and 2 must come back as they are, not
    // folded into 0 or 1.
    model.flags.Add(-3);
    model.flags.Add(2);
    document.scene.model = ShareModel(model);
    // The order is zoom, x, y. A third of 1e15 does not end in binary or in decimal, so it returns
    // unchanged only if doubles are written with up to 17 significant digits. The zoom stays below
    // the 1e14 that ViewZoomPastTheDeepest has refused.
    document.scene.view = {123456.789, -1.0e15 / 3.0, 0.1};
    document.scene.depthFollowsZoom = true;
    return document;
}

// One row of the table of refusals: the input and a piece of the message expected for it.
struct BadFile {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Made from a string literal, which is copied up to its first zero byte; a case with a zero
    // byte inside would have to give its length.
    QByteArray bytes;
    const char* says; // a phrase the message must contain
};

// Needs no set-up of its own; it exists to hand one BadFile at a time to the TEST_P below.
class BadFiles : public ::testing::TestWithParam<BadFile> {};

// A version-2 window of the grid generator with the model's fields given.
QByteArray Grid(const char* model) {
    // The caller gives what goes between the model's braces, without the braces: the text added at
    // the end closes first the model and then the document. Starting from a QByteArray makes +
    // join text, which two plain literals cannot do.
    return QByteArray(
               R"({"format": "torvelin", "version": 2, "holder": "window", "kind": "Fract14",)"
               R"( "line": [0, 0, 500, 0], "depth": 3, "model": {)") +
           model + "}}";
}

// A version-2 window of the line generator with the fields given.
QByteArray V2(const char* model) {
    // Unlike Grid, this leaves the model's name and braces to the caller. The opening text ends in
    // a comma, so at least one field must follow or the result is not JSON.
    return QByteArray(
               R"({"format": "torvelin", "version": 2, "holder": "window", "kind": "Fract13",)"
               R"( "line": [0, 0, 500, 0], "depth": 3, )") +
           model + "}";
}

// A version-2 window of the triangle with the colours given.
QByteArray Coloured(const char* colours) {
    // The argument is a whole JSON value, not a list of fields, so ColoursNotAnObject can pass a
    // quoted string where an object belongs.
    return QByteArray(
               R"({"format": "torvelin", "version": 2, "holder": "window", "kind": "Fract2",)"
               R"( "line": [0, 0, 500, 0], "depth": 3, "colours": )") +
           colours + "}";
}

// Version 1 counterpart of V2 that fixes nothing but format and version, so a case can get the
// holder or the kind wrong too. The argument is one or more fields without outer braces and
// without a comma at the end.
QByteArray With(const char* rest) {
    return QByteArray(R"({"format": "torvelin", "version": 1, )") + rest + "}";
}

} // namespace

TEST(Document, WritesAndReadsBackEveryFieldExactly) {
    // Both holders are tried because they keep different fields: what is written for a window is
    // partly dropped for an editor.
    for (const auto holder : {FractalDocument::Holder::Window, FractalDocument::Holder::Editor}) {
        FractalDocument document = Example();
        document.holder = holder;
        if (holder == FractalDocument::Holder::Editor) {
            // The comparison covers the whole scene, so these fields must be set to what the
            // reader gives when the file has none; for the depth that is 2, not Example's 40.
            document.scene.depth = 2; // an editor keeps no depth and no view
            document.scene.view = {};
            document.scene.depthFollowsZoom = false;
        }
        const DocumentRead read = ReadDocument(WriteDocument(document));
        // ASSERT leaves the test on failure, which keeps the next line from dereferencing an empty
        // optional.
        ASSERT_TRUE(read.document.has_value()) << read.error.toStdString();
        EXPECT_EQ(*read.document, document);
    }
    FractalDocument plain = Example();
    plain.scene.model.reset();
    plain.scene.view = {};
    plain.scene.depthFollowsZoom = false;
    // Compares the optional itself with the document: an empty one is unequal to any document, so
    // a failed read fails here without being dereferenced.
    EXPECT_EQ(ReadDocument(WriteDocument(plain)).document, plain);
    // The window's own view is left out, so earlier versions read the file as before.
    EXPECT_FALSE(WriteDocument(plain).contains("\"view\""));
}

TEST_P(BadFiles, AreRefusedWithAMessageThatSaysWhy) {
    // The phrase is looked for anywhere in the message, so the wording around it can change
    // without touching the table.
    const DocumentRead read = ReadDocument(GetParam().bytes);
    EXPECT_FALSE(read.document.has_value());
    EXPECT_TRUE(read.error.contains(QLatin1String(GetParam().says))) << read.error.toStdString();
}

// Some cases stop short of a full document, so they also pin down the order of the reader's
// checks. ShortLine has no depth, yet the message must name the line; GridTooManyColumns lists no
// cells, yet the message must give the range of 2 to 9. Moving a check in the reader can therefore
// change which message such a case gets.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFiles,
    ::testing::Values(
        BadFile{"NotJson", "GIF89a\x01\x02", "not a Torvelin document"},
        BadFile{"Truncated", R"({"format": "torvelin", "version": 1, "holder": "win)",
                "not a Torvelin document"},
        BadFile{"OtherJson", R"({"name": "something else"})", "not a Torvelin document"},
        BadFile{"JsonArray", "[1, 2, 3]", "not a Torvelin document"},
        BadFile{"FutureVersion",
                R"({"format": "torvelin", "version": 7, "holder": "window", "kind": "Fract2",
                    "line": [0, 0, 500, 0], "depth": 2})",
                "newer Torvelin"},
        BadFile{"VersionAsText", R"({"format": "torvelin", "version": "1"})", "\"version\""},
        BadFile{"UnknownHolder", With(R"("holder": "printer", "kind": "Fract2")"), "\"holder\""},
        BadFile{"UnknownKind",
                With(R"("holder": "window", "kind": "Fract3", "line": [0,0,1,0], "depth": 1)"),
                "names no kind"},
        BadFile{"KindAsNumber", With(R"("holder": "window", "kind": 2)"), "\"kind\""},
        BadFile{"ShortLine", With(R"("holder": "window", "kind": "Fract2", "line": [0, 0, 500])"),
                "\"line\""},
        BadFile{"LineBeyond32Bits",
                With(R"("holder": "window", "kind": "Fract2", "line": [0, 0, 1e12, 0])"),
                "\"line\""},
        BadFile{"FractionalLine",
                With(R"("holder": "window", "kind": "Fract2", "line": [0, 0.5, 1, 0])"),
                "\"line\""},
        BadFile{"NegativeDepth",
                With(R"("holder": "window", "kind": "Fract2", "line": [0,0,1,0], "depth": -1)"),
                "\"depth\""},
        BadFile{"EditorWithoutModel",
                With(R"("holder": "editor", "kind": "Fract2", "line": [0, 0, 1, 0])"), "\"model\""},
        BadFile{"PointNotThreeNumbers",
                With(R"("holder": "window", "kind": "Fract2", "line": [0,0,1,0], "depth": 1,
                        "model": {"points": [[0, 0]], "flags": []})"),
                "[x, y, w]"},
        BadFile{"PointBeyondFloat",
                With(R"("holder": "window", "kind": "Fract2", "line": [0,0,1,0], "depth": 1,
                        "model": {"points": [[1e39, 0, 1]], "flags": []})"),
                "larger than a model holds"},
        BadFile{"WeightFiniteButHuge",
                With(R"("holder": "window", "kind": "Fract2", "line": [0,0,1,0], "depth": 1,
                        "model": {"points": [[0, 0, 1e300]], "flags": []})"),
                "1e+300 is larger than a model holds"},
        BadFile{"TooFewPoints", With(R"("holder": "editor", "kind": "Fract2", "line": [0,0,1,0],
                        "model": {"points": [[0, 0, 1], [100, 0, 1]], "flags": [1, 1, 1]})"),
                "the model has 2 points and 3 flags, and a Sierpinski(Odjsecanje) model has"},
        BadFile{"TooManyFlags",
                With(R"("holder": "window", "kind": "Fract8", "line": [0,0,1,0], "depth": 1,
                        "model": {"points": [[0,0,1], [33,0,1], [50,28,1], [66,0,1], [100,0,1]],
                                  "flags": [1, 1, 1, 1, 1, 1]})"),
                "6 flags"},
        BadFile{"ViewNotAnObject",
                With(R"("holder": "window", "kind": "Fract2", "line": [0,0,1,0], "depth": 1,
                        "view": [2, 0, 0])"),
                "\"view\""},
        BadFile{"ViewZoomAsText",
                With(R"("holder": "window", "kind": "Fract2", "line": [0,0,1,0], "depth": 1,
                        "view": {"zoom": "2", "x": 0, "y": 0})"),
                "\"view\""},
        BadFile{"ViewZoomZero",
                With(R"("holder": "window", "kind": "Fract2", "line": [0,0,1,0], "depth": 1,
                        "view": {"zoom": 0, "x": 0, "y": 0})"),
                "\"zoom\""},
        BadFile{"ViewZoomPastTheDeepest",
                With(R"("holder": "window", "kind": "Fract2", "line": [0,0,1,0], "depth": 1,
                        "view": {"zoom": 1e14, "x": 0, "y": 0})"),
                "\"zoom\""},
        BadFile{"ViewFollowsAsNumber",
                With(R"("holder": "window", "kind": "Fract2", "line": [0,0,1,0], "depth": 1,
                        "view": {"zoom": 2, "x": 0, "y": 0, "depthFollowsZoom": 1})"),
                "\"view\""},
        BadFile{"LineGeneratorInVersion1",
                With(R"("holder": "window", "kind": "Fract13", "line": [0,0,1,0], "depth": 1)"),
                "version 2"},
        BadFile{"LineGeneratorWithFlags",
                V2(R"("model": {"points": [[0,0,1], [100,0,1]], "flags": [1]})"), "\"segments\""},
        BadFile{"LineGeneratorUnknownState",
                V2(R"("model": {"points": [[0,0,1], [100,0,1]], "segments": ["flipped"]})"),
                "every segment must be"},
        BadFile{"LineGeneratorStateAsNumber",
                V2(R"("model": {"points": [[0,0,1], [100,0,1]], "segments": [1]})"),
                "every segment must be"},
        BadFile{"LineGeneratorOnePoint", V2(R"("model": {"points": [[0,0,1]], "segments": []})"),
                "1 to 32 segments"},
        BadFile{"LineGeneratorBaseMoved",
                V2(R"("model": {"points": [[0,0,1], [90,0,1]], "segments": ["replaced"]})"),
                "its last [100, 0, 1]"},
        BadFile{"LineGeneratorPointOutside",
                V2(R"("model": {"points": [[0,0,1], [50,101,1], [100,0,1]],
                                "segments": ["replaced", "replaced"]})"),
                "point 1 of the line generator"},
        BadFile{"LineGeneratorWeight", V2(R"("model": {"points": [[0,0,1], [50,50,2], [100,0,1]],
                                "segments": ["replaced", "replaced"]})"),
                "weight is not 1"},
        BadFile{"LineGeneratorSegmentMissing",
                V2(R"("model": {"points": [[0,0,1], [50,50,1], [100,0,1]],
                                "segments": ["replaced"]})"),
                "3 points and 1 segments"},
        BadFile{"GridInVersion1",
                With(R"("holder": "window", "kind": "Fract14", "line": [0,0,1,0], "depth": 1)"),
                "version 2"},
        BadFile{"GridWithoutGrid", Grid(R"("points": [[0,0,1]], "flags": [3, 3])"), "\"grid\""},
        BadFile{"GridTooManyColumns", Grid(R"("grid": {"columns": 10, "rows": 3, "cells": []})"),
                "from 2 to 9"},
        BadFile{"GridOneRow", Grid(R"("grid": {"columns": 3, "rows": 1, "cells": [1, 1, 1]})"),
                "from 2 to 9"},
        BadFile{"GridCellsShort", Grid(R"("grid": {"columns": 2, "rows": 2, "cells": [1, 1, 1]})"),
                "its 2 x 2 cells"},
        BadFile{"GridCellNotABit",
                Grid(R"("grid": {"columns": 2, "rows": 2, "cells": [1, 1, 1, 2]})"),
                "0 (cut) or 1 (kept)"},
        BadFile{"ColourModeUnknown",
                Coloured(R"({"mode": "rainbow", "palette": "viridis", "background": "#ffffff"})"),
                "\"colours\" must be"},
        BadFile{"PaletteUnknown",
                Coloured(R"({"mode": "path", "palette": "jet", "background": "#ffffff"})"),
                "viridis, magma"},
        BadFile{"BackgroundShort",
                Coloured(R"({"mode": "path", "palette": "magma", "background": "#fff"})"),
                "#rrggbb"},
        BadFile{"BackgroundNotHex",
                Coloured(R"({"mode": "path", "palette": "magma", "background": "#ffffzz"})"),
                "#rrggbb"},
        BadFile{"ColoursNotAnObject", Coloured(R"("path")"), "\"colours\" must be"},
        BadFile{"FlagAsText",
                With(R"("holder": "window", "kind": "Fract2", "line": [0,0,1,0], "depth": 1,
                        "model": {"points": [], "flags": ["keep"]})"),
                "flag"}),
    [](const auto& info) { return std::string(info.param.name); });

// A model of more points than any kind uses is refused before it is built.
TEST(Document, HugeModelsAreRefused) {
    // Starts with one point and adds kMostModelEntries more, which makes exactly one too many: the
    // smallest model the limit has to stop.
    QByteArray points = "[0, 0, 1]";
    for (int i = 0; i < kMostModelEntries; ++i) {
        points += ", [0, 0, 1]";
    }
    const QByteArray bytes = R"({"format": "torvelin", "version": 1, "holder": "window",)"
                             R"( "kind": "Fract2", "line": [0,0,1,0], "depth": 1,)"
                             R"( "model": {"points": [)" +
                             points + R"(], "flags": []}})";
    const DocumentRead read = ReadDocument(bytes);
    EXPECT_FALSE(read.document.has_value());
    // The wording matters as much as the refusal, since the empty flags could be a reason to
    // refuse this model as well.
    EXPECT_TRUE(read.error.contains(QStringLiteral("more than"))) << read.error.toStdString();
}

// A line generator's model goes to version 2 with every segment's state by name and comes back
// the same; the first eight kinds are still written as version 1.
TEST(Document, LineGeneratorsRoundTripAsVersion2) {
    CustomModel model;
    // Seven points make six segments. The first and last are the fixed ends, 0, 0 and 100, 0, and
    // the second and third reach y = -100 and y = 100, which must be accepted:
    // LineGeneratorPointOutside is refused at 101.
    const ModelPoint points[] = {{0, 0, 1},   {20, 30, 1},    {-100, -100, 1}, {200, 100, 1},
                                 {60, -5, 1}, {80, 0.25f, 1}, {100, 0, 1}};
    for (const ModelPoint& p : points) {
        model.points.Add(p);
    }
    using Kind = SegmentState::Kind;
    // One state for each of the six segments: a replaced one with its two switches in all four
    // combinations, then static and cut.
    for (const SegmentState& state :
         {SegmentState{Kind::Replaced}, SegmentState{Kind::Replaced, true, false},
          SegmentState{Kind::Replaced, false, true}, SegmentState{Kind::Replaced, true, true},
          SegmentState{Kind::Static}, SegmentState{Kind::Cut}}) {
        // The model stores plain integers, so each state is packed into one here; the names appear
        // only in the file.
        model.flags.Add(state.Flag());
    }
    for (const auto holder : {FractalDocument::Holder::Window, FractalDocument::Holder::Editor}) {
        FractalDocument document;
        document.holder = holder;
        document.scene.typeKey = "Fract13";
        document.scene.line = {10, 20, 510, 20};
        document.scene.depth = 5;
        document.scene.model = ShareModel(model);
        const QByteArray bytes = WriteDocument(document);
        EXPECT_TRUE(bytes.contains("\"version\": 2")) << bytes.toStdString();
        // A round trip alone would also pass if the states were saved as numbers, so the text is
        // checked for the state with both switches on.
        EXPECT_TRUE(bytes.contains("\"replaced flip reverse\"")) << bytes.toStdString();
        const DocumentRead read = ReadDocument(bytes);
        ASSERT_TRUE(read.document.has_value()) << read.error.toStdString();
        if (holder == FractalDocument::Holder::Editor) {
            // Taking over the depth that was read makes the comparison below say nothing about an
            // editor's depth, while every other field is still compared.
            document.scene.depth = read.document->scene.depth; // an editor keeps no depth
        }
        EXPECT_EQ(*read.document, document);
    }
    // Example has a model and a view of its own, and neither raises the version.
    EXPECT_TRUE(WriteDocument(Example()).contains("\"version\": 1"));
}

// A grid generator is written as version 3, its depth counted as the box fractal's; a version 2
// grid's depth, one level short of that, is read one deeper and draws as it did.
TEST(Document, GridGeneratorsRoundTripAsVersion3) {
    CustomModel model;
    // The corners of a square with sides of 100, in order around it.
    for (const ModelPoint p : {ModelPoint{0, 0, 1}, {100, 0, 1}, {100, 100, 1}, {0, 100, 1}}) {
        model.points.Add(p);
    }
    // The first two numbers are the columns and rows, 4 and 2, and the other eight are the 4 x 2
    // cells, 1 for kept and 0 for cut. With unequal sizes, a mix-up of columns and rows shows in
    // the check for 4 columns below.
    for (const int flag : {4, 2, 1, 0, 0, 1, 0, 1, 1, 0}) {
        model.flags.Add(flag);
    }
    FractalDocument document;
    document.scene.typeKey = "Fract14";
    document.scene.line = {10, 20, 510, 20};
    document.scene.model = ShareModel(model);
    const QByteArray bytes = WriteDocument(document);
    EXPECT_TRUE(bytes.contains("\"version\": 3")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"columns\": 4")) << bytes.toStdString();
    // A copy, because replace changes the array in place and the untouched bytes are read again
    // further down.
    QByteArray older = bytes;
    older.replace("\"version\": 3", "\"version\": 2");
    const DocumentRead readOlder = ReadDocument(older);
    ASSERT_TRUE(readOlder.document.has_value()) << readOlder.error.toStdString();
    // A depth of 3 in a version 2 file, for example, is read as 4. If the writer's spacing changed
    // and the replace found nothing, the file would stay version 3 and this check would fail, so
    // the edit cannot silently do nothing.
    EXPECT_EQ(readOlder.document->scene.depth, document.scene.depth + 1);
    const DocumentRead read = ReadDocument(bytes);
    ASSERT_TRUE(read.document.has_value()) << read.error.toStdString();
    EXPECT_EQ(*read.document, document);
}

// An editor's document has no view, as it has no depth: one written into it by hand is left out
// when the document is read, so it reads back the same after it is written.
TEST(Document, AnEditorsDocumentKeepsNoView) {
    // The model has the five points and four flags this kind needs, so the view is the only thing
    // out of place. It must be ignored, not refused.
    const QByteArray bytes =
        R"({"format": "torvelin", "version": 1, "holder": "editor", "kind": "Fract8",)"
        R"( "line": [0, -15, 420, 0], "model": {"points": [[0,0,1],[33,0,1],[45,60,1],[66,0,1],)"
        R"([100,0,1]], "flags": [1,0,1,1]}, "view": {"zoom": 2, "x": -100, "y": 20,)"
        R"( "depthFollowsZoom": true}})";
    const DocumentRead read = ReadDocument(bytes);
    ASSERT_TRUE(read.document.has_value()) << read.error.toStdString();
    EXPECT_EQ(read.document->scene.view, FractalView{});
    // In the file this setting sits inside the view, but in the scene it is a field beside it, so
    // dropping the view must reset both.
    EXPECT_FALSE(read.document->scene.depthFollowsZoom);
    const DocumentRead again = ReadDocument(WriteDocument(*read.document));
    ASSERT_TRUE(again.document.has_value());
    // Holds only if reading left nothing in the scene that writing drops, such as part of the
    // view.
    EXPECT_EQ(*again.document, *read.document);
}

// A window's colours come back as they were written, as version 2 (a triangle's document is
// otherwise version 1); a version-1 file draws black whatever it holds; black on white leaves
// the document as before.
TEST(Document, ColoursRoundTripAsVersion2) {
    FractalDocument document;
    document.scene.typeKey = "Fract2";
    document.scene.line = {0, 0, 500, 0};
    document.scene.depth = 4;
    // The three parts of the background all differ, so a swap shows. RGB puts red in the lowest
    // byte, making the value 0xefab12, while the file must say #12abef with red first.
    document.scene.colours = {.mode = ColourMode::ByPath,
                              .palette = Palette::Cividis,
                              .background = RGB(0x12, 0xab, 0xef),
                              .smooth = true};
    const QByteArray bytes = WriteDocument(document);
    EXPECT_TRUE(bytes.contains("\"version\": 2"));
    EXPECT_TRUE(bytes.contains("#12abef"));
    const DocumentRead read = ReadDocument(bytes);
    ASSERT_TRUE(read.document.has_value()) << read.error.toStdString();
    EXPECT_EQ(read.document->scene.colours, document.scene.colours);

    QByteArray older = bytes;
    // The colours stay in the text and only the version changes. They must be passed over without
    // an error, even though version 1 has no such field.
    older.replace("\"version\": 2", "\"version\": 1");
    const DocumentRead olderRead = ReadDocument(older);
    ASSERT_TRUE(olderRead.document.has_value()) << olderRead.error.toStdString();
    EXPECT_EQ(olderRead.document->scene.colours, ColourScheme{});

    // With the default scheme nothing in the document needs version 2 any more, so both the field
    // and the higher version number must go.
    document.scene.colours = {};
    EXPECT_FALSE(WriteDocument(document).contains("colours"));
    EXPECT_TRUE(WriteDocument(document).contains("\"version\": 1"));
}
