#pragma once
// Colours as every store, page and effect handles them.
//
// An RgbColor is three channel values held as plain integers. They are meant to
// lie in 0-255, but a value read from a file is kept as it stands (a stored 300
// stays 300); only toColor() reduces a channel to its low 8 bits. Brightness and
// hue changes go through HSV and overwrite the same object.

#include <cstdint>
#include <vector>

namespace luxa::model {

// Hue in degrees (0-360), saturation and value in 0-1, alpha always 1.
struct Hsv {
    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;
};

struct RgbColor {
    int r = 0;
    int g = 0;
    int b = 0;

    // RgbColor{} is black. A new random colour is RgbColor::random(); the default
    // colour of presets and padding is defaultBlue().

    // Each channel drawn uniformly from 0 to 254 (255 is never drawn).
    static RgbColor random();
    // The HSV colour converted to 8-bit channels: each component times 255,
    // rounded to the nearest integer (halves away from zero). Inputs outside their
    // ranges are clamped (a NaN counts as 0), so the result is always 0-255.
    static RgbColor fromHsv(double hue, double saturation, double value);
    // The colour taken as opaque 0xFF r g b (low 8 bits of each channel) in HSV:
    // hue 0 for greys, saturation 0 when the largest channel is 0.
    static Hsv toHsv(const RgbColor& color);

    Hsv toHsv() const { return toHsv(*this); }
    // Sets the HSV value to x clamped to 0..1, keeping hue and saturation, and
    // overwrites r, g, b. A grey or black colour becomes the grey of value x.
    RgbColor& setBrightness(double x);
    // Sets the hue to x, keeping saturation and value; x outside 0..360 (or NaN)
    // becomes 0, not the nearer bound.
    RgbColor& setHue(double x);
    // 0xFF alpha, then the low 8 bits of r, g and b; used for painting.
    std::uint32_t toColor() const;
    RgbColor copy() const { return *this; }

    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// The shared padding colour: fromHsv(240, 1, 1), that is (0, 0, 255).
const RgbColor& defaultBlue();

// Cross-fade per channel: b * (1 - x) + a * x, truncated toward zero. Weight 1
// gives a, weight 0 gives b. A result outside the int range saturates.
RgbColor blendColors(const RgbColor& a, const RgbColor& b, double x);

// An independent copy of the list, in the same order.
std::vector<RgbColor> copyColorList(const std::vector<RgbColor>& colors);

}  // namespace luxa::model
