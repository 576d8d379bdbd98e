// A generator of kind G drawing onto a recording device context, on a 2000 x 1000 canvas with
// no offsets: canvas (x, y) lands on device pixel (trunc(x), trunc(1000 - y)).
#pragma once

#include "recording_dc.h"

#include <memory>

template <typename G> struct Drawing {
    RecordingDC dc;
    std::unique_ptr<G> generator = std::make_unique<G>();

    explicit Drawing(bool defaultModel = true) {
        if (defaultModel) {
            generator->LoadDefaultModel();
        }
        generator->dc = &dc;
        generator->height = 1000.0f;
        generator->width = 2000.0f;
        generator->xOffset = 0.0f;
        generator->yOffset = 0.0f;
    }

    // The lines drawn, cut into polylines of `segments` segments each: the points of each.
    std::vector<std::vector<CPoint>> Polylines(std::size_t segments) const {
        std::vector<std::vector<CPoint>> polylines;
        const auto lines = dc.Only(DrawCall::Line);
        for (std::size_t i = 0; i + segments <= lines.size(); i += segments) {
            std::vector<CPoint> points{lines[i].points[0]};
            for (std::size_t k = 0; k < segments; ++k) {
                points.push_back(lines[i + k].points[1]);
            }
            polylines.push_back(points);
        }
        return polylines;
    }

    std::vector<std::vector<CPoint>> Polygons() const {
        std::vector<std::vector<CPoint>> corners;
        for (const DrawCall& call : dc.Only(DrawCall::Polygon)) {
            corners.push_back(call.points);
        }
        return corners;
    }
};
