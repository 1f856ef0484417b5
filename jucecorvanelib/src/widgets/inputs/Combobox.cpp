/*
 * Ties a drop-down box to a discrete parameter. Two numberings meet here: the parameter's index
 * and the position in the displayed list, translated by mParamToDisplay and mDisplayToParam. A
 * change of the parameter arrives in UpdateViewFromModel, which finds the index, moves
 * mDisplayValue and refreshes the text. Stepping through the items goes the other way through
 * ApplyDisplayedValue, which writes the value inside an edit gesture. The maps must match the
 * parameter's item count before they are read, so a changed count rebuilds them first.
 */
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace ComboboxNames = WidgetNames::Combobox;

// Text that is not a hex colour gives the unset colour, so a slot call with such text replaces the
// earlier colour.
juce::Colour SlotColour(const std::string& text)
{
    return ZColour::ParseHexColour(text).value_or(juce::Colour(kUnsetColourArgb));
}
} // namespace

Combobox::ComboboxAH::ComboboxAH(Combobox& combobox)
    : SmartComponentAH(combobox, juce::AccessibilityRole::comboBox), mCombobox(&combobox)
{
}

Combobox::Combobox(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : ComboboxView(name), IViewControlled(generator, paramId, this)
{
    // The check comes before InitFromParameter, which sizes the item lists by the number of
    // discrete values.
    CheckParamIsDiscrete(-1);
    InitFromParameter();
}

Combobox::Combobox(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<int>& paramIds)
    : ComboboxView(name), IViewControlled(generator, paramIds, this)
{
    CheckParamIsDiscrete(-1);
    InitFromParameter();
}

Combobox::~Combobox() = default;

void Combobox::InitFromParameter()
{
    // Listeners hear the press before the menu opens over the box.
    SetClickOnMouseDown(true);
    // max keeps a negative count from turning into a huge size in the unsigned cast.
    mDisabledItems.assign(static_cast<std::size_t>(std::max(ValueCount(), 0)), false);
    mExcludedItems.assign(mDisabledItems.size(), false);
    ResetDisplayOrder();
    mDisplayValue = 0;
    UpdateViewFromModel(-1);
    // UpdateViewFromModel refreshes the text only while mUpdateSelectedText is set, so the first
    // text is set here in any event.
    UpdateTextValue();
}

std::unique_ptr<Combobox> Combobox::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    // Finds a parameter's index by its title in the attribute; the first match wins, and the
    // shorter of the two lists bounds the search.
    const auto named = [&params](std::string_view title) -> std::optional<int> {
        for (std::size_t i = 0; i < params.entries.size() && i < params.paramIndices.size(); ++i)
            if (params.entries[i] == title)
                return params.paramIndices[i];
        return std::nullopt;
    };
    std::unique_ptr<Combobox> box;
    bool single = true;
    if (const auto main = named(ComboboxNames::kMainParam))
    {
        // The main parameter goes first in the list. The additional one joins it only when named,
        // and is checked for two values.
        std::vector<int> ids{*main};
        const auto additional = named(ComboboxNames::kAdditionalParam);
        if (additional)
            ids.push_back(*additional);
        box = std::make_unique<Combobox>(name, &builder, ids);
        if (additional)
        {
            box->CheckParamNbValues(*additional, 2);
            box->mHasAdditionalParam = true;
        }
        single = false;
    }
    else
        box = std::make_unique<Combobox>(name, &builder, params.paramIndex);
    box->SetComboboxAttributes(node, builder, params, single);
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(box.get(), *box, context.paramTooltipManager, params);
    return box;
}

// -- Values --------------------------------------------------------------------------------

int Combobox::ValueCount() const
{
    return HasController() ? GetNbDiscreteValues(-1) : 0;
}

// Spreads the indices evenly over 0 to 1: index 2 of 8 gives 2/7. One item or none gives 0, which
// avoids dividing by zero.
float Combobox::ValueOfIndex(int index) const
{
    const int n = ValueCount();
    return n > 1 ? static_cast<float>(index) / static_cast<float>(n - 1) : 0.0f;
}

const std::vector<std::string>& Combobox::ValueTexts() const
{
    return GetParameterController(-1).GetItems();
}

std::string Combobox::ItemText(int value) const
{
    // A text set through the slot wins over the parameter's own; without one, an index outside the
    // list gives an empty string.
    if (const auto found = mItemTexts.find(value); found != mItemTexts.end())
        return found->second;
    const auto& texts = ValueTexts();
    return value >= 0 && static_cast<std::size_t>(value) < texts.size() ? texts[static_cast<std::size_t>(value)]
                                                                        : std::string();
}

void Combobox::UpdateViewFromModel(int)
{
    if (!HasController())
        return;
    const int n = ValueCount();
    // The number of items can change while the box exists. Rebuilding the lists keeps the lookup
    // below in range, and it also clears the disabled flags set through slots.
    if (static_cast<std::size_t>(std::max(n, 0)) != mParamToDisplay.size())
    {
        // Display order, exclusions and sub-menus are not applied again.
        ResetDisplayOrder();
        mDisabledItems.assign(static_cast<std::size_t>(std::max(n, 0)), false);
        mExcludedItems.assign(mDisabledItems.size(), false);
    }
    float v = GetParameterController(-1).GetValue();
    // Written with a negation so that NaN is caught too and becomes 0.
    if (!(v >= 0.0f))
    {
        CLOG_LOCATED("gui", CLog::kError, "Combobox updated to a negative value", CLog::Var("getName()", Name()),
                     CLog::Var("param_value", v));
        v = 0.0f;
    }
    else if (v > 1.0f)
    {
        CLOG_LOCATED("gui", CLog::kError, "Combobox updated to a > 1 value", CLog::Var("getName()", Name()),
                     CLog::Var("param_value", v));
        v = 1.0f;
    }
    // With five items, truncation picks the fifth of the range: 0.5 gives 2.5 and index 2. A value
    // of 1 gives 5, which the clamp brings down to 4.
    const int index = n < 1 ? 0 : std::clamp(static_cast<int>(static_cast<float>(n) * v), 0, n - 1);
    mDisplayValue = mParamToDisplay.empty() ? 0 : mParamToDisplay[static_cast<std::size_t>(index)];
    if (mUpdateSelectedText)
        UpdateTextValue();
    // Listeners get the parameter's index, not the display position, and this is sent even when
    // the index is unchanged.
    EmitDiscreteValueChanged(index);
}

void Combobox::UpdateTextValue()
{
    if (!HasController())
        return;
    const IParameterController& controller = GetParameterController(-1);
    const int k = controller.GetDiscreteIndex();
    const auto& texts = controller.GetItems();
    if (k < 0 || static_cast<std::size_t>(k) >= texts.size())
    {
        CLOG_LOCATED("parameters", CLog::kError, "Combobox::UpdateTextValue failed", CLog::Var("item_index", k),
                     CLog::Var("getName()", Name()),
                     CLog::Var("GetParameterController().GetTextArray().size()", texts.size()));
        return;
    }
    const std::string& text = texts[static_cast<std::size_t>(k)];
    std::string shown = text;
    // A replacement keyed by the item's original text comes before one keyed by its index;
    // otherwise the parameter's text shows.
    if (const auto renamed = mMainViewReplacementTexts.find(text); renamed != mMainViewReplacementTexts.end())
        shown = renamed->second;
    else if (const auto item = mItemTexts.find(k); item != mItemTexts.end())
        shown = item->second;
    // Setting the text may run code that deletes the box; self is then null and the members must
    // not be touched.
    juce::Component::SafePointer<juce::Component> self(this);
    SetDisplayedText(shown);
    if (self != nullptr)
        Emit(kSwitchIdx, k);
}

void Combobox::ApplyDisplayedValue()
{
    if (!HasController())
        return;
    // An empty map passes this test and stands for index 0.
    if (!mDisplayToParam.empty() &&
        (mDisplayValue < 0 || static_cast<std::size_t>(mDisplayValue) >= mDisplayToParam.size()))
        return;
    const int k = mDisplayToParam.empty() ? 0 : mDisplayToParam[static_cast<std::size_t>(mDisplayValue)];
    // -1 marks a position without a parameter value, so nothing is written.
    if (k == -1)
        return;
    IParameterController& controller = GetParameterController(-1);
    // The gesture is opened even if the value turns out unchanged; then only the write inside is
    // left out, unless mForceNotifyParam asks for it. The signal afterwards goes out in both
    // cases.
    controller.BeginEdit();
    const float x = ValueOfIndex(k);
    if (mForceNotifyParam || x != controller.GetValue())
        SetValueOnActive(x, true);
    controller.EndEdit();
    EmitValueChangedWithParamId(controller.mParamId, x);
}

int Combobox::GetParamIdxDisplayed() const
{
    if (mDisplayValue == -1)
        return -1;
    if (mDisplayToParam.empty())
        return 0;
    if (mDisplayValue >= 0 && static_cast<std::size_t>(mDisplayValue) < mDisplayToParam.size())
        return mDisplayToParam[static_cast<std::size_t>(mDisplayValue)];
    CLOG_LOCATED("parameters", CLog::kError, "Combobox::UpdateTextValue failed - invalid mDisplayValue",
                 CLOG_VAR(mDisplayValue), CLog::Var("mDisplayToParam.size()", mDisplayToParam.size()));
    return -1;
}

// Takes a parameter index, not a display position, and writes without comparing values or opening
// a gesture itself. mDisplayValue is not set here; UpdateViewFromModel derives it from the
// parameter.
void Combobox::SwitchToIdx(int index)
{
    if (!HasController())
        return;
    const float x = ValueOfIndex(index);
    SetValueOnActive(x, true);
    EmitValueChangedWithParamId(GetParameterController(-1).mParamId, x);
}

// Either list is enough to disable an item; an index outside both counts as enabled.
bool Combobox::IsItemDisabled(int value) const
{
    if (value < 0)
        return false;
    const auto index = static_cast<std::size_t>(value);
    return (index < mDisabledItems.size() && mDisabledItems[index]) ||
           (index < mExcludedItems.size() && mExcludedItems[index]);
}

void Combobox::SetNextItem()
{
    if (mNbPositions <= 0)
        return;
    // Unsigned arithmetic lets -1 step to 0, and the remainder wraps the last position to the
    // first: with 5 positions, 4 becomes 0.
    mDisplayValue = static_cast<std::int32_t>((static_cast<std::uint32_t>(mDisplayValue) + 1u) %
                                              static_cast<std::uint32_t>(mNbPositions));
    ApplyDisplayedValue();
}

void Combobox::SetPreviousItem()
{
    if (mNbPositions <= 0)
        return;
    // In C++ the remainder keeps the sign: from 0, -1 % 5 is -1, and adding 5 gives 4.
    mDisplayValue = (mDisplayValue - 1) % mNbPositions;
    if (mDisplayValue < 0)
        mDisplayValue += mNbPositions;
    ApplyDisplayedValue();
}

// -- Mouse and painting ------------------------------------------------------------------

void Combobox::mouseDown(const juce::MouseEvent& e)
{
    if (!HasController())
        return;
    IParameterController& controller = GetParameterController(-1);
    // MIDI learn is offered the press first. A press it takes goes on to the menu only if the
    // controller is not press-exclusive.
    const bool taken = controller.SelectForMidiAssignment(e.mods.isRightButtonDown(), false);
    if (IsAllowed() && (!taken || !controller.IsPressExclusive()) && controller.IsValid() &&
        !controller.GetItems().empty())
    {
        // Listeners called by the base may delete the box, so self is checked before mShowPopup is
        // read.
        juce::Component::SafePointer<juce::Component> self(this);
        SmartComponent::mouseDown(e);
        if (self != nullptr && mShowPopup)
            OpenDropDown();
    }
    else if (!controller.IsValid())
        CLOG_LOCATED("parameters", CLog::kError, "invalid controller for param " + std::to_string(controller.mParamId));
}

void Combobox::PaintOverlay(juce::Graphics& g)
{
    if (!HasController())
        return;
    const MidiAssignable& assignable = const_cast<Combobox*>(this)->GetMidiAssignable(-1);
    juce::Graphics::ScopedSaveState state(g);
    if (!assignable.PaintMidiAssignOverlay(g) || !IsAllowed())
        return;
    // The last argument of drawImage uses the image as a mask for the current colour, so the
    // overlay takes the shape of the background image; without an image it fills the rectangle.
    const juce::Image image = GetImage("bg-image");
    if (image.isValid())
        g.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, true);
    else
        g.fillRect(getLocalBounds());
}

void Combobox::UpdateAfterChildrenLoading()
{
    // Keeps the item height relative to the box, for example 20 in a box of 40 as 0.5. The default
    // -1 and a box without height leave the ratio as it was.
    if (mItemHeight > 0 && getHeight() > 0)
        mItemHeightRatio = static_cast<float>(mItemHeight) / static_cast<float>(getHeight());
    UpdateDropDownLayout();
    UpdateViewFromModel(-1);
}

std::unique_ptr<juce::AccessibilityHandler> Combobox::createAccessibilityHandler()
{
    return std::make_unique<ComboboxAH>(*this);
}

// -- Signals and slots -------------------------------------------------------------------

void Combobox::Emit(SignalId id, int value)
{
    if (mIntSignals[id])
        (*mIntSignals[id])(value);
}

void Combobox::Emit(SignalId, const std::string& value)
{
    if (mTextSignal)
        (*mTextSignal)(value);
}

// Makes a signal at the first request for its name; a repeated request finds it and changes
// nothing. The box owns the signal and registers a plain pointer to it. Unknown names go to the
// base.
bool Combobox::TryRegisterSignal(const std::string& name)
{
    if (name == ComboboxNames::kSwitchIdx || name == ComboboxNames::kClickOnItem)
    {
        const SignalId id = name == ComboboxNames::kSwitchIdx ? kSwitchIdx : kClickOnItem;
        if (!mIntSignals[id])
        {
            mIntSignals[id] = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal(name, mIntSignals[id].get());
        }
        return true;
    }
    if (name == ComboboxNames::kClickOnItemString)
    {
        if (!mTextSignal)
        {
            mTextSignal = std::make_unique<boost::signals2::signal<void(const std::string&)>>();
            RegisterSignal(name, mTextSignal.get());
        }
        return true;
    }
    return ComboboxView::TryRegisterSignal(name);
}

bool Combobox::TryRegisterSlot(const std::string& name)
{
    using Text = const std::string&;
    // name is captured by reference because the helper runs only during this call. The stored slot
    // keeps this and a plain function pointer, which is why the bodies below capture nothing and
    // get the box as an argument.
    auto onVoid = [this, &name](void (*body)(Combobox&)) {
        RegisterSlot<void()>(name, [this, body]() { body(*this); });
        return true;
    };
    auto onInt = [this, &name](void (*body)(Combobox&, int)) {
        RegisterSlot<void(int)>(name, [this, body](int v) { body(*this, v); });
        return true;
    };
    auto onText = [this, &name](void (*body)(Combobox&, Text)) {
        RegisterSlot<void(Text)>(name, [this, body](Text t) { body(*this, t); });
        return true;
    };
    if (name == ComboboxNames::kSetNextItem)
        return onVoid([](Combobox& c) { c.SetNextItem(); });
    if (name == ComboboxNames::kSetPreviousItem)
        return onVoid([](Combobox& c) { c.SetPreviousItem(); });
    if (name == ComboboxNames::kSwitchToIdx)
        return onInt([](Combobox& c, int v) { c.SwitchToIdx(v); });
    if (name == ComboboxNames::kOpenDropDown)
        return onVoid([](Combobox& c) { c.OpenDropDown(); });
    if (name == ComboboxNames::kSetAllItemDisabled)
        return onInt([](Combobox& c, int v) { c.mDisabledItems.assign(c.mDisabledItems.size(), v != 0); });
    if (name == ComboboxNames::kSetTextColorHover)
        return onText([](Combobox& c, Text t) { c.GetHoverDrawable().SetTextColour(SlotColour(t)); });
    if (name == ComboboxNames::kSetDropDownColor)
        return onText([](Combobox& c, Text t) { c.mDropDownColour = SlotColour(t); });
    if (name == ComboboxNames::kSetDropDownColorHover)
        return onText([](Combobox& c, Text t) {
            c.mDropDownHoverColour = SlotColour(t);
            c.Repaint();
        });
    if (name == ComboboxNames::kAddRenamedElements)
        return onText([](Combobox& c, Text t) {
            if (t.empty())
                return;
            c.AddMainViewReplacementText(c.ParseReplacements(t, [&c](const std::string& entry) {
                const std::string line = c.Name() + " received a badly formatted replacement text: " + entry;
                CLOG_LOCATED("gui", CLog::kError, "Combobox ", CLog::Var("getName()", line));
            }));
        });
    if (name == ComboboxNames::kSetItemDisabled)
    {
        RegisterSlot<void(int, int)>(name, [this](int position, int flag) {
            // A position outside the list is ignored, so the list does not grow here.
            if (position >= 0 && static_cast<std::size_t>(position) < mDisabledItems.size())
                mDisabledItems[static_cast<std::size_t>(position)] = flag != 0;
        });
        return true;
    }
    if (name == ComboboxNames::kSetItemText)
    {
        RegisterSlot<void(Text, int)>(name, [this](Text text, int value) {
            // The override is kept for any index, even one not in the list yet. The refresh makes
            // it visible at once if that item is selected and has no replacement text.
            mItemTexts[value] = text;
            UpdateTextValue();
        });
        return true;
    }
    return ComboboxView::TryRegisterSlot(name);
}

const AttributesDescription& Combobox::GetAttributesDescription() const
{
    return ComboboxDescription();
}

const AttributesDescription& Combobox::ComboboxDescription()
{
    using namespace DrawableAttributes;
    using C = Combobox;
    // Built once, at the first call, as an extended copy of the base description, which stays
    // unchanged.
    static const AttributesDescription description = [] {
        AttributesDescription d = SmartComponentDescription();
        d.name = "combobox";
        AddBool<C>(
            d, std::string(ComboboxNames::kHeader), true, [](const C& c) { return c.mShowHeader; },
            [](C& c, bool v) { c.mShowHeader = v; });
        AddString<C>(
            d, std::string(ComboboxNames::kHeaderName), "", [](const C& c) { return c.mHeaderName; },
            [](C& c, const std::string& t) { c.mHeaderName = t; });
        AddBool<C>(
            d, std::string(ComboboxNames::kShowPopup), true, [](const C& c) { return c.mShowPopup; },
            [](C& c, bool v) { c.mShowPopup = v; });
        AddBool<C>(
            d, std::string(ComboboxNames::kUsesIcon), false, [](const C& c) { return c.mUsesIcon; },
            [](C& c, bool v) { c.mUsesIcon = v; });
        AddColour<C>(
            d, std::string(ComboboxNames::kBgActiveColor), juce::Colour(kUnsetColourArgb),
            [](const C& c) { return c.mActiveItemColour; }, [](C& c, juce::Colour v) { c.mActiveItemColour = v; });
        AddString<C>(
            d, "default-text", "", [](const C& c) { return c.mDefaultText; },
            [](C& c, const std::string& t) { c.mDefaultText = t; });
        AddInt<C>(
            d, std::string(ComboboxNames::kItemHeight), -1, [](const C& c) { return c.mItemHeight; },
            [](C& c, int v) { c.mItemHeight = v; });
        return d;
    }();
    return description;
}

} // namespace Corvane::JuceCorvaneLib
