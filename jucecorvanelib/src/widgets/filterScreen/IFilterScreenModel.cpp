// IFilterScreen: parameters, the frequency grid, the curve geometry, the
// element's attributes and the locked drag.
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/GlowRenderer.h"
#include "jucecorvanelib/src/widgets/PointerControl.h"

#include "basictools/mapping/PotardMappingFactory.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The list is built once, on the first call, and the returned reference stays valid afterwards.
const std::vector<std::string>& BaseTitles()
{
    static const std::vector<std::string> titles{"Cutoff", "Cutoff_Cont", "Resonance", "Resonance_Cont"};
    return titles;
}

WrapperLib::ParamValueMapping Linear(float min, float max)
{
    return WrapperLib::ParamValueMapping(MappingTools::CreatePotardMapping(1, 0.0f, 0.0f), min, max);
}

// Used as both the negative and the positive end, so the phase axis is symmetrical about zero.
constexpr float kPhaseLimit = 3.2986722f;
constexpr float kDragPixelsPerUnit = 750.0f;
} // namespace

// Resonance takes its mapping here, but the cutoff mapping is only a 0 to 1 stand-by until
// SetFilterScreenAttributes replaces it. The attributes therefore have to be read before
// UpdateViewFromModel can give a cutoff in the units of the frequency axis.
IFilterScreen::IFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const DeclarativeUI::ParamListInfo& info)
    : SmartComponent(name), IViewControlledWithParamList(generator, this, info.AddExpectedNames(BaseTitles())),
      mCutoffMapping(Linear(0.0f, 1.0f)), mResonanceMapping(Linear(0.0f, 1.0f)), mDbMapping(Linear(-80.0f, 60.0f)),
      mPhaseMapping(Linear(-kPhaseLimit, kPhaseLimit))
{
    SetOpenGLRendered(true);
    // The continuous parameter's mapping wins when both are bound, and with neither the linear 0
    // to 1 mapping stays.
    if (IsBound(kResonanceCont))
        mResonanceMapping = GetParameterController(ids[kResonanceCont]).GetMapping();
    else if (IsBound(kResonance))
        mResonanceMapping = GetParameterController(ids[kResonance]).GetMapping();
    // Lets the fill colour change at run time. The update request matters because the drawing
    // thread sees the colour only through a newly published frame.
    RegisterSlot<void(const std::string&)>("SetAlphaColor", [this](const std::string& text) {
        mAlphaColour = ColourFromHexString(text);
        RequestCurveUpdate();
    });
}

IFilterScreen::~IFilterScreen()
{
    // A queued update must not reach handleAsyncUpdate once the members it reads are being
    // destroyed.
    cancelPendingUpdate();
    // Destroyed mid-drag (a GUI rebuilt): the host's gestures still end.
    mDrag.Release(*this);
}

DeclarativeUI::ParamListInfo IFilterScreen::ReadParamList(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    return DeclarativeUI::ParamListInfo(DeclarativeUI::ParametersAttributes(node, name, builder.GetContext(), "param"));
}

DeclarativeUI::IParameterControllerGenerator* IFilterScreen::GeneratorOf(DeclarativeUI::UIBuilder& builder)
{
    return &builder;
}

// Applies the XML attributes in an order that matters: the dB range comes before the adaptive top,
// which is read back from it, and the update request comes last, when the curve's inputs are in
// place.
void IFilterScreen::SetFilterScreenAttributes(IFilterScreen& screen, XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    // An absent attribute leaves the field as it was, whereas number below returns its fallback,
    // so those settings are overwritten on each call.
    const auto flag = [&](const char* attribute, bool& field) {
        if (const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style))
            field = xml_tools::ReadBoolAttribute(found, XMLUtils::NameOf(node), constants);
    };
    const auto number = [&](const char* attribute, float fallback) {
        return XMLUtils::GetAttribute<float>(attribute, &node, style, fallback, constants,
                                             std::numeric_limits<float>::max());
    };

    flag("draw-shadows", screen.mDrawShadows);
    flag("draw-glow", screen.mDrawGlow);
    const float dbMax = number("dB-scale-max", 60.0f);
    const float dbMin = number("dB-scale-min", -80.0f);
    screen.SetDbRange(dbMin, dbMax);
    flag("adaptative-y-axis", screen.mAdaptiveYAxis);
    // Remembers the configured top as the lowest one BuildCurve may ask for when it adapts the
    // axis to a peak.
    if (screen.mAdaptiveYAxis)
        screen.mAdaptiveTop = screen.mDbMapping.GetMax();
    const float freqMax = number("freq-max", 20000.0f);
    const float freqMin = number("freq-min", 20.0f);
    // The sample frequencies are not recomputed here; UpdateChildrenBounds fills them from this
    // range.
    screen.mRange = LogFrequencyRange(freqMin, freqMax);
    bool defaultCutoffMapping = false;
    flag("default-cutoff-mapping", defaultCutoffMapping);
    // The built-in 20 to 20000 mapping is also the fallback when no cutoff parameter is bound,
    // since there is then no controller to take one from.
    if (defaultCutoffMapping || (!screen.IsBound(kCutoffCont) && !screen.IsBound(kCutoff)))
        screen.mCutoffMapping =
            WrapperLib::ParamValueMapping(MappingTools::CreatePotardMapping(4, 6.0f, 0.0f), 20.0f, 20000.0f);
    else
        screen.mCutoffMapping =
            screen.GetParameterController(screen.ids[screen.IsBound(kCutoffCont) ? kCutoffCont : kCutoff]).GetMapping();
    // A cutoff parameter in kHz (or any unit) reaches the Hz axis through it.
    screen.mCutoffScale = number("cutoff-scale", 1.0f);
    screen.mLineThickness = number("line-thickness", 4.0f);
    screen.mPrettyAlphaAmount = number("pretty-alpha-amount", 0.4f);
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("alpha-color", &node, style))
        screen.mAlphaColour = ZColour::GetColourFromAttribute(colour, context);
    screen.RequestCurveUpdate();
}

// An empty or reversed range leaves the mapping untouched. The comparison is negated so that a NaN
// limit is refused as well.
void IFilterScreen::SetDbRange(float minimum, float maximum)
{
    if (!(minimum < maximum) || (minimum == -80.0f && maximum == 60.0f))
        return;
    mDbMapping = Linear(minimum, maximum);
}

float IFilterScreen::ValueOf(int paramId) const
{
    return GetParameterController(paramId).GetValue();
}

int IFilterScreen::DiscreteIndexOf(int paramId) const
{
    return GetParameterController(paramId).GetDiscreteIndex();
}

// Keeps the plain cutoff and resonance up to date and marks the curve dirty only when a value
// really differs. The geometry is not built here but in the asynchronous update, so a burst of
// changes costs one rebuild.
void IFilterScreen::UpdateViewFromModel(int paramId)
{
    // Unbound titles hold -1 in ids, so without this test -1 would match an unbound cutoff and ask
    // for a controller that does not exist.
    if (paramId == -1)
        return;
    if (paramId == ids[kCutoff])
    {
        // With a parameter in kHz and a scale of 1000, a plain value of 1.5 becomes 1500 on the
        // axis.
        const float cutoff = mCutoffMapping.NormalizedToPlain(ValueOf(paramId)) * mCutoffScale;
        if (cutoff != mCutoff)
        {
            mCutoff = cutoff;
            mCurveDirty = true;
        }
    }
    else if (paramId == ids[kResonance])
    {
        const float resonance = mResonanceMapping.NormalizedToPlain(ValueOf(paramId));
        if (resonance != mResonance)
        {
            mResonance = resonance;
            // Resonance requests a new fit of the dB axis and cutoff does not, so sweeping the
            // cutoff does not by itself rescale the screen.
            mAdaptationPending = true;
            mCurveDirty = true;
        }
    }
    else if (paramId != ids[kCutoffCont] && paramId != ids[kResonanceCont])
        OnParameterChanged(paramId, mCurveDirty);
    if (mCurveDirty)
        triggerAsyncUpdate();
}

void IFilterScreen::UpdateAfterChildrenLoading()
{
    for (const int title : {kCutoff, kResonance})
        if (IsBound(title))
            UpdateViewFromModel(ids[static_cast<std::size_t>(title)]);
    // The screen's own settings too: a screen opened on a saved patch
    // shows its mode before the first change arrives.
    for (std::size_t title = kFirstOwn; title < ids.size(); ++title)
        if (ids[title] != -1)
            UpdateViewFromModel(ids[title]);
}

// Rebuilds the grid with two samples a pixel: a width of 400 gives 800 positions, from 0 to
// 799/800, so the upper end itself is not sampled. A width of zero gives an empty grid and the
// division is never reached.
void IFilterScreen::UpdateChildrenBounds()
{
    const std::size_t n = static_cast<std::size_t>(2 * std::max(getWidth(), 0));
    mFrequencies.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        mFrequencies[i] = LogFrequencyRange::PositionToFrequency(
            mRange, static_cast<float>(static_cast<double>(i) / static_cast<double>(n)));
    RequestCurveUpdate();
}

void IFilterScreen::RequestCurveUpdate()
{
    mCurveDirty = true;
    triggerAsyncUpdate();
}

// Turns the response into the curve strip, the glow strip and the fill polygon. In all of them x
// counts samples, thus half pixels, and y counts up from the bottom edge.
void IFilterScreen::BuildCurve()
{
    const std::size_t n = mFrequencies.size();
    std::vector<float> values(n, 0.0f);
    ComputeResponse(mFrequencies, values);
    // The size test protects the dereference below, since max_element returns the end iterator for
    // an empty range.
    if (mAdaptiveYAxis && mAdaptationPending && n > 0)
    {
        const float peak = *std::max_element(values.begin(), values.end());
        // Leaves 3 dB above the peak: with mAdaptiveTop at 60, a peak of 70 asks for a top of 73.
        SetDbRange(mDbMapping.GetMin(), std::max(peak + 3.0f, mAdaptiveTop));
    }
    mAdaptationPending = false;

    const WrapperLib::ParamValueMapping& axis = mShowPhase ? mPhaseMapping : mDbMapping;
    // Sorting the two ends keeps the range tests below right even for a mapping that runs
    // downwards.
    const float low = std::min(axis.GetMin(), axis.GetMax());
    const float high = std::max(axis.GetMin(), axis.GetMax());
    const float H = static_cast<float>(getHeight());
    mPoints.resize(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float v = values[i];
        float y = 0.0f;
        // Points outside the axis are put 10 units beyond the edge, so the line leaves the screen
        // instead of running along its border. NaN needs its own test because it compares false
        // with both limits.
        if (std::isnan(v) || v < low)
            y = -10.0f;
        else if (v > high)
            y = H + 10.0f;
        else
            y = H * axis.PlainToNormalized(v);
        mPoints[i] = {static_cast<float>(i), y};
    }
    const float thickness = GetScale() * mLineThickness;
    BuildThickPolyline(mPoints, mCurveStrip, thickness);
    if (mDrawGlow)
        BuildThickPolyline(mPoints, mGlowStrip, 3.0f * thickness);
    else
        mGlowStrip.clear();
    // The polygon works on a copy, since Draw needs mPoints as the bare curve. It runs along the
    // curve, to the bottom right and bottom left corners, then up to the first point's height.
    mFillPolygon = mPoints;
    mFillPolygon.push_back({2.0f * static_cast<float>(getWidth()), 0.0f});
    mFillPolygon.push_back({0.0f, 0.0f});
    mFillPolygon.push_back({0.0f, mPoints.empty() ? 0.0f : mPoints.front().y});
}

// Fully transparent white means that no fill colour was chosen, and the fill then follows the
// curve.
juce::Colour IFilterScreen::GetFillColour(juce::Colour curveColour) const
{
    return mAlphaColour == juce::Colour(0x00FFFFFFu) ? curveColour : mAlphaColour;
}

void IFilterScreen::mouseDown(const juce::MouseEvent& e)
{
    // A drag cut off without its release (the editor closed) ends first.
    mDrag.Release(*this);
    mDrag.Press(e.mouseDownPosition.roundToInt());
    mPressed = true;
    // The pointer may travel past the screen's edge while the button is held.
    PointerControl::Get().SetUnboundedMovement(e, true);
}

void IFilterScreen::mouseDrag(const juce::MouseEvent& e)
{
    // False after the screen was hidden during a drag, so the moves that still arrive write
    // nothing.
    if (!mPressed)
        return;
    const std::optional<AxisLockedDrag::Move> move = mDrag.Drag(e.getPosition());
    if (!move)
        return;
    // The locked axis picks the parameter, so one move never writes both.
    mDrag.Write(*this, move->horizontal ? GetHorizontalDragParam() : GetVerticalDragParam(), move->delta,
                kDragPixelsPerUnit, true);
}

void IFilterScreen::mouseUp(const juce::MouseEvent& e)
{
    // Also runs after NotifyVisibilityChanged has already ended the drag, so Release has to accept
    // a call with nothing open.
    mDrag.Release(*this);
    mPressed = false;
    PointerControl::Get().RestorePosition(*this, e, localPointToGlobal(e.position).roundToInt());
}

void IFilterScreen::NotifyVisibilityChanged(bool showing)
{
    // The toolkit keeps sending a hidden screen the drag's moves and its
    // release; the host's gesture must not wait for them.
    if (!showing && mPressed)
    {
        mDrag.Release(*this);
        mPressed = false;
    }
    SmartComponent::NotifyVisibilityChanged(showing);
}

} // namespace Corvane::JuceCorvaneLib
