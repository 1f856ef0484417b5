/*
 * Keeps one on/off state and carries it between the mouse, the bound parameter, the declared
 * signals and the picture. Mouse handlers, slots and parameter updates all end in SetToggleState,
 * which writes the parameter, fires the signals, tells the listeners and repaints, in that order.
 * UpdateViewFromModel takes the same path under a flag that holds back the write. SetAttributes
 * supplies the two values that translate state to parameter and back, so it reads them before it
 * takes the first state from the parameter. Drawing and hit testing read the state and choose
 * among drawables and images, falling back when a look has no image.
 */
#include "jucecorvanelib/src/widgets/buttons/IButton.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonLearnOverlay.h"
#include "jucecorvanelib/src/widgets/buttons/PrefixedAttributes.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kToggledOn = "ToggledOn";
constexpr const char* kToggledOff = "ToggledOff";
constexpr const char* kToggleStateChanged = "ToggleStateChanged";
constexpr const char* kActiveImage = "active-bg-image";
constexpr const char* kHoverActiveImage = "hover-active-bg-image";
constexpr const char* kDisableActiveImage = "disable-active-bg-image";
} // namespace

// Without a generator or parameter ids the button is unbound: the state lives in mState alone, and
// switching it only signals, notifies and repaints.
IButton::IButton(const std::string& name) : ButtonBase(name), IViewControlled(nullptr, std::vector<int>{}, this)
{
    LinkDrawables();
}

IButton::IButton(const std::string& name, int paramId, DeclarativeUI::IParameterControllerGenerator* generator)
    : ButtonBase(name), IViewControlled(generator, paramId, this)
{
    LinkDrawables();
}

IButton::~IButton() = default;

// Builds a chain for inherited looks: hover and disabled hang under the active look, which hangs
// under the button's own drawable. The button is the repaint handler of all three, since they are
// not components themselves.
void IButton::LinkDrawables()
{
    mActive.SetParent(static_cast<ZDrawable*>(this));
    mHoverActive.SetParent(&mActive);
    mDisableActive.SetParent(&mActive);
    for (ZDrawable* d : {&mActive, &mHoverActive, &mDisableActive})
        d->SetRepaintHandler(this);
}

// -- State ------------------------------------------------------------------------------------

void IButton::SetToggleState(bool on)
{
    // Signals and writes happen on a real change only. This also ends any loop in which a handler
    // or the parameter leads back here with the same state, which is why mState is set before
    // anything is told.
    if (on == mState)
        return;
    mState = on;
    // While the parameter is the source of the change it already holds its value, so nothing is
    // written back.
    if (IsBound() && !mUpdatingFromModel)
        GetParameterControllerAt(0).OnGuiValueChanged(GetValueForState(mState), true);
    // Handlers run arbitrary code and may delete this button. The SafePointer turns null when that
    // happens and is tested after each round of calls, before a member is touched again.
    juce::Component::SafePointer<juce::Component> self(this);
    if (mToggleStateChanged)
        (*mToggleStateChanged)(mState ? 1 : 0);
    if (self == nullptr)
        return;
    // The signals exist only once TryRegisterSignal has been asked for them, so a null pointer
    // means that nobody wanted this one.
    if (auto& signal = mState ? mToggledOn : mToggledOff)
        (*signal)();
    if (self == nullptr)
        return;
    NotifyListeners([this](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentToggled(this, mState); });
    if (self != nullptr)
        Repaint();
}

// Inversion swaps the two values. With active 1.0 and inactive 0.0, on writes 1.0 normally; with
// mInvert set, on equals mInvert and writes 0.0.
float IButton::GetValueForState(bool state) const
{
    return state == mInvert ? mInactiveValue : mActiveValue;
}

// Counterpart of GetValueForState. The comparison is exact, so whatever differs from the active
// value counts as inactive: at 0.7 with an active value of 1.0 the button shows off, or on when
// inverted.
bool IButton::IsOnForValue(int paramIndex) const
{
    const bool atActive = GetParameterControllerAt(static_cast<std::size_t>(paramIndex)).GetValue() == mActiveValue;
    return atActive != mInvert;
}

void IButton::UpdateViewFromModel(int)
{
    if (!IsBound())
        return;
    mUpdatingFromModel = true;
    SetToggleState(IsOnForValue(0));
    mUpdatingFromModel = false;
}

// Announces the starting state, which SetToggleState would not do because it returns early when
// nothing changes. No parameter is written.
void IButton::InitAfterAllGUILoaded()
{
    if (mToggleStateChanged)
        (*mToggleStateChanged)(mState ? 1 : 0);
    if (auto& signal = mState ? mToggledOn : mToggledOff)
        (*signal)();
}

// -- Mouse ------------------------------------------------------------------------------------

void IButton::mouseDown(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    // Cleared on each allowed press and kept until the release, so that mouseUp knows whether this
    // press was taken for MIDI assignment.
    mPressConsumed = false;
    if (IsBound())
    {
        // The selection call comes first in the condition and so runs on every bound press. The
        // press is swallowed only if the controller also calls it exclusive; otherwise it goes on
        // to switch the button.
        IParameterController& controller = GetParameterControllerAt(0);
        mPressConsumed = controller.SelectForMidiAssignment(e.mods.isRightButtonDown(), false) &&
                         controller.IsPressExclusive();
        if (mPressConsumed)
            return;
    }
    juce::Component::SafePointer<juce::Component> self(this);
    // A monostable button is on from press to release, and this takes precedence over
    // mClickOnMouseDown. The other modes toggle once per click, either here or in mouseUp.
    if (mMonostable)
        SetToggleState(true);
    else if (mClickOnMouseDown)
        SetToggleState(!mState);
    if (self != nullptr)
        SmartComponent::mouseDown(e);
}

void IButton::mouseUp(const juce::MouseEvent& e)
{
    if (!IsAllowed() || mPressConsumed)
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    if (mMonostable)
        SetToggleState(false);
    else if (!mClickOnMouseDown)
        SetToggleState(!mState);
    if (self != nullptr)
        SmartComponent::mouseUp(e);
}

// -- Looks ------------------------------------------------------------------------------------

ZDrawable& IButton::GetCurrentDrawable()
{
    // The off looks are left to the base class. While on, disabled wins over hover.
    if (!mState)
        return SmartComponent::GetCurrentDrawable();
    if (IsDisabled())
        return mDisableActive;
    return IsHovered() ? mHoverActive : mActive;
}

std::string IButton::GetCurrentBackgroundImageKey() const
{
    // Each missing image falls through to the next test. A disabled button that is on but has only
    // an active image shows that one, and with no active images at all the base class chooses as
    // if the button were off.
    if (mState)
    {
        if (IsDisabled() && HasImage(kDisableActiveImage))
            return kDisableActiveImage;
        if (IsHovered() && HasImage(kHoverActiveImage))
            return kHoverActiveImage;
        if (HasImage(kActiveImage))
            return kActiveImage;
    }
    return SmartComponent::GetCurrentBackgroundImageKey();
}

// Leaving hover out keeps the clickable area from changing as the pointer enters and leaves.
std::string IButton::HitImageKey() const
{
    const bool disabled = IsDisabled();
    if (mState && disabled && HasImage(kDisableActiveImage))
        return kDisableActiveImage;
    if (mState && HasImage(kActiveImage))
        return kActiveImage;
    if (!mState && disabled && HasImage("disable-bg-image"))
        return "disable-bg-image";
    return "bg-image";
}

bool IButton::hitTest(int x, int y)
{
    if (!juce::Component::hitTest(x, y))
        return false;
    if (mIgnoreAlphaHit)
        return true;
    if (const juce::Image image = GetImage(HitImageKey()); image.isValid())
    {
        // Keeps the scaling below from dividing by zero on a component without size.
        const int w = std::max(getWidth(), 1);
        const int h = std::max(getHeight(), 1);
        mHitAlpha.Use(image);
        // Maps the point from component to image pixels: x = 50 on a button 100 wide with an image
        // 200 wide reads column 100. Since x is below the width, the result stays below the
        // image's width.
        const int alpha = mHitAlpha.AlphaAt(x * image.getWidth() / w, y * image.getHeight() / h);
        return static_cast<float>(alpha) / 255.0f >= mAlphaHitThreshold;
    }
    // With no image to test, the background colour decides: a fully transparent one lets the click
    // through, and any other alpha accepts it.
    const ZDrawable& d = mState ? (IsDisabled() ? mDisableActive : mActive)
                                : (IsDisabled() ? mDisabledDrawable : static_cast<const ZDrawable&>(*this));
    return d.GetBackground().GetInheritedColour().getAlpha() != 0;
}

// Switches the effects to the set for the current state just before drawing. The loop stops at the
// shorter list, so effects added after SetAttributes keep their own setting.
void IButton::PreDraw(juce::Graphics&)
{
    ComponentFXStack* stack = GetFXStack();
    if (stack == nullptr)
        return;
    const std::vector<bool>& flags = mState ? mEffectsOn : mEffectsOff;
    const auto& effects = stack->GetEffects();
    for (std::size_t i = 0; i < flags.size() && i < effects.size(); ++i)
        effects[i]->SetOn(flags[i]);
}

void IButton::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    if (!IsAllowed() || !IsBound())
        return;
    // The overlay gets the image chosen for the current state, so it matches what was just drawn
    // beneath it.
    const juce::Image image = GetImage(GetCurrentBackgroundImageKey());
    PaintButtonLearnOverlay(g, *this, image, mOverlayAlpha, getLocalBounds(),
                            [&] { g.fillPath(GetCurrentDrawable().GetShape().ToPath()); });
}

// The three active drawables get the same area, so that switching state does not shift the
// picture.
void IButton::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const juce::Rectangle<float> area = GetDrawingBounds();
    for (ZDrawable* d : {&mActive, &mHoverActive, &mDisableActive})
        d->SetBounds(area);
}

// -- Attributes -------------------------------------------------------------------------------

void IButton::SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context)
{
    if (node == nullptr || context == nullptr)
        return;
    const NodeReader r{*node, styleNode, *context};
    const std::string name = getName().toStdString();
    // An absent "monostable" keeps the present setting, so an earlier SetMonostable survives,
    // whereas an absent "trig-on-mouse-down" resets to false.
    mMonostable = r.Bool("monostable", mMonostable);
    mClickOnMouseDown = r.Bool("trig-on-mouse-down", false);
    if (IsBound())
    {
        mInvert = r.Bool("invert", false);
        const IParameterController& controller = GetParameterControllerAt(0);
        if (controller.IsDiscrete())
        {
            // Item indices become normalised values: with 5 items, index 3 gives 3 / 4 = 0.75. The
            // defaults are the last item for active and the first for inactive. A single item
            // gives 0 for both, which the equality check further down rejects.
            const int n = controller.GetNbItems();
            const auto value = [n](int index) {
                return n <= 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(n - 1);
            };
            mActiveValue = value(r.Int("active-discrete-value", n - 1));
            mInactiveValue = value(r.Int("inactive-discrete-value", 0));
        }
        else
        {
            mActiveValue = r.Float("active-value", 1.0f);
            mInactiveValue = r.Float("inactive-value", 0.0f);
        }
    }
    for (const auto& [prefix, drawable] : {std::pair<const char*, ZDrawable*>{"active-", &mActive},
                                           {"hover-active-", &mHoverActive},
                                           {"disable-active-", &mDisableActive}})
        if (XMLUtils::HasAttributeWithPrefix(prefix, node, styleNode))
            drawable->InitFromXML(node, styleNode, *context, prefix, false);
    for (const char* key : {kActiveImage, kDisableActiveImage, kHoverActiveImage})
        if (const std::string image = r.Text(key); !image.empty() && !SetImage(key, image, true))
            CORVANE_THROW("Can't find image " + image + " for component " + name);
    // Without an active image hitTest accepts the whole bounds, in the off state too.
    if (!HasImage(kActiveImage))
        mIgnoreAlphaHit = true;
    // Emptied first so that a second call does not append to the flags of the first.
    mEffectsOff.clear();
    mEffectsOn.clear();
    if (ComponentFXStack* stack = GetFXStack())
        for (std::size_t i = 0; i < stack->GetEffects().size(); ++i)
        {
            // The effect's own setting serves the off state and is the default for the on state.
            // Attribute numbers start at 1, so effect 0 reads "active-fx1-on".
            const bool own = stack->GetEffects()[i]->IsOn();
            mEffectsOff.push_back(own);
            mEffectsOn.push_back(r.Bool("active-fx" + std::to_string(i + 1) + "-on", own));
        }
    // Equal values would leave IsOnForValue unable to tell on from off. An unbound button passes
    // with its defaults of 1 and 0.
    if (mActiveValue == mInactiveValue)
        CORVANE_THROW("[IButton] " + name + ": active-value and inactive-value cannot be the same.");
    // Comes last because reading the state needs the active value and the inversion set above.
    UpdateViewFromModel(-1);
}

// Creates a signal on first request and reuses it afterwards. The members own the signals while
// RegisterSignal gets a raw pointer, so a signal must not be replaced once registered.
bool IButton::TryRegisterSignal(const std::string& name)
{
    if (name == kToggledOn || name == kToggledOff)
    {
        auto& signal = name == kToggledOn ? mToggledOn : mToggledOff;
        if (!signal)
        {
            signal = std::make_unique<boost::signals2::signal<void()>>();
            RegisterSignal(name, signal.get());
        }
        return true;
    }
    if (name == kToggleStateChanged)
    {
        if (!mToggleStateChanged)
        {
            mToggleStateChanged = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal(name, mToggleStateChanged.get());
        }
        return true;
    }
    return SmartComponent::TryRegisterSignal(name);
}

bool IButton::TryRegisterSlot(const std::string& name)
{
    // Slots switch through SetToggleState just as a click does, so they write the bound parameter
    // as well.
    if (name == "SwitchOn" || name == "SwitchOff")
    {
        const bool on = name == "SwitchOn";
        RegisterSlot<void()>(name, [this, on] { SetToggleState(on); });
        return true;
    }
    if (name == "SetToggleState")
    {
        // Zero and negative numbers mean off. The 0 and 1 sent by "ToggleStateChanged" fit this
        // directly.
        RegisterSlot<void(int)>(name, [this](int v) { SetToggleState(v > 0); });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

const AttributesDescription& IButton::GetAttributesDescription() const
{
    return IButtonDescription();
}

const AttributesDescription& IButton::IButtonDescription()
{
    // Built once, on the first call, from a copy of the base description; later calls return the
    // same object.
    static const AttributesDescription description = [] {
        AttributesDescription d = SmartComponentDescription();
        d.name = "ibutton";
        AddPrefixedAttributes<IButton>(d, ZDrawable::Description(), "active-",
                                       [](IButton& b) -> ZDrawable& { return b.mActive; });
        AddPrefixedAttributes<IButton>(d, ZDrawable::Description(), "hover-active-",
                                       [](IButton& b) -> ZDrawable& { return b.mHoverActive; });
        AddPrefixedAttributes<IButton>(d, ZDrawable::Description(), "disable-active-",
                                       [](IButton& b) -> ZDrawable& { return b.mDisableActive; });
        DrawableAttributes::AddBool<IButton>(
            d, "monostable", false, [](const IButton& b) { return b.mMonostable; },
            [](IButton& b, bool v) {
                // Repaints only on a real change.
                if (b.mMonostable != v)
                {
                    b.mMonostable = v;
                    b.Repaint();
                }
            });
        for (const char* key : {kActiveImage, kHoverActiveImage, kDisableActiveImage})
            AttributesHolder::AddImageAttribute(d, key);
        DrawableAttributes::AddBool<IButton>(
            d, "trig-on-mouse-down", false, [](const IButton& b) { return b.mClickOnMouseDown; },
            [](IButton& b, bool v) { b.mClickOnMouseDown = v; });
        return d;
    }();
    return description;
}

} // namespace Corvane::JuceCorvaneLib
