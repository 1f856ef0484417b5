#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The tanh transfer curve of a saturating distortion whose drive is the
    first bound parameter, over four panels split by a cross. Panels take the
    background's colour, the curve the foreground's. Display only; message
    thread only. */
class DistortionScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr float kBaseMargin = 3.0f;

    DistortionScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<int>& paramIds);

    static std::unique_ptr<DistortionScreen> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);

    /** The drive of a normalised value, interpolated in the drive table. */
    static float Drive(float value);
    /** One point per pixel column; empty for a width of 0. */
    static juce::Path BuildCurve(int width, int height, float margin, float drive);

    float GetMargin() const { return mMargin; }
    void SetMargin(float margin) { mMargin = margin; }
    float GetValue() const { return mValue; }

    void UpdateViewFromModel(int paramId) override;
    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;

private:
    void ReadValue();

    float mMargin = kBaseMargin;
    float mValue = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
