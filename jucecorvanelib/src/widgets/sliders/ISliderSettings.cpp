// Reading a slider element's common settings, and the enumeration and
// modifier readers the slider features share.
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/PotardMappingFactory.h"
#include "basictools/stl/StlUtils.h"

#include <cfloat>
#include <climits>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Turns the XML attributes of a slider element into an ISliderAttribute. The small readers map one
// word, or a "+" list of words, to an enumeration or a flag set and throw on a word they don't
// know. GetSliderAttribute looks each setting up on the element and its style node. Many settings
// take the field's present value as their fallback, so the structure must hold its defaults before
// the call. A throw part way leaves the settings read so far in place.
DragReleasePos ParseDragReleasePos(std::string_view text, std::string_view contextName)
{
    if (text == "click")
        return DragReleasePos::Click;
    if (text == "middle")
        return DragReleasePos::Middle;
    if (text == "value")
        return DragReleasePos::Value;
    if (text == "clip-to-bounds")
        return DragReleasePos::ClipToBounds;
    CORVANE_THROW(std::string(contextName) + ": unknown drag-release-pos : '" + std::string(text) + "'");
}

// Accepts the numeric spellings "1" and "0" beside the words. Matching is exact, so empty text or
// another letter case throws.
SnapToPrecision ParseSnapToPrecision(std::string_view text)
{
    if (text == "1" || text == "all")
        return SnapToPrecision::All;
    if (text == "0" || text == "none")
        return SnapToPrecision::None;
    if (text == "main")
        return SnapToPrecision::Main;
    if (text == "features")
        return SnapToPrecision::Features;
    CORVANE_THROW("Unknown value for snap-to-precision: " + std::string(text));
}

// Combines the words into the bit values of juce::ModifierKeys: "left+shift" gives 16 | 1 = 17.
// The word "any" clears what was gathered before it, so "left+any+alt" leaves just 4.
int ParseMouseModifiers(std::string_view text)
{
    int flags = 0;
    for (const std::string_view word : stlutils::SplitView(text, "+"))
    {
        // Empty pieces are skipped, which lets "left+" read as "left". Text with no words at all
        // gives 0, the same result as "any".
        if (word.empty())
            continue;
        if (word == "left")
            flags |= 16;
        else if (word == "right")
            flags |= 32;
        else if (word == "middle")
            flags |= 64;
        else if (word == "ctrl" || word == "cmd")
            flags |= 2;
        else if (word == "shift")
            flags |= 1;
        else if (word == "alt")
            flags |= 4;
        else if (word == "any")
            flags = 0;
        else
            CORVANE_THROW("unknown mouse modifier '" + std::string(word) + "'");
    }
    return flags;
}

// Keeps "not given" apart from "any": a missing attribute gives defaultFlags, while a written
// "any" gives 0.
int GetMouseModifiersAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                               int defaultFlags, const BasicShared& context)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, node, styleNode);
    if (attribute == nullptr)
        return defaultFlags;
    const std::string text = context.ExpandConstants(XMLUtils::ValueOf(*attribute));
    // Emptiness is tested after the constants are expanded, so a constant that expands to nothing
    // also selects the default instead of the 0 that the parser would return.
    return text.empty() ? defaultFlags : ParseMouseModifiers(text);
}

void ISlider::GetSliderAttribute(XmlNode& element, SShared& context, ISliderAttribute& settings)
{
    const XmlNode* node = &element;
    const XmlNode* style = context.GetStyledNode(node);
    const auto& numbers = context.GetDoubleConstants();
    // The field serves as both fallback and target, so a missing attribute leaves it as it was.
    const auto readBool = [&](std::string_view name, bool& field) {
        field = XMLUtils::GetBoolAttributeOr(name, node, style, field, numbers);
    };
    const auto readText = [&](std::string_view name, std::string fallback) {
        const XmlAttribute* attribute = XMLUtils::FindAttribute(name, node, style);
        return attribute == nullptr ? fallback : context.ExpandConstants(XMLUtils::ValueOf(*attribute));
    };
    // Read wide so that a value past the int range is reported, not wrapped.
    const auto readInt = [&](std::string_view name, std::int32_t& field) {
        field = XMLUtils::TruncateToInt(XMLUtils::GetAttribute<double>(name, node, style, field, numbers, INT_MAX));
    };

    // Unlike the settings read through readBool, this one falls back to a fixed false, so a
    // missing attribute overwrites an earlier value with 0.
    settings.mHorizontal = XMLUtils::GetBoolAttributeOr("horizontal", node, style, false, numbers) ? 1 : 0;
    readBool("reverse", settings.mReverse);
    readBool("fine-tune", settings.mFineTune);
    readBool("follow-mouse", settings.mFollowMouse);
    settings.mSensitivity = XMLUtils::GetAttribute<float>("sensitivity", node, style, 0.004f, numbers, FLT_MAX);
    // The fallback is a sixteenth of the sensitivity just read, so this must follow the line
    // above. With neither attribute given it is 0.004 * 0.0625 = 0.00025.
    settings.mFineSensitivity = XMLUtils::GetAttribute<float>("fine-sensitivity", node, style,
                                                              settings.mSensitivity * 0.0625f, numbers, FLT_MAX);
    readBool("discrete-auto-sensitivity", settings.mDiscreteAutoSensitivity);
    readBool("value-wrap", settings.mValueWrap);
    readInt("wheel-nb-items-offset", settings.mWheelNbItemsOffset);
    readBool("use-wheel", settings.mUseWheel);
    readBool("discrete-wheel", settings.mDiscreteWheel);
    settings.mTooltipText = readText("show-standard-tooltip", settings.mTooltipText);
    readBool("unbounded-drag", settings.mUnboundedDrag);
    // A missing attribute reads as "click" and replaces the field's old value. An attribute that
    // is present but empty throws, with the element's name in the message.
    settings.mDragReleasePos = static_cast<std::int32_t>(
        ParseDragReleasePos(readText("drag-release-pos", "click"), XMLUtils::NameOf(element)));
    readBool("move-in-parent", settings.mMoveInParent);
    settings.mDiscreteWheelStepMapped = static_cast<float>(XMLUtils::GetAttribute<double>(
        "discrete-wheel-step-mapped", node, style, settings.mDiscreteWheelStepMapped, numbers, DBL_MAX));

    const XmlAttribute* mapping = XMLUtils::FindAttribute("mapping", node, style);
    const XmlAttribute* mappingMin = XMLUtils::FindAttribute("mapping-min", node, style);
    const XmlAttribute* mappingMax = XMLUtils::FindAttribute("mapping-max", node, style);
    // One of the three attributes is enough to ask for an own mapping, and then both bounds are
    // required; only the curve may be left out, which means "linear". With none of them, mMapping
    // and mUseOwnMapping keep their values.
    if (mapping != nullptr || mappingMin != nullptr || mappingMax != nullptr)
    {
        if (mappingMin == nullptr)
            CORVANE_THROW("Attribute (mapping-min) required not defined");
        if (mappingMax == nullptr)
            CORVANE_THROW("Attribute (mapping-max) required not defined");
        const std::string curve = mapping == nullptr ? "linear" : std::string(XMLUtils::ValueOf(*mapping));
        const float min = XMLUtils::ReadAttributeInRange<float>(*mappingMin, -FLT_MAX, FLT_MAX);
        const float max = XMLUtils::ReadAttributeInRange<float>(*mappingMax, -FLT_MAX, FLT_MAX);
        settings.mMapping = WrapperLib::ParamValueMapping(MappingTools::CreatePotardMappingFromString(curve), min, max);
        settings.mUseOwnMapping = true;
    }

    const XmlAttribute* precision = XMLUtils::FindAttribute("mapping-precision", node, style);
    const XmlAttribute* finetune = XMLUtils::FindAttribute("mapping-precision-finetune", node, style);
    settings.mMappingPrecision = XMLUtils::GetAttribute<int>("mapping-precision", node, style, -1, numbers, INT_MAX);
    settings.mMappingPrecisionFinetune =
        XMLUtils::GetAttribute<int>("mapping-precision-finetune", node, style, -1, numbers, INT_MAX);
    // Records that an attribute was written, not what it says: an explicit "-1" equals the
    // fallback above but still sets the flag. Either attribute is enough, and
    // ISlider::GetValueText then formats with mMapping instead of the parameter's mapping.
    settings.mHasMappingPrecision = precision != nullptr || finetune != nullptr;

    settings.mSnapToPrecision = static_cast<std::int32_t>(ParseSnapToPrecision(readText("snap-to-precision", "1")));
    readInt("automatic-reset-ms", settings.mAutomaticResetMs);
    settings.mHoverAnimation =
        XMLUtils::GetAttribute<bool>("hover-animation", node, style, settings.mHoverAnimation, numbers, true);
    readInt("discrete-value-offset", settings.mDiscreteValueOffset);
    readBool("slider-tooltip", settings.mShowValueTooltip);
    // The separate flag is what tells a written reset value of 0 from no attribute, since 0 is
    // also the fallback number.
    if (XMLUtils::FindAttribute("custom-reset-value", node, style) != nullptr)
    {
        settings.mCustomResetValue =
            XMLUtils::GetAttribute<float>("custom-reset-value", node, style, 0.0f, numbers, FLT_MAX);
        settings.mHasCustomResetValue = true;
    }
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
