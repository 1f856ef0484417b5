/*
 * Shows the mappings of the edited macro as rows, each with a button, range knobs and a curve
 * editor. UpdatePanel has no effect until InitAfterAllGUILoaded, which finds the widgets by name,
 * has completed once; it then reads the current slot's family from ParamMappingMgr and rebinds and
 * relabels the rows. Clicks and keys change toggle states, the assign target or the mappings, and
 * deletions end in one refresh. The buttons' toggle states hold the selection, while mCurrentRow
 * names the row whose curve is shown and where a Shift range starts. The widget pointers are
 * dropped when a watched widget is deleted.
 */
#include "wrapperlib/src/Macros/MacroContentPanel.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/IMappingCurveEditor.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>
#include <cmath>

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::ButtonBase;

namespace
{

/** Edit gestures the panel opens on a curve's range. */
constexpr std::uint32_t kMacroCurveEditOrigin = 11;

// Points a control at a parameter, then has it read the model, in that order so that the value
// shown belongs to the new id. A null view is skipped, which lets callers pass optional widgets,
// and kNoParamId becomes the −1 the views use for unbound.
void Bind(JuceCorvaneLib::DeclarativeUI::IViewControlled* view, std::uint32_t id)
{
    if (view == nullptr)
        return;
    const int paramId = id == kNoParamId ? -1 : static_cast<int>(id);
    view->SetParamIdForIndex(0, paramId);
    view->UpdateViewFromModel(paramId);
}

template <typename T>
T* As(JuceCorvaneLib::DeclarativeUI::SmartComponent* component)
{
    return component != nullptr ? dynamic_cast<T*>(component) : nullptr;
}

/** A direct named child of the parent. */
JuceCorvaneLib::DeclarativeUI::SmartComponent* DirectChild(JuceCorvaneLib::DeclarativeUI::SmartComponent& parent,
                                                           const std::string& name)
{
    return parent.FindChildRecursive(name, false);
}

} // namespace

// Registers the panel with the manager at once, before any row exists; until the widgets are
// found, UpdatePanel returns early and the loops over rows and macros have nothing to visit.
MacroContentPanel::MacroContentPanel(const std::string& name, ParamMappingMgr& mappingManager)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mMappingMgr(mappingManager)
{
    mMappingMgr.SetMacroPanel(this);
    RegisterSignal<void()>("OpenMacroPanel", &mOpenMacroPanel);
    RegisterSignal<void()>("CloseMacroPanel", &mCloseMacroPanel);
    RegisterSignal<void(int)>("OpenEditViewPanel", &mOpenEditViewPanel);
    RegisterSlot<void()>("QuitAssignMode", [this] { QuitAssignMode(); });
    setWantsKeyboardFocus(true);
}

MacroContentPanel::~MacroContentPanel()
{
    // Another panel may have registered itself since, and its registration must survive the
    // destruction of this one.
    if (mMappingMgr.GetMacroPanel() == this)
        mMappingMgr.SetMacroPanel(nullptr);
    ForgetEnvelopeListeners();
    for (MacroRow& row : mRows)
        if (row.mButton != nullptr)
            row.mButton->RemoveListener(this);
    if (mAddDestination != nullptr)
        mAddDestination->RemoveListener(this);
    mRows.clear();
    mMacros.clear();
}

// Must run before mRows is cleared, because the rows hold the references to the editors being
// listened to. An editor that no longer exists gives null and is skipped.
void MacroContentPanel::ForgetEnvelopeListeners()
{
    for (MacroRow& row : mRows)
        if (juce::Component* env = row.mEnvComponent.getComponent())
            env->removeMouseListener(this);
}

MacroContentPanel::SmartComponent* MacroContentPanel::FindNamed(const std::string& name) const
{
    // When the builder's table is set it decides alone: a name it lacks gives null, and the widget
    // tree is not searched.
    if (mNamedComponents != nullptr)
    {
        const auto found = mNamedComponents->find(name);
        return found != mNamedComponents->end() ? found->second : nullptr;
    }
    // Without the builder's table: the tree from its topmost widget.
    SmartComponent* top = nullptr;
    // The walk does not stop at the first match: each smart component met replaces the last, so
    // the outermost one wins even when plain JUCE components lie between.
    for (juce::Component* c = const_cast<MacroContentPanel*>(this); c != nullptr; c = c->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(c))
            top = smart;
    if (top == nullptr)
        return nullptr;
    if (top->getName().toStdString() == name)
        return top;
    return top->FindChildRecursive(name, true);
}

// Collects the widgets again from scratch, so it may run more than once. The number of rows comes
// from the edited macro's family in slot 0; the other slots are later clamped to it. Without such
// a family it returns early, and after a first run like that UpdatePanel still does nothing.
void MacroContentPanel::InitAfterAllGUILoaded()
{
    ForgetEnvelopeListeners();
    mRows.clear();
    mMacros.clear();
    mCurrentRow = -1;

    const std::int32_t edited = mMappingMgr.GetEditedMacroIndex();
    const MappingFamily* family =
        edited < 0 ? nullptr : mMappingMgr.FindMacroFamily(0, static_cast<std::size_t>(edited));
    if (family == nullptr)
        return;

    // Widget names count from 1 while rows count from 0: mRows[0] holds "Macro Container 1" with
    // "Macro Min 1 Knob" and "Macro Max 1 Knob" directly inside that button. The curve's view and
    // editor are searched at any depth below the panel. A missing widget throws, so later code
    // uses the row pointers without null checks.
    for (std::size_t i = 1; i <= family->mHolders.size(); ++i)
    {
        const std::string number = std::to_string(i);
        MacroRow row;
        SmartComponent* buttonComponent = DirectChild(*this, "Macro Container " + number);
        row.mButton = As<ButtonBase>(buttonComponent);
        if (row.mButton == nullptr)
            CORVANE_THROW("Error in MacroContentPanel mButton");
        row.mButton->AddListener(this);
        row.mMinSlider = As<IViewControlled>(DirectChild(*row.mButton, "Macro Min " + number + " Knob"));
        if (row.mMinSlider == nullptr)
            CORVANE_THROW("Error in MacroContentPanel mMinSlider");
        row.mMaxSlider = As<IViewControlled>(DirectChild(*row.mButton, "Macro Max " + number + " Knob"));
        if (row.mMaxSlider == nullptr)
            CORVANE_THROW("Error in MacroContentPanel mMaxSlider");
        row.mMacroViewSlider =
            As<IViewControlled>(FindChildRecursive("Macro Envelope " + number + " Macro View", true));
        if (row.mMacroViewSlider == nullptr)
            CORVANE_THROW("Error in MacroContentPanel mMacroViewSlider");
        SmartComponent* envComponent = FindChildRecursive("Macro Envelope " + number + " Editor", true);
        row.mMacroEnv = As<IMappingCurveEditor>(envComponent);
        if (row.mMacroEnv == nullptr)
            CORVANE_THROW("Error in MacroContentPanel mMacroEnv");
        // The true also delivers events from the editor's nested children; mouseDown and mouseUp
        // climb from the child back to its row.
        envComponent->addMouseListener(this, true);
        row.mEnvComponent = envComponent;
        mRows.push_back(row);
    }

    SmartComponent* macroPanel = FindNamed("macroPanel");
    if (macroPanel == nullptr)
        CORVANE_THROW("Error in MacroContentPanel parent");

    const std::size_t macroCount = mMappingMgr.GetSlot(0).mMacroParams.size();
    for (std::size_t i = 1; i <= macroCount; ++i)
    {
        const std::string number = std::to_string(i);
        MacroControls controls;
        SmartComponent* toolbar = FindNamed("Toolbar_Macros " + number + " Slider");
        // The cast serves as a test only: the widget is kept as a component because setEnabled is
        // what the panel needs from it. Unlike the row widgets, these macro controls may be
        // absent, and their users check for null.
        controls.mToolbarSlider = As<IViewControlled>(toolbar) != nullptr ? toolbar : nullptr;
        SmartComponent* info = FindNamed("Info Macro " + number + " Knob");
        controls.mInfoKnob = As<IViewControlled>(info) != nullptr ? info : nullptr;
        controls.mMacroKnob = As<IViewControlled>(macroPanel->FindChildRecursive("Macro " + number + " Knob", true));
        controls.mNameBox = As<IViewControlled>(macroPanel->FindChildRecursive("Macro " + number + " Name", true));
        mMacros.push_back(controls);
    }

    mAddDestination = As<ButtonBase>(macroPanel->FindChildRecursive("Panel Macro Add Destination", true));
    if (mAddDestination == nullptr)
        CORVANE_THROW("Error in MacroContentPanel mAddDestination");
    mAddDestination->AddListener(this);

    // On a first run mInitialised is still false here, so this call sets the enabled states but
    // cannot refresh the rows; they are filled by the next UpdatePanel.
    UpdateMacroEnables();
    mInitialised = true;
}

// Row j shows mapping j of source j, so the same index selects the source and the mapping within
// it. No edited macro, no family, a row past the sources and an unmapped row all give kNoParamId.
std::uint32_t MacroContentPanel::RowDestination(std::uint32_t slot, std::size_t j) const
{
    const std::int32_t edited = mMappingMgr.GetEditedMacroIndex();
    const MappingFamily* family =
        edited < 0 ? nullptr : mMappingMgr.FindMacroFamily(slot, static_cast<std::size_t>(edited));
    if (family == nullptr || j >= family->mSources.size())
        return kNoParamId;
    return mMappingMgr.GetMappedDestination(family->mSources[j], j).value_or(kNoParamId);
}

// Counts holders, whether or not they map anything, limited to the rows built from slot 0. A
// family of 8 holders with 6 rows gives 6.
std::size_t MacroContentPanel::FilledRows(std::uint32_t slot) const
{
    const std::int32_t edited = mMappingMgr.GetEditedMacroIndex();
    const MappingFamily* family =
        edited < 0 ? nullptr : mMappingMgr.FindMacroFamily(slot, static_cast<std::size_t>(edited));
    return family == nullptr ? 0 : std::min(family->mHolders.size(), mRows.size());
}

// The family is dereferenced unchecked: callers must first make sure that the edited macro has one
// in this slot. Lists shorter than j leave the matching control unbound.
void MacroContentPanel::BindRow(MacroRow& row, std::uint32_t slot, std::size_t j)
{
    const MappingFamily& family =
        *mMappingMgr.FindMacroFamily(slot, static_cast<std::size_t>(mMappingMgr.GetEditedMacroIndex()));
    const auto at = [j](const std::vector<std::uint32_t>& list) { return j < list.size() ? list[j] : kNoParamId; };
    Bind(row.mMinSlider, at(family.mMinParams));
    Bind(row.mMaxSlider, at(family.mMaxParams));
    Bind(row.mMacroViewSlider, at(family.mSources));
    if (j < family.mCurves.size())
    {
        const MappingCurveRef& curve = family.mCurves[j];
        std::vector<int> ids;
        // The curve takes its ids as x, y pairs with the steps parameter last. X ids 10, 11 and Y
        // ids 20, 21 without a steps parameter give 10, 20, 11, 21, −1. An unpaired x or y is
        // dropped.
        for (std::size_t k = 0; k < curve.mXParams.size() && k < curve.mYParams.size(); ++k)
        {
            ids.push_back(static_cast<int>(curve.mXParams[k]));
            ids.push_back(static_cast<int>(curve.mYParams[k]));
        }
        ids.push_back(curve.mStepsParam == kNoParamId ? -1 : static_cast<int>(curve.mStepsParam));
        row.mMacroEnv->SetCurveParams(ids);
    }
}

// Rebuilds what the rows show from the manager's state. mUpdating holds it off while DeleteMapping
// runs, so a callback from the manager cannot rebind rows halfway through; whoever deletes
// refreshes afterwards. The current row is reset, which makes the first row's curve the one shown.
void MacroContentPanel::UpdatePanel()
{
    if (!mInitialised || mUpdating)
        return;
    mCurrentRow = -1;
    bool prefix = false;
    if (JuceCorvaneLib::IPresetManager* presets = mMappingMgr.GetPresetManager())
        prefix = presets->GetCurrentPreset().id.IsTwoPart();
    mMappingMgr.NotifyMacroAssignedParamIdChanged(kNoParamId, false);

    const std::int32_t currentSlot = mMappingMgr.GetCurrentSlot();
    const std::int32_t edited = mMappingMgr.GetEditedMacroIndex();
    const MappingFamily* family =
        currentSlot < 0 || currentSlot >= 3 || edited < 0
            ? nullptr
            : mMappingMgr.FindMacroFamily(static_cast<std::uint32_t>(currentSlot), static_cast<std::size_t>(edited));
    // No valid slot, edited macro or family: the buttons are hidden, and the macro knobs and
    // curves stay as they were.
    if (family == nullptr)
    {
        for (MacroRow& row : mRows)
            row.mButton->setVisible(false);
        return;
    }
    const auto slot = static_cast<std::uint32_t>(currentSlot);
    // Mapping mode is not kept when the current slot is a part but no part is selected.
    if (slot != 0 && mMappingMgr.GetSelectedPart() == 0)
        mMappingMgr.SetMappingMode(false);

    // The target id is stored as a parameter value, hence the truncation to an integer. At −1 no
    // row is toggled on below.
    std::int32_t target = -1;
    if (const auto value = mMappingMgr.GetWellKnownValue("CurrentMapAssignTargetParamId"))
        target = static_cast<std::int32_t>(std::trunc(*value));

    const std::size_t r = std::min(family->mHolders.size(), mRows.size());
    if (r > 0 && !family->mSources.empty())
        mMappingMgr.SelectMapAssignSource(family->mSources[0]);

    bool anyShown = false;
    for (std::size_t j = 0; j < r; ++j)
    {
        MacroRow& row = mRows[j];
        BindRow(row, slot, j);
        const std::uint32_t d = RowDestination(slot, j);
        std::string name = d == kNoParamId ? std::string() : mMappingMgr.GetDisplayName(d, false);
        const std::uint32_t dSlot = d == kNoParamId ? 0 : GetSlotFromParamId(d);
        // A destination may itself be a macro of part 1 or 2. It is then shown under the name
        // stored in that part's record; an empty or missing name leaves the display name in place.
        if (d != kNoParamId && (dSlot == 1 || dSlot == 2) && mMappingMgr.IsMacroParam(d))
        {
            const MappingSlot& record = mMappingMgr.GetSlot(dSlot);
            const auto& macros = record.mMacroParams;
            const auto it = std::find(macros.begin(), macros.end(), d);
            if (it != macros.end())
            {
                const auto index = static_cast<std::size_t>(it - macros.begin());
                if (index < record.mMacroNames.size() && !record.mMacroNames[index].empty())
                    name = record.mMacroNames[index];
            }
        }
        // In a two-part preset a destination "Cutoff" in slot 2 reads "P2 Cutoff"; in slot 0, or
        // in any other preset, it reads "Cutoff".
        const std::string label =
            (d != kNoParamId && dSlot != 0 && prefix) ? "P" + std::to_string(dSlot) + " " + name : name;
        row.mButton->SetText(label);
        row.mButton->repaint();
        // Visibility follows the name and not the id, so a destination without a name is hidden as
        // well and does not count for anyShown.
        row.mButton->setVisible(!name.empty());
        anyShown = anyShown || !name.empty();
        // The refresh replaces the user's selection: a row stays on only if its destination is the
        // current assign target, so a selection of several different destinations is lost.
        row.mButton->SetToggleState(!name.empty() && target != -1 && d == static_cast<std::uint32_t>(target));
        if (d != kNoParamId)
            mMappingMgr.NotifyMacroAssignedParamIdChanged(d, true);
    }

    const MappingSlot& record = mMappingMgr.GetSlot(slot);
    for (std::size_t i = 0; i < mMacros.size(); ++i)
    {
        MacroControls& controls = mMacros[i];
        // A control past the end of this slot's list is unbound, so it cannot go on editing a
        // parameter of the slot shown before.
        Bind(controls.mMacroKnob, i < record.mMacroParams.size() ? record.mMacroParams[i] : kNoParamId);
        Bind(controls.mNameBox, i < record.mMacroNameParams.size() ? record.mMacroNameParams[i] : kNoParamId);
        if (static_cast<std::int32_t>(i) == edited)
        {
            if (controls.mToolbarSlider != nullptr)
                controls.mToolbarSlider->setEnabled(anyShown);
            if (controls.mInfoKnob != nullptr)
                controls.mInfoKnob->setEnabled(anyShown);
        }
    }
    // Comes after the loop because it reads the visibility the buttons have just been given.
    ShowCurrentEnvelope();
}

// Shows the curve of the current row and hides the others. With no current row (−1) it falls back
// to row 0, and a row whose button is hidden shows no curve at all.
void MacroContentPanel::ShowCurrentEnvelope()
{
    const std::size_t current = mCurrentRow >= 0 ? static_cast<std::size_t>(mCurrentRow) : 0;
    for (std::size_t j = 0; j < mRows.size(); ++j)
    {
        juce::Component* editor = mRows[j].mEnvComponent.getComponent();
        if (editor == nullptr)
            continue;
        // The editor's group (with the macro's view) when it has one.
        juce::Component* shown = editor->getParentComponent() != this ? editor->getParentComponent() : editor;
        // setVisible is called on a real change only, and on the whole group when the editor sits
        // in one, so that the macro's view goes with it.
        const bool visible = j == current && mRows[j].mButton->isVisible();
        if (shown != nullptr && shown->isVisible() != visible)
            shown->setVisible(visible);
    }
}

// Moves the controls off the parameters of a slot about to be emptied. Slot 0 needs no move, and a
// slot that is not current has no control bound by UpdatePanel.
void MacroContentPanel::RebindControls(std::uint32_t slot)
{
    if (slot == 0 || static_cast<std::int32_t>(slot) != mMappingMgr.GetCurrentSlot())
        return;
    // Zero rows alone does not end the call: a family without holders still lets the macro knobs
    // be rebound. The max turns an edited index of −1 into 0, since as an unsigned index it would
    // be huge; the question is then whether macro 0 has a family.
    const std::size_t r = FilledRows(0);
    if (r == 0 && mMappingMgr.FindMacroFamily(0, static_cast<std::size_t>(
                                                        std::max(mMappingMgr.GetEditedMacroIndex(), 0))) == nullptr)
        return;
    for (std::size_t j = 0; j < r; ++j)
        BindRow(mRows[j], 0, j);
    const MappingSlot& record = mMappingMgr.GetSlot(0);
    if (record.mMacroParams.empty())
        return;
    for (std::size_t i = 0; i < mMacros.size(); ++i)
    {
        if (i < record.mMacroParams.size())
            Bind(mMacros[i].mMacroKnob, record.mMacroParams[i]);
        if (i < record.mMacroNameParams.size())
            Bind(mMacros[i].mNameBox, record.mMacroNameParams[i]);
    }
}

// While "MIDI Assign" is above 0 the macros are enabled even without mappings; a value that cannot
// be read counts as off.
void MacroContentPanel::UpdateMacroEnables()
{
    const bool midiAssign = mMappingMgr.GetWellKnownValue("MIDI Assign").value_or(0.0f) > 0.0f;
    for (std::size_t i = 0; i < mMacros.size(); ++i)
    {
        const bool enabled = midiAssign || mMappingMgr.MacroHasMappings(i);
        if (mMacros[i].mToolbarSlider != nullptr)
            mMacros[i].mToolbarSlider->setEnabled(enabled);
        if (mMacros[i].mInfoKnob != nullptr)
            mMacros[i].mInfoKnob->setEnabled(enabled);
    }
    // A panel that is not showing is left alone, as NotifyVisibilityChanged refreshes it when it
    // appears.
    if (isShowing())
        UpdatePanel();
}

// The part is selected before mapping mode goes on, because the UpdatePanel that follows turns the
// mode off again if the slot is a part and none is selected. The target is cleared so that the
// first parameter assigned does not go to an old one.
void MacroContentPanel::StartAssignMode()
{
    const std::int32_t slot = mMappingMgr.GetCurrentSlot();
    if (JuceCorvaneLib::IPresetManager* presets = mMappingMgr.GetPresetManager())
        presets->SelectPart(slot);
    mOpenEditViewPanel(slot);
    mMappingMgr.SetMappingMode(true);
    mMappingMgr.SetCurrentMapAssignTarget(kNoParamId);
    mMappingMgr.NotifyMacroAssignedParamIdChanged(kNoParamId, false);
}

// Leaves the rows as they are: callers refresh when the panel stays on screen, and hiding the
// panel needs no refresh.
void MacroContentPanel::EndAssignMode()
{
    if (mAddDestination != nullptr && mAddDestination->GetToggleState())
        mAddDestination->SetToggleState(false);
    mMappingMgr.SetMappingMode(false);
    mMappingMgr.SetCurrentMapAssignTarget(kNoParamId);
    mMappingMgr.NotifyMacroAssignedParamIdChanged(kNoParamId, false);
}

void MacroContentPanel::QuitAssignMode()
{
    EndAssignMode();
    UpdatePanel();
}

// Assign mode must not outlive the panel on screen, so hiding ends it; showing catches up on
// changes made while hidden.
void MacroContentPanel::NotifyVisibilityChanged(bool showing)
{
    SmartComponent::NotifyVisibilityChanged(showing);
    if (showing)
        UpdatePanel();
    else
        EndAssignMode();
}

// Maps the given entry of the source to kNoParamId, which removes it. The assign target is cleared
// first so that it cannot keep naming the removed destination. The caller must call UpdatePanel
// afterwards, as refreshes are blocked in here; this way deleting several rows costs one refresh.
void MacroContentPanel::DeleteMapping(std::uint32_t source, std::size_t index)
{
    mUpdating = true;
    mMappingMgr.SetCurrentMapAssignTarget(kNoParamId);
    mMappingMgr.SetParamMapping(source, kNoParamId, static_cast<std::int64_t>(index));
    if (JuceCorvaneLib::IPresetManager* presets = mMappingMgr.GetPresetManager())
        presets->SetModified(true);
    mUpdating = false;
}

void MacroContentPanel::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    if (component == nullptr)
        return;
    if (mAddDestination != nullptr && component == mAddDestination)
    {
        // The manager's state decides between starting and ending, not the button's toggle state.
        if (mMappingMgr.IsMappingInProgress())
            EndAssignMode();
        else
            StartAssignMode();
        UpdatePanel();
        return;
    }
    for (std::size_t row = 0; row < mRows.size(); ++row)
        if (component == mRows[row].mButton)
        {
            // isPopupMenu also covers Ctrl-click on macOS, which therefore opens the menu and
            // never reaches OnRowClicked.
            if (e.mods.isRightButtonDown() || e.mods.isPopupMenu())
            {
                juce::PopupMenu menu;
                menu.addItem(1, "Delete");
                // The panel may be gone by the time a choice arrives, so the callback holds a
                // SafePointer that turns null with it. The row is kept by index, not by pointer,
                // and DeleteFromMenu checks it again in case the rows changed meanwhile.
                juce::Component::SafePointer<MacroContentPanel> self(this);
                JuceCorvaneLib::MenuRunner::Show(menu, *mRows[row].mButton, [self, row](int result) {
                    if (result == 1 && self != nullptr)
                        self->DeleteFromMenu(row);
                });
            }
            else
                OnRowClicked(row, e);
            return;
        }
}

void MacroContentPanel::DeleteFromMenu(std::size_t row)
{
    if (row >= mRows.size())
        return;
    CLOG("gui", CLog::kInfo, "Right-Click - Delete Mapping ", std::to_string(row + 1));
    const std::int32_t slot = mMappingMgr.GetCurrentSlot();
    const std::int32_t edited = mMappingMgr.GetEditedMacroIndex();
    const MappingFamily* family =
        slot < 0 || slot >= 3 || edited < 0
            ? nullptr
            : mMappingMgr.FindMacroFamily(static_cast<std::uint32_t>(slot), static_cast<std::size_t>(edited));
    if (family != nullptr)
    {
        // The sources are copied: removing a mapping may refresh the family.
        const std::vector<std::uint32_t> sources = family->mSources;
        const std::size_t r = std::min(sources.size(), mRows.size());
        // A menu opened on a selected row acts on the whole selection, otherwise on that row
        // alone. With rows 0 and 2 on, "Delete" on row 2 removes both, and on row 1 removes just
        // row 1.
        if (mRows[row].mButton->GetToggleState())
        {
            for (std::size_t j = 0; j < r; ++j)
                if (mRows[j].mButton->GetToggleState())
                    DeleteMapping(sources[j], j);
        }
        else if (row < r)
            DeleteMapping(sources[row], row);
    }
    UpdatePanel();
}

// Turns a click into selection, assign target and current row. A plain click clears the other
// rows, Ctrl or Command leaves them, and Shift forces the clicked row on before the range is
// worked out. A click that leaves its row off clears the target.
void MacroContentPanel::OnRowClicked(std::size_t clicked, const juce::MouseEvent& e)
{
    const bool shift = e.mods.isShiftDown();
    const bool ctrl = e.mods.isCtrlDown() || e.mods.isCommandDown();
    ButtonBase* button = mRows[clicked].mButton;
    if (shift)
        button->SetToggleState(true);
    if (!shift && !ctrl)
        for (std::size_t j = 0; j < mRows.size(); ++j)
            if (j != clicked && mRows[j].mButton->GetToggleState())
                mRows[j].mButton->SetToggleState(false);

    std::uint32_t target = kNoParamId;
    if (button->GetToggleState())
    {
        // Without the focus, Delete and Ctrl+A would not reach keyPressed.
        grabKeyboardFocus();
        const std::int32_t slot = mMappingMgr.GetCurrentSlot();
        if (slot >= 0 && slot < 3)
            target = RowDestination(static_cast<std::uint32_t>(slot), clicked);
    }
    mMappingMgr.SetCurrentMapAssignTarget(target);

    std::vector<int> selected;
    for (std::size_t j = 0; j < mRows.size(); ++j)
        if (mRows[j].mButton->GetToggleState())
            selected.push_back(static_cast<int>(j));
    const int clickedRow = static_cast<int>(clicked);
    // The current row is the start of a Shift range, so it moves only when a single row is left
    // on, or when it is no longer part of a multiple selection.
    if (selected.size() == 1)
        mCurrentRow = selected.front();
    else if ((ctrl || shift) && selected.size() > 1 &&
             std::find(selected.begin(), selected.end(), mCurrentRow) == selected.end())
        mCurrentRow = clickedRow;
    // Rows between the current and the clicked one are turned on, the rest off. With row 1
    // current, Shift on row 4 selects 1 to 4; Shift on row 2 then gives 1 to 2 and turns 3 and 4
    // off. Starting at the first selected row is enough, since the rows before it are already off.
    if (shift && selected.size() > 1)
    {
        const int lo = std::min(mCurrentRow, clickedRow);
        const int hi = std::max(mCurrentRow, clickedRow);
        for (int j = std::min(lo, selected.front()); j < static_cast<int>(mRows.size()); ++j)
            mRows[static_cast<std::size_t>(j)].mButton->SetToggleState(j >= lo && j <= hi);
    }
    ShowCurrentEnvelope();
}

// Returns false without a family, so the key can travel on to the parent component. Delete and
// Backspace are consumed even when no row is selected.
bool MacroContentPanel::keyPressed(const juce::KeyPress& key)
{
    const std::int32_t slot = mMappingMgr.GetCurrentSlot();
    const std::int32_t edited = mMappingMgr.GetEditedMacroIndex();
    const MappingFamily* family =
        slot < 0 || slot >= 3 || edited < 0
            ? nullptr
            : mMappingMgr.FindMacroFamily(static_cast<std::uint32_t>(slot), static_cast<std::size_t>(edited));
    if (family == nullptr)
        return false;
    const std::vector<std::uint32_t> sources = family->mSources;
    const std::size_t r = std::min({family->mHolders.size(), mRows.size(), sources.size()});
    if (key.getKeyCode() == juce::KeyPress::deleteKey || key.getKeyCode() == juce::KeyPress::backspaceKey)
    {
        for (std::size_t j = 0; j < r; ++j)
            if (mRows[j].mButton->GetToggleState())
                DeleteMapping(sources[j], j);
        UpdatePanel();
        return true;
    }
    const int code = key.getKeyCode();
    if ((code == 'A' || code == 'a') && (key.getModifiers().isCtrlDown() || key.getModifiers().isCommandDown()))
    {
        if (r > 0)
        {
            // Row 0 decides for all: if it is off the rows go on, if it is on they go off. Pressed
            // with only row 2 selected, it selects everything.
            const bool on = !mRows[0].mButton->GetToggleState();
            for (std::size_t j = 0; j < r; ++j)
                mRows[j].mButton->SetToggleState(on);
        }
        return true;
    }
    return false;
}

// Climbs from the component under the mouse to an editor the rows know, stopping at the panel. The
// row's minimum parameter stands for the whole curve in the edit gesture. The result is −1 outside
// the editors, and also when that knob is unbound.
int MacroContentPanel::EnvelopeRowParamId(const juce::Component* component) const
{
    for (const juce::Component* c = component; c != nullptr && c != this; c = c->getParentComponent())
        for (const MacroRow& row : mRows)
            if (row.mEnvComponent.getComponent() == c)
                return row.mMinSlider->GetParamIdFromIdx(0);
    return -1;
}

// The panel gets its own events here as well as those of the curve editors it listens to.
// eventComponent tells them apart: its own go to the base class, the others open an edit gesture.
void MacroContentPanel::mouseDown(const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
    {
        SmartComponent::mouseDown(e);
        return;
    }
    const int id = EnvelopeRowParamId(e.eventComponent);
    if (id != -1)
        mMappingMgr.GetController().BeginParamEdit(kMacroCurveEditOrigin, static_cast<std::uint32_t>(id));
}

// Closes the gesture opened by mouseDown. The id is looked up anew, so the row must keep its
// binding during the drag for both calls to name the same parameter.
void MacroContentPanel::mouseUp(const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
    {
        SmartComponent::mouseUp(e);
        return;
    }
    const int id = EnvelopeRowParamId(e.eventComponent);
    if (id != -1)
        mMappingMgr.GetController().EndParamEdit(kMacroCurveEditOrigin, static_cast<std::uint32_t>(id));
}

// One deleted widget invalidates the whole set, because the rows hold plain pointers to widgets
// that sit inside each other. With the lists empty, the loops over them do nothing until
// InitAfterAllGUILoaded fills them again.
void MacroContentPanel::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mAddDestination)
        mAddDestination = nullptr;
    ForgetEnvelopeListeners();
    mRows.clear();
    mMacros.clear();
    mCurrentRow = -1;
}

} // namespace Corvane::WrapperLib
