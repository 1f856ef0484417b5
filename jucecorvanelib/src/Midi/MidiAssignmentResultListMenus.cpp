// The MIDI assignment list's menus and input: the row menu, the choice of a
// parameter, the learn button, deletion, keys, the mouse and hiding.
#include "jucecorvanelib/src/Midi/MidiAssignmentResultList.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <functional>
#include <map>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kRowMenuMinWidth = 200;
} // namespace

void MidiAssignmentResultList::RowClicked(int kind, int row, int x, juce::ModifierKeys mods)
{
    // The previous value is put back at the end rather than false, so a nested call does not clear
    // the flag while the outer one is still running.
    const bool wasInside = std::exchange(mInsideRowClick, true);
    // The base class handles the click first, so the menu below reads the selection as that call
    // left it.
    ResultList::RowClicked(kind, row, x, mods);
    if (kind == kRightClick && row >= 0 && row < GetNbRows())
    {
        const int h = GetRowHeightPixels();
        // The point is the vertical middle of the row in the list's own coordinates: row 3 at a
        // height of 20 gives y = 3 * 20 + 10 = 70.
        ShowRowMenu(row, {x, row * h + h / 2});
    }
    mInsideRowClick = wasInside;
}

void MidiAssignmentResultList::ShowRowMenu(int row, juce::Point<int> position)
{
    const bool fallback = mSettings.controllerEditMode;
    const MidiAssignmentRow& clicked = mRows[static_cast<std::size_t>(row)];
    // A row without a controller (-1) is not looked up in the configuration and is shown as
    // absolute.
    const bool relative = clicked.controller != -1
                          && mManager.GetCurrentMIDIConfig(fallback).IsControllerRelative(clicked.controller,
                                                                                          clicked.channel);
    juce::PopupMenu menu;
    menu.addItem(kAbsoluteItem, "Absolute", true, !relative);
    menu.addItem(kRelativeItem, "Relative", true, relative);
    menu.addItem(kDeleteItem, "Delete", !fallback, false);
    // Changing the parameter works on one row, and that row is found again later by its controller
    // and channel, so a single selection and both values are required.
    if (GetSelection().size() == 1 && clicked.channel != -1 && clicked.controller != -1)
        menu.addItem(kChangeParameterItem, "Change Parameter", true, false);
    juce::PopupMenu::Options options = juce::PopupMenu::Options().withMinimumWidth(kRowMenuMinWidth);
    // The menu attaches to the row's minimum slider when there is one. Otherwise the target area
    // is an empty rectangle at the click point, set after the component because
    // withTargetComponent puts the component's whole bounds there.
    if (clicked.minSlider != nullptr)
        options = options.withTargetComponent(clicked.minSlider.get());
    else
        options = options.withTargetComponent(this).withTargetScreenArea(
            juce::Rectangle<int>(localPointToGlobal(position), localPointToGlobal(position)));
    // The SafePointer turns null if the list is deleted before the choice arrives. Only the row
    // index is captured, since a reference into mRows could dangle by then.
    juce::Component::SafePointer<MidiAssignmentResultList> self(this);
    MenuRunner::Show(menu, options, [self, row](int result) {
        if (self != nullptr)
            self->ApplyRowMenu(result, row);
    });
}

// Runs the chosen menu item. Absolute, relative and delete act on the whole selection, while
// changing the parameter acts on the clicked row. A dismissed menu gives 0, which matches no item
// and does nothing.
void MidiAssignmentResultList::ApplyRowMenu(int result, int row)
{
    const bool fallback = mSettings.controllerEditMode;
    switch (result)
    {
    case kAbsoluteItem:
    case kRelativeItem:
    {
        CLOG("gui", CLog::kInfo, "Right-Click - Set Absolute/Relative");
        // Read first: the notices may change the selection.
        std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
        for (const int index : GetSelection())
        {
            if (index >= 0 && index < GetNbRows())
                pairs.emplace_back(mRows[static_cast<std::size_t>(index)].controller,
                                   mRows[static_cast<std::size_t>(index)].channel);
        }
        for (const auto& [controller, channel] : pairs)
            mManager.SetMIDICCRelative(result == kRelativeItem, controller, channel, fallback);
        break;
    }
    case kDeleteItem:
        DeleteSelectedRows();
        break;
    case kChangeParameterItem:
    {
        if (row < 0 || row >= GetNbRows())
            return;
        // The controller and channel identify the row across the second menu, where an index could
        // come to name a different row.
        const std::int32_t controller = mRows[static_cast<std::size_t>(row)].controller;
        const std::int32_t channel = mRows[static_cast<std::size_t>(row)].channel;
        juce::Component::SafePointer<MidiAssignmentResultList> self(this);
        ChooseParameter(this, [self, controller, channel](std::int32_t chosen) {
            if (self == nullptr)
                return;
            // The row may have moved while the menu was open.
            const int index = self->FindRow(controller, channel);
            if (index >= 0)
                self->ChangeParameter(index, chosen);
        });
        break;
    }
    default:
        break;
    }
}

// Hands the row's controller and channel to the chosen parameter. The caller must pass a valid row
// index. If another row already shows the chosen parameter, that row is removed first, so the
// parameter is not listed twice through this change.
void MidiAssignmentResultList::ChangeParameter(int row, std::int32_t chosen)
{
    const bool fallback = mSettings.controllerEditMode;
    const std::int32_t controller = mRows[static_cast<std::size_t>(row)].controller;
    const std::int32_t channel = mRows[static_cast<std::size_t>(row)].channel;
    const auto shown = std::find_if(mRows.begin(), mRows.end(),
                                    [chosen](const MidiAssignmentRow& r) { return r.paramId == chosen; });
    if (shown != mRows.end())
    {
        const int index = static_cast<int>(shown - mRows.begin());
        mManager.SetMIDICCAssigned(chosen, -1, channel, fallback, false);
        SetSelection({}, false);
        if (index != row)
        {
            RemoveRowAt(index);
            // Removing a row above the clicked one moves it up by one: with the chosen parameter
            // at 1 and the clicked row at 4, the clicked row is now 3. Removal at 6 would leave it
            // at 4.
            row -= index < row ? 1 : 0;
        }
    }
    // The clicked row shows the chosen parameter from now on, so the notices
    // replace it rather than leave it stale.
    mRows[static_cast<std::size_t>(row)].paramId = chosen;
    // Only this row's pair changes hands; the old parameter keeps its other controllers.
    mManager.ReleaseController(controller, channel, fallback, false);
    // This has to follow the release, which names just the controller and channel: in the other
    // order it could undo the new assignment.
    mManager.SetMIDICCAssigned(chosen, controller, channel, fallback, false);
    UpdateChildrenBounds();
}

void MidiAssignmentResultList::ChooseParameter(juce::Component* target, std::function<void(std::int32_t)> chosen)
{
    if (mPresetManager == nullptr)
        return;
    juce::PopupMenu menu;
    std::map<int, std::int32_t> ids;
    // Numbering starts at 1 because a PopupMenu returns 0 when dismissed, so a parameter id of 0
    // could not serve as an item id. If ids 10, 11 and 12 are offered and 11 is not assignable,
    // item 1 maps to 10 and item 2 to 12.
    int next = 1;
    for (const std::uint32_t id : mPresetManager->GetParamIds(0))
    {
        // This controller exists just for the assignable check and the title, and is destroyed at
        // the end of the pass.
        const std::unique_ptr<IParameterController> parameter = MakeParameter(static_cast<std::int32_t>(id));
        if (parameter == nullptr || !parameter->IsMidiAssignable())
            continue;
        ids[next] = static_cast<std::int32_t>(id);
        menu.addItem(next, parameter->GetPrefixName() + parameter->GetTitle(), true, false);
        ++next;
    }
    const juce::Point<int> mouse = juce::Desktop::getMousePosition();
    // The screen area comes after the target component and replaces its bounds, so the menu opens
    // at the mouse pointer.
    juce::PopupMenu::Options options = juce::PopupMenu::Options()
                                           .withTargetComponent(target)
                                           .withTargetScreenArea(juce::Rectangle<int>(mouse, mouse));
    // The map and the callback are captured by value, so they remain valid after this function has
    // returned.
    MenuRunner::Show(menu, options, [ids, chosen](int result) {
        const auto found = ids.find(result);
        if (result != 0 && found != ids.end())
            chosen(found->second);
    });
}

void MidiAssignmentResultList::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                       const juce::MouseEvent& /*e*/)
{
    if (component == nullptr || component != mLearnButton)
        return;
    const bool fallback = mSettings.controllerEditMode;
    juce::Component::SafePointer<MidiAssignmentResultList> self(this);
    ChooseParameter(component, [self, fallback](std::int32_t chosen) {
        if (self != nullptr)
            self->mManager.SelectParamForMidiLearn(static_cast<std::uint32_t>(chosen), fallback);
    });
    // The button drops its hover look.
    DeclarativeUI::MouseState state;
    state.component = mLearnButton;
    mLearnButton->mouseExit(DeclarativeUI::MakeMouseEvent(state));
}

void MidiAssignmentResultList::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // Forgetting the button here keeps later clicks from being compared with, or sent to, a
    // deleted component.
    if (component == mLearnButton)
        mLearnButton = nullptr;
}

void MidiAssignmentResultList::DeleteSelectedRows()
{
    if (mSettings.controllerEditMode)
        return;
    std::vector<int> selected = GetSelection();
    // Descending order keeps the remaining indices valid: for 1, 3 and 5, removing 5 first leaves
    // 1 and 3 in place. Duplicates are dropped next, as a second 3 would delete the row that had
    // moved into that position.
    std::sort(selected.begin(), selected.end(), std::greater<>());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    for (const int index : selected)
    {
        if (index < 0 || index >= GetNbRows())
            continue;
        const MidiAssignmentRow& row = mRows[static_cast<std::size_t>(index)];
        const std::int32_t controller = row.controller;
        const std::int32_t channel = row.channel;
        // The row's own pair only: another row of the same parameter stays.
        if (controller != -1)
            mManager.ReleaseController(controller, channel, false, true);
        RemoveRowAt(index);
    }
    SetSelection({}, false);
    UpdateChildrenBounds();
}

void MidiAssignmentResultList::NotifyVisibilityChanged(bool showing)
{
    ResultList::NotifyVisibilityChanged(showing);
    if (mSettings.controllerEditMode)
        return;
    if (showing)
    {
        // A controller released while the list was hidden was never under
        // the user's eyes: its row goes rather than stay as a stale one.
        bool removed = false;
        // Walking backwards means a removal shifts only rows that were already checked.
        for (int i = GetNbRows() - 1; i >= 0; --i)
        {
            if (mRows[static_cast<std::size_t>(i)].stale)
            {
                RemoveRowAt(i);
                removed = true;
            }
        }
        if (removed)
        {
            mPending.reset();
            ClearSelectionQuietly();
            repaint();
            UpdateChildrenBounds();
        }
        return;
    }
    // Hiding the list ends MIDI learn and deselects the learn parameter, then drops the rows that
    // never got a controller along with any pending replacement.
    mManager.SetMidiLearnMode(false);
    mManager.SelectParamForMidiLearn(static_cast<std::uint32_t>(-1), false);
    ClearSelectionQuietly();
    for (int i = GetNbRows() - 1; i >= 0; --i)
    {
        if (mRows[static_cast<std::size_t>(i)].controller == -1)
            RemoveRowAt(i);
    }
    mPending.reset();
    UpdateChildrenBounds();
}

bool MidiAssignmentResultList::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if ((code == 'a' || code == 'A') && key.getModifiers().isCtrlDown())
    {
        // Ctrl+A toggles: when the selection is as large as the list it is cleared, otherwise
        // every row is selected.
        if (static_cast<int>(GetSelection().size()) == GetNbRows())
            SetSelection({}, false);
        else
        {
            std::vector<int> all(static_cast<std::size_t>(GetNbRows()));
            for (int i = 0; i < GetNbRows(); ++i)
                all[static_cast<std::size_t>(i)] = i;
            SetSelection(all, false);
        }
        return true;
    }
    if (key == juce::KeyPress::deleteKey || key == juce::KeyPress::backspaceKey)
    {
        // In controller-edit mode the key is consumed without effect. With an empty list it is
        // reported as unhandled, so JUCE can offer it to the parent component.
        if (mSettings.controllerEditMode)
            return true;
        if (GetNbRows() == 0)
            return false;
        DeleteSelectedRows();
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        // Escape clears the selection but does not return, so the base class still sees the key.
        SetSelection({}, false);
        repaint();
    }
    return ResultList::keyPressed(key);
}

void MidiAssignmentResultList::mouseUp(const juce::MouseEvent& e)
{
    const int row = GetRowAtY(e.y);
    // In a JUCE mouse-up event the modifiers still include the button being released, so this test
    // recognises a right click.
    mAlreadySelected = e.mods.isRightButtonDown() && row >= 0 && IsSelected(row);
    // A right click inside the selection keeps it, so the menu acts on all of it.
    if (mAlreadySelected)
        SetSelectionLocked(true);
    ResultList::mouseUp(e);
    // The lock spans just the base class call, which handles the click, so later clicks can change
    // the selection again.
    if (mAlreadySelected)
        SetSelectionLocked(false);
    mAlreadySelected = false;
}

} // namespace Corvane::JuceCorvaneLib
