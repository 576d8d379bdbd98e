/*
 * Holds LineExpansions, which flattens several levels of a line replacement into one path, to a
 * plain recursion that draws the same edges one piece at a time. For each model the test builds
 * the expansions, runs the recursion to the same depth on the unit line, and compares the two sets
 * of directed edges after sorting them. A second test pins down where the expansions stop: at once
 * if nothing is replaced, otherwise at the limit on edges.
 */
#include "fractals/line_expansion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

using Kind = SegmentState::Kind;

// Direction matters: from is the end the piece is drawn from, so a reversed piece differs from a
// forward one over the same two points.
struct Edge {
    double fromX, fromY, toX, toY;
};

// The edges the recursion draws k levels below the unit line, each from where it is drawn.
void Recurse(const std::vector<std::array<double, 2>>& unit,
             const std::vector<SegmentState>& states, double x1, double y1, double x2, double y2,
             bool mirrored, int k, std::vector<Edge>& edges) {
    // The unit model is scaled and turned so that (1, 0) falls on (dx, dy). On a line from (0, 0)
    // to (1, 0) the point (0.5, 0.5) stays put, or becomes (0.5, -0.5) when mirrored.
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    std::vector<std::array<double, 2>> p;
    for (const auto& u : unit) {
        const double uy = mirrored ? -u[1] : u[1];
        p.push_back({x1 + dx * u[0] - dy * uy, y1 + dx * uy + dy * u[0]});
    }
    // State i governs the piece from point i to point i + 1, so there is one state fewer than
    // points.
    for (std::size_t i = 0; i < states.size(); ++i) {
        const SegmentState s = states[i];
        // Static pieces are drawn at whatever level they occur, replaced ones only at the last. A
        // cut piece matches neither branch and leaves a gap.
        if (s.kind == Kind::Static || (s.kind == Kind::Replaced && k == 0)) {
            edges.push_back({p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]});
        } else if (s.kind == Kind::Replaced) {
            const std::size_t from = s.reverse ? i + 1 : i;
            const std::size_t to = s.reverse ? i : i + 1;
            // Two mirrorings cancel, hence the exclusive or of the inherited state and the piece's
            // own flip.
            Recurse(unit, states, p[from][0], p[from][1], p[to][0], p[to][1], mirrored != s.flip,
                    k - 1, edges);
        }
    }
}

std::vector<Edge> Sorted(std::vector<Edge> edges) {
    // Ordering by millionths keeps rounding noise from changing the order: 0.5 and 0.4999999999
    // both give 500000. The edges returned keep their full values.
    const auto key = [](const Edge& e) {
        return std::array<double, 4>{std::round(e.fromX * 1e6), std::round(e.fromY * 1e6),
                                     std::round(e.toX * 1e6), std::round(e.toY * 1e6)};
    };
    std::sort(edges.begin(), edges.end(),
              [&key](const Edge& a, const Edge& b) { return key(a) < key(b); });
    return edges;
}

} // namespace

// Each expansion draws the edges the recursion draws that many levels down, each from the end it
// is drawn from (a reversed piece's from its end), the static ones of every level among them.
TEST(LineExpansions, DrawTheEdgesOfTheRecursion) {
    const SegmentState replaced{Kind::Replaced};
    const SegmentState flipped{Kind::Replaced, true, false};
    const SegmentState reversed{Kind::Replaced, false, true};
    const SegmentState both{Kind::Replaced, true, true};
    const SegmentState still{Kind::Static};
    const SegmentState cut{Kind::Cut};
    struct Case {
        const char* name;
        std::vector<std::array<double, 2>> unit;
        std::vector<SegmentState> states;
    };
    const std::vector<std::array<double, 2>> zigzag = {
        {0, 0}, {0.25, 0.2}, {0.5, 0}, {0.75, 0.2}, {1, 0}};
    const Case cases[] = {
        {"dragon", {{0, 0}, {0.5, 0.5}, {1, 0}}, {replaced, reversed}},
        {"every orientation", zigzag, {replaced, flipped, reversed, both}},
        {"static and cut", zigzag, {both, still, cut, flipped}},
    };
    for (const Case& c : cases) {
        std::vector<double> xs;
        std::vector<double> ys;
        for (const auto& u : c.unit) {
            xs.push_back(u[0]);
            ys.push_back(u[1]);
        }
        LineExpansions expansions;
        const int segments = static_cast<int>(c.states.size());
        // With all four zigzag pieces replaced, level k has 4^(k + 1) edges: 4, 16, 64, 256. The
        // next would be 1024, beyond the limit of 300, so level 3 is the deepest.
        expansions.Build(xs.data(), ys.data(), c.states.data(), segments, 300);
        ASSERT_GE(expansions.Deepest(), 3) << c.name;
        for (int k = 0; k <= expansions.Deepest(); ++k) {
            std::vector<Edge> expected;
            Recurse(c.unit, c.states, 0, 0, 1, 0, false, k, expected);
            const LineExpansions::Level& level = expansions.At(k);
            ASSERT_EQ(level.xs.size(), level.edges.size() + 1);
            std::vector<Edge> drawn;
            double longest = 0.0;
            for (std::size_t j = 0; j < level.edges.size(); ++j) {
                const Edge forward{level.xs[j], level.ys[j], level.xs[j + 1], level.ys[j + 1]};
                // The sign gives the drawing direction along the path: positive forwards, negative
                // from the farther end. Zero is a gap that is neither drawn nor counted in the
                // longest edge.
                if (level.edges[j] > 0) {
                    drawn.push_back(forward);
                } else if (level.edges[j] < 0) {
                    drawn.push_back({forward.toX, forward.toY, forward.fromX, forward.fromY});
                }
                if (level.edges[j] != 0) {
                    longest = std::max(longest, std::hypot(forward.toX - forward.fromX,
                                                           forward.toY - forward.fromY));
                }
            }
            EXPECT_NEAR(level.longestEdge, longest, 1e-12) << c.name << " at " << k;
            ASSERT_EQ(drawn.size(), expected.size()) << c.name << " at " << k;
            // A reversed piece is walked in opposite orders by path and recursion, so both lists
            // are sorted before edges are paired.
            const std::vector<Edge> a = Sorted(drawn);
            const std::vector<Edge> b = Sorted(expected);
            for (std::size_t j = 0; j < a.size(); ++j) {
                EXPECT_NEAR(a[j].fromX, b[j].fromX, 1e-9) << c.name << " at " << k;
                EXPECT_NEAR(a[j].fromY, b[j].fromY, 1e-9) << c.name << " at " << k;
                EXPECT_NEAR(a[j].toX, b[j].toX, 1e-9) << c.name << " at " << k;
                EXPECT_NEAR(a[j].toY, b[j].toY, 1e-9) << c.name << " at " << k;
            }
        }
    }
}

// A model with nothing replaced is its own only expansion; one that grows stops at the edges
// it is given.
TEST(LineExpansions, StopWhereTheyNoLongerGrowOrGrowTooLarge) {
    const double xs[] = {0, 0.5, 1};
    const double ys[] = {0, 0.5, 0};
    const SegmentState still[] = {{Kind::Static}, {Kind::Cut}};
    LineExpansions flat;
    flat.Build(xs, ys, still, 2, 1024);
    EXPECT_EQ(flat.Deepest(), 0);
    const SegmentState grows[] = {{Kind::Replaced}, {Kind::Replaced}};
    LineExpansions dragon;
    dragon.Build(xs, ys, grows, 2, 64);
    // Level k has 2^(k + 1) edges. Level 5 just meets the limit of 64, which is therefore
    // inclusive; level 6 would need 128.
    EXPECT_EQ(dragon.Deepest(), 5); // 2^6 = 64 edges
}
