#pragma once
// Enumerations shared by several subsystems. A device byte becomes a value by its
// index (enumFromIndex), with the first value as the fallback for an index out of
// range. The text form of a value, used only in diagnostics, is the enumeration's
// name, a point and the value's name ("CompanyEnum.common").

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace luxa::model {

enum class DeviceLightModelSendType { COMMON, TERVO, WIRELESS, ALLSEND };
enum class CompanyEnum { common, tavrin };
enum class RgbwMultiLight { rgb, rgbw, rgbcw };
enum class ScreenCaptureColorModeEmun { multiGrid, movie_16_9, movie_21_9, movie_4_3 };
enum class LightEffectDirectionEnum {
    all, top, bottom, left, right, topBottom, leftRight, leftTop, rightTop, rightBottom,
    leftBottom, empty11, empty12, empty13, empty14, empty15, empty16, empty17, empty18,
    empty19, empty20, empty21, empty22, leftVerticalReversal, rightVerticalReversal,
    empty25, leftRightReversal, leftTopVerticalReversal, rightTopVerticalReversal,
    rightBottomVerticalReversal, leftBottomVerticalReversal, leftOrderRightReversal,
    rightOrderLeftReversal
};

// Names of each enumeration and of its values, in index order.
template <class E>
struct EnumNames;

template <>
struct EnumNames<DeviceLightModelSendType> {
    static constexpr std::string_view type = "DeviceLightModelSendType";
    static constexpr std::array<std::string_view, 4> values{"COMMON", "TERVO", "WIRELESS", "ALLSEND"};
};
template <>
struct EnumNames<CompanyEnum> {
    static constexpr std::string_view type = "CompanyEnum";
    static constexpr std::array<std::string_view, 2> values{"common", "tavrin"};
};
template <>
struct EnumNames<RgbwMultiLight> {
    static constexpr std::string_view type = "RgbwMultiLight";
    static constexpr std::array<std::string_view, 3> values{"rgb", "rgbw", "rgbcw"};
};
template <>
struct EnumNames<ScreenCaptureColorModeEmun> {
    static constexpr std::string_view type = "ScreenCaptureColorModeEmun";
    static constexpr std::array<std::string_view, 4> values{"multiGrid", "movie_16_9", "movie_21_9",
                                                            "movie_4_3"};
};
template <>
struct EnumNames<LightEffectDirectionEnum> {
    static constexpr std::string_view type = "LightEffectDirectionEnum";
    static constexpr std::array<std::string_view, 33> values{
        "all", "top", "bottom", "left", "right", "topBottom", "leftRight", "leftTop", "rightTop",
        "rightBottom", "leftBottom", "empty11", "empty12", "empty13", "empty14", "empty15",
        "empty16", "empty17", "empty18", "empty19", "empty20", "empty21", "empty22",
        "leftVerticalReversal", "rightVerticalReversal", "empty25", "leftRightReversal",
        "leftTopVerticalReversal", "rightTopVerticalReversal", "rightBottomVerticalReversal",
        "leftBottomVerticalReversal", "leftOrderRightReversal", "rightOrderLeftReversal"};
};

// Every name table covers its enumeration exactly (one past the last value), so
// enumFromIndex never yields a value without a name and none goes unnamed.
template <class E>
constexpr bool namesCover(E last) {
    return EnumNames<E>::values.size() == static_cast<std::size_t>(last) + 1;
}
static_assert(namesCover(DeviceLightModelSendType::ALLSEND));
static_assert(namesCover(CompanyEnum::tavrin));
static_assert(namesCover(RgbwMultiLight::rgbcw));
static_assert(namesCover(ScreenCaptureColorModeEmun::movie_4_3));
static_assert(namesCover(LightEffectDirectionEnum::rightOrderLeftReversal));

// The value at `index`, or the first value when the index is out of range.
template <class E>
E enumFromIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= EnumNames<E>::values.size()) return E{};
    return static_cast<E>(index);
}

template <class E>
int enumIndex(E value) {
    return static_cast<int>(value);
}

// "CompanyEnum.common".
template <class E>
std::string enumText(E value) {
    const auto index = static_cast<std::size_t>(value);
    std::string text(EnumNames<E>::type);
    text += '.';
    if (index < EnumNames<E>::values.size()) text += EnumNames<E>::values[index];
    return text;
}

}  // namespace luxa::model
