/*
 * Backs the templates' default random draws with one Mersenne twister per source, seeded once at
 * construction and advanced by both kinds of draw.
 */
#include "engine/templates/EffectRandom.h"

#include <random>
#include <stdexcept>

namespace luxa::engine {
namespace {

class MersenneRandomSource final : public RandomSource {
public:
    MersenneRandomSource() : generator_(std::random_device{}()) {}

    int uniformInt(int lo, int hi) override {
        // The standard distribution has undefined behaviour when lo exceeds hi, so that case
        // throws first.
        if (hi < lo) throw std::invalid_argument("uniformInt: empty range");
        return std::uniform_int_distribution<int>(lo, hi)(generator_);
    }

    double uniformUnit() override { return std::uniform_real_distribution<double>(0.0, 1.0)(generator_); }

private:
    std::mt19937 generator_;
};

}  // namespace

std::shared_ptr<RandomSource> makeDefaultRandomSource() { return std::make_shared<MersenneRandomSource>(); }

}  // namespace luxa::engine
