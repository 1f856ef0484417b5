#pragma once

#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

enum class TextBoxDataType : std::int32_t
{
    kString = 0,
    kFilename = 1,
    kLimitedString = 2,
    kDec = 3,
    kHex = 4
};

/** The settings of a text box, read from its element before the box is
    made. An unset colour is transparent white. */
struct TextBoxAttribute
{
    TextBoxDataType dataType = TextBoxDataType::kString;
    bool editable = false;
    bool useIBeamCursor = false;
    bool showScrollbar = false;
    std::int32_t scrollbarWidth = -1;
    bool multiline = false;
    bool returnStartsNewLine = false;
    bool immediateTextUpdate = true;
    std::uint32_t passwordChar = 0;
    std::int32_t maxLength = 0;
    juce::Colour highlightColour{kUnsetColourArgb};
    juce::Colour highlightedTextColour{kUnsetColourArgb};
    juce::Colour focusedBorderColour{kUnsetColourArgb};
    std::string emptyText;
    bool forceEmptyText = false;
    std::int32_t discreteOffset = 0;
    bool justifyTextEditor = false;
    bool hideEditorIfNotFocused = false;
    bool dontEditOnSimpleClick = false;
    bool fitToText = false;
};

} // namespace Corvane::JuceCorvaneLib
