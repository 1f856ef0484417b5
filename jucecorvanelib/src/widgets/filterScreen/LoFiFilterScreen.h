#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/graphics/StateColours.h"
#include "jucecorvanelib/src/widgets/AxisLockedDrag.h"
#include "jucecorvanelib/src/widgets/GLGeometry.h"
#include "jucecorvanelib/src/widgets/analyser/Analyser.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** "filterscreen_lofi": the live spectrum of a lo-fi module's input and
    output with its anti-alias filters drawn on top (a pre-filter and a
    post-filter, each a low-pass set in octaves around the Nyquist frequency
    of the reduced rate) and a marker at that Nyquist frequency. Drags
    locked to one axis edit the rate (horizontal) and the jitter (vertical).

    Message thread only, except RenderOpenGL (the view's OpenGL thread),
    which draws a copy of the curves published under the screen's lock. */
class LoFiFilterScreen : public Spectrum, public DeclarativeUI::ISmartComponentListener
{
public:
    /** Positions in the filter list. */
    enum Filter : int
    {
        kFreq,
        kFreqCont,
        kJitter,
        kPreFilterOn,
        kPreFilterFreq,
        kPostFilterOn,
        kPostFilterFreq,
        kFilterCount
    };
    /** Monotonic nanoseconds. */
    using Clock = std::function<std::int64_t()>;

    /** One filter curve as a frame draws it. */
    struct Stroke
    {
        bool post = false;
        juce::uint8 alpha = 0;
        bool operator==(const Stroke& other) const { return post == other.post && alpha == other.alpha; }
    };

    LoFiFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<int>& streamIds, const std::vector<int>& filterIds);
    ~LoFiFilterScreen() override;

    /** Throws "<name> param not defined" for a missing declaration. */
    static std::unique_ptr<LoFiFilterScreen> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);

    void SetSpectrumAttributes(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder,
                               std::size_t count) override;
    void UpdateViewFromModel(int paramId) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void timerCallback() override;
    void RenderOpenGL() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    /** The corner of a filter offset by octaves from the Nyquist frequency,
        within the spectrum's range. */
    float CornerFrequency(float octaves) const;
    /** A second-order low-pass at the corner over the display frequencies:
        0 dB at 90 % of the height, -6 dB at the bottom. */
    static void BuildFilterCurve(const std::vector<float>& frequencies, float corner, float height, Polyline& points);
    /** The curves a frame draws, in order, with their alphas. */
    static std::vector<Stroke> PlanStrokes(int displayMode, bool preOn, bool postOn, juce::uint8 alpha);
    /** Rebuilds the curves that need it and publishes the next frame. */
    void UpdateFrame();
    void SetClock(Clock clock) { mClock = std::move(clock); }

    int GetDisplayMode() const { return mDisplayMode; }
    float GetNyquistFrequency() const { return mNyquist; }
    bool IsPreFilterOn() const { return mPreOn; }
    bool IsPostFilterOn() const { return mPostOn; }
    float GetPreFilterOffset() const { return mPreOffset; }
    float GetPostFilterOffset() const { return mPostOffset; }
    bool IsNyquistShown() const { return mNyquistShown; }
    const Polyline& GetPreFilterPoints() const { return mPrePoints; }
    const Polyline& GetPostFilterPoints() const { return mPostPoints; }
    const Polyline& GetPostFilterFill() const { return mPostFill; }
    const AxisLockedDrag& GetDrag() const { return mDrag; }
    /** The curves the last published frame draws. */
    std::vector<Stroke> GetPublishedStrokes();
    int FilterId(int filter) const { return mFilterIds[static_cast<std::size_t>(filter)]; }

private:
    struct Frame
    {
        bool valid = false;
        float width = 0.0f;
        float height = 0.0f;
        std::vector<Stroke> strokes;
        juce::Colour curve;
        juce::uint8 fillAlpha = 0;
        bool nyquist = false;
        juce::Rectangle<float> nyquistBar;
        juce::Colour nyquistColour;
        Polyline preStrip;
        Polyline postStrip;
        Polyline postFill;
    };

    void Rebuild(bool post);

    bool mNyquistShown = false;
    std::vector<int> mFilterIds;
    int mDisplayMode = 0;
    float mNyquist = 22050.0f;
    bool mPreOn = false;
    float mPreOffset = 0.0f;
    bool mPostOn = false;
    float mPostOffset = 0.0f;
    StateColours mNyquistColour;
    float mNyquistThickness = 1.5f;
    Polyline mPrePoints;
    Polyline mPreStrip;
    Polyline mPostPoints;
    Polyline mPostStrip;
    Polyline mPostFill;
    StateColours mCurveColour;
    float mCurveThickness = 2.0f;
    bool mPreRebuild = false;
    bool mPostRebuild = false;
    std::int64_t mIdleStart = 0;
    bool mIdlePending = false;
    AxisLockedDrag mDrag;
    Clock mClock;

    std::mutex mOverlayLock;
    Frame mPublished;
    // OpenGL thread.
    Frame mFrame;
};

} // namespace Corvane::JuceCorvaneLib
