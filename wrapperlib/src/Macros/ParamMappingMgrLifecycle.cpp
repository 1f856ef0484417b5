// ParamMappingMgr: putting a built slot index into service, clearing a slot
// when its instrument leaves, Term, and the parameter selectors' listings.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Macros/IMacroPanel.h"
#include "wrapperlib/src/Macros/IMappingSelector.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"

#include <algorithm>
#include <utility>

namespace Corvane::WrapperLib
{

// Takes effect at once on the message thread; from elsewhere it only posts the request, so the old
// index is still in service when the call returns. After the exchange mPendingSlots holds the
// index that was in service, and the snapshot is published again from the new one.
void ParamMappingMgr::SwapSlot(std::uint32_t slot)
{
    if (slot >= kSlots)
        return;
    // Readers of the index live on the message thread: the exchange waits there.
    if (IsOffTheMessageThread())
    {
        mController.PostControllerMessage(eSwapMappingSlot, static_cast<std::int32_t>(slot), 0.0f);
        return;
    }
    std::swap(mSlots[slot], mPendingSlots[slot]);
    MarkSnapshotDirty();
    PublishSnapshot();
}

// Returns false for a slot out of range. Off the message thread the result is that of the post,
// not of the clearing, and the flag travels as 1.0 or 0.0 in the message's float value.
bool ParamMappingMgr::ClearSlot(std::uint32_t slot, bool releaseMacroDestinations)
{
    if (slot >= kSlots)
        return false;
    if (IsOffTheMessageThread())
        return mController.PostControllerMessage(eClearMappingSlot, static_cast<std::int32_t>(slot),
                                                 releaseMacroDestinations ? 1.0f : 0.0f);

    if (mMacroPanel != nullptr)
        mMacroPanel->RebindControls(slot);
    MappingSlot& cleared = mSlots[slot];
    // Only the texts are blanked. The selector lists stay in the slot, so selectors need not
    // register again for the next instrument.
    for (const auto& [source, selectors] : cleared.mSelectors)
        for (IMappingSelector* selector : selectors)
            selector->ShowMappingText({});
    for (const std::uint32_t id : cleared.mWatched)
    {
        mController.RemoveParamListener(id, this);
        RemoveBaseValue(id);
    }
    for (const auto& [id, holder] : cleared.mHolders)
        mController.RemoveParamListener(id, this);
    // Emptied before the walk below, which then finds no families in this slot and rewrites only
    // holders that belong to other slots.
    cleared.mHolders.clear();
    cleared.mWatched.clear();
    cleared.mFamilies.clear();
    cleared.mMacroParams.clear();
    cleared.mMacroNameParams.clear();
    cleared.mMacroNames.clear();

    // Mappings of the other slots that lead into the cleared one go.
    for (std::uint32_t s = 0; s < kSlots; ++s)
        for (auto& [name, family] : mSlots[s].mFamilies)
            for (std::size_t i = 0; i < family.mHolders.size(); ++i)
            {
                // -1 marks a holder with no mapping. Other negative values are real ids with bit
                // 31 set, hence the cast to unsigned instead of a test for below zero.
                const std::int32_t stored = ReadHolderValue(family.mHolders[i]);
                if (stored == -1)
                    continue;
                const auto destination = static_cast<std::uint32_t>(stored);
                const std::uint32_t source = i < family.mSources.size() ? family.mSources[i] : kNoParamId;
                // With the flag set, each macro mapping held in slot 0 is released, whichever slot
                // it leads to.
                const bool macro = releaseMacroDestinations && s == 0 && IsMacroSource(source);
                if (GetSlotFromParamId(destination) != slot && !macro)
                    continue;
                SetMapping(family.mHolders[i], MappingDefinition::kAnySlot, kNoParamId, &family, i);
                if (macro)
                {
                    // Read after the mapping is released, so the destination is announced with the
                    // value it has without the macro.
                    const auto value = mController.GetParamFloatValue(destination);
                    OnDestinationChanged(2, destination, value);
                }
            }

    // Other slots may still watch parameters of the slot that leaves; their listeners and base
    // values go too.
    for (std::uint32_t s = 0; s < kSlots; ++s)
    {
        std::set<std::uint32_t>& watched = mSlots[s].mWatched;
        for (auto it = watched.begin(); it != watched.end();)
        {
            if (GetSlotFromParamId(*it) != slot)
            {
                ++it;
                continue;
            }
            mController.RemoveParamListener(*it, this);
            RemoveBaseValue(*it);
            // erase returns the next element, so the iterator advances here or in the branch
            // above, never both.
            it = watched.erase(it);
        }
    }
    MarkSnapshotDirty();
    PublishSnapshot();
    return true;
}

// Call on the message thread: elsewhere ClearSlot only posts, and the slots would still be filled
// on return. Slot 0 goes first, so its families are already gone when later slots are cleared.
void ParamMappingMgr::Term()
{
    for (std::uint32_t slot = 0; slot < kSlots; ++slot)
        ClearSlot(slot, false);
    for (const std::uint32_t id : mReservedRegistrations)
        mController.RemoveParamListener(id, this);
    mReservedRegistrations.clear();
    mPresetManager = nullptr;
}

// Looks in slot 0 only. Null means an unknown name, which is logged, or a parameter without a
// list, which is not. The result points into the slot's own map, so use it at once and don't keep
// it.
std::vector<IMappingSelector*>* ParamMappingMgr::FindSelectorList(const std::string& paramName)
{
    const auto id = GetParamIdFromName(mController.GetSlotInstrument(0), 0, paramName);
    if (!id)
    {
        CLOG("parameters", CLog::kError, "ParamMappingMgr::RecordParamSelector : No ParamId found for parameter: ",
             paramName);
        return nullptr;
    }
    const auto listed = mSlots[0].mSelectors.find(*id);
    return listed != mSlots[0].mSelectors.end() ? &listed->second : nullptr;
}

// Adds to an existing list and never creates one. Duplicates are not filtered: a selector recorded
// twice is told twice.
void ParamMappingMgr::RecordParamSelector(const std::string& paramName, IMappingSelector* selector)
{
    if (std::vector<IMappingSelector*>* selectors = FindSelectorList(paramName))
        selectors->push_back(selector);
}

// Removes each copy of the selector. The lists hold plain pointers, so a selector must be
// unregistered before it is destroyed.
void ParamMappingMgr::UnregisterParamSelector(const std::string& paramName, IMappingSelector* selector)
{
    if (std::vector<IMappingSelector*>* selectors = FindSelectorList(paramName))
        selectors->erase(std::remove(selectors->begin(), selectors->end(), selector), selectors->end());
}

bool ParamMappingMgr::IsWatchedOrReloading(std::uint32_t id) const
{
    // While state, slots or mappings are being reloaded, the answer is true for any id.
    if (mRestoringState || mReloadingSlots || mReloadingMappings)
        return true;
    // A negative current slot becomes a huge unsigned number, fails the range test and gives
    // false.
    const auto current = static_cast<std::size_t>(mCurrentSlot);
    return current < kSlots && mSlots[current].mWatched.count(id) != 0;
}

} // namespace Corvane::WrapperLib
