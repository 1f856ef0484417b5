#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The reverb's room as a box in perspective ("reverb-screen"): the first
    parameter sets the box size (half the widget to all of it), the second
    the opacity of its fill. Display only. GUI thread only. */
class ReverbScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::uint32_t kDefaultColour = 0xFF808080u;

    /** Throws CException with fewer than two parameters. */
    ReverbScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds);
    ~ReverbScreen() override;

    /** The "reverb-screen" element's display. Throws CException. */
    static std::unique_ptr<ReverbScreen> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    void UpdateViewFromModel(int paramId) override;
    void Draw(juce::Graphics& g) override;

    void SetColour(juce::Colour colour) { mColour = colour; }
    /** The front and back faces for the current size, in pixels. */
    juce::Rectangle<int> GetFrontFace() const;
    juce::Rectangle<int> GetBackFace() const;

private:
    struct Faces
    {
        juce::Rectangle<int> front;
        juce::Rectangle<int> back;
    };
    Faces ComputeFaces() const;
    void ReadValues();

    float mSize = 0.0f;
    float mFill = 0.0f;
    juce::Colour mColour{kDefaultColour};
};

} // namespace Corvane::JuceCorvaneLib
