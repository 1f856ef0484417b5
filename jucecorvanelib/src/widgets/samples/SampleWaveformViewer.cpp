/*
 * Shows the sample file named by a parameter as a zoomable, glowing waveform that grows in after
 * loading. A model update only stores the path; a timer tick then reads the file, and
 * ComputeWaveform reduces the visible window to points or min/max columns. Publish turns these
 * into a draw list on the message thread, and TakeDrawList copies it for rendering. The mutex
 * covers the published list and the two zoom hand-over values, while the sample data and shapes
 * are used without it and so must stay on the message thread.
 */
#include "jucecorvanelib/src/widgets/samples/SampleWaveformViewer.h"

#include "jucecorvanelib/src/AudioFile/SndfileWrapper.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kAnimationIntervalMs = 33;

float Clamp1(float v)
{
    return std::clamp(v, -1.0f, 1.0f);
}

bool SamePath(const std::string& a, const std::string& b)
{
    // The comparison is made on the path text, element by element, so a doubled separator makes no
    // difference and the disk is not touched.
    return std::filesystem::u8path(a) == std::filesystem::u8path(b);
}

juce::Colour WithAlpha(juce::Colour c, int alpha)
{
    return c.withAlpha(static_cast<juce::uint8>(std::clamp(alpha, 0, 255)));
}
} // namespace

std::unique_ptr<SampleWaveformViewer> SampleWaveformViewer::Create(XmlNode& node, const std::string& name,
                                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    auto viewer = std::make_unique<SampleWaveformViewer>(name, &builder, attributes.paramIndex);
    const XmlNode* style = context.GetStyledNode(&node);
    viewer->SetColours(ZColour::GetColourAttributeOr("curve-color", &node, style, juce::Colour(0x00000000u), context),
                       ZColour::GetColourAttributeOr("glow-color", &node, style, juce::Colour(0x00000000u), context));
    return viewer;
}

SampleWaveformViewer::SampleWaveformViewer(const std::string& name,
                                           DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : SmartComponent(name), IViewControlled(generator, paramId, this)
{
    SetOpenGLRendered(true);
    RegisterSignal("ZoomChanged", &mZoomChanged);
    RegisterSignal("LengthChanged", &mLengthChanged);
    RegisterSignal("SampleLength", &mSampleLength);
    RegisterSignal("SampleLengthAndSR", &mSampleLengthAndSR);
    RegisterSignal("EmptySample", &mEmptySample);
    RegisterSignal("ClickOnEmptyWaveform", &mClickOnEmptyWaveform);
    RegisterSlot<void(double, double)>("NewZoom", [this](double length, double start) { NewZoom(length, start); });
}

// The timers and the pending update are stopped before the reader is closed, so that no callback
// is left to use it.
SampleWaveformViewer::~SampleWaveformViewer()
{
    stopTimer(kLoadTimer);
    stopTimer(kAnimationTimer);
    cancelPendingUpdate();
    SndfileWrapper::Close(mReader);
}

void SampleWaveformViewer::SetColours(juce::Colour curve, juce::Colour glow)
{
    mCurveColour = curve;
    mGlowColour = glow;
    Invalidate();
}

// Only marks the shapes as stale; they are computed at the next Publish or layout.
void SampleWaveformViewer::SetDataForTest(std::vector<float> data, double zoomStart, double zoomEnd)
{
    mData = std::move(data);
    mFrameCount = static_cast<double>(mData.size());
    mZoomStart = zoomStart;
    mZoomEnd = zoomEnd;
    mRecompute = true;
}

// Tests the requested path, not the loaded data, so a click counts as empty as soon as the
// parameter is cleared, before the load tick has run.
void SampleWaveformViewer::mouseDown(const juce::MouseEvent&)
{
    if (mPendingPath.empty())
        mClickOnEmptyWaveform();
}

void SampleWaveformViewer::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    NotifySampleInfo();
}

void SampleWaveformViewer::UpdateChildrenBounds()
{
    // The number of columns and the spacing of points depend on the width, so a new size makes the
    // shapes stale.
    SmartComponent::UpdateChildrenBounds();
    mRecompute = true;
    ComputeWaveform();
    Invalidate();
}

void SampleWaveformViewer::UpdateViewFromModel(int paramId)
{
    const IParameterController::DataBytes bytes = GetParameterController(paramId).GetDataValue();
    const auto* begin = reinterpret_cast<const char*>(bytes.data);
    // The path ends at the first NUL, or at the end of the block when there is none. Null data
    // gives an empty range and thus an empty path.
    const auto* end = begin == nullptr ? begin : std::find(begin, begin + bytes.size, '\0');
    mPendingPath.assign(begin, end);
    mEmptySample(mPendingPath.empty() ? 1 : 0);
    // However many updates arrive, the file is read once on the next tick.
    if (!isTimerRunning(kLoadTimer))
        startTimer(kLoadTimer, 0);
}

void SampleWaveformViewer::timerCallback(int timerId)
{
    if (timerId == kLoadTimer)
    {
        // Stopping first makes this a one-shot timer; a later model update starts it again.
        stopTimer(kLoadTimer);
        if (SamePath(mPendingPath, mLoadedPath))
            return;
        mRecompute = true;
        // Recorded before the load, so a file that fails is not tried again when the same path
        // arrives once more.
        mLoadedPath = mPendingPath;
        if (LoadSample(mPendingPath))
        {
            mNotifyZoom = true;
            // One step below zero, because the tick adds 0.1 before it computes: the first frame
            // is drawn at progress 0. A load during a running animation simply restarts it from
            // here.
            mAnimProgress = -0.1f;
            if (!isTimerRunning(kAnimationTimer))
                startTimer(kAnimationTimer, kAnimationIntervalMs);
        }
        Invalidate();
        TriggerOpenGLRepaint();
        return;
    }
    if (timerId == kAnimationTimer)
    {
        mAnimProgress += 0.1f;
        const float c = 1.0f - mAnimProgress;
        // Eases out with a slight overshoot: progress 0 gives 0, 0.5 gives about 0.96, 0.7 about
        // 1.01, and 1 settles at 1. The amplitude is applied in BuildDrawList, so a tick needs no
        // new ComputeWaveform.
        mAnimAmplitude = 1.0f - (c * c * c - std::sin(c * juce::MathConstants<float>::pi) * c / 6.0f);
        if (mAnimProgress >= 1.0f)
        {
            // The repeated float additions may not land exactly on 1, so the final height is set
            // outright.
            mAnimAmplitude = 1.0f;
            stopTimer(kAnimationTimer);
        }
        Invalidate();
        TriggerOpenGLRepaint();
    }
}

bool SampleWaveformViewer::OpenSampleFile(const std::string& path, SoundFile& reader)
{
    return SndfileWrapper::Open(reader, path);
}

double SampleWaveformViewer::ReadSampleData(SoundFile& reader, std::vector<float>& data)
{
    return SndfileWrapper::ReadAll(reader, data, data, 0) ? static_cast<double>(data.size()) : 0.0;
}

// Returns true when the file was opened and accepted, which starts the animation in timerCallback.
// A file with more than two channels takes the same path as one that can't be opened: the reader
// is closed and the data cleared.
bool SampleWaveformViewer::LoadSample(const std::string& path)
{
    if (path.empty())
    {
        mData.clear();
        mPendingPath.clear();
        return false;
    }
    const bool opened = OpenSampleFile(path, mReader);
    if (opened && mReader.info.channels <= 2)
    {
        if (mReader.info.frames < 0)
        {
            mData.clear();
            mPendingPath.clear();
            SndfileWrapper::Close(mReader);
            return false;
        }
        mFrameCount = ReadSampleData(mReader, mData);
        SndfileWrapper::Close(mReader);
        mZoomStart = 0.0;
        mZoomEnd = 1.0;
        mNotifyZoom = true;
        mRecompute = true;
        // The arguments are length, then start, so listeners are told that the whole sample is
        // visible. Setting mNotifyZoom makes the same window go out again once a render has taken
        // the new list.
        mZoomChanged(1.0, 0.0);
        NotifySampleInfo();
        return true;
    }
    SndfileWrapper::Close(mReader);
    const std::string error = SndfileWrapper::LastError();
    if (!error.empty())
        CLOG("internal", CLog::kError, "Failed to read file ", path, " with error: ", error);
    mData.clear();
    return false;
}

void SampleWaveformViewer::NotifySampleInfo()
{
    const auto rate = static_cast<double>(mReader.info.samplerate);
    // A zero rate reports a length of 0 instead of dividing by it; 88200 frames at 44100 give 2.0
    // seconds.
    mLengthChanged(rate != 0.0 ? mFrameCount / rate : 0.0);
    mSampleLength(static_cast<int>(mFrameCount));
    mSampleLengthAndSR(mFrameCount, rate);
}

// Both values are fractions of the sample: length 0.25 and start 0.5 show 0.5 to 0.75. They are
// stored unclamped, and ComputeWaveform limits the indices it derives from them.
void SampleWaveformViewer::NewZoom(double length, double start)
{
    mZoomStart = start;
    mZoomEnd = start + length;
    mRecompute = true;
    // No repaint: the next draw takes the new window.
    Invalidate();
}

// Chooses between two shapes: with more visible frames than pixels each column keeps a min and
// max, otherwise each frame becomes a point of a line. Values are negated because y grows
// downwards in the draw list.
void SampleWaveformViewer::ComputeWaveform()
{
    mRecompute = false;
    const int w = getWidth();
    if (w < 0 || mData.empty())
    {
        mPoints.clear();
        mColumnTop.clear();
        mColumnBottom.clear();
        return;
    }
    const double frames = mFrameCount;
    const double size = static_cast<double>(mData.size());
    const double visible = (mZoomEnd - mZoomStart) * frames;
    const double first = mZoomStart * frames;
    const auto width = static_cast<double>(w);
    if (visible > width)
    {
        mPointMode = false;
        const std::size_t columns = w < 1 ? 0 : static_cast<std::size_t>(w - 1);
        mColumnTop.assign(columns, 0.0f);
        mColumnBottom.assign(columns, 0.0f);
        // Frames per pixel. With 48000 visible frames on 480 pixels this is 100, so from a start
        // of 0 column 0 covers frames 0 to 99 and column 1 covers 99 to 199; the shared frame
        // joins neighbouring columns.
        const double spp = visible / width;
        const double last = std::min(frames, size) - 1.0;
        for (std::size_t u = 0; u < columns; ++u)
        {
            const double end = std::min(last, static_cast<double>(u + 1) * spp + first);
            const double start = std::max(0.0, static_cast<double>(u) * spp + first - 1.0);
            // The window has run past the data; the remaining columns keep their zeros and draw as
            // a flat line.
            if (end < start)
                break;
            const auto from = static_cast<std::size_t>(std::min(last, start));
            // At least one frame must remain in the range, as minmax_element would otherwise
            // return an end iterator that is dereferenced below.
            const auto to = std::max(from + 1, static_cast<std::size_t>(end));
            const auto range = std::minmax_element(mData.begin() + static_cast<std::ptrdiff_t>(from),
                                                   mData.begin() + static_cast<std::ptrdiff_t>(to));
            mColumnTop[u] = Clamp1(-*range.second);
            mColumnBottom[u] = Clamp1(-*range.first);
        }
        return;
    }
    mPointMode = true;
    mPoints.clear();
    if (visible > 1.0)
    {
        const double pps = width / visible;
        // Shifts the points left by the fractional part of the visible count. With 10.5 frames on
        // 210 pixels, a frame takes 20 pixels and the points run from -10 to 210.
        const double off = std::floor(visible) - visible;
        const auto k0 = static_cast<std::size_t>(std::max(0.0, first));
        for (std::size_t n = 0;; ++n)
        {
            // Stops only when the previous point has reached the right edge, so the line is not
            // cut short inside the view.
            if ((static_cast<double>(n) - 1.0 + off) * pps >= width || k0 + n >= mData.size())
                break;
            mPoints.emplace_back(static_cast<float>((off + static_cast<double>(n)) * pps), -Clamp1(mData[k0 + n]));
        }
        // When the data ends before the right edge, the last point is pulled past it so that the
        // line still spans the width.
        if (!mPoints.empty() && mPoints.back().x < static_cast<float>(w))
            mPoints.back().x = static_cast<float>(w + 1);
    }
    else
        mPoints = {{0.0f, 0.0f}, {static_cast<float>(w), 0.0f}};
}

GLDrawList SampleWaveformViewer::BuildDrawList() const
{
    GLDrawList list;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    list.left = 0.0;
    list.right = w - 1.0;
    list.bottom = h;
    list.top = 0.0;
    list.nearPlane = -(w - 1.0);
    list.farPlane = 0.0;

    const float mid = h / 2.0f;
    const auto s = static_cast<float>(juce::Component::getApproximateScaleFactorForComponent(this));
    // At full amplitude the wave takes 80 percent of the height: for h = 100 it runs from 10 to
    // 90, and the glow reaches 5 further.
    const float amp = h * mAnimAmplitude * 0.4f;
    const float glowReach = h * mAnimAmplitude * 0.05f;

    GLPrimitive centre = MakePrimitive(GLPrimitive::kLines, s, true);
    const juce::Colour half =
        WithAlpha(mCurveColour, static_cast<int>(std::nearbyint(static_cast<float>(mCurveColour.getAlpha()) / 2.0f)));
    centre.vertices = {{0.0f, mid, half}, {w, mid, half}};
    list.primitives.push_back(std::move(centre));

    GLPrimitive wave = MakePrimitive(GLPrimitive::kLineStrip, 2.0f * s, true);
    const bool columns = !mPointMode && !mColumnTop.empty() && mColumnTop.size() == mColumnBottom.size();
    if (mPointMode && mPoints.size() >= 2)
        for (const auto& p : mPoints)
            wave.vertices.push_back({p.x, amp * p.y + mid, mCurveColour});
    else if (columns)
        for (std::size_t i = 0; i < mColumnTop.size(); ++i)
        {
            const auto x = static_cast<float>(i);
            // The strip zigzags from top to bottom through every column. The extra pixel at each
            // end keeps a silent column visible.
            wave.vertices.push_back({x, amp * mColumnTop[i] + mid - 1.0f, mCurveColour});
            wave.vertices.push_back({x, amp * mColumnBottom[i] + mid + 1.0f, mCurveColour});
        }
    if (wave.vertices.empty())
        return list;
    // Copied rather than moved, since the glow below reads the vertices of wave.
    list.primitives.push_back(wave);

    if (mPointMode)
    {
        const juce::Colour on = WithAlpha(mGlowColour, 51);
        const juce::Colour off = WithAlpha(mGlowColour, 0);
        GLPrimitive glow = MakePrimitive(GLPrimitive::kQuads);
        for (std::size_t i = 0; i + 1 < wave.vertices.size(); ++i)
        {
            const GLVertex& p = wave.vertices[i];
            const GLVertex& q = wave.vertices[i + 1];
            // Each segment gets one quad above and one below, fading from the line to full
            // transparency.
            for (const float reach : {glowReach, -glowReach})
            {
                glow.vertices.push_back({p.x, p.y, on});
                glow.vertices.push_back({q.x, q.y, on});
                glow.vertices.push_back({q.x, q.y + reach, off});
                glow.vertices.push_back({p.x, p.y + reach, off});
            }
        }
        list.primitives.push_back(std::move(glow));
    }
    else
    {
        const juce::Colour on = WithAlpha(mGlowColour, 26);
        const juce::Colour off = WithAlpha(mGlowColour, 0);
        GLPrimitive glow = MakePrimitive(GLPrimitive::kLines);
        for (std::size_t i = 0; i < mColumnTop.size(); ++i)
        {
            const auto x = static_cast<float>(i);
            // Relies on the pairs pushed above: entry 2i is the top of column i and 2i + 1 its
            // bottom.
            const float top = wave.vertices[2 * i].y;
            const float bottom = wave.vertices[2 * i + 1].y;
            glow.vertices.push_back({x, top, on});
            glow.vertices.push_back({x, top - glowReach, off});
            glow.vertices.push_back({x, bottom + glowReach, off});
            glow.vertices.push_back({x, bottom, on});
        }
        list.primitives.push_back(std::move(glow));
    }
    return list;
}

void SampleWaveformViewer::Invalidate()
{
    // Calls made before the message loop gets round to it merge into one handleAsyncUpdate, so
    // callers may invalidate freely.
    triggerAsyncUpdate();
}

void SampleWaveformViewer::Publish()
{
    const bool empty = mPointMode ? mPoints.empty() : (mColumnTop.empty() || mColumnBottom.empty());
    // An empty shape is never taken as final but computed again on each publish; without data that
    // returns early.
    if (empty)
        mRecompute = true;
    if (mRecompute)
        ComputeWaveform();
    // Built before the lock is taken, so a render waits only for the move.
    GLDrawList list = BuildDrawList();
    const std::lock_guard<std::mutex> lock(mLock);
    mPublished = std::move(list);
    if (mNotifyZoom)
    {
        mNotifyZoom = false;
        mZoomToAnnounce = std::make_pair(mZoomEnd - mZoomStart, mZoomStart);
    }
}

void SampleWaveformViewer::handleAsyncUpdate()
{
    std::optional<std::pair<double, double>> handed;
    {
        const std::lock_guard<std::mutex> lock(mLock);
        handed = std::exchange(mZoomHandedOver, std::nullopt);
    }
    // The signal fires after the lock is released, so slots can't hold up a render or deadlock by
    // reaching code that locks mLock. A zero length is not announced. Publishing afterwards picks
    // up any zoom that a slot has just set.
    if (handed && handed->first != 0.0)
        mZoomChanged(handed->first, handed->second);
    Publish();
}

GLDrawList SampleWaveformViewer::TakeDrawList()
{
    bool announce = false;
    GLDrawList list;
    {
        const std::lock_guard<std::mutex> lock(mLock);
        // A copy, because further renders may come before the next publish and need the same list.
        list = mPublished;
        if (mZoomToAnnounce)
        {
            // The zoom moves on only once a render has taken the list published with it, and the
            // exchange makes sure it is announced once.
            mZoomHandedOver = std::exchange(mZoomToAnnounce, std::nullopt);
            announce = true;
        }
    }
    // The announcement runs on the message thread.
    if (announce)
        triggerAsyncUpdate();
    return list;
}

void SampleWaveformViewer::RenderOpenGL()
{
    SubmitDrawList(TakeDrawList());
}

} // namespace Corvane::JuceCorvaneLib
