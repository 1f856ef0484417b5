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

/** The vowel position of a vocal filter ("vocalfilter"): a dot dragged
    inside the circle centred in the widget; X (the first parameter) grows to
    the right, Y (the second) upwards. A ring through the dot shows its
    distance from the centre. Message thread only. */
class VocalFilterComponentXY : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr float kDotSize = 24.0f;

    VocalFilterComponentXY(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds);

    /** Throws CException for fewer than two parameters. */
    static std::unique_ptr<VocalFilterComponentXY> Create(XmlNode& node, const std::string& name,
                                                          DeclarativeUI::UIBuilder& builder);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;

    void UpdateViewFromModel(int paramId) override;
    /** Also resets every parameter-bound child, recursively. */
    void ResetAllParams(bool notify) override;

    /** The first placement away from the centre, unless a preset is loading. */
    void InitCurrentXY();

    float GetX() const { return mX; }
    /** Measured downwards: the Y parameter holds 1 minus this. */
    float GetScreenY() const { return mScreenY; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    /** The dot's bounds, the ring's radius and its line thickness. */
    struct Geometry
    {
        juce::Rectangle<float> dot;
        float ringRadius = 0.0f;
        float ringThickness = 0.0f;
    };
    Geometry ComputeGeometry() const;

private:
    float mX = 0.5f;
    float mScreenY = 0.5f;
    bool mDragging = false;
    int mReferenceHeight = 0;
};

} // namespace Corvane::JuceCorvaneLib
