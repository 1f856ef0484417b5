#pragma once

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "basictools/mapping/TablePotardMapping.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Shows the value as one frame of an image strip (frame 1 for the lowest
    value, N for the highest), optionally bent by a value table, with a
    hover strip, tints, a marker strip for features and a hit test on the
    frame's opaque pixels. Repaints only when the frame changes.
    GUI thread only. */
class ImageSlider : public ISlider
{
public:
    ImageSlider(const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
                const std::vector<int>& paramIds);

    static const AttributesDescription& Description();
    const AttributesDescription& GetViewAttributesDescription() const override { return Description(); }
    std::string GetViewName() const override { return "imageslider"; }

    /** The frame count written in a strip's file name ("knob_128.png" →
        128); none when the name carries none. */
    static std::optional<int> FrameCountFromName(const std::string& fileName);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    bool ViewHitTest(int x, int y) override;
    void DrawView(juce::Graphics& g) override;
    void SizeToImage(const std::string& key) override;
    void SetParamIdxToPaint(std::int64_t index) override;
    void DrawValueMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour overlay,
                         int paramId) override;
    void RepaintValueMarkers(float a, float b) override;
    void SetViewAttributes(XmlNode& node, SShared& context) override;
    void UpdateViewStep(int paramId) override;

    /** The frame (from 1) for the painted parameter's current value. */
    int ComputeFrameIndex() const;
    /** The marker rectangle at the current zoom. */
    juce::Rectangle<int> GetMarkerRect() const;

    std::int32_t mFrameCount = 1;
    std::int32_t mCurrentFrame = 0;
    bool mHasHoverImage = false;
    bool mHovered = false;
    std::int32_t mMarkerFrameCount = 0;
    std::int32_t mMarkerX = 0;
    std::int32_t mMarkerY = 0;
    std::int32_t mMarkerW = 0;
    std::int32_t mMarkerH = 0;
    std::unique_ptr<MappingTools::TablePotardMapping> mFrameTable;

protected:
    /** Registers the strip's file under the key; false when it is not found. */
    bool LoadStrip(const std::string& key, const std::string& name);
    /** The frame stretched into r at the current opacity, then the overlay,
        hover, foreground and disabled tints filled through its alpha. */
    void DrawFrameWithTints(juce::Graphics& g, const juce::Image& frame, juce::Rectangle<int> r,
                            juce::Colour overlay);
    /** Fills the frame's alpha channel in r with the colour. */
    static void Tint(juce::Graphics& g, const juce::Image& frame, juce::Rectangle<int> r, juce::Colour colour);
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
