#pragma once
// What the pages offer for a stored number: a closed range, or a few choices.
// Every stored number the pages and the engine read (preferences and record
// fields) is checked with it; a value outside is read as its default and
// reported once.

#include <initializer_list>
#include <string>
#include <vector>

namespace luxa::model {

class OfferedValues {
public:
    // Every number from `low` to `high`.
    static OfferedValues range(double low, double high);
    // Exactly these numbers.
    static OfferedValues choices(std::initializer_list<double> values);

    bool holds(double value) const;
    // "a number from 0.1 to 1.0", "one of 0.95, 0.65, 0.1": for the reports.
    std::string describe() const;

private:
    double low_ = 0;
    double high_ = 0;
    std::vector<double> choices_;
};

}  // namespace luxa::model
