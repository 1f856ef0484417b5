#pragma once

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SShared;

/** Reads a slider feature's attributes from its element, then from the
    element's predefined style (or from the element alone). Numbers are
    arithmetic expressions over the number constants, texts have their
    constants expanded, colours follow the colour grammar. Every failure
    throws CException. */
class FeatureAttributeReader
{
public:
    FeatureAttributeReader(XmlNode& node, SShared& context, bool withStyle = true);

    bool Has(std::string_view name) const;
    /** An expression bounded by the largest float. */
    float Float(std::string_view name, float defaultValue) const;
    /** An expression bounded by the largest int, truncated. */
    std::int32_t Int(std::string_view name, std::int32_t defaultValue) const;
    bool Bool(std::string_view name, bool defaultValue) const;
    std::string Text(std::string_view name, std::string_view defaultText) const;
    juce::Colour Colour(std::string_view name, juce::Colour defaultColour) const;

    XmlNode& Node() const { return mNode; }
    XmlNode* Style() const { return mStyle; }
    SShared& Context() const { return mContext; }

private:
    XmlNode& mNode;
    XmlNode* mStyle;
    SShared& mContext;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
