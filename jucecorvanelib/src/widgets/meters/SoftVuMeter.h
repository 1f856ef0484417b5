#pragma once

#include "jucecorvanelib/src/widgets/meters/IVuMeter.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** One colour of a meter from its threshold (a bar position 0..1) up. */
struct ColourZone
{
    float threshold = 0.0f;
    juce::Colour colour;
    juce::Colour gradientColour;
    bool hasGradient = false;
};

/** A meter drawn as coloured segments: the foreground colour up to the
    first zone's threshold, each zone's colour above it, every segment in
    the clipping colour once the level or peak reaches the clipping zone;
    with an optional backlight and glow. */
class SoftVuMeter : public IVuMeter
{
public:
    SoftVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                const std::vector<int>& paramIds);

    /** The "softvumeter" element. Throws CException. */
    static std::unique_ptr<SoftVuMeter> Create(XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder);

    void SetVuMeterAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder) override;
    bool NeedsRepaint(float oldValue, float newValue, bool isPeak) const override;
    void Draw(juce::Graphics& g) override;
    bool TryRegisterSlot(const std::string& name) override;
    const AttributesDescription& GetAttributesDescription() const override;

    const std::vector<ColourZone>& GetOptionalColours() const { return mOptionalColours; }
    void SetOptionalColourThreshold(double value, int index, bool decibels);

private:
    void DrawSegment(juce::Graphics& g, float from, float to, const ColourZone& zone, bool first);
    ColourZone ReadZone(const XmlNode& child, DeclarativeUI::UIBuilder& builder, float defaultThreshold) const;
    float ThresholdPosition(double value, bool decibels) const;

    std::vector<ColourZone> mOptionalColours;
    ColourZone mClippingZone;
    bool mHasClippingZone = false;
    float mBacklight = 0.0f;
    float mGlow = 0.0f;
    float mGlowAlpha = 0.2f;
    float mSeparationThickness = 1.0f;
};

} // namespace Corvane::JuceCorvaneLib
