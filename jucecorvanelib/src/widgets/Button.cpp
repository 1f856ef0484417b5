/*
 * Runs the on/off state of a button and keeps its texts, icon, colours, effects and signals in
 * step with it. Mouse clicks and the toggle slots lead to SetToggleState, which first updates the
 * look, then stores the state, and then tells signals and listeners. The colour setters store one
 * value per state and apply the one that fits the current state. Signals exist only once their
 * name has been registered, and emitting one that was not does nothing. After loading,
 * UpdateAfterChildrenLoading fills in the off colours and turns icon sizes into fractions of the
 * button.
 */
#include "jucecorvanelib/src/widgets/Button.h"

#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/graphics/IComponentFX.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <array>
#include <cmath>
#include <functional>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Transparent white marks a colour as not given; the optional colour members in the header start
// with the same value.
constexpr juce::uint32 kNotSet = 0x00FFFFFFu;

/** A slot's colour text: hexadecimal ARGB, anything else "not set". */
juce::Colour SlotColour(const std::string& text)
{
    return ZColour::ParseHexColour(text).value_or(juce::Colour(kNotSet));
}

// The position of a name is its SignalId, so the order must match the enum. A name left out would
// leave an empty entry at the end.
constexpr std::array<std::string_view, Button::kSignalCount> kSignalNames{
    "ToggleStateChanged", "ToggleStateChangedInverted", "ToggleOn", "ToggleOff", "ToggleStatus",
    "ToggleStatusInverted"};
} // namespace

Button::ButtonAH::ButtonAH(Button& button)
    : SmartComponentAH(button, juce::AccessibilityRole::button), mButton(&button)
{
}

Button::Button(const std::string& name, bool toggleable) : ButtonBase(name), mToggleable(toggleable) {}

Button::~Button()
{
    // Counts down from the last id without the unsigned index wrapping below zero. At most one of
    // the two holders is filled for an id. RegisterSignal was given raw pointers to these objects,
    // so they stay in place until here.
    for (std::size_t i = kSignalCount; i-- > 0;)
    {
        mIntSignals[i].reset();
        mVoidSignals[i].reset();
    }
}

// -- State ---------------------------------------------------------------------------

void Button::SetActiveText(const std::string& text)
{
    mActiveText = text;
    if (mState)
        ZDrawable::SetText(text);
}

void Button::SetInactiveText(const std::string& text)
{
    mInactiveText = text;
    if (!mState)
        ZDrawable::SetText(text);
}

// Texts, icon and effects are swapped only on a real change, while colours and the two status
// signals are refreshed on every call. mState keeps the old value until the look is updated, which
// is why the helpers take the new state as a parameter.
void Button::SetToggleState(bool on)
{
    const bool changes = on != mState;
    if (changes)
    {
        if (ComponentFXStack* stack = GetFXStack())
        {
            const auto& effects = stack->GetEffects();
            // Each pair holds an effect's switch for off (first) and on (second). Pairs match
            // effects by position, and the shorter list ends the loop.
            for (std::size_t i = 0; i < mEffectStates.size() && i < effects.size(); ++i)
            {
                const bool flag = on ? mEffectStates[i].second : mEffectStates[i].first;
                effects[i]->SetOn(flag);
            }
        }
        auto swapDrawableText = [this, on] {
            if (!on)
                ZDrawable::SetText(mInactiveText);
            else
            {
                // Keeps the text shown at this moment as the off text, so one that was set
                // directly on the drawable while off comes back later.
                mInactiveText = ZDrawable::GetText();
                ZDrawable::SetText(mActiveText);
            }
        };
        auto swapIconText = [this, on](const std::string& inactive, const std::string& active,
                                       std::string& inactiveStore) {
            if (!on)
                mIcon.text = inactive;
            else
            {
                // The caller may pass the same string as inactive and inactiveStore. That works
                // because this branch writes the store and never reads inactive.
                inactiveStore = mIcon.text;
                mIcon.text = active;
            }
            mIcon.enabled = !mIcon.text.empty();
            UpdateIconLayout();
        };
        // With an icon text of its own for the on state, label and icon swap separately. Without
        // one, the active text goes to the icon if that is enabled, otherwise to the label.
        if (!mActiveIconText.empty())
        {
            if (!mActiveText.empty())
                swapDrawableText();
            if (mIcon.enabled)
                swapIconText(mInactiveIconText, mActiveIconText, mInactiveIconText);
        }
        else if (!mActiveText.empty())
        {
            if (mIcon.enabled)
                swapIconText(mInactiveText, mActiveText, mInactiveText);
            else
                swapDrawableText();
        }
    }

    UpdateTextColourForState(on);
    UpdateBorderColourForState(on);

    if (mBackgroundColoursSet)
    {
        GetBackground().SetColour(on ? mBackgroundActive : mBackgroundInactive);
        if (!mHoverColourSaved)
        {
            // Done once, before SetHoverColour below replaces the hover colour; afterwards the
            // original could no longer be read back for the off state.
            mHoverColourSaved = true;
            const FilledDrawable& hover = mHoverDrawable.GetBackground();
            mSavedInactiveHover = hover.HasOwnColour() ? hover.GetInheritedColour() : juce::Colour(kNotSet);
        }
        // On uses its own hover colour or, if none is set, the on background, so hovering does not
        // bring back an off colour.
        const juce::Colour h = on ? (IsSet(mHoverActive) ? mHoverActive : mBackgroundActive) : mSavedInactiveHover;
        SetHoverColour(h);
    }

    if (mTextGlowActive)
        GetTextDrawable().SetGlow(on);

    if (changes)
    {
        // Stored before the signals go out, so slots see the new state. It also ends feedback: if
        // two buttons drive each other through ToggleStateChanged and ChangeToggleState, the call
        // that comes back finds no change and does not emit that signal again.
        mState = on;
        Emit(kToggleStateChanged, on ? 1 : 0);
        Emit(kToggleStateChangedInverted, on ? 0 : 1);
        Emit(on ? kToggleOn : kToggleOff);
        NotifyListeners([this, on](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentToggled(this, on); });
        Repaint();
    }
    // Sent even without a change. Reads mState instead of the parameter, because a slot called
    // above may have toggled the button again.
    Emit(kToggleStatus, mState ? 1 : 0);
    Emit(kToggleStatusInverted, mState ? 0 : 1);
}

void Button::UpdateTextColourForState(bool on)
{
    if (mTextColoursSet)
        ZDrawable::SetTextColour(on ? mTextActive : mTextInactive);
    // Without a plain hover colour the hover drawable is left alone, even if a hovered-on colour
    // exists.
    if (!IsSet(mTextHover))
        return;
    const bool enabled = !IsDisabled();
    // The hovered-on colour wins, then the on colour, then the plain hover colour. A disabled
    // button can take only the on colour; if it is off, the hover drawable keeps what it had.
    if (on && IsSet(mTextHoverActive) && enabled)
        mHoverDrawable.SetTextColour(mTextHoverActive);
    else if (on && mTextColoursSet)
        mHoverDrawable.SetTextColour(mTextActive);
    else if (enabled)
        mHoverDrawable.SetTextColour(mTextHover);
}

// Follows the same order of choice as the text colours, with the border's own set flag.
void Button::UpdateBorderColourForState(bool on)
{
    if (mBorderColoursSet)
        ZDrawable::SetBorderColour(on ? mBorderActive : mBorderInactive);
    if (!IsSet(mBorderHover))
        return;
    const bool enabled = !IsDisabled();
    if (on && IsSet(mBorderHoverActive) && enabled)
        mHoverDrawable.SetBorderColour(mBorderHoverActive);
    else if (on && mBorderColoursSet)
        mHoverDrawable.SetBorderColour(mBorderActive);
    else if (enabled)
        mHoverDrawable.SetBorderColour(mBorderHover);
}

void Button::SetStateTextColour(bool active, juce::Colour colour)
{
    mTextColoursSet = true;
    (active ? mTextActive : mTextInactive) = colour;
    // Passes the current state, not the one being set: a colour for the other state is only stored
    // and shows after the next toggle.
    UpdateTextColourForState(mState);
}

void Button::ApplyToggleColour(juce::Colour colour)
{
    mBackgroundColoursSet = true;
    mBackgroundActive = colour;
    if (!mState)
        return;
    GetBackground().SetColour(colour);
    // The hover colour has to move along with the on background unless a hovered-on colour was
    // given.
    SetHoverColour(IsSet(mHoverActive) ? mHoverActive : colour);
}

void Button::SetNormalColour(juce::Colour colour)
{
    mBackgroundColoursSet = true;
    mBackgroundInactive = colour;
    if (!mState)
        GetBackground().SetColour(colour);
}

void Button::SetStateTextColours(juce::Colour off, juce::Colour on, juce::Colour hover, juce::Colour hoverOn)
{
    mTextColoursSet = true;
    mTextInactive = off;
    // Falls back to the off colour, so a caller that gives only one colour gets the same text in
    // both states.
    mTextActive = IsSet(on) ? on : off;
    mTextHover = hover;
    mTextHoverActive = hoverOn;
    UpdateTextColourForState(mState);
}

void Button::SetOnTextColour(juce::Colour colour)
{
    // Until state colours are in use mTextInactive may not hold the visible colour, so the off
    // colour is taken from the text drawable.
    SetStateTextColours(mTextColoursSet ? mTextInactive : GetTextDrawable().GetInheritedTextColour(), colour,
                        mTextHover, mTextHoverActive);
}

void Button::SetOffTextColour(juce::Colour colour)
{
    // An on colour equal to the off one counts as following it. If both are red, setting blue
    // changes both; if on is green, it stays green.
    const bool onFollowsOff = !mTextColoursSet || mTextActive == mTextInactive;
    SetStateTextColours(colour, onFollowsOff ? colour : mTextActive, mTextHover, mTextHoverActive);
}

void Button::SetStateBackgroundColours(juce::Colour off, juce::Colour on, juce::Colour hover, juce::Colour hoverOn)
{
    mBackgroundColoursSet = true;
    mBackgroundInactive = IsSet(off) ? off : GetBackground().GetInheritedColour();
    mBackgroundActive = IsSet(on) ? on : mBackgroundInactive;
    mHoverActive = hoverOn;
    // Marks the hover colour as saved, so that SetToggleState does not overwrite the one given
    // here with the drawable's.
    mHoverColourSaved = true;
    mSavedInactiveHover = hover;
    GetBackground().SetColour(mState ? mBackgroundActive : mBackgroundInactive);
    SetHoverColour(mState ? (IsSet(mHoverActive) ? mHoverActive : mBackgroundActive) : mSavedInactiveHover);
}

void Button::SetStateBorderColours(juce::Colour off, juce::Colour on, juce::Colour hover, juce::Colour hoverOn)
{
    mBorderColoursSet = true;
    mBorderInactive = off;
    mBorderActive = IsSet(on) ? on : off;
    mBorderHover = hover;
    mBorderHoverActive = hoverOn;
    UpdateBorderColourForState(mState);
}

void Button::SetIconText(const std::string& text)
{
    mIcon.text = text;
    mIcon.enabled = !text.empty();
    UpdateIconLayout();
    Repaint();
}

// -- Signals and slots ---------------------------------------------------------------

void Button::Emit(SignalId id)
{
    if (mVoidSignals[id])
        (*mVoidSignals[id])();
}

void Button::Emit(SignalId id, int value)
{
    if (mIntSignals[id])
        (*mIntSignals[id])(value);
}

// Creates the signal on first request. The holder type must match the Emit overload used for the
// id: the void overload looks only at mVoidSignals, so a signal kept in the other array would stay
// silent.
bool Button::TryRegisterSignal(const std::string& name)
{
    for (int id = 0; id < kSignalCount; ++id)
    {
        if (name != kSignalNames[static_cast<std::size_t>(id)])
            continue;
        // The signal table keeps its first entry: a holder it points to must stay.
        if (mVoidSignals[id] || mIntSignals[id])
            return true;
        if (id == kToggleOn || id == kToggleOff)
        {
            mVoidSignals[id] = std::make_unique<boost::signals2::signal<void()>>();
            RegisterSignal(name, mVoidSignals[id].get());
        }
        else
        {
            mIntSignals[id] = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal(name, mIntSignals[id].get());
        }
        return true;
    }
    return SmartComponent::TryRegisterSignal(name);
}

// The helpers may hold name by reference because they run only during this call. The slots they
// register run later, so they keep their own copy of body.
bool Button::TryRegisterSlot(const std::string& name)
{
    using Text = const std::string&;
    auto onVoid = [this, &name](std::function<void(Button&)> body) {
        RegisterSlot<void()>(name, [this, body]() { body(*this); });
        return true;
    };
    auto onInt = [this, &name](std::function<void(Button&, int)> body) {
        RegisterSlot<void(int)>(name, [this, body](int v) { body(*this, v); });
        return true;
    };
    // Every text slot ends with a repaint.
    auto onText = [this, &name](std::function<void(Button&, Text)> body) {
        RegisterSlot<void(Text)>(name, [this, body](Text text) {
            body(*this, text);
            Repaint();
        });
        return true;
    };

    if (name == "SwitchOn")
        return onVoid([](Button& b) { b.SetToggleState(true); });
    if (name == "SwitchOff")
        return onVoid([](Button& b) { b.SetToggleState(false); });
    if (name == "SetSwitchColor")
        return onText([](Button& b, Text t) { b.mSwitch.colour = SlotColour(t); });
    if (name == "InverseToggleState")
        return onVoid([](Button& b) { b.SetToggleState(!b.mState); });
    if (name == "ChangeToggleState")
        return onInt([](Button& b, int v) { b.SetToggleState(v != 0); });
    if (name == "ChangeToggleStateReversed")
        return onInt([](Button& b, int v) { b.SetToggleState(v == 0); });
    if (name == "ChangeToggleStateBasedOnMiddle")
    {
        // Exactly 0.5 is off and 0.51 is on. The negated test also makes a NaN count as on.
        RegisterSlot<void(double)>(name, [this](double v) { SetToggleState(!(v <= 0.5)); });
        return true;
    }
    if (name == "SetTextInactive")
        return onText([](Button& b, Text t) { b.SetInactiveText(t); });
    if (name == "SetTextActive")
        return onText([](Button& b, Text t) { b.SetActiveText(t); });
    if (name == "SetTextColorInactive" || name == "SetTextColorActive")
    {
        const bool active = name == "SetTextColorActive";
        return onText([active](Button& b, Text t) { b.SetStateTextColour(active, SlotColour(t)); });
    }
    if (name == "SetTextColorHover")
        return onText([](Button& b, Text t) { b.mTextHover = SlotColour(t); });
    if (name == "SetBackgroundColorInactive")
        return onText([](Button& b, Text t) {
            b.mBackgroundColoursSet = true;
            b.mBackgroundInactive = SlotColour(t);
            if (!b.mState)
                b.GetBackground().SetColour(b.mBackgroundInactive);
        });
    if (name == "SetBackgroundColorActive")
        return onText([](Button& b, Text t) { b.ApplyToggleColour(SlotColour(t)); });
    if (name == "SetBackgroundColorHover")
        return onText([](Button& b, Text t) {
            const juce::Colour colour = SlotColour(t);
            b.SetHoverColour(colour);
            // Remembered as the off hover colour too, so switching on and off again brings it
            // back.
            b.mSavedInactiveHover = colour;
        });
    if (name == "SetBorderColorInactive" || name == "SetBorderColorActive")
    {
        const bool active = name == "SetBorderColorActive";
        return onText([active](Button& b, Text t) {
            b.mBorderColoursSet = true;
            (active ? b.mBorderActive : b.mBorderInactive) = SlotColour(t);
            b.UpdateBorderColourForState(b.mState);
        });
    }
    if (name == "SetIconText")
        return onText([](Button& b, Text t) { b.SetIconText(t); });
    if (name == "DisplayHoverImage")
        return onInt([](Button& b, int v) {
            b.mSimulatedHover = v > 0;
            b.Repaint();
        });
    return SmartComponent::TryRegisterSlot(name);
}

// -- Mouse ---------------------------------------------------------------------------

bool Button::ClickFilterPasses(const juce::MouseEvent& e) const
{
    // With neither flag set any button passes; with both set none does.
    const bool right = e.mods.isRightButtonDown();
    return (!mRightClickOnly || right) && (!mLeftClickOnly || !right);
}

void Button::mouseDown(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    mMouseHeld = true;
    // Toggles before the base handler, so whatever that calls sees the new state. mToggleable is
    // not checked: a push button goes on here and off again in mouseUp.
    if (mClickOnMouseDown && ClickFilterPasses(e))
        SetToggleState(!mState);
    SmartComponent::mouseDown(e);
}

void Button::mouseUp(const juce::MouseEvent& e)
{
    // Cleared before the permission check, so a button that gets blocked during a press does not
    // stay marked as held.
    mMouseHeld = false;
    if (!IsAllowed())
        return;
    // Comes before the position check, so a push button also goes off when the pointer is released
    // outside it.
    if (!mToggleable)
        SetToggleState(false);
    // The release's own position counts as the pointer: synthetic and
    // keyboard clicks have no real pointer over the button.
    const bool over = IsHovered() || (e.eventComponent == this && contains(e.getPosition()));
    if (!over && !e.source.isTouch())
        return;
    // Skipped when the press has already toggled. Alt with a global listener and Shift with
    // developer selection leave the state alone too, but the base handler below still gets the
    // release.
    if (!mClickOnMouseDown && mToggleable && !(e.mods.isAltDown() && mGlobalListener)
        && !(e.mods.isShiftDown() && mDeveloperSelected) && ClickFilterPasses(e))
        SetToggleState(!mState);
    SmartComponent::mouseUp(e);
}

bool Button::HoverImageDiffers() const
{
    const juce::Image hoverOff = GetImage("img-hover-off");
    // Image comparison looks at whether both share the same pixel data, not at the pixels, so an
    // identical copy counts as different and merely costs a repaint.
    if (hoverOff.isValid() && hoverOff != GetImage("img-off"))
        return true;
    return HasSvgHoverImage();
}

void Button::mouseEnter(const juce::MouseEvent& e)
{
    // Hover colours may have been stored without being applied, so they are brought up to date on
    // entry.
    if ((!mState && IsSet(mTextHover)) || (mState && IsSet(mTextHoverActive)))
    {
        UpdateTextColourForState(mState);
        Repaint();
    }
    if (IsSet(mState ? mBorderHoverActive : mBorderHover))
    {
        UpdateBorderColourForState(mState);
        Repaint();
    }
    if (HoverImageDiffers())
        Repaint();
    if (!mHoverText.empty())
    {
        mHoverDrawable.SetText(mHoverText);
        Repaint();
    }
    SmartComponent::mouseEnter(e);
}

void Button::mouseExit(const juce::MouseEvent& e)
{
    const bool stateHoverColours = IsSet(mState ? mTextHoverActive : mTextHover)
                                   || IsSet(mState ? mBorderHoverActive : mBorderHover);
    if (stateHoverColours || mHoverDrawable.GetBackground().HasOwnColour() || HoverImageDiffers())
        Repaint();
    if (!mHoverText.empty())
    {
        const std::string& text = mState ? mActiveText : mInactiveText;
        // An empty state text is not restored; the label then keeps its current text.
        if (!text.empty())
            ZDrawable::SetText(text);
        Repaint();
    }
    SmartComponent::mouseExit(e);
}

// -- Hooks ---------------------------------------------------------------------------

ZDrawable& Button::GetCurrentDrawable()
{
    // A push button that is on shows its own drawable, whatever the base class would choose.
    if (!mToggleable && mState)
        return *this;
    return SmartComponent::GetCurrentDrawable();
}

std::unique_ptr<juce::AccessibilityHandler> Button::createAccessibilityHandler()
{
    return std::make_unique<ButtonAH>(*this);
}

// Has to run once per loaded layout, because the icon values are converted in place and a second
// pass would divide them again.
void Button::UpdateAfterChildrenLoading()
{
    mTextInactive = GetTextDrawable().GetInheritedTextColour();
    // An on colour that was not given takes the off colour just read, so this must follow that
    // line; background and border work alike.
    if (!IsSet(mTextActive))
        mTextActive = mTextInactive;
    mBackgroundInactive = GetBackground().GetInheritedColour();
    if (!IsSet(mBackgroundActive))
        mBackgroundActive = mBackgroundInactive;
    mBorderInactive = GetBorder().GetInheritedColour();
    if (!IsSet(mBorderActive))
        mBorderActive = mBorderInactive;
    mForegroundEnabled = GetForeground().GetInheritedColour();
    if (mIcon.enabled)
    {
        const float w = static_cast<float>(getWidth());
        const float h = static_cast<float>(getHeight());
        // The font size becomes a fraction of the width: 14 on a button 100 wide is 0.14. A size
        // of zero takes the text font's height first. A width of zero skips the division.
        if (w > 0.0f)
            mIcon.fontSize = (mIcon.fontSize > 0.0f ? mIcon.fontSize : GetTextDrawable().GetFont().getHeight()) / w;
        if (!mIcon.autoLayout && w > 0.0f && h > 0.0f)
        {
            mIcon.x /= w;
            // Uses x after its conversion: on a button 200 wide, x = 20 becomes 0.1 and a width of
            // 0 becomes 0.9, the rest up to the right edge. Height works the same way from y.
            mIcon.width = mIcon.width != 0.0f ? mIcon.width / w : 1.0f - mIcon.x;
            mIcon.y /= h;
            mIcon.height = mIcon.height != 0.0f ? mIcon.height / h : 1.0f - mIcon.y;
        }
    }
    UpdateIconLayout();
}

void Button::InitAfterAllGUILoaded()
{
    // Tells connected slots the starting state. The change signals stay quiet because nothing was
    // toggled.
    Emit(kToggleStatus, mState ? 1 : 0);
    Emit(kToggleStatusInverted, mState ? 0 : 1);
}

void Button::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // The icon is laid out after the base class has handled the new bounds.
    UpdateIconLayout();
}

} // namespace Corvane::JuceCorvaneLib
