#pragma once

// Attribute, slot, element and parameter-title names read by the displays
// (time ruler, equaliser, shadow, glow, feedback trace, highlight menu) and
// the stem of the remote console's internal signal. Compile-time constants:
// nothing to initialise at module load and nothing to destroy at exit, so
// they are safe to read from any thread at any time. Matched byte-exactly.

#include <array>
#include <string_view>

namespace Corvane::JuceCorvaneLib::WidgetNames
{

namespace SyncedTimeRuler
{
inline constexpr std::string_view kLength = "length";
/** Required unless the ruler is bound to a parameter. */
inline constexpr std::string_view kResolution = "resolution";
inline constexpr std::string_view kMaxSyncedZoom = "max-synced-zoom";
} // namespace SyncedTimeRuler

namespace MultiBandEQ
{
/** The child element of one band, in band order. */
inline constexpr std::string_view kBand = "band";
/** A band's filter type: "LowShelf", "HiShelf" or "Peak". */
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kGridColor = "grid-color";
inline constexpr std::string_view kLineThickness = "line-thickness";
inline constexpr std::string_view kPrettyAlphaAmount = "pretty-alpha-amount";
inline constexpr std::string_view kAlphaColor = "alpha-color";
inline constexpr std::string_view kSetPointsColor = "SetPointsColor";
inline constexpr std::string_view kSetAlphaColor = "SetAlphaColor";
/** Put ahead of the parameter list's own expected titles. */
inline constexpr std::array<std::string_view, 2> kExpectedTitles{"EditedBand", "Scale"};
/** A band's parameter roles; the position is the parameter's place in the band. */
inline constexpr std::array<std::string_view, 5> kBandRoles{"Freq", "Gain", "Q", "Active", "FreqControl"};
} // namespace MultiBandEQ

namespace Shadower
{
inline constexpr std::string_view kRadius = "radius";
inline constexpr std::string_view kOffX = "off-x";
inline constexpr std::string_view kOffY = "off-y";
inline constexpr std::string_view kAlpha = "alpha";
inline constexpr std::string_view kClipShadow = "clip-shadow";
inline constexpr std::string_view kToggleMode = "toggle-mode";
} // namespace Shadower

namespace Glower
{
inline constexpr std::string_view kGlowThickness = "glow-thickness";
inline constexpr std::string_view kGlowColor = "glow-color";
} // namespace Glower

namespace FeedbackTracer
{
inline constexpr std::string_view kFeedbackColor = "feedback-color";
inline constexpr std::string_view kCenterColor = "center-color";
inline constexpr std::string_view kGraduationColor = "graduation-color";
/** Absent: the graduation colour. */
inline constexpr std::string_view kGridColor = "grid-color";
inline constexpr std::string_view kGlowSize = "glow-size";
inline constexpr std::string_view kLineThickness = "line-thickness";
inline constexpr std::string_view kLineThicknessRelativeToWidth = "line-thickness-relative-to-width";
inline constexpr std::string_view kPretty = "pretty";
inline constexpr std::string_view kPrettyDoubleGradient = "pretty-double-gradient";
inline constexpr std::string_view kBipolar = "bipolar";
inline constexpr std::string_view kWithAlpha = "with-alpha";
inline constexpr std::string_view kWithAlphaDoubleGradient = "with-alpha-double-gradient";
inline constexpr std::string_view kGraduationGradient = "graduation-gradient";
inline constexpr std::string_view kPulse = "pulse";
inline constexpr std::string_view kHorizontalGrid = "horizontal-grid";
inline constexpr std::string_view kVerticalGrid = "vertical-grid";
/** "float" (the default) or "byte". */
inline constexpr std::string_view kFeedbackDataType = "feedback-data-type";
/** Absent or 0: taken from the bound parameter. */
inline constexpr std::string_view kFeedbackHistorySize = "feedback-history-size";
inline constexpr std::string_view kSetFeedbackColor = "SetFeedbackColor";
inline constexpr std::string_view kSetBipolar = "SetBipolar";
inline constexpr std::string_view kSetUnipolar = "SetUnipolar";
inline constexpr std::string_view kShowFeedback = "ShowFeedback";
} // namespace FeedbackTracer

namespace HighlightMenu
{
/** Put ahead of the parameter list's own expected titles. */
inline constexpr std::array<std::string_view, 3> kExpectedTitles{"highlight-on", "highlight-edit",
                                                                 "highlight-hover"};
} // namespace HighlightMenu

namespace RemoteConsole
{
/** The console's own argument-less signal; its table knows it under the stem
    followed by "void". */
inline constexpr std::string_view kPreActionStem = "__Internal_PreAction";
} // namespace RemoteConsole

} // namespace Corvane::JuceCorvaneLib::WidgetNames
