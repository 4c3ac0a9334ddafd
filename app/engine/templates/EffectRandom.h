#pragma once
// The random draws of the effect templates (random colour groups, breathing
// jitter, star positions). Templates take the source they are given, so tests
// can script every draw; the default one is a Mersenne twister seeded from the
// system's entropy source.

#include <memory>

namespace luxa::engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number drawn uniformly from lo to hi, both included (lo <= hi).
    virtual int uniformInt(int lo, int hi) = 0;
    // A real number drawn uniformly from [0, 1).
    virtual double uniformUnit() = 0;
};

// A new, independently seeded generator.
std::shared_ptr<RandomSource> makeDefaultRandomSource();

}  // namespace luxa::engine
