// The filter list view: construction, the item pool and its filling, the
// items' look and state, the selection, clicks, signals and slots.

#include "jucecorvanelib/src/PresetBrowser/SimpleFilledComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayer.h"
#include "jucecorvanelib/src/DeclarativeUI/IAccessibilityLayer.h"
#include "jucecorvanelib/src/PresetBrowser/EditableButton.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr juce::uint32 kUnset = SmartFilledAttributes::kUnsetColour;

// Tells TryRegisterSignal which signature to create, and with it which member holds the signal.
enum class SignalKind
{
    kVoid,
    kInt,
    kString,
    kStringInt
};

struct SignalRow
{
    const char* name;
    SignalKind kind;
};

// Row order is part of the contract: TryRegisterSignal stores a signal under its row number while
// Emit and HasSignal look it up by SignalId, so both must list the signals in the same order. A
// new row needs its enumerator at the same position.
constexpr std::array<SignalRow, SimpleFilledComponent::kSignalCount> kSignals{{
    {"UpdateListenersColor", SignalKind::kString},
    {"IsEmpty", SignalKind::kInt},
    {"Reorganized", SignalKind::kVoid},
    {"ElementClicked", SignalKind::kVoid},
    {"ElementClickedString", SignalKind::kString},
    {"LastAdditionalElementClicked", SignalKind::kVoid},
    {"AddOrRemoveNames", SignalKind::kStringInt},
    {"SelectedNames", SignalKind::kString},
    {"ComponentChanged", SignalKind::kString},
    {"DisablePrevious", SignalKind::kInt},
    {"DisableNext", SignalKind::kInt},
    {"HideSeeAll", SignalKind::kInt},
}};

/** Four comma-separated decimal integers, blanks around them allowed; any
    other count is no rectangle. A part that is not wholly a number throws,
    naming the attribute. */
std::vector<std::string> SplitAtCommas(const std::string& text)
{
    return stlutils::Split(text, ",");
}

// The parts are x, y, width and height, as juce::Rectangle takes them: "4, 8, 100, 20" is a
// rectangle of 100 by 20 at (4, 8), while "4,8,100" gives none.
std::optional<juce::Rectangle<int>> ReadBounds(const std::string& text, const char* attribute)
{
    const std::vector<std::string> parts = SplitAtCommas(text);
    if (parts.size() != 4)
        return std::nullopt;
    const auto part = [&](std::size_t i) {
        return static_cast<int>(
            RequireIntegerText(stlutils::Trim(parts[i]), "attribute " + std::string(attribute), INT_MIN, INT_MAX));
    };
    return juce::Rectangle<int>(part(0), part(1), part(2), part(3));
}

// Makes the text form that SplitList takes apart again: "Bass" and "Lead" become "Bass,Lead", and
// no names give an empty text. Names are not escaped, so one holding a comma would come back as
// two.
std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

void SetCurrentBackground(EditableButton& item, juce::Colour colour)
{
    // An unset colour leaves the item's present background alone instead of overwriting it.
    if (IsSet(colour))
        item.GetBackground().SetColour(colour);
}

std::string HexColour(juce::Colour colour)
{
    // Eight upper-case digits with alpha first: opaque red gives "FFFF0000". The
    // SetTextColorActive slot reads this same form, so one list's UpdateListenersColor can be
    // connected to it.
    return colour.toDisplayString(true).toUpperCase().toStdString();
}
} // namespace

SimpleFilledComponent::SimpleFilledComponent(const std::string& name, const SmartFilledAttributes& attributes)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mA(attributes),
      mTitleBounds(ReadBounds(attributes.titleBounds, "title-bounds")),
      mElementBounds(ReadBounds(attributes.elementBounds, "element-bounds"))
{
    // A row limit starts the list in its limited state at the first item; the ShowAll slot can
    // lift the limit later and does nothing when maxRows is 0.
    if (mA.maxRows != 0)
    {
        mFirstShownIndex = 0;
        mShowAll = false;
    }
    setSize(getWidth(), mA.itemHeight);
}

SimpleFilledComponent::~SimpleFilledComponent()
{
    // Undoes the registration made in ApplyItemStyle. The items still exist here, because members
    // are destroyed only after this body has run.
    for (EditableButton* item : mItems)
        item->RemoveListener(this);
}

std::unique_ptr<SimpleFilledComponent> SimpleFilledComponent::Create(XmlNode& node, const std::string& name,
                                                                     DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<SimpleFilledComponent>(name, ReadSmartFilledAttributes(node, builder));
}

// -- Signals and slots ---------------------------------------------------------------------------

bool SimpleFilledComponent::HasSignal(SignalId id) const
{
    // Signals are created on request, so a null pointer means that no one has asked for it.
    // Callers use this to avoid building a text that nobody would receive.
    return mVoidSignals[id] != nullptr || mIntSignals[id] != nullptr || mStringSignals[id] != nullptr
           || (id == kAddOrRemoveNames && mAddOrRemoveSignal != nullptr);
}

void SimpleFilledComponent::Emit(SignalId id)
{
    if (mVoidSignals[id] != nullptr)
        (*mVoidSignals[id])();
}

void SimpleFilledComponent::Emit(SignalId id, int value)
{
    if (mIntSignals[id] != nullptr)
        (*mIntSignals[id])(value);
}

void SimpleFilledComponent::Emit(SignalId id, const std::string& value)
{
    if (mStringSignals[id] != nullptr)
        (*mStringSignals[id])(value);
}

void SimpleFilledComponent::Emit(SignalId, const std::string& value, int number)
{
    // The id is ignored because only one signal carries a text and a number.
    if (mAddOrRemoveSignal != nullptr)
        (*mAddOrRemoveSignal)(value, number);
}

bool SimpleFilledComponent::TryRegisterSignal(const std::string& name)
{
    for (std::size_t i = 0; i < kSignals.size(); ++i)
    {
        // Names outside the table fall through to the base class, which decides on its own
        // signals.
        if (name != kSignals[i].name)
            continue;
        switch (kSignals[i].kind)
        {
        case SignalKind::kVoid:
            mVoidSignals[i] = std::make_unique<boost::signals2::signal<void()>>();
            RegisterSignal(name, mVoidSignals[i].get());
            break;
        case SignalKind::kInt:
            mIntSignals[i] = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal(name, mIntSignals[i].get());
            break;
        case SignalKind::kString:
            mStringSignals[i] = std::make_unique<boost::signals2::signal<void(const std::string&)>>();
            RegisterSignal(name, mStringSignals[i].get());
            break;
        case SignalKind::kStringInt:
            mAddOrRemoveSignal = std::make_unique<boost::signals2::signal<void(const std::string&, int)>>();
            RegisterSignal(name, mAddOrRemoveSignal.get());
            break;
        }
        return true;
    }
    return SmartComponent::TryRegisterSignal(name);
}

std::vector<std::string> SimpleFilledComponent::SplitList(const std::string& text)
{
    return SplitAtCommas(text);
}

bool SimpleFilledComponent::TryRegisterSlot(const std::string& name)
{
    using StringSlot = std::function<void(const std::string&)>;
    using VoidSlot = std::function<void()>;
    using IntSlot = std::function<void(int)>;
    if (name == "FillWithNames")
        RegisterSlot<void(const std::string&)>(name, StringSlot([this](const std::string& text) {
                                                   // The names serve twice: they become the list's
                                                   // items, and then all of them are selected. The fill
                                                   // has to come first, since selecting only toggles
                                                   // items that exist.
                                                   const std::vector<std::string> names = SplitList(text);
                                                   Fill(names);
                                                   UpdateSelectedItems(names, false);
                                               }));
    else if (name == "SelectedNames")
        RegisterSlot<void(const std::string&)>(
            name, StringSlot([this](const std::string& text) { UpdateSelectedItems(SplitList(text), false); }));
    else if (name == "ClearSelection")
        RegisterSlot<void()>(name, VoidSlot([this] { ClearSelection(false); }));
    else if (name == "ClearSelectionAndRefilter")
        RegisterSlot<void()>(name, VoidSlot([this] { ClearSelection(true); }));
    else if (name == "SetTextColorActive")
        RegisterSlot<void(const std::string&)>(name, StringSlot([this](const std::string& text) {
                                                   const juce::String hex(text);
                                                   // Only bare hex digits count, so a leading "#" or
                                                   // "0x" yields the unset colour, as does an empty
                                                   // text. "FF00FF00" becomes opaque green; the cast
                                                   // keeps the low 32 bits of a longer number.
                                                   const bool number = hex.isNotEmpty()
                                                                       && hex.containsOnly("0123456789abcdefABCDEF");
                                                   SetTextColorActive(number ? juce::Colour(static_cast<juce::uint32>(
                                                                                   hex.getHexValue64()))
                                                                             : juce::Colour(kUnset));
                                               }));
    else if (name == "ScrollPrevious")
        RegisterSlot<void()>(name, VoidSlot([this] {
                                 Scroll(false);
                                 Relayout();
                             }));
    else if (name == "ScrollNext")
        RegisterSlot<void()>(name, VoidSlot([this] {
                                 Scroll(true);
                                 Relayout();
                             }));
    else if (name == "ShowAll")
        RegisterSlot<void(int)>(name, IntSlot([this](int value) {
                                    // Only 1 means show all, any other value restores the limit. A
                                    // repeated value is ignored to save a layout pass.
                                    if (mA.maxRows == 0 || (value == 1) == mShowAll)
                                        return;
                                    mShowAll = value == 1;
                                    Relayout();
                                }));
    else if (name == "FocusFirstButton")
        RegisterSlot<void(int)>(name, IntSlot([this](int) { FocusEdgeItem(true); }));
    else if (name == "GrabKeyboardFocus")
        RegisterSlot<void(int)>(name, IntSlot([this](int) { GrabListFocus(); }));
    else
        return SmartComponent::TryRegisterSlot(name);
    return true;
}

// -- Life cycle ----------------------------------------------------------------------------------

void SimpleFilledComponent::UpdateAfterChildrenLoading()
{
    // The drawables declared inside the element style every item instead;
    // in a grid they are drawn in the proportions of one cell.
    const int columns = mA.columns;
    // The gaps between the columns are taken off before dividing: a width of 430 with 4 columns
    // and a padding of 10 at scale 1 leaves 400, or 100 for each cell. Without columns the
    // templates keep their own reference bounds.
    const float gaps = static_cast<float>(columns - 1) * static_cast<float>(mA.padding) * mScale;
    const float cellWidth = columns > 0 ? (static_cast<float>(getWidth()) - gaps) / static_cast<float>(columns) : 0.0f;
    for (IDrawable* drawable : GetAdditionalDrawables())
    {
        std::unique_ptr<IDrawable> copy = CopyDrawable(drawable);
        if (copy == nullptr)
            continue;
        if (columns > 0)
            copy->SetReferenceBounds({0.0f, 0.0f, cellWidth, static_cast<float>(mA.itemHeight)});
        copy->SetParent(this);
        mItemTemplates.push_back(std::move(copy));
    }
    // Cleared once the copies are made, so the list does not also draw as its own decoration what
    // now belongs to the items.
    mAdditionalDrawables.clear();
}

void SimpleFilledComponent::InitAfterAllGUILoaded()
{
    Scroll(false);
    // Opens the gate in UpdateChildrenBounds; until this is set, layout calls leave the items
    // alone.
    mGuiLoaded = true;
    for (juce::Component* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
    {
        // The search stops at the nearest matching ancestor, so with nested zoomable containers
        // the innermost one is kept.
        if (auto* container = dynamic_cast<ZoomableComponent*>(parent))
        {
            mZoomableAncestor = container;
            break;
        }
    }
}

void SimpleFilledComponent::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (!mGuiLoaded || mLayingOut)
        return;
    // The scale is refreshed first because item sizes, borders and the layout after it are
    // computed from it. Items start as squares: a height of 30 at scale 1.5 gives 45 by 45, and
    // the icons are laid out only once that size is set.
    mScale = GetScale();
    const int side = static_cast<int>(static_cast<float>(mA.itemHeight) * mScale);
    for (EditableButton* item : mItems)
    {
        item->setSize(side, side);
        item->UpdateIconLayout();
    }
    Relayout();
    UpdateSeparators();
}

// -- Items ---------------------------------------------------------------------------------------

std::string SimpleFilledComponent::ItemName(std::size_t index) const
{
    return getName().toStdString() + " filters button " + std::to_string(index);
}

std::string SimpleFilledComponent::TitleName(const std::string& itemName) const
{
    // The " title " part is what onSmartComponentClicked searches for to recognise a title button,
    // so both places must change together.
    return getName().toStdString() + " title " + itemName;
}

int SimpleFilledComponent::IndexOf(const SmartComponent* component) const
{
    const auto found = std::find(mItems.begin(), mItems.end(), component);
    // Compares addresses, not names. A component that is not a pooled item, such as a title
    // button, gives -1, which callers must test before converting to an unsigned index.
    return found == mItems.end() ? -1 : static_cast<int>(found - mItems.begin());
}

bool SimpleFilledComponent::IsLastElement(std::size_t index) const
{
    // The test for a non-empty list keeps the unsigned subtraction from wrapping at 0. With 5
    // items shown, index 4 is the last element.
    return mA.hasLastElement && mShownCount > 0 && index == mShownCount - 1;
}

bool SimpleFilledComponent::IsInsetByBorder() const
{
    // Shares the limit of 0.1 with BorderThickness: a thinner border does not inset the items, and
    // the thickness used for drawing never falls below it.
    return GetInheritedBorderEnabled() && GetBorder().GetInheritedThickness() * mScale >= 0.1f;
}

float SimpleFilledComponent::BorderThickness() const
{
    return std::max(GetBorder().GetInheritedThickness() * mScale, 0.1f);
}

juce::Colour SimpleFilledComponent::ViewTextColour() const
{
    return GetTextDrawable().GetInheritedTextColour();
}

void SimpleFilledComponent::ApplyInsetBorderColours(Button& button, juce::Colour active)
{
    const juce::Colour on = IsSet(mA.borderColourActive) ? mA.borderColourActive : active;
    // Clamped before the conversion because an alpha above 255 would wrap in eight bits. An
    // opacity of 0.5 gives 127.5, which rounds to 128.
    const int alpha = mA.highlightAlpha <= 0.0f   ? 0
                      : mA.highlightAlpha >= 1.0f ? 255
                                                  : static_cast<int>(std::lround(255.0f * mA.highlightAlpha));
    button.SetStateBorderColours(button.GetBorder().GetInheritedColour(), on, on.withAlpha(static_cast<juce::uint8>(alpha)),
                                 on.withAlpha(static_cast<juce::uint8>(alpha)));
}

void SimpleFilledComponent::ApplyItemStyle(Button& button)
{
    // The state colours go in one order throughout: normal, active, hover, then hover while
    // active. An active item keeps its active text colour under the mouse.
    button.SetStateTextColours(ViewTextColour(), mA.textColourActive, mA.textColourHover, mA.textColourActive);
    button.SetStateBackgroundColours(mA.itemBackgroundColour, mA.itemActiveColour, mA.itemHoverColour,
                                     mA.hoverActiveColour);
    // Repainting on mouse movement is worth its cost only when a hover colour is set.
    button.SetRepaintsOnMouseActivity(IsSet(mA.itemHoverColour));
    button.SetStateBorderColours(GetBorder().GetInheritedColour(), mA.borderColourActive, mA.borderHoverColour,
                                 mA.borderHoverColour);
    button.GetBorder().SetThickness(mScale * static_cast<float>(mA.itemBorderThickness));
    button.SetRoundedCornersSize(mScale * static_cast<float>(mA.itemCornerSize));
    button.SetRoundedCorners(GetInheritedRoundedCorners());
    button.SetTextDisplay(GetInheritedTextDisplay());
    button.SetDisableColour(mA.itemDisableColour);
    button.GetDisabledDrawable().SetTextColour(GetDisabledDrawable().GetTextDrawable().GetInheritedTextColour());
    button.GetDisabledDrawable().GetBackground().SetColour(mA.itemBackgroundDisableColour);
    button.GetDisabledDrawable().SetBorderColour(mA.itemBorderDisableColour);
    // This registration is how a button's clicks reach onSmartComponentClicked; the destructor
    // removes it again for the items.
    button.AddListener(this);
}

void SimpleFilledComponent::SetupItem(EditableButton& item)
{
    // Set before any styling, because items inherit what they do not define from the list's
    // drawable.
    item.SetParent(static_cast<ZDrawable*>(this));
    const int side = static_cast<int>(static_cast<float>(mA.itemHeight) * mScale);
    item.setSize(side, side);
    if (mA.iconAttributes.enabled)
    {
        // Works on a copy so that the conversion below does not alter the shared attributes the
        // next item starts from. A size equal to the one read is turned into a fraction of the
        // item's side: 20 on a side of 40 becomes 0.5. A side of 0 skips the division.
        IconAttributes icon = mA.iconAttributes;
        if (icon.fontSizeRead == icon.fontSize && side > 0)
            icon.fontSize = icon.fontSizeRead / static_cast<float>(side);
        item.SetIconAttributes(icon);
    }
    if (mA.previewPanel)
        item.SetToggleable(false);
    ToggleAttributes toggle;
    toggle.imageOn = mA.itemBgImageOn;
    toggle.imageOff = mA.itemBgImageOff;
    // A missing hover image falls back to the normal image of the same state, so hovering does not
    // blank the item.
    toggle.imageHoverOn = mA.itemBgImageOnHover.empty() ? mA.itemBgImageOn : mA.itemBgImageOnHover;
    toggle.imageHoverOff = mA.itemBgImageOffHover.empty() ? mA.itemBgImageOff : mA.itemBgImageOffHover;
    toggle.imageDisable = mA.itemBgImageDisable;
    toggle.toggleable = !mA.previewPanel;
    item.SetToggleAttributes(toggle);
    ApplyItemStyle(item);
    item.SetEditRestriction(mEditableMaxLength, mEditableCharacters);
    item.SetMaxDisplayChars(mA.nbCharBeforeEllipsize);
    item.SetBorderOffset(GetInheritedBorderOffset());
    item.GetTextDrawable().SetJustification(GetTextDrawable().GetInheritedJustification());
    // Has to follow ApplyItemStyle, which sets the plain border colours that this replaces.
    if (IsInsetByBorder())
    {
        item.SetBorderEnabled(true);
        ApplyInsetBorderColours(item, mA.textColourActive);
    }
    for (const std::unique_ptr<IDrawable>& drawable : mItemTemplates)
        item.AddOwnedDrawable(CopyDrawable(drawable.get()));
    item.UpdateChildrenBounds();
}

void SimpleFilledComponent::HideWithChildren(SmartComponent& component, bool visible)
{
    // Applies the given visibility either way, despite its name, and reaches only the direct named
    // children.
    component.setVisible(visible);
    for (const NamedChild& child : component.GetNamedChildren())
    {
        if (child.component != nullptr)
            child.component->setVisible(visible);
    }
}

void SimpleFilledComponent::SetNumberOfItems(std::size_t count)
{
    const std::size_t oldPool = mItems.size();
    // The pool only grows: a shorter list hides the surplus items and a later, longer one reuses
    // them. Code that walks mItems therefore also meets items beyond mShownCount, with their old
    // names and toggle states.
    while (mItems.size() < count)
    {
        mOwnedItems.push_back(std::make_unique<EditableButton>(ItemName(mItems.size()), false));
        EditableButton* item = mOwnedItems.back().get();
        mItems.push_back(item);
        SetupItem(*item);
        addAndMakeVisible(*item);
    }
    if (mA.separator && mA.columns > 0)
    {
        // One line for each full row, created only for rows the pool had not reached. With 4
        // columns and the pool growing from 6 to 13, rows 1 and 2 get lines, since 6 / 4 is 1 and
        // 13 / 4 is 3. A part-filled row gets none.
        for (std::size_t row = oldPool / static_cast<std::size_t>(mA.columns);
             row < count / static_cast<std::size_t>(mA.columns); ++row)
        {
            mOwnedSeparators.push_back(std::make_unique<SmartComponent>(ItemName(row)));
            SmartComponent* line = mOwnedSeparators.back().get();
            line->setSize(getWidth(), std::max(static_cast<int>(2.0f * mScale), 1));
            line->GetBackground().SetColour(mA.separatorColour);
            line->SetParent(static_cast<ZDrawable*>(this));
            mSeparators.push_back(line);
            addAndMakeVisible(*line);
        }
    }
    if (count > mShownCount)
    {
        // Only the difference between the old and the new count changes visibility; items shown
        // both before and after are left to UpdateItem.
        for (std::size_t i = mShownCount; i < std::min(count, mItems.size()); ++i)
            mItems[i]->setVisible(true);
    }
    else
    {
        for (std::size_t i = count; i < std::min(mItems.size(), mShownCount); ++i)
        {
            // When the list empties under an accessibility layer, each item gets a Tab key press
            // while it is still visible, before it is hidden.
            if (!mArrowKeyNavigation && count == 0 && mAccessibilityLayer != nullptr)
                mItems[i]->keyPressed(juce::KeyPress(juce::KeyPress::tabKey));
            HideWithChildren(*mItems[i], false);
        }
    }
    mShownCount = count;
    // Emitted after the count is stored, so a listener that queries the list finds the new state.
    Emit(kIsEmpty, count == 0 ? 1 : 0);
    // A single row is enough when the count does not exceed the columns: 5 items in 5 columns send
    // 1 to both signals, 6 send 0. The widening avoids comparing an unsigned count with a signed
    // number.
    const bool fits = static_cast<long long>(count) <= mA.columns;
    Emit(kDisableNext, fits ? 1 : 0);
    Emit(kHideSeeAll, fits ? 1 : 0);
}

void SimpleFilledComponent::SetItemName(std::size_t index, const std::string& name)
{
    if (index >= mItems.size())
        throw std::out_of_range("SmartFilledComponent: index out of range");
    EditableButton& item = *mItems[index];
    item.SetText(name);
    item.SetAccessibilityTexts(name + mAccessibilityTitleSuffix, {}, {}, false);
    // Only the placeholder for a new entry can be typed into. The lines after this clear the
    // offset, icon text and justification a reused item may still have from its previous name.
    item.SetEditable(name == GetAdditionalElementName());
    item.GetTextDrawable().SetHorizontalOffset(0.0f);
    item.SetIconText({});
    item.GetTextDrawable().SetJustification(GetTextDrawable().GetInheritedJustification());
    // Comes last because UpdateItem reads the name back from the item's text.
    UpdateItem(index);
}

void SimpleFilledComponent::UpdateItem(std::size_t index)
{
    if (index >= mItems.size())
        throw std::out_of_range("SmartFilledComponent: index out of range");
    EditableButton& item = *mItems[index];
    const std::string name = item.GetText();
    // Taken before the switch changes the toggle, as outside a fill IsSelected reads the toggles
    // themselves.
    bool selected = IsSelected(name);
    const bool matching = IsMatching(name);
    switch (mA.notMatchingMode)
    {
    case NotMatchingMode::kShow:
        item.setVisible(index < mShownCount);
        item.SetToggleState(selected);
        SetCurrentBackground(item, GetItemBackgroundColour(index, selected));
        break;
    case NotMatchingMode::kHide:
        item.setVisible(matching);
        item.SetToggleState(selected);
        // A hidden item is also deselected, so that a filter the user cannot see does not stay on.
        // The flag is cleared with it because the title update and OnItemUpdated receive it below.
        if (!matching)
        {
            item.SetToggleState(false);
            selected = false;
        }
        break;
    case NotMatchingMode::kObscure:
        item.setVisible(index < mShownCount);
        item.SetToggleState(selected);
        // Non-matching names are drawn at an alpha of 102 out of 255, or 40 percent, and disabled.
        // A selected item stays enabled even without a match, so that it can still be switched
        // off.
        item.SetOffTextColour(matching || selected ? ViewTextColour()
                                                   : ViewTextColour().withAlpha(static_cast<juce::uint8>(102)));
        item.setEnabled(matching || selected);
        SetCurrentBackground(item, GetItemBackgroundColour(index, selected));
        break;
    }
    if (mA.notMatchingMode != NotMatchingMode::kShow)
    {
        // Only the hiding and obscuring modes honour the selected-only view; in kShow mode it has
        // no effect here.
        if (mShowOnlySelected && !item.GetToggleState())
            item.setVisible(false);
        else if (mA.notMatchingMode == NotMatchingMode::kObscure)
            item.setVisible(true);
    }
    if (!mA.elementResize)
        item.SetTextDisplay(true);
    UpdateElementAndTitle(index, item, selected);
    OnItemUpdated(item, name, selected, matching);
    item.Repaint();
    if (!mArrowKeyNavigation && mAccessibilityLayer != nullptr)
    {
        if (auto* layer = dynamic_cast<AccessibilityLayer*>(mAccessibilityLayer))
        {
            const auto& children = layer->GetChildren();
            // Each item joins the layer once, however often it is updated. It goes behind the list
            // itself, and the offset grows with every success to keep the items in order: with the
            // list at 3 and the offset at 1, the first goes to 4 and the next to 5.
            if (std::find(children.begin(), children.end(), &item) == children.end())
            {
                const auto self = std::find(children.begin(), children.end(), this);
                const int position = self == children.end() ? -1 : static_cast<int>(self - children.begin());
                if (layer->AddChild(&item, position + mAccessibilityInsertOffset))
                    ++mAccessibilityInsertOffset;
            }
        }
    }
}

void SimpleFilledComponent::OnItemUpdated(EditableButton&, const std::string&, bool, bool) {}

void SimpleFilledComponent::Fill(const std::vector<std::string>& names)
{
    std::vector<std::string> list = names;
    // Appended behind the given names, since IsLastElement recognises this entry by its position
    // at the end.
    if (mA.hasLastElement)
        list.push_back(mA.lastElementName);
    SetNumberOfItems(list.size());
    // The selection is taken once, by name: items renamed by the fill do not
    // carry their old name's selection over to the new one.
    const std::vector<std::string> selected = GetSelectedNames();
    // While this set exists IsSelected answers from it instead of the toggles. If "Bass" is on in
    // slot 0 and the fill puts "Lead" there, "Lead" is off and "Bass" is on in its new slot.
    mSelectedDuringFill.emplace(selected.begin(), selected.end());
    for (std::size_t i = 0; i < list.size(); ++i)
        SetItemName(i, list[i]);
    // Dropped at once, or later updates would be judged by the selection as it was before this
    // fill.
    mSelectedDuringFill.reset();
    UpdateListenersColor();
    UpdateChildrenBounds();
    if (HasSignal(kComponentChangedNames))
    {
        std::vector<std::string> selected = GetSelectedNames();
        const std::set<std::string> visible = GetVisibleNames();
        std::vector<std::string> both;
        // Needs both ranges sorted, which holds because GetSelectedNames also collects through a
        // set. The intersection leaves out pooled items that are hidden but still toggled on.
        std::set_intersection(selected.begin(), selected.end(), visible.begin(), visible.end(),
                              std::back_inserter(both));
        Emit(kComponentChangedNames, Join(both));
    }
    for (juce::Component* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
    {
        if (dynamic_cast<SmartComponent*>(parent) == nullptr)
            continue;
        // Only the nearest SmartComponent ancestor is considered: it is resized if it is a
        // zoomable container on screen, and the walk ends there in either case.
        if (auto* container = dynamic_cast<ZoomableComponent*>(parent); container != nullptr && parent->isShowing())
            container->AdaptSizeToChildren();
        break;
    }
}

// -- Selection -----------------------------------------------------------------------------------

std::string SimpleFilledComponent::GetAdditionalElementName() const
{
    return kAdditionalElement;
}

std::vector<std::string> SimpleFilledComponent::GetSelectedNames() const
{
    std::set<std::string> names;
    const std::string additional = GetAdditionalElementName();
    for (const EditableButton* item : mItems)
    {
        const std::string name = item->GetText();
        // The placeholder and the last element are controls, not filter values, so they never
        // count as selected. The set makes the result sorted and free of duplicates.
        if (item->GetToggleState() && name != additional && name != mA.lastElementName)
            names.insert(name);
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> SimpleFilledComponent::GetAllNames() const
{
    std::vector<std::string> names;
    // Covers the whole pool, hidden items included; AddAndSelectName cuts the result to the shown
    // count.
    for (const EditableButton* item : mItems)
        names.push_back(item->GetText());
    return names;
}

bool SimpleFilledComponent::IsMatching(const std::string&) const
{
    // Without a narrower rule every name matches, so nothing is hidden or obscured for lack of a
    // match.
    return true;
}

bool SimpleFilledComponent::IsSelected(const std::string& name) const
{
    // The selected names without building them: a fill asks once per item.
    if (name == GetAdditionalElementName() || name == mA.lastElementName)
        return false;
    if (mSelectedDuringFill)
        return mSelectedDuringFill->count(name) != 0;
    for (const EditableButton* item : mItems)
    {
        if (item->GetToggleState() && item->GetText() == name)
            return true;
    }
    return false;
}

bool SimpleFilledComponent::IsItemDisabled(const std::string& name) const
{
    for (const EditableButton* item : mItems)
    {
        if (item->GetText() == name && item->IsDisabled())
            return true;
    }
    return false;
}

std::set<std::string> SimpleFilledComponent::GetVisibleNames() const
{
    std::set<std::string> names;
    const std::string additional = GetAdditionalElementName();
    for (const EditableButton* item : mItems)
    {
        const std::string name = item->GetText();
        // Uses the item's own visibility flag, so names count as visible even while a parent of
        // the list is hidden.
        if (item->isVisible() && name != additional && name != mA.lastElementName)
            names.insert(name);
    }
    return names;
}

void SimpleFilledComponent::UpdateSelectedItems(const std::vector<std::string>& names, bool notify)
{
    for (EditableButton* item : mItems)
    {
        // Replaces the selection instead of adding to it: an item not named is switched off, and
        // an empty list clears everything.
        item->SetToggleState(std::find(names.begin(), names.end(), item->GetText()) != names.end());
        item->Repaint();
        if (notify && HasSignal(kSelectedNames))
            Emit(kSelectedNames, Join(GetSelectedNames()));
    }
}

void SimpleFilledComponent::AddOrRemoveName(bool add, const std::string& name, bool, bool notify)
{
    // Reports a change without toggling any item; callers have the toggle in its new state
    // already. Adding "Bass" sends "Bass" with 1, removing it sends 0. The selection signal
    // follows even when notify is off.
    if (name.empty() || name == GetAdditionalElementName())
        return;
    if (notify)
        Emit(kAddOrRemoveNames, name, add ? 1 : 0);
    Emit(kSelectedNames, Join(GetSelectedNames()));
}

void SimpleFilledComponent::AddNames(const std::vector<std::string>& names, bool multiple, bool notify)
{
    for (const std::string& name : names)
        AddOrRemoveName(true, name, multiple, notify);
}

void SimpleFilledComponent::AddAndSelectName(const std::string& name)
{
    std::vector<std::string> list = GetAllNames();
    // Cuts off leftover names of hidden pool items, which the fill below would otherwise bring
    // back.
    list.resize(std::min(list.size(), mShownCount));
    for (EditableButton* item : mItems)
    {
        if (item->GetText() == name)
            item->SetToggleState(true);
    }
    const std::string additional = GetAdditionalElementName();
    if (list.empty() || list.back() != additional)
    {
        // Ensures that one placeholder ends the list without doubling a name. From "A, B, New"
        // with "New" added, it is appended. From "A, B, A" with "A" added, the name already stands
        // earlier, so the last entry turns into the placeholder.
        if (!list.empty() && std::find(list.begin(), list.end() - 1, name) != list.end() - 1)
            list.back() = additional;
        else
            list.push_back(additional);
    }
    // The toggles set above must be in place by now, because the fill takes its selection from
    // them.
    Fill(list);
    Emit(kAddOrRemoveNames, name, 1);
}

void SimpleFilledComponent::ClearSelection(bool)
{
    UpdateSelectedItems({}, false);
    // Clearing the toggles alone is not enough: colours, enabled state and visibility also depend
    // on the selection and are worked out again for each shown item.
    for (std::size_t i = 0; i < mShownCount; ++i)
        UpdateItem(i);
}

juce::Colour SimpleFilledComponent::GetItemBackgroundColour(std::size_t, bool selected) const
{
    if (mA.notMatchingMode == NotMatchingMode::kObscure && selected)
        return mA.itemActiveColour;
    return mA.itemBackgroundColour;
}

void SimpleFilledComponent::ShowOnlySelected(bool on)
{
    mShowOnlySelected = on;
    for (std::size_t i = 0; i < mShownCount; ++i)
        UpdateItem(i);
    // Follows the updates because they decide which items are visible, and the layout has to work
    // from the new visibility.
    Relayout();
    Repaint();
}

void SimpleFilledComponent::SetEditableCharacters(const std::string& characters)
{
    mEditableCharacters = characters;
    // Setting the permitted characters also limits entries to 16 characters. Both values are kept
    // so that SetupItem can give them to items created later.
    mEditableMaxLength = 16;
    for (EditableButton* item : mItems)
        item->SetEditRestriction(mEditableMaxLength, mEditableCharacters);
}

// -- Clicks and colours ----------------------------------------------------------------------------

void SimpleFilledComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    const int index = IndexOf(component);
    // The last element acts as a command: it sends its own signal and neither changes the
    // selection nor reports a filter click.
    if (index >= 0 && IsLastElement(static_cast<std::size_t>(index)))
    {
        Emit(kLastAdditionalElementClicked);
        return;
    }
    const bool multiple = mMultiSelectByCommand && mA.multipleSelectionUsingCommand && e.mods.isCtrlDown();
    const auto report = [&](bool on, const std::string& text) {
        // Any of these signals may lead a listener to delete the list, so the pointer is checked
        // after each before a member is touched again.
        juce::Component::SafePointer<juce::Component> self(this);
        AddOrRemoveName(on, text, multiple, true);
        if (self == nullptr)
            return;
        Emit(kElementClicked);
        if (self == nullptr)
            return;
        Emit(kElementClickedString, text);
    };
    auto* button = dynamic_cast<Button*>(component);
    // Titles are told apart by the name TitleName gives them and report their own text and state;
    // other clicks count only when they come from an EditableButton.
    if (button != nullptr && component->getName().contains(getName() + " title "))
        report(button->GetToggleState(), button->GetText());
    else if (auto* item = dynamic_cast<EditableButton*>(component))
        report(item->GetToggleState(), item->GetText());
}

void SimpleFilledComponent::onSmartComponentDoubleClicked(SmartComponent*, const juce::MouseEvent& e)
{
    // Listeners see the list as the source, so the position is converted from the clicked item to
    // the list's coordinates.
    const juce::MouseEvent copy = e.getEventRelativeTo(this);
    NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentDoubleClicked(this, copy); });
}

void SimpleFilledComponent::SetTextColorActive(juce::Colour colour)
{
    // Stored in the attributes too, so items created later start with the new colour; existing
    // ones are updated in the loop. Inset borders are computed again because they fall back to
    // this colour when no active border colour is set.
    mA.textColourActive = colour;
    mA.titleTextSelectedColour = colour;
    for (EditableButton* item : mItems)
    {
        item->SetOnTextColour(colour);
        if (IsInsetByBorder())
            ApplyInsetBorderColours(*item, colour);
    }
    UpdateListenersColor();
    Repaint();
}

void SimpleFilledComponent::UpdateListenersColor()
{
    juce::Colour colour;
    // An empty selection uses the title colour, or else the list's text colour; any selection uses
    // the selected title colour, or else the active text colour. Fill and SetTextColorActive call
    // this after their changes, so connected titles follow both.
    if (GetSelectedNames().empty())
        colour = IsSet(mA.titleTextColour) ? mA.titleTextColour : ViewTextColour();
    else
        colour = IsSet(mA.titleTextSelectedColour) ? mA.titleTextSelectedColour : mA.textColourActive;
    Emit(kUpdateListenersColor, HexColour(colour));
}

} // namespace Corvane::JuceCorvaneLib
