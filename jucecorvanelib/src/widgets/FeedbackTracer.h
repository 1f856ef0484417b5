#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/TraceHistory.h"

#include "basictools/streams/FeedbackStreamReader.h"
#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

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

/** A scrolling trace of the values the engine reports through one data
    parameter: each update appends the block's values (floats, or bytes over
    255) at the right edge. The grid, frame and graduation are painted; the
    trace is drawn by the "common/FeedbackTracer" program over them.

    When the parameter's block holds the reference of a registered feedback
    stream, the trace follows that stream instead, pulled on a timer; its
    samples (−1..1) are shown about the 0.5 zero line.

    The message thread keeps the history and publishes what a frame draws
    under the render lock; RenderOpenGL draws its own copy. */
class FeedbackTracer : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::IViewControlled,
                       private juce::Timer
{
public:
    enum DataType
    {
        kFloat,
        kByte
    };

    struct Settings
    {
        juce::Colour feedbackColour{0xFFFF0000u};
        juce::Colour centreColour{0x00FFFFFFu};
        juce::Colour gridColour{0x00FFFFFFu};
        juce::Colour graduationColour{0x00FFFFFFu};
        float lineThickness = 1.0f;
        bool thicknessRelativeToWidth = true;
        DataType dataType = kFloat;
        unsigned historySize = 0;
        bool pretty = true;
        bool prettyDoubleGradient = false;
        bool bipolar = false;
        bool withAlpha = false;
        bool withAlphaDoubleGradient = false;
        bool graduationGradient = false;
        bool pulse = false;
        float glowSize = 0.0f;
        unsigned horizontalGrid = 1;
        unsigned verticalGrid = 1;
    };

    /** What one frame draws, published by the message thread. */
    struct FrameValues
    {
        float width = 0.0f;
        float height = 0.0f;
        float thickness = 0.0f;
        float glow = 0.0f;
        juce::Colour colour;
        bool pretty = false;
        bool prettyDoubleGradient = false;
        bool withAlpha = false;
        bool withAlphaDoubleGradient = false;
        bool pulse = false;
        bool bipolar = false;
        int vertexCount = 0;
        std::vector<juce::Point<float>> points;
    };

    using Clock = std::function<std::int64_t()>; // nanoseconds

    static constexpr int kStreamPullMs = 30;

    FeedbackTracer(const std::string& name, int paramId, DeclarativeUI::IParameterControllerGenerator* generator,
                   const Settings& settings,
                   WrapperLib::FeedbackStreamRegistry& registry = WrapperLib::FeedbackStreamRegistry::GetInstance());
    ~FeedbackTracer() override;

    /** Reads "param" and the attributes (element, then style). Throws
        CException on an unknown "feedback-data-type". */
    static std::unique_ptr<FeedbackTracer> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void SetParamIdAt(int index, int paramId) override;
    void Draw(juce::Graphics& g) override;
    void RenderOpenGL() override;
    bool TryRegisterSlot(const std::string& name) override;

    void SetFeedbackColour(juce::Colour colour);
    void SetBipolar(bool on);
    void ShowFeedback(bool on);
    /** Empties the history when the first parameter is replaced. */
    void ResetOnParamChange();
    /** Pulls what the followed stream gave since the last pull. */
    void PullStream();

    /** Thickness t in pixels: width × fraction when relative, else GUI scale × thickness. */
    float GetLineThicknessPixels() const;
    /** The y of each graduation mark's top and of the zero line (last), as painted. */
    std::vector<float> GetGraduationRows() const;
    /** Column i of a grid of n columns. */
    static juce::Colour GridLineColour(juce::Colour grid, unsigned n, unsigned i);
    /** The frame's custom uniforms: time, thickness, glow, flags and colour. */
    static void SetFeedbackUniforms(IShaderUniforms& uniforms, const FrameValues& frame, float time);

    const Settings& GetSettings() const { return mSettings; }
    const TraceHistory& GetHistory() const { return mHistory; }
    bool IsShown() const { return mShown; }
    bool IsFollowingStream() const { return mReader.GetStream() != nullptr; }
    /** How many frames were asked of the OpenGL context. */
    int GetRepaintRequestCount() const { return mRepaintRequests; }
    /** A copy of what the next frame would draw. */
    FrameValues GetPublishedFrame() const;
    /** The elapsed time counts from this call on. */
    void SetClock(Clock clock)
    {
        mClock = std::move(clock);
        mLastRender = mClock ? mClock() : 0;
    }
    float GetPhase() const { return mPhase; }
    float GetElapsedSeconds() const { return mElapsed; }

    using juce::Timer::isTimerRunning;
    void timerCallback() override { PullStream(); }

private:
    void Append(const float* values, std::size_t count);
    void Publish();
    void RequestFrame();
    /** The block's stream, when it holds a registered one's reference. */
    const WrapperLib::FeedbackStream* StreamOf(const IParameterController& controller) const;

    Settings mSettings;
    WrapperLib::FeedbackStreamRegistry& mRegistry;
    WrapperLib::FeedbackStreamReader mReader;
    TraceHistory mHistory;
    std::vector<float> mValues;
    std::vector<float> mVertices;
    bool mShown = true;
    int mRepaintRequests = 0;

    Clock mClock;
    std::int64_t mLastRender = 0;
    float mElapsed = 0.0f;
    float mPhase = 0.0f;

    mutable std::mutex mRenderLock;
    FrameValues mPublished;
    FrameValues mFrame; // the OpenGL thread's copy
};

} // namespace Corvane::JuceCorvaneLib
