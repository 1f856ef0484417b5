#pragma once

#include "jucecorvanelib/src/widgets/IconAttributes.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** How a filter list shows the names that do not match the other filters. */
enum class NotMatchingMode : std::int32_t
{
    kShow = 0,
    kObscure = 1,
    kHide = 2
};

/** The settings of a filter list view as its GUI element gives them. An
    unset colour is transparent white. */
struct SmartFilledAttributes
{
    static constexpr juce::uint32 kUnsetColour = 0x00FFFFFFu;

    std::int32_t columns = 0;
    std::int32_t maxRows = 0;
    std::int32_t padding = 0;
    bool bottomPadding = false;
    std::int32_t itemCornerSize = 0;
    std::int32_t itemBorderThickness = 0;
    juce::Colour itemActiveColour{kUnsetColour};
    juce::Colour textColourHover{kUnsetColour};
    juce::Colour textColourActive{kUnsetColour};
    juce::Colour borderColourActive{kUnsetColour};
    juce::Colour borderHoverColour{kUnsetColour};
    juce::Colour itemHoverColour{kUnsetColour};
    juce::Colour hoverActiveColour{kUnsetColour};
    juce::Colour itemBackgroundColour{kUnsetColour};
    juce::Colour itemDisableColour{kUnsetColour};
    juce::Colour itemBackgroundDisableColour{kUnsetColour};
    juce::Colour itemBorderDisableColour{kUnsetColour};
    juce::Colour titleTextColour{kUnsetColour};
    juce::Colour titleTextSelectedColour{kUnsetColour};
    std::string itemBgImageOn;
    std::string itemBgImageOff;
    std::string itemBgImageOnHover;
    std::string itemBgImageOffHover;
    std::string itemBgImageDisable;
    std::string defaultSelected;
    bool hasLastElement = false;
    std::string lastElementName;
    NotMatchingMode notMatchingMode = NotMatchingMode::kObscure;
    IconAttributes iconAttributes;
    std::int32_t itemHeight = 0;
    bool multipleSelectionUsingCommand = true;
    std::int32_t nbCharBeforeEllipsize = 0;
    bool dynamicWidth = false;
    bool displayTitleOutOfElement = false;
    std::string titleBounds;
    float titleFontSizeRatio = 1.0f;
    int titleJustification = juce::Justification::centred;
    bool elementResize = false;
    std::string elementBounds;
    std::string imagePath;
    std::string imageType = "png";
    bool separator = false;
    bool cross = false;
    juce::Colour separatorColour{kUnsetColour};
    float highlightAlpha = 0.6f;
    bool previewPanel = false;
    bool closeOnClick = true;
    bool isTitleButton = false;
    bool adaptToChildrenWidth = false;
};

/** Reads the record from a filter view's element (or its predefined
    style). Throws CException, "item-h" being required. */
SmartFilledAttributes ReadSmartFilledAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder);

} // namespace Corvane::JuceCorvaneLib
