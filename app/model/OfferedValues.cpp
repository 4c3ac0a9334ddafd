/*
 * Holds one allowed set of numbers, tests values against it and words it for reports; a filled
 * choices_ list marks the choice form, and an empty one means the closed range low_ to high_.
 */
#include "model/OfferedValues.h"

#include <algorithm>
#include <cmath>

#include "model/store/Json.h"

namespace luxa::model {
namespace {

// As the file writes it: 1.0, 0.1, 100.
std::string numberText(double value) {
    // The 1e15 bound keeps infinity and values too large for long long out of the cast.
    if (std::trunc(value) == value && std::abs(value) < 1e15) return Json(static_cast<long long>(value)).dump();
    return Json(value).dump();
}

}  // namespace

OfferedValues OfferedValues::range(double low, double high) {
    OfferedValues offered;
    offered.low_ = low;
    offered.high_ = high;
    return offered;
}

OfferedValues OfferedValues::choices(std::initializer_list<double> values) {
    OfferedValues offered;
    offered.choices_.assign(values.begin(), values.end());
    return offered;
}

bool OfferedValues::holds(double value) const {
    // Choices match by exact double equality, without tolerance. NaN fails both forms.
    if (!choices_.empty()) return std::find(choices_.begin(), choices_.end(), value) != choices_.end();
    return value >= low_ && value <= high_;
}

std::string OfferedValues::describe() const {
    if (choices_.empty()) return "a number from " + numberText(low_) + " to " + numberText(high_);
    std::string text = "one of ";
    for (std::size_t i = 0; i < choices_.size(); ++i) text += (i > 0 ? ", " : "") + Json(choices_[i]).dump();
    return text;
}

}  // namespace luxa::model
