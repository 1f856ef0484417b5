/*
 * Turns the attributes of one keyboard element into a checked KeyboardSelectorAttributes value.
 * Read takes the key range and proportions first, then the four colours that must be given, then
 * the optional colours, whose defaults are mixed or copied from those already read. The key range
 * is checked last, so a caller gets either a complete, consistent set or an exception.
 */
#include "jucecorvanelib/src/widgets/keyboards/KeyboardSelectorAttributes.h"

#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"
#include "jucecorvanelib/src/widgets/keyboards/IKeyboard.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

KeyboardSelectorAttributes KeyboardSelectorAttributes::Read(const NodeReader& r, const std::string& name)
{
    const XmlNode* node = &r.node;
    const auto& constants = r.context.GetDoubleConstants();
    // The cast to eight bits relies on the limit handed to GetAttribute; no maximum used here
    // exceeds 255.
    auto byte = [&](const char* attribute, std::uint8_t defaultValue, int maximum) {
        return static_cast<std::uint8_t>(
            XMLUtils::GetAttribute<int>(attribute, node, r.style, defaultValue, constants, maximum));
    };
    auto required = [&](const char* attribute) {
        const std::optional<juce::Colour> colour = r.Colour(attribute);
        if (!colour)
            CORVANE_THROW("Attribute (" + std::string(attribute) + ") required not defined");
        return *colour;
    };
    KeyboardSelectorAttributes a;
    // Checked separately because a missing count would otherwise read as 0 and be reported as a
    // bad key range.
    if (!r.Has("nb-keys"))
        CORVANE_THROW("Attribute (nb-keys) required not defined");
    a.nbKeys = byte("nb-keys", 0, 128);
    a.firstKey = byte("first-key", 0, 127);
    a.blackHeight = XMLUtils::GetAttribute<float>("black-height", node, r.style, 0.5f, constants, 1.0f);
    a.blackWidth = XMLUtils::GetAttribute<float>("black-width", node, r.style, 0.7f, constants, 1.0f);
    a.blackHeightReduction = byte("black-h-reduc", 1, 255);
    a.fillBlackNotes = r.Bool("fill-black-notes", true);
    a.blackActiveContour = r.Bool("black-active-contour", true);
    a.whiteInactive = required("white-inactive");
    a.whiteActive = required("white-active");
    a.blackInactive = required("black-inactive");
    a.blackActive = required("black-active");
    // The pressed defaults need the four required colours to be read first. An inactive key moves
    // 70% towards its active colour when pressed, an active one ends up 30% from inactive: with
    // opaque channels 0 and 200 that gives about 140 and 60.
    a.whitePressedInactive =
        r.Colour("white-pressed-inactive").value_or(a.whiteInactive.interpolatedWith(a.whiteActive, 0.7f));
    a.whitePressedActive =
        r.Colour("white-pressed-active").value_or(a.whiteInactive.interpolatedWith(a.whiteActive, 0.3f));
    a.blackPressedInactive =
        r.Colour("black-pressed-inactive").value_or(a.blackInactive.interpolatedWith(a.blackActive, 0.7f));
    a.blackPressedActive =
        r.Colour("black-pressed-active").value_or(a.blackInactive.interpolatedWith(a.blackActive, 0.3f));
    // Crossed on purpose of contrast: the inactive root takes the active white and the active root
    // the inactive white.
    a.rootInactive = r.Colour("root-inactive").value_or(a.whiteActive);
    a.rootActive = r.Colour("root-active").value_or(a.whiteInactive);
    a.cBorder = r.Colour("c-border-color").value_or(juce::Colour(0u));
    a.fading = r.Colour("fading-color").value_or(juce::Colour(0x00FFFFFFu));
    // Follows the fading colour just read, so without either attribute both stay fully
    // transparent.
    a.fadingBar = r.Colour("fading-bar-color").value_or(a.fading);
    a.realKeyboard = r.Bool("is-real-kbd", false);
    a.hideWhenWholeRangeAvailable = r.Bool("dontDisplayIfAllRangeAvailable", false);
    a.mouseInteraction = r.Bool("selector-mouse-interaction", true);
    a.constantSpacedNotes = r.Bool("constant-spaced-notes", false);

    if (IKeyboard::IsBlackNote(a.firstKey))
        CORVANE_THROW(name + ": first key must be white");
    // No keys would leave nothing to lay out (a division by zero).
    if (a.nbKeys == 0 || a.firstKey + a.nbKeys > 128)
        CORVANE_THROW(name + ": keys must be in [0,127]");
    // Must come after the count check, since zero keys from note 0 would make LastKey -1.
    if (IKeyboard::IsBlackNote(a.LastKey()))
        CORVANE_THROW(name + ": last key must be white");
    return a;
}

} // namespace Corvane::JuceCorvaneLib
