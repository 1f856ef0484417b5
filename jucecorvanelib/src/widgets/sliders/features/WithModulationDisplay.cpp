// The modulation display: reading, the manager's operations, the span, the
// choice of the edited parameter, the amount drag with its dead zones and
// the amount's tooltip record.
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/features/ParamTitles.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr int kFineMods = 0x22; // ctrl or the right button

// Measures how specific a modifier choice is, for the tie-break in HandleMouseEvent.
std::size_t FlagCount(int flags)
{
    return std::bitset<32>(static_cast<unsigned>(flags)).count();
}

// True when mods contains every bit of flags, whatever else is down. Flags of 0 are therefore held
// by every event, which is how the default mAmountClickMods of 0 accepts a plain click.
bool Holds(int mods, int flags)
{
    return (mods & flags) == flags;
}
} // namespace

// Reads the settings, resolves the parameter titles, then publishes the signal and the slots. The
// call that may show the amount comes last because it reads the amount through mAmountParamIdx and
// emits mHasModulation.
void WithModulationDisplay::SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                                          const ParametersAttributes& params)
{
    WithFeedback::SetAttributes(node, name, context, params);
    const FeatureAttributeReader reader(node, context);
    mModColor = reader.Colour("mod-color", mModColor);
    mModInactiveColor = reader.Colour("mod-inactive-color", mModInactiveColor);
    mModNoAmountColor = reader.Colour("mod-no-amount-color", mModNoAmountColor);
    mModHoverColor = reader.Colour("mod-hover-color", mModHoverColor);
    mAmountClickMods = GetMouseModifiersAttribute("mod-amount-click", &node, reader.Style(), mAmountClickMods, context);
    mBaseClickMods = GetMouseModifiersAttribute("mod-base-click", &node, reader.Style(), mBaseClickMods, context);
    // The indices follow the order of the titles asked for, with -1 for an absent one. Only
    // "mod-amount" is required; without "mod-activated" the modulation counts as active.
    const std::vector<int> indices = FindParamTitles(params, {"mod-amount", "mod-activated"});
    if (indices[0] == -1)
        CORVANE_THROW("(" + name + ") : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ");
    mAmountParamIdx = indices[0];
    mActivatedParamIdx = indices[1];
    mModReverse = reader.Bool("mod-reverse", mModReverse);
    mRangeMultiplier = reader.Float("mod-range-multiplier", mRangeMultiplier);
    mDeadZone = reader.Float("mod-dead-zone", mDeadZone);
    mShowEmptyAmount = reader.Bool("show-empty-amount", mShowEmptyAmount);
    mUseDestIndexAsFeedbackOffset = reader.Bool("use-dest-index-as-feedback-offset", mUseDestIndexAsFeedbackOffset);
    mAssignAlwaysOn = reader.Bool("mod-assign-always-on", mAssignAlwaysOn);
    if (mHideSliderIfNotAssigned)
        mShowSliderWhenAssigning = reader.Bool("show-slider-when-assigning", mShowSliderWhenAssigning);

    ISlider& slider = GetSlider();
    slider.RegisterSignal("HasModulation", &mHasModulation);
    // The registered slot captures this and the member pointer by value. The local slider
    // reference serves only the registration, so the slot fetches the slider again through
    // GetSlider() when it runs.
    const auto colourSlot = [this, &slider](const char* slotName, juce::Colour WithModulationDisplay::*member) {
        slider.RegisterSlot<void(const std::string&)>(slotName, [this, member](const std::string& text) {
            const juce::Colour colour = HexColourOrThrow(text);
            if (colour == this->*member)
                return;
            this->*member = colour;
            if (mModulationShown && Amount() != kNeutralAmount)
                GetSlider().Repaint();
        });
    };
    colourSlot("SetModColor", &WithModulationDisplay::mModColor);
    colourSlot("SetModHoverColor", &WithModulationDisplay::mModHoverColor);
    slider.RegisterSlot<void()>("SetAmountUnipolar", [this] { SetAmountBipolar(false); });
    slider.RegisterSlot<void()>("SetAmountBipolar", [this] { SetAmountBipolar(true); });
    slider.RegisterSlot<void(int)>("SetAmountPolarity", [this](int n) { SetAmountBipolar(n != 0); });
    slider.RegisterSlot<void(int)>("ShowHideModulation", [this](int n) { SetModulationShown(n != 0); });
    // On a first read mModulationShown is still false, so this does nothing unless
    // "mod-assign-always-on" is set. In that case it turns the amount on, and the guard in
    // SetModulationShown then keeps it on.
    SetModulationShown(mAssignAlwaysOn);
}

int WithModulationDisplay::AmountParamId() const
{
    return GetSlider().GetParamIdFromIdx(mAmountParamIdx);
}

// Returns -1 when the slider has no such parameter; IsActive and UpdateViewFromModel test for that
// before they use the id.
int WithModulationDisplay::ActivatedParamId() const
{
    return mActivatedParamIdx < 0 ? -1 : GetSlider().GetParamIdFromIdx(mActivatedParamIdx);
}

float WithModulationDisplay::Amount() const
{
    return GetSlider().GetDisplayedValue(AmountParamId());
}

// An amount of 0.75 gives 0.5, or -0.5 when reversed. The neutral 0.5 gives exactly 0, so Draw can
// compare with 0 without a tolerance.
float WithModulationDisplay::SignedAmount() const
{
    const float e = 2.0f * Amount() - 1.0f;
    return mModReverse ? -e : e;
}

bool WithModulationDisplay::IsActive() const
{
    const int activatedId = ActivatedParamId();
    return activatedId == -1 || GetSlider().GetDisplayedValue(activatedId) > 0.5f;
}

float WithModulationDisplay::GetModulationStart() const
{
    return GetSlider().GetDisplayedValue(GetSlider().GetMainParamId());
}

// Draws the feedback alone while the amount is hidden. Otherwise the span is painted first, and
// the feedback goes over it when mOverModulation is set.
void WithModulationDisplay::Draw(juce::Graphics& g)
{
    if (!mModulationShown)
    {
        DrawFeedback(g);
        return;
    }
    ISlider& slider = GetSlider();
    const float e = SignedAmount();
    if (e == 0.0f && !mShowEmptyAmount)
        return;
    // The order of the tests is the priority: inactive beats hover, and hover beats the two amount
    // colours. A hover colour with alpha 0, as the default has, means no hover effect.
    juce::Colour colour;
    if (!IsActive())
        colour = mModInactiveColor;
    else if (mModHoverColor.getAlpha() != 0 && slider.IsFeatureHovered())
        colour = mModHoverColor;
    else
        colour = e != 0.0f ? mModColor : mModNoAmountColor;
    const juce::Colour overlay = slider.GetMidiAssignable(AmountParamId()).GetMidiAssignOverlayColour();
    // With a value of 0.25, an amount of 0.75 and a multiplier of 1, the span starts at 0.25 and
    // has length 0.5. A reversed amount gives length -0.5. Subclasses can change both numbers
    // through the two virtual methods.
    slider.DrawValueSpan(g, GetModulationStart(), ScaleModulationAmount(e * mRangeMultiplier), colour, overlay,
                         mBipolarAmount);
    if (mOverModulation)
        DrawFeedback(g);
}

// Chooses the edited parameter by overwriting paramId, and returns false even then. With the
// default flags, a plain click satisfies only the amount's choice (0) and edits the amount. A
// shift click (1) satisfies both, and since 0 flags are fewer than 1 the value keeps the click.
bool WithModulationDisplay::HandleMouseEvent(int /*kind*/, const juce::MouseEvent& event, int& paramId)
{
    const int mods = event.mods.getRawFlags();
    if (!mModulationShown || !Holds(mods, mAmountClickMods))
        return false;
    // When both choices are held, the more specific one wins; equal counts
    // go to the value.
    if (Holds(mods, mBaseClickMods) && FlagCount(mAmountClickMods) <= FlagCount(mBaseClickMods))
        return false;
    paramId = AmountParamId();
    return false;
}

float WithModulationDisplay::GetDragSensitivity(const juce::MouseEvent& event, int paramId)
{
    if (!mModulationShown || paramId != AmountParamId())
        return ISlider::kNoOpinionSensitivity;
    if ((event.mods.getRawFlags() & kFineMods) != 0)
        return mModReverse ? -ISlider::kNoOpinionSensitivity : ISlider::kNoOpinionSensitivity;
    // 375 pixels cover the whole 0..1 amount. The sign is turned for a reversed modulation because
    // SignedAmount negates the amount: lowering it from 0.5 to 0.4 then raises the signed amount
    // from 0 to 0.2.
    constexpr float kPerPixel = 1.0f / 375.0f;
    return mModReverse ? -kPerPixel : kPerPixel;
}

// Adds the delta to the base and then holds the result at up to two kinds of stop: the neutral
// amount, and the amounts where the modulated range touches 0 or 1. The second field of the answer
// tells that the drag has got past a stop. Other parameters, or a dead zone of 0, get a default
// DraggedValue.
DraggedValue WithModulationDisplay::ComputeDraggedValue(float base, float delta, int paramId)
{
    if (paramId != AmountParamId() || mDeadZone == 0.0f)
        return {};
    const float z = mDeadZone;
    float h = base + delta;
    bool rebase = false;
    bool neutralZone = true;
    // Crossing neutral costs mDeadZone of extra travel. With a zone of 0.075 and a base of 0.6, a
    // delta of -0.15 reaches 0.45, which is held at 0.5. A delta of -0.2 reaches 0.4 and yields
    // 0.475, which is past 0.49 and sets rebase. A drag that starts on 0.5 leaves it without extra
    // travel.
    if (base > 0.5f && h <= 0.5f)
    {
        h = std::min(h + z, 0.5f);
        rebase = h < 0.49f;
    }
    else if (base < 0.5f && h >= 0.5f)
    {
        h = std::max(h - z, 0.5f);
        rebase = h > 0.51f;
    }
    else if (base == 0.5f)
        rebase = std::fabs(delta) > 0.01f;
    else
        neutralZone = false;

    const float v = GetSlider().GetDisplayedValue(GetSlider().GetMainParamId());
    // This close to an end of the value range, one of the range stops lies within 0.01 of the
    // neutral amount: (1 - 0.02) / 2 = 0.49 and 1 - 0.98 / 2 = 0.51. Returning here keeps the drag
    // from paying for both stops at nearly the same place.
    if (neutralZone && (v < 0.02f || v > 0.98f))
        return {h, rebase};

    // The ends of the modulated range, value + 2 * amount - 1, against 0 and 1.
    const bool wasBelow = 2.0f * base + v < 1.0f;
    // For v = 0.7 the range touches 0 at an amount of 0.15 and 1 at an amount of 0.65; these are
    // the stops used below.
    const bool wasAbove = 2.0f * base + v > 2.0f;
    // Tested on h after the neutral stop has shifted it, so one long move can pay for both. For v
    // = 0.7, a base of 0.45 and a delta of 0.3, h goes from 0.75 to 0.675 at neutral and is then
    // held at 0.65.
    bool isBelow = 2.0f * h + v < 1.0f;
    bool isAbove = 2.0f * h + v > 2.0f;
    // Each branch takes one crossing, holds h at the stop, then recomputes the side with a margin
    // of 0.01 in amount so that resting on the stop is no crossing. For v = 0.7 and a base of 0.2,
    // a delta of -0.1 is held at 0.15 and isBelow goes back to false. A delta of -0.15 yields
    // 0.125, where 2h + v = 0.95 is under 0.98, so the side has changed.
    if (isBelow && !wasBelow)
    {
        h = std::min(h + z, (1.0f - v) / 2.0f);
        isBelow = 2.0f * h + v < 0.98f;
    }
    else if (!isBelow && wasBelow)
    {
        h = std::max(h - z, (1.0f - v) / 2.0f);
        isBelow = 2.0f * h + v - 0.01f < 1.01f;
    }
    else if (isAbove && !wasAbove)
    {
        h = std::max(h - z, 1.0f - v / 2.0f);
        isAbove = 2.0f * h + v - 0.01f > 2.01f;
    }
    else if (!isAbove && wasAbove)
    {
        h = std::min(h + z, 1.0f - v / 2.0f);
        isAbove = 2.0f * h + v - 0.98f > 1.0f;
    }
    return {h, rebase || isBelow != wasBelow || isAbove != wasAbove};
}

void WithModulationDisplay::AppendParamInfo(std::vector<ParamInfo>& list) const
{
    if (!mModulationShown)
        return;
    const ISlider& slider = GetSlider();
    const int amountId = AmountParamId();
    std::string text = slider.GetParameterController(amountId).GetValueText();
    // The sign is flipped in the text itself: "-12" becomes "12" and "12" becomes "-12". The test
    // for a positive number keeps a zero from turning into "-0".
    if (mModReverse)
    {
        if (!text.empty() && text.front() == '-')
            text.erase(0, 1);
        else if (AtofC(text.c_str()) > 0.0)
            text.insert(0, 1, '-');
    }
    ParamInfo info;
    info.paramId = amountId;
    info.name = slider.GetParamName(amountId);
    info.text = std::move(text);
    info.colour = mModColor;
    list.push_back(std::move(info));
}

void WithModulationDisplay::UpdateViewFromModel(int paramId)
{
    WithFeedback::UpdateViewFromModel(paramId);
    ISlider& slider = GetSlider();
    if (mAssignedParamIdx != -1)
    {
        // Mode 2 applies while the amount is shown, or while visible feedback stands in for the
        // hidden main parameter. SetModulationShown uses the same rule, so the two have to change
        // together.
        slider.mDisplayMode = mModulationShown || (mFeedbackShown && mHideMainParam) ? 2 : 0;
        if (mShowSliderWhenAssigning)
        {
            if (!mModulationShown)
                return;
            if (!mFeedbackShown)
                slider.Show();
        }
    }
    if (!mModulationShown)
        return;
    const int amountId = AmountParamId();
    const int activatedId = ActivatedParamId();
    const bool isAmount = paramId == amountId;
    const bool isActivated = activatedId != -1 && paramId == activatedId;
    if (!isAmount && !isActivated)
        return;
    const float a = Amount();
    const bool active = IsActive();
    // Comparing with the last seen values avoids a repaint when a notification brings no change.
    // The signal below is still emitted for it.
    if ((isAmount && a != mLastAmount) || (isActivated && active != mLastActivated))
        slider.Repaint();
    mLastAmount = a;
    mLastActivated = active;
    mHasModulation(active && a != kNeutralAmount ? 1 : 0);
}

void WithModulationDisplay::SetDestIndex(std::int64_t index)
{
    if (mUseDestIndexAsFeedbackOffset)
    {
        // Counted from the configured offset, not the current one, so repeated calls do not add
        // up: a configured offset of 16, a size of 4 and index 3 give 28. The history is cleared
        // because it belongs to the previous offset.
        mDataOffset = mConfiguredDataOffset + static_cast<std::uint64_t>(index) * mDataSize;
        ClearHistory();
        if (mFeedbackShown)
            GetSlider().Repaint();
    }
    mDestIndex = index;
}

void WithModulationDisplay::SetModulationShown(bool on)
{
    // With mAssignAlwaysOn the amount can be turned on once but not off again. An unchanged state
    // emits no signal and causes no repaint.
    if ((mAssignAlwaysOn && mModulationShown) || on == mModulationShown)
        return;
    mModulationShown = on;
    ISlider& slider = GetSlider();
    if (mShowSliderWhenAssigning)
    {
        // Hiding is held back while the feedback is shown, since it needs the slider to be
        // visible.
        if (on && !slider.isVisible())
            slider.Show();
        else if (!on && slider.isVisible() && !mFeedbackShown)
            slider.Hide();
    }
    const float a = Amount();
    mHasModulation(on && a != kNeutralAmount ? 1 : 0);
    slider.mDisplayMode = on || (mFeedbackShown && mHideMainParam) ? 2 : 0;
    RepaintWhenDisplaced();
}

void WithModulationDisplay::SetModColour(juce::Colour colour)
{
    if (colour == mModColor)
        return;
    mModColor = colour;
    if (mModulationShown)
        GetSlider().Repaint();
}

void WithModulationDisplay::RepaintWhenDisplaced()
{
    ISlider& slider = GetSlider();
    const float origin = slider.IsBipolar() ? 0.5f : 0.0f;
    // The repaint is skipped only when the amount is neutral and the painted value sits at its
    // origin. A slider that is not bipolar and stands at 0.3 is repainted even with a neutral
    // amount.
    if (Amount() != kNeutralAmount || slider.GetDisplayedValue(slider.GetPaintedParamId()) != origin)
        slider.Repaint();
}

void WithModulationDisplay::SetAmountBipolar(bool twoSided)
{
    if (twoSided == mBipolarAmount)
        return;
    mBipolarAmount = twoSided;
    // Polarity only alters how the span is drawn, and a neutral amount has a signed length of 0.
    if (mModulationShown && Amount() != kNeutralAmount)
        GetSlider().Repaint();
}

// The defaults given here repeat the member initialisers in the header, so a change to one has to
// be made in the other.
void WithModulationDisplay::Describe(AttributesDescription& d, std::size_t at)
{
    using FeatureAttributes::AddMember;
    WithFeedback::Describe(d, at);
    AddMember(d, at, "mod-color", AttributeType::kColour, &WithModulationDisplay::mModColor,
              juce::Colour(0xFFE88723u));
    AddMember(d, at, "mod-inactive-color", AttributeType::kColour, &WithModulationDisplay::mModInactiveColor,
              juce::Colour(0xFFA0A0A0u));
    AddMember(d, at, "mod-no-amount-color", AttributeType::kColour, &WithModulationDisplay::mModNoAmountColor,
              juce::Colour(0xFFA0A0A0u));
    AddMember(d, at, "mod-hover-color", AttributeType::kColour, &WithModulationDisplay::mModHoverColor,
              juce::Colour(0x00FFFFFFu));
    AddMember(d, at, "mod-amount-click", AttributeType::kInt, &WithModulationDisplay::mAmountClickMods, 0);
    AddMember(d, at, "mod-base-click", AttributeType::kInt, &WithModulationDisplay::mBaseClickMods, 1);
    AddMember(d, at, "mod-reverse", AttributeType::kBool, &WithModulationDisplay::mModReverse, false);
    AddMember(d, at, "mod-range-multiplier", AttributeType::kDouble, &WithModulationDisplay::mRangeMultiplier, 1.0);
    AddMember(d, at, "mod-dead-zone", AttributeType::kDouble, &WithModulationDisplay::mDeadZone, 0.075);
    AddMember(d, at, "show-empty-amount", AttributeType::kBool, &WithModulationDisplay::mShowEmptyAmount, false);
    AddMember(d, at, "use-dest-index-as-feedback-offset", AttributeType::kBool,
              &WithModulationDisplay::mUseDestIndexAsFeedbackOffset, false);
    AddMember(d, at, "mod-assign-always-on", AttributeType::kBool, &WithModulationDisplay::mAssignAlwaysOn, false);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
