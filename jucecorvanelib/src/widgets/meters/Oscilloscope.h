#pragma once

#include "jucecorvanelib/src/DeclarativeUI/FrameClock.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/meters/IScopeStreams.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** Shows the instrument's output as a stable trace: reads the stream whose
    address the first (data) parameter holds, triggers on a crossing,
    sizes the window from the sounding notes' frequencies (second data
    parameter) and resamples it to one value per pixel column. Silence is
    drawn once, and a trace only when it changed, on the view's frame clock. Ticks every 20 ms once a stream is known, every 100 ms after
    kQuietTicksBeforeRest ticks that read no sound or could not be seen; at
    rest on a window, its timer stops and the window's vertical blank, which
    runs anyway, carries the 100 ms ticks, so an idle editor gains no
    wake-up from the scope. The start timer looks for a stream every
    100 ms. Message thread only. */
class Oscilloscope : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kTickMs = 20;
    static constexpr int kRestTickMs = 100;
    static constexpr int kQuietTicksBeforeRest = 10;
    static constexpr int kStartMs = 100;
    /** Monotonic nanoseconds. */
    using Clock = std::function<std::int64_t()>;

    Oscilloscope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds);
    ~Oscilloscope() override;

    /** The "oscilloscope" element. Throws CException. */
    static std::unique_ptr<Oscilloscope> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    /** "zoom", when given, is the gain. */
    void ReadZoom(const XmlNode& node);

    /** The streams every scope reads: the plug-in's feedback streams unless
        a test gives its own; null gives the plug-in's back. */
    static void SetStreams(IScopeStreams* streams);
    void SetClock(Clock clock) { mClock = std::move(clock); }
    void SetGain(float gain);

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void NotifyVisibilityChanged(bool showing) override;
    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;
    /** The start timer's tick: looks for the stream again until one is known. */
    void StartTick();
    /** Called on every vertical blank while at rest: a rest tick once
        kRestTickMs passed since the last one. */
    void VBlankTick();
    /** At rest with the ticks on the window's vertical blank, no timer. */
    bool IsRestingOnVBlank() const { return mVBlank != nullptr; }

    const std::vector<float>& GetColumns() const { return mColumns; }
    float GetWindow() const { return mWindow; }
    int GetWindowSamples() const { return mWindowSamples; }
    float GetSampleRate() const { return mSampleRate; }
    std::size_t GetQueuedSamples() const { return mSamples.size(); }
    bool HasReader() const { return mReader != nullptr; }
    bool IsStartTimerRunning() const;
    float GetGain() const { return mGain; }

protected:
    /** Called after the columns or the gain changed. */
    virtual void OnColumnsBuilt() {}

private:
    class StartTimer;

    void RecomputeWindow();
    void ReadSamples();
    /** One tick's reading and drawing. */
    void Tick();
    /** kTickMs while sound is read and seen, else kRestTickMs. */
    void PaceTicks(bool active);
    /** The ticks' timer and the rest on the vertical blank both stop. */
    void StopTicks();
    bool AreTicksRunning() const { return isTimerRunning() || mVBlank != nullptr; }
    bool IsLive() const;

    std::vector<float> mColumns;
    DeclarativeUI::DrawnState<std::vector<float>> mDrawnColumns;
    std::vector<float> mFrequencies;
    float mGain = 1.0f;
    bool mSilentBefore = false;
    bool mForceRedraw = false;
    float mSampleRate = 44100.0f;
    float mWindow = 0.02f;
    int mWindowSamples = 882;
    bool mFrequenciesChanged = false;
    double mTriggerPosition = 0.0;
    std::uint64_t mSearchStart = 0;
    bool mConsumed = false;
    std::int64_t mLastTime = 0;
    int mSamplesRead = 0;
    /** The last read held a non-zero sample. */
    bool mReadSound = false;
    int mQuietTicks = 0;
    int mMinimumSamples = 2 * 882 + 4;
    std::uint64_t mAddress = 0;
    std::unique_ptr<IScopeStreamReader> mReader;
    std::vector<float> mSamples;
    std::vector<float> mReadBuffer;
    Clock mClock;
    std::unique_ptr<StartTimer> mStartTimer;
    std::unique_ptr<juce::VBlankAttachment> mVBlank;
    std::int64_t mLastRestTick = 0;
};

} // namespace Corvane::JuceCorvaneLib
