#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/AxisLockedDrag.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <functional>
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
class IShaderUniforms;

/** "lfoscreen": the waveform of one LFO, morphed along a list of
    waveforms by Shape, warped by Symmetry (its plain value: the rising
    fraction of the cycle, 0.5 symmetric), shifted by Phase and optionally
    smoothed, drawn with OpenGL through the "common/FunctionTracer" program
    with the engine's playback point and an optional fade polygon. Drags
    locked to one axis write ShapeEdit (vertical) and SymmetryEdit
    (horizontal).

    Message thread only, except RenderOpenGL and the frame functions it
    calls (the view's OpenGL thread): they read a snapshot the message
    thread publishes under the screen's lock. */
class LfoShapeScreen : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::IViewControlled,
                       private juce::AsyncUpdater
{
public:
    enum Title : int
    {
        kShape,
        kSymmetry,
        kShapeEdit,
        kSymmetryEdit,
        kUnipolar,
        kPhase,
        kSetting,
        kSmooth,
        kKeyTrack,
        kFade,
        kPhaseFeedback,
        kValueFeedback,
        kTitleCount
    };
    enum Waveform : int
    {
        kSine,
        kTriangle,
        kSquare,
        kSampleAndHold,
        kSaw,
        kRamp,
        kWaveformCount
    };
    enum FeedbackType : int
    {
        kSmoothScanner,
        kHardScanner,
        kVerticalBar,
        kPoint
    };
    /** Monotonic nanoseconds. */
    using Clock = std::function<std::int64_t()>;

    static const std::vector<std::string>& Titles();
    static const std::vector<std::string>& WaveformNames();

    /** Throws "[LfoShapeScreen] Too many parameters." above twelve ids. */
    LfoShapeScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<int>& ids, const std::vector<std::string>& titles);
    ~LfoShapeScreen() override;

    /** Throws CException. */
    static std::unique_ptr<LfoShapeScreen> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;
    /** The curve and zero line in software: the editor paints its panels
        over the OpenGL layer, so this is what shows inside an opaque panel. */
    void Draw(juce::Graphics& g) override;
    void RenderOpenGL() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    /** The six tables of width samples (message thread). */
    void BuildWaveTables();
    /** The shift, in pixels of a width F, that starts the sine and the
        triangle at their rising zero crossing in a morph from a to b by e. */
    static double QuarterShift(int a, int b, double e, double F);
    /** The displayed curve from the tables and the settings. */
    void ComputeCurve();
    /** Computes the curve when dirty and publishes the next frame. */
    void UpdateFrame();
    /** Takes the published frame and advances the shader clock (OpenGL
        thread); false when nothing was published yet. */
    bool BeginFrame();
    /** The curve program's own uniforms for the frame taken. */
    void SetFeedbackUniforms(IShaderUniforms& uniforms) const;
    void SetClock(Clock clock) { mClock = std::move(clock); }

    int BoundId(int title) const { return mParamIds[static_cast<std::size_t>(title)]; }
    const std::vector<int>& GetWaveformOrder() const { return mWaveformOrder; }
    const std::vector<float>& GetCurve() const { return mCurve; }
    const std::vector<float>& GetWaveTable(int waveform) const
    {
        return mWaveTables[static_cast<std::size_t>(waveform)];
    }
    float GetSampleAndHoldAmount() const { return mSampleAndHoldAmount; }
    bool IsUnipolar() const { return mUnipolar; }
    bool IsShowingFade() const { return mShowFadeCurve; }
    int GetFeedbackType() const { return mFeedbackType; }
    float GetFeedbackWidth() const { return mFeedbackWidth; }
    float GetFeedbackPointSize() const { return mFeedbackPointSize; }
    float GetShaderTime() const { return mShaderTime; }
    /** What the frame taken draws. */
    bool FrameDrawsCurve() const { return mFrame.drawCurve; }
    bool FrameDrawsPoint() const { return mFrame.drawPoint; }
    juce::Point<float> FramePoint() const { return mFrame.point; }
    float GetCurveOffset() const { return mCurveOffset; }
    float GetCurveRange() const { return mCurveRange; }
    const AxisLockedDrag& GetDrag() const { return mDrag; }

    /** Settings read from the element. */
    bool drawAlpha = true;
    bool drawGlow = true;
    bool drawSampleAndHold = true;
    juce::Colour fadeColour{0xFFFFFFFFu};
    float lineThickness = 1.0f;
    juce::Colour feedbackColour{0xFFFFFFFFu};

private:
    struct FrameValues
    {
        bool valid = false;
        float width = 0.0f;
        float height = 0.0f;
        float scale = 1.0f;
        juce::Colour curve;
        juce::Colour zeroLine;
        float zeroLineY = 0.0f;
        float zeroLineThickness = 0.0f;
        bool drawCurve = false;
        bool unipolar = false;
        float glowSize = 0.0f;
        float curveThickness = 0.0f;
        float feedbackX = 0.0f;
        float feedbackWidth = 0.0f;
        juce::Colour feedback;
        int feedbackType = kPoint;
        float marginBottom = 0.0f;
        bool drawPoint = false;
        juce::Point<float> point;
        float pointRadius = 0.0f;
        bool drawFade = false;
        float fadeX = 0.0f;
        juce::Colour fade;
        int pointCount = 0;
    };
    struct Frame : FrameValues
    {
        std::vector<juce::Point<float>> points;
    };

    void handleAsyncUpdate() override;
    void Refresh(bool curveChanged);
    juce::Colour CurveColour() const;
    float PlainOf(int title, float normalised) const;

    std::array<int, kTitleCount> mParamIds{};
    float mShapePosition = 0.0f;
    float mSymmetry = 0.5f;
    bool mUnipolar = false;
    std::vector<int> mWaveformOrder{kSine, kTriangle, kSquare, kSampleAndHold};
    float mSampleAndHoldAmount = 0.0f;
    float mPhaseFeedback = 0.0f;
    float mValueFeedback = 0.0f;
    float mPhase = 0.0f;
    int mSelectedSetting = 0;
    std::array<float, 3> mSettingValues{};
    bool mShowFadeCurve = false;
    std::array<std::vector<float>, kWaveformCount> mWaveTables;
    std::vector<float> mCurve;
    float mCurveOffset = 0.0f;
    float mCurveRange = 1.0f;
    std::vector<float> mCurvePoints;
    int mPointCount = 0;
    float mFeedbackWidth = -1.0f;
    float mFeedbackPointSize = 0.05f;
    int mFeedbackType = kPoint;
    bool mCurveDirty = false;
    AxisLockedDrag mDrag;

    std::mutex mRenderLock;
    Frame mPublished;

    // OpenGL thread.
    Clock mClock;
    std::int64_t mPreviousRenderTime = 0;
    bool mClockStarted = false;
    float mShaderTime = 0.0f;
    Frame mFrame;
};

} // namespace Corvane::JuceCorvaneLib
