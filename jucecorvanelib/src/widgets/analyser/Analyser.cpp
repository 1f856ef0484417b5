// Spectrum: channels, slots, the timer and the snapshot.
#include "jucecorvanelib/src/widgets/analyser/Analyser.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/graphics/HexColour.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr juce::uint32 kDefaultSpectrumColour = 0xFFFFE4C4u;
}

Spectrum::Spectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<int>& streamIds, float alphaMappingOrder,
                   WrapperLib::FeedbackStreamRegistry& registry)
    : SmartComponent(name), IViewControlled(generator, streamIds, this), mRegistry(registry), mAnalysis(registry),
      mStreamIds(streamIds), mAlphaMappingOrder(alphaMappingOrder),
      mAlphaMapping(alphaMappingOrder)
{
    // Analysis channels and both colour lists start with one entry per stream id, so an index from
    // ChannelIndex fits them all.
    mAnalysis.SetChannelCount(streamIds.size());
    mColours.assign(streamIds.size(), juce::Colour(kDefaultSpectrumColour));
    mOutlineColours.assign(streamIds.size(), juce::Colour(kDefaultSpectrumColour));
    // Construction fails on a parameter that holds no data, because UpdateViewFromModel later
    // reads the parameter's bytes as an address.
    for (const int id : mStreamIds)
    {
        const IParameterController& controller = GetParameterController(id);
        if (!controller.IsData())
            CORVANE_THROW("Spectrum : " + controller.GetName() + " param must be a stream data.");
    }

    RegisterSlot<void(const std::string&)>("SetSpectrumColor", [this](const std::string& text) {
        std::fill(mColours.begin(), mColours.end(), ColourFromHexString(text));
        PublishDrawState();
        TriggerOpenGLRepaint();
    });
    RegisterSlot<void(const std::string&, int)>("SetSpectrumColorForIndex", [this](const std::string& text, int c) {
        std::size_t index = 0;
        if (!ChannelIndex(c, index))
            return;
        mColours[index] = ColourFromHexString(text);
        PublishDrawState();
        TriggerOpenGLRepaint();
    });
    RegisterSlot<void(const std::string&, int)>("SetSpectrumOutlineColorForIndex",
                                                [this](const std::string& text, int c) {
                                                    std::size_t index = 0;
                                                    if (!ChannelIndex(c, index))
                                                        return;
                                                    mOutlineColours[index] = ColourFromHexString(text);
                                                    PublishDrawState();
                                                    TriggerOpenGLRepaint();
                                                });
    RegisterSlot<void(int, int)>("DisplaySpectrum", [this](int c, int show) {
        std::size_t index = 0;
        if (!ChannelIndex(c, index))
            return;
        // Zero and negative values both hide the channel.
        mAnalysis.DisplayChannel(index, show > 0);
        PublishDrawState();
        TriggerOpenGLRepaint();
    });
    RegisterSlot<void(int, int)>("SetdBScale", [this](int minDb, int maxDb) {
        mMinDb = static_cast<float>(minDb);
        mMaxDb = static_cast<float>(maxDb);
        PublishDrawState();
        // The range also decides the dB labels that Draw writes, so the component itself is
        // repainted, not just the OpenGL content.
        repaint();
    });
    PublishDrawState();
}

Spectrum::~Spectrum()
{
    // juce::Timer is a base class and outlives the members, so the callbacks must end here, while
    // the analysis still exists.
    stopTimer();
}

// With two streams, 1 and 2 become 0 and 1; 0 and 3 are refused and leave index as it was.
bool Spectrum::ChannelIndex(int number, std::size_t& index) const
{
    if (number < 1 || static_cast<std::size_t>(number) > mStreamIds.size())
        return false;
    index = static_cast<std::size_t>(number - 1);
    return true;
}

// Rebinds one channel to the stream its parameter now names. The analysis has a single sample
// rate, so a live stream with a different rate rebuilds the set-up of all channels.
void Spectrum::UpdateViewFromModel(int paramId)
{
    const auto found = std::find(mStreamIds.begin(), mStreamIds.end(), paramId);
    if (found == mStreamIds.end())
        return;
    stopTimer();
    const IParameterController::DataBytes bytes = GetParameterController(paramId).GetDataValue();
    if (bytes.size < sizeof(const WrapperLib::FeedbackStream*))
        return;
    // The data value holds the address of a stream, not its samples; memcpy reads it whatever the
    // alignment of the bytes.
    const WrapperLib::FeedbackStream* stream = nullptr;
    std::memcpy(&stream, bytes.data, sizeof(stream));
    // The position in mStreamIds is the channel: with ids 12 and 15, parameter 15 feeds channel 1.
    const auto channel = static_cast<std::size_t>(found - mStreamIds.begin());
    mAnalysis.SetStream(channel, stream);
    // A reference nobody registered is never dereferenced.
    if (stream != nullptr && mRegistry.IsLive(stream) && stream->mSampleRate > 0.0f
        && stream->mSampleRate != mAnalysis.GetSampleRate())
        mAnalysis.SetupAnalysis(stream->mSampleRate);
    startTimer(mPullPeriodMs);
}

// Binds the streams the parameters already hold, without waiting for a change.
void Spectrum::UpdateAfterChildrenLoading()
{
    for (const int id : mStreamIds)
        UpdateViewFromModel(id);
}

void Spectrum::InitAfterAllGUILoaded()
{
    startTimer(mPullPeriodMs);
}

void Spectrum::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // One display point per pixel between the paddings: a width of 800 with a ratio of 0.125 gives
    // 600 points. A ratio of 0.5 or more leaves none, and the test below keeps a negative value
    // out of the unsigned cast.
    const float points = (1.0f - 2.0f * mPaddingRatio) * static_cast<float>(getWidth());
    mAnalysis.ResizeDisplayPoints(points > 0.0f ? static_cast<std::size_t>(points) : 0u);
    // ResizeDisplayPoints resets only the channels' values. The set-up has to follow it, as the
    // band edges and point frequencies are sized from the new count.
    mAnalysis.SetupAnalysis(mAnalysis.GetSampleRate());
    PublishDrawState();
}

void Spectrum::timerCallback()
{
    // While the widget is hidden nothing is pulled, so no spectra are computed for it.
    if (!isShowing())
        return;
    // Channels beyond the stream parameters (numbered attributes only) have no stream.
    for (std::size_t c = 0; c < mStreamIds.size() && c < mAnalysis.GetChannelCount(); ++c)
        if (mAnalysis.GetChannel(c).mReader.GetStream() == nullptr)
            return;
    // False means that samples were at most gathered; the snapshot is renewed only when some
    // channel completed a frame.
    if (!mAnalysis.PullStreams())
        return;
    PublishDrawState();
    RepaintAfterFrame();
}

void Spectrum::RepaintAfterFrame()
{
    // The column is three font sizes wide: at GUI scale 1.5 the font is 21 and the strip 63
    // pixels.
    if (mDisplayMode != kGradient && mAmplitudeLabels)
        repaint(0, 0, static_cast<int>(3.0f * GetLabelFontSize()), getHeight());
    else
        TriggerOpenGLRepaint();
}

// Hands out a copy, so the caller can read it without the lock while the next snapshot is
// published.
Spectrum::DrawState Spectrum::GetDrawState() const
{
    const std::lock_guard<std::mutex> lock(mDrawLock);
    return mDrawState;
}

} // namespace Corvane::JuceCorvaneLib
