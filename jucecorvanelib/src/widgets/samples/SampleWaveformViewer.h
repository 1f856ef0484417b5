#pragma once

#include "jucecorvanelib/src/AudioFile/SoundFile.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/samples/GLDrawList.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <boost/signals2/signal.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The "samplewaveformviewer": the waveform of the sample file a data
    parameter names, read on the message thread one timer tick after the
    parameter changed, reduced to one min/max column per pixel (a polyline
    when zoomed in) and drawn with OpenGL, growing out of the centre line
    after each load. Everything but RenderOpenGL runs on the message thread;
    the render draws the last draw list published under the widget's lock. */
class SampleWaveformViewer : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::IViewControlled,
                             public juce::MultiTimer,
                             private juce::AsyncUpdater
{
public:
    enum TimerId
    {
        kLoadTimer = 0,
        kAnimationTimer = 1
    };

    SampleWaveformViewer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~SampleWaveformViewer() override;

    /** The "samplewaveformviewer" element. Throws CException. */
    static std::unique_ptr<SampleWaveformViewer> Create(XmlNode& node, const std::string& name,
                                                        DeclarativeUI::UIBuilder& builder);

    void mouseDown(const juce::MouseEvent& e) override;
    void InitAfterAllGUILoaded() override;
    /** Render thread: submits the published list. */
    void RenderOpenGL() override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback(int timerId) override;

    virtual bool OpenSampleFile(const std::string& path, SoundFile& reader);
    /** Every frame into data (a stereo file keeps its second channel); the
        frame count, 0 on a short read. */
    virtual double ReadSampleData(SoundFile& reader, std::vector<float>& data);
    virtual bool LoadSample(const std::string& path);

    void SetColours(juce::Colour curve, juce::Colour glow);
    /** Rebuilds columns or points for the current width and zoom window. */
    void ComputeWaveform();
    /** The draw list of the current state (message thread). */
    GLDrawList BuildDrawList() const;

    /** What a render takes: the published list, under the lock; the first
        one after a load has the zoom announced on the message thread. */
    GLDrawList TakeDrawList();
    /** Runs the coalesced publication and announcements now (tests). */
    void HandlePendingUpdates() { handleUpdateNowIfNeeded(); }

    bool IsPointMode() const { return mPointMode; }
    const std::vector<juce::Point<float>>& GetPoints() const { return mPoints; }
    const std::vector<float>& GetColumnTop() const { return mColumnTop; }
    const std::vector<float>& GetColumnBottom() const { return mColumnBottom; }
    float GetAnimationAmplitude() const { return mAnimAmplitude; }
    double GetFrameCount() const { return mFrameCount; }
    void SetDataForTest(std::vector<float> data, double zoomStart, double zoomEnd);

private:
    void NotifySampleInfo();
    void NewZoom(double length, double start);
    /** Marks the draw list stale; it is rebuilt once on the message thread. */
    void Invalidate();
    void handleAsyncUpdate() override;
    void Publish();

    SoundFile mReader;
    std::string mPendingPath;
    std::string mLoadedPath;
    std::vector<float> mData;
    double mFrameCount = 0.0;
    double mZoomStart = 0.0;
    double mZoomEnd = 1.0;
    float mAnimProgress = 1.0f;
    float mAnimAmplitude = 1.0f;
    bool mNotifyZoom = true;
    bool mPointMode = false;
    bool mRecompute = true;
    std::vector<juce::Point<float>> mPoints;
    std::vector<float> mColumnTop;
    std::vector<float> mColumnBottom;
    juce::Colour mCurveColour{0x00000000u};
    juce::Colour mGlowColour{0x00000000u};

    mutable std::mutex mLock;
    GLDrawList mPublished;
    /** The zoom window the next render announces, and the one it handed over. */
    std::optional<std::pair<double, double>> mZoomToAnnounce;
    std::optional<std::pair<double, double>> mZoomHandedOver;

    boost::signals2::signal<void(double, double)> mZoomChanged;
    boost::signals2::signal<void(double)> mLengthChanged;
    boost::signals2::signal<void(int)> mSampleLength;
    boost::signals2::signal<void(double, double)> mSampleLengthAndSR;
    boost::signals2::signal<void(int)> mEmptySample;
    boost::signals2::signal<void()> mClickOnEmptyWaveform;
};

} // namespace Corvane::JuceCorvaneLib
