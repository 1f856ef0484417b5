#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/** The names the look and feel, the colour table, the image manager, the UI
    builder and several widgets share: look-and-feel file elements and
    settings with their defaults, the customisable colour keys with the
    toolkit colour ids behind them, the colour ids a component's own look and
    feel inherits, the font files, path placeholders, the characters of
    user-typed names and the "no colour" value.

    Everything here is built when the module loads and never written after,
    so any thread may read it without a lock. */
namespace Corvane::JuceCorvaneLib
{

namespace LookAndFeelNames
{
/** The element of a GUI file or a look-and-feel file that holds the entries below. */
inline constexpr std::string_view kLookAndFeelElement = "lookandfeel";
/** Child of "lookandfeel" that reads another look-and-feel file ("filename"). */
inline constexpr std::string_view kXmlFileElement = "xmlfile";
/** Child of "lookandfeel" that sets one colour ("name", "value"). */
inline constexpr std::string_view kColourElement = "colour";
/** Child of "lookandfeel" that sets one text setting ("name", "value"). */
inline constexpr std::string_view kStringElement = "string";
/** Child of "lookandfeel" that switches toggle buttons and tick boxes to the
    look and feel's own drawing. */
inline constexpr std::string_view kUserToggleButtonElement = "user_togglebutton";
/** Child of "lookandfeel" that sets one numeric setting ("name", "value"). */
inline constexpr std::string_view kConstantsElement = "constants";

inline constexpr std::string_view kComboRoundedCorner = "combo-roundedcorner";
inline constexpr std::string_view kComboTwoTriangles = "combo-two-triangles";
inline constexpr std::string_view kComboTextPadding = "combo-txt-padding";
inline constexpr std::string_view kScrollbarRoundedCorner = "scrollbar-roundedcorner";
inline constexpr std::string_view kScrollbarThumbIndent = "scrollbar-thumbindent";
inline constexpr std::string_view kPopupMenuItemHeight = "popupmenu-item-height";
inline constexpr std::string_view kPopupMenuRoundedCornerSize = "popupmenu-rounded-corner-size";
inline constexpr std::string_view kPopupMenuSubmenuIcon = "popupmenu-submenu-icon";
inline constexpr std::string_view kPopupMenuTickIcon = "popupmenu-tick-icon";

/** A numeric setting and the value a new look and feel gives it. */
struct NumericSetting
{
    std::string_view name;
    float defaultValue;
};
/** The numeric settings; the look-and-feel file may change only these. */
inline constexpr std::array<NumericSetting, 7> kNumericSettings{{
    {kComboRoundedCorner, 5.0f},
    {kComboTwoTriangles, 0.0f},
    {kComboTextPadding, 2.0f},
    {kScrollbarRoundedCorner, 0.0f},
    {kScrollbarThumbIndent, 2.0f},
    {kPopupMenuItemHeight, 32.0f},
    {kPopupMenuRoundedCornerSize, 0.0f},
}};
/** The text settings (set by "string" elements); all start empty. */
inline constexpr std::array<std::string_view, 2> kTextSettings{kPopupMenuSubmenuIcon, kPopupMenuTickIcon};

/** Font files of the product's "fonts/" folder. */
inline constexpr std::string_view kIconFontFile = "fontawesome-webfont.ttf";
inline constexpr std::string_view kMakerFontFile = "Corvane.ttf";
inline constexpr std::string_view kTextFontFile = "Inter-Regular.ttf";

/** Replaced in image paths by the selected GUI resolution; also a macro name. */
inline constexpr std::string_view kSizePlaceholder = "__SIZE__";
/** Replaced in image paths by the maker's shared resources folder. */
inline constexpr std::string_view kSharedPlaceholder = "__SHARED__";
/** The skin macro of the constants-and-macros section. */
inline constexpr std::string_view kSkinPlaceholder = "__SKIN__";
inline constexpr std::string_view kBankImageName = "__Bank_Image";
/** The attribute of a component node that names its predefined style. */
inline constexpr std::string_view kPredefinedStyleAttribute = "predefined-style";

/** The characters a user-typed name (configurations, presets) may hold. */
inline constexpr std::string_view kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
/** Further characters of free-text fields, allowed after the name characters. */
inline constexpr std::string_view kFurtherTextCharacters = "+,;:!?=<>#/\\\"";

/** How an attribute name may be followed in raw XML text, tried in this order. */
inline constexpr std::array<std::string_view, 4> kAttributePatterns{"=\"", "= \"", " =\"", " = \""};
inline constexpr std::string_view kQuote = "\"";

/** The look and feel's own colour id of popup-menu separators. */
inline constexpr int kPopupMenuSeparatorColourId = 0x2000500;
} // namespace LookAndFeelNames

/** The colour keys the look-and-feel file may set, each with the toolkit
    colour ids it sets. Exactly ten keys. */
extern const std::unordered_map<std::string, std::vector<int>> LookAndFeelColourKeys;

/** The colour ids a component's own look and feel takes from the look and
    feel it replaces, in this order. */
extern const std::array<int, 28> CopiedLookAndFeelColourIds;

/** Transparent white: a configured colour equal to it means "not set". */
extern const juce::Colour NoColour;

} // namespace Corvane::JuceCorvaneLib
