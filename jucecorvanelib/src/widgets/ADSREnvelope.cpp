// ADSREnvelope: the parameter list, the cached positions of the titles, the
// placing of the points, the status of stacked envelopes, signals and slots.
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/graphics/HexColour.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/timing/CTiming.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// Turns bound synth parameters into the positions of five draggable points and up to three curve
// handles. The k constants index this list, the bound ids and the position cache alike, so their
// orders must agree. A parameter change goes through ComputeParamPosition, which caches a pixel
// length, height, curve value or phase, and then ApplyParamToPoints, which moves the points and
// segments. A layout computes every title first and places them afterwards. A separate status
// decides the stacking order, whether the points show, and whether the end position of the
// envelope is sent to listeners.
const std::vector<std::string>& ADSREnvelope::Titles()
{
    static const std::vector<std::string> titles{"attack",
                                                 "decay",
                                                 "sustain",
                                                 "release",
                                                 "delay",
                                                 "att_curve",
                                                 "dec_curve",
                                                 "rel_curve",
                                                 "peak",
                                                 "initialPeak",
                                                 "releaseLevel",
                                                 "feedback_current_phase",
                                                 "feedback_phase_position",
                                                 "edited_point",
                                                 "amplitudeStart",
                                                 "feedback_value"};
    return titles;
}

namespace
{
// These three groups choose the formula in ComputeParamPosition. A title that is in no group and
// has no branch of its own there, such as kEditedPoint, is cached as 0, so a new level, time or
// curve title has to be added to its group.
bool IsLevel(int i)
{
    return i == ADSREnvelope::kSustain || i == ADSREnvelope::kPeak || i == ADSREnvelope::kInitialPeak ||
           i == ADSREnvelope::kReleaseLevel || i == ADSREnvelope::kAmplitudeStart || i == ADSREnvelope::kFeedbackValue;
}

bool IsTime(int i)
{
    return i == ADSREnvelope::kAttack || i == ADSREnvelope::kDecay || i == ADSREnvelope::kRelease ||
           i == ADSREnvelope::kDelay;
}

bool IsCurve(int i)
{
    return i == ADSREnvelope::kAttCurve || i == ADSREnvelope::kDecCurve || i == ADSREnvelope::kRelCurve;
}
} // namespace

ADSREnvelope::ADSREnvelope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const DeclarativeUI::ParamListInfo& info, bool shiftDragEnabled)
    : SmartComponent(name), IViewControlledWithParamList(generator, this, info.AddExpectedNames(Titles())),
      shiftDrag(shiftDragEnabled), mClock([] { return CTiming::SteadyNowNs(); })
{
    // The four stages are mandatory; the other titles may stay unbound and get a fallback position
    // at layout.
    for (const int title : {kAttack, kDecay, kSustain, kRelease})
        CheckRequiredParam(name, static_cast<std::size_t>(title));
    if (IsBound(kFeedbackPhasePosition) && IsBound(kFeedbackValue))
        CORVANE_THROW("(" + name + ") can't use both feedback_value and feedback_phase_position");

    // The slot reacts only to the envelope numbered just below this one: with index 3 it follows
    // messages for 2. mIndex is read when the message arrives, so an index attribute set after
    // construction still counts.
    RegisterSlot<void(int, int)>("adsrenvelope_status", [this](int n, int status) {
        if (n == mIndex - 1)
            SetStatus(status);
    });
    RegisterSignal("SendLastPtPosition", &mSendLastPtPosition);
    RegisterSlot<void()>("LastPtPositionAsked", [this] { SendLastPointPosition(); });
    RegisterSlot<void(const std::string&)>("SetPointInnerDotColor", [this](const std::string& text) {
        const juce::Colour colour = ColourFromHexString(text);
        for (const auto& point : mPoints)
        {
            point->look.dotColour = colour;
            point->look.dotSize = pointAttributes.dotSize;
            point->Repaint();
        }
    });

    mHasDelayPoint = IsBound(kDelay);
    // A start point needs the delay as well: with amplitudeStart bound but no delay, point 0
    // follows the release level instead.
    mHasStartPoint = mHasDelayPoint && IsBound(kAmplitudeStart);
    mCache.fill(kUnset);

    for (int i = 0; i < kPointCount; ++i)
    {
        // The array position doubles as the point number: 0 is the start, 1 the end of the delay,
        // 2 the peak, 3 the sustain and 4 the end of the release. All five exist even when some
        // are hidden, because the placing code reads them without checks.
        auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(i), this, i, 0, 0);
        addChildComponent(*point);
        mPoints[static_cast<std::size_t>(i)] = std::move(point);
    }
    for (int i = 2; i < kPointCount; ++i)
        GetPoint(i).setVisible(true);
    GetPoint(1).setVisible(mHasDelayPoint || IsBound(kInitialPeak));
    if (!mHasStartPoint)
        GetPoint(0).setEnabled(false);

    // ComputeParamPosition reads this parameter through GetDiscreteIndex, so a continuous one is
    // refused here rather than at the first layout.
    if (IsBound(kFeedbackCurrentPhase) && !GetParameterController(BoundId(kFeedbackCurrentPhase)).IsDiscrete())
        CORVANE_THROW("[ADSR] Feedback Current Phase must be discrete");
}

ADSREnvelope::~ADSREnvelope()
{
    // A queued asynchronous update must not be delivered to an object that is being torn down.
    cancelPendingUpdate();
    // The points hold a pointer back to this owner: they go first.
    for (auto& point : mPoints)
        point.reset();
}

void ADSREnvelope::SetGrid(std::uint64_t horizontal, std::uint64_t vertical)
{
    // Zero means "keep the current value", so one direction can be changed without knowing the
    // other.
    if (horizontal != 0)
        mHorizontalGrid = horizontal;
    if (vertical != 0)
        mVerticalGrid = vertical;
}

int ADSREnvelope::Cx(int k) const
{
    const DraggablePoint& p = GetPoint(k);
    return p.getX() + p.getWidth() / 2;
}

// Layout makes the points square, so half the width serves as half the height here.
int ADSREnvelope::Cy(int k) const
{
    const DraggablePoint& p = GetPoint(k);
    return p.getY() + p.getWidth() / 2;
}

// The title must be bound, as its id is looked up unchecked; ComputeParamPosition returns early
// for unbound titles before it gets here.
const WrapperLib::ParamValueMapping& ADSREnvelope::MappingOf(int title) const
{
    return GetParameterController(BoundId(title)).GetMapping();
}

float ADSREnvelope::Plain(int title, float normalised) const
{
    return MappingOf(title).NormalizedToPlain(normalised);
}

// Recomputes the cached position of one title and returns whether it differs from the former one,
// which lets the caller skip placing. Returns false for an index out of range or an unbound title,
// leaving the cache untouched. The result depends on the component size, the point size and
// mPlateauWidth, so these must be current.
bool ADSREnvelope::ComputeParamPosition(int i)
{
    if (i < 0 || i >= kTitleCount || static_cast<std::size_t>(i) >= ids.size() || !IsBound(i))
        return false;
    const IParameterController& controller = GetParameterController(BoundId(i));
    const float v = controller.GetValue();
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    const float P = static_cast<float>(GetPoint(0).getHeight());
    float c = 0.0f;
    // Levels are heights above the bottom edge. With H = 100 and P = 10, a value of 1 gives 95 in
    // both modes, which keeps the top point fully inside. A value of 0 gives 5 when bipolar but 0
    // otherwise, where the point is centred on the bottom edge.
    if (IsLevel(i))
        c = bipolar ? v * (H - P) + P / 2.0f : v * (H - P / 2.0f);
    else if (IsTime(i))
    {
        // e is the stage length before scaling. Rates run against time, so they are inverted: a
        // higher rate draws a shorter stage. With linearTime the length is in plain units, and g,
        // the plain maximum, brings it back to a fraction.
        float e = v;
        if (usingRates && linearTime)
            e = Plain(i, 1.0f) - Plain(i, v);
        else if (usingRates)
            e = 1.0f - v;
        else if (linearTime)
            e = Plain(i, v);
        const float g = linearTime ? Plain(i, 1.0f) : 1.0f;
        // Each time stage gets an equal share of the width left by the plateau, so all stages at
        // maximum just fill the component. With W = 400, a plateau of 40 and no delay, a share is
        // 360 / 3 = 120, and a fraction of 0.5 gives 60 pixels.
        const float f = mHasDelayPoint ? 4.0f : 3.0f;
        // A mapping whose maximum is 0 has no length to share out.
        c = g == 0.0f ? 0.0f : e / (g * f) * (W - mPlateauWidth);
    }
    else if (IsCurve(i))
    {
        c = Plain(i, v);
        if (std::fabs(c) < 0.00001f)
            c = 0.0f;
    }
    else if (i == kFeedbackCurrentPhase)
    {
        const int index = controller.GetDiscreteIndex();
        // Without a delay point the phases after 0 move up by one to skip the delay's number:
        // index 1 becomes 2, while 0 stays 0. With a delay point the index is used as it is.
        c = static_cast<float>(index) + (index != 0 && !mHasDelayPoint ? 1.0f : 0.0f);
    }
    else if (i == kFeedbackPhasePosition)
        c = v;
    const std::size_t at = static_cast<std::size_t>(i);
    const bool changed = mCache[at] != c;
    mCache[at] = c;
    return changed;
}

// Places whatever depends on title i, reading the cache and not the parameters. With single set, a
// time title moves only its own point; otherwise the later points move along with it.
void ADSREnvelope::ApplyParamToPoints(int i, bool single)
{
    const int H = getHeight();
    // A title not computed yet (a change before the first layout) counts as 0;
    // the layout computes them all.
    const auto cache = [this](int title) {
        const float c = GetCache(title);
        return c == kUnset ? 0.0f : c;
    };
    // Cached levels grow upwards while component y grows downwards: with H = 100, a level of 95
    // puts the centre at y = 5.
    const auto level = [H, &cache](int title) { return H - static_cast<int>(cache(title)); };
    switch (i)
    {
    case kSustain:
        GetPoint(3).SetCenterY(level(kSustain));
        break;
    case kPeak:
        GetPoint(2).SetCenterY(level(kPeak));
        break;
    case kInitialPeak:
        GetPoint(1).SetCenterY(level(kInitialPeak));
        break;
    case kReleaseLevel:
        GetPoint(4).SetCenterY(level(kReleaseLevel));
        if (!mHasStartPoint)
            GetPoint(0).SetCenterY(level(kReleaseLevel));
        break;
    case kAmplitudeStart:
        // Without a start point, point 0 stays pinned to the release level.
        if (mHasStartPoint)
            GetPoint(0).SetCenterY(level(kAmplitudeStart));
        [[fallthrough]];
    // The time cases fall through on purpose. Each point sits at the centre of the previous one
    // plus its own length, so a change of delay has to move points 1, 2, 3 and 4 in that order.
    // Reordering the cases would measure from stale positions.
    case kDelay:
        GetPoint(1).SetCenterX(static_cast<int>(cache(kDelay)));
        if (single)
            break;
        [[fallthrough]];
    case kAttack:
        GetPoint(2).SetCenterX(Cx(1) + static_cast<int>(cache(kAttack)));
        UpdateSegment(0);
        if (single)
            break;
        [[fallthrough]];
    case kDecay:
        GetPoint(3).SetCenterX(Cx(2) + static_cast<int>(cache(kDecay)));
        UpdateSegment(1);
        if (single)
            break;
        [[fallthrough]];
    case kRelease:
        // The release starts after the sustain plateau, not at point 3: with point 3 at 120, a
        // plateau of 40 and a release of 60, point 4 lands at 220.
        GetPoint(4).SetCenterX(Cx(3) + static_cast<int>(mPlateauWidth + cache(kRelease)));
        UpdateSegment(2);
        break;
    case kTitleCount:
        return;
    default:
        break;
    }
    // Moving a point bends the segments on both sides of it, so the peak updates 0 and 1, and the
    // sustain 1 and 2. The comparison relies on the title order: amplitudeStart and the feedback
    // titles come after releaseLevel and are skipped.
    if (allowCurveEdition && i <= kReleaseLevel)
    {
        switch (i)
        {
        case kAttack:
        case kPeak:
            UpdateSegment(0);
            UpdateSegment(1);
            break;
        case kDecay:
        case kSustain:
        case kDecCurve:
            UpdateSegment(1);
            UpdateSegment(2);
            break;
        case kRelease:
        case kRelCurve:
        case kReleaseLevel:
            UpdateSegment(2);
            break;
        default:
            UpdateSegment(0);
            break;
        }
    }
    Refresh();
}

void ADSREnvelope::UpdateViewFromModel(int paramId)
{
    // The loop does not stop at the first match, since one parameter may be bound to several
    // titles. An id of -1 stands for no parameter and must not match the unbound titles.
    for (int title = 0; title < kTitleCount; ++title)
        if (BoundId(title) == paramId && paramId != -1 && ComputeParamPosition(title))
            ApplyParamToPoints(title, false);
    mNeedsRebuild = true;
    Refresh();
}

void ADSREnvelope::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    // The plateau width and the point sizes come before the title loop because
    // ComputeParamPosition reads both. With W = 400, a sustainSize of 0.3 and no delay, the
    // plateau is 40 pixels.
    mPlateauWidth = W * sustainSize * (mHasDelayPoint ? 0.25f : 1.0f / 3.0f);
    const int side = static_cast<int>(GetScale() * pointSize);
    for (const auto& point : mPoints)
        point->setSize(side, side);
    for (int i = 0; i < kTitleCount; ++i)
    {
        const std::size_t at = static_cast<std::size_t>(i);
        if (IsBound(i))
            ComputeParamPosition(i);
        else if (i == kPeak)
            mCache[at] = H - GetScale() * pointSize / 2.0f;
        else if (i == kInitialPeak || i == kReleaseLevel || i == kAmplitudeStart || i == kFeedbackValue)
            mCache[at] = bipolar ? H / 2.0f : 0.0f;
        else
            mCache[at] = 0.0f;
    }
    // Every title is computed before any is placed: placing one reads the others.
    for (int i = 0; i < kTitleCount; ++i)
        ApplyParamToPoints(i, false);
    // No title sets the x of point 0, so it is pinned to the left edge here, keeping the y it has
    // just been given.
    GetPoint(0).SetCenterPosition(0.0f, static_cast<float>(Cy(0)));
    mNeedsRebuild = true;
    Refresh();
}

void ADSREnvelope::UpdatePointsVisibility()
{
    for (const auto& point : mPoints)
    {
        point->setVisible(mStatus == 3);
        point->setEnabled(mStatus == 3);
    }
    // These exceptions must follow the loop, which shows every point in status 3. A hidden point 1
    // still matters, as the attack is measured from its centre.
    if (!mHasStartPoint)
        GetPoint(0).setVisible(false);
    if (!mHasDelayPoint)
        GetPoint(1).setVisible(false);
}

void ADSREnvelope::UpdateAfterChildrenLoading()
{
    for (const auto& point : mPoints)
        point->ApplyPointAttributes(pointAttributes);
    if (sustainStyle == kSustainImage)
    {
        GetPoint(3).look.showImage = true;
        GetPoint(3).Repaint();
    }
    if (allowCurveEdition)
    {
        // Transparent white counts as "no colour given", so the handles then take the colour of
        // the points.
        if (handleColour.getARGB() == 0x00FFFFFFu)
            handleColour = pointAttributes.pointColour;
        for (int i = 0; i < kHandleCount; ++i)
        {
            // Skipping handles that already exist makes a repeated call harmless. The sum needs
            // the three curve constants to be consecutive and in segment order.
            if (!IsBound(kAttCurve + i) || mHandles[static_cast<std::size_t>(i)] != nullptr)
                continue;
            auto* handle = new BendableSegment(getName().toStdString() + " Segments " + std::to_string(i), this, i);
            addAndMakeVisible(*handle);
            handle->setSize(50, 50);
            handle->colour = handleColour;
            handle->showOnlyOnHover = true;
            handle->Repaint();
            // The named children own the handle from here on.
            AddNamedChild(handle);
            mHandles[static_cast<std::size_t>(i)] = handle;
        }
    }
    SetOpenGLRendered(mFeedbackType >= kSmoothScanner && mFeedbackType <= kVerticalBar);
    mReferenceHeight = getHeight();
    // The status is set before the calls below because both the position signal and the visibility
    // of the points depend on it.
    mStatus = 3;
    toFront(false);
    SendLastPointPosition();
    UpdatePointsVisibility();
    Refresh();
    UpdateChildrenBounds();
}

// Status 0 sends the envelope behind its siblings, and 1 to 3 bring it forward; other values leave
// the order alone. Only 3 shows the points and announces the end position.
void ADSREnvelope::SetStatus(int status)
{
    mStatus = status;
    if (status == 0)
        toBack();
    else if (status >= 1 && status <= 3)
        toFront(false);
    if (status == 3)
        SendLastPointPosition();
    UpdatePointsVisibility();
    Refresh();
}

void ADSREnvelope::SendLastPointPosition()
{
    if ((mStatus != 2 && mStatus != 3) || !isVisible())
        return;
    // The signal carries the right edge of point 4 as a fraction of the parent's width: x = 290
    // and a width of 10 in a parent of 400 give 0.75. The 0.3 is sent when point 4 is not right of
    // 0 or there is no parent width to divide by.
    double value = 0.3;
    const DraggablePoint& last = GetPoint(4);
    const juce::Component* parent = getParentComponent();
    if (last.getX() > 0 && parent != nullptr && parent->getWidth() > 0)
        value = static_cast<double>(last.getX() + last.getWidth()) / static_cast<double>(parent->getWidth());
    mSendLastPtPosition(value);
}

// Same fraction as SendLastPointPosition sends, but 0 replaces the 0.3 fallback and also covers a
// hidden envelope or a status other than 2 or 3.
float ADSREnvelope::GetReferenceRatio() const
{
    const DraggablePoint& last = GetPoint(4);
    const juce::Component* parent = getParentComponent();
    if ((mStatus != 2 && mStatus != 3) || !isVisible() || last.getX() <= 0 || parent == nullptr ||
        parent->getWidth() == 0)
        return 0.0f;
    return static_cast<float>(last.getX() + last.getWidth()) / static_cast<float>(parent->getWidth());
}

bool ADSREnvelope::TryRegisterSlot(const std::string& name)
{
    if (name == "SetSegmentPointColor")
    {
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) {
            const juce::Colour colour = ColourFromHexString(text);
            // Entries stay null for curves without a handle. The array is read when the slot is
            // called, so the slot may be registered before the handles are created.
            for (BendableSegment* handle : mHandles)
                if (handle != nullptr)
                {
                    handle->colour = colour;
                    handle->Repaint();
                }
            Refresh();
        });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

void ADSREnvelope::Refresh()
{
    Repaint();
    // Several requests before the message loop runs collapse into one asynchronous update, so
    // calling this repeatedly is cheap.
    if (IsOpenGLRendered())
        triggerAsyncUpdate();
}

const AttributesDescription& ADSREnvelope::GetAttributesDescription() const
{
    using namespace DrawableAttributes;
    using E = ADSREnvelope;
    // Built once and shared by all instances, which is why the accessors take the envelope as an
    // argument instead of capturing this.
    static const AttributesDescription description = [] {
        AttributesDescription d = SmartComponentDescription();
        d.name = "adsrenvelope";
        const auto changed = [](E& e, bool differs) {
            if (differs)
                e.Refresh();
        };
        AddInt<E>(
            d, "index", 0, [](const E& e) { return e.mIndex; }, [](E& e, int v) { e.mIndex = v; });
        AddInt<E>(
            d, "sustain-style", 0, [](const E& e) { return e.sustainStyle; },
            [changed](E& e, int v) {
                const bool differs = e.sustainStyle != v;
                e.sustainStyle = v;
                changed(e, differs);
            });
        AddNumber<E>(
            d, "sustain-size", 0.0, [](const E& e) { return static_cast<double>(e.sustainSize); },
            [changed](E& e, float v) {
                const bool differs = e.sustainSize != v;
                e.sustainSize = v;
                changed(e, differs);
            });
        const auto flag = [&d, changed](const char* name, bool defaultValue, bool E::*field) {
            AddBool<E>(
                d, name, defaultValue, [field](const E& e) { return e.*field; },
                [field, changed](E& e, bool v) {
                    const bool differs = e.*field != v;
                    e.*field = v;
                    changed(e, differs);
                });
        };
        flag("using-rates", false, &E::usingRates);
        flag("linear-time", true, &E::linearTime);
        flag("draw-glow", true, &E::drawGlow);
        flag("shift-drag-enable", false, &E::shiftDrag);
        const auto colour = [&d, changed](const char* name, juce::Colour defaultValue, juce::Colour E::*field) {
            AddColour<E>(
                d, name, defaultValue, [field](const E& e) { return e.*field; },
                [field, changed](E& e, juce::Colour v) {
                    const bool differs = e.*field != v;
                    e.*field = v;
                    changed(e, differs);
                });
        };
        colour("default-color", juce::Colour(0x4C6551D0u), &E::defaultColour);
        colour("hl-color", juce::Colour(0x0000A8FFu), &E::highlightColour);
        return d;
    }();
    return description;
}

} // namespace Corvane::JuceCorvaneLib
