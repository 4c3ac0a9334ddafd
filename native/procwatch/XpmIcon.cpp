/*
 * Converts an XPM picture to a PNG without an image library. xpmToPng splits the text into its
 * string literals, reads the sizes from the first, builds a palette from the next ones and expands
 * the pixel rows to RGBA, which encodePngRgba wraps in PNG chunks around an uncompressed zlib
 * stream. Literals, words and palette keys are views into the caller's text, so that text must
 * outlive the conversion. A picture that breaks one of the checked rules gives no result instead
 * of a partial image.
 */
#include "XpmIcon.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace procwatch {

namespace {

// Upper limits for the numbers in the picture's header, applied before any palette or pixel memory
// is used.
constexpr std::size_t kMaxColours = 4096;
constexpr std::size_t kMaxCharsPerPixel = 4;

// The CRC-32 that PNG chunks carry, computed a byte at a time. The table is built on the first
// call, and C++ makes that initialisation happen once even when threads race to it.
std::uint32_t crc32(std::string_view data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : data) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The checksum that ends a zlib stream. Reducing both sums after each byte keeps them below 65521,
// so they cannot overflow and each fits its 16-bit half of the result.
std::uint32_t adler32(std::string_view data) {
    std::uint32_t a = 1, b = 0;
    for (char ch : data) {
        a = (a + static_cast<unsigned char>(ch)) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

// Most significant byte first, the order PNG and zlib use for these numbers whatever the byte
// order of the machine.
void putBe32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFFu);
}

// The length counts the data alone, while the CRC covers the type and the data; that is why the
// two are joined before the checksum is taken.
void putChunk(std::string& out, std::string_view type, std::string_view data) {
    putBe32(out, static_cast<std::uint32_t>(data.size()));
    std::string typed(type);
    typed += data;
    out += typed;
    putBe32(out, crc32(typed));
}

// The zlib stream of `data` in stored (uncompressed) blocks: icons are small,
// and a stored stream needs no compressor.
std::string zlibStored(std::string_view data) {
    // The two-byte zlib header; read as one big-endian number it must be a multiple of 31, and
    // 0x7801 = 31 * 991 is.
    std::string out("\x78\x01", 2);
    std::size_t at = 0;
    // A stored block holds at most 65535 bytes, so 70000 bytes become blocks of 65535 and 4465.
    // The body runs at least once, which gives empty data the final block a valid stream needs.
    do {
        const std::size_t length = std::min<std::size_t>(data.size() - at, 65535);
        const bool last = at + length == data.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFFu);
        out += static_cast<char>((length >> 8) & 0xFFu);
        // The length is followed by its complement, low byte first: a length of 5 is written as 05
        // 00 FA FF.
        out += static_cast<char>(~length & 0xFFu);
        out += static_cast<char>((~length >> 8) & 0xFFu);
        out.append(data.substr(at, length));
        at += length;
    } while (at < data.size());
    // Taken over the original data, not over the blocks with their headers.
    putBe32(out, adler32(data));
    return out;
}

// The C string literals of the text, in order. Escapes do not occur in XPM
// pictures; a backslash makes the text unreadable here.
std::optional<std::vector<std::string_view>> stringLiterals(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) return std::nullopt;
            i = end + 2;
            continue;
        }
        if (text[i] != '"') {
            ++i;
            continue;
        }
        const std::size_t end = text.find('"', i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view literal = text.substr(i + 1, end - i - 1);
        if (literal.find('\\') != std::string_view::npos || literal.find('\n') != std::string_view::npos) {
            return std::nullopt;
        }
        out.push_back(literal);
        i = end + 1;
    }
    return out;
}

// Runs of blanks count as one separator, so no empty word is returned.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// Digits only, so signs are refused. At most six digits are read, which keeps the value at or
// below 999999 and the int from overflowing before it is compared with max.
std::optional<int> smallNumber(std::string_view word, int max) {
    if (word.empty() || word.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// RGBA of a colour value: None, #RGB / #RRGGBB / #RRRRGGGGBBBB, or one of the
// common names and the grey ramp; other names are not known here.
std::optional<std::array<unsigned char, 4>> colourValue(std::string_view value) {
    const std::string name = lower(value);
    if (name == "none") return std::array<unsigned char, 4>{0, 0, 0, 0};
    if (!name.empty() && name[0] == '#') {
        const std::size_t digits = name.size() - 1;
        if (digits != 3 && digits != 6 && digits != 12) return std::nullopt;
        // Hex digits per channel: 1, 2 or 4.
        const std::size_t per = digits / 3;
        std::array<unsigned char, 4> rgba{0, 0, 0, 255};
        for (std::size_t channel = 0; channel < 3; ++channel) {
            int value8 = 0;
            // Only the two leading digits of a channel count, so the 12-digit #FFFF80000000 gives
            // 255, 128, 0.
            for (std::size_t k = 0; k < std::min<std::size_t>(per, 2); ++k) {
                const int d = hexDigit(name[1 + channel * per + k]);
                if (d < 0) return std::nullopt;
                value8 = value8 * 16 + d;
            }
            // The lower digits do not change the colour but must still be hex digits.
            for (std::size_t k = 2; k < per; ++k) {
                if (hexDigit(name[1 + channel * per + k]) < 0) return std::nullopt;
            }
            // Repeats the single digit: 8 becomes 8 * 17 = 136, which is 0x88, and F becomes 255.
            if (per == 1) value8 *= 17;
            rgba[channel] = static_cast<unsigned char>(value8);
        }
        return rgba;
    }
    static const std::map<std::string, std::array<unsigned char, 4>> kNames{
        {"black", {0, 0, 0, 255}},       {"white", {255, 255, 255, 255}}, {"red", {255, 0, 0, 255}},
        {"green", {0, 255, 0, 255}},     {"blue", {0, 0, 255, 255}},      {"yellow", {255, 255, 0, 255}},
        {"cyan", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}}, {"gray", {190, 190, 190, 255}},
        {"grey", {190, 190, 190, 255}},  {"orange", {255, 165, 0, 255}},  {"brown", {165, 42, 42, 255}},
        {"darkgray", {169, 169, 169, 255}}, {"darkgrey", {169, 169, 169, 255}},
        {"lightgray", {211, 211, 211, 255}}, {"lightgrey", {211, 211, 211, 255}},
    };
    // Plain "gray" is found here, so the ramp below only has to deal with names that carry a
    // number.
    const auto found = kNames.find(name);
    if (found != kNames.end()) return found->second;
    // The grey ramp gray0 (black) to gray100 (white).
    for (std::string_view prefix : {"gray", "grey"}) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const auto level = smallNumber(std::string_view(name).substr(prefix.size()), 100);
        if (!level) return std::nullopt;
        // Adding 50 rounds to the nearest step: gray50 gives (12750 + 50) / 100 = 128, and gray100
        // gives 255.
        const auto v = static_cast<unsigned char>((*level * 255 + 50) / 100);
        return std::array<unsigned char, 4>{v, v, v, 255};
    }
    return std::nullopt;
}

bool isContextKey(std::string_view word) {
    return word == "c" || word == "m" || word == "g" || word == "g4" || word == "s";
}

// The colour of one colour line after its key: the "c" value, else "g", "g4"
// or "m". A value may be several words ("light gray" is written with a space).
std::optional<std::array<unsigned char, 4>> colourOfLine(std::string_view rest) {
    const std::vector<std::string_view> parts = words(rest);
    std::map<std::string, std::string> values;
    for (std::size_t i = 0; i < parts.size();) {
        // The line must begin with a key; later words that are not keys are taken into the value
        // before them.
        if (!isContextKey(parts[i])) return std::nullopt;
        const std::string key(parts[i]);
        std::string value;
        // The words are joined without a space, so "light gray" becomes "lightgray", the spelling
        // the name table holds.
        for (++i; i < parts.size() && !isContextKey(parts[i]); ++i) value += std::string(parts[i]);
        if (value.empty()) return std::nullopt;
        // emplace leaves an existing entry alone, so the first value counts when a key is
        // repeated.
        values.emplace(key, value);
    }
    // Only the first key present is used: if its value is an unknown colour the line fails, even
    // when a later key has a known one. A line with just an "s" value has no colour.
    for (const char* key : {"c", "g", "g4", "m"}) {
        const auto found = values.find(key);
        if (found != values.end()) return colourValue(found->second);
    }
    return std::nullopt;
}

}  // namespace

// Expects rows from top to bottom without padding, four bytes a pixel, and refuses a buffer of any
// other length. The side limit is checked first, so the size products stay small.
std::optional<std::string> encodePngRgba(int width, int height, std::string_view rgba) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096) return std::nullopt;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (rgba.size() != rowBytes * static_cast<std::size_t>(height)) return std::nullopt;
    // Each row gets a filter byte in front: a 2 x 2 picture has 16 bytes of RGBA and 2 * (8 + 1) =
    // 18 bytes here.
    std::string raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        raw += '\0';  // filter: none
        raw.append(rgba.substr(row * rowBytes, rowBytes));
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBe32(header, static_cast<std::uint32_t>(width));
    putBe32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", "");
    return png;
}

std::optional<std::string> xpmToPng(std::string_view text) {
    // The marker must be the very first text; even a blank before it makes the picture unreadable
    // here.
    if (text.substr(0, 9) != "/* XPM */") return std::nullopt;
    const auto literals = stringLiterals(text);
    if (!literals || literals->empty()) return std::nullopt;
    // The order is width, height, number of colours and characters per pixel; further values are
    // ignored.
    const std::vector<std::string_view> values = words((*literals)[0]);
    if (values.size() < 4) return std::nullopt;
    const auto width = smallNumber(values[0], kMaxXpmSide);
    const auto height = smallNumber(values[1], kMaxXpmSide);
    const auto colours = smallNumber(values[2], static_cast<int>(kMaxColours));
    const auto perPixel = smallNumber(values[3], static_cast<int>(kMaxCharsPerPixel));
    if (!width || !height || !colours || !perPixel || *width < 1 || *height < 1 || *colours < 1 || *perPixel < 1) {
        return std::nullopt;
    }
    const auto cpp = static_cast<std::size_t>(*perPixel);
    const auto colourCount = static_cast<std::size_t>(*colours);
    const auto rows = static_cast<std::size_t>(*height);
    // A header of "2 2 3 1" needs 1 + 3 + 2 = 6 literals. Having checked this, the loops below can
    // index without further tests; extra literals are ignored.
    if (literals->size() < 1 + colourCount + rows) return std::nullopt;

    std::map<std::string_view, std::array<unsigned char, 4>> palette;
    for (std::size_t i = 0; i < colourCount; ++i) {
        const std::string_view line = (*literals)[1 + i];
        // The pixel code is cut off by position and not as a word, because a blank is a valid
        // pixel character. Something must follow it, or there is no colour to read.
        if (line.size() <= cpp) return std::nullopt;
        const auto colour = colourOfLine(line.substr(cpp));
        if (!colour) return std::nullopt;
        // When two lines define the same code, the later one wins.
        palette[line.substr(0, cpp)] = *colour;
    }
    const std::size_t columns = static_cast<std::size_t>(*width);
    std::string rgba;
    rgba.reserve(columns * rows * 4);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::string_view line = (*literals)[1 + colourCount + row];
        // Lengths are in characters, not pixels: 16 columns at 2 characters each need a row of
        // exactly 32. This also keeps the substr below within the line.
        if (line.size() != columns * cpp) return std::nullopt;
        for (std::size_t x = 0; x < columns; ++x) {
            const auto found = palette.find(line.substr(x * cpp, cpp));
            if (found == palette.end()) return std::nullopt;
            rgba.append(reinterpret_cast<const char*>(found->second.data()), 4);
        }
    }
    return encodePngRgba(*width, *height, rgba);
}

}  // namespace procwatch
