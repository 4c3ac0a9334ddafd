#pragma once
// Every colour of the interface, as 0xAARRGGBB. Plain integers, so the rules
// classes that name a colour (dialog buttons, key caps) need no toolkit header;
// Theme.h turns them into the toolkit's colours and style sheets.

#include <array>
#include <cstdint>

namespace luxa::shell::theme {

using Argb = std::uint32_t;

// The colours that carry a state.
inline constexpr Argb kAccent = 0xFF475DD5;         // selected, accepting, progress
inline constexpr Argb kAccentHover = 0x64475DD5;    // an option under the pointer that is not chosen
inline constexpr Argb kGrey = 0xFF414858;           // unselected, hover, inactive track
inline constexpr Argb kBackground = 0xFF000B1F;     // page background, dark text on white
inline constexpr Argb kPanel = 0xFF192231;          // raised surfaces on the background
inline constexpr Argb kNeutralButton = 0xFF787878;  // refusing buttons
inline constexpr Argb kSecondaryText = kNeutralButton;  // notes under a title, hints
inline constexpr Argb kHintText = 0xFF8A93A6;       // the note of a page still to come
inline constexpr Argb kFaintButton = 0x32000000;    // refusing dialog buttons, the current settings tab
inline constexpr Argb kCancelButton = 0x64787878;   // the pick dialogs' cancel
inline constexpr Argb kDisabledFill = 0xC8000000;
inline constexpr Argb kWhite = 0xFFFFFFFF;
inline constexpr Argb kBlack = 0xFF000000;
inline constexpr Argb kTransparent = 0x00FFFFFF;
inline constexpr Argb kToastIcon = 0xFF4E5CB9;

// Translucent layers.
inline constexpr Argb kBarrier = 0x8A000000;        // behind an open dialog
inline constexpr Argb kToastShadow = 0x1F000000;
inline constexpr Argb kDialogDivider = 0x19000000;  // rules between blocks on a white dialog
inline constexpr Argb kPickListDivider = 0x1E000000;
inline constexpr Argb kDialogScrollHandle = 0x28000B1F;
inline constexpr Argb kLightScrollHandle = 0x46FFFFFF;  // thin bars on the dark pages
inline constexpr Argb kLightBorder = 0x96FFFFFF;    // the selectable pill's rim, the add card's dashes
inline constexpr Argb kHoverRing = 0x64FFFFFF;      // rings under the pointer, the battery ring's track
inline constexpr Argb kKeyCapNormal = 0x64000000;   // a key cap of the pickers at rest
inline constexpr Argb kChipRing = 0x64646464;       // an unselected colour chip's rim
inline constexpr Argb kThumbShadow = 0x46000000;
inline constexpr Argb kThumbShadowDragging = 0x6E000000;
inline constexpr Argb kCardShade = 0x46000B1F;      // over an effect card's picture, under its name
inline constexpr Argb kAddCardFill = 0x12FFFFFF;
inline constexpr Argb kAddCardHover = 0x24FFFFFF;

// The mode tabs of the home page: the current tab's pill is tinted with the
// accent and the hover pill is only a faint lightening, so a tab under the
// pointer never looks like the current one.
inline constexpr Argb kHomeTabCurrent = 0x59475DD5;
inline constexpr Argb kHomeTabHover = 0x1AFFFFFF;

// The hue track, red round to red.
inline constexpr std::array<Argb, 7> kHueStops{0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF,
                                               0xFF0000FF, 0xFFFF00FF, 0xFFFF0000};

// The drawings that stand for a device picture while its image is missing.
inline constexpr Argb kNavigationBar = 0xFF474E59;    // the special pages' product column
inline constexpr Argb kDrawingLine = 0xFFD8DCE6;
inline constexpr Argb kDrawingBody = 0xFF2A3241;      // also a light bar frame that is off
inline constexpr Argb kDrawingScreen = 0xFF10182A;
inline constexpr Argb kDrawingScreenEdge = 0xFF3A4458;
inline constexpr Argb kDrawingStand = 0xFF1C263A;
inline constexpr Argb kDrawingRim = kHintText;       // the drawn monitor's rim
inline constexpr Argb kDrawingWarm = 0xFFE65032;      // the glow's warm end, the left arrow
inline constexpr Argb kDrawingCool = 0xFF21B6F6;      // the glow's cool end, the right arrow, a light on
inline constexpr Argb kMonitorScreen = 0xFF081224;    // the screen of the sub-device area view
inline constexpr Argb kDeviceOutline = 0xFF1F2738;
inline constexpr Argb kDeviceBody = 0xFFF4F6FA;
inline constexpr Argb kDeviceLamp = 0xFFFFD86B;
inline constexpr Argb kFaintWhite = 0x32FFFFFF;       // a scroll track drawn by hand
inline constexpr Argb kSoftWhite = 0xC8FFFFFF;        // its thumb, a label over a picture

}  // namespace luxa::shell::theme
