#pragma once

#include "jucecorvanelib/src/widgets/sliders/Highlightable.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <boost/signals2/signal.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A value range stored in an 8-byte data parameter (titled
    "highlighted-region") as two native floats (min, max), (-1, -1) meaning
    none. Drawn over the slider by its view, edited end by end with the
    mouse, re-created by a double-click; other components create, query and
    remove it through Highlightable. GUI thread only. */
class WithHighlightedRegion : public SliderFeature, public Highlightable
{
public:
    using SliderFeature::SetAttributes;
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                       const ParametersAttributes& params) override;
    void UpdateViewFromModel(int paramId) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    void Draw(juce::Graphics& g) override;

    int GetHighlightParamId() const override;
    void CreateHighlight() override;
    void RemoveHighlight() override;

    void SetRegion(float min, float max);
    std::pair<float, float> GetRegion() const { return {regionMin, regionMax}; }
    bool IsHighlightShown() const;
    bool IsHighlightEditable() const;
    boost::signals2::signal<void(int)>& GetHasHighlightSignal() { return hasHighlightSignal; }

    static void Describe(AttributesDescription& description, std::size_t position);

private:
    /** The two floats of the parameter's data; (-1, -1) when it holds fewer
        than eight bytes. */
    std::pair<float, float> ReadRegionData() const;
    int OptionalParamId(std::int32_t index) const;
    /** The displayed value of an optional parameter is above the limit. */
    bool IsAbove(std::int32_t index, float limit) const;

    juce::Colour highlightColour{0xFFFFFF00u};
    bool editRange = true;
    std::int32_t regionParamIndex = -1;
    std::int32_t highlightOnParamIndex = -1;
    std::int32_t highlightEditParamIndex = -1;
    std::int32_t highlightHoverParamIndex = -1;
    float regionMin = -1.0f;
    float regionMax = -1.0f;
    bool editingMinEnd = false;
    bool displayExtremities = true;
    boost::signals2::signal<void(int)> hasHighlightSignal;
    bool hasHighlight = false;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
