/*
 * Reduces the visible part of one memory slot to a column of minimum and maximum per pixel and
 * publishes a draw list for the render. A new sample, zoom or size sets mRecompute and calls
 * Invalidate, which queues one asynchronous update. That update runs ComputeColumns when needed,
 * lets the subclass build shapes, then builds the list and stores it under mLock. RenderOpenGL
 * works only on a copy of that list. The zoom is held as a start and an end in fractions of the
 * sample's length, 0 to 1 being the whole.
 */
#include "jucecorvanelib/src/widgets/samples/ISampleViewer.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The frame at i, 0 outside the sample. */
float FrameAt(const std::vector<float>& frames, std::int64_t i)
{
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    // The zeros let Interpolate read one frame before and two after its position at either end of
    // the sample.
    return i >= 0 && static_cast<std::size_t>(i) < frames.size() ? frames[static_cast<std::size_t>(i)] : 0.0f;
}

/** 4-point, 5th-order, 2nd-order-osculating interpolation at x. */
float Interpolate(const std::vector<float>& frames, float x)
{
    // floor keeps t between 0 and 1 for negative positions too: x = -0.25 gives i = -1 and t =
    // 0.75.
    const auto i = static_cast<std::int64_t>(std::floor(x));
    const float t = x - static_cast<float>(i);
    const float ym1 = FrameAt(frames, i - 1), y0 = FrameAt(frames, i), y1 = FrameAt(frames, i + 1),
                y2 = FrameAt(frames, i + 2);
    const float c0 = y0;
    const float c1 = (y1 - ym1) / 2.0f;
    const float c2 = (ym1 + y1) / 2.0f - y0;
    const float c3 = 4.5f * (y1 - y0) - 1.5f * (y2 - ym1);
    const float c4 = 2.5f * (y2 - ym1) - 7.5f * (y1 - y0);
    const float c5 = 3.0f * (y1 - y0) + ym1 - y2;
    // At t = 0 the polynomial gives y0 and at t = 1 it gives y1, so the curve passes through the
    // frames themselves.
    return ((((c5 * t + c4) * t + c3) * t + c2) * t + c1) * t + c0;
}
} // namespace

ISampleViewer::ISampleViewer(const std::string& name, MultiSampleMemory* memoryToFollow, std::int64_t slot)
    : SmartComponent(name)
{
    listenSlot = slot;
    memory = memoryToFollow;
    if (memory != nullptr)
        memory->AddListener(this, listenSlot);
    mCurveColours.mNormal = juce::Colour(0xffffffffu);
    SetOpenGLRendered(true);
    RegisterSignal("ZoomChanged", &mZoomChanged);
    RegisterSignal("LengthChanged", &mLengthChanged);
    RegisterSignal("SampleLength", &mSampleLength);
    RegisterSignal("SampleLengthAndSR", &mSampleLengthAndSR);
    // The slot takes a length and a start, not two ends: (0.25, 0.5) shows the range 0.5 to 0.75.
    RegisterSlot<void(double, double)>("NewZoom", [this](double length, double start) {
        mZoomStart = start;
        mZoomEnd = start + length;
        mRecompute = true;
        Invalidate();
    });
    RegisterSlot<void(int)>("ListenSlot", [this](int newSlot) { ListenSlot(newSlot); });
    RegisterSlot<void(const std::string&)>("SetCurveColor", [this](const std::string& text) { SetCurveColour(text); });
}

ISampleViewer::~ISampleViewer()
{
    // A queued update must not reach a viewer that is being destroyed.
    cancelPendingUpdate();
}

void ISampleViewer::SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context)
{
    SmartComponent::SetAttributes(node, styleNode, context);
    if (context != nullptr)
        mCurveColours.InitFromXML("curve-color", node, styleNode, *context, this);
}

juce::Colour ISampleViewer::GetCurveColour() const
{
    return mCurveColours.mOwner == nullptr ? mCurveColours.mNormal : mCurveColours.GetColour();
}

void ISampleViewer::SetCurveColour(const std::string& text)
{
    // Text that does not parse gives the default colour, which is transparent black, so the curve
    // turns invisible.
    const juce::Colour colour = ZColour::ParseHexColour(text).value_or(juce::Colour());
    if (colour != mCurveColours.mNormal)
    {
        mCurveColours.mNormal = colour;
        repaint();
    }
    // mRecompute stays as it is: a colour changes the draw list but not the columns.
    Invalidate();
}

void ISampleViewer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mRecompute = true;
    Invalidate();
}

void ISampleViewer::GetMargins(float, float, float& marginX, float& marginY) const
{
    marginX = 0.0f;
    marginY = 0.0f;
}

void ISampleViewer::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // The margins come first because the draw size is what they leave on both sides: a width of
    // 200 with a marginX of 10 draws 180 columns.
    GetMargins(w, h, mMarginX, mMarginY);
    mRecompute = true;
    mDrawHeight = h - 2.0f * mMarginY;
    mDrawWidth = w - 2.0f * mMarginX;
    Invalidate();
}

void ISampleViewer::ListenSlot(int slot)
{
    if (memory == nullptr)
        return;
    // The removal needs the old slot number, so it comes before listenSlot changes.
    memory->RemoveListener(this, listenSlot);
    listenSlot = slot;
    memory->AddListener(this, listenSlot);
    // The memory reports only later changes, so the new slot's present sample is taken up by hand.
    OnSampleChanged(slot);
}

void ISampleViewer::OnSampleChanged(std::int64_t)
{
    // A new sample is shown whole; the signal below tells listeners so, as length 1 and start 0.
    mZoomStart = 0.0;
    mZoomEnd = 1.0;
    mRecompute = true;
    const SampleData* sample =
        memory != nullptr && listenSlot >= 0 ? memory->GetSample(static_cast<std::size_t>(listenSlot)) : nullptr;
    mZoomChanged(1.0, 0.0);
    if (sample != nullptr && sample->channels > 0)
    {
        const auto frames = static_cast<double>(sample->frames);
        // The length in seconds: 88200 frames at 44100 Hz give 2.0.
        mLengthChanged(frames / static_cast<double>(sample->sampleRate));
        mSampleLength(static_cast<int>(sample->frames));
        mSampleLengthAndSR(frames, static_cast<double>(sample->sampleRate));
    }
    else
    {
        mSampleLength(0);
        mSampleLengthAndSR(0.0, 1.0);
    }
    Invalidate();
}

void ISampleViewer::OnMemoryDestroyed()
{
    mColumns[0].clear();
    mColumns[1].clear();
    Invalidate();
}

// With 1000 frames shown whole over 100 pixels, step is 10 and each column holds the extremes of
// ten frames. Zoomed to 0.5 to 0.75 over 500 pixels, 250 frames are visible, step is 0.5 and each
// column is one interpolated value.
void ISampleViewer::ComputeColumns()
{
    mRecompute = false;
    mColumns[0].clear();
    mColumns[1].clear();
    const SampleData* sample =
        memory != nullptr && listenSlot >= 0 ? memory->GetSample(static_cast<std::size_t>(listenSlot)) : nullptr;
    if (sample == nullptr || sample->channels == 0)
    {
        // The subclass is called for an empty slot too, so that it can replace the shapes of the
        // former sample.
        BuildShapes(mColumns, 0);
        return;
    }
    const std::uint64_t count = sample->frames;
    int n = static_cast<int>(mDrawWidth);
    const double visible = (mZoomEnd - mZoomStart) * static_cast<double>(count);
    double step = 1.0;
    // An empty or reversed zoom, or a sample without frames, gives no columns and keeps step away
    // from zero.
    if (visible <= 0.0)
        n = 0;
    else if (n >= 1)
        step = visible / n;
    // Channels beyond the second are not shown, and a mono sample leaves the second set of columns
    // empty.
    const int channels = std::min(sample->channels, 2);
    for (int c = 0; c < channels; ++c)
    {
        const std::vector<float>& frames = sample->channel[c];
        // The vector may be shorter than the stated frame count; the smaller of the two keeps the
        // iterators below in range.
        const auto available = std::min<std::uint64_t>(count, frames.size());
        auto& columns = mColumns[static_cast<std::size_t>(c)];
        columns.resize(static_cast<std::size_t>(std::max(n, 0)));
        auto x = static_cast<float>(mZoomStart * static_cast<double>(count));
        auto start = static_cast<std::int64_t>(x);
        for (int j = 0; j < n; ++j)
        {
            const float next = x + static_cast<float>(step);
            Column& column = columns[static_cast<std::size_t>(j)];
            column.x = static_cast<float>(j);
            if (step >= 1.0)
            {
                // The range excludes its end. With step 2.5 from frame 0 the columns cover frames
                // 0 to 1, 2 to 4 and 5 to 6.
                const auto end = std::min<std::int64_t>(static_cast<std::int64_t>(available),
                                                        static_cast<std::int64_t>(next));
                const std::int64_t from = std::max<std::int64_t>(start, 0);
                // A column past the sample's end is silent.
                column.min = column.max = 0.0f;
                if (from < end)
                {
                    const auto range = std::minmax_element(frames.begin() + from, frames.begin() + end);
                    column.min = *range.first;
                    column.max = *range.second;
                }
                // The next column begins where this one ended, so that no frame is skipped or
                // counted twice.
                start = std::min<std::int64_t>(static_cast<std::int64_t>(count), static_cast<std::int64_t>(next));
            }
            else
                column.min = column.max = Interpolate(frames, x);
            x = next;
        }
    }
    BuildShapes(mColumns, count);
}

GLDrawList ISampleViewer::BuildDrawList() const
{
    // Coordinates are pixels with y growing upwards from the bottom edge. The three hooks append
    // in turn, which fixes their order in the list.
    GLDrawList list;
    list.left = 0.0;
    list.right = getWidth();
    list.bottom = 0.0;
    list.top = getHeight();
    list.nearPlane = -1.0;
    list.farPlane = 1.0;
    BeforeDrawShapes(list);
    DrawShapes(list);
    AfterDrawShapes(list);
    return list;
}

void ISampleViewer::Invalidate()
{
    // Calls made before the message loop gets to the update are merged into one handleAsyncUpdate.
    triggerAsyncUpdate();
}

void ISampleViewer::handleAsyncUpdate()
{
    if (mRecompute)
        ComputeColumns();
    // The list is built outside the lock, which is then held just for the move, so a render waits
    // only briefly.
    GLDrawList list = BuildDrawList();
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mPublished = std::move(list);
    }
    // The repaint is asked for after publishing, so the frame it causes finds the new list.
    TriggerOpenGLRepaint();
}

GLDrawList ISampleViewer::TakeDrawList() const
{
    const std::lock_guard<std::mutex> lock(mLock);
    return mPublished;
}

void ISampleViewer::RenderOpenGL()
{
    SubmitDrawList(TakeDrawList());
}

} // namespace Corvane::JuceCorvaneLib
