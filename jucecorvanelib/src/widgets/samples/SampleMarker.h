#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/samples/GLDrawList.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The "samplemarker" overlay: sample start and end and loop start and end
    markers bound to parameters (positions as fractions of the sample), kept
    in order with a minimum loop width, dragged with the mouse, drawn with
    OpenGL over a waveform whose zoom window it follows. Message thread but
    for RenderOpenGL, which draws the list published under the lock. */
class SampleMarker : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    enum Marker : int
    {
        kSampleStart = 0,
        kSampleEnd = 1,
        kLoopStart = 2,
        kLoopEnd = 3,
        kNoMarker = 4
    };
    enum Role : int
    {
        kLoopActiveRole = 4,
        kTunePositionRole = 5,
        kFeedbackRole = 6,
        kRoleCount = 7
    };
    using Triangle = std::array<juce::Point<float>, 3>;

    struct Options
    {
        int minLoopSamples = 0;
        float minLoopMs = 1.0f;
        float markerHeightRatio = 0.15f;
        juce::Colour sampleMarkerColour{0xffffffffu};
        juce::Colour loopMarkerColour{0xffffffffu};
        bool fillOutside = true;
        bool hideLoopWhenInactive = false;
        juce::Colour hoverColour{kUnset};
        bool preserveLoopSize = false;
        bool withBottomLine = false;
        juce::Colour loopFillColour{kUnset};
        bool fullLoopShape = false;
    };
    static constexpr juce::uint32 kUnset = 0x00ffffffu;

    SampleMarker(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds, const std::vector<std::string>& titles, const Options& options);

    /** The "samplemarker" element. Throws CException. */
    static std::unique_ptr<SampleMarker> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void RenderOpenGL() override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;
    bool TryRegisterSlot(const std::string& name) override;
    const AttributesDescription& GetAttributesDescription() const override;

    virtual void GetHorizontalMargin(float width, float height, float& margin) const;
    virtual float ClampPosition(float value) const;
    virtual void UpdateMarkerShapes();
    virtual void OnZoomChanged(double, double) {}
    virtual void BeforeDraw(float, float) {}
    virtual void AfterDraw(float, float) {}

    /** The marker at the point, kNoMarker when none. */
    int HitTestMarker(juce::Point<float> point) const;
    void ApplyMarkerChange(int paramId, float value, bool forced);
    /** The draw list of the current state (message thread). */
    GLDrawList BuildDrawList() const;
    /** What a render takes. */
    GLDrawList TakeDrawList() const;

    float GetValue(int marker) const { return mValues[static_cast<std::size_t>(marker)]; }
    const Triangle& GetShape(int marker) const { return mShapes[static_cast<std::size_t>(marker)]; }
    int GetHovered() const { return mHovered; }
    float GetMinLoopWidth() const { return mMinLoopWidth; }
    float XOf(float value) const;

private:
    int RoleOfParam(int paramId) const;
    int ParamOfRole(int role) const { return mRoleParams[static_cast<std::size_t>(role)]; }
    bool LoopMarkersVisible() const { return mLoopActive || !mOptions.hideLoopWhenInactive; }
    void UpdateMarkerShape(int marker);
    void WriteMarker(int marker, float value);
    /** Moves a loop marker to the value when it differs and its role is bound. */
    void PushLoopMarker(int marker, float value, bool fromDrag);
    void Publish();

    Options mOptions;
    std::array<int, kRoleCount> mRoleParams{};
    std::array<float, 4> mValues{0.0f, 1.0f, 0.0f, 1.0f};
    std::array<juce::Colour, 4> mMarkerColours;
    std::array<Triangle, 4> mShapes{};
    int mHovered = kNoMarker;
    float mTunePosition = 0.5f;
    float mFeedbackPosition = 0.0f;
    float mMargin = 0.0f;
    float mDrawWidth = 0.0f;
    float mZoomStart = 0.0f;
    float mZoomLength = 1.0f;
    float mMinLoopWidth = 0.0f;
    float mLoopWidth = 0.0f;
    bool mLoopActive = false;
    bool mLockUpdate = false;
    bool mLoopNeedsInit = false;
    bool mConstraintsOff = false;

    mutable std::mutex mLock;
    GLDrawList mPublished;

    boost::signals2::signal<void(double, double)> mOptimalZoom;
};

} // namespace Corvane::JuceCorvaneLib
