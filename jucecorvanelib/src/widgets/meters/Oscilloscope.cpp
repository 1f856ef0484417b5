/*
 * Shows a live audio stream as a trace held steady by a trigger. Parameter 0 carries the stream's
 * address and parameter 1 the frequencies that set the window length. A start timer retries until
 * a reader opens; then each Tick drops the samples already used, reads new ones, finds a trigger
 * and builds one column per pixel. PaceTicks chooses between fast ticks for audible, visible input
 * and slow rest ticks. Derived scopes hook in through OnColumnsBuilt.
 */
#include "jucecorvanelib/src/widgets/meters/Oscilloscope.h"

#include "jucecorvanelib/src/widgets/meters/FeedbackScopeStreams.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/meters/MeterParams.h"
#include "jucecorvanelib/src/widgets/meters/ScopeMath.h"
#include "jucecorvanelib/src/widgets/meters/Showing.h"

#include "basictools/exception/CException.h"
#include "basictools/timing/CTiming.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Returns the pointer by reference so that SetStreams can replace it. The slot is shared by all
// scopes, not kept per widget.
IScopeStreams*& StreamsSlot()
{
    // The plug-in's feedback streams unless a test gives its own.
    static IScopeStreams* streams = &FeedbackScopeStreams::GetInstance();
    return streams;
}

const juce::Colour kLabelColour(0xFFAAAAAAu);
const juce::Colour kTraceColour(0xFF21DD98u);
} // namespace

// A timer of its own for the start retries, because the scope's inherited timer drives the ticks
// and the two can run at once.
class Oscilloscope::StartTimer : public juce::Timer
{
public:
    explicit StartTimer(Oscilloscope& scope) : mScope(scope) {}
    ~StartTimer() override { stopTimer(); }
    void timerCallback() override { mScope.StartTick(); }

private:
    Oscilloscope& mScope;
};

Oscilloscope::Oscilloscope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this),
      mClock([] { return CTiming::SteadyNowNs(); }), mStartTimer(std::make_unique<StartTimer>(*this))
{
    SetTextColour(kLabelColour);
    // The size is checked first, so controller 1 is not fetched when fewer than two ids were
    // declared. The frequency buffer gets its size here, and later updates copy no more than fits.
    if (paramIds.size() < 2 || !GetParameterControllerAt(1).IsData())
        CORVANE_THROW("[Oscilloscope] Paremeter used for frequencies data is not a data.");
    mFrequencies.assign(static_cast<std::size_t>(GetParameterControllerAt(1).GetDataSize()) / sizeof(float), 0.0f);
}

Oscilloscope::~Oscilloscope()
{
    // Both tick sources and the start timer call back into this object, so they are stopped before
    // its members go.
    StopTicks();
    mStartTimer.reset();
}

// Runs after construction, because SetGain calls the virtual OnColumnsBuilt, which would not reach
// a derived class from this constructor. Without a "zoom" attribute the gain keeps its value.
void Oscilloscope::ReadZoom(const XmlNode& node)
{
    if (const XmlAttribute* zoom = XMLUtils::FindAttribute("zoom", &node, nullptr))
        SetGain(XMLUtils::ReadAttributeInRange<float>(*zoom, -FLT_MAX, FLT_MAX));
}

std::unique_ptr<Oscilloscope> Oscilloscope::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    auto scope = std::make_unique<Oscilloscope>(name, &builder, DeclaredParamIds(node, name, builder.GetContext()));
    scope->ReadZoom(node);
    return scope;
}

void Oscilloscope::SetGain(float gain)
{
    mGain = gain;
    // The columns are unchanged, but a derived scope that publishes the gain with them needs the
    // call.
    OnColumnsBuilt();
}

void Oscilloscope::SetStreams(IScopeStreams* streams)
{
    StreamsSlot() = streams != nullptr ? streams : &FeedbackScopeStreams::GetInstance();
}

bool Oscilloscope::IsStartTimerRunning() const
{
    return mStartTimer->isTimerRunning();
}

void Oscilloscope::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mStartTimer->startTimer(kStartMs);
    mWindow = 0.02f;
    mWindowSamples = static_cast<int>(std::floor(mSampleRate * 0.02f));
}

void Oscilloscope::StartTick()
{
    // The timer stops one firing after a reader has opened; until then each firing tries parameter
    // 0 again.
    if (mReader != nullptr)
    {
        mStartTimer->stopTimer();
        return;
    }
    UpdateViewFromModel(GetParamIdFromIdx(0));
}

void Oscilloscope::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    mColumns.assign(static_cast<std::size_t>(std::max(getWidth(), 0)), 0.0f);
}

void Oscilloscope::NotifyVisibilityChanged(bool showing)
{
    if (showing)
    {
        // Forces the next completed pass to redraw even if the input is silent or the columns are
        // the same, and brings resting ticks back to full speed.
        mForceRedraw = true;
        PaceTicks(true);
    }
    SmartComponent::NotifyVisibilityChanged(showing);
}

void Oscilloscope::RecomputeWindow()
{
    mWindow = ScopeMath::WindowFromFrequencies(mFrequencies, mWindow);
    mWindowSamples = static_cast<int>(std::floor(mWindow * mSampleRate));
}

bool Oscilloscope::IsLive() const
{
    IScopeStreams* streams = StreamsSlot();
    return mReader != nullptr && streams != nullptr && streams->IsLive(mAddress);
}

void Oscilloscope::UpdateViewFromModel(int paramId)
{
    if (paramId == GetParamIdFromIdx(0))
    {
        // Ticks stop before the data is checked, so a missing or short payload, a zero address or
        // a failed open leaves the scope stopped.
        StopTicks();
        const IParameterController::DataBytes data = GetParameterControllerAt(0).GetDataValue();
        if (data.data == nullptr || data.size < sizeof(std::uint64_t))
            return;
        std::memcpy(&mAddress, data.data, sizeof(std::uint64_t));
        // An address is only a key into the streams; nothing is read through it.
        IScopeStreams* streams = StreamsSlot();
        mReader = mAddress != 0 && streams != nullptr ? streams->OpenReader(mAddress) : nullptr;
        if (mReader != nullptr)
        {
            if (mReader->GetSampleRate() > 0.0f)
            {
                mSamples.clear();
                mSampleRate = mReader->GetSampleRate();
                RecomputeWindow();
                mSearchStart = 0;
                // Two windows plus a margin: a window of 960 samples needs more than 1924 buffered
                // before a trace is made, leaving room to search for a trigger and still show a
                // full window.
                mMinimumSamples = 2 * mWindowSamples + 4;
            }
            // Time counts from the opening, so the first read does not ask for samples from before
            // it.
            mLastTime = mClock();
            startTimer(kTickMs);
        }
        return;
    }
    if (paramId == GetParamIdFromIdx(1))
    {
        const IParameterController::DataBytes data = GetParameterControllerAt(1).GetDataValue();
        const std::size_t n = std::min(mFrequencies.size(), data.data != nullptr ? data.size / sizeof(float) : 0);
        if (n > 0)
            std::memcpy(mFrequencies.data(), data.data, n * sizeof(float));
        // The window is recomputed in ReadSamples, and only once the scope is visible, so updates
        // to a hidden scope cost just this copy.
        mFrequenciesChanged = true;
    }
}

void Oscilloscope::ReadSamples()
{
    if (mFrequenciesChanged && IsShownWithAncestors(*this))
    {
        RecomputeWindow();
        mMinimumSamples = 2 * mWindowSamples + 4;
        mSearchStart = 0;
        mFrequenciesChanged = false;
    }
    if (!IsLive())
    {
        // The stream went away: forget it, so its address is never used again.
        mReader.reset();
        return;
    }
    const std::int64_t now = mClock();
    const std::int64_t elapsed = now - mLastTime;
    if (elapsed <= 0)
        return;
    mLastTime = now;
    // Reads as many samples as the elapsed time should have produced: 20 ms at 48000 Hz asks for
    // about 960. The cap at the reader's capacity bounds the buffer after a long pause.
    const double wanted = static_cast<double>(elapsed) * 1e-9 * static_cast<double>(mSampleRate);
    const std::size_t count =
        static_cast<std::size_t>(std::min(wanted, static_cast<double>(mReader->GetCapacity())));
    mReadBuffer.resize(count);
    const std::size_t got = count > 0 ? mReader->Read(mReadBuffer.data(), count) : 0;
    const auto readEnd = mReadBuffer.begin() + static_cast<std::ptrdiff_t>(got);
    mSamples.insert(mSamples.end(), mReadBuffer.begin(), readEnd);
    mSamplesRead = static_cast<int>(got);
    mReadSound = std::any_of(mReadBuffer.begin(), readEnd, [](float v) { return v != 0.0f; });
}

void Oscilloscope::timerCallback()
{
    // Cleared first, since ReadSamples can return before it sets the flag and an old value would
    // keep the ticks fast.
    mReadSound = false;
    Tick();
    PaceTicks(mReadSound && IsShownWithAncestors(*this));
}

void Oscilloscope::StopTicks()
{
    stopTimer();
    mVBlank.reset();
}

void Oscilloscope::VBlankTick()
{
    if (mVBlank == nullptr)
        return;
    const std::int64_t now = mClock();
    // Display refreshes come more often than rest ticks are wanted, so those arriving within
    // kRestTickMs, converted to nanoseconds, are ignored.
    if (now - mLastRestTick < static_cast<std::int64_t>(kRestTickMs) * 1000000)
        return;
    mLastRestTick = now;
    mReadSound = false;
    Tick();
    if (mReader == nullptr)
    {
        // The stream went away: a stopped scope stays stopped.
        StopTicks();
        return;
    }
    PaceTicks(mReadSound && IsShownWithAncestors(*this));
}

// Active input resets the quiet count and returns to the fast timer at once; resting needs
// kQuietTicksBeforeRest quiet ticks in a row, so short pauses do not change the pace. At rest, a
// scope with a window peer is driven by display refreshes, and one without falls back to the slow
// timer.
void Oscilloscope::PaceTicks(bool active)
{
    // Stopped ticks (no stream yet, or the stream went away) stay stopped.
    if (!AreTicksRunning())
        return;
    if (active)
    {
        mQuietTicks = 0;
        mVBlank.reset();
        // Starting a timer again resets its countdown, so one already at the right interval is
        // left alone.
        if (getTimerInterval() != kTickMs)
            startTimer(kTickMs);
        return;
    }
    if (mQuietTicks < kQuietTicksBeforeRest)
        ++mQuietTicks;
    if (mQuietTicks < kQuietTicksBeforeRest || mVBlank != nullptr)
        return;
    if (getPeer() != nullptr)
    {
        stopTimer();
        mLastRestTick = mClock();
        mVBlank = std::make_unique<juce::VBlankAttachment>(this, [this] { VBlankTick(); });
    }
    else if (getTimerInterval() != kRestTickMs)
        startTimer(kRestTickMs);
}

void Oscilloscope::Tick()
{
    if (mConsumed)
    {
        // Runs before ReadSamples, so mSamplesRead is still the previous read's count. With
        // trigger 100.5, window 960 and 800 read, 1060 samples go; with 1600 read, all 1600 go.
        // The result is limited to what the buffer holds.
        const double drop = std::max(std::trunc(mTriggerPosition + mWindowSamples), static_cast<double>(mSamplesRead));
        const auto n = std::min(static_cast<std::size_t>(drop), mSamples.size());
        mSamples.erase(mSamples.begin(), mSamples.begin() + static_cast<std::ptrdiff_t>(n));
        mConsumed = false;
    }
    ReadSamples();
    if (mSamples.size() <= static_cast<std::size_t>(std::max(mMinimumSamples, 0)))
        return;
    const bool silent = std::all_of(mSamples.begin(), mSamples.end(), [](float v) { return v == 0.0f; });
    if (IsShownWithAncestors(*this))
    {
        mTriggerPosition = ScopeMath::FindTrigger(mSamples, mSearchStart);
        // No full window after the trigger yet: mConsumed stays false, so the samples are kept and
        // the next tick adds to them.
        if (static_cast<double>(mSamples.size()) < mTriggerPosition + mWindowSamples)
            return;
        if (mWindowSamples > 0 && mWindowSamples < mSamplesRead)
        {
            const auto w = static_cast<std::uint64_t>(mWindowSamples);
            const auto read = static_cast<std::uint64_t>(mSamplesRead);
            // Moves the trigger on by whole windows so the next search starts at the same phase.
            // With window 300, 800 read and trigger 50.5, q is 3: 900 - 800 + 50.5 gives 150,
            // which is where the trigger plus three windows lands once 800 samples are dropped.
            const std::uint64_t q = (read + w - 1) / w;
            const auto x = static_cast<std::uint64_t>(
                std::floor(static_cast<double>(q * w - read) + mTriggerPosition));
            mSearchStart = x % w;
        }
        else
            mSearchStart = 0;
        // Continued silence skips the column build altogether, unless a redraw is forced.
        if (!(silent && mSilentBefore && !mForceRedraw))
        {
            ScopeMath::BuildColumns(mSamples, mTriggerPosition, mWindowSamples, mColumns);
            OnColumnsBuilt();
            // A trace already drawn (a steady sound under a stable trigger)
            // asks for no frame.
            if (mDrawnColumns.Changed(mColumns) || mForceRedraw)
                DeclarativeUI::FrameClock::Redraw(*this);
            mForceRedraw = false;
        }
    }
    // Also reached while hidden, so the buffer keeps being emptied when nothing is drawn.
    mSilentBefore = silent;
    mConsumed = true;
}

void Oscilloscope::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    g.setColour(GetTextDrawable().GetInheritedTextColour());
    g.drawText("Sample rate : " + juce::String(mSampleRate, 6) + " Hz", juce::Rectangle<int>(10, 10, 300, 30),
               juce::Justification::topLeft, true);
    g.drawText("Period : " + juce::String(mWindow, 6) + " s", juce::Rectangle<int>(10, 40, 300, 30),
               juce::Justification::topLeft, true);
    const int width = getWidth();
    if (width < 1 || mColumns.empty())
        return;
    const int h0 = getHeight() / 2;
    juce::Path trace;
    trace.startNewSubPath(0.0f, static_cast<float>(h0));
    // Positive samples go up: at height 200 and gain 1, a column of 0.5 lands at y = 50. The
    // second bound covers a width that differs from the column count.
    for (int j = 0; j <= width - 2 && j < static_cast<int>(mColumns.size()); ++j)
        trace.lineTo(static_cast<float>(j),
                     static_cast<float>(h0 - static_cast<int>(static_cast<float>(h0) *
                                                             mColumns[static_cast<std::size_t>(j)] * mGain)));
    g.setColour(kTraceColour);
    g.strokePath(trace, juce::PathStrokeType(1.0f));
}

} // namespace Corvane::JuceCorvaneLib
