#pragma once
// The common base of colour templates and light templates: the product whose
// zones are laid out, a step counter that wraps at a period, and the effect's
// colours for the current step.

#include <memory>
#include <string>
#include <vector>

#include "engine/templates/EffectRandom.h"
#include "engine/templates/ZoneCounts.h"
#include "model/RgbColor.h"

namespace luxa::engine {

// What a template needs from outside: the zone counts of products and, for the
// templates that draw at random, a random source (null: each such template makes
// its own default generator).
struct TemplateServices {
    std::shared_ptr<const ZoneCountSource> zones;
    std::shared_ptr<RandomSource> random;
};

inline constexpr int kDefaultTemplatePeriod = 20;

class EffectTemplate {
public:
    EffectTemplate(std::string id, const TemplateServices& services)
        : bindProductId(std::move(id)), zoneCounts(services.zones) {}
    virtual ~EffectTemplate() = default;
    EffectTemplate(const EffectTemplate&) = delete;
    EffectTemplate& operator=(const EffectTemplate&) = delete;

    // The stored name that picks this template.
    virtual const char* templateName() const = 0;

    // n = 0 does nothing; otherwise the counter moves on by n and goes back to 0
    // (no carry) once it reaches the period.
    void advanceStep(int n);
    void stepOnce() { advanceStep(1); }
    // Counter 0, period 20; templates with more state reset it too.
    virtual void reset();

    // Identity whose zone counts are used; the effect sets it before every step.
    std::string bindProductId;
    int counter = 0;
    int period = kDefaultTemplatePeriod;
    // The effect's colours, given afresh (as copies) before every step.
    std::vector<model::RgbColor> inputColors;
    ZoneCountReader zoneCounts;

protected:
    ZoneCounts zones() const { return zoneCounts.counts(bindProductId); }
};

// Truncation toward zero as the template arithmetic uses it; NaN gives 0 and
// values beyond the int range saturate, so a bad level can never cause
// undefined behaviour.
int truncToInt(double x);

// A level taken as 0..1 (NaN as 0).
double clampLevel(double x);

}  // namespace luxa::engine
