#pragma once
// Strictly typed reading of record fields, and the colour file form.
//
// Integer fields hold JSON integers (within the int range), boolean fields JSON
// booleans, text fields strings and real fields numbers written with a fraction
// part. Any missing or mistyped value throws ConfigParseError, which fails the
// parse of the record list that holds it.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/OfferedValues.h"
#include "model/RgbColor.h"
#include "model/store/Json.h"

namespace luxa::model {

class ConfigParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The integer value as an int; false for a non-integer or one out of range.
bool jsonToInt(const Json& value, int& out);

const Json& requireObject(const Json& value, std::string_view what);
const Json& requireList(const Json& value, std::string_view what);
const Json& requireField(const Json& object, std::string_view key);

int readInt(const Json& object, std::string_view key);
bool readBool(const Json& object, std::string_view key);
std::string readString(const Json& object, std::string_view key);
// A number with a fraction part; a whole number is a type error.
double readReal(const Json& object, std::string_view key);
// Absent or null give "" (false); another type than text (boolean) throws.
std::string readOptionalString(const Json& object, std::string_view key);
bool readOptionalBool(const Json& object, std::string_view key);
std::vector<int> readIntList(const Json& value, std::string_view what);

// A number field that the pages offer within `offered`: required and typed as
// readInt / readReal, and a value outside reads as `fallback`, noted for the
// store to report (OfferedValueNotes).
int readOfferedInt(const Json& object, std::string_view key, const OfferedValues& offered, int fallback);
double readOfferedReal(const Json& object, std::string_view key, const OfferedValues& offered, double fallback);

// While it lives, collects on this thread the fields read outside what the
// pages offer ("\"speed\" 300"); a store reports them once per file.
class OfferedValueNotes {
public:
    OfferedValueNotes();
    ~OfferedValueNotes();
    OfferedValueNotes(const OfferedValueNotes&) = delete;
    OfferedValueNotes& operator=(const OfferedValueNotes&) = delete;

    void note(std::string text);
    std::size_t count() const { return count_; }
    // The first few notes, for the report.
    const std::vector<std::string>& examples() const { return examples_; }

private:
    OfferedValueNotes* previous_;
    std::size_t count_ = 0;
    std::vector<std::string> examples_;
};

// {"r","g","b"} with integer values, taken as they stand (no clamping).
RgbColor readColor(const Json& value);
std::vector<RgbColor> readColorList(const Json& value, std::string_view what);

Json colorToJson(const RgbColor& color);
Json colorListToJson(const std::vector<RgbColor>& colors);

}  // namespace luxa::model
