/*
 * Connects a selectable list of partials to a flat list of parameters, in both directions. A
 * notifying selection goes through SetLastActive, which emits a signal and writes the active
 * partial and the selected flags. A parameter change comes back through UpdateViewFromModel, which
 * picks the items to refresh. UpdateItem is where the two paths meet: it derives an item's look
 * from the parameters, the hover index and the cached priority flag, and reports the status by
 * signal. Blinking borrows the items' images for a while on one shared timer, and UpdateItem
 * restores them afterwards.
 */
#include "jucecorvanelib/src/widgets/editors/PartialSelector.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ComponentFlasher.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
const juce::Colour kTransparentWhite(0x00FFFFFFu);
// At its own period a requested blink lasts four ticks (800 / 200) and a blink of the active
// partial three (900 / 300).
constexpr int kBlinkMs = 800;
constexpr int kBlinkPeriodMs = 200;
constexpr int kBlinkActiveMs = 900;
constexpr int kBlinkActivePeriodMs = 300;
} // namespace

// The offsets index into the parameter list, with position 0 for the active partial. For 12
// partials the selected flags sit at 1 to 12, dim at 13 to 24 and priority at 25 to 36.
PartialSelector::PartialSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& paramIds, Attributes attributes)
    : SCList(name),
      IViewControlled(generator, paramIds, this),
      mIds(paramIds),
      mDimOffset(attributes.partials + 1),
      mPriorityOffset(2 * attributes.partials + 1),
      mAttributes(std::move(attributes))
{
    setWantsKeyboardFocus(false);
    RegisterSignal("PartialSelect_ItemStatus", &mItemStatus);
    RegisterSignal("PartialSelect_LastActiveSignal", &mLastActiveSignal);
    RegisterSlot<void(int)>("PartialSelect_LastActive", [this](int index) { SetLastActive(index); });
    RegisterSlot<void(int)>("PartialSelect_UpdateItemStatus", [this](int index) { UpdateItem(index); });
    RegisterSlot<void()>("PartialSelect_SendAllStatus", [this] {
        for (int i = 0; i < mAttributes.partials; ++i)
            UpdateItem(i);
    });
    RegisterSlot<void(int)>("PartialSelect_Blink", [this](int index) { Blink(index, kBlinkMs, kBlinkPeriodMs); });
    RegisterSlot<void()>("PartialSelect_BlinkActive", [this] { BlinkActive(); });
}

// Defined here because destroying the flasher's unique_ptr needs the complete ComponentFlasher
// type. The timer stops first, while the members its callback uses still exist.
PartialSelector::~PartialSelector()
{
    stopTimer();
}

std::unique_ptr<PartialSelector> PartialSelector::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const auto text = [&](const char* attribute) -> const XmlAttribute* {
        return XMLUtils::FindAttribute(attribute, &node, style);
    };
    const auto colour = [&](const char* attribute) {
        return ZColour::GetColourAttributeOr(attribute, &node, style, juce::Colour(0), context);
    };
    Attributes a;
    // The mere presence of the path attribute switches to images. From then on the suffixes are
    // read and the colours stay at their defaults, or the other way round without it.
    if (const XmlAttribute* path = text("partial-img-path"))
    {
        a.imageMode = true;
        a.imagePath = context.ExpandConstants(XMLUtils::ValueOf(*path));
    }
    a.partials = XMLUtils::GetAttribute<int>("nb-partial", &node, style, 12, constants, INT_MAX);
    a.usesAlphas = XMLUtils::GetBoolAttributeOr("uses-alphas", &node, style, false, constants);
    a.flash = XMLUtils::GetBoolAttributeOr("flash-partial", &node, style, false, constants);
    if (a.imageMode)
    {
        const XmlAttribute* suffix = text("partial-default-img");
        if (suffix == nullptr)
            CORVANE_THROW("Partial Editor - Missing default image suffix");
        a.defaultSuffix = std::string(XMLUtils::ValueOf(*suffix));
        // Captures the default suffix, so it may only be called after that one has been read. A
        // state without its own suffix shows the default image.
        const auto orDefault = [&](const char* attribute) {
            const XmlAttribute* found = text(attribute);
            return found == nullptr ? a.defaultSuffix : std::string(XMLUtils::ValueOf(*found));
        };
        a.selectedSuffix = orDefault("partial-selected-img");
        a.disabledSuffix = orDefault("partial-disabled-img");
        a.activeSuffix = orDefault("partial-active-img");
    }
    else
    {
        a.defaultColour = colour("partial-default-color");
        a.selectedColour = colour("partial-selected-color");
        a.hoverColour = colour("partial-hover-color");
        a.activeColour = colour("partial-active-color");
    }
    auto selector = std::make_unique<PartialSelector>(name, &builder, params.paramIndices, a);
    SCList::Settings settings;
    settings.allowEmptySelection =
        XMLUtils::GetBoolAttributeOr("allow-empty-selection", &node, style, settings.allowEmptySelection, constants);
    // No style node is passed here, so this setting is read from the element itself.
    settings.allowMultipleSelection = XMLUtils::GetBoolAttributeOr("allow-multiple-selection", &node, nullptr,
                                                                   settings.allowMultipleSelection, constants);
    settings.orderMode =
        XMLUtils::GetBoolAttributeOr("multi-select-order", &node, style, settings.orderMode != 0, constants) ? 1 : 0;
    selector->ApplySettings(settings);
    return selector;
}

// A position past the end of the list or with a negative id reads as 0, so an unbound flag counts
// as off. With only 13 ids for 12 partials, no item is ever dimmed or given priority.
float PartialSelector::ValueAt(int position) const
{
    if (position < 0 || position >= static_cast<int>(mIds.size()) || mIds[static_cast<std::size_t>(position)] < 0)
        return 0.0f;
    return GetParameterController(mIds[static_cast<std::size_t>(position)]).GetValue();
}

// The parameter reserves index 0 for no active partial, so index 5 means item 4 and index 0 gives
// -1, which matches no item. An unbound parameter also gives -1.
int PartialSelector::ActivePartial() const
{
    if (mIds.empty() || mIds[0] < 0)
        return -1;
    return GetParameterController(mIds[0]).GetDiscreteIndex() - 1;
}

void PartialSelector::UpdateAfterChildrenLoading()
{
    SCList::UpdateAfterChildrenLoading();
    const auto& items = GetItems();
    if (mAttributes.usesAlphas)
    {
        mForegrounds.clear();
        mBackgrounds.clear();
        for (const Item& record : items)
        {
            // The foreground colour has to be remembered before it is overwritten with transparent
            // white. UpdateItem later gives it back to the active item only. Both vectors follow
            // the order of the items, so an item's index finds its colours.
            SmartComponent* item = record.item;
            mForegrounds.push_back(item->GetForeground().GetInheritedColour());
            mBackgrounds.push_back(item->GetBackground().GetInheritedColour());
            item->GetForeground().SetColour(kTransparentWhite);
        }
    }
    if (mAttributes.flash)
    {
        mFlasher = std::make_unique<ComponentFlasher>("flash-box-opt-" + getName().toStdString());
        mFlasher->flashColour = juce::Colour(0xFFFFFFFFu);
        mFlasher->flashAlpha = 1.0f;
        mFlasher->fadeInSteps = 2;
        mFlasher->holdSteps = 0;
        mFlasher->fadeOutSteps = 4;
        mFlasher->refreshRate = 20;
        mFlasher->refreshColourOnFlash = true;
        for (const Item& record : items)
            mFlasher->AddComponent(record.item, "bg-color", kTransparentWhite);
    }
}

void PartialSelector::InitAfterAllGUILoaded()
{
    SCList::InitAfterAllGUILoaded();
    const int active = ActivePartial();
    // Calls the base version by name, since the override would already run SetLastActive and the
    // next line would then repeat it. The selection must be in place first, because SetLastActive
    // writes the selected flags from it.
    SCList::SelectItem(active, true);
    SetLastActive(active);
    for (int i = 0; i < static_cast<int>(GetItems().size()); ++i)
        UpdateItem(i);
}

// The base call comes first so that SetLastActive copies the new selection, not the previous one.
// Without notify this override writes no parameters.
void PartialSelector::SelectItem(int index, bool notify)
{
    SCList::SelectItem(index, notify);
    // The list's last active choice is the active partial.
    if (notify)
        SetLastActive(index);
}

// Accepts -1 for no active partial, which is written as 0. Listeners of the signal run before the
// parameters are written, so they still read the old values there.
void PartialSelector::SetLastActive(int partial)
{
    if (partial >= mAttributes.partials)
        return;
    mLastActiveSignal(partial);
    if (!mIds.empty() && mIds[0] >= 0)
    {
        const int m = GetParameterController(mIds[0]).GetNbItems();
        // Inverse of ActivePartial: with 13 discrete values, partial 4 is written as 5 / 12 and
        // read back as index 5, minus 1. A parameter with a single value would divide by zero, so
        // it gets 0.
        SetParamNormValue(mIds[0], m - 1 == 0 ? 0.0 : static_cast<double>(partial + 1) / (m - 1), true);
    }
    const std::vector<int>& selection = GetSelection();
    for (int i = 0; i < mAttributes.partials; ++i)
    {
        const auto position = static_cast<std::size_t>(i + 1);
        if (position >= mIds.size() || mIds[position] < 0)
            continue;
        // Each bound flag is written, not just that of the new partial, so items that have left
        // the selection are cleared too.
        const bool selected = std::find(selection.begin(), selection.end(), i) != selection.end();
        SetParamNormValue(mIds[position], selected ? 1.0 : 0.0, true);
    }
}

void PartialSelector::UpdateViewFromModel(int paramId)
{
    const auto found = std::find(mIds.begin(), mIds.end(), paramId);
    // Unbound entries in the list may be negative, so a negative id could be found there and must
    // be turned away.
    if (paramId < 0 || found == mIds.end())
        return;
    const int position = static_cast<int>(found - mIds.begin());
    if (position == 0)
        UpdateItem(ActivePartial());
    else if (position < mDimOffset)
        UpdateItem(position - 1);
    else
    {
        // One priority flag can change the look of every item, so the cached flag is recomputed
        // before all of them are refreshed. With 12 partials, a change at position 3 refreshes
        // item 2 alone, while one at position 20 refreshes them all.
        mAnyPriority = false;
        for (int i = 0; i < mAttributes.partials; ++i)
            mAnyPriority = mAnyPriority || ValueAt(mPriorityOffset + i) == 1.0f;
        for (int i = 0; i < mAttributes.partials; ++i)
            UpdateItem(i);
    }
    Repaint();
}

int PartialSelector::ItemIndexOf(const SmartComponent* widget) const
{
    const auto& items = GetItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (widget != nullptr && items[i].item == widget)
            return static_cast<int>(i);
    return -1;
}

// File numbers start at 1: index 0 with suffix "_on" gives "1_on.png" in the image folder.
std::string PartialSelector::ImageFile(int index, const std::string& suffix) const
{
    return mAttributes.imagePath + "/" + std::to_string(index + 1) + suffix + ".png";
}

// Does not check the index, so callers must have compared it with the number of items.
void PartialSelector::ShowImage(int index, const std::string& suffix)
{
    SmartComponent* item = GetItems()[static_cast<std::size_t>(index)].item;
    if (item != nullptr)
        item->SetImage("bg-image", ImageFile(index, suffix), true);
}

// The looks are tried in a fixed order: active, selected, enabled, disabled. A disabled item still
// reports kNormal, because there is no status of its own for it.
void PartialSelector::UpdateItem(int index)
{
    if (index < 0 || index >= static_cast<int>(GetItems().size()))
        return;
    SmartComponent* item = GetItems()[static_cast<std::size_t>(index)].item;
    if (item == nullptr)
        return;
    const Attributes& a = mAttributes;
    const int active = ActivePartial();
    const bool selected = ValueAt(1 + index) != 0.0f;
    const float dim = ValueAt(mDimOffset + index);
    const float priority = ValueAt(mPriorityOffset + index);
    int status = kNormal;
    juce::Colour colour = a.defaultColour;
    std::string suffix = a.defaultSuffix;
    if (index == active)
    {
        status = kActive;
        // With alphas the active item keeps the default colour here, as the foreground block
        // further down marks it instead.
        if (!a.usesAlphas)
        {
            colour = a.activeColour;
            suffix = a.activeSuffix;
        }
    }
    else if (selected)
    {
        status = kSelected;
        // The remembered backgrounds are filled when the children have loaded. An earlier call
        // finds the vector too short and takes the selected colour.
        colour = a.usesAlphas && static_cast<std::size_t>(index) < mBackgrounds.size()
                     ? mBackgrounds[static_cast<std::size_t>(index)]
                     : a.selectedColour;
        suffix = a.selectedSuffix;
    }
    else if (priority != 0.0f || (!mAnyPriority && dim == 0.0f))
    {
        if (index == mHovered)
        {
            status = kHovered;
            colour = a.hoverColour;
        }
    }
    else
    {
        // Only the image differs for a disabled item; in colour mode it keeps the default colour.
        suffix = a.disabledSuffix;
    }
    mItemStatus(index, status);
    if (a.imageMode)
        ShowImage(index, suffix);
    else
        item->SetBackgroundColour(colour);
    if (a.usesAlphas && static_cast<std::size_t>(index) < mForegrounds.size())
    {
        if (index == active)
        {
            const juce::Colour remembered = mForegrounds[static_cast<std::size_t>(index)];
            if (item->GetForeground().GetInheritedColour() != remembered)
                item->GetForeground().SetColour(remembered);
            item->GetForeground().SetUseGradient(true);
            Gradient gradient = item->GetBackground().GetInheritedGradient();
            // The single stop has three quarters of the remembered opacity, so an alpha of 200
            // becomes 150 and 255 becomes 191.
            const int alpha = std::min(255, static_cast<int>(std::lround(remembered.getAlpha() * 0.75f)));
            gradient.stops = {{1.0f, remembered.withAlpha(static_cast<juce::uint8>(alpha))}};
            item->GetBackground().SetGradient(gradient);
        }
        else
        {
            item->GetForeground().SetUseGradient(false);
            item->GetForeground().SetColour(kTransparentWhite);
        }
    }
    item->Repaint();
}

void PartialSelector::onSmartComponentMouseEnter(SmartComponent* widget, const juce::MouseEvent& e)
{
    SCList::onSmartComponentMouseEnter(widget, e);
    const int index = ItemIndexOf(widget);
    if (index < 0)
        return;
    // Set before the refresh because UpdateItem reads it. The active item is skipped, since its
    // look does not depend on hovering.
    mHovered = index;
    if (index != GetLastActive())
        UpdateItem(index);
}

void PartialSelector::onSmartComponentMouseExit(SmartComponent* widget, const juce::MouseEvent& e)
{
    SCList::onSmartComponentMouseExit(widget, e);
    const int index = ItemIndexOf(widget);
    if (index < 0)
        return;
    // Cleared only if it still names this item, so a hover already taken over by another item
    // survives.
    if (mHovered == index)
        mHovered = -1;
    if (index != GetLastActive())
        UpdateItem(index);
}

void PartialSelector::Blink(int index, int ms, int periodMs)
{
    if (index < 0 || index >= kBlinkItems)
        return;
    mBlink[static_cast<std::size_t>(index)] = ms;
    // All items share one timer, and a running one keeps its period. A blink of 900 ms that joins
    // a 200 ms timer therefore counts 900, 700, 500, 300, 100 and lasts five ticks.
    if (!isTimerRunning())
        startTimer(periodMs);
}

void PartialSelector::BlinkActive()
{
    const int active = ActivePartial();
    for (int i = 0; i < static_cast<int>(GetItems().size()) && i < kBlinkItems; ++i)
        if (i == active)
            Blink(i, kBlinkActiveMs, kBlinkActivePeriodMs);
}

void PartialSelector::timerCallback()
{
    // At least 1, so the modulo below cannot divide by zero and the counters do go down.
    const int period = std::max(1, getTimerInterval());
    bool running = false;
    for (int i = 0; i < kBlinkItems; ++i)
    {
        int& counter = mBlink[static_cast<std::size_t>(i)];
        if (counter < 1)
        {
            // A finished item gets its proper look back here. It does not count as running, so the
            // timer stops on the first tick that finds all counters used up.
            UpdateItem(i);
            continue;
        }
        running = true;
        if (i < static_cast<int>(GetItems().size()))
        {
            SmartComponent* item = GetItems()[static_cast<std::size_t>(i)].item;
            if (mFlasher != nullptr && item != nullptr)
                mFlasher->FlashComponent(item);
            // Alternates the images tick by tick: from 900 at a period of 300, the counters 900,
            // 600 and 300 show active, disabled, active.
            if (mAttributes.imageMode)
                ShowImage(i, counter % (2 * period) != 0 ? mAttributes.activeSuffix : mAttributes.disabledSuffix);
            if (item != nullptr)
                item->Repaint();
        }
        // Counts down even where no item exists at this index, otherwise the timer would never
        // stop.
        counter -= period;
    }
    if (!running)
        stopTimer();
}

} // namespace Corvane::JuceCorvaneLib
