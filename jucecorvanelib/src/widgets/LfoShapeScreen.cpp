// LfoShapeScreen: parameters, the element's attributes and the locked drag.
#include "jucecorvanelib/src/widgets/LfoShapeScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"
#include "jucecorvanelib/src/widgets/PointerControl.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/timing/CTiming.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Shared by both axes: mouseDrag passes it for ShapeEdit and SymmetryEdit alike.
constexpr float kShapeDragPixelsPerUnit = 600.0f;
} // namespace

// The order must match the Title enum, because the constructor uses a name's position here as its
// index into mParamIds.
const std::vector<std::string>& LfoShapeScreen::Titles()
{
    static const std::vector<std::string> titles{"Shape",   "Symmetry", "ShapeEdit", "SymmetryEdit",
                                                 "Unipolar", "Phase",    "Setting",   "Smooth",
                                                 "KeyTrack", "Fade",     "PhaseFeedback", "ValueFeedback"};
    return titles;
}

// The order must match the Waveform enum: the position of a name is the number SetAttributes
// stores in mWaveformOrder.
const std::vector<std::string>& LfoShapeScreen::WaveformNames()
{
    static const std::vector<std::string> names{"Sine", "Triangle", "Square", "SampleAndHold", "Saw", "Ramp"};
    return names;
}

// Pairs ids with titles by position. An id whose title is unknown or absent stays unbound, and if
// a title occurs twice the later id wins.
LfoShapeScreen::LfoShapeScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               const std::vector<int>& ids, const std::vector<std::string>& titles)
    : SmartComponent(name), IViewControlled(generator, ids, this), mClock([] { return CTiming::SteadyNowNs(); })
{
    if (ids.size() > static_cast<std::size_t>(kTitleCount))
        CORVANE_THROW("[LfoShapeScreen] Too many parameters.");
    SetOpenGLRendered(true);
    // -1 marks an unbound title. The array starts out as zeros, which would read as parameter id
    // 0.
    mParamIds.fill(-1);
    for (std::size_t i = 0; i < ids.size() && i < titles.size(); ++i)
    {
        const auto found = std::find(Titles().begin(), Titles().end(), titles[i]);
        if (found != Titles().end())
            mParamIds[static_cast<std::size_t>(found - Titles().begin())] = ids[i];
    }
    // The two slots only show or hide the fade, so the curve need not be computed again.
    RegisterSlot<void()>("DisplayFadeCurve", [this] {
        mShowFadeCurve = true;
        Refresh(false);
    });
    RegisterSlot<void()>("HideFadeCurve", [this] {
        mShowFadeCurve = false;
        Refresh(false);
    });
}

LfoShapeScreen::~LfoShapeScreen()
{
    // An update still queued must not call back into a screen that is being destroyed.
    cancelPendingUpdate();
}

std::unique_ptr<LfoShapeScreen> LfoShapeScreen::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::ParametersAttributes declaration(node, name, builder.GetContext(), "param");
    return std::make_unique<LfoShapeScreen>(name, &builder, declaration.paramIndices, declaration.entries);
}

// A flag or colour missing from both node and style keeps its value, except feedbackColour; a
// missing number gets its default again. The bounds must already be set, since two defaults are
// taken from them.
void LfoShapeScreen::SetAttributes(const XmlNode* node, const XmlNode* style, DeclarativeUI::SShared* context)
{
    if (node == nullptr || context == nullptr)
        return;
    const auto& constants = context->GetDoubleConstants();
    const auto find = [&](const char* attribute) { return XMLUtils::FindAttribute(attribute, node, style); };
    const auto flag = [&](const char* attribute, bool& field) {
        if (const XmlAttribute* found = find(attribute))
            field = xml_tools::ReadBoolAttribute(found, XMLUtils::NameOf(*node), constants);
    };
    const auto number = [&](const char* attribute, float fallback) {
        return XMLUtils::GetAttribute<float>(attribute, node, style, fallback, constants,
                                             std::numeric_limits<float>::max());
    };
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        if (const XmlAttribute* found = find(attribute))
            field = ZColour::GetColourFromAttribute(found, *context);
    };
    const std::string name = getName().toStdString();

    flag("unipolar", mUnipolar);
    if (const XmlAttribute* waveforms = find("waveforms"))
    {
        const std::vector<std::string> parts =
            stlutils::Split(context->ExpandConstants(XMLUtils::ValueOf(*waveforms)), ",");
        // An empty list would leave the morph nothing to read.
        if (parts.empty())
            CORVANE_THROW(name + ": waveforms: no waveform given.");
        // Collected apart from the member, so an unknown name throws with the previous order still
        // in place. "Sine,Saw" gives 0 and 4.
        std::vector<int> order;
        for (const std::string& part : parts)
        {
            const auto found = std::find(WaveformNames().begin(), WaveformNames().end(), part);
            if (found == WaveformNames().end())
                CORVANE_THROW(name + ": waveforms: '" + part + "' not found.");
            order.push_back(static_cast<int>(found - WaveformNames().begin()));
        }
        mWaveformOrder = std::move(order);
    }
    flag("draw-alpha", drawAlpha);
    flag("draw-glow", drawGlow);
    colour("fade-color", fadeColour);
    flag("draw-snh", drawSampleAndHold);
    lineThickness = number("line-thickness", 1.0f);
    // The inherited foreground is the default on each call; the attribute, read next, replaces it.
    feedbackColour = GetCurrentDrawable().GetForeground().GetInheritedColour();
    colour("feedback-color", feedbackColour);
    // With a height of 200 and no feedback-point-size, the stored size is 16 * 0.5 / 200 = 0.04. A
    // height of 0 divides by 1 instead.
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    mFeedbackWidth = number("feedback-width", W * 0.5f);
    // Stored relative to the height, so that the point follows resizes.
    mFeedbackPointSize = number("feedback-point-size", H * 0.08f) * 0.5f / (H > 0.0f ? H : 1.0f);
    if (const XmlAttribute* type = find("feedback-type"))
    {
        // An empty text after expansion keeps the current type; any other unknown text throws.
        const std::string text = context->ExpandConstants(XMLUtils::ValueOf(*type));
        if (text == "smooth-scanner")
            mFeedbackType = kSmoothScanner;
        else if (text == "hard-scanner")
            mFeedbackType = kHardScanner;
        else if (text == "vertical-bar")
            mFeedbackType = kVerticalBar;
        else if (text == "point")
            mFeedbackType = kPoint;
        else if (!text.empty())
            CORVANE_THROW("[FunctionEditor] Unknown feedback type " + text);
    }
    Refresh(true);
}

void LfoShapeScreen::UpdateAfterChildrenLoading()
{
    // Divided in place, so a second call without SetAttributes in between would divide again. At a
    // scale of 2, a thickness of 1 becomes 0.5.
    lineThickness /= GetScale();
    // Goes in Title order, so Setting is read before Smooth and Fade, whose cases depend on the
    // selected setting.
    for (const int id : mParamIds)
        if (id != -1)
            UpdateViewFromModel(id);
}

// The title must be bound, as its id is used without a check for -1.
float LfoShapeScreen::PlainOf(int title, float normalised) const
{
    return GetParameterController(BoundId(title)).GetMapping().NormalizedToPlain(normalised);
}

// Turns the id back into its title, stores the new value and asks for a redraw only if it changed
// what is shown.
void LfoShapeScreen::UpdateViewFromModel(int paramId)
{
    // Without this test, -1 would match the first unbound title in the search below.
    if (paramId == -1)
        return;
    const auto found = std::find(mParamIds.begin(), mParamIds.end(), paramId);
    if (found == mParamIds.end())
        return;
    const int title = static_cast<int>(found - mParamIds.begin());
    IParameterController& controller = GetParameterController(paramId);
    const float v = controller.GetValue();
    // Reports whether the field changed, so a repeated value causes no redraw.
    const auto store = [&](auto& field, auto value) {
        if (value == field)
            return false;
        field = value;
        return true;
    };
    switch (title)
    {
    case kShape:
        // Spreads 0 to 1 over the list of waveforms: with four of them, 0.5 gives position 1.5.
        // The list must not be empty, or size() - 1 would wrap around.
        if (store(mShapePosition, static_cast<float>(mWaveformOrder.size() - 1) * v))
            Refresh(true);
        break;
    case kSymmetry:
        // The plain value is the rising fraction of the cycle, whatever curve
        // the parameter's knob travels on.
        if (store(mSymmetry, std::clamp(PlainOf(kSymmetry, v), 0.0f, 1.0f)))
            Refresh(true);
        break;
    case kUnipolar:
        if (store(mUnipolar, v > 0.0f))
            Refresh(true);
        break;
    case kPhase:
        if (store(mPhase, v))
            Refresh(true);
        break;
    case kSetting:
        // A new setting reloads all three values: the selected one takes its parameter's current
        // value, the others their defaults, and an unbound one 0. With index 1, KeyTrack is live
        // while Smooth and Fade are at their defaults.
        if (store(mSelectedSetting, controller.GetDiscreteIndex()))
        {
            for (int k = 0; k < 3; ++k)
            {
                // Relies on kSmooth, kKeyTrack and kFade being consecutive in the enum, in the
                // order of the setting's indices.
                const int id = BoundId(kSmooth + k);
                float value = 0.0f;
                if (id != -1)
                {
                    IParameterController& setting = GetParameterController(id);
                    value = k == mSelectedSetting ? setting.GetValue() : setting.GetDefaultValue();
                }
                mSettingValues[static_cast<std::size_t>(k)] = value;
            }
            Refresh(true);
        }
        break;
    case kSmooth:
        // The selection is tested first, so a Smooth that is not selected leaves the stored value
        // alone.
        if (mSelectedSetting == 0 && store(mSettingValues[0], v))
            Refresh(true);
        break;
    case kFade:
        // The value is stored before visibility is tested, so a hidden fade is up to date when
        // DisplayFadeCurve shows it.
        if (mSelectedSetting == 2 && store(mSettingValues[2], v) && mShowFadeCurve)
            Refresh(false);
        break;
    case kPhaseFeedback:
        if (store(mPhaseFeedback, v))
            Refresh(false);
        break;
    case kValueFeedback:
        // Stored even at an amount of 0; only the redraw is left out.
        if (store(mValueFeedback, v) && mSampleAndHoldAmount > 0.0f)
            Refresh(false);
        break;
    // The two edit parameters are written by drags and not shown here; KeyTrack is read only when
    // the setting changes.
    default:
        break;
    }
}

// Several calls before the message loop runs end in one handleAsyncUpdate. The dirty mark only
// accumulates, so a later call with false does not cancel an earlier true.
void LfoShapeScreen::Refresh(bool curveChanged)
{
    if (curveChanged)
        mCurveDirty = true;
    triggerAsyncUpdate();
}

void LfoShapeScreen::handleAsyncUpdate()
{
    // The frame is brought up to date before the repaint is requested, so the paint finds the new
    // one.
    UpdateFrame();
    Repaint();
}

void LfoShapeScreen::mouseDown(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    // A drag cut off without its release (the editor closed) ends first.
    mDrag.Release(*this);
    mDrag.Press(e.mouseDownPosition.roundToInt());
    // Paired with RestorePosition in mouseUp.
    PointerControl::Get().SetUnboundedMovement(e, true);
}

void LfoShapeScreen::mouseDrag(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    const std::optional<AxisLockedDrag::Move> move = mDrag.Drag(e.getPosition());
    // Horizontal moves write SymmetryEdit, vertical ones ShapeEdit. The curve itself follows Shape
    // and Symmetry, so it changes only when those reach UpdateViewFromModel.
    if (move)
        mDrag.Write(*this, BoundId(move->horizontal ? kSymmetryEdit : kShapeEdit), move->delta, kShapeDragPixelsPerUnit,
                    true);
}

void LfoShapeScreen::mouseUp(const juce::MouseEvent& e)
{
    // Whatever the screen allows now, a gesture it opened ends.
    mDrag.Release(*this);
    if (!IsAllowed())
        return;
    // Hands over the release point in whole screen pixels, converted from the screen component's
    // own coordinates.
    PointerControl::Get().RestorePosition(*this, e, localPointToGlobal(e.position).roundToInt());
}

} // namespace Corvane::JuceCorvaneLib
