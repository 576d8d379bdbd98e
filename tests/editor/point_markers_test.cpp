// The editor's point markers: a ring and a number for each point of the model, the selected one
// filled and drawn last, each kind's own scale and origin.
#include "editor/editor_kinds.h"
#include "editor/model_previews.h"
#include "fractals/kinds.h"
#include "recording_dc.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Marker {
    std::vector<CPoint> box;
    CPoint label;
    std::string text;
    bool operator==(const Marker&) const = default;
};

std::vector<Marker> Markers(const RecordingDC& dc) {
    std::vector<Marker> markers;
    const auto ellipses = dc.Only(DrawCall::Ellipse);
    const auto texts = dc.Only(DrawCall::Text);
    for (std::size_t i = 0; i < ellipses.size() && i < texts.size(); ++i) {
        markers.push_back({ellipses[i].points, texts[i].points[0], texts[i].text});
    }
    return markers;
}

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
    EXPECT_LT(lastText.base() - dc.calls.begin(), firstEllipse - dc.calls.begin() + 1);
    for (const DrawCall& ellipse : dc.Only(DrawCall::Ellipse)) {
        EXPECT_EQ(ellipse.brush.color, RGB(255, 255, 255));
        EXPECT_EQ(ellipse.pen, (PenAttributes{}));
    }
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
    EXPECT_EQ(ellipses.back().points, ellipses[4].points); // point 3's place is point 6's
    EXPECT_EQ(ellipses[2].brush.color, RGB(255, 255, 255));
}

TEST(PointMarkers, TreeUsesItsOwnScaleAndOrigin) {
    RecordingDC dc;
    DrawPointMarkers(dc, *FindEditorKind("Fract12"), ModelOf("Fract12"));
    const auto markers = Markers(dc);
    ASSERT_EQ(markers.size(), 8u);
    EXPECT_EQ(markers[0].box, (std::vector<CPoint>{{70, 185}, {80, 195}}));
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
