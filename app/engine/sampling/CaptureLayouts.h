#pragma once
// The capture areas around the screen edges.
//
// Every layout is 32 areas of four ints x0, y0, x1, y1 (covering x0 <= x < x1,
// y0 <= y < y1), always in the flat side order of the lights: bottom-right 4 (left
// to right), right 6 (bottom to top), top 12 (right to left), left 6 (top to bottom),
// bottom-left 4 (left to right). The side bands run the full content height and
// overlap the top and bottom bands at the corners.
//
// The four layouts differ in the content they follow: the whole screen (multiGrid)
// or a picture of a fixed aspect (16:9, 21:9, 4:3). For those, the letterbox grid
// cuts the black bars off the screen and thins the bands so they lie on the
// picture's edges.

#include <vector>

#include "model/Enums.h"

namespace luxa::engine {

inline constexpr int kAreasPerLayout = 32;
inline constexpr int kIntsPerLayout = kAreasPerLayout * 4;
inline constexpr int kLayoutCount = 4;
inline constexpr int kAllLayoutsIntCount = kIntsPerLayout * kLayoutCount;  // 512

// The parameters of one layout. The divisors set how thick the side bands
// (content width / colsDivisor) and the top and bottom bands (content height /
// rowsDivisor) are; the insets are the black bars cut off the screen.
struct LetterboxGrid {
    int colsDivisor = 8;
    int rowsDivisor = 8;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;

    friend bool operator==(const LetterboxGrid&, const LetterboxGrid&) = default;
};

// The grid for content of aspect a : b on a W x H screen. Content that fills the
// screen gets the default grid. So does content whose bars would give bands
// thinner than one pixel of the image shrunk by `scaleRate`: such a band would be
// an empty area, always black.
LetterboxGrid letterboxGrid(double width, double height, double a, double b, double scaleRate);

// The 32 areas of one layout on a W x H screen (128 ints). Divisors below 1 count
// as 1 and a content size below 0 as 0, so no value is ever negative.
std::vector<int> gridAreas(double width, double height, const LetterboxGrid& grid);

// The 128 ints of one layout.
std::vector<int> captureAreasFor(model::ScreenCaptureColorModeEmun layout, int width, int height, double scaleRate);

// The areas of multiGrid, movie_16_9, movie_21_9 and movie_4_3 in that order: 512
// ints, the list the screen worker receives.
std::vector<int> buildAllCaptureAreas(int width, int height, double scaleRate);

// One value as the screen worker scales it: the integer part of v * scaleRate.
int scaleAreaValue(int value, double scaleRate);

}  // namespace luxa::engine
