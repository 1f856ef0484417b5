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

/** A path of five points in a square mixing plane shown as a diamond
    ("envelopemixer"): each point is an (X, Y) parameter pair, the corners
    stand for four sources. A point is dragged with a fine-tune modifier;
    with "compute-coeff" the dragged point's four corner weights are
    written too. GUI thread only. */
class EnvelopeMixer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kPointCount = 5;
    static constexpr float kHitDistanceSquared = 0.013f;

    struct Settings
    {
        std::string imagePath;
        PointDragSettings drag;
        bool computeCoefficients = false;
        juce::Colour lineColour{0x00000000u};
        juce::Colour highlightColour{0x00000000u};
    };

    /** Throws CException when a coordinate parameter is missing. */
    EnvelopeMixer(const std::string& name, const Settings& settings,
                  DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);
    ~EnvelopeMixer() override;

    /** The "envelopemixer" element's mixer. Throws CException. */
    static std::unique_ptr<EnvelopeMixer> Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder);

    void UpdateViewFromModel(int paramId) override;
    void UpdateAfterChildrenLoading() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;

    juce::Point<float> GetPoint(int i) const { return mPoints[static_cast<std::size_t>(i)]; }
    /** The point's pixel by the turned plane's mapping. */
    juce::Point<int> ToPixel(juce::Point<float> plane) const;
    juce::Point<float> ToPlane(juce::Point<float> pixel) const;
    /** 1 … 5 for P0 … P4; −1 for none. */
    int GetSelectedPoint() const { return mSelected; }
    /** The segment (1 … 4) drawn highlighted; 0 for none. */
    int GetHighlightedSegment() const;

private:
    void ReadPoints();
    bool IgnoresInput() const;

    Settings mSettings;
    int mDragPrecision = -1;
    std::array<juce::Point<float>, kPointCount> mPoints{};
    std::array<bool, 4> mHighlights{};
    int mSelected = -1;
    juce::Point<float> mStart;
    juce::Point<float> mPress;
    float mImageWidthFraction = 0.0f;
    float mImageHeightFraction = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
