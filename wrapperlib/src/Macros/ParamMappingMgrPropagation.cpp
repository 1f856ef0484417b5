// ParamMappingMgr: the lookups of mappings, the curve and amount arithmetic,
// the base values and the message thread's propagation of a changed source,
// destination or mapping parameter.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

namespace
{
// Carries a change of one parameter through the mappings to those that depend on it. A
// destination's value is its stored base plus the contributions of the mappings that feed it:
// SetDestinationBase computes forward from a base, while the three-argument OnDestinationChanged
// works back from a value to the base. Source edits enter through OnSourceChanged and may run
// along chains of sources, with mPath stopping cycles. The shared state is mBaseValues and the
// families' parallel lists, and FamilySlotOf ties lookups to mWorkingSlot. The entry points at the
// end log exceptions instead of passing them on.
constexpr std::uint32_t kPropagationSystem = 2;
constexpr std::uint32_t kPropagationMidiController = 5;
constexpr std::uint32_t kPropagationSilent = 8;
constexpr std::uint32_t kComputed = 9;
constexpr std::uint32_t kGesture = 11;

bool IsEditorOrigin(std::uint32_t origin)
{
    // Decides which edits are recorded for undo: 5 and everything from 11 up. Origin 10 does not
    // count here, unlike in the tests for origin >= 10.
    return origin == kPropagationMidiController || origin > 10;
}
} // namespace

/** One destination entered by a cascade: a destination already on the path
    is a cycle in the mappings and is not entered again. */
class MappingPathStep
{
public:
    MappingPathStep(ParamMappingMgr& manager, std::uint32_t id) : mManager(manager)
    {
        std::vector<std::uint32_t>& path = manager.mPath;
        // With A feeding B and B feeding A, the path holds A and B when A comes up again, and the
        // step stays unentered. Callers must test the step and return if it is false.
        if (std::find(path.begin(), path.end(), id) != path.end())
        {
            CLOG("macro", CLog::kError, "[Mapping] mapping cycle at ", id);
            return;
        }
        path.push_back(id);
        mEntered = true;
    }
    ~MappingPathStep()
    {
        // An unentered step must not pop, or it would remove an entry of an outer step. Steps are
        // locals that end in reverse order, so the last entry is this one's own.
        if (mEntered)
            mManager.mPath.pop_back();
    }
    MappingPathStep(const MappingPathStep&) = delete;
    MappingPathStep& operator=(const MappingPathStep&) = delete;
    explicit operator bool() const { return mEntered; }

private:
    ParamMappingMgr& mManager;
    bool mEntered = false;
};

//--- Helpers ---------------------------------------------------------------

float ParamMappingMgr::ValueOf(std::uint32_t id) const
{
    // An absent parameter reads as 0, and Write and WriteQuiet skip it, so the parallel lists may
    // have gaps without a test at each use.
    if (id == kNoParamId)
        return 0.0f;
    return mController.GetParamFloatValue(id);
}

void ParamMappingMgr::Write(std::uint32_t origin, std::uint32_t id, float value)
{
    if (id != kNoParamId)
        mController.SetParamValue(origin, id, ParamValue(value));
}

void ParamMappingMgr::WriteQuiet(std::uint32_t origin, std::uint32_t id, float value)
{
    if (id != kNoParamId)
        mController.SetParamValueFromAnyThread(origin, id, ParamValue(value));
}

bool ParamMappingMgr::IsTwoState(std::uint32_t id) const
{
    return id != kNoParamId && mController.GetParameterDescriptor(id).GetItemCount() == 2;
}

bool ParamMappingMgr::IsMappableParam(std::uint32_t id) const
{
    return id != kNoParamId && (mController.GetParameterDescriptor(id).mMappingRoles & MappingRoles::kMappable) != 0;
}

std::int32_t ParamMappingMgr::FamilySlotOf(const SourceInfo& info) const
{
    // A negative slot means that the source follows the working slot, so it resolves to another
    // family as mWorkingSlot moves. The result can be out of range if mWorkingSlot is, which
    // GetNthDestination tests.
    return info.mSlot >= 0 ? info.mSlot : mWorkingSlot;
}

const SourceInfo* ParamMappingMgr::FindSourceInfo(std::uint32_t source) const
{
    // The first slot that lists the source wins. The pointer leads into that slot's own table and
    // must not be kept beyond a change of the table.
    for (const MappingSlot& slot : mSlots)
        if (const auto found = slot.mSources.find(source); found != slot.mSources.end())
            return &found->second;
    return nullptr;
}

void ParamMappingMgr::RecordUndo(std::uint32_t origin, std::uint32_t id, float value)
{
    if (IsEditorOrigin(origin))
        mController.GetUndoRecorder().RecordParameterChange(origin, id, ParamValue(value), false);
}

//--- Lookups ---------------------------------------------------------------

std::uint32_t ParamMappingMgr::GetHolderDestination(std::uint32_t holderId, std::int32_t slot) const
{
    const std::int32_t stored = ReadHolderValue(holderId);
    if (stored == -1)
        return kNoParamId;
    if (slot == MappingDefinition::kAnySlot)
        return static_cast<std::uint32_t>(stored);
    // The holder keeps the id without its slot, and the stride moves it there: a stored 7 with
    // slot 2 gives 7 + 2 * kSlotParamIdStride.
    return static_cast<std::uint32_t>(stored) + static_cast<std::uint32_t>(slot) * kSlotParamIdStride;
}

std::optional<std::uint32_t> ParamMappingMgr::GetNthDestination(std::uint32_t source, const SourceInfo& info,
                                                                std::uint64_t n) const
{
    if (n >= info.mNbMapping || info.mDefinition == nullptr)
        return std::nullopt;
    const std::int32_t familySlot = FamilySlotOf(info);
    if (familySlot < 0 || familySlot >= static_cast<std::int32_t>(kSlots))
        return std::nullopt;
    const auto& families = mSlots[static_cast<std::size_t>(familySlot)].mFamilies;
    const auto family = families.find(info.mDefinition->mName);
    if (family == families.end())
        return std::nullopt;
    // The family's cached destinations follow every holder write (SetMapping
    // and the listener), also while a posted holder write is on its way.
    const MappingFamily& f = family->second;
    std::uint64_t count = 0;
    for (std::size_t j = 0; j < f.mSources.size(); ++j)
    {
        if (f.mSources[j] != source)
            continue;
        // The entry is counted before its destination is looked at, so an empty mapping keeps its
        // number. If a source has the destinations none and 50, n = 0 returns nothing and n = 1
        // returns 50.
        if (count++ != n)
            continue;
        const std::uint32_t destination = j < f.mDestinations.size() ? f.mDestinations[j] : kNoParamId;
        if (destination == kNoParamId)
            return std::nullopt;
        return destination;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> ParamMappingMgr::FindMappedParam(std::uint32_t source, std::uint64_t n) const
{
    if (mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return std::nullopt;
    // The first slot listing the source decides; an empty answer from it does not send the search
    // on to the next slot.
    for (const MappingSlot& slot : mSlots)
        if (const auto found = slot.mSources.find(source); found != slot.mSources.end())
            return GetNthDestination(source, found->second, n);
    return std::nullopt;
}

std::optional<std::uint32_t> ParamMappingMgr::GetSingleMappedParam(std::uint32_t source) const
{
    if (mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return std::nullopt;
    // A source with several mappings is passed over, since no single destination could answer for
    // it.
    for (const MappingSlot& slot : mSlots)
        if (const auto found = slot.mSources.find(source);
            found != slot.mSources.end() && found->second.mNbMapping <= 1)
            return GetNthDestination(source, found->second, 0);
    return std::nullopt;
}

bool ParamMappingMgr::GetMappedParam(std::uint32_t source, std::uint32_t& target, std::uint32_t index) const
{
    // The target is written on success alone, so the caller's value survives a miss.
    const auto found = FindMappedParam(source, index);
    if (found)
        target = *found;
    return found.has_value();
}

std::optional<std::uint32_t> ParamMappingMgr::FindMappedParamByName(const std::string& sourceName, std::uint64_t n,
                                                                    std::int32_t slotSelector) const
{
    // The resolved slot is compared, not mSlot, so a source without a slot of its own matches when
    // the working slot is the one asked for.
    for (const MappingSlot& slot : mSlots)
        for (const auto& [id, info] : slot.mSources)
            if (info.mName == sourceName && FamilySlotOf(info) == slotSelector)
                return FindMappedParam(id, n);
    return std::nullopt;
}

// Mappings are stored by source, so finding those of a destination means walking every family.
// Results are appended to the list, which is not cleared. Index i ties the parallel lists
// together, and a list too short for it yields kNoParamId.
void ParamMappingMgr::CollectMappingsForDestination(std::uint32_t destination, MappingEntryList& list) const
{
    if (destination == kNoParamId)
        return;
    for (std::uint32_t s = 0; s < kSlots; ++s)
        for (const auto& [name, family] : mSlots[s].mFamilies)
            for (std::size_t i = 0; i < family.mDestinations.size(); ++i)
            {
                if (family.mDestinations[i] != destination)
                    continue;
                const std::uint32_t source = i < family.mSources.size() ? family.mSources[i] : kNoParamId;
                // Families of this kind count for the current slot alone: the source must be in
                // slot 0's table, and its slot, or s if it has none, must be mCurrentSlot. Without
                // this, another slot's mapping would add to the destination.
                if (family.mKind == MappingFamily::kRulesPerSlot)
                {
                    const auto& sources = mSlots[0].mSources;
                    const auto info = sources.find(source);
                    if (info == sources.end())
                        continue;
                    const std::int32_t sourceSlot = info->second.mSlot >= 0 ? info->second.mSlot
                                                                             : static_cast<std::int32_t>(s);
                    if (sourceSlot != mCurrentSlot)
                        continue;
                }
                if (source == kNoParamId)
                    continue;
                // The list is not grown beyond its capacity. Surplus mappings are logged and
                // missing from the sums, while those already collected stay in use.
                if (list.size() == list.capacity())
                {
                    CLOG("macro", CLog::kError, "[Mapping] too many mappings for ", destination);
                    return;
                }
                const auto at = [i](const std::vector<std::uint32_t>& ids) {
                    return i < ids.size() ? ids[i] : kNoParamId;
                };
                MappingEntry& entry = list.emplace_back();
                entry.mSource = source;
                entry.mBaseValueParam = at(family.mBaseValueParams);
                entry.mTotalValueParam = at(family.mTotalValueParams);
                entry.mMinParam = at(family.mMinParams);
                entry.mMaxParam = at(family.mMaxParams);
                entry.mAmountParam = at(family.mAmounts);
                if (i < family.mCurves.size())
                    entry.mCurve = family.mCurves[i];
            }
}

std::vector<MappedDestination> ParamMappingMgr::CollectMappingsForSource(std::uint32_t id) const
{
    // The id is looked up as a destination: each pair names a source that feeds it and that
    // mapping's amount parameter, which is kNoParamId for a direct mapping.
    MappingEntryList list;
    CollectMappingsForDestination(id, list);
    std::vector<MappedDestination> result;
    for (const MappingEntry& entry : list)
        result.push_back({entry.mSource, entry.mAmountParam});
    return result;
}

//--- Arithmetic -------------------------------------------------------------

float ParamMappingMgr::EvaluateMappingContribution(const MappingEntry& entry, std::uint32_t destination) const
{
    return EvaluateContribution(entry, IsTwoState(destination), [this](std::uint32_t id) { return ValueOf(id); });
}

float ParamMappingMgr::SumMappingContributions(const MappingEntryList& list, std::uint32_t destination) const
{
    if (destination == kNoParamId)
        return 0.0f;
    const bool twoState = IsTwoState(destination);
    float sum = 0.0f;
    // Contributions are computed from the parameters' current values, so a source must hold its
    // new value before this runs. The sum is not clamped; SetDestinationBase does that after
    // adding the base.
    for (const MappingEntry& entry : list)
        sum += EvaluateContribution(entry, twoState, [this](std::uint32_t id) { return ValueOf(id); });
    return sum;
}

float ParamMappingMgr::GetOrAddBaseValue(std::uint32_t id, float fallback)
{
    for (const auto& [known, base] : mBaseValues)
        if (known == id)
            return base;
    // The first use fixes the base. Callers pass the destination's current value, and storing it
    // makes later source moves start from there and not from an already moved value.
    mBaseValues.emplace_back(id, fallback);
    MarkSnapshotDirty();
    return fallback;
}

void ParamMappingMgr::SetBaseValue(std::uint32_t id, float base)
{
    MarkSnapshotDirty();
    for (auto& [known, stored] : mBaseValues)
        if (known == id)
        {
            stored = base;
            return;
        }
    mBaseValues.emplace_back(id, base);
}

//--- Propagation ------------------------------------------------------------

void ParamMappingMgr::SyncDirectSources(const MappingEntryList& list, std::uint32_t destination, float base,
                                        float total)
{
    if (!IsWatchedOrReloading(destination))
        return;
    for (const MappingEntry& entry : list)
    {
        // A mapping without an amount parameter is direct: its source shows the destination's
        // base, as do the sources one level further up. The silent origin makes OnParamChanged
        // return at once, so these writes start no new propagation.
        if (entry.mSource == kNoParamId || entry.mAmountParam != kNoParamId)
            continue;
        Write(kPropagationSilent, entry.mSource, base);
        for (const std::uint32_t upstream : ListSourcesMappedTo(entry.mSource))
        {
            Write(kPropagationSilent, upstream, base);
            if (const auto totalParam = GetTotalValueParamOfSource(upstream))
                Write(kPropagationSilent, *totalParam, total);
        }
    }
    Write(kPropagationSilent, destination, total);
}

void ParamMappingMgr::SyncRangeParams(const MappingEntryList& list, std::uint32_t destination, float base,
                                      float total)
{
    for (const MappingEntry& entry : list)
    {
        if (entry.mSource == kNoParamId || entry.mAmountParam == kNoParamId)
            continue;
        // The mapping's own parameters are normalised values: a base below
        // 0 or a range above 1 is kept in baseValues and the amount, and the
        // parameters show it brought into range, so that a state saved now
        // restores to itself.
        const float amount = ValueOf(entry.mAmountParam);
        Write(kPropagationSilent, entry.mBaseValueParam, ClampMappedTotal(base));
        Write(kPropagationSilent, entry.mTotalValueParam, total);
        Write(kPropagationSilent, destination, total);
        Write(kPropagationSilent, entry.mMinParam, ClampMappedTotal(base));
        // An amount of 0.5 means no range. With a base of 0.3, an amount of 0.75 gives 0.3 + 0.5 =
        // 0.8, and 0.25 gives -0.2, which is shown as 0. OnMappingRangeParamEdited holds the
        // inverse.
        Write(kPropagationSilent, entry.mMaxParam, ClampMappedTotal(base + (2.0f * amount - 1.0f)));
    }
}

void ParamMappingMgr::SetDestinationBase(std::uint32_t origin, std::uint32_t destination, float base)
{
    if (destination == kNoParamId)
        return;
    const MappingPathStep step(*this, destination);
    if (!step)
        return;
    mMappingsEdited.store(true);
    MappingEntryList list;
    CollectMappingsForDestination(destination, list);
    // The total is brought into range, the base is not touched. A base of 0.3 with a sum of 0.9
    // gives a total of 1, but 0.3 is stored, so the destination returns there when the sum falls
    // to 0.
    const float total = ClampMappedTotal(base + SumMappingContributions(list, destination));
    SetBaseValue(destination, base);
    SyncDirectSources(list, destination, base, total);
    SyncRangeParams(list, destination, base, total);

    // Origins 1 to 10 skip this block and so open no host edit and make no computed write.
    if (origin == 0 || origin > 10)
    {
        const bool hostVisibleMain = !InternalParamIds::IsInternalParam(destination) &&
                                     GetSlotFromParamId(destination) == 0;
        bool opened = false;
        // A host edit is opened just for a host-visible parameter of slot 0 and when none is open,
        // so that edits do not nest. The flag pairs the end call with a begin made here.
        if (hostVisibleMain && mController.GetEditedParamId() == kNoParamId)
        {
            mController.BeginParamEdit(kGesture, destination);
            opened = true;
            if (mPresetManager != nullptr)
                mPresetManager->OnParameterEdited(destination, 0, 0);
        }
        Write(kComputed, destination, total);
        if (opened)
            mController.EndParamEdit(kGesture, destination);
    }

    // The destination may itself be a macro of a part, and then its own destinations are
    // recomputed in turn. They keep their stored bases, and kPropagationSystem keeps them from
    // opening host edits.
    if (GetSlotFromParamId(destination) >= 1 && IsMacroSource(destination))
    {
        const std::uint64_t count =
            static_cast<std::uint64_t>(mController.GetParameterDescriptor(destination).mNbMapping);
        for (std::uint64_t n = 0; n < count; ++n)
            if (const auto d = FindMappedParam(destination, n))
                SetDestinationBase(kPropagationSystem, *d, GetOrAddBaseValue(*d, ValueOf(*d)));
    }
}

void ParamMappingMgr::OnDestinationChanged(std::uint32_t origin, std::uint32_t destination, float value)
{
    if (destination == kNoParamId)
        return;
    const MappingPathStep step(*this, destination);
    if (!step)
        return;
    mMappingsEdited.store(true);
    MappingEntryList list;
    CollectMappingsForDestination(destination, list);
    const float sum = SumMappingContributions(list, destination);
    // With a value of 0.2 and a sum of 0.5 the base becomes -0.3 and is stored so: adding the sum
    // gives 0.2 again, whereas a base cut to 0 would make the destination jump to 0.5 at the next
    // source move. Direct sources get the clamped base instead.
    const float newBase = value - sum;
    SetBaseValue(destination, newBase);
    const float clampedBase = ClampMappedTotal(newBase);
    SyncDirectSources(list, destination, clampedBase, value);
    SyncRangeParams(list, destination, newBase, value);

    if (!IsWatchedOrReloading(destination))
        return;
    // For these origins the direct sources get no computed write, just the silent one made by
    // SyncDirectSources.
    const bool quietOrigin = origin >= 1 && origin <= 10;
    for (const MappingEntry& entry : list)
        if (entry.mSource != kNoParamId && entry.mAmountParam == kNoParamId && !quietOrigin)
            Write(kComputed, entry.mSource, clampedBase);
    const bool valueNames = mController.GetParameterDescriptor(destination).GetItemCount() > 0;
    for (const MappingEntry& entry : list)
    {
        if (entry.mSource == kNoParamId || entry.mAmountParam == kNoParamId || origin <= 10 ||
            GetSlotFromParamId(entry.mSource) < 1)
            continue;
        if (valueNames)
        {
            // A discrete destination edited by hand: the mapping stops moving it.
            const MappingCurveRef& curve = entry.mCurve;
            for (std::size_t k = 0; k < 2; ++k)
            {
                if (k < curve.mXParams.size())
                    WriteQuiet(kPropagationSilent, curve.mXParams[k], 0.0f);
                if (k < curve.mYParams.size())
                    WriteQuiet(kPropagationSilent, curve.mYParams[k], 0.0f);
            }
            // The steps parameter gets the reciprocal of the number of X parameters: four of them
            // give 0.25. The test for an empty curve also keeps the division from being by zero.
            if (!curve.mXParams.empty())
                WriteQuiet(kPropagationSilent, curve.mStepsParam, 1.0f / static_cast<float>(curve.mXParams.size()));
        }
        Write(kComputed, destination, value);
    }
}

void ParamMappingMgr::OnSingleSourceEdited(std::uint32_t origin, std::uint32_t source, float value)
{
    const MappingPathStep step(*this, source);
    if (!step)
        return;
    const ParamDescriptor& sourceDescriptor = mController.GetParameterDescriptor(source);
    // A forwarding source is itself mappable, bound to no slot, and has exactly one destination,
    // so it passes its edits straight on. Undo then records the change on that destination if it
    // is not mappable.
    const bool forwarding = (sourceDescriptor.mMappingRoles & MappingRoles::kMappable) != 0 &&
                            sourceDescriptor.mMappedSlot == -1 && sourceDescriptor.mNbMapping == 1;
    const bool hostEditOpen = mController.GetEditedParamId() != kNoParamId;
    const auto mapped = FindMappedParam(source, 0);
    if (!mapped)
        return;
    const std::uint32_t d = *mapped;
    const ParamDescriptor& destinationDescriptor = mController.GetParameterDescriptor(d);
    const bool destinationMappable = (destinationDescriptor.mMappingRoles & MappingRoles::kMappable) != 0;

    if (!destinationMappable)
    {
        std::uint32_t thatOrigin = kPropagationSilent;
        if (forwarding)
        {
            RecordUndo(origin, d, value);
            // kGesture makes SetDestinationBase write the computed value and, where needed, open a
            // host edit; kPropagationSystem avoids both for origins 0 and 5.
            thatOrigin = origin == 0 || origin == kPropagationMidiController ? kPropagationSystem : kGesture;
        }
        else
        {
            SetBaseValue(source, value);
        }
        SetDestinationBase(thatOrigin, d, value);
        ApplyInstrumentLinks(d);
        return;
    }
    // A destination with a single mapping passes the value on unchanged, so with A feeding B and B
    // feeding C, an edit of A recurses into B and sets the base of C.
    if (destinationDescriptor.mNbMapping == 1)
    {
        RecordUndo(origin, d, value);
        OnSingleSourceEdited(origin, d, value);
    }
    else
    {
        RecordUndo(origin, source, value);
        SetBaseValue(d, value);
        SetDestinationBase(kPropagationSilent, d, value);
        // The value is read after the base change, so that what is passed on is the current value
        // of d and not the raw edit. SetDestinationBase has already taken d off the path, so
        // entering it again is no cycle.
        OnMacroEdited(d, ValueOf(d));
    }

    if (origin == kPropagationMidiController || origin >= 10)
    {
        bool opened = false;
        // An edit is opened here only if none was open on entry, and closed below only if
        // BeginEdit succeeded. Edits from the MIDI controller open none.
        if (forwarding && !hostEditOpen && origin != kPropagationMidiController)
            opened = mController.BeginEdit(d);
        if (mPresetManager != nullptr)
            mPresetManager->OnParameterEdited(d, GetSlotFromParamId(d), 0);
        Write(origin == kPropagationMidiController ? kPropagationSilent : kComputed, d,
              destinationDescriptor.mNbMapping == 1 ? value : ValueOf(d));
        if (opened)
            mController.EndEdit(d);
    }
}

void ParamMappingMgr::OnMacroEdited(std::uint32_t source, float value)
{
    const MappingPathStep step(*this, source);
    if (!step)
        return;
    const std::uint64_t count = static_cast<std::uint64_t>(mController.GetParameterDescriptor(source).mNbMapping);
    // This write must come before the loop, which computes the contributions from current
    // parameter values. With exactly one mapping the source is not written here.
    if (count != 1)
        Write(kPropagationSilent, source, value);
    // Each destination starts again from its stored base, or from its present value if it has none
    // yet. Mappings without a destination are skipped.
    for (std::uint64_t n = 0; n < count; ++n)
        if (const auto d = FindMappedParam(source, n))
            SetDestinationBase(kPropagationSystem, *d, GetOrAddBaseValue(*d, ValueOf(*d)));
}

void ParamMappingMgr::OnMappingRangeParamEdited(std::uint32_t origin, std::uint32_t edited)
{
    const ParamDescriptor& descriptor = mController.GetParameterDescriptor(edited);
    const auto editedSlot = static_cast<std::int32_t>(GetSlotFromParamId(edited));
    std::uint32_t source = kNoParamId;
    for (const MappingSlot& slot : mSlots)
    {
        // The descriptor names the source and gives the mapping's index, while the slot comes from
        // the edited id, so a source of the same name in another slot is not taken.
        for (const auto& [id, info] : slot.mSources)
            if (FamilySlotOf(info) == editedSlot && info.mName == descriptor.mMappableParam)
            {
                source = id;
                break;
            }
        if (source != kNoParamId)
            break;
    }
    if (source == kNoParamId || descriptor.mMappingIndex < 0)
        return;
    const auto mapped = FindMappedParam(source, static_cast<std::uint64_t>(descriptor.mMappingIndex));
    if (!mapped)
        return;
    const std::uint32_t d = *mapped;
    MappingEntryList list;
    CollectMappingsForDestination(d, list);
    for (const MappingEntry& entry : list)
    {
        // Without both range parameters there is nothing to convert: the destination is recomputed
        // from its base, and the remaining entries are not visited.
        if (entry.mMinParam == kNoParamId || entry.mMaxParam == kNoParamId)
        {
            SetDestinationBase(origin, d, GetOrAddBaseValue(d, ValueOf(d)));
            return;
        }
        // A two-state destination is held to the full range from 0 to 1, which gives an amount of
        // 1 below. The range is read after these writes for that reason.
        if (mController.GetParameterDescriptor(d).GetItemCount() == 2)
        {
            if (ValueOf(entry.mMinParam) != 0.0f)
                Write(kPropagationSilent, entry.mMinParam, 0.0f);
            if (ValueOf(entry.mMaxParam) != 1.0f)
                Write(kPropagationSilent, entry.mMaxParam, 1.0f);
        }
        const float min = ValueOf(entry.mMinParam);
        // Solves max = min + 2 * amount - 1 for the amount. A range from 0.2 to 0.7 gives 0.75,
        // and the inverted range from 0.7 to 0.2 gives 0.25.
        const float amount = (ValueOf(entry.mMaxParam) - min + 1.0f) * 0.5f;
        if (edited == entry.mMinParam)
        {
            // The minimum is also the base. The amount must be written before SetDestinationBase,
            // which reads it when it adds up the contributions.
            Write(kPropagationSilent, entry.mBaseValueParam, min);
            Write(kPropagationSilent, entry.mAmountParam, amount);
            SetDestinationBase(origin, d, min);
            return;
        }
        if (edited == entry.mMaxParam)
            Write(kPropagationSilent, entry.mAmountParam, amount);
    }
    // An edit of the maximum ends here: the base stays, and the total is computed anew with the
    // changed amount.
    SetDestinationBase(origin, d, GetOrAddBaseValue(d, ValueOf(d)));
}

void ParamMappingMgr::ApplyInstrumentLinks(std::uint32_t destination)
{
    if (mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return;
    const auto slot = static_cast<std::uint32_t>(mWorkingSlot);
    const std::int32_t type = mController.GetSlotInstrument(slot);
    if (type < 0 || static_cast<std::size_t>(type) >= ParamMappingInstrumentData::kTypeCount)
        return;
    const auto resolve = [&](const std::string& name) -> std::optional<std::uint32_t> {
        if (name.empty())
            return std::nullopt;
        return GetParamIdFromName(type, static_cast<int>(slot), name);
    };
    for (const MappingLink& link : GetInstrumentData(type).mLinks)
    {
        // Names are resolved within the working slot and its instrument, so a link acts on that
        // slot's parameters alone. A name that resolves to nothing equals no destination and is
        // passed over.
        if (resolve(link.mName) != destination)
            continue;
        const auto apply = [&](const std::string& name, float ifValue, float linkedValue) {
            const auto linked = resolve(name);
            if (!linked)
                return false;
            // The condition compares the linked parameter's current value exactly, without
            // tolerance; kUnsetRuleValue means that there is no condition.
            if (ifValue != kUnsetRuleValue && ValueOf(*linked) != ifValue)
                return false;
            Write(kPropagationSystem, *linked, linkedValue);
            return true;
        };
        // The second parameter is tried only if the first was written, so a failed first condition
        // stops the whole link.
        if (apply(link.mLinkedParam, link.mLinkedIfValue, link.mLinkedValue))
            apply(link.mLinkedParam2, link.mLinkedIfValue2, link.mLinkedValue2);
    }
}

//--- The edit road's calls ---------------------------------------------------

void ParamMappingMgr::OnSourceChanged(std::uint32_t origin, std::uint32_t id, const ParamValue& value, bool single)
{
    if (!value.IsFloat())
        return;
    try
    {
        // A single source hands its value on as a base, whereas a macro leaves the bases alone and
        // has its destinations recomputed.
        if (single)
            OnSingleSourceEdited(origin, id, value.GetFloat());
        else
            OnMacroEdited(id, value.GetFloat());
    }
    catch (const std::exception& e)
    {
        CLOG("macro", CLog::kError, "[Mapping] propagation of ", id, " failed: ", e.what());
    }
    // Runs after a caught exception too, so the snapshot also covers what a failed propagation had
    // already changed.
    PublishSnapshot();
}

// This overload takes the edit of a mapping's own range parameter, not of a destination's value;
// the three-argument one handles the latter.
void ParamMappingMgr::OnDestinationChanged(std::uint32_t origin, std::uint32_t id)
{
    try
    {
        OnMappingRangeParamEdited(origin, id);
    }
    catch (const std::exception& e)
    {
        CLOG("macro", CLog::kError, "[Mapping] range edit of ", id, " failed: ", e.what());
    }
    PublishSnapshot();
}

std::optional<std::uint32_t> ParamMappingMgr::FindLinkedParam(const std::string& name, std::int32_t index,
                                                              bool partMappings) const
{
    // Tested before the cast below, which would turn -1 into a huge index.
    if (index < 0)
        return std::nullopt;
    return FindMappedParamByName(name, static_cast<std::uint64_t>(index), partMappings ? 1 : 0);
}

void ParamMappingMgr::ApplyToLinkedParam(std::uint32_t origin, std::uint32_t id, const ParamValue& value)
{
    if (!value.IsFloat())
        return;
    try
    {
        // The value becomes the base, not the total: 0.4 with contributions of 0.1 puts the
        // destination at 0.5.
        SetDestinationBase(origin, id, value.GetFloat());
    }
    catch (const std::exception& e)
    {
        CLOG("macro", CLog::kError, "[Mapping] base edit of ", id, " failed: ", e.what());
    }
    PublishSnapshot();
}

void ParamMappingMgr::OnPageParamChanged(std::uint32_t id)
{
    try
    {
        // Unlike the calls above that change values, this one publishes no snapshot itself.
        OnMacroNameEdited(id);
    }
    catch (const std::exception& e)
    {
        CLOG("macro", CLog::kError, "[Mapping] macro name edit of ", id, " failed: ", e.what());
    }
}

} // namespace Corvane::WrapperLib
