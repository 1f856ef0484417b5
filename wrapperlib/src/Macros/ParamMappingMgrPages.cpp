// ParamMappingMgr: the listener of the reserved parameters that drive the
// mapping pages and modes, hardware slot selection, and the reload of the
// slots' mappings after a preset load or a state restore.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "wrapperlib/src/Macros/IMacroPanel.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
// Reacts to changes of the parameters that choose the current slot and the assign modes, and
// rebuilds the slots' mappings when a new controller name or a preset calls for it. OnParamChanged
// is the listener: it tells parameters apart by id and writers apart by origin, the numbers below.
// A hardware button release goes through SelectSlotFromHardware, which writes the tab parameter. A
// reload goes through ReloadMappings, which asks ComputeSlotReloadFlags about each slot before
// loading it. Both roads share mCurrentSlot and mWorkingSlot, and mHwSelectInProgress keeps a
// reload from writing the tab during a hardware selection.
constexpr std::uint32_t kPagesSystem = 2;
constexpr std::uint32_t kRefresh = 4;
constexpr std::uint32_t kMidiController = 5;
constexpr std::uint32_t kTakeover = 6;
constexpr std::uint32_t kPagesSilent = 8;
constexpr std::uint32_t kPresetPlayer = 1;
constexpr std::uint32_t kPresetPlayerRack = 60;

std::int32_t PageOf(float value)
{
    // Both scales written in this file decode alike: page 1 is written as 0.33333334 or as 0.5,
    // which gives 1.0 or 1.5, both cut to 1. A value of 1.0 gives 3 and needs the clamp to end on
    // page 2.
    return std::clamp(static_cast<std::int32_t>(value * 3.0f), 0, 2);
}

/** Restores a flag when the scope ends, also through an exception. */
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : mFlag(flag) { mFlag = true; }
    // Writes false, not the value found on entry, so nested scopes must not share a flag: the
    // inner one would clear it while the outer still runs.
    ~FlagScope() { mFlag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
};

// The first four bytes are a signed integer, and -1 means an empty holder. Shorter data counts as
// no mapping; memcpy is used because the string's bytes need not be aligned for an integer.
bool HoldsMapping(const std::string& bytes)
{
    std::int32_t value = -1;
    if (bytes.size() < sizeof(value))
        return false;
    std::memcpy(&value, bytes.data(), sizeof(value));
    return value != -1;
}
} // namespace

void ParamMappingMgr::SetMappingMode(bool on)
{
    if (const auto id = WellKnownId("MapAssignModeOn"))
        Write(kPagesSystem, *id, on ? 1.0f : 0.0f);
}

void ParamMappingMgr::SetSplitPointMode(bool on)
{
    if (const auto id = WellKnownId("SplitPointMode"))
        Write(kPagesSystem, *id, on ? 1.0f : 0.0f);
}

void ParamMappingMgr::SetCurrentMapAssignTarget(std::uint32_t id)
{
    // -1 marks no target, a value that no converted unsigned id can take.
    if (const auto target = WellKnownId("CurrentMapAssignTargetParamId"))
        Write(kPagesSystem, *target, id == kNoParamId ? -1.0f : static_cast<float>(id));
}

void ParamMappingMgr::NotifyMacroAssignedParamIdChanged(std::uint32_t id, bool flag)
{
    const auto target = WellKnownId("MacroAssignedParamIdChanged");
    if (!target)
        return;
    // Id and flag travel as one eight-byte payload, so both arrive in a single change; a reader
    // must take them in this order.
    const std::int32_t bytes[2] = {static_cast<std::int32_t>(id), flag ? 1 : 0};
    ParamValue value;
    value.SetData(bytes, sizeof(bytes));
    mController.SetParamValue(kPagesSystem, *target, value);
}

// Type 1 answers with the instrument type of the working slot, type 2 with the slot's number. A
// working slot out of range gives 0 for type 1 but is returned as it stands for type 2; an unknown
// type throws.
std::int32_t ParamMappingMgr::GetCurrentMappingPage(std::int32_t pageType) const
{
    switch (pageType)
    {
    case 0:
        return 0;
    case 1:
        return mWorkingSlot >= 0 && mWorkingSlot < static_cast<std::int32_t>(kSlots)
                   ? mSlots[static_cast<std::size_t>(mWorkingSlot)].mInstrumentType
                   : 0;
    case 2:
        return mWorkingSlot;
    default:
        CLOG("parameters", CLog::kError, "unknown param mapping type", pageType);
        throw std::out_of_range("unknown param mapping type" + std::to_string(pageType));
    }
}

void ParamMappingMgr::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
{
    // These origins leave before anything is read or published. ReloadMappings writes the tab with
    // kPagesSilent, so its own write cannot start a page change here.
    if (origin == kTakeover || origin == kPagesSilent)
        return;
    try
    {
        const float v = value.IsFloat() ? value.GetFloat() : 0.0f;
        // A name without an id gives an empty optional, which equals no id, so its branch below is
        // not taken.
        const auto named = [this](std::string_view name) { return WellKnownId(name); };
        const auto tab = named("MapControllerTab");

        if (id == ReservedInternalId("MidiControllerName", 0))
        {
            // The name the tables were loaded for, announced again (the
            // editor's build hands every value to its widgets), is no
            // change: a reload would put the current preset's tables over
            // those the state holds.
            if (origin != kRefresh && !mControllerTabLocked && value != mReloadedControllerName)
            {
                const FlagScope reloading(mReloadingForControllerName);
                ReloadMappings(0, {});
            }
        }
        else if (id == named("MapAssignModeOn"))
        {
            if (v > 0.0f)
            {
                // The two assign modes exclude each other: starting one switches the other off.
                // The 0 written here does not bounce back, as the MIDI Assign branch acts on
                // values above 0 alone.
                if (const auto assign = ReservedInternalId("MIDI Assign", 0))
                    Write(kPagesSystem, *assign, 0.0f);
                if (const auto target = ReservedInternalId("CurrentParamIdSelectedForMidiCCAssignment", 0))
                    Write(kPagesSystem, *target, -1.0f);
                SelectMapAssignSource(kNoParamId);
            }
            mMappingInProgress = v > 0.0f;
        }
        else if (id == ReservedInternalId("MIDI Assign", 0))
        {
            if (v > 0.0f)
                SetMappingMode(false);
        }
        else if (tab && id == *tab)
        {
            if (origin == kRefresh || mControllerTabLocked)
                return;
            // From the MIDI controller the tab acts as a held button of slot 0 and not as a page
            // choice: above 0.5 it is pressed, otherwise released, and the page stays.
            if (origin == kMidiController)
            {
                const bool on = v > 0.5f;
                SetSplitPointMode(on);
                mSlots[0].mHwButtonHeld = on;
                return;
            }
            const std::int32_t page = PageOf(v);
            // An unchanged page ends here, so the button branch below can rewrite the tab's own
            // value without loading the slot again.
            if (page == mCurrentSlot)
                return;
            // Both slots move before the load, the browser and the panel are called, so that
            // lookups made from there refer to the new page.
            mCurrentSlot = mWorkingSlot = page;
            if (mPresetManager != nullptr && !mPresetManager->IsPresetLoading())
                LoadCurrentSlot(2, false, false, false, static_cast<std::uint32_t>(page), std::nullopt);
            if (mPresetManager != nullptr)
            {
                // A missing browser controller skips only the browser's part.
                if (JuceCorvaneLib::IPresetBrowserController* browser = mPresetManager->FindPresetBrowserController())
                    browser->SlotChanged(page);
                else
                    CLOG("macro", CLog::kError, "The preset Browser Controller hasn't been created yet");
            }
            if (mMacroPanel != nullptr)
                mMacroPanel->UpdateMacroEnables();
            SetMappingMode(false);
            if (IOutputHWManager* hardware = mController.GetOutputHWManagerPtr())
                hardware->OnMappingPageChanged();
        }
        else if (const auto first = named("ControllerTabSelect1");
                 first && tab && value.IsFloat() && id >= *first && id < *first + kSlots)
        {
            // The select parameters have consecutive ids, so the distance from the first is the
            // slot: first + 2 is the button of slot 2.
            const std::uint32_t k = id - *first;
            bool rewrite = true;
            if (mMappingInProgress)
            {
                CLOG("gui", CLog::kNotice, "Cannot process hw event to select slot : mapping in progress");
            }
            else if (v == 1.0f)
            {
                mSlots[k].mHwButtonHeld = true;
                SetSplitPointMode(true);
                // Holding slots 1 and 2 together is a gesture of its own. The flag outlives the
                // first release, so letting go of the buttons one after the other selects neither
                // slot.
                if (mSlots[1].mHwButtonHeld && mSlots[2].mHwButtonHeld)
                    mBothPartButtonsHeld = true;
            }
            else if (v == 0.0f)
            {
                // A release without a recorded press, such as that of a button pressed while a
                // mapping was in progress, changes nothing and leaves the tab unwritten.
                if (!mSlots[k].mHwButtonHeld)
                {
                    rewrite = false;
                }
                else
                {
                    // The slot is chosen on release, because until then the press can still become
                    // a two-button hold or part of another hardware action.
                    mSlots[k].mHwButtonHeld = false;
                    SetSplitPointMode(false);
                    mHwTouchedIds.clear();
                    for (auto& toggled : mToggledDuringHold)
                        toggled.clear();
                    const bool anyHeld = std::any_of(mSlots.begin(), mSlots.end(),
                                                     [](const MappingSlot& slot) { return slot.mHwButtonHeld; });
                    if (!mBothPartButtonsHeld)
                    {
                        // Another hardware action during the hold uses up the release: no slot is
                        // selected, and the flag is dropped once no button is held.
                        if (!mOtherHardwareAction)
                            SelectSlotFromHardware(mCurrentSlot, static_cast<std::int32_t>(k));
                        else if (!anyHeld)
                            mOtherHardwareAction = false;
                    }
                    else if (!anyHeld)
                    {
                        mBothPartButtonsHeld = false;
                    }
                }
            }
            // The tab is read afresh, since the selection above may just have changed it.
            if (rewrite)
                Write(kPagesSystem, *tab, ValueOf(*tab));
            PublishSnapshot();
            return;
        }
        else
        {
            if (id == named("Macro Edited") && origin > 10)
            {
                SetCurrentMapAssignTarget(kNoParamId);
                if (mMacroPanel != nullptr)
                    mMacroPanel->UpdatePanel();
            }
            const JuceCorvaneLib::IUndoSystem* undo = mController.GetUndoSystem();
            const bool undoing = undo != nullptr && undo->IsBusy();
            // Origins 2 and 9, with which the propagation writes its results, are left out, so a
            // computed value is not taken for a new edit. While the undo system is busy, every
            // origin that got this far counts, so that the bases follow the restored values.
            if (value.IsFloat() && (origin == 0 || origin == 3 || origin == kMidiController || origin >= 10 || undoing))
                OnDestinationChanged(origin, id, v);
            for (MappingSlot& slot : mSlots)
            {
                // The parameter may itself be a holder, whose value names a destination. The
                // cached destination is then read again, since the lookups use the cache and not
                // the holder. info.mSlot is used because the family can belong to another slot
                // than the one listing the holder.
                const auto holder = slot.mHolders.find(id);
                if (holder == slot.mHolders.end())
                    continue;
                const HolderInfo& info = holder->second;
                MappingFamily& family = mSlots[info.mSlot].mFamilies[info.mFamily];
                if (info.mIndex < family.mDestinations.size())
                    family.mDestinations[info.mIndex] = GetHolderDestination(id, info.mFamilySlot);
                MarkSnapshotDirty();
            }
        }
    }
    catch (const std::exception& e)
    {
        CLOG("macro", CLog::kError, "[Mapping] change of ", id, " failed: ", e.what());
    }
    PublishSnapshot();
}

// The browser is asked first, and the tab is written only if it agrees. Without a tab id or a
// preset manager the answer is false; a missing browser controller throws, which OnParamChanged
// catches.
bool ParamMappingMgr::SelectSlotFromHardware(std::int32_t currentPage, std::int32_t index)
{
    const auto tab = WellKnownId("MapControllerTab");
    if (!tab)
        return false;
    // While this is set, a ReloadMappings run from inside the browser's SelectSlot leaves the tab
    // and the browser's slot alone.
    mHwSelectInProgress = true;
    bool result = false;
    if (mPresetManager != nullptr)
    {
        JuceCorvaneLib::IPresetBrowserController* browser = mPresetManager->FindPresetBrowserController();
        if (browser == nullptr)
        {
            mHwSelectInProgress = false;
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        }
        result = browser->SelectSlot(currentPage, index);
        if (result)
        {
            mHwSelectInProgress = false;
            CLOG("gui", CLog::kInfo, "Process hw event to select slot - idx = ", index);
            // Index 1 is written as 0.5 and index 2 as 1.0, which PageOf turns back into 1 and 2.
            return mController.SetParamValue(kPagesSystem, *tab, ParamValue(static_cast<float>(index) * 0.5f));
        }
    }
    mHwSelectInProgress = false;
    return result;
}

void ParamMappingMgr::RefreshCurrentPage()
{
    try
    {
        ReloadMappings(0, {});
    }
    catch (const std::exception& e)
    {
        CLOG("macro", CLog::kError, "[Mapping] reload failed: ", e.what());
    }
}

// Part 0 stands for the whole preset, 1 or 2 for a single part. The callback runs after each slot
// loaded in the loop, so three times when both parts are loaded, and not at all when reloading is
// disabled or a state is being restored.
void ParamMappingMgr::ReloadMappings(std::int32_t part, const std::function<void()>& callback)
{
    if (!mReloadEnabled || mRestoringState)
        return;
    // The name is noted before the load, so that the same name announced again compares equal in
    // OnParamChanged and starts no second reload.
    if (const auto nameId = ReservedInternalId("MidiControllerName", 0))
    {
        const auto [bytes, size] = mController.GetParamDataView(*nameId);
        if (bytes != nullptr)
            mReloadedControllerName.SetData(bytes, size);
    }
    const FlagScope reloadingMappings(mReloadingMappings);
    const FlagScope reloadingSlots(mReloadingSlots);
    JuceCorvaneLib::PresetData preset;
    if (mPresetManager != nullptr)
        preset = mPresetManager->GetCurrentPreset();
    const auto partInstrument = [&preset](std::int32_t p) { return preset.id.GetPartInstrument(p); };
    const bool partEmpty = (part == 1 || part == 2) && partInstrument(part) == 0;
    const std::uint32_t type = preset.id.instrumentType;
    const bool presetPlayer = type == kPresetPlayer || type == kPresetPlayerRack;
    const bool bothParts = partInstrument(1) != 0 && partInstrument(2) != 0;

    std::vector<std::uint32_t> slots;
    bool generate = false;
    if (!presetPlayer)
    {
        mCurrentSlot = 0;
        slots = {0};
        generate = part != 0 && !partEmpty;
    }
    else if ((preset.id.IsMulti() && bothParts) || part != 0)
    {
        // Slot 0 comes last, so that the loop ends with it as the working slot. If the requested
        // part is empty, the other one is loaded alone: an empty part 1 gives {2}.
        slots = {1, 2, 0};
        if (partEmpty)
        {
            const std::int32_t other = part == 1 ? 2 : 1;
            mCurrentSlot = other;
            slots = {static_cast<std::uint32_t>(other)};
        }
        else
        {
            if (preset.id.IsMulti() && bothParts)
                mCurrentSlot = 0;
            generate = part != 0;
        }
    }
    else
    {
        // Part 1 wins if it has an instrument; otherwise page 2 is taken, even when both parts are
        // empty.
        const std::int32_t page = partInstrument(1) != 0 ? 1 : 2;
        mCurrentSlot = page;
        slots = {static_cast<std::uint32_t>(page)};
    }

    bool macroData = false;
    for (const std::uint32_t s : slots)
    {
        // Must precede the load: a source without a slot of its own resolves to the working slot
        // in FamilySlotOf.
        mWorkingSlot = static_cast<std::int32_t>(s);
        const ReloadFlags flags = ComputeSlotReloadFlags(preset, part, s, macroData);
        LoadCurrentSlot(4, flags.mMappings, flags.mMacros, flags.mOddPositions, s, std::nullopt);
        if (callback)
            callback();
    }
    if (generate && mPresetManager != nullptr)
        mPresetManager->GenerateDefaultMacros(part, std::nullopt);

    const auto tab = WellKnownId("MapControllerTab");
    bool changed = false;
    if (tab && preset.IsRestoredFromHostState())
    {
        // A state restored from the host brings its own page, which replaces the one picked above:
        // a tab of 0.67 gives page 2.
        const std::int32_t page = PageOf(ValueOf(*tab));
        changed = page != mCurrentSlot;
        mCurrentSlot = page;
    }
    mWorkingSlot = mCurrentSlot;
    // After several slots, a differing restored page or generated macros call for one more load
    // with all flags off. Otherwise the last loaded slot becomes current, so after a single-slot
    // reload the restored page gives way to that slot.
    if (slots.size() >= 2 && (changed || generate))
        LoadCurrentSlot(4, false, false, false, 0, std::nullopt);
    else if (!partEmpty)
        mCurrentSlot = mWorkingSlot = static_cast<std::int32_t>(slots.back());

    if (tab && !mHwSelectInProgress)
    {
        Write(kPagesSilent, *tab, static_cast<float>(mCurrentSlot) * 0.33333334f);
        if (mPresetManager != nullptr)
        {
            if (JuceCorvaneLib::IPresetBrowserController* browser = mPresetManager->FindPresetBrowserController())
                browser->SetCurrentSlot(mCurrentSlot);
            else
                CLOG("macro", CLog::kError, "The preset Browser Controller hasn't been created yet");
        }
    }
    // Stored after the loads, over whatever the propagation set meanwhile: the flag now tells
    // whether the preset has macro mappings in a loaded slot.
    mMappingsEdited.store(macroData);
    MarkSnapshotDirty();
    PublishSnapshot();
    // An open panel lists the loaded preset's destinations, not the empty
    // families it saw while the load reset them.
    if (mMacroPanel != nullptr && !IsOffTheMessageThread())
        mMacroPanel->UpdateMacroEnables();
}

ParamMappingMgr::ReloadFlags ParamMappingMgr::ComputeSlotReloadFlags(const JuceCorvaneLib::PresetData& preset,
                                                                     std::int32_t part, std::uint32_t slot,
                                                                     bool& macroData) const
{
    ReloadFlags flags;
    const bool macros = PresetHasMacroMappings(preset, slot);
    // Once raised, macroData stays so, and after the caller's loop it answers for all loaded slots
    // together.
    macroData = macroData || macros;
    flags.mMacros = !macros;
    bool hwChanged = false;
    if (const auto changed = ReservedInternalId("HardwareMappingChanged", slot))
        hwChanged = ValueOf(*changed) > 0.0f;
    const bool hardware = PresetHasHardwareMappings(preset, slot);
    flags.mMappings = !hardware && !hwChanged;
    const std::string playlist = preset.id.GetMetadata(JuceCorvaneLib::PresetDataId::kPlaylistPresetKey);
    const std::string firstVersion =
        preset.id.GetMetadata(JuceCorvaneLib::PresetDataId::kPresetPlayerFirstVersionKey);
    const bool playlistSet = !playlist.empty() && playlist != "0";
    const bool marked = preset.id.factory || playlistSet || !firstVersion.empty();
    if (!preset.IsRestoredFromHostState())
    {
        // Outside a host state restore, mMappings is raised except when the hardware mapping was
        // changed and the preset is marked. Then the value from above stands, which is false
        // because hwChanged is true.
        if (!(hwChanged && marked))
            flags.mMappings = true;
        flags.mOddPositions = !preset.id.factory;
    }
    if (preset.id.IsMulti())
    {
        // When one part of a multi preset is loaded, the other part's slot gets both flags
        // lowered: with part 1, that is slot 2. Slot 0 is treated likewise unless the preset was
        // converted to multi or its parts were confirmed.
        if (part != 0 && ((slot != 0 && static_cast<std::int32_t>(slot) != part) ||
                          (slot == 0 && !preset.id.convertedToMulti && !preset.id.multiPartsConfirmed)))
        {
            flags.mMappings = false;
            flags.mMacros = false;
        }
    }
    else
    {
        // The flag is lowered just for a slot with hardware mappings but no macro mappings. Slot 0
        // keeps it, because PresetHasHardwareMappings is false for that slot.
        const bool keep = (preset.id.factory && !preset.IsRestoredFromHostState() && !playlistSet) || !hardware ||
                          macros || !firstVersion.empty();
        if (!keep)
            flags.mMacros = false;
    }
    return flags;
}

// One macro value above 0 is enough, even without a destination; otherwise one filled holder among
// the 32 of each macro decides. Slot 0 has no prefix, while slot 2 uses keys such as
// _Slot2___Macro1 and _Slot2_Macro1_Mapped1.
bool ParamMappingMgr::PresetHasMacroMappings(const JuceCorvaneLib::PresetData& preset, std::uint32_t slot)
{
    const std::string prefix = slot == 0 ? std::string() : "_Slot" + std::to_string(slot) + "_";
    for (int i = 1; i <= 4; ++i)
    {
        const auto macro = preset.floatValues.find(prefix + "__Macro" + std::to_string(i));
        if (macro != preset.floatValues.end() && macro->second > 0.0f)
            return true;
        for (int j = 1; j <= 32; ++j)
        {
            const auto held =
                preset.stringValues.find(prefix + "Macro" + std::to_string(i) + "_Mapped" + std::to_string(j));
            if (held != preset.stringValues.end() && HoldsMapping(held->second))
                return true;
        }
    }
    return false;
}

// Slot 0 is answered with false at once. Holder numbers start at 0 here and not at 1, so slot 1
// runs from _Slot1___HW_Mapped__0 to _Slot1___HW_Mapped__19.
bool ParamMappingMgr::PresetHasHardwareMappings(const JuceCorvaneLib::PresetData& preset, std::uint32_t slot)
{
    if (slot != 1 && slot != 2)
        return false;
    const std::string prefix = "_Slot" + std::to_string(slot) + "_";
    for (int i = 0; i < 20; ++i)
    {
        const auto held = preset.stringValues.find(prefix + "__HW_Mapped__" + std::to_string(i));
        if (held != preset.stringValues.end() && HoldsMapping(held->second))
            return true;
    }
    return false;
}

} // namespace Corvane::WrapperLib
