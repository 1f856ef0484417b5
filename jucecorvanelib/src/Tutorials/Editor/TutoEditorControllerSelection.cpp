// The tutorial editor's selection: clicks on GUI components in component
// and slot selection, highlights, the component slots, the anchoring of
// zones to the editor's bars and viewport, and the spelling of texts.
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/ISpellChecker.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/debug/SpellCheck/SpellCheckText.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
// Takes out one occurrence at most; the result tells whether the name was there.
bool EraseFirst(std::vector<std::string>& names, const std::string& name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return false;
    names.erase(found);
    return true;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

// Rebuilds mHighlighted and mSlots from the names in the current step. A name with no component in
// the GUI is left out of both, but stays in the step. Nothing is drawn here: ApplySelectionMode
// does that from these lists.
void TutoEditorController::RefreshStepComponents()
{
    if (mCurrentStep == nullptr)
        return;
    mHighlighted.clear();
    const auto find = [this](const std::string& name) -> DeclarativeUI::SmartComponent* {
        return mBuilder != nullptr && !name.empty() ? mBuilder->FindComponent(name) : nullptr;
    };
    // A component named in both lists is entered once, so that a single erase on a click removes
    // it completely.
    for (const std::vector<std::string>* names : {&mCurrentStep->components, &mCurrentStep->listeners})
        for (const std::string& name : *names)
            if (DeclarativeUI::SmartComponent* component = find(name))
                if (std::find(mHighlighted.begin(), mHighlighted.end(), component) == mHighlighted.end())
                    mHighlighted.push_back(component);
    mSlots.clear();
    for (const auto& [name, state] : mCurrentStep->componentStates)
    {
        if (mSlots.size() >= kSlotCount)
            break;
        // The key is the map's size before the insertion, so slots are numbered from 0 without
        // gaps: when the second of three names has no component, the third gets slot 1.
        if (DeclarativeUI::SmartComponent* component = find(name))
            mSlots[static_cast<std::int32_t>(mSlots.size())] = {name, state, component};
    }
}

// Brings highlights and overlay into line with mSelectionMode. What the mode does not want is
// switched off as well, so changing mode needs no separate clean-up.
void TutoEditorController::ApplySelectionMode()
{
    bool highlights = false;
    bool slots = false;
    bool overlay = false;
    switch (mSelectionMode)
    {
        case SelectionMode::None:
            break;
        case SelectionMode::ComponentSelection:
            highlights = true;
            break;
        case SelectionMode::ZoneEditing:
            overlay = true;
            break;
        case SelectionMode::SlotSelection:
            slots = true;
            break;
        default:
            // An unknown mode leaves the display as it is.
            return;
    }
    for (DeclarativeUI::SmartComponent* component : mHighlighted)
        SetHighlight(component, highlights);
    // Of the slots, only the selected one is highlighted, and only in slot selection.
    for (const auto& [slot, record] : mSlots)
        SetHighlight(record.component, slots && slot == mSelectedSlot);
    if (mZoneOverlay != nullptr)
        mZoneOverlay->setVisible(overlay);
}

// In component selection a click adds the component to the current step or takes it out. In slot
// selection it fills, changes or empties the selected slot, and only a Button counts there.
void TutoEditorController::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (!mTutoOpen || component == nullptr || AreEditsPaused())
        return;
    const std::string name = component->getName().toStdString();
    if (mSelectionMode == SelectionMode::ComponentSelection && mCurrentStep != nullptr)
    {
        const auto highlighted = std::find(mHighlighted.begin(), mHighlighted.end(), component);
        if (highlighted != mHighlighted.end())
        {
            SetHighlight(component, false);
            // The name is removed from both lists, since either one may have brought the component
            // into mHighlighted.
            EraseFirst(mCurrentStep->components, name);
            EraseFirst(mCurrentStep->listeners, name);
            mHighlighted.erase(highlighted);
        }
        else
        {
            SetHighlight(component, true);
            // The step may already hold the name, for instance when another component bears it
            // too, and it must not be entered twice.
            if (!Contains(mCurrentStep->components, name) && !Contains(mCurrentStep->listeners, name))
                mCurrentStep->components.push_back(name);
            mHighlighted.push_back(component);
        }
    }
    else if (mSelectionMode == SelectionMode::SlotSelection && dynamic_cast<Button*>(component) != nullptr)
    {
        const auto own = mSlots.find(mSelectedSlot);
        // Set when the click fell on the button already in the slot. It keeps the same click from
        // putting that button straight back, as it is no longer in a slot by then.
        bool emptied = false;
        if (own != mSlots.end() && own->second.component != nullptr)
        {
            SetHighlight(own->second.component, false);
            if (own->second.component == component)
            {
                // The step's state is erased before the slot, because the name is read from the
                // slot's record.
                if (mCurrentStep != nullptr)
                    mCurrentStep->componentStates.erase(own->second.componentName);
                mSlots.erase(own);
                emptied = true;
            }
        }
        // A button sits in one slot at most; a click on one that another slot holds changes no
        // slot.
        const bool inAnySlot = std::any_of(mSlots.begin(), mSlots.end(),
                                           [component](const auto& entry) { return entry.second.component == component; });
        if (!emptied && !inAnySlot)
        {
            mSlots[mSelectedSlot] = {name, kSwitchOn, component};
            SetComponentState(name, kSwitchOn);
        }
    }
    ApplySelectionMode();
    Notify();
}

// Drops the pointers kept here to a component that is going away, so that a later highlight or
// anchoring does not reach it. Names and states in the step remain, as they describe the tutorial
// and not the live GUI.
void TutoEditorController::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component == nullptr)
        return;
    if (component == mZoneOverlay)
        mZoneOverlay = nullptr;
    // erase returns the element after the erased one, which keeps the loop valid while it removes.
    for (auto it = mSlots.begin(); it != mSlots.end();)
        it = it->second.component == component ? mSlots.erase(it) : std::next(it);
    mHighlighted.erase(std::remove(mHighlighted.begin(), mHighlighted.end(), component), mHighlighted.end());
    for (DeclarativeUI::SmartComponent** bar : {&mRootComponent, &mTopToolbar, &mMainViewport, &mBottomToolbar})
        if (*bar == component)
            *bar = nullptr;
}

// The state is kept twice, in the slot's record for the editor and in the step for the file, and
// both are set here so that they agree.
void TutoEditorController::SetComponentState(const std::string& name, std::int32_t state)
{
    for (auto& [slot, record] : mSlots)
        if (record.componentName == name)
            record.componentState = state;
    if (mTutoOpen && mCurrentStep != nullptr)
        mCurrentStep->componentStates[name] = state;
}

DeclarativeUI::SmartComponent* TutoEditorController::GetSlotComponent(std::int32_t slot) const
{
    const auto found = mSlots.find(slot);
    return found == mSlots.end() ? nullptr : found->second.component;
}

// Finds a parent component for each zone that has none and works out the zone's offset from it.
// Zones that already have a parent are skipped, so SaveTuto can call this each time without moving
// them.
void TutoEditorController::AnchorZones()
{
    if (mZoneOverlay == nullptr || mRootComponent == nullptr)
        return;
    const float k = mRootComponent->GetScale();
    const juce::Rectangle<int> root = mRootComponent->getBounds();
    for (TutoZone& zone : mZoneOverlay->zones)
    {
        if (zone.parentComponent != nullptr)
            continue;
        // A parent named in the zone goes first; otherwise the position decides. With a top bar
        // from 0 to 60, a zone starting at 30 or higher up belongs to it. With k 1, a root ending
        // at 800 and a bottom bar 50 high, a zone up to 60 high that ends at 740 or lower down
        // belongs to the bottom bar. The rest go to the viewport.
        const float y = static_cast<float>(zone.scaledRect.getY());
        const float h = static_cast<float>(zone.scaledRect.getHeight());
        if (!zone.parent.empty())
            zone.parentComponent = mRootComponent->FindChildRecursive(zone.parent, true);
        else if (mTopToolbar != nullptr &&
                 y <= 0.5f * static_cast<float>(mTopToolbar->getY() + mTopToolbar->getHeight()))
            zone.parentComponent = mTopToolbar;
        else if (mBottomToolbar != nullptr &&
                 h <= static_cast<float>(mBottomToolbar->getHeight()) + 10.0f * k &&
                 y + h >= static_cast<float>(root.getY() + root.getHeight()) -
                              (static_cast<float>(mBottomToolbar->getHeight()) + 10.0f * k))
            zone.parentComponent = mBottomToolbar;
        else
            zone.parentComponent = mMainViewport;
        if (zone.parentComponent != nullptr && k > 0.0f)
        {
            // The parent's origin is expressed in the root's coordinates, and the difference is
            // divided by the scale: y 300, top 60 and k 2 give an offset of 120. The test above
            // keeps a zero scale out of the division.
            const int top = mRootComponent->getLocalPoint(zone.parentComponent, juce::Point<int>()).getY();
            zone.offsetY = static_cast<int>((y - static_cast<float>(top)) / k);
        }
    }
    StoreOverlayZones();
}

// Appends one line per mistake, such as "teh -> the ten ", to the warnings already collected.
void TutoEditorController::CheckSpelling(const std::string& text)
{
    if (mSpellChecker == nullptr)
        return;
    for (const SpellingMistake& mistake : SpellCheckText(*mSpellChecker, text))
    {
        std::string line = mistake.word + " -> ";
        for (const std::string& suggestion : mistake.suggestions)
            line += suggestion + " ";
        mSpellWarnings.push_back(line);
    }
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
