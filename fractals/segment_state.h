// What each segment of a line generator's model is: cut, static or replaced, and how.
#pragma once

// A segment's state, as its flag holds it: the low two bits say what it is (cut, replaced,
// static; 3 reads as cut), and a replaced segment's bits 2 and 3 say whether it is flipped and
// reversed.
struct SegmentState {
    enum class Kind { Cut, Replaced, Static };
    Kind kind = Kind::Cut;
    bool flip = false;
    bool reverse = false;

    static SegmentState Of(int flag);
    int Flag() const;
    bool operator==(const SegmentState&) const = default;
};

// The most segments a line generator's model may have.
constexpr int kMostLineSegments = 32;

// Calls draw(from, to) for each run of consecutive segments from..to - 1 that `drawn` accepts,
// each run one polyline of the points from..to.
template <typename Drawn, typename Draw>
void ForEachDrawnRun(int segments, const Drawn& drawn, const Draw& draw) {
    for (int i = 0; i < segments;) {
        if (!drawn(i)) {
            ++i;
            continue;
        }
        const int from = i;
        while (i < segments && drawn(i)) {
            ++i;
        }
        draw(from, i);
    }
}
