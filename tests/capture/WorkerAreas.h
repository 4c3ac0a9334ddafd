#pragma once
// The capture areas the screen worker hands the library: the four layouts of 32 areas
// around the screen edges (full grid, 16:9, 21:9, 4:3 content), 512 ints in screen
// pixels, then scaled to the shrunk image. Kept here for the tests and benchmarks of
// the library, which must not depend on the application.

#include <cmath>
#include <cstdint>
#include <vector>

namespace pixgrab::test {

struct Letterbox {
    int cols = 8;
    int rows = 8;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

inline Letterbox letterbox(double width, double height, double a, double b) {
    Letterbox grid;
    if (width / a == height / b) return grid;
    if (width / a > height / b) {
        const double bar = (width - height / b * a) / 2;
        const int k = static_cast<int>(width / bar);
        grid.cols = k == 2 ? 1 : k - 2;
        grid.left = grid.right = static_cast<int>(bar);
    } else {
        const double bar = (height - width / a * b) / 2;
        const int k = static_cast<int>(std::round(height / bar));
        grid.rows = k == 2 ? 1 : k - 2;
        grid.top = grid.bottom = static_cast<int>(bar);
    }
    return grid;
}

inline void gridAreas(std::vector<std::int32_t>& out, double width, double height, const Letterbox& g) {
    const double cw = width - g.left - g.right;
    const double ch = height - g.top - g.bottom;
    auto push = [&](double x0, double y0, double x1, double y1) {
        for (double v : {x0, y0, x1, y1}) out.push_back(static_cast<std::int32_t>(v));
    };
    const double left = g.left;
    const double top = g.top;
    auto bottom = [&](int i) {
        push(left + cw / 8 * i, top + ch - ch / g.rows, left + cw / 8 * (i + 1), top + ch);
    };
    for (int i = 4; i < 8; ++i) bottom(i);  // bottom-right
    for (int n = 5; n >= 0; --n) push(left + cw - cw / g.cols, top + ch / 6 * n, left + cw, top + ch / 6 * (n + 1));
    for (int n = 11; n >= 0; --n) push(left + cw / 12 * n, top, left + cw / 12 * (n + 1), top + ch / g.rows);
    for (int i = 0; i < 6; ++i) push(left, top + ch / 6 * i, left + cw / g.cols, top + ch / 6 * (i + 1));
    for (int i = 0; i < 4; ++i) bottom(i);  // bottom-left
}

// All four layouts for a width x height screen, scaled by `scale` as the worker does.
inline std::vector<std::int32_t> workerAreas(int width, int height, double scale) {
    std::vector<std::int32_t> screen;
    const double w = width;
    const double h = height;
    gridAreas(screen, w, h, Letterbox{});
    gridAreas(screen, w, h, letterbox(w, h, 16, 9));
    gridAreas(screen, w, h, letterbox(w, h, 21, 9));
    gridAreas(screen, w, h, letterbox(w, h, 4, 3));
    std::vector<std::int32_t> scaled;
    scaled.reserve(screen.size());
    for (std::int32_t v : screen) scaled.push_back(static_cast<std::int32_t>(v * scale));
    return scaled;
}

}  // namespace pixgrab::test
