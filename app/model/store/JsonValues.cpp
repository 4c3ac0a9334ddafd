/*
 * Turns parsed JSON into typed values and throws ConfigParseError when a required field is absent
 * or has the wrong type. The required readers go through requireField, which checks the enclosing
 * object before the lookup, and then test the type of what it returned. The offered readers add a
 * range check and replace a value outside it, leaving a note with the newest OfferedValueNotes
 * alive on the thread. Colours are read through the same integer reader and written back with the
 * same three keys.
 */
#include "model/store/JsonValues.h"

#include <limits>

namespace luxa::model {
namespace {

[[noreturn]] void fail(std::string_view key, std::string_view expected) {
    throw ConfigParseError("\"" + std::string(key) + "\" must be " + std::string(expected));
}

// The collector that gets the notes of this thread, or null when none is alive. It is not owned
// here: the constructor and destructor of OfferedValueNotes set it and put it back.
thread_local OfferedValueNotes* currentNotes = nullptr;

// Without a collector the note is dropped, but the caller still returns its fallback.
void noteOutsideOffer(std::string_view key, double value) {
    if (currentNotes != nullptr) currentNotes->note("\"" + std::string(key) + "\" " + Json(value).dump());
}

}  // namespace

// Collectors nest as a stack: a new one hides the previous one until it is destroyed. They must
// therefore be destroyed on the thread that made them, in reverse order of creation.
OfferedValueNotes::OfferedValueNotes() : previous_(currentNotes) { currentNotes = this; }
OfferedValueNotes::~OfferedValueNotes() { currentNotes = previous_; }

void OfferedValueNotes::note(std::string text) {
    constexpr std::size_t kExamples = 3;
    // Counting goes on after the examples are full: five notes give a count of 5 and three texts.
    ++count_;
    if (examples_.size() < kExamples) examples_.push_back(std::move(text));
}

int readOfferedInt(const Json& object, std::string_view key, const OfferedValues& offered, int fallback) {
    // A missing or mistyped field still throws here; the fallback only covers an integer outside
    // the offer.
    const int value = readInt(object, key);
    if (offered.holds(value)) return value;
    noteOutsideOffer(key, value);
    return fallback;
}

double readOfferedReal(const Json& object, std::string_view key, const OfferedValues& offered, double fallback) {
    const double value = readReal(object, key);
    if (offered.holds(value)) return value;
    noteOutsideOffer(key, value);
    return fallback;
}

bool jsonToInt(const Json& value, int& out) {
    // Tested first because an unsigned value also counts as an integer: 18446744073709551615 read
    // as a signed 64-bit number would become -1 and pass the range check below.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(n);
        return true;
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(n);
        return true;
    }
    return false;
}

const Json& requireObject(const Json& value, std::string_view what) {
    if (!value.is_object()) fail(what, "an object");
    return value;
}

const Json& requireList(const Json& value, std::string_view what) {
    if (!value.is_array()) fail(what, "a list");
    return value;
}

// The result refers into `object`, so it must not be used after that object is changed or
// destroyed.
const Json& requireField(const Json& object, std::string_view key) {
    requireObject(object, "a record");
    const auto it = object.find(key);
    if (it == object.end()) throw ConfigParseError("\"" + std::string(key) + "\" is missing");
    return *it;
}

int readInt(const Json& object, std::string_view key) {
    int value = 0;
    if (!jsonToInt(requireField(object, key), value)) fail(key, "an integer");
    return value;
}

bool readBool(const Json& object, std::string_view key) {
    const auto& value = requireField(object, key);
    if (!value.is_boolean()) fail(key, "a boolean");
    return value.get<bool>();
}

std::string readString(const Json& object, std::string_view key) {
    const auto& value = requireField(object, key);
    if (!value.is_string()) fail(key, "a text");
    return value.get<std::string>();
}

double readReal(const Json& object, std::string_view key) {
    const auto& value = requireField(object, key);
    // 5 is refused and 5.0 accepted, since a number written without a fraction is stored as an
    // integer.
    if (!value.is_number_float()) fail(key, "a real number written with a fraction part");
    return value.get<double>();
}

std::string readOptionalString(const Json& object, std::string_view key) {
    requireObject(object, "a record");
    const auto it = object.find(key);
    // The iterator is compared with end() before it is dereferenced; a null value then counts as
    // absent.
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) fail(key, "a text");
    return it->get<std::string>();
}

bool readOptionalBool(const Json& object, std::string_view key) {
    requireObject(object, "a record");
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return false;
    if (!it->is_boolean()) fail(key, "a boolean");
    return it->get<bool>();
}

std::vector<int> readIntList(const Json& value, std::string_view what) {
    requireList(value, what);
    std::vector<int> list;
    list.reserve(value.size());
    for (const auto& element : value) {
        int n = 0;
        // One bad element rejects the whole list, and the message names the list rather than the
        // element.
        if (!jsonToInt(element, n)) fail(what, "a list of integers");
        list.push_back(n);
    }
    return list;
}

RgbColor readColor(const Json& value) {
    requireObject(value, "a colour");
    return RgbColor{readInt(value, "r"), readInt(value, "g"), readInt(value, "b")};
}

std::vector<RgbColor> readColorList(const Json& value, std::string_view what) {
    requireList(value, what);
    std::vector<RgbColor> colors;
    colors.reserve(value.size());
    for (const auto& element : value) colors.push_back(readColor(element));
    return colors;
}

Json colorToJson(const RgbColor& color) {
    Json json = Json::object();
    json["r"] = color.r;
    json["g"] = color.g;
    json["b"] = color.b;
    return json;
}

Json colorListToJson(const std::vector<RgbColor>& colors) {
    // Starting from an array makes an empty colour list come out as [] instead of null.
    Json list = Json::array();
    for (const auto& color : colors) list.push_back(colorToJson(color));
    return list;
}

}  // namespace luxa::model
