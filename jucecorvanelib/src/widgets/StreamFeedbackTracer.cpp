// StreamFeedbackTracer: declaration, attributes, binding to the streams and
// the pulls. Geometry is in StreamFeedbackTracerGeometry.cpp, the frame and
// its drawing in StreamFeedbackTracerOpenGL.cpp.
#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <locale>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr double kCountMax = 4294967295.0;

// The classic locale gives a decimal point whatever the global locale is, and the stream drops
// trailing zeros: 0.5 reads "0.5" in the message.
std::string ShortNumber(float value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

std::string Prefix(bool audio, std::size_t index)
{
    return (audio ? "AudioStream" : "ValStream") + std::to_string(index);
}
} // namespace

// Audio titles come first, in the order in which the constructor fills mStreams, so a title's
// position is its stream's index. Two audio streams and one value stream give AudioStream0,
// AudioStream1, ValStream0.
std::vector<std::string> StreamFeedbackTracer::StreamTitles(std::size_t audioStreams, std::size_t valueStreams)
{
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < audioStreams; ++i)
        titles.push_back(Prefix(true, i));
    for (std::size_t i = 0; i < valueStreams; ++i)
        titles.push_back(Prefix(false, i));
    return titles;
}

// Builds the streams, audio first, and mStreamParams beside them, so that one index serves both
// vectors. No history is sized here, since the rate is known only once a stream is attached. The
// ticker is created but not yet started.
StreamFeedbackTracer::StreamFeedbackTracer(const std::string& name,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           const DeclarativeUI::ParamListInfo& info, std::size_t audioStreams,
                                           std::size_t valueStreams, float secondsShown,
                                           WrapperLib::FeedbackStreamRegistry& registry)
    : SmartComponent(name), IViewControlledWithParamList(generator, this, info), mRegistry(registry),
      mAudioStreams(audioStreams), mSecondsShown(secondsShown), mTicker(*this, kWaitingMs, [this] { PullTick(); })
{
    SetOpenGLRendered(true);
    const std::size_t count = audioStreams + valueStreams;
    mStreams.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        mStreams.emplace_back(registry);
        Stream& s = mStreams.back();
        s.audio = i < audioStreams;
        s.colour = juce::Colour(s.audio ? 0xFFFFE4C4u : 0xFFFF0000u);
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        CheckRequiredParam(i);
        mStreamParams.push_back(ids[i]);
        const IParameterController& controller = GetParameterController(ids[i]);
        if (!controller.IsData())
            CORVANE_THROW("StreamFeedbackTracer : " + controller.GetName() + " param must be a stream data.");
    }
    RegisterStreamTracerSlots(*this, static_cast<IStreamDisplay&>(*this));
}

StreamFeedbackTracer::~StreamFeedbackTracer()
{
    // The tick callback captures this, so it is stopped before the members go.
    mTicker.Stop();
}

std::unique_ptr<StreamFeedbackTracer> StreamFeedbackTracer::Create(XmlNode& node, const std::string& name,
                                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    const float seconds = XMLUtils::GetAttribute<float>("nb-seconds-shown", &node, style, 3.0f, constants, kFloatMax);
    const auto audio = static_cast<std::size_t>(
        XMLUtils::GetComputedAttributeOr("nb-audio-streams", &node, style, 0.0, constants, kCountMax));
    const auto values = static_cast<std::size_t>(
        XMLUtils::GetComputedAttributeOr("nb-val-streams", &node, style, 0.0, constants, kCountMax));
    if (audio + values == 0)
        CORVANE_THROW(name + ": You must specify at least one stream");
    auto tracer = std::make_unique<StreamFeedbackTracer>(
        name, &builder, info.AddExpectedNames(StreamTitles(audio, values)), audio, values, seconds);
    // Runs after construction because the colours set there are the fallbacks, and before any
    // history is filled, because SetStreamRate fills it with the defaults read here.
    tracer->SetTracerAttributes(node, context);
    return tracer;
}

void StreamFeedbackTracer::SetTracerAttributes(XmlNode& node, DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const auto number = [&](const std::string& attribute, float fallback) {
        return XMLUtils::GetAttribute<float>(attribute, &node, style, fallback, constants, kFloatMax);
    };
    const auto flag = [&](const std::string& attribute) {
        return XMLUtils::GetComputedAttributeOr(attribute, &node, style, 0.0, constants, DBL_MAX) != 0.0;
    };
    const auto colour = [&](const std::string& attribute, juce::Colour fallback) {
        const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style);
        return found != nullptr ? ZColour::GetColourFromAttribute(found, context) : fallback;
    };
    // Constants are expanded before the split, so one constant may stand for several entries. A
    // missing attribute gives an empty list, and no lines are drawn.
    const auto grid = [&](const char* attribute, std::vector<float>& lines) {
        lines.clear();
        const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style);
        if (found == nullptr)
            return;
        for (const std::string& entry : stlutils::Split(context.ExpandConstants(XMLUtils::ValueOf(*found)), ","))
        {
            try
            {
                lines.push_back(static_cast<float>(ArithmeticExpression::Evaluate(entry, constants)));
            }
            catch (const std::exception&)
            {
                CORVANE_THROW("Cannot convert " + entry + " to float in attribute " + attribute);
            }
        }
    };

    mBipolar = XMLUtils::GetBoolAttributeOr("bipolar", &node, style, false, constants);
    const float padding = number("y-relative-padding", 0.05f);
    // At 0.5 the padding above and below would leave a plot height of zero. The negated test also
    // refuses NaN, which fails both comparisons.
    if (!(padding >= 0.0f && padding < 0.5f))
        CORVANE_THROW(std::string("StreamFeedbackTracer: ") + "y-relative-padding" +
                      " attribute's value must be 0 <= x < 0.5, but is " + ShortNumber(padding));
    mYRelativePadding = padding;

    std::size_t audioIndex = 0;
    std::size_t valueIndex = 0;
    for (Stream& s : mStreams)
    {
        // Each kind counts from 0 on its own: after two audio streams the third entry of mStreams
        // reads the ValStream0 attributes.
        const std::string p = Prefix(s.audio, s.audio ? audioIndex++ : valueIndex++);
        s.colour = colour(p + "-color", s.colour);
        s.defaultValue = number(p + "-default", 0.0f);
        s.invert = flag(p + "-invert");
        s.lineThickness = number(p + "-line-thickness", 2.0f);
        s.mirror = flag(p + "-mirror");
        if (s.audio)
        {
            s.plain = flag(p + "-plain");
            s.lineColour = colour(p + "-line-color", juce::Colour(0x00FFFFFFu));
            continue;
        }
        s.gradient = flag(p + "-gradient");
        s.gradientAlpha = number(p + "-gradient-alpha", 0.7f);
        const std::string typeName = p + "-value-computing-type";
        if (const XmlAttribute* type = XMLUtils::FindAttribute(typeName, &node, style))
        {
            const std::string text = context.ExpandConstants(XMLUtils::ValueOf(*type));
            if (text == "middle")
                s.computingType = kMiddle;
            else if (text == "min")
                s.computingType = kMin;
            else if (text == "max")
                s.computingType = kMax;
            else
                CORVANE_THROW("StreamFeedbackTracer: Attribute " + typeName + " - value '" + text +
                              "' not expected.");
        }
    }
    mGridColour = colour("grid-lines-color", juce::Colour(0xFFFFE4C4u));
    mGridThickness = number("grid-lines-thickness", 1.0f);
    grid("x-grid-lines", mXGridLines);
    grid("y-grid-lines", mYGridLines);
}

// An unknown id yields the end position, which equals mStreams.size() because the constructor adds
// one id per stream; UpdateViewFromModel tests for that.
std::size_t StreamFeedbackTracer::StreamOfParam(int paramId) const
{
    const auto found = std::find(mStreamParams.begin(), mStreamParams.end(), paramId);
    return static_cast<std::size_t>(found - mStreamParams.begin());
}

void StreamFeedbackTracer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    for (std::size_t i = 0; i < GetParamCount(); ++i)
        UpdateViewFromModel(GetParamIdFromIdx(static_cast<unsigned>(i)));
    mTicker.Start();
}

// The parameter's bytes are the address itself, not the stream's values. They are copied out
// rather than cast, as the block need not be aligned for a pointer. Null comes back for a short
// block, a null address or one the registry does not hold.
const WrapperLib::FeedbackStream* StreamFeedbackTracer::LiveStreamOf(std::size_t stream) const
{
    const IParameterController::DataBytes bytes = GetParameterController(mStreamParams[stream]).GetDataValue();
    if (bytes.data == nullptr || bytes.size < sizeof(const WrapperLib::FeedbackStream*))
        return nullptr;
    const WrapperLib::FeedbackStream* address = nullptr;
    std::memcpy(&address, bytes.data, sizeof(address));
    // Compared with the registered streams, never followed otherwise.
    return address != nullptr && mRegistry.IsLive(address) ? address : nullptr;
}

// Detaches the reader, which makes AllStreamsKnown look for the stream again on the next tick.
// warnedMissing limits the log to one line until UpdateStream finds the stream live.
void StreamFeedbackTracer::MarkMissing(std::size_t stream)
{
    Stream& s = mStreams[stream];
    s.reader.SetStream(nullptr);
    if (!s.warnedMissing)
        CLOG("gui", CLog::kWarning, getName().toStdString(), ": feedback stream ", stream,
             " is not a registered stream; it is not read");
    s.warnedMissing = true;
}

void StreamFeedbackTracer::UpdateViewFromModel(int paramId)
{
    const std::size_t stream = StreamOfParam(paramId);
    if (stream < mStreams.size())
        UpdateStream(stream);
}

// Attaches the reader to the stream whose address the parameter holds. A zero address leaves the
// reader alone, while an unregistered one is marked missing. One sample rate serves all streams,
// so a new rate here rebuilds every history.
void StreamFeedbackTracer::UpdateStream(std::size_t stream)
{
    const IParameterController::DataBytes bytes = GetParameterController(mStreamParams[stream]).GetDataValue();
    std::uint64_t raw = 0;
    if (bytes.data != nullptr && bytes.size >= sizeof(raw))
        std::memcpy(&raw, bytes.data, sizeof(raw));
    if (raw == 0)
        return; // ignored until the block holds an address
    const WrapperLib::FeedbackStream* live = LiveStreamOf(stream);
    if (live == nullptr)
    {
        MarkMissing(stream);
        return;
    }
    Stream& s = mStreams[stream];
    if (s.reader.GetStream() != live)
        s.reader.SetStream(live);
    s.warnedMissing = false;
    const float rate = live->mSampleRate;
    if (rate != mStreamRate)
        SetStreamRate(rate);
}

// Sizes every history to rate times seconds shown and fills it with the stream's default; 1000
// values a second over 3 s make 3000. Earlier values are lost even if the rate is the same, which
// NotifyVisibilityChanged relies on.
void StreamFeedbackTracer::SetStreamRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate))
        return;
    mStreamRate = rate;
    // A negative or NaN length of history holds nothing rather than wrapping.
    const float product = rate * mSecondsShown;
    const std::size_t size = product > 0.0f ? static_cast<std::size_t>(product) : 0;
    for (Stream& s : mStreams)
    {
        s.history.assign(size, s.defaultValue);
        s.oldest = 0;
        // A settled run as long as the history means flat, so default values that keep arriving
        // cause no redraw.
        s.settled = size;
        s.settledValue = s.defaultValue;
    }
    mDirtyColumns = static_cast<std::size_t>(std::max(0, getWidth()));
    // Flat from here on: drawn once now, since flat pulls draw nothing.
    Refresh();
}

// Goes through all streams even after one is found missing, so each gets its chance to attach in
// the same tick. A reader whose stream has died is detached first and can then pick up a new
// address at once.
bool StreamFeedbackTracer::AllStreamsKnown()
{
    bool known = true;
    for (std::size_t i = 0; i < mStreams.size(); ++i)
    {
        Stream& s = mStreams[i];
        if (s.reader.GetStream() != nullptr && !s.reader.IsLive())
            MarkMissing(i);
        if (s.reader.GetStream() == nullptr)
        {
            // A stream may have been registered since the last update.
            UpdateStream(i);
            known = known && s.reader.GetStream() != nullptr;
        }
    }
    return known;
}

// Checks the showing state, then the streams, then pulls, repaints on a change and sets the next
// period. Standard exceptions are caught here rather than leaving the timer callback, and the
// ticker falls back to the waiting period.
void StreamFeedbackTracer::PullTick()
{
    if (mTicker.IsOnOwnTimer())
        ++mOwnTimerPulls;
    try
    {
        if (!isVisible() || !isShowing())
        {
            // Shown again, it starts again (NotifyVisibilityChanged).
            mTicker.Stop();
            return;
        }
        if (!AllStreamsKnown())
        {
            mTicker.SetPeriodMs(kWaitingMs);
            return;
        }
        // A flat trace that stays flat is not drawn again.
        const bool changed = PullStreamData();
        if (changed)
            Refresh();
        PacePulls(changed);
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, getName().toStdString(), ": feedback streams not pulled: ", e.what());
        mTicker.SetPeriodMs(kWaitingMs);
    }
}

// Counts pulls without a change and moves to the rest period once kQuietPullsBeforeRest is
// reached; the counter stops there. A single change brings kPullMs back.
void StreamFeedbackTracer::PacePulls(bool changed)
{
    if (changed)
        mQuietPulls = 0;
    else if (mQuietPulls < kQuietPullsBeforeRest)
        ++mQuietPulls;
    mTicker.SetPeriodMs(mQuietPulls >= kQuietPullsBeforeRest ? kRestPullMs : kPullMs);
}

// Rounds down to whole values per column: 3000 values over 400 pixels give 7. It is 0 without a
// width or with fewer values than pixels, and PullStreamData then marks the full width.
std::size_t StreamFeedbackTracer::GetValuesPerPixel() const
{
    const int width = getWidth();
    if (width <= 0)
        return 0;
    const float history = std::floor(mSecondsShown * mStreamRate);
    return static_cast<std::size_t>(std::floor(history / static_cast<float>(width)));
}

namespace
{
/** Counts the values into the stream's settled run; whether the stream was
    flat and stays flat. */
bool StaysSettled(StreamFeedbackTracer::Stream& s, const float* values, std::size_t count)
{
    // Taken before the run is updated: settled counts the equal newest values, and the history is
    // flat when that count covers all of it.
    const bool wasFlat = s.settled >= s.history.size();
    const float last = values[count - 1];
    std::size_t run = 1;
    while (run < count && values[count - 1 - run] == last)
        ++run;
    // Only a block made wholly of the old settled value lengthens the run; otherwise it restarts
    // from the block's tail, so 5, 7, 7 gives 2. The last value is read unconditionally, so count
    // must be at least 1.
    const bool same = run == count && last == s.settledValue;
    s.settled = same ? s.settled + count : run;
    s.settledValue = last;
    // False until the older values have all left the history, so a shape still scrolling out goes
    // on being drawn.
    return wasFlat && same;
}
} // namespace

// With the runs at 0, pulls count as changes again until a full history of equal values has
// arrived.
void StreamFeedbackTracer::DisplayChanged()
{
    // The slots rewrote the histories: whether they are flat is not known.
    for (Stream& s : mStreams)
        s.settled = 0;
    Refresh();
}

// Moves new values from the readers into the histories and returns whether the picture changes.
// False also stands for nothing to pull: a detached stream, an empty history or less than one
// column of values.
bool StreamFeedbackTracer::PullStreamData()
{
    // Every address is checked again before its values are read.
    for (std::size_t i = 0; i < mStreams.size(); ++i)
        if (mStreams[i].reader.GetStream() != nullptr && !mStreams[i].reader.IsLive())
            MarkMissing(i);
    for (const Stream& s : mStreams)
        if (s.reader.GetStream() == nullptr || s.history.empty())
            return false;

    if (mDrainPending)
    {
        for (Stream& s : mStreams)
            s.reader.Discard(s.reader.GetReadable());
        mDrainPending = false;
    }
    // The stream with the fewest readable values sets the count, which keeps the traces moving in
    // step.
    std::size_t n = std::numeric_limits<std::size_t>::max();
    for (Stream& s : mStreams)
        n = std::min(n, s.reader.GetReadable());
    const std::size_t perPixel = GetValuesPerPixel();
    // Only whole columns are taken and the rest stays queued: at 7 values per pixel, 100 readable
    // values give 98.
    if (perPixel > 0)
        n -= n % perPixel;
    if (n == 0)
        return false;

    mScratch.resize(n);
    bool changed = false;
    for (Stream& s : mStreams)
    {
        const std::size_t got = s.reader.Read(mScratch.data(), n);
        if (got == 0)
            continue;
        // Inverted before StaysSettled, so that the settled value is the one stored in the
        // history; 0.25 becomes 0.75.
        if (s.invert)
            for (std::size_t i = 0; i < got; ++i)
                mScratch[i] = 1.0f - mScratch[i];
        // StaysSettled stands on the left so that it runs for each stream read; behind a true
        // changed it would be skipped and the run would go stale.
        changed = !StaysSettled(s, mScratch.data(), got) || changed;
        const std::size_t capacity = s.history.size();
        const float* from = mScratch.data();
        std::size_t count = got;
        if (count >= capacity)
        {
            from += count - capacity;
            std::copy(from, from + capacity, s.history.begin());
            s.oldest = 0;
            continue;
        }
        // The oldest values give way to the new ones, in two runs at most.
        const std::size_t first = std::min(count, capacity - s.oldest);
        // With capacity 10, oldest 8 and 5 new values, two go to indices 8 and 9, three to 0 to 2,
        // and oldest becomes 3.
        std::copy(from, from + first, s.history.begin() + static_cast<std::ptrdiff_t>(s.oldest));
        std::copy(from + first, from + count, s.history.begin());
        s.oldest = (s.oldest + count) % capacity;
    }
    const auto width = static_cast<std::size_t>(std::max(0, getWidth()));
    // New columns add to those already marked, up to the width: 98 values at 7 per pixel add 14.
    mDirtyColumns = perPixel > 0 ? std::min(width, mDirtyColumns + n / perPixel) : width;
    return changed;
}

void StreamFeedbackTracer::SetScrollPosition(std::int64_t pixels)
{
    mDirtyColumns = static_cast<std::size_t>(std::max<std::int64_t>(0, pixels));
}

// Derives what depends on the size: a height of 200 with padding 0.05 gives a top of 10 and a plot
// height of 180. Audio streams hold two points per column, value streams one.
void StreamFeedbackTracer::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const int w = std::max(0, getWidth());
    const auto h = static_cast<float>(getHeight());
    mDirtyColumns = static_cast<std::size_t>(w);
    mPadTop = h * mYRelativePadding;
    mPlotHeight = h - 2.0f * h * mYRelativePadding;
    for (Stream& s : mStreams)
        s.points.resize(static_cast<std::size_t>(s.audio ? 2 * w : w));
    Refresh();
}

// Restarts the trace only on the step from hidden to showing, so a repeated notification does not
// wipe the history. The queued values are not dropped here but by the next pull that finds all
// streams attached.
void StreamFeedbackTracer::NotifyVisibilityChanged(bool showing)
{
    mDirtyColumns = static_cast<std::size_t>(std::max(0, getWidth()));
    // Shown again: what queued while hidden is stale, and the history restarts.
    if (showing && !mLastShowing)
    {
        SetStreamRate(mStreamRate);
        mDrainPending = true;
    }
    mLastShowing = showing;
    if (showing)
    {
        // On its window the pulls ride the vertical blank from here.
        mQuietPulls = 0;
        mTicker.SetPeriodMs(mQuietPulls >= kQuietPullsBeforeRest ? kRestPullMs : kPullMs);
        mTicker.Start();
    }
    else
        mTicker.Stop();
    SmartComponent::NotifyVisibilityChanged(showing);
}

float StreamFeedbackTracer::GetRenderScale() const
{
    const IOpenGLRenderState* state = GetRenderState();
    return state != nullptr ? state->GetViewScale() : 1.0f;
}

void StreamFeedbackTracer::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float r = static_cast<float>(juce::roundToInt(GetRenderScale() * mGridThickness));
    g.setColour(mGridColour);
    // Guards the division below; a line at 1 s of 3 in a width of 300 lands at x 100.
    if (mSecondsShown > 0.0f)
        for (const float v : mXGridLines)
            g.fillRect(juce::Rectangle<float>(std::floor(w * v / mSecondsShown), 0.0f, r, h));
    // k is the lowest value on the plot and m the inverse of its range, −1 to 1 or 0 to 1. With a
    // top of 10 and a plot height of 180, a bipolar line at 0 lands at y 100.
    const float k = mBipolar ? -1.0f : 0.0f;
    const float m = mBipolar ? 0.5f : 1.0f;
    for (const float v : mYGridLines)
        g.fillRect(juce::Rectangle<float>(0.0f, std::floor(mPadTop + mPlotHeight - (v - k) * mPlotHeight * m), w, r));
    PaintStreams(g);
}

} // namespace Corvane::JuceCorvaneLib
