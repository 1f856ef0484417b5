#pragma once

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

class BasicShared;
class IComponentFXOwner;

/** A colour with optional hover and disabled variants, chosen by the state
    of its owner widget. GUI thread only. */
struct StateColours
{
    /** Reads name (kept when absent), "hover-" + name and "disable-" + name
        (each present or not), from the node, else its style node, and
        remembers the owner. */
    void InitFromXML(const std::string& name, const XmlNode* node, const XmlNode* styleNode,
                     const BasicShared& context, IComponentFXOwner* owner);
    /** The disabled colour while the owner is disabled (when given), else the
        hover colour while it is hovered (when given), else the normal one;
        transparent black without an owner. */
    juce::Colour GetColour() const;

    juce::Colour mNormal;
    juce::Colour mHover;
    bool mHasHover = false;
    juce::Colour mDisabled;
    bool mHasDisabled = false;
    IComponentFXOwner* mOwner = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
