#pragma once
// Small fakes shared by the engine tests: zone counts per identity, a scripted
// random source, and a compact text form of colour lists.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/templates/EffectRandom.h"
#include "engine/templates/ZoneCounts.h"
#include "model/RgbColor.h"

namespace luxa::engine::test {

// The linked group's counts; also the default counts of a product (12/4/4/6/6).
inline constexpr ZoneCounts kLinked32{4, 6, 12, 6, 4};

class FakeZones final : public ZoneCountSource {
public:
    ZoneCounts zoneCounts(const std::string& identity) const override {
        auto it = counts.find(identity);
        return it == counts.end() ? ZoneCounts{} : it->second;
    }
    std::map<std::string, ZoneCounts> counts;
};

// Plays back the given draws in a loop and counts them.
class ScriptedRandom final : public RandomSource {
public:
    int uniformInt(int lo, int hi) override {
        ++intDraws;
        if (ints.empty()) return lo;
        const int v = ints[static_cast<std::size_t>(intDraws - 1) % ints.size()];
        if (v < lo || v > hi) throw std::logic_error("scripted draw out of range");
        return v;
    }
    double uniformUnit() override {
        ++unitDraws;
        return units.empty() ? 0.0 : units[static_cast<std::size_t>(unitDraws - 1) % units.size()];
    }
    std::vector<int> ints;
    std::vector<double> units;
    int intDraws = 0;
    int unitDraws = 0;
};

// Colours as letters: the legend maps a letter to a colour; '.' is black and '?'
// any colour outside the legend.
struct Legend {
    std::map<char, model::RgbColor> colors;

    std::string encode(const std::vector<model::RgbColor>& list) const {
        std::string text;
        for (const auto& c : list) {
            char letter = '?';
            if (c == model::RgbColor{}) letter = '.';
            for (const auto& [key, value] : colors) {
                if (value == c) letter = key;
            }
            text += letter;
        }
        return text;
    }

    std::vector<model::RgbColor> decode(const std::string& text) const {
        std::vector<model::RgbColor> list;
        for (char letter : text) list.push_back(letter == '.' ? model::RgbColor{} : colors.at(letter));
        return list;
    }
};

// "A3B2" -> "AAABB": run lengths keep the long expected strings readable.
inline std::string runs(const std::string& pattern) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size();) {
        const char letter = pattern[i++];
        std::size_t end = i;
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9') ++end;
        const int count = end == i ? 1 : std::stoi(pattern.substr(i, end - i));
        text.append(static_cast<std::size_t>(count), letter);
        i = end;
    }
    return text;
}

}  // namespace luxa::engine::test
