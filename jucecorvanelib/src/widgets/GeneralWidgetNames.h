/*
 * Supplies the fixed vocabulary that links GUI files to widgets: compile-time text constants
 * grouped in one namespace per widget family, with no logic and no mutable state. Attribute names
 * are lower case, while signals and slots are typically written in PascalCase. An identifier can
 * recur in several groups, sometimes with different text, so a use should be qualified by its
 * group. The text itself is the contract: changing a literal stops GUI files that use the old
 * spelling from matching, although everything still compiles.
 */
#pragma once

// The attribute, signal and slot names of the text boxes, parameter buttons,
// combo boxes, file navigator, web view, zoomable view, VU meters and
// composed buttons, as GUI files write them. One definition each, shared by
// the widgets that read the XML and register their signals and slots.

#include <array>
#include <string_view>

namespace Corvane::JuceCorvaneLib::WidgetNames
{

namespace TextBox
{
// Being inline, the constant is one object however many sources include the header. The view
// points at a string literal, which lives as long as the program, so a widget may keep the view
// without copying the text or minding its lifetime.
inline constexpr std::string_view kDataType = "data-type";
// The size is spelled out, so a sixth entry without raising the 5 fails to compile, whereas
// removing one entry leaves an empty view at the end. Positions run from 0 for "dec" to 4 for
// "hex"; code that relies on an index depends on this order, so new entries belong at the end.
inline constexpr std::array<std::string_view, 5> kDataTypes{"dec", "string", "filename", "limited-string", "hex"};
inline constexpr std::string_view kPasswordChar = "password-char";
inline constexpr std::string_view kEditable = "editable";
inline constexpr std::string_view kUseIBeamCursor = "use-ibeam-cursor";
inline constexpr std::string_view kFitToText = "fit-to-text";
// The text of this key and of the scrollbar width key is repeated in the ZoomableComponent group.
// They are separate constants, so respelling one here leaves the zoomable view's key as it was.
inline constexpr std::string_view kShowScrollbar = "show-scrollbar";
inline constexpr std::string_view kScrollbarWidth = "scrollbar-width";
inline constexpr std::string_view kMaxLength = "max-length";
inline constexpr std::string_view kMultiline = "multiline";
inline constexpr std::string_view kReturnStartsNewLine = "return-starts-new-line";
inline constexpr std::string_view kImmediateTextUpdate = "immediate-text-update";
inline constexpr std::string_view kHighlightColor = "highlight-color";
inline constexpr std::string_view kHighlightedTextColor = "highlighted-text-color";
inline constexpr std::string_view kFocusedBorderColor = "focused-border-color";
// This text is also the tail of "force-empty-text", so the two can only be told apart by comparing
// whole names, not by searching for a part.
inline constexpr std::string_view kEmptyText = "empty-text";
inline constexpr std::string_view kForceEmptyText = "force-empty-text";
inline constexpr std::string_view kDiscreteOffset = "discrete-offset";
inline constexpr std::string_view kDontEditOnSimpleClick = "dont-edit-on-simple-click";
inline constexpr std::string_view kJustifyTextEditor = "justify-text-editor";
inline constexpr std::string_view kHideEditorIfNotFocused = "hide-editor-if-not-focused";
// From here to the end of the group the names are in PascalCase instead of hyphenated lower case.
// String view comparison is case sensitive, so "returnKeyPressed" would not match.
inline constexpr std::string_view kReturnKeyPressed = "ReturnKeyPressed";
inline constexpr std::string_view kEscapeKeyPressed = "EscapeKeyPressed";
inline constexpr std::string_view kTextEditorFocusLost = "TextEditorFocusLost";
inline constexpr std::string_view kCurrentlyEditing = "CurrentlyEditing";
inline constexpr std::string_view kTextValidatedSuccessfully = "TextValidatedSuccessfully";
/** Signal of the parameter-bound text box only. */
inline constexpr std::string_view kTextUpdated = "TextUpdated";
inline constexpr std::string_view kSetTextBoxText = "SetTextBoxText";
// Distinct from the attribute "editable" above: neither text can be used to look up the other.
inline constexpr std::string_view kSetEditable = "SetEditable";
inline constexpr std::string_view kOpenEditor = "OpenEditor";
} // namespace TextBox

namespace ButtonControlled
{
// The meter groups define the same identifier with the same text. Pulling two of these namespaces
// into one scope with using-directives makes the plain name ambiguous, hence the need for the
// group prefix.
inline constexpr std::string_view kInvert = "invert";
inline constexpr std::string_view kAutomaticResetMs = "automatic-reset-ms";
// The four state keys combine on or off with a plain or a discrete value. Each is a complete name
// of its own, so finding "state-on-value" says nothing about whether "state-on-discrete-value" is
// present.
inline constexpr std::string_view kStateOnValue = "state-on-value";
inline constexpr std::string_view kStateOnDiscreteValue = "state-on-discrete-value";
inline constexpr std::string_view kStateOffValue = "state-off-value";
inline constexpr std::string_view kStateOffDiscreteValue = "state-off-discrete-value";
inline constexpr std::string_view kMidiOnly = "midi-only";
} // namespace ButtonControlled

namespace CircularButton
{
inline constexpr std::string_view kStep = "step";
inline constexpr std::string_view kWrap = "wrap";
inline constexpr std::string_view kValuesSkipped = "values-skipped";
// The singular "Value" differs from the plural in "values-skipped", so this name can't be derived
// mechanically from the attribute's spelling.
inline constexpr std::string_view kSetValueSkipped = "SetValueSkipped";
} // namespace CircularButton

namespace Combobox
{
inline constexpr std::string_view kMainParam = "main-param";
inline constexpr std::string_view kAdditionalParam = "additional-param";
inline constexpr std::string_view kItemHeight = "item-height";
// A prefix of "header-name", the next key. A prefix test for "header" would accept both, so match
// the full text.
inline constexpr std::string_view kHeader = "header";
inline constexpr std::string_view kHeaderName = "header-name";
inline constexpr std::string_view kUsesIcon = "uses-icon";
inline constexpr std::string_view kBgActiveColor = "bg-active-color";
inline constexpr std::string_view kShowPopup = "show-popup";
inline constexpr std::string_view kDisplayOrder = "display-order";
inline constexpr std::string_view kExcludeElements = "exclude-elements";
inline constexpr std::string_view kDisableElements = "disable-elements";
// The related PascalCase name at the end of this group is "AddRenamedElements", with "Add" in
// front; both spellings have to be kept in step with the GUI files separately.
inline constexpr std::string_view kRenamedElements = "renamed-elements";
/** Child element: a sub-menu of the drop-down, never a component. */
inline constexpr std::string_view kSubmenu = "submenu";
inline constexpr std::string_view kUpdateSelectedText = "update-selected-text";
inline constexpr std::string_view kForceNotifyParam = "force-notify-param";
inline constexpr std::string_view kAlignPopupRight = "align-popup-right";
// Easily confused with "SwitchToIdx" a few entries below. The two are different names, and a
// mix-up compiles without complaint because both constants have the same type.
inline constexpr std::string_view kSwitchIdx = "SwitchIdx";
// A prefix of "ClickOnItemString", which is a separate name. Only an exact comparison keeps the
// two apart.
inline constexpr std::string_view kClickOnItem = "ClickOnItem";
inline constexpr std::string_view kClickOnItemString = "ClickOnItemString";
inline constexpr std::string_view kSetNextItem = "SetNextItem";
inline constexpr std::string_view kSetPreviousItem = "SetPreviousItem";
inline constexpr std::string_view kSwitchToIdx = "SwitchToIdx";
inline constexpr std::string_view kSetItemDisabled = "SetItemDisabled";
inline constexpr std::string_view kSetAllItemDisabled = "SetAllItemDisabled";
inline constexpr std::string_view kSetItemText = "SetItemText";
inline constexpr std::string_view kOpenDropDown = "OpenDropDown";
inline constexpr std::string_view kSetTextColorHover = "SetTextColorHover";
// The same text followed by "Hover" forms the next name, so a connection written for one does not
// match the other.
inline constexpr std::string_view kSetDropDownColor = "SetDropDownColor";
inline constexpr std::string_view kSetDropDownColorHover = "SetDropDownColorHover";
inline constexpr std::string_view kAddRenamedElements = "AddRenamedElements";
} // namespace Combobox

namespace ComboboxCustom
{
// Several keys of this group start with this text, among them "custom-comp-text" and
// "custom-comp-x". Code walking over attributes has to compare complete names, or this key would
// swallow the longer ones.
inline constexpr std::string_view kCustomComp = "custom-comp";
inline constexpr std::string_view kCustomCompText = "custom-comp-text";
// The Combobox group has the same identifier with the text "SetItemText". Here it is the
// hyphenated "set-item-text", so taking the constant from the wrong group compiles and then
// silently matches nothing.
inline constexpr std::string_view kSetItemText = "set-item-text";
inline constexpr std::string_view kItemUseTextArray = "item-use-text-array";
inline constexpr std::string_view kCloseOnClick = "close-on-click";
inline constexpr std::string_view kCloseOnDoubleClick = "close-on-double-click";
// The plain and "-rel" forms of each axis are four independent keys. Since "custom-comp-x" begins
// "custom-comp-x-rel", the longer form must not be found by accident through a prefix test.
inline constexpr std::string_view kCustomCompX = "custom-comp-x";
inline constexpr std::string_view kCustomCompY = "custom-comp-y";
inline constexpr std::string_view kCustomCompXRel = "custom-comp-x-rel";
inline constexpr std::string_view kCustomCompYRel = "custom-comp-y-rel";
inline constexpr std::string_view kCustomCompPlacement = "custom-comp-placement";
inline constexpr std::string_view kPaddingAroundComp = "padding-around-comp";
inline constexpr std::string_view kChangeCompPos = "change-comp-pos";
// The form ending in "Void" is a second name beside this one, not an alias: a GUI file has to
// write exactly the one it wants to connect.
inline constexpr std::string_view kOpenCustomComp = "OpenCustomComp";
inline constexpr std::string_view kOpenCustomCompVoid = "OpenCustomCompVoid";
inline constexpr std::string_view kCloseCustomComp = "CloseCustomComp";
} // namespace ComboboxCustom

namespace FileNavigator
{
inline constexpr std::string_view kWildcard = "wildcard";
// The PascalCase "UseDefaultPath" further down is a separate name that merely contains the same
// words.
inline constexpr std::string_view kDefaultPath = "default-path";
inline constexpr std::string_view kFileNavigatorTitle = "file-navigator-title";
inline constexpr std::string_view kMultifileNavigatorTitle = "multifile-navigator-title";
inline constexpr std::string_view kFolderNavigatorTitle = "folder-navigator-title";
inline constexpr std::string_view kSelectorName = "selector-name";
inline constexpr std::string_view kOpenFileBrowser = "OpenFileBrowser";
inline constexpr std::string_view kOpenMultiFileBrowser = "OpenMultiFileBrowser";
inline constexpr std::string_view kOpenFolderBrowser = "OpenFolderBrowser";
inline constexpr std::string_view kUseDefaultPath = "UseDefaultPath";
// This text ends "MultiFileChanged" and begins "FileChangedVoid", so neither a suffix nor a prefix
// test can identify it; the whole name has to be equal.
inline constexpr std::string_view kFileChanged = "FileChanged";
inline constexpr std::string_view kMultiFileChanged = "MultiFileChanged";
inline constexpr std::string_view kFolderChanged = "FolderChanged";
inline constexpr std::string_view kFileChangedVoid = "FileChangedVoid";
} // namespace FileNavigator

namespace WebBrowser
{
// Both names of this group are entirely lower case with no separators, unlike the hyphenated and
// PascalCase names elsewhere. Normalising them to either style would break existing GUI files. The
// first is also a prefix of the second.
inline constexpr std::string_view kNewUrl = "newurl";
inline constexpr std::string_view kNewUrlFinished = "newurlfinished";
} // namespace WebBrowser

namespace ZoomableComponent
{
// Spelled with an underscore, as is "controller_comp", while the other attributes of this group
// use hyphens. "attached-comp" would not match.
inline constexpr std::string_view kAttachedComp = "attached_comp";
/** Withdrawn: any non-empty value fails the element. */
inline constexpr std::string_view kControllerComp = "controller_comp";
inline constexpr std::string_view kZooming = "zooming";
inline constexpr std::string_view kStretchWidth = "stretch-width";
inline constexpr std::string_view kAdaptToChildrenHeight = "adapt-to-children-height";
inline constexpr std::string_view kAdaptToChildrenWidth = "adapt-to-children-width";
inline constexpr std::string_view kButtonCombos = "button-combos";
inline constexpr std::string_view kUseKeyboard = "use-keyboard";
inline constexpr std::string_view kScrollXOnDrag = "scroll-x-on-drag";
inline constexpr std::string_view kShowScrollbar = "show-scrollbar";
inline constexpr std::string_view kScrollWithoutBar = "scroll-without-bar";
// The vertical and horizontal keys differ in their first letter alone, and each is looked up by
// itself, so a file that writes one has not written the other.
inline constexpr std::string_view kVScrollbarAutohide = "v-scrollbar-autohide";
inline constexpr std::string_view kHScrollbarAutohide = "h-scrollbar-autohide";
inline constexpr std::string_view kScrollbarWidth = "scrollbar-width";
inline constexpr std::string_view kScrollbarColor = "scrollbar-color";
inline constexpr std::string_view kScrollbarBgColor = "scrollbar-bg-color";
inline constexpr std::string_view kMaxHeight = "max-height";
inline constexpr std::string_view kMaxWidth = "max-width";
inline constexpr std::string_view kDefaultScrollX = "default-scroll-x";
inline constexpr std::string_view kDefaultScrollY = "default-scroll-y";
inline constexpr std::string_view kForceScrollToEnd = "force-scroll-to-end";
inline constexpr std::string_view kResizeCompOnlyOnScaleFactorChanged = "resize-comp-only-on-scale-factor-changed";
inline constexpr std::string_view kChildDraggedY = "ChildDraggedY";
inline constexpr std::string_view kScrollToTopLeft = "ScrollToTopLeft";
inline constexpr std::string_view kScrollToBottomRight = "ScrollToBottomRight";
inline constexpr std::string_view kScrollToProportion = "ScrollToProportion";
} // namespace ZoomableComponent

namespace VuMeter
{
// This group and IVuMeter share the texts "horizontal", "invert" and "peak-cursor-size", but their
// timing keys differ: "time-to-zero" and "time-show-peak" here, against "release-time" and
// "peak-hold-time" there. Attributes can't be moved from one meter's element to the other's
// unchanged.
inline constexpr std::string_view kHorizontal = "horizontal";
inline constexpr std::string_view kInvert = "invert";
inline constexpr std::string_view kGoBackToZero = "go-back-to-zero";
inline constexpr std::string_view kTimeToZero = "time-to-zero";
inline constexpr std::string_view kShowPeak = "show-peak";
inline constexpr std::string_view kPeakCursorSize = "peak-cursor-size";
inline constexpr std::string_view kTimeShowPeak = "time-show-peak";
inline constexpr std::string_view kEdgeSize = "edge-size";
inline constexpr std::string_view kEdgeColor = "edge-color";
inline constexpr std::string_view kUseParamMapping = "use-param-mapping";
inline constexpr std::string_view kFgImage = "fg-image";
inline constexpr std::string_view kImageNb = "image-nb";
inline constexpr std::string_view kPeakImage = "peak-image";
inline constexpr std::string_view kPeakImageOverlap = "peak-image-overlap";
} // namespace VuMeter

namespace IVuMeter
{
inline constexpr std::string_view kHorizontal = "horizontal";
// Also the tail of "peak-release-time", the next key, so the two need a full comparison.
inline constexpr std::string_view kReleaseTime = "release-time";
inline constexpr std::string_view kPeakReleaseTime = "peak-release-time";
inline constexpr std::string_view kPeakHoldTime = "peak-hold-time";
inline constexpr std::string_view kPeakCursorSize = "peak-cursor-size";
inline constexpr std::string_view kInfinitePeak = "infinite-peak";
inline constexpr std::string_view kInvert = "invert";
inline constexpr std::string_view kVuMapping = "vu-mapping";
inline constexpr std::string_view kMappingPpm = "ppm";
inline constexpr std::string_view kMappingParam = "param";
} // namespace IVuMeter

namespace IButton
{
/** Chooses the composed button class; also each class's constant run-time
    attribute holding its own type name. */
inline constexpr std::string_view kType = "type";
// The four texts from here on are values of the type attribute, not attribute names. "mousegroup"
// is a single word while "toggle-switch" has a hyphen, and since they double as run-time type
// names, a respelling affects both uses.
inline constexpr std::string_view kTypeMouseGroup = "mousegroup";
inline constexpr std::string_view kTypeToggleSwitch = "toggle-switch";
inline constexpr std::string_view kTypeIcon = "icon";
inline constexpr std::string_view kTypeIncrement = "increment";
} // namespace IButton

} // namespace Corvane::JuceCorvaneLib::WidgetNames
