#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** A response curve from four parameters ("modulation-curve"): start
    level, control x, control y and end level of a quadratic Bézier from
    x 0 to x 1. Any of the three points is dragged one to one with the
    pointer; the ends move only vertically. GUI thread only. */
class ModulationCurve : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    struct Colours
    {
        juce::Colour line{0x00000000u};
        juce::Colour background{0x00000000u};
        juce::Colour arrow{0x00000000u};
    };
    enum Point : int
    {
        kNone = -1,
        kStart = 1,
        kControl = 2,
        kEnd = 3
    };
    static constexpr float kHitDistanceSquared = 0.02f;

    /** Throws CException for fewer than four ids. */
    ModulationCurve(const std::string& name, const Colours& colours,
                    DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);
    ~ModulationCurve() override;
    static std::unique_ptr<ModulationCurve> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;

    /** Pixel of a curve position, and curve position of a pointer. */
    juce::Point<int> ToPixel(float x, float y) const;
    juce::Point<float> ToCurve(juce::Point<float> pixel) const;

    int GetSelected() const { return mSelected; }
    float GetStart() const { return mStart; }
    float GetControlX() const { return mControlX; }
    float GetControlY() const { return mControlY; }
    float GetEnd() const { return mEnd; }

private:
    void ReadValues();
    float ReadAt(int position) const;
    void WriteAt(int position, float value);
    /** The positions the selected point owns. */
    std::vector<int> SelectedPositions() const;
    void MovePoint(float x, float y);

    Colours mColours;
    float mStart = 0.0f;
    float mControlX = 0.0f;
    float mControlY = 0.0f;
    float mEnd = 0.0f;
    int mSelected = kNone;
    juce::Point<float> mDragStart;
    juce::Point<float> mPress;
};

} // namespace Corvane::JuceCorvaneLib
