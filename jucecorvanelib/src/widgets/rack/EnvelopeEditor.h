#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/rack/PointDragSettings.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A five-point envelope ("envelopeeditor") over eleven parameters: five
    levels, four segment times, an alternative release time and the switch
    that chooses the release shown. Each point but the sustain's end is
    dragged in time and level, with a fine-tune modifier (Ctrl or the right
    button). GUI thread only. */
class EnvelopeEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kParamCount = 11;
    static constexpr float kSustainWidth = 0.2f;
    static constexpr float kHitDistanceSquared = 0.01f;

    struct Settings
    {
        bool level5Locked = false;
        juce::Colour lineColour{0x00000000u};
        PointDragSettings drag;
    };

    /** Throws CException with fewer than eleven parameters. */
    EnvelopeEditor(const std::string& name, const Settings& settings,
                   DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);
    ~EnvelopeEditor() override;

    /** The "envelopeeditor" element's editor. Throws CException. */
    static std::unique_ptr<EnvelopeEditor> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    void UpdateViewFromModel(int paramId) override;
    void UpdateChildrenBounds() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;

    /** Point p (0 … 5; 4 is the sustain's end) in view units and in pixels. */
    juce::Point<float> GetPoint(int p) const;
    juce::Point<int> GetPointPixel(int p) const;
    /** 1 … 5 for P0, P1, P2, P3, P5; −1 for none. */
    int GetSelectedPoint() const { return mSelected; }
    int GetHandleSize() const { return mHandleSize; }
    bool IsAlternativeRelease() const { return mReleaseSwitch != 0; }

private:
    float ReadParam(int position) const;
    void ReadPoints();
    /** The parameter positions of time and level of the selectable point;
        −1 for the time of P0. */
    std::array<int, 2> PositionsOf(int selected) const;
    juce::Point<float> ToView(juce::Point<float> pixel) const;
    bool IgnoresInput() const;

    Settings mSettings;
    int mDragPrecision = -1;
    float mTimes[4] = {};
    float mLevels[6] = {};
    int mReleaseSwitch = 0;
    float mAbscissas[6] = {};
    int mHandleSize = 0;
    int mSelected = -1;
    juce::Point<float> mStart;
    juce::Point<float> mPress;
};

} // namespace Corvane::JuceCorvaneLib
