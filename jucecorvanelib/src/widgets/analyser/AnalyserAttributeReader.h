/*
 * Gives the spectrum element's set-up code typed access to its attributes. Find is the look-up
 * behind colours and text, while Number evaluates expressions and feeds Float and Flag. The reader
 * holds only references and a pointer, so it must not outlive the node, style or context.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <juce_graphics/juce_graphics.h>

#include <limits>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The spectrum displays' attribute look-ups: on the element, else on its
    style; numbers as expressions over the number constants. */
struct SpectrumAttributeReader
{
    XmlNode& node;
    const XmlNode* style;
    DeclarativeUI::SShared& context;

    const XmlAttribute* Find(const std::string& attribute) const
    {
        return XMLUtils::FindAttribute(attribute, &node, style);
    }
    double Number(const std::string& attribute, double fallback) const
    {
        return XMLUtils::GetComputedAttributeOr(attribute, &node, style, fallback, context.GetDoubleConstants(),
                                                std::numeric_limits<double>::max());
    }
    float Float(const std::string& attribute, float fallback) const
    {
        return static_cast<float>(Number(attribute, fallback));
    }
    bool Flag(const std::string& attribute, bool fallback) const
    {
        const double value = Number(attribute, fallback ? 1.0 : 0.0);
        // Any nonzero number, negative ones included, means true; 0 and NaN mean false.
        return value < 0.0 || value > 0.0;
    }
    void Colour(const std::string& attribute, juce::Colour& field) const
    {
        // An absent attribute leaves field untouched, so whatever the caller put there beforehand
        // acts as the default.
        if (const XmlAttribute* found = Find(attribute))
            field = ZColour::GetColourFromAttribute(found, context);
    }
    std::string Text(const std::string& attribute, const std::string& fallback) const
    {
        const XmlAttribute* found = Find(attribute);
        // Constants are expanded only in a found value; the fallback comes back as given.
        return found == nullptr ? fallback : context.ExpandConstants(XMLUtils::ValueOf(*found));
    }
};

} // namespace Corvane::JuceCorvaneLib
