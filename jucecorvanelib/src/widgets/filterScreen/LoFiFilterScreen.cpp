/*
 * Lays two filter curves and a marker at half the frequency parameter over a live spectrum.
 * Parameter changes set rebuild flags; UpdateFrame then rebuilds the flagged curves and publishes
 * a frame under mOverlayLock, which RenderOpenGL copies under the same lock and draws on top of
 * the base class's picture. The display mode decides which curve stands out, and the return to
 * idle is delayed through the timer. Dragging writes one of two parameters, depending on the axis
 * the drag is locked to.
 */
#include "jucecorvanelib/src/widgets/filterScreen/LoFiFilterScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/widgets/PointerControl.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/timing/CTiming.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kLoFiDragPixelsPerUnit = 750.0f;
constexpr std::int64_t kIdleDelayNs = 300'000'000;
// Create collects the ids in this order, and UpdateViewFromModel and FilterId rely on the
// position, so the order must match the enumerators. A missing name would leave a null pointer at
// the end of the array.
constexpr std::array<const char*, LoFiFilterScreen::kFilterCount> kFilterNames{
    "freq", "freq-cont", "jitter", "pre-filter-on", "pre-filter-freq", "post-filter-on", "post-filter-freq"};

// Capped at 255 so the cast cannot wrap. An alpha of 255 at a factor of 0.25 gives 64.
juce::uint8 ScaledAlpha(juce::uint8 alpha, float factor)
{
    return static_cast<juce::uint8>(std::min(255, juce::roundToInt(static_cast<float>(alpha) * factor)));
}
} // namespace

LoFiFilterScreen::LoFiFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<int>& streamIds, const std::vector<int>& filterIds)
    : Spectrum(name, generator, streamIds, 4.0f), mFilterIds(filterIds), mClock([] { return CTiming::SteadyNowNs(); })
{
    SetOpenGLRendered(true);
    mNyquistColour.mNormal = juce::Colour(0xFFFFFFFFu);
    mNyquistColour.mOwner = this;
    mCurveColour.mNormal = juce::Colour(0xFF0000FFu);
    mCurveColour.mOwner = this;
    Init(mFilterIds);
    // Changes the mode from outside by name; an unknown name does nothing.
    RegisterSlot<void(const std::string&)>("SetDisplayMode", [this](const std::string& mode) {
        if (mode == "idle")
        {
            // Idle only notes the time here. timerCallback makes the switch once kIdleDelayNs has
            // passed.
            mIdlePending = true;
            mIdleStart = mClock();
        }
        else if (mode == "pre-filter" || mode == "post-filter")
        {
            // The modes are 1 for the pre-filter in front and 2 for the post-filter; timerCallback
            // sets 0 for idle.
            mDisplayMode = mode == "pre-filter" ? 1 : 2;
            UpdateFrame();
        }
    });
}

LoFiFilterScreen::~LoFiFilterScreen() = default;

// Resolves all the parameter titles before the screen is built, so a declaration that lacks one
// fails without leaving a half-configured component.
std::unique_ptr<LoFiFilterScreen> LoFiFilterScreen::Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder)
{
    const DeclarativeUI::ParametersAttributes declaration(node, name, builder.GetContext(), "param");
    // The position of a title among the entries is also its index in paramIndices. The second test
    // catches an index list shorter than the title list.
    const auto idOf = [&](const std::string& title) {
        const auto found = std::find(declaration.entries.begin(), declaration.entries.end(), title);
        const std::size_t index = static_cast<std::size_t>(found - declaration.entries.begin());
        if (found == declaration.entries.end() || index >= declaration.paramIndices.size())
            CORVANE_THROW(title + " param not defined");
        return declaration.paramIndices[index];
    };
    const std::vector<int> streams{idOf("audio-input"), idOf("audio-output")};
    std::vector<int> filters;
    for (const char* title : kFilterNames)
        filters.push_back(idOf(title));
    auto screen = std::make_unique<LoFiFilterScreen>(name, &builder, streams, filters);
    // The count of 2 matches the two streams, input and output.
    screen->SetSpectrumAttributes(node, name, builder, 2);
    return screen;
}

// The base reads its own attributes first, then the marker and curve settings are added, with
// fallbacks for absent numbers.
void LoFiFilterScreen::SetSpectrumAttributes(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder,
                                             std::size_t count)
{
    Spectrum::SetSpectrumAttributes(node, name, builder, count);
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto number = [&](const char* attribute, float fallback) {
        return XMLUtils::GetAttribute<float>(attribute, &node, style, fallback, context.GetDoubleConstants(),
                                             std::numeric_limits<float>::max());
    };
    mNyquistColour.InitFromXML("nyquist-color", &node, style, context, this);
    mNyquistThickness = number("nyquist-thickness", 1.5f);
    mCurveColour.InitFromXML("filter-curve-color", &node, style, context, this);
    mCurveThickness = number("filter-curve-thickness", 2.0f);
}

// Ids outside mFilterIds belong to the spectrum and are passed on. For the others the state is
// stored even while a filter is off, but a curve is flagged for rebuilding only when its filter is
// on.
void LoFiFilterScreen::UpdateViewFromModel(int paramId)
{
    if (paramId == -1)
        return;
    const auto at = std::find(mFilterIds.begin(), mFilterIds.end(), paramId);
    if (at == mFilterIds.end())
    {
        Spectrum::UpdateViewFromModel(paramId);
        return;
    }
    IParameterController& controller = GetParameterController(paramId);
    const float v = controller.GetValue();
    // The switch runs on the id's position in mFilterIds, not on the id itself.
    switch (static_cast<int>(at - mFilterIds.begin()))
    {
    case kPreFilterOn:
    case kPostFilterOn:
    {
        const bool post = paramId == FilterId(kPostFilterOn);
        bool& on = post ? mPostOn : mPreOn;
        // A value of exactly 0.5 counts as off, and a repeated state causes no new frame.
        if (on != (v > 0.5f))
        {
            // Switching on must rebuild, because frequency changes made while the filter was off
            // did not touch its curve.
            on = v > 0.5f;
            (post ? mPostRebuild : mPreRebuild) = on;
            // Switching a filter off hides it at once.
            UpdateFrame();
        }
        break;
    }
    case kPreFilterFreq:
    case kPostFilterFreq:
    {
        const bool post = paramId == FilterId(kPostFilterFreq);
        // Maps 0 to 1 onto -4 to 4 octaves: 0.5 gives 0 and 0.75 gives 2, which is four times
        // mNyquist.
        const float offset = (2.0f * v - 1.0f) * 4.0f;
        float& stored = post ? mPostOffset : mPreOffset;
        if (offset != stored)
        {
            stored = offset;
            (post ? mPostRebuild : mPreRebuild) = post ? mPostOn : mPreOn;
        }
        break;
    }
    case kFreq:
        // Half the plain frequency, so 44100 gives 22050. Both corners are multiples of it, hence
        // the rebuild of each filter that is on.
        mNyquist = controller.GetMapping().NormalizedToPlain(v) * 0.5f;
        mPreRebuild = mPreOn;
        mPostRebuild = mPostOn;
        break;
    // The continuous frequency and the jitter end here: they are drag targets and change nothing
    // in the drawing.
    default:
        break;
    }
    if (mPreRebuild || mPostRebuild)
        UpdateFrame();
}

void LoFiFilterScreen::UpdateAfterChildrenLoading()
{
    Spectrum::UpdateAfterChildrenLoading();
    // The filters as the patch has them, before their first change arrives.
    for (const int id : mFilterIds)
        UpdateViewFromModel(id);
}

// Returns a copy made under the lock, so the caller can keep it while new frames are published.
std::vector<LoFiFilterScreen::Stroke> LoFiFilterScreen::GetPublishedStrokes()
{
    std::lock_guard<std::mutex> lock(mOverlayLock);
    return mPublished.strokes;
}

void LoFiFilterScreen::UpdateChildrenBounds()
{
    Spectrum::UpdateChildrenBounds();
    // The curve heights depend on the component's size, so a curve that is showing must be rebuilt
    // after a resize.
    mPreRebuild = mPreOn;
    mPostRebuild = mPostOn;
    UpdateFrame();
}

// An offset of -1 with mNyquist at 22050 gives 11025. Clamping keeps the corner on the visible
// axis, however large the offset.
float LoFiFilterScreen::CornerFrequency(float octaves) const
{
    return std::clamp(std::pow(2.0f, octaves) * mNyquist, GetMinFrequency(), GetMaxFrequency());
}

// Computes a second-order low-pass response, about -3 dB at the corner, as heights above the
// bottom edge. The corner must be above zero for the logarithm to stay finite.
void LoFiFilterScreen::BuildFilterCurve(const std::vector<float>& frequencies, float corner, float height,
                                        Polyline& points)
{
    points.resize(frequencies.size());
    const double c4 = std::pow(static_cast<double>(corner), 4.0);
    for (std::size_t i = 0; i < frequencies.size(); ++i)
    {
        const double f4 = std::pow(static_cast<double>(frequencies[i]), 4.0);
        const double db = 10.0 * std::log10(c4 / (f4 + c4));
        // 0 dB lies at 0.9 of the height and -6 dB on the bottom edge; lower levels go negative
        // and leave the screen. With a height of 200 that is 180 in the pass band and about 90 at
        // the corner.
        points[i] = {static_cast<float>(i), static_cast<float>(0.9 * height * (1.0 + db / 6.0))};
    }
}

// The order of the result is the drawing order, so the last stroke lies on top. Mode 1 puts the
// pre-filter there at full strength; the other modes put the post-filter on top and dim the
// pre-filter to a quarter.
std::vector<LoFiFilterScreen::Stroke> LoFiFilterScreen::PlanStrokes(int displayMode, bool preOn, bool postOn,
                                                                      juce::uint8 alpha)
{
    std::vector<Stroke> strokes;
    const auto pre = [&] {
        if (preOn)
            strokes.push_back({false, ScaledAlpha(alpha, displayMode == 1 ? 1.0f : 0.25f)});
    };
    const auto post = [&] {
        // The post-filter is halved only when a pre-filter really stands in front of it; alone it
        // keeps its full alpha.
        if (postOn)
            strokes.push_back({true, ScaledAlpha(alpha, displayMode == 1 && preOn ? 0.5f : 1.0f)});
    };
    if (displayMode == 1)
    {
        post();
        pre();
    }
    else
    {
        pre();
        post();
    }
    return strokes;
}

void LoFiFilterScreen::Rebuild(bool post)
{
    const float H = static_cast<float>(getHeight());
    Polyline& points = post ? mPostPoints : mPrePoints;
    BuildFilterCurve(GetPointFrequencies(), CornerFrequency(post ? mPostOffset : mPreOffset), H, points);
    BuildThickPolyline(points, post ? mPostStrip : mPreStrip, GetScale() * mCurveThickness);
    // The pre-filter has no fill polygon, as RenderOpenGL fills only below the post-filter.
    if (!post)
        return;
    mPostFill = points;
    mPostFill.push_back({static_cast<float>(getWidth()), 0.0f});
    mPostFill.push_back({0.0f, 0.0f});
    mPostFill.push_back({0.0f, points.empty() ? 0.0f : points.front().y});
}

// Rebuilds what is flagged, then publishes everything. Strips not flagged are published again as
// they stand.
void LoFiFilterScreen::UpdateFrame()
{
    if (mPreRebuild)
        Rebuild(false);
    if (mPostRebuild)
        Rebuild(true);
    mPreRebuild = false;
    mPostRebuild = false;
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    const juce::Colour curve = mCurveColour.GetColour();
    const float w = GetScale() * mNyquistThickness;
    {
        std::lock_guard<std::mutex> lock(mOverlayLock);
        Frame& f = mPublished;
        f.valid = true;
        f.width = W;
        f.height = H;
        // A filter that is off gets no stroke, so its old strip in the frame is not drawn.
        f.strokes = PlanStrokes(mDisplayMode, mPreOn, mPostOn, curve.getAlpha());
        f.curve = curve;
        // A fifth of the curve's alpha, with the fraction cut off: 200 gives 40.
        f.fillAlpha = static_cast<juce::uint8>(static_cast<float>(curve.getAlpha()) * 0.2f);
        f.nyquist = mNyquistShown;
        // Shifted by half its width so the bar is centred on the frequency.
        f.nyquistBar = {FrequencyToX(mNyquist) - w / 2.0f, 0.0f, w, H};
        f.nyquistColour = mNyquistColour.GetColour();
        f.preStrip = mPreStrip;
        f.postStrip = mPostStrip;
        f.postFill = mPostFill;
    }
    TriggerOpenGLRepaint();
}

void LoFiFilterScreen::timerCallback()
{
    // The marker waits until the spectrum has its point frequencies, then stays on.
    if (!mNyquistShown && !GetPointFrequencies().empty())
    {
        mNyquistShown = true;
        UpdateFrame();
    }
    // The switch comes on the first tick at least 300 ms after the request, so its precision is
    // that of the timer.
    if (mIdlePending && mClock() - mIdleStart >= kIdleDelayNs)
    {
        mIdlePending = false;
        mDisplayMode = 0;
        UpdateFrame();
    }
    Spectrum::timerCallback();
}

void LoFiFilterScreen::RenderOpenGL()
{
    if (GetRenderState() == nullptr)
        return;
    // The base draws first so that the curves and the marker lie over the spectrum.
    Spectrum::RenderOpenGL();
    {
        std::lock_guard<std::mutex> lock(mOverlayLock);
        if (!mPublished.valid)
            return;
        const Frame& p = mPublished;
        // Copied field by field, with assign reusing the vectors' storage. A field added to Frame
        // must be added here too, or the drawing keeps its old value.
        mFrame.valid = true;
        mFrame.width = p.width;
        mFrame.height = p.height;
        mFrame.strokes.assign(p.strokes.begin(), p.strokes.end());
        mFrame.curve = p.curve;
        mFrame.fillAlpha = p.fillAlpha;
        mFrame.nyquist = p.nyquist;
        mFrame.nyquistBar = p.nyquistBar;
        mFrame.nyquistColour = p.nyquistColour;
        mFrame.preStrip.assign(p.preStrip.begin(), p.preStrip.end());
        mFrame.postStrip.assign(p.postStrip.begin(), p.postStrip.end());
        mFrame.postFill.assign(p.postFill.begin(), p.postFill.end());
    }
    using namespace juce::gl;
    const Frame& f = mFrame;
    // Sets the blending it needs itself, since the strokes and the fill rely on their alpha.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Stroke& stroke : f.strokes)
    {
        // The fill goes down just before its own stroke, so the line stays clear on top of it.
        if (stroke.post)
            GLFillWithVerticalGradient(f.postFill, f.width, f.height, f.curve.withAlpha(f.fillAlpha),
                                       0.15f * f.height, f.curve.withAlpha(static_cast<juce::uint8>(0)));
        const juce::Colour c = f.curve.withAlpha(stroke.alpha);
        glColor4f(c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha());
        GLDrawTriangleStrip(stroke.post ? f.postStrip : f.preStrip);
    }
    if (f.nyquist)
        GLFillRect(f.nyquistBar, f.nyquistColour);
    CheckOpenGLErrors();
}

void LoFiFilterScreen::mouseDown(const juce::MouseEvent& e)
{
    Spectrum::mouseDown(e);
    // A drag cut off without its release (the editor closed) ends first.
    mDrag.Release(*this);
    mDrag.Press(e.mouseDownPosition.roundToInt());
    PointerControl::Get().SetUnboundedMovement(e, true);
}

void LoFiFilterScreen::mouseDrag(const juce::MouseEvent& e)
{
    // Sideways movement writes the continuous frequency and vertical movement the jitter. The
    // marker follows only when the plain frequency parameter reports a change.
    if (const std::optional<AxisLockedDrag::Move> move = mDrag.Drag(e.getPosition()))
        mDrag.Write(*this, FilterId(move->horizontal ? kFreqCont : kJitter), move->delta, kLoFiDragPixelsPerUnit, true);
}

void LoFiFilterScreen::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    mDrag.Release(*this);
    PointerControl::Get().RestorePosition(*this, e, localPointToGlobal(e.position).roundToInt());
}

} // namespace Corvane::JuceCorvaneLib
