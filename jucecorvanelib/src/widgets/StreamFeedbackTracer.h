#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewTicker.h"
#include "jucecorvanelib/src/widgets/GLGeometry.h"
#include "jucecorvanelib/src/widgets/WidgetCallbacks.h"

#include "basictools/streams/FeedbackStreamReader.h"
#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
class UIBuilder;
} // namespace DeclarativeUI

/** A scrolling trace of the streams the engine feeds back sample by sample:
    audio streams as filled min/max envelopes, value streams as lines. Each
    stream keeps a history of the last seconds; all streams advance by the
    same count of values per pull, and only the pixel columns that scrolled
    in are recomputed.

    A stream reaches the tracer as eight bytes of a data parameter; the
    address is used only while the feedback-stream registry knows it, and
    values are read through the tracer's own reader, so other widgets on the
    stream see every value too.

    The pulls and slots (message thread) build the histories and geometry and
    publish a frame under the render lock; RenderOpenGL draws its copy. The
    pulls ride the window's vertical blank (ViewTicker), every kPullMs while
    the trace moves and every kRestPullMs once kQuietPullsBeforeRest pulls
    changed nothing, so a flat trace wakes nobody and asks for no frame;
    they stop while the tracer is not shown and start again when it is.
    Sources: StreamFeedbackTracer.cpp (declaration, attributes, binding,
    pulls), StreamFeedbackTracerGeometry.cpp (columns and vertices),
    StreamFeedbackTracerOpenGL.cpp (the frame and its drawing). */
class StreamFeedbackTracer : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::IViewControlledWithParamList,
                             private IStreamDisplay,
                             private IStreamFillDrawer
{
public:
    enum ComputingType
    {
        kMiddle = 0,
        kMin = 1,
        kMax = 2
    };

    static constexpr int kWaitingMs = 100;
    static constexpr int kPullMs = 20;
    static constexpr int kRestPullMs = 100;
    static constexpr int kQuietPullsBeforeRest = 10;

    /** One stream's drawing settings and state. */
    struct Stream
    {
        explicit Stream(WrapperLib::FeedbackStreamRegistry& registry) : reader(registry) {}

        bool audio = false;
        WrapperLib::FeedbackStreamReader reader;
        bool warnedMissing = false;
        /** Ring of the last values; `oldest` is the index of the oldest. */
        std::vector<float> history;
        std::size_t oldest = 0;
        /** How many of the newest values equal `settledValue`: once it
            reaches the history's size the stream draws a flat line, and
            more of that value change nothing. */
        std::size_t settled = 0;
        float settledValue = 0.0f;
        std::uint8_t visible = 1;
        juce::Colour colour;
        juce::Colour lineColour{0x00FFFFFFu};
        float lineThickness = 2.0f;
        float defaultValue = 0.0f;
        bool invert = false;
        bool mirror = false;
        bool gradient = false;
        bool plain = false;
        float gradientAlpha = 0.7f;
        ComputingType computingType = kMiddle;
        Polyline points;
        Polyline mainVertices;
        Polyline gradientVertices;
        Polyline lineVertices;

        /** The i-th value from the oldest. */
        float At(std::size_t i) const { return history[(oldest + i) % history.size()]; }
    };

    /** What one stream of a frame draws. */
    struct StreamFrame
    {
        bool audio = false;
        bool visible = true;
        bool mirror = false;
        bool gradient = false;
        bool plain = false;
        float gradientAlpha = 0.7f;
        juce::Colour colour;
        juce::Colour lineColour;
        Polyline mainVertices;
        Polyline gradientVertices;
        Polyline lineVertices;
    };

    /** What one render draws, published by the message thread. */
    struct Frame
    {
        bool valid = false;
        bool showing = false;
        bool bipolar = false;
        float width = 0.0f;
        float height = 0.0f;
        float scale = 1.0f;
        juce::Colour zeroLine;
        std::vector<StreamFrame> streams;
    };

    /** The expected titles: "AudioStream0"… then "ValStream0"…. */
    static std::vector<std::string> StreamTitles(std::size_t audioStreams, std::size_t valueStreams);

    StreamFeedbackTracer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         const DeclarativeUI::ParamListInfo& info, std::size_t audioStreams, std::size_t valueStreams,
                         float secondsShown,
                         WrapperLib::FeedbackStreamRegistry& registry = WrapperLib::FeedbackStreamRegistry::GetInstance());
    ~StreamFeedbackTracer() override;

    /** "streamfeedbacktracer": parameters, "nb-seconds-shown",
        "nb-audio-streams", "nb-val-streams", then the attributes. */
    static std::unique_ptr<StreamFeedbackTracer> Create(XmlNode& node, const std::string& name,
                                                        DeclarativeUI::UIBuilder& builder);

    /** Colours, flags, padding and grids of the node (or its style);
        throws CException on a bad value. */
    virtual void SetTracerAttributes(XmlNode& node, DeclarativeUI::SShared& context);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void Draw(juce::Graphics& g) override;
    void RenderOpenGL() override;
    void UpdateChildrenBounds() override;
    void NotifyVisibilityChanged(bool showing) override;
    /** One pull (the ticker calls it): waits for every stream, pulls while
        shown and paces the next one; stops the pulls while not shown. */
    void PullTick();
    /** Whether pulls are running, and their period. */
    bool IsPulling() const { return mTicker.IsRunning(); }
    int GetPullPeriodMs() const { return mTicker.GetPeriodMs(); }
    /** Pulls made on a timer of the tracer's own (off a window). */
    int GetOwnTimerPulls() const { return mOwnTimerPulls; }

    /** Replaces every history by one of ⌊rate × seconds⌋ default values. */
    void SetStreamRate(float rate);
    /** Moves the same number of queued values of every stream into the
        histories; whether that changes what the tracer draws (false when
        nothing moved, or every stream was flat and stays flat). */
    bool PullStreamData();
    /** Recomputes the dirty columns and publishes the frame. */
    void Refresh();
    /** The dirty columns' geometry of one stream (message thread). */
    void BuildStreamGeometry(std::size_t stream);

    std::size_t GetStreamCount() const { return mStreams.size(); }
    const Stream& GetStream(std::size_t i) const { return mStreams[i]; }
    float GetStreamRate() const { return mStreamRate; }
    float GetSecondsShown() const { return mSecondsShown; }
    std::size_t GetDirtyColumns() const { return mDirtyColumns; }
    bool IsDrainPending() const { return mDrainPending; }
    bool IsBipolar() const { return mBipolar; }
    float GetYRelativePadding() const { return mYRelativePadding; }
    float GetPlotHeight() const { return mPlotHeight; }
    float GetPadTop() const { return mPadTop; }
    juce::Colour GetGridColour() const { return mGridColour; }
    const std::vector<float>& GetXGridLines() const { return mXGridLines; }
    const std::vector<float>& GetYGridLines() const { return mYGridLines; }
    /** ⌊⌊seconds × rate⌋ / width⌋, 0 when there is no history or width. */
    std::size_t GetValuesPerPixel() const;
    /** The render scale: the view's scale, 1 without an OpenGL context. */
    float GetRenderScale() const;
    /** A copy of what the next render draws. */
    Frame GetPublishedFrame() const;
    int GetRepaintRequestCount() const { return mRepaintRequests; }

protected:
    void RequestOpenGLRepaint();
    /** The tracer's frame, for a subclass's additions under the same lock. */
    virtual void PublishExtra(Frame&) {}
    /** Draws the streams of the render frame in the tracer's projection. */
    void DrawStreams() const;
    /** The same streams painted in software from the message thread's
        geometry: the toolkit composes the painted components over the
        OpenGL pass, so over an opaque panel only this paint shows. */
    void PaintStreams(juce::Graphics& g) const;
    const Frame& GetRenderFrame() const { return mRenderFrame; }
    std::mutex& GetRenderLock() const { return mRenderLock; }
    /** The stream index bound to the parameter, or the count. */
    std::size_t StreamOfParam(int paramId) const;
    void UpdateStream(std::size_t stream);

private:
    // What the "ShowStream" and "ClearDisplayBuffers" slots act on: the show
    // flags, the histories and their defaults; a scroll marks that many
    // columns for recomputing.
    std::size_t GetDisplayStreamCount() const override { return mStreams.size(); }
    void SetStreamShown(std::size_t stream, std::uint8_t shown) override { mStreams[stream].visible = shown; }
    std::vector<float>& GetDisplayBuffer(std::size_t stream) override { return mStreams[stream].history; }
    float GetClearValue(std::size_t stream) const override { return mStreams[stream].defaultValue; }
    int GetDisplayWidth() const override { return getWidth(); }
    void SetScrollPosition(std::int64_t pixels) override;
    void DisplayChanged() override;
    // The stencil fills of one stream of the render frame (OpenGL thread).
    void DrawAudioStreamFill(int stream, juce::Colour colour, float width, float height) const override;
    void DrawValueStreamFill(int stream, juce::Colour colour, float width, float height) const override;

    void Publish();
    bool AllStreamsKnown();
    /** The next pull kPullMs on while the trace moves, kRestPullMs once it rests. */
    void PacePulls(bool changed);
    /** The stream's address when its block holds a registered one. */
    const WrapperLib::FeedbackStream* LiveStreamOf(std::size_t stream) const;
    void MarkMissing(std::size_t stream);

    WrapperLib::FeedbackStreamRegistry& mRegistry;
    std::vector<Stream> mStreams;
    std::vector<int> mStreamParams;
    std::size_t mAudioStreams;
    float mSecondsShown;
    float mStreamRate = 0.0f;
    std::size_t mDirtyColumns = 0;
    bool mDrainPending = false;
    bool mLastShowing = false;
    bool mBipolar = false;
    float mYRelativePadding = 0.05f;
    float mPadTop = 0.0f;
    float mPlotHeight = 0.0f;
    juce::Colour mGridColour{0xFFFFE4C4u};
    float mGridThickness = 1.0f;
    std::vector<float> mXGridLines;
    std::vector<float> mYGridLines;
    std::vector<float> mScratch;
    int mRepaintRequests = 0;
    int mQuietPulls = 0;
    int mOwnTimerPulls = 0;
    DeclarativeUI::ViewTicker mTicker;

    mutable std::mutex mRenderLock;
    Frame mPublished;
    Frame mRenderFrame; // the OpenGL thread's copy
};

} // namespace Corvane::JuceCorvaneLib
