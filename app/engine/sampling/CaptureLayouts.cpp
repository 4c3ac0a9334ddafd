#include "engine/sampling/CaptureLayouts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace luxa::engine {
namespace {

// The integer part of a coordinate; every coordinate here lies within the screen.
int coordinate(double v) {
    if (!(v > 0.0)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// A quotient truncated to an int, saturated instead of overflowing.
int truncatedInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Whether every area of the grid keeps at least one pixel once scaled.
bool allAreasVisible(double width, double height, const LetterboxGrid& grid, double scaleRate) {
    const std::vector<int> areas = gridAreas(width, height, grid);
    for (std::size_t i = 0; i + 3 < areas.size(); i += 4) {
        if (scaleAreaValue(areas[i + 2], scaleRate) <= scaleAreaValue(areas[i], scaleRate)) return false;
        if (scaleAreaValue(areas[i + 3], scaleRate) <= scaleAreaValue(areas[i + 1], scaleRate)) return false;
    }
    return true;
}

}  // namespace

int scaleAreaValue(int value, double scaleRate) { return truncatedInt(value * scaleRate); }

LetterboxGrid letterboxGrid(double width, double height, double a, double b, double scaleRate) {
    const LetterboxGrid defaults;
    if (!(width > 0.0 && height > 0.0 && a > 0.0 && b > 0.0)) return defaults;
    if (width / a == height / b) return defaults;

    LetterboxGrid grid;
    if (width / a > height / b) {
        // Bars left and right.
        const double bar = (width - (height / b) * a) / 2;
        const int k = truncatedInt(width / bar);
        grid.colsDivisor = k == 2 ? 1 : k - 2;
        grid.left = grid.right = coordinate(bar);
    } else {
        // Bars above and below.
        const double bar = (height - (width / a) * b) / 2;
        const int k = truncatedInt(std::round(height / bar));
        grid.rowsDivisor = k == 2 ? 1 : k - 2;
        grid.top = grid.bottom = coordinate(bar);
    }
    // A bar thinner than a shrunk pixel gives bands with no pixel in them; the
    // picture then fills the screen as far as the capture can tell.
    if (!allAreasVisible(width, height, grid, scaleRate)) return defaults;
    return grid;
}

std::vector<int> gridAreas(double width, double height, const LetterboxGrid& grid) {
    const double c = std::max(1, grid.colsDivisor);
    const double r = std::max(1, grid.rowsDivisor);
    const double left = std::max(0, grid.left);
    const double top = std::max(0, grid.top);
    const double cw = std::max(0.0, width - left - std::max(0, grid.right));
    const double ch = std::max(0.0, height - top - std::max(0, grid.bottom));

    std::vector<int> out;
    out.reserve(kIntsPerLayout);
    auto push = [&out](double x0, double y0, double x1, double y1) {
        out.push_back(coordinate(x0));
        out.push_back(coordinate(y0));
        out.push_back(coordinate(x1));
        out.push_back(coordinate(y1));
    };
    auto bottom = [&](int i) { push(left + cw / 8 * i, top + ch - ch / r, left + cw / 8 * (i + 1), top + ch); };

    for (int i = 4; i < 8; ++i) bottom(i);  // bottom-right, left to right
    for (int n = 5; n >= 0; --n)            // right, bottom to top
        push(left + cw - cw / c, top + ch / 6 * n, left + cw, top + ch / 6 * (n + 1));
    for (int n = 11; n >= 0; --n)  // top, right to left
        push(left + cw / 12 * n, top, left + cw / 12 * (n + 1), top + ch / r);
    for (int i = 0; i < 6; ++i)  // left, top to bottom
        push(left, top + ch / 6 * i, left + cw / c, top + ch / 6 * (i + 1));
    for (int i = 0; i < 4; ++i) bottom(i);  // bottom-left, left to right
    return out;
}

std::vector<int> captureAreasFor(model::ScreenCaptureColorModeEmun layout, int width, int height, double scaleRate) {
    using model::ScreenCaptureColorModeEmun;
    const double w = width;
    const double h = height;
    switch (layout) {
        case ScreenCaptureColorModeEmun::movie_16_9: return gridAreas(w, h, letterboxGrid(w, h, 16, 9, scaleRate));
        case ScreenCaptureColorModeEmun::movie_21_9: return gridAreas(w, h, letterboxGrid(w, h, 21, 9, scaleRate));
        case ScreenCaptureColorModeEmun::movie_4_3: return gridAreas(w, h, letterboxGrid(w, h, 4, 3, scaleRate));
        case ScreenCaptureColorModeEmun::multiGrid: break;
    }
    return gridAreas(w, h, LetterboxGrid{});
}

std::vector<int> buildAllCaptureAreas(int width, int height, double scaleRate) {
    using model::ScreenCaptureColorModeEmun;
    std::vector<int> all;
    all.reserve(kAllLayoutsIntCount);
    for (auto layout : {ScreenCaptureColorModeEmun::multiGrid, ScreenCaptureColorModeEmun::movie_16_9,
                        ScreenCaptureColorModeEmun::movie_21_9, ScreenCaptureColorModeEmun::movie_4_3}) {
        const std::vector<int> one = captureAreasFor(layout, width, height, scaleRate);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

}  // namespace luxa::engine
