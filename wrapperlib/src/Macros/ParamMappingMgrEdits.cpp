// ParamMappingMgr: making, moving and removing mappings (with undo), fitting
// a new macro mapping to the destination's value, assigning by click, and
// the queries the editor and the shell ask.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "wrapperlib/src/Macros/IMacroPanel.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

namespace
{
// Changes one mapping at a time and keeps parameter values, labels and undo in step with it. A
// click enters through AssignToCurrentTarget or AssignMainParam, which choose source and position
// and call SetParamMapping. That method checks the destination, finds the entry, records the undo,
// stores the change, frees the old destination and, for a source with several mappings, fits
// range, curve or macro position to the new destination's value. Entries are searched in
// mWorkingSlot, so it must be set before an edit, and fitting relies on the edited macro being the
// one changed. The remaining queries follow the same source and family lists.
constexpr std::uint32_t kEditsSystem = 2;
constexpr std::uint32_t kSilent = 8;
constexpr std::uint32_t kEditsGesture = 11;
constexpr std::uint32_t kMaxUsedCount = 36;
} // namespace

// Here n counts only the entries of this source: with sources A, B, A, mapping 1 of A is index 2.
// The result points into the slot's family, so it holds only as long as that family stays in
// place.
std::optional<ParamMappingMgr::FoundMapping> ParamMappingMgr::FindMapping(std::uint32_t source, std::uint64_t n)
{
    if (mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return std::nullopt;
    MappingSlot& slot = mSlots[static_cast<std::size_t>(mWorkingSlot)];
    const SourceInfo* info = FindSourceInfo(source);
    if (info == nullptr || n >= info->mNbMapping || info->mDefinition == nullptr)
        return std::nullopt;
    const auto family = slot.mFamilies.find(info->mDefinition->mName);
    if (family == slot.mFamilies.end())
        return std::nullopt;
    MappingFamily& f = family->second;
    std::uint64_t count = 0;
    for (std::size_t j = 0; j < f.mSources.size() && j < f.mHolders.size(); ++j)
    {
        // The counter moves only when the source matches, because the right side of the test is
        // skipped otherwise.
        if (f.mSources[j] != source || count++ != n)
            continue;
        FoundMapping found;
        found.mHolder = f.mHolders[j];
        found.mFamily = &f;
        found.mIndex = j;
        found.mEntry.mSource = source;
        // Families without amounts have no range or curve. Their entry keeps its defaults, and
        // callers test mAmountParam to tell the two kinds apart.
        if (j < f.mAmounts.size())
        {
            // The parameter lists may be shorter than the holders; a missing place gives
            // kNoParamId.
            const auto at = [j](const std::vector<std::uint32_t>& ids) {
                return j < ids.size() ? ids[j] : kNoParamId;
            };
            found.mEntry.mBaseValueParam = at(f.mBaseValueParams);
            found.mEntry.mTotalValueParam = at(f.mTotalValueParams);
            found.mEntry.mMinParam = at(f.mMinParams);
            found.mEntry.mMaxParam = at(f.mMaxParams);
            found.mEntry.mAmountParam = f.mAmounts[j];
            if (j < f.mCurves.size())
                found.mEntry.mCurve = f.mCurves[j];
        }
        return found;
    }
    return std::nullopt;
}

// "No destination" is acceptable because that is how a mapping is removed. A real id needs a valid
// slot and a descriptor with a name.
bool ParamMappingMgr::IsAcceptableDestination(std::uint32_t id) const
{
    if (id == kNoParamId)
        return true;
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot >= kSlots)
        return false;
    const ParamDescriptor& descriptor = mController.GetParameterDescriptor(id);
    if (descriptor.mName.empty())
        return false;
    // Mapping parameters (holders, amounts, curves, ranges, names) are never destinations.
    constexpr std::uint32_t kMappingParamRoles = ~(MappingRoles::kMappable | MappingRoles::kMapAssignable);
    if ((descriptor.mMappingRoles & kMappingParamRoles) != 0)
        return false;
    // Reserved internal parameters of the id's own slot are refused as well.
    for (std::size_t index = 0; index < kReservedInternalParamNames.size(); ++index)
        if (mController.GetReservedInternalParamId(index, slot) == id)
            return false;
    return true;
}

std::optional<std::uint32_t> ParamMappingMgr::ReservedInternalId(std::string_view name, std::uint32_t slot) const
{
    return mController.GetReservedInternalParamId(FindNameIndex(kReservedInternalParamNames, name), slot);
}

namespace
{
std::string DisplayNameOf(const BaseController& controller, std::uint32_t id)
{
    // Gives an empty text for no parameter; a parameter without a display name falls back to its
    // plain name.
    if (id == kNoParamId)
        return {};
    const ParamDescriptor& descriptor = controller.GetParameterDescriptor(id);
    return descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
}
} // namespace

// Moves mapping n of the source to a new destination, or removes it when the destination is
// kNoParamId. An unknown source, a position out of range or a refused destination leaves
// everything as it was.
void ParamMappingMgr::SetParamMapping(std::uint32_t source, std::uint32_t destination, std::int64_t n)
{
    const SourceInfo* info = FindSourceInfo(source);
    if (info == nullptr)
        return;
    // -1 stands for "the only mapping" and is ignored when the source has several, since the
    // choice would be unclear.
    if (n == -1)
    {
        if (info->mNbMapping > 1)
            return;
        n = 0;
    }
    if (n < 0 || static_cast<std::uint64_t>(n) >= info->mNbMapping)
        return;
    if (!IsAcceptableDestination(destination))
    {
        CLOG("macro", CLog::kError, "Incorrect mapped id ", destination, " refused for ", source);
        return;
    }
    const auto found = FindMapping(source, static_cast<std::uint64_t>(n));
    if (!found)
        return;
    mMappingsEdited.store(true);
    // A definition for the current slot is tied to the source's own slot, or to the working slot
    // when the source has none.
    std::int32_t destSlot = info->mDefinition->mDestSlot;
    if (destSlot == MappingDefinition::kCurrentSlot)
        destSlot = info->mSlot >= 0 ? info->mSlot : mWorkingSlot;
    // Must be read before SetMapping below overwrites the holder.
    const std::uint32_t old = GetHolderDestination(found->mHolder, destSlot);

    JuceCorvaneLib::IUndoSystem* undo = mController.GetUndoSystem();
    // The lambdas below call this method again, so nothing is recorded while the undo system is
    // busy. Setting the same destination again records nothing either.
    if (undo != nullptr && !undo->IsBusy() && old != destination)
    {
        const std::string label = DisplayNameOf(mController, source) + " : " + GetDisplayName(old, true) + " --> " +
                                  GetDisplayName(destination, true);
        // Mapped again, the old destination would take a fresh range fitted
        // to its value (and the macro moved to it): the undo gives back the
        // range, curve and macro position it had.
        std::vector<std::pair<std::uint32_t, float>> kept;
        float oldBase = 0.0f;
        // Only mappings with an amount parameter have a range and curve to bring back. The source
        // is in the list too, because fitting can move the macro itself.
        if (old != kNoParamId && found->mEntry.mAmountParam != kNoParamId)
        {
            const MappingEntry& entry = found->mEntry;
            const MappingCurveRef& curve = entry.mCurve;
            for (const std::uint32_t id : {source, entry.mAmountParam, entry.mBaseValueParam, entry.mTotalValueParam,
                                           entry.mMinParam, entry.mMaxParam, curve.mStepsParam})
                if (id != kNoParamId)
                    kept.emplace_back(id, ValueOf(id));
            for (const auto* points : {&curve.mXParams, &curve.mYParams})
                for (const std::uint32_t id : *points)
                    kept.emplace_back(id, ValueOf(id));
            // Taken before the change, while the old destination still has its base value from
            // this mapping.
            oldBase = GetOrAddBaseValue(old, ValueOf(old));
        }
        undo->AddLambdaChange(
            [this, source, destination, n] {
                SetParamMapping(source, destination, n);
                PublishSnapshot();
                return true;
            },
            [this, source, old, n, kept, oldBase] {
                // Mapping the old destination again fits a new range, so the kept values have to
                // be written after it; the other way round they would be overwritten.
                SetParamMapping(source, old, n);
                if (!kept.empty())
                {
                    for (const auto& [id, value] : kept)
                        WriteQuiet(kSilent, id, value);
                    SetDestinationBase(kEditsSystem, old, oldBase);
                }
                PublishSnapshot();
                return true;
            },
            label);
    }

    // From here on the holder and the family's list name the new destination, and the fitting
    // below counts this mapping as used.
    SetMapping(found->mHolder, destSlot, destination, found->mFamily, found->mIndex);
    MarkSnapshotDirty();
    // A source with fewer than two mappings passes its value straight on. One with several is
    // treated as a macro, with range and curve.
    const bool single = info->mNbMapping < 2;
    if (old != kNoParamId)
    {
        if (single)
            OnSingleSourceEdited(kEditsSystem, old, GetOrAddBaseValue(old, ValueOf(old)));
        else
        {
            // The freed mapping gets neutral parameters before the old destination is updated.
            ResetMappingParams(found->mEntry);
            OnDestinationChanged(kEditsSystem, old, ValueOf(old));
        }
    }
    if (destination != kNoParamId)
    {
        WatchParam(destination);
        if (single)
        {
            OnSingleSourceEdited(kEditsSystem, destination, GetOrAddBaseValue(destination, ValueOf(destination)));
        }
        else
        {
            // A destination belongs to at most one macro mapping.
            const std::size_t macros = mSlots[0].mMacroParams.size();
            for (std::uint32_t s = 0; s < kSlots; ++s)
                for (std::size_t i = 0; i < macros; ++i)
                {
                    MappingFamily* family = FindMacroFamily(s, i);
                    if (family == nullptr)
                        continue;
                    for (std::size_t k = 0; k < family->mHolders.size(); ++k)
                    {
                        // The entry just stored also names this destination; without this test the
                        // new mapping would remove itself.
                        if (family == found->mFamily && k == found->mIndex)
                            continue;
                        if (k < family->mDestinations.size() && family->mDestinations[k] == destination &&
                            k < family->mSources.size())
                        {
                            const std::uint32_t other = family->mSources[k];
                            // The position among the other source's mappings.
                            std::int64_t position = 0;
                            // The nested call counts mappings per source, so the list index is
                            // converted: if entry 3 is the second one of its source, the position
                            // is 1.
                            for (std::size_t j = 0; j < k; ++j)
                                position += family->mSources[j] == other ? 1 : 0;
                            const std::int32_t working = mWorkingSlot;
                            // FindMapping searches the working slot only, so it is moved to the
                            // slot that holds the other mapping. The nested call has no
                            // destination and therefore does not start this search again.
                            mWorkingSlot = static_cast<std::int32_t>(s);
                            SetParamMapping(other, kNoParamId, position);
                            mWorkingSlot = working;
                        }
                    }
                }
            ResetMappingParams(found->mEntry);
            const MappingEntry& entry = found->mEntry;
            // Written after the reset, which sets the total to 0. Fitting reads this total as the
            // value the destination should keep.
            Write(kSilent, entry.mTotalValueParam, ValueOf(destination));
            Write(kSilent, entry.mAmountParam, 1.0f);
            Write(kSilent, entry.mBaseValueParam, 0.0f);
            Write(kSilent, entry.mMinParam, 0.0f);
            Write(kSilent, entry.mMaxParam, 1.0f);
            // With base 0 and range 0 to 1, the mapping alone has to supply the destination's
            // value.
            SetBaseValue(destination, 0.0f);
            // -1 selects the edited macro, not the source given here, so the edited macro must be
            // the source's own.
            FitMappingToCurrentValue(-1, n);
        }
    }
    UpdateSelectorLabels(source, destination, n);
    RefreshDisplayNames(source);
    // If another parameter is mapped to this source, its label names the chain and needs an update
    // too. Only the first such row is handled.
    for (const SlotMappingRow& row : ListSlotMappings())
        if (row.mDestination == source)
        {
            UpdateSelectorLabels(row.mSource, source, n);
            break;
        }
    if (mMacroPanel != nullptr)
        mMacroPanel->UpdatePanel();
}

// Makes a mapping neutral: amount 1, base and total 0, range 0 to 1 and a straight curve. Entries
// without an amount parameter are skipped.
void ParamMappingMgr::ResetMappingParams(const MappingEntry& entry)
{
    if (entry.mAmountParam == kNoParamId)
        return;
    WriteQuiet(kSilent, entry.mAmountParam, 1.0f);
    WriteQuiet(kSilent, entry.mBaseValueParam, 0.0f);
    WriteQuiet(kSilent, entry.mTotalValueParam, 0.0f);
    WriteQuiet(kSilent, entry.mMinParam, 0.0f);
    WriteQuiet(kSilent, entry.mMaxParam, 1.0f);
    const MappingCurveRef& curve = entry.mCurve;
    // Point k is set to (k, k), giving a line from (0,0) to (1,1). Later points keep their values
    // but are unused, as the steps value below selects one segment.
    for (std::size_t k = 0; k < 2; ++k)
    {
        if (k < curve.mXParams.size())
            WriteQuiet(kSilent, curve.mXParams[k], static_cast<float>(k));
        if (k < curve.mYParams.size())
            WriteQuiet(kSilent, curve.mYParams[k], static_cast<float>(k));
    }
    if (!curve.mXParams.empty())
        WriteQuiet(kSilent, curve.mStepsParam, 1.0f / static_cast<float>(curve.mXParams.size()));
}

// Adjusts a new mapping so that the macro yields the value its destination already has. Unlike in
// FindMapping, n is used directly as an index into the family's lists. A negative n, or an entry
// without holder, source or destination, changes nothing.
void ParamMappingMgr::FitMappingToCurrentValue(std::int32_t macroIndex, std::int64_t n)
{
    if (n < 0 || mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return;
    const std::int32_t index = macroIndex == -1 ? GetEditedMacroIndex() : macroIndex;
    if (index < 0)
        return;
    const auto slot = static_cast<std::uint32_t>(mWorkingSlot);
    MappingFamily* family = FindMacroFamily(slot, static_cast<std::size_t>(index));
    const auto at = static_cast<std::size_t>(n);
    if (family == nullptr || at >= family->mHolders.size() || at >= family->mSources.size())
        return;
    // Slot 0 stores full ids, so its holders are read with any slot; a part's ids are relative to
    // the part.
    const std::uint32_t d = GetHolderDestination(family->mHolders[at], slot == 0 ? MappingDefinition::kAnySlot
                                                                                 : static_cast<std::int32_t>(slot));
    if (d == kNoParamId)
        return;
    const std::uint32_t macro = family->mSources[at];
    const auto param = [](const std::vector<std::uint32_t>& ids, std::size_t i) {
        return i < ids.size() ? ids[i] : kNoParamId;
    };
    const MappingCurveRef empty;
    const MappingCurveRef& curve = at < family->mCurves.size() ? family->mCurves[at] : empty;

    // A single destination that is not two-state sends the whole family through the first branch.
    // Empty entries do not count.
    bool allTwoState = true;
    for (const std::uint32_t destination : family->mDestinations)
        if (destination != kNoParamId && !IsTwoState(destination))
            allTwoState = false;

    if (!allTwoState)
    {
        const float total = ValueOf(param(family->mTotalValueParams, at));
        const float min = ValueOf(param(family->mMinParams, at));
        const float max = ValueOf(param(family->mMaxParams, at));
        // Turns the signed width of the range, -1 to 1, into 0 to 1: a range of 0.2 to 0.8 gives
        // 0.8, and a fully reversed one gives 0.
        Write(kSilent, param(family->mAmounts, at), (max - min + 1.0f) * 0.5f);
        // The value's place within the range: 0.5 between 0.2 and 0.8 gives 0.5. An empty range
        // counts as 1, which avoids dividing by zero.
        const float t = max == min ? 1.0f : (total - min) / (max - min);
        // Counts no further than 2, since it only matters whether another mapping is used. The new
        // one is already stored and counts itself.
        std::uint32_t used = 0;
        for (std::size_t i = 0; i < family->mHolders.size() && i < kMaxUsedCount && used < 2; ++i)
            if (ReadHolderValue(family->mHolders[i]) != -1)
                ++used;
        // With no other mapping in use, the macro can move freely, so the curve stays and the
        // macro goes to the position that gives t.
        if (used < 2)
        {
            const std::size_t points = std::min(curve.mXParams.size(), curve.mYParams.size());
            const std::size_t segments =
                std::min(UsedSegmentCount(curve.mXParams.size(), ValueOf(curve.mStepsParam)),
                         points > 0 ? points - 1 : 0);
            for (std::size_t k = 0; k < segments; ++k)
            {
                const float x0 = ValueOf(curve.mXParams[k]);
                const float x1 = ValueOf(curve.mXParams[k + 1]);
                const float y0 = ValueOf(curve.mYParams[k]);
                const float y1 = ValueOf(curve.mYParams[k + 1]);
                if (t < std::min(y0, y1) || t > std::max(y0, y1))
                    continue;
                // Without a segment holding t the macro stays where it is.
                const float x = y0 == y1 ? x0 : x0 + (x1 - x0) * (t - y0) / (y1 - y0);
                Write(kSilent, macro, x);
                break;
            }
        }
        else
        {
            // Moving the macro would change the other destinations, so it stays and this mapping's
            // curve is bent to pass through (m, t).
            const float m = ValueOf(macro);
            if (m == 1.0f)
            {
                // At the macro's end the curve is cut to one segment whose last point is t.
                if (!curve.mXParams.empty())
                    Write(kSilent, curve.mStepsParam, 1.0f / static_cast<float>(curve.mXParams.size()));
                if (curve.mYParams.size() > 1)
                    Write(kSilent, curve.mYParams[1], t);
                if (curve.mXParams.size() > 1)
                    Write(kSilent, curve.mXParams[1], 1.0f);
            }
            else if (curve.mYParams.size() > 1 && curve.mXParams.size() > 1)
            {
                // Both heights are read first because InsertCurvePoint overwrites point 1.
                const float y0 = ValueOf(curve.mYParams[0]);
                const float y1 = ValueOf(curve.mYParams[1]);
                if (InsertCurvePoint(curve, m, t) && y0 == y1)
                {
                    // A curve that was flat stays level up to the macro. Flat at 0.2 with m = 0.5
                    // and t = 0.6, it becomes (0, 0.6), (0.5, 0.6), (1, 0.2).
                    Write(kSilent, curve.mYParams[0], t);
                    Write(kSilent, curve.mXParams[1], m);
                }
            }
        }
        // The lower end of the range becomes the base, and the mapping adds its share on top.
        SetDestinationBase(kEditsSystem, d, min);
        return;
    }

    Write(kSilent, param(family->mMinParams, at), 0.0f);
    Write(kSilent, param(family->mMaxParams, at), 1.0f);
    Write(kSilent, param(family->mAmounts, at), 1.0f);
    // Collects the macro positions at which each two-state destination keeps its present value. It
    // starts with the whole range and cuts it down mapping by mapping.
    std::vector<std::pair<float, float>> intervals{{0.0f, 1.0f}};
    const std::size_t mappings = std::min(family->mTotalValueParams.size(), family->mDestinations.size());
    for (std::size_t k = 0; k < mappings; ++k)
    {
        const std::uint32_t destination = family->mDestinations[k];
        if (destination == kNoParamId || !IsTwoState(destination) || k >= family->mCurves.size())
            continue;
        const MappingCurveRef& c = family->mCurves[k];
        const float current = ValueOf(destination);
        const std::size_t points = std::min(c.mXParams.size(), c.mYParams.size());
        const std::size_t segments =
            std::min(UsedSegmentCount(c.mXParams.size(), ValueOf(c.mStepsParam)), points > 0 ? points - 1 : 0);
        std::vector<std::pair<float, float>> own;
        // A segment counts when its left point has the current value, so the curve is read as
        // steps held from the left. A mapping with no such segment empties the result.
        for (std::size_t j = 0; j < segments; ++j)
            if (ValueOf(c.mYParams[j]) == current)
                own.emplace_back(ValueOf(c.mXParams[j]), ValueOf(c.mXParams[j + 1]));
        std::vector<std::pair<float, float>> next;
        for (const auto& [a0, a1] : intervals)
            for (const auto& [b0, b1] : own)
            {
                const float low = std::max(a0, b0);
                const float high = std::min(a1, b1);
                // Intervals that only touch at one point are dropped. [0, 0.5] and [0.25, 1] leave
                // [0.25, 0.5], and the macro then goes to 0.25.
                if (low < high)
                    next.emplace_back(low, high);
            }
        intervals = std::move(next);
    }
    if (intervals.empty())
    {
        // No position suits all destinations, so the macro goes to its end and the curves are
        // changed to match there.
        Write(kSilent, macro, 1.0f);
        for (std::size_t k = 0; k <= at && k < family->mDestinations.size() && k < family->mCurves.size(); ++k)
        {
            const std::uint32_t destination = family->mDestinations[k];
            if (destination == kNoParamId || !IsTwoState(destination))
                continue;
            const MappingCurveRef& c = family->mCurves[k];
            const std::size_t segments = UsedSegmentCount(c.mXParams.size(), ValueOf(c.mStepsParam));
            // The segment count is also the index of the last used point, the one that applies at
            // the macro's end. Only mappings up to the new one are changed.
            if (segments < c.mYParams.size())
                Write(kSilent, c.mYParams[segments], ValueOf(destination));
        }
    }
    else
    {
        Write(kSilent, macro, intervals.front().first);
    }
}

// Adds a parameter to the edited macro of the current slot. A parameter that is already mapped
// there is only selected as the target.
void ParamMappingMgr::AssignMainParam(std::uint32_t parameter)
{
    if (parameter == kNoParamId || mCurrentSlot < 0 || mCurrentSlot >= static_cast<std::int32_t>(kSlots))
        return;
    const auto slot = static_cast<std::uint32_t>(mCurrentSlot);
    const std::int32_t edited = GetEditedMacroIndex();
    MappingFamily* live = edited >= 0 ? FindMacroFamily(slot, static_cast<std::size_t>(edited)) : nullptr;
    if (live == nullptr)
        return;
    // A copy, because mapping below may change or replace the live lists while positions are still
    // being worked out.
    const MappingFamily family = *live;
    if (slot != 0 && GetSlotFromParamId(parameter) == 0)
    {
        CLOG("macro", CLog::kWarning, "Cannot assign main parameter on a macro of a part.");
        return;
    }
    for (const std::uint32_t holder : family.mHolders)
        if (static_cast<std::uint32_t>(ReadHolderValue(holder)) == parameter)
        {
            SetCurrentMapAssignTarget(parameter);
            return;
        }
    // The last holder must be free, otherwise the macro counts as full, even if there is a gap
    // earlier.
    if (family.mHolders.empty() || ReadHolderValue(family.mHolders.back()) != -1)
        return;
    // Finds the first place after the last used holder, so gaps are not filled: 5, -1, 7, -1 gives
    // place 3.
    std::size_t p = family.mHolders.size();
    while (p > 0 && ReadHolderValue(family.mHolders[p - 1]) == -1)
        --p;
    if (family.mSources.empty())
        return;
    mMapAssignSource = family.mSources.front();
    // The position among the source's own mappings.
    std::int64_t position = 0;
    for (std::size_t j = 0; j < p && j < family.mSources.size(); ++j)
        position += family.mSources[j] == mMapAssignSource ? 1 : 0;
    const std::int32_t working = mWorkingSlot;
    // SetParamMapping looks in the working slot, while the macro belongs to the current one. The
    // caller's slot is put back right after.
    mWorkingSlot = mCurrentSlot;
    SetParamMapping(mMapAssignSource, parameter, position);
    mWorkingSlot = working;
    SetCurrentMapAssignTarget(parameter);
    SetMappingMode(false);
    // The target is cleared only after mapping mode has ended, so the assignment finishes with
    // nothing selected.
    SetCurrentMapAssignTarget(kNoParamId);
    NotifyMacroAssignedParamIdChanged(kNoParamId, false);
    // The family is looked up again because the earlier pointer may be out of date, and its cached
    // destination is then read back from the holder.
    if (MappingFamily* refreshed = FindMacroFamily(slot, static_cast<std::size_t>(edited));
        refreshed != nullptr && p < refreshed->mDestinations.size())
        refreshed->mDestinations[p] = GetHolderDestination(refreshed->mHolders[p], static_cast<std::int32_t>(slot));
}

void ParamMappingMgr::AssignToCurrentTarget(std::uint32_t id)
{
    try
    {
        // Without a source, or with one that is or leads to a macro, the parameter is added to the
        // edited macro. Any other source has its first mapping replaced.
        if (mMapAssignSource == kNoParamId || IsMacroSource(mMapAssignSource) ||
            IsParamMappedToMultiple(mMapAssignSource))
        {
            AssignMainParam(id);
        }
        else
        {
            // Saved first, because mapping the parameter may change its value.
            const float before = ValueOf(id);
            SetParamMapping(mMapAssignSource, id, 0);
            SetCurrentMapAssignTarget(id);
            const std::vector<std::uint32_t> upstream = ListSourcesMappedTo(mMapAssignSource);
            // With exactly one mapping leading to the source, the earlier value is sent again
            // through the new chain.
            if (upstream.size() == 1)
                OnDestinationChanged(kEditsGesture, id, before);
        }
        SetMappingMode(false);
    }
    catch (const std::exception& e)
    {
        CLOG("macro", CLog::kError, "[Mapping] assigning ", id, " failed: ", e.what());
    }
    // Runs after a failure as well, so a partly made change is still published.
    PublishSnapshot();
}

void ParamMappingMgr::WatchParam(std::uint32_t parameter)
{
    if (parameter == kNoParamId || mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return;
    // The set makes registration happen once per parameter and working slot; a repeated call does
    // nothing.
    if (mSlots[static_cast<std::size_t>(mWorkingSlot)].mWatched.insert(parameter).second)
    {
        try
        {
            mController.RegisterController(parameter, this);
        }
        catch (...)
        {
            // Without this the parameter would count as watched though it was not registered, and
            // a later call would skip it.
            mSlots[static_cast<std::size_t>(mWorkingSlot)].mWatched.erase(parameter);
            throw;
        }
    }
}

// Searches only the slot the destination belongs to. A source that reaches it through two mappings
// is listed twice, so the size counts mappings, not distinct sources.
std::vector<std::uint32_t> ParamMappingMgr::ListSourcesMappedTo(std::uint32_t destination) const
{
    std::vector<std::uint32_t> sources;
    const std::uint32_t slot = GetSlotFromParamId(destination);
    if (destination == kNoParamId || slot >= kSlots)
        return sources;
    for (const auto& [source, info] : mSlots[slot].mSources)
        for (std::uint64_t n = 0; n < info.mNbMapping; ++n)
            if (GetNthDestination(source, info, n) == destination)
                sources.push_back(source);
    return sources;
}

// Only the source's first entry is considered: if it has no total parameter, later entries are not
// tried. The family comes from the source's own slot, which may differ from the working slot.
std::optional<std::uint32_t> ParamMappingMgr::GetTotalValueParamOfSource(std::uint32_t source) const
{
    const SourceInfo* info = FindSourceInfo(source);
    if (info == nullptr || info->mDefinition == nullptr || mWorkingSlot < 0 ||
        mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return std::nullopt;
    const std::int32_t familySlot = FamilySlotOf(*info);
    if (familySlot < 0 || familySlot >= static_cast<std::int32_t>(kSlots))
        return std::nullopt;
    const auto& families = mSlots[static_cast<std::size_t>(familySlot)].mFamilies;
    const auto family = families.find(info->mDefinition->mName);
    if (family == families.end())
        return std::nullopt;
    const MappingFamily& f = family->second;
    for (std::size_t j = 0; j < f.mSources.size(); ++j)
        if (f.mSources[j] == source)
        {
            if (j < f.mTotalValueParams.size() && f.mTotalValueParams[j] != kNoParamId)
                return f.mTotalValueParams[j];
            return std::nullopt;
        }
    return std::nullopt;
}

// Looks one step ahead: it is the first destination, not the source itself, that must have several
// mappings.
bool ParamMappingMgr::IsParamMappedToMultiple(std::uint32_t source) const
{
    if (FindSourceInfo(source) == nullptr)
        return false;
    const auto first = FindMappedParam(source, 0);
    return first && mController.GetParameterDescriptor(*first).mNbMapping > 1;
}

bool ParamMappingMgr::CanEditMappedParam(std::uint32_t source) const
{
    if (FindSourceInfo(source) == nullptr)
        return false;
    const auto first = FindMappedParam(source, 0);
    // An unmapped source can be edited only while slot 0 is current. A mapped one can be edited
    // when its destination is the end of the chain.
    if (!first)
        return mCurrentSlot == 0;
    return !IsMappableParam(*first);
}

// Follows single mappings until it meets a macro and returns its number counted from 1, so the
// macro at index 2 gives 3.
std::optional<std::int32_t> ParamMappingMgr::GetMacroNumber(std::uint32_t parameter) const
{
    std::vector<std::uint32_t> seen;
    // The visited ids stop the walk when mappings form a circle.
    while (parameter != kNoParamId && std::find(seen.begin(), seen.end(), parameter) == seen.end())
    {
        seen.push_back(parameter);
        const std::uint32_t slot = GetSlotFromParamId(parameter);
        if (slot >= kSlots)
            return std::nullopt;
        const auto& macros = mSlots[slot].mMacroParams;
        if (const auto it = std::find(macros.begin(), macros.end(), parameter); it != macros.end())
            return static_cast<std::int32_t>(it - macros.begin()) + 1;
        parameter = GetSingleMappedParam(parameter).value_or(kNoParamId);
    }
    return std::nullopt;
}

// Indices start at 0 but family names at 1, so index 0 finds "Macro1_Mapped". The pointer leads
// into the slot's own map and is null when the slot or family does not exist.
MappingFamily* ParamMappingMgr::FindMacroFamily(std::uint32_t slot, std::size_t macroIndex)
{
    if (slot >= kSlots)
        return nullptr;
    auto& families = mSlots[slot].mFamilies;
    const auto found = families.find("Macro" + std::to_string(macroIndex + 1) + "_Mapped");
    return found != families.end() ? &found->second : nullptr;
}

// Returns -1 when the parameter does not exist and 0 when it has no items.
std::int32_t ParamMappingMgr::GetEditedMacroIndex() const
{
    const auto id = WellKnownId("Macro Edited");
    if (!id)
        return -1;
    const auto count = static_cast<std::int32_t>(mController.GetParameterDescriptor(*id).GetItemCount());
    if (count < 1)
        return 0;
    const auto index = static_cast<std::int32_t>(static_cast<float>(count) * ValueOf(*id));
    // A value of 1 with 4 items gives 4, which the clamp brings back to 3.
    return std::clamp(index, 0, count - 1);
}

void ParamMappingMgr::SetEditedMacroIndex(std::int32_t index)
{
    const auto id = WellKnownId("Macro Edited");
    if (!id)
        return;
    const auto count = static_cast<std::int32_t>(mController.GetParameterDescriptor(*id).GetItemCount());
    // Dividing by count - 1 still reads back correctly above: index 2 of 4 is stored as 0.667, and
    // 4 times that truncates to 2. With one item or none, 0 avoids dividing by zero.
    Write(kEditsGesture, *id, count <= 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1));
}

// Takes over a new macro name and refreshes the labels that show it. Edits are ignored while the
// controller tab is locked and for parameters without the macro name role.
void ParamMappingMgr::OnMacroNameEdited(std::uint32_t parameter)
{
    if (mControllerTabLocked || parameter == kNoParamId)
        return;
    if ((mController.GetParameterDescriptor(parameter).mMappingRoles & MappingRoles::kIsMacroNameParam) == 0)
        return;
    const std::uint32_t slot = GetSlotFromParamId(parameter);
    if (slot >= kSlots)
        return;
    MappingSlot& record = mSlots[slot];
    const auto found = std::find(record.mMacroNameParams.begin(), record.mMacroNameParams.end(), parameter);
    if (found == record.mMacroNameParams.end())
        return;
    const auto k = static_cast<std::size_t>(found - record.mMacroNameParams.begin());
    mMappingsEdited.store(true);
    std::string name;
    if (const auto data = mController.GetParamData(parameter))
    {
        const char* bytes = static_cast<const char*>(data->first);
        // The text may lack a terminator, so the stored size limits the search for its end.
        name.assign(bytes, strnlen(bytes, data->second));
    }
    if (k < record.mMacroNames.size())
        record.mMacroNames[k] = name;
    if (k >= record.mMacroParams.size())
        return;
    const std::uint32_t macro = record.mMacroParams[k];
    UpdateSelectorLabels(macro, kNoParamId, -1);
    RefreshDisplayNames(macro);
    MappingEntryList list;
    // Labels are refreshed two levels up: the sources mapped to the macro, and for each of them
    // the first source mapped to it.
    CollectMappingsForDestination(macro, list);
    for (const MappingEntry& entry : list)
    {
        UpdateSelectorLabels(entry.mSource, macro, -1);
        const std::vector<std::uint32_t> upstream = ListSourcesMappedTo(entry.mSource);
        if (!upstream.empty())
            UpdateSelectorLabels(upstream.front(), entry.mSource, -1);
    }
}

bool ParamMappingMgr::MacroHasMappings(std::size_t macroIndex)
{
    if (mCurrentSlot < 0 || mCurrentSlot >= static_cast<std::int32_t>(kSlots))
        return false;
    return HasMacroMapping(static_cast<std::uint32_t>(mCurrentSlot), macroIndex);
}

std::vector<std::uint32_t> ParamMappingMgr::GetMappingSources(std::uint32_t slot) const
{
    std::vector<std::uint32_t> sources;
    if (slot >= kSlots)
        return sources;
    for (const auto& [source, info] : mSlots[slot].mSources)
        sources.push_back(source);
    // Gives callers a fixed ascending order that does not depend on how the map is stored.
    std::sort(sources.begin(), sources.end());
    return sources;
}

// A part out of range simply counts as not toggled.
bool ParamMappingMgr::WasToggledDuringHold(std::uint32_t part, std::uint32_t id) const
{
    return part < kSlots && mToggledDuringHold[part].count(id) != 0;
}

void ParamMappingMgr::AddToggledDuringHold(std::uint32_t part, std::uint32_t id)
{
    if (part >= kSlots)
        return;
    // The set belongs to one part, while the list below is shared by all parts and takes each id
    // once, in the order of first touch.
    mToggledDuringHold[part].insert(id);
    if (std::find(mHwTouchedIds.begin(), mHwTouchedIds.end(), id) == mHwTouchedIds.end())
        mHwTouchedIds.push_back(id);
}

} // namespace Corvane::WrapperLib
