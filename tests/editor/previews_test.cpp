/*
 * Checks the numbered markers of a model's points and the previews in the editor window, at two
 * levels. The PointMarkers tests draw a kind's default model straight into a recording device
 * context, then compare the recorded calls by position, order, pen and brush. The EditorTest tests
 * open a window by its title, work its lists and sliders, and then probe single pixels of a
 * grabbed image or read the ends of the preview line.
 */
#include "editor/editor_kinds.h"
#include "editor/model_previews.h"
#include "editor_fixture.h"
#include "fractals/kinds.h"
#include "recording_dc.h"
#include "ui_model_form.h"
#include "ui_selector_form.h"

#include <QListWidget>
#include <QSlider>

namespace {

// Anything darker than middle grey counts as black, so a coloured pixel is judged by its
// brightness alone.
bool Black(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

struct Marker {
    std::vector<CPoint> box;
    CPoint label;
    std::string text;
    bool operator==(const Marker&) const = default;
};

// Pairs the i-th ellipse with the i-th text, which holds only while both are drawn in the same
// order. A surplus on either side is dropped, and a marker drawn out of turn would get another's
// number.
std::vector<Marker> Markers(const RecordingDC& dc) {
    std::vector<Marker> markers;
    const auto ellipses = dc.Only(DrawCall::Ellipse);
    const auto texts = dc.Only(DrawCall::Text);
    for (std::size_t i = 0; i < ellipses.size() && i < texts.size(); ++i) {
        markers.push_back({ellipses[i].points, texts[i].points[0], texts[i].text});
    }
    return markers;
}

// The key must belong to a known kind, since the result of the lookup is dereferenced at once.
PointList ModelOf(std::string_view typeKey) {
    CustomModel model;
    FindKindByKey(typeKey)->loadDefaultModel(model);
    return model.points;
}

} // namespace

// Markers are 10 pixels across, white rings drawn after every number (so that no number covers
// one), each number right of its marker.
TEST(PointMarkers, CircleAndNumberEveryMarkedPoint) {
    RecordingDC dc;
    DrawPointMarkers(dc, *FindEditorKind("Fract2"), ModelOf("Fract2"));
    // The second point is at 100, so its centre is 25 + 100 x 1.65 = 190 and its box runs 5 pixels
    // either way, from 185 to 195. Each label starts 6 right of the centre and 2 above it.
    EXPECT_EQ(Markers(dc), (std::vector<Marker>{{{{20, 185}, {30, 195}}, {31, 188}, "1"},
                                                {{{185, 185}, {195, 195}}, {196, 188}, "2"},
                                                {{{102, 43}, {112, 53}}, {113, 46}, "3"}}));
    const auto texts = dc.Only(DrawCall::Text);
    const auto firstEllipse =
        std::find_if(dc.calls.begin(), dc.calls.end(),
                     [](const DrawCall& call) { return call.kind == DrawCall::Ellipse; });
    const auto lastText =
        std::find_if(dc.calls.rbegin(), dc.calls.rend(),
                     [](const DrawCall& call) { return call.kind == DrawCall::Text; });
    // The base of a reverse iterator points one past its element, hence the + 1 on the other side:
    // the last text must come before the first ellipse.
    EXPECT_LT(lastText.base() - dc.calls.begin(), firstEllipse - dc.calls.begin() + 1);
    for (const DrawCall& ellipse : dc.Only(DrawCall::Ellipse)) {
        EXPECT_EQ(ellipse.brush.color, RGB(255, 255, 255));
        EXPECT_EQ(ellipse.pen, (PenAttributes{}));
    }
    // Drawing must leave the context with the pen and brush it started with.
    EXPECT_EQ(dc.CurrentPen(), (PenAttributes{}));
    EXPECT_EQ(dc.CurrentBrush(), (BrushAttributes{}));
}

// The selected point's marker is drawn last, filled, so it shows over one it lies on (the tree's
// points 6 and 3 stand at the same place).
TEST(PointMarkers, SelectedMarkerIsDrawnLastAndFilled) {
    RecordingDC dc;
    DrawPointMarkers(dc, *FindEditorKind("Fract12"), ModelOf("Fract12"), 2);
    const auto ellipses = dc.Only(DrawCall::Ellipse);
    ASSERT_EQ(ellipses.size(), 8u);
    EXPECT_NE(ellipses.back().brush.color, RGB(255, 255, 255));
    // The selected index 2 is moved to the end, so the later points each come one place earlier:
    // ellipses[4] is index 5, which is point 6.
    EXPECT_EQ(ellipses.back().points, ellipses[4].points); // point 3's place is point 6's
    EXPECT_EQ(ellipses[2].brush.color, RGB(255, 255, 255));
}

TEST(PointMarkers, TreeUsesItsOwnScaleAndOrigin) {
    RecordingDC dc;
    DrawPointMarkers(dc, *FindEditorKind("Fract12"), ModelOf("Fract12"));
    const auto markers = Markers(dc);
    ASSERT_EQ(markers.size(), 8u);
    EXPECT_EQ(markers[0].box, (std::vector<CPoint>{{70, 185}, {80, 195}}));
    // The product is 62.5, but pixels are whole: the centre 75 + 62.5 is cut to 137, and the box
    // starts 5 to its left, at 132.
    EXPECT_EQ(markers[1].box[0].x, 70 + 62); // 50 x 1.25 further right
}

TEST(PointMarkers, SnowflakeAddsTheModelAsARedDottedLine) {
    RecordingDC dc;
    DrawPointMarkers(dc, *FindEditorKind("Fract9"), ModelOf("Fract9"));
    const auto lines = dc.Only(DrawCall::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].pen, (PenAttributes{PS_DOT, 2, RGB(200, 0, 0)}));
    EXPECT_EQ(lines[0].points[0], (CPoint{25, 190}));
    // 100 x 1.65f + 25 lies just below 190 in single precision.
    EXPECT_EQ(lines[3].points[1], (CPoint{189, 190}));
    EXPECT_EQ(dc.CurrentPen(), (PenAttributes{}));
}

TEST_F(EditorTest, FreshTrianglePreviewsDrawBoxesFiguresAndMarkers) {
    AdvancedFrame* frame = OpenEditor("Sierpinski(Odjsecanje)");
    ASSERT_NE(frame, nullptr);
    const QImage image = frame->Form()->grab().toImage();
    // Box edges, right and bottom exclusive.
    EXPECT_TRUE(Black(image, 25, 100));
    EXPECT_TRUE(Black(image, 189, 100));
    EXPECT_TRUE(Black(image, 240, 100));
    EXPECT_TRUE(Black(image, 404, 100));
    EXPECT_TRUE(Black(image, 100, 25));
    EXPECT_FALSE(Black(image, 100, 24));
    // Depth 0: one triangle; depth 1: three, the middle one empty.
    EXPECT_TRUE(Black(image, 107, 150));
    EXPECT_FALSE(Black(image, 40, 40));
    EXPECT_TRUE(Black(image, 262, 185));
    EXPECT_TRUE(Black(image, 383, 185));
    EXPECT_FALSE(Black(image, 322, 150));
    // The apex marker is drawn over the figure: a white disc 10 pixels across with a black rim.
    EXPECT_FALSE(Black(image, 107, 48));
    EXPECT_FALSE(Black(image, 104, 48));
    // The marker's box runs from 102 to 112 with the right edge exclusive, so the rim shows in
    // columns 102 and 111.
    EXPECT_TRUE(Black(image, 102, 48));
    EXPECT_TRUE(Black(image, 111, 48));
}

TEST_F(EditorTest, MovingTheBaseEndShortensThePreviewLine) {
    AdvancedFrame* frame = OpenEditor("Sierpinski(Odjsecanje)");
    ASSERT_NE(frame, nullptr);
    Advaced& editor = *frame->Form();
    ClickRow(editor.Controls().listPoints, 1);
    editor.Controls().sliderX->setValue(80);
    EXPECT_EQ(frame->previewEndX, 80.0f);
    const QImage image = editor.grab().toImage();
    // 25 + 80 x 1.65 = 157. The next probe, at 170, lies inside the default base, which reaches
    // 190, so it tells the two apart.
    EXPECT_TRUE(Black(image, 150, 188));  // the base now ends at x 157
    EXPECT_FALSE(Black(image, 170, 188)); // ... no further
}

TEST_F(EditorTest, KeepingTheCentreMakesTheDepthOnePreviewOneSquare) {
    AdvancedFrame* frame = OpenEditor("Box fraktali");
    ASSERT_NE(frame, nullptr);
    ClickRow(frame->Form()->Controls().listPolygons, 4);
    const QImage image = frame->Form()->grab().toImage();
    // The middle, upper left and lower right of the second preview.
    for (const QPoint p : {QPoint(322, 107), QPoint(260, 60), QPoint(390, 180)}) {
        EXPECT_TRUE(Black(image, p.x(), p.y())) << p.x() << "," << p.y();
    }
}

TEST_F(EditorTest, TreePreviewKeepsItsLineWhenItsBaseEndMoves) {
    AdvancedFrame* frame = OpenEditor("Pitagorino stablo");
    ASSERT_NE(frame, nullptr);
    Advaced& editor = *frame->Form();
    ClickRow(editor.Controls().listPoints, 1);
    editor.Controls().sliderX->setValue(40);
    // repaint() paints at once instead of waiting for the event loop, so the ends are read after
    // any change that painting makes to them.
    editor.repaint();
    EXPECT_EQ(frame->previewStartX, 30.0f);
    EXPECT_EQ(frame->previewEndX, 70.0f);
}
