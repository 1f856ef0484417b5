// ParamMappingMgr: building a slot's index from its instrument's
// descriptors, and loading a slot's mappings after a preset load (legacy
// ids, default rules and macros, base values).

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"
#include "basictools/version/VersionTriple.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/Macros/IMappingSelector.h"
#include "wrapperlib/src/Macros/ForEachSlotDescriptor.h"
#include "wrapperlib/src/Macros/MappingNames.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::uint32_t kSlotLoadSystem = 2;
constexpr std::uint32_t kSlotLoadSilent = 8;
// Three slot strides, which covers slots 0 to 2. LoadCurrentSlot unmaps a stored id at or above
// this limit, after masking out kInternalParamBit.
constexpr std::uint32_t kMaxStoredIndex = 3 * kSlotParamIdStride;
// InitializeSlot ignores a non-holder descriptor that has none of these roles and sorts the others
// through an if chain whose last else means maximum. A role added here without a branch of its own
// would end up in mMaxParams.
constexpr std::uint32_t kPerMappingRoles =
    MappingRoles::kIsMappingAmountParam | MappingRoles::kIsMappingAmountEnvParam |
    MappingRoles::kIsMappingBaseValueParam | MappingRoles::kIsMappingTotalValueParam |
    MappingRoles::kIsMappingMinValueParam | MappingRoles::kIsMappingMaxValueParam;

/** A recorded mapping of one load run. */
struct RecordedMapping
{
    // kNoParamId when the holder has no owner; the second pass of LoadCurrentSlot skips such a
    // record.
    std::uint32_t mSource;
    // The destination after id conversion and default rules, or kNoParamId for an empty mapping.
    // It is set back to kNoParamId if a macro handled later in the same run claims the
    // destination.
    std::uint32_t mDestination;
    // The place within a run of neighbouring holders that share one source. FindMapping takes it
    // together with mSource to find the entry again.
    std::uint64_t mPosition;
};
} // namespace

// Uses one id as both type and context. The snapshot is marked only after the build returns, so a
// build that throws leaves the mark unset.
void ParamMappingMgr::InitializeSlot(std::uint32_t slot, std::int32_t instrumentId)
{
    InitializeSlot(slot, instrumentId, instrumentId);
    MarkSnapshotDirty();
}

// Builds the index in mPendingSlots, so the record in mSlots is not replaced here. Returns false
// for a slot out of range or when InitMacroParameters does; a type of 0 outside slot 0 gives a
// slot without families and returns true. Throws on an unknown family, an overlong curve, or
// amount and curve counts that differ.
bool ParamMappingMgr::InitializeSlot(std::uint32_t slot, std::int32_t instrumentType, std::int32_t contextInstrument)
{
    const CTiming timer("ParamMappingMgr::InitializeSlot", "timing", CLog::kInfo);
    if (slot >= kSlots)
        return false;
    // Slot 0 is built even when it is given no instrument: 0 is replaced by 2 there, so the test
    // for a type of 0 below skips the build for other slots only.
    if (slot == 0 && instrumentType == 0)
        instrumentType = 2;
    if (slot == 0 && contextInstrument == 0)
        contextInstrument = 2;
    mWorkingSlot = static_cast<std::int32_t>(slot);
    MappingSlot& record = mPendingSlots[slot];
    record.mSlotIndex = slot;
    record.mFamilies.clear();
    record.mHolders.clear();
    bool result = true;
    try
    {
        if (instrumentType != 0)
        {
            if (slot != 0)
            {
                // These two calls work on the record before the descriptor walk, because the walk
                // searches the record's sources for the owner of each holder and for the source of
                // each amount, curve and range parameter.
                result = InitMacroParameters(record, slot, contextInstrument, mMacroEditedCount);
                InitMappableParameters(record, slot, contextInstrument, mDefinitions);
            }
            std::unordered_map<std::string, std::pair<std::int32_t, std::int32_t>> kinds;
            const auto familyKind = [&](const std::string& family) -> std::pair<std::int32_t, std::int32_t> {
                // The two reserved families are answered before the definition lookup, so they
                // need no definition here. Any other family without one throws, which ends the
                // whole build through the catch block below.
                if (family == "__Mapped__" || family == "__HW_Mapped__")
                    return {MappingFamily::kReservedFamily, static_cast<std::int32_t>(slot)};
                if (const auto cached = kinds.find(family); cached != kinds.end())
                    return cached->second;
                const MappingDefinition* definition = FindDefinition(family);
                if (definition == nullptr)
                    throw CException("Can't find mapping family " + family, __FILE__, __LINE__);
                // A definition for the current slot is turned into the real slot number here; a
                // fixed slot or kAnySlot passes through unchanged.
                const std::pair<std::int32_t, std::int32_t> kind{
                    definition->mKind, definition->mDestSlot == MappingDefinition::kCurrentSlot
                                           ? static_cast<std::int32_t>(slot)
                                           : definition->mDestSlot};
                kinds.emplace(family, kind);
                return kind;
            };
            const auto findSource = [&](const std::string& name) -> std::pair<std::uint32_t, const SourceInfo*> {
                // A source matches by name and by slot, where a negative mSlot fits any slot. The
                // record being built is searched first, then the other slots in mSlots in
                // ascending order, so a local source wins over one of the same name elsewhere.
                const auto search = [&](const MappingSlot& candidates) -> std::pair<std::uint32_t, const SourceInfo*> {
                    for (const auto& [id, info] : candidates.mSources)
                        if (info.mName == name && (info.mSlot < 0 || info.mSlot == static_cast<std::int32_t>(slot)))
                            return {id, &info};
                    return {kNoParamId, nullptr};
                };
                if (const auto found = search(record); found.second != nullptr)
                    return found;
                for (std::uint32_t other = 0; other < kSlots; ++other)
                    if (other != slot)
                        if (const auto found = search(mSlots[other]); found.second != nullptr)
                            return found;
                return {kNoParamId, nullptr};
            };

            ForEachSlotDescriptor(contextInstrument, slot, [&](std::uint32_t id, const ParamDescriptor& d) {
                if ((d.mMappingRoles & MappingRoles::kIsMappingParam) != 0)
                {
                    const std::string family(GetNameStem(d.mName));
                    MappingFamily& f = record.mFamilies[family];
                    // The holder's position in mHolders is the index of its mapping. One entry is
                    // pushed to mSources for each holder as well, so both lists stay parallel, and
                    // HolderInfo keeps the same position as size minus one.
                    f.mHolders.push_back(id);
                    const auto [kind, familySlot] = familyKind(family);
                    f.mKind = kind;
                    if (kind != MappingFamily::kReservedFamily)
                    {
                        // Holders of reserved families are not registered and get no HolderInfo,
                        // though they still count in mHolders and mSources.
                        mController.RegisterController(id, this);
                        record.mHolders[id] = HolderInfo{family, f.mHolders.size() - 1, slot, familySlot};
                    }
                    f.mSources.push_back(FindHolderOwner(record, slot, d.mName));
                    return;
                }
                if ((d.mMappingRoles & kPerMappingRoles) == 0)
                    return;
                const auto [source, info] = findSource(d.mMappableParam);
                // A parameter whose source is unknown or has no definition is dropped silently.
                // This is no error, unlike a holder of an unknown family.
                if (info == nullptr || info->mDefinition == nullptr)
                    return;
                MappingFamily& f = record.mFamilies[info->mDefinition->mName];
                f.mKind = familyKind(info->mDefinition->mName).first;
                const std::uint32_t roles = d.mMappingRoles;
                if ((roles & MappingRoles::kIsMappingAmountParam) != 0)
                    f.mAmounts.push_back(id);
                else if ((roles & MappingRoles::kIsMappingAmountEnvParam) != 0)
                {
                    // The item count of the family's first curve parameter sets the number of
                    // steps for all its curves.
                    if (f.mCurves.empty())
                        f.mCurveSteps = d.GetItemCount();
                    // A curve is complete after one step count parameter, then its X values, then
                    // its Y values. With 4 steps that makes 2 * 4 + 1 = 9 parameters: the first is
                    // the count, the second to fifth are X, the sixth to ninth are Y, and the
                    // tenth opens the next curve. This sorting relies wholly on the order in which
                    // the descriptors arrive.
                    if (f.mCurves.empty() || f.mCurves.back().mAssigned == 2 * f.mCurves.back().mSteps + 1)
                    {
                        MappingCurveRef curve;
                        curve.mSteps = f.mCurveSteps;
                        f.mCurves.push_back(curve);
                    }
                    MappingCurveRef& curve = f.mCurves.back();
                    curve.mAssigned += 1;
                    if (curve.mStepsParam == kNoParamId)
                        curve.mStepsParam = id;
                    else if (curve.mXParams.size() < curve.mSteps)
                    {
                        // Tested before the push, so a curve may hold exactly kMaxPoints X values
                        // and the next one throws. The Y values follow the same rule.
                        if (curve.mXParams.size() == MappingCurveRef::kMaxPoints)
                            throw CException("Curve of mapping family " + info->mDefinition->mName +
                                                 " has more than 32 points",
                                             __FILE__, __LINE__);
                        curve.mXParams.push_back(id);
                    }
                    else if (curve.mYParams.size() < curve.mSteps)
                    {
                        if (curve.mYParams.size() == MappingCurveRef::kMaxPoints)
                            throw CException("Curve of mapping family " + info->mDefinition->mName +
                                                 " has more than 32 points",
                                             __FILE__, __LINE__);
                        curve.mYParams.push_back(id);
                    }
                }
                else if ((roles & MappingRoles::kIsMappingBaseValueParam) != 0)
                    f.mBaseValueParams.push_back(id);
                else if ((roles & MappingRoles::kIsMappingTotalValueParam) != 0)
                    f.mTotalValueParams.push_back(id);
                else if ((roles & MappingRoles::kIsMappingMinValueParam) != 0)
                    f.mMinParams.push_back(id);
                else
                    f.mMaxParams.push_back(id);
                (void)source;
            });

            if (slot != 0)
            {
                // Other slots share the total, minimum and maximum parameters of slot 0's hardware
                // family. They are read from mSlots[0], so slot 0 has to be in place there first,
                // otherwise the copied lists are empty. The copy also has to come before the
                // resize below, which fits the lists to this slot's own holder count.
                MappingFamily& hardware = record.mFamilies["__HW_Mapped__"];
                MappingFamily& main = mSlots[0].mFamilies["__HW_Mapped__"];
                hardware.mTotalValueParams = main.mTotalValueParams;
                hardware.mMinParams = main.mMinParams;
                hardware.mMaxParams = main.mMaxParams;
            }
            for (auto& [name, f] : record.mFamilies)
            {
                // Compared before the resize, which would hide a difference by padding both lists
                // to the same length.
                if (f.mAmounts.size() != f.mCurves.size())
                    throw CException("Inconsistency between macro amount and envelopes size", __FILE__, __LINE__);
                // From here on one index addresses the same mapping in every list of the family.
                // Short lists are padded with kNoParamId and longer ones are cut to the holder
                // count, so code that reads an entry must still test for kNoParamId.
                const std::size_t size = f.mHolders.size();
                f.mDestinations.resize(size, kNoParamId);
                f.mAmounts.resize(size, kNoParamId);
                f.mBaseValueParams.resize(size, kNoParamId);
                f.mTotalValueParams.resize(size, kNoParamId);
                f.mMinParams.resize(size, kNoParamId);
                f.mMaxParams.resize(size, kNoParamId);
                f.mCurves.resize(size);
                // Fills the destination cache from what the holders contain now. Reserved families
                // are read with kAnySlot, the others relative to this slot.
                for (std::size_t i = 0; i < size; ++i)
                    f.mDestinations[i] = GetHolderDestination(
                        f.mHolders[i], f.mKind == MappingFamily::kReservedFamily ? MappingDefinition::kAnySlot
                                                                                 : static_cast<std::int32_t>(slot));
            }
        }
    }
    catch (...)
    {
        // A slot that failed to build leaves nothing half built behind.
        for (const auto& [id, holder] : record.mHolders)
            mController.RemoveParamListener(id, this);
        record.mFamilies.clear();
        record.mHolders.clear();
        // The error goes on to the caller. The instrument type is written after this block, so a
        // failed build leaves the record's earlier type in place.
        throw;
    }
    record.mInstrumentType = instrumentType;
    return result;
}

// Drops the stored base values and the cached destinations of slot 0 before a preset is loaded.
// The holders themselves are not written, and the destinations of other slots stay as they are.
// LoadCurrentSlot later fills the cache again from the holders.
void ParamMappingMgr::ResetForPresetLoad()
{
    mBaseValues.clear();
    mMappingsChanged.store(1);
    for (auto& [name, family] : mSlots[0].mFamilies)
        std::fill(family.mDestinations.begin(), family.mDestinations.end(), kNoParamId);
    MarkSnapshotDirty();
}

// Works in two passes. The first goes through each family, reads the stored destinations, converts
// ids of older versions, applies default rules where asked and records the result. The second sets
// base values and labels from those records, once the destinations are settled. The slot loaded is
// mWorkingSlot; the slot argument replaces it only when onlyMacro is given, and otherwise serves
// the timer text and the multi preset test.
void ParamMappingMgr::LoadCurrentSlot(std::int32_t reason, bool reloadMappings, bool reloadMacros,
                                      bool reloadOddPositions, std::uint32_t slot, std::optional<std::int32_t> onlyMacro)
{
    const CTiming timer("LoadCurrentSlot " + std::to_string(slot) + " Mappings (" + (reloadMappings ? "1" : "0") +
                            ") and macros (" + (reloadMacros ? "1" : "0") + ")",
                        "timing", CLog::kInfo);
    const std::int32_t savedWorking = mWorkingSlot;
    if (onlyMacro)
        mWorkingSlot = static_cast<std::int32_t>(slot);
    if (mWorkingSlot < 0 || mWorkingSlot >= static_cast<std::int32_t>(kSlots))
        return;
    const auto ws = static_cast<std::uint32_t>(mWorkingSlot);
    MappingSlot& record = mSlots[ws];
    // Old texts are cleared first, because a source that ends up without a record gets no new
    // label in the second pass.
    for (const auto& [source, selectors] : record.mSelectors)
        for (IMappingSelector* selector : selectors)
            if (selector != nullptr)
                selector->ShowMappingText({});

    // The version rules of multi presets saved by older versions: the
    // identity's, no values.
    JuceCorvaneLib::PresetData preset;
    if (mPresetManager != nullptr)
        preset = mPresetManager->GetCurrentPresetShape();
    const std::string lastVersion = preset.id.GetMetadata(JuceCorvaneLib::PresetDataId::kPresetPlayerLastVersionKey);
    const std::uint32_t part1 = preset.id.GetPartInstrument(1);
    const std::uint32_t part2 = preset.id.GetPartInstrument(2);
    const bool multiMain = preset.id.IsMulti() && slot == 0 && !preset.id.convertedToMulti;
    // A preset without a stored version counts as older than any version asked about, so it gets
    // the conversions too.
    const auto below = [&lastVersion](const char* version) {
        return lastVersion.empty() || CompareVersions(lastVersion) < CompareVersions(version);
    };
    const auto inS = [](std::uint32_t type) {
        for (const std::uint32_t t : {71u, 77u, 78u, 82u, 84u, 86u, 96u, 101u})
            if (type == t)
                return true;
        return false;
    };
    // The conversions apply to multi presets loaded with slot 0 that were not converted to multi.
    // The first covers versions below 5.2.0; the macro index one reaches further, to versions
    // below 5.8.5, but needs a listed instrument type in part 1 or 2.
    const bool legacyIds = multiMain && below("5.2.0");
    const bool legacyPart22 = legacyIds && (part1 == 22 || part2 == 22);
    const bool legacyMacroIndex = multiMain && below("5.8.5") && (inS(part1) || inS(part2));
    // Gives 0 for slots other than 1 and 2. That matches neither 22 nor a type in the list, so
    // destinations in slot 0 are left alone by the two part conversions.
    const auto partType = [&](std::uint32_t p) { return p == 1 ? part1 : p == 2 ? part2 : 0u; };

    std::vector<RecordedMapping> recorded;
    for (auto& [name, family] : record.mFamilies)
    {
        const MappingDefinition* definition = FindDefinition(name);
        if (definition == nullptr)
        {
            CLOG("parameters", CLog::kNotice, "Can't find mapping family ", name);
            continue;
        }
        const std::int32_t destSlot =
            definition->mDestSlot == MappingDefinition::kCurrentSlot ? mWorkingSlot : definition->mDestSlot;
        // Without a fixed destination slot there is no single instrument to ask, so 0 is passed on
        // to the name lookups.
        const std::int32_t destInstrument =
            destSlot >= 0 ? mController.GetSlotInstrument(static_cast<std::uint32_t>(destSlot)) : 0;
        std::int32_t page = 0;
        try
        {
            page = GetCurrentMappingPage(definition->mKind);
        }
        catch (const std::out_of_range&)
        {
            // A family without a current page is skipped as a whole: its holders are neither
            // converted nor recorded.
            continue;
        }
        if (page < 0 || static_cast<std::size_t>(page) >= definition->mPages.size())
        {
            CLOG("parameters", CLog::kError, "No mapping for param ", name);
            continue;
        }
        const std::vector<MappingDestRule>& rules = definition->mPages[static_cast<std::size_t>(page)];
        std::uint64_t k = 0;
        for (std::size_t i = 0; i < family.mHolders.size(); ++i)
        {
            const std::uint32_t h = family.mHolders[i];
            const std::uint32_t s = i < family.mSources.size() ? family.mSources[i] : kNoParamId;
            // Counts holders in a row with the same source and starts again when the source
            // changes or is missing. Sources A, A, B, A give 0, 1, 0, 0, so the holders of one
            // source have to be neighbours for the count to go on.
            k = (i == 0 || s == kNoParamId || s != family.mSources[i - 1]) ? 0 : k + 1;
            std::uint32_t d = kNoParamId;
            const std::int32_t stored = ReadHolderValue(h);
            // -1 stands for no mapping. Where the family has a destination slot, the stored number
            // is relative to it and the slot offset is added: 500 with slot 1 becomes one stride
            // plus 500. With kAnySlot the stored number is already the full id.
            if (stored != -1)
            {
                d = static_cast<std::uint32_t>(stored);
                if (destSlot != MappingDefinition::kAnySlot)
                    d += static_cast<std::uint32_t>(destSlot) * kSlotParamIdStride;
                family.mDestinations[i] = d;
            }
            // Clears the holder as well as the local id, so the later steps see an empty mapping
            // and the bad id does not stay in the state.
            const auto unmapIncorrect = [&] {
                CLOG("common", CLog::kError, "Incorrect mapped id ", d, " on slot ", ws, " mapping_family ", name,
                     " idx ", i);
                SetMapping(h, destSlot, kNoParamId, &family, i);
                d = kNoParamId;
            };
            if (d != kNoParamId && (d & ~kInternalParamBit) >= kMaxStoredIndex)
                unmapIncorrect();
            // This step has to come before the two below, since they take the slot from the id and
            // need the present stride for that.
            if (legacyIds && destSlot == 0 && d != kNoParamId)
            {
                const std::uint32_t v = d & ~kInternalParamBit;
                if (v < 180000)
                {
                    // Older ids used 60000 numbers per slot, and adding 940000 per slot spreads
                    // them to 1000000. For example 125000 / 60000 is 2, so the id becomes 125000 +
                    // 2 * 940000 = 2005000, which is index 5000 in slot 2. Slot 0 ids keep their
                    // value. The internal bit is taken off for the arithmetic and put back
                    // afterwards.
                    d = (v + (v / 60000) * 940000) | (d & kInternalParamBit);
                    SetMapping(h, 0, d, &family, i);
                }
            }
            if (legacyPart22 && ws == 0 && d != kNoParamId)
            {
                const std::uint32_t p = GetSlotFromParamId(d);
                const std::uint32_t index = d - p * kSlotParamIdStride;
                if (partType(p) == 22 && index >= 1180 && index <= 1183)
                    if (const auto m = GetParamIdFromName(22, 0, "__Macro1"))
                    {
                        // The four old indexes follow one another like the macros that replace
                        // them, so the distance from the first is kept: 1181 becomes the id of
                        // __Macro1 plus 1. The name is looked up for slot 0, which is why the
                        // offset of slot p is added here.
                        d = p * kSlotParamIdStride + *m + (index - 1180);
                        SetMapping(h, destSlot, d, &family, i);
                    }
            }
            if (legacyMacroIndex && ws == 0 && d != kNoParamId)
            {
                const std::uint32_t p = GetSlotFromParamId(d);
                const std::uint32_t index = InternalParamIds::GetParamIndex(d) - p * kSlotParamIdStride;
                // Applies to internal ids only, so the index is taken from the id without its
                // internal part. As above, the distance is kept: 144 becomes the id of __Macro1
                // plus 2.
                if (inS(partType(p)) && InternalParamIds::IsInternalParam(d) && index >= 142 && index <= 145)
                    if (const auto m = GetParamIdFromName(static_cast<std::int32_t>(partType(p)), 0, "__Macro1"))
                    {
                        d = p * kSlotParamIdStride + *m + (index - 142);
                        SetMapping(h, destSlot, d, &family, i);
                    }
            }
            // Checked once the ids of older versions are converted: what a
            // preset stores must name an ordinary parameter.
            if (d != kNoParamId && !IsAcceptableDestination(d))
                unmapIncorrect();
            // With reloadOddPositions alone, the holders at 1, 3, 5 and 7 go back to their default
            // rules while the others keep what the preset stored.
            const bool reResolve = reloadMappings || (reloadOddPositions && (i == 1 || i == 3 || i == 5 || i == 7));
            const auto resolveName = [&](const std::string& paramName, std::int32_t inSlot,
                                         std::int32_t instrument) -> std::optional<std::uint32_t> {
                // A negative slot, as for a family without a fixed one, is looked up as slot 0. A
                // failure is logged and returned empty, so the caller decides whether the old
                // destination stays.
                const auto id = GetParamIdFromName(instrument, std::max(inSlot, 0), paramName);
                if (!id)
                    CLOG("parameters", CLog::kError, "ParamMappingMgr: Can't find parameter '", paramName,
                         "' in slot ", inSlot);
                return id;
            };
            bool keep = true;
            if (name == "__HW_Mapped__" && !onlyMacro)
            {
                // If the rule is missing, has an empty name or cannot be resolved, the stored
                // destination stays in d and is recorded as it is.
                if (reResolve && i < rules.size() && !rules[i].mName.empty())
                {
                    if (const auto id = resolveName(rules[i].mName, destSlot, destInstrument))
                    {
                        SetMapping(h, destSlot, *id, &family, i);
                        d = *id;
                        // The hardware source takes over the value of its new destination, so that
                        // both start out equal.
                        if (mPresetManager != nullptr && s != kNoParamId)
                            mPresetManager->SetProcessValue(s, ValueOf(*id));
                    }
                }
                else if (!reResolve)
                {
                    // Written even when d is kNoParamId, so the mapping is set to what was read
                    // from the holder.
                    SetMapping(h, destSlot, d, &family, i);
                }
            }
            else if (name == "__Mapped__" && !onlyMacro)
            {
                if (reResolve)
                {
                    d = kNoParamId;
                    // A default exists only if the definition has default mappings and the page
                    // has a rule for this position. Otherwise the selectors show a dash and the
                    // holder is not recorded, so the second pass does not overwrite that text.
                    keep = definition->mDefaultMapping && i < rules.size();
                    if (!keep && s != kNoParamId)
                        if (const auto selectors = record.mSelectors.find(s); selectors != record.mSelectors.end())
                            for (IMappingSelector* selector : selectors->second)
                                if (selector != nullptr)
                                    selector->ShowMappingText("-");
                    if (keep)
                    {
                        const ResolvedDestRule resolved = ResolveDestRule(rules[i], record.mInstrumentType, ws);
                        if (resolved.mParam.empty())
                            SetMapping(h, destSlot, kNoParamId, &family, i);
                        else if (const auto id = resolveName(resolved.mParam, destSlot, destInstrument))
                        {
                            d = *id;
                            SetMapping(h, destSlot, *id, &family, i);
                        }
                    }
                }
                else if (d != kNoParamId)
                {
                    const std::string& destinationName = mController.GetParameterDescriptor(d).mName;
                    // A stored destination that the current page does not list is remembered by
                    // name. ListSelectableDestinations adds these names to its candidates, so the
                    // current choice can still appear among the rows.
                    if (std::none_of(rules.begin(), rules.end(),
                                     [&](const MappingDestRule& rule) { return rule.mName == destinationName; }))
                        family.mExtraDestinationNames.insert(destinationName);
                }
            }
            else if ((reloadMacros || (onlyMacro && *onlyMacro == definition->mBlockIndex)) &&
                     name == "Macro" + std::to_string(definition->mBlockIndex + 1) + "_Mapped")
            {
                // The preset's instrument for this part selects the table of default macros, the
                // block index selects the macro, and the holder position i selects the rule. If
                // the table is too short at either step, resolved stays empty and the mapping is
                // cleared below.
                const std::int32_t macroType = static_cast<std::int32_t>(preset.GetPartInstrument(static_cast<int>(ws)));
                ResolvedDestRule resolved;
                std::string macroName;
                const std::vector<DefaultMacro>& macros = GetDefaultMacros(macroType);
                if (definition->mBlockIndex >= 0 && static_cast<std::size_t>(definition->mBlockIndex) < macros.size())
                {
                    const DefaultMacro& macro = macros[static_cast<std::size_t>(definition->mBlockIndex)];
                    macroName = macro.mName;
                    if (i < macro.mRules.size())
                        resolved = ResolveDestRule(macro.mRules[i], record.mInstrumentType, ws);
                }
                if (!resolved.mParam.empty())
                {
                    if (const auto id = resolveName(resolved.mParam, static_cast<std::int32_t>(ws),
                                                    mController.GetSlotInstrument(ws)))
                    {
                        d = *id;
                        // A destination belongs to one macro: an older default mapping of it goes.
                        for (std::uint32_t r = 0; r < kSlots; ++r)
                            for (std::size_t m = 0; m < mSlots[0].mMacroParams.size(); ++m)
                            {
                                // Searches the macro families of every slot, because a destination
                                // id can be held from a slot other than the one being loaded.
                                MappingFamily* other = FindMacroFamily(r, m);
                                if (other == nullptr)
                                    continue;
                                for (std::size_t j = 0; j < other->mHolders.size(); ++j)
                                {
                                    if (other == &family && j == i)
                                        continue;
                                    if (j < other->mDestinations.size() && other->mDestinations[j] == *id &&
                                        j < other->mSources.size())
                                    {
                                        CLOG("macro", CLog::kError,
                                             "Safety handling of parameters shared between multiple macros - should "
                                             "never happen");
                                        const std::uint32_t otherSource = other->mSources[j];
                                        SetMapping(other->mHolders[j], MappingDefinition::kAnySlot, kNoParamId, other,
                                                   j);
                                        // The losing mapping may already be recorded in this run.
                                        // Its record has to be emptied too, or the second pass
                                        // would treat it as the first owner of the destination and
                                        // label it so.
                                        for (RecordedMapping& earlier : recorded)
                                            if (earlier.mSource == otherSource && earlier.mDestination == *id)
                                                earlier.mDestination = kNoParamId;
                                    }
                                }
                            }
                        SetMapping(h, destSlot, *id, &family, i);
                    }
                }
                else
                {
                    SetMapping(h, MappingDefinition::kAnySlot, kNoParamId, &family, i);
                    d = kNoParamId;
                    // A macro whose first rule is empty counts as unused and goes to 0. Testing i
                    // == 0 makes this happen once per macro, not for each of its holders.
                    if (i == 0 && definition->mBlockIndex >= 0 &&
                        static_cast<std::size_t>(definition->mBlockIndex) < record.mMacroParams.size())
                        Write(kSlotLoadSilent, record.mMacroParams[static_cast<std::size_t>(definition->mBlockIndex)], 0.0f);
                }
                // The name is also written once per macro. It is empty when the table has no entry
                // for this block, which removes the name of the macro that was there before.
                if (i == 0 && definition->mBlockIndex >= 0 &&
                    static_cast<std::size_t>(definition->mBlockIndex) < record.mMacroNameParams.size())
                {
                    const std::uint32_t nameParam = record.mMacroNameParams[static_cast<std::size_t>(definition->mBlockIndex)];
                    if (nameParam != kNoParamId)
                    {
                        ParamValue text;
                        text.SetData(macroName.data(), macroName.size());
                        mController.SetParamValue(kSlotLoadSystem, nameParam, text);
                    }
                }
                if (d != kNoParamId && i < family.mCurves.size())
                {
                    // The order matters: the total takes the destination's current value, the
                    // rule's curve and range are written around that value, and then the mapping
                    // is fitted to it. The source's value is passed to the preset manager last,
                    // when the fit is done.
                    const float current = ValueOf(d);
                    Write(kSlotLoadSilent, family.mTotalValueParams[i], current);
                    WriteRuleCurve(family.mCurves[i], family.mMinParams[i], family.mMaxParams[i], resolved.mCurve,
                                   current);
                    FitMappingToCurrentValue(definition->mBlockIndex, static_cast<std::int64_t>(i));
                    if (mPresetManager != nullptr && s != kNoParamId)
                        mPresetManager->SetProcessValue(s, ValueOf(s));
                }
            }
            if (!keep)
                continue;
            if (d != kNoParamId)
            {
                // WatchParam throws for an id the controller does not know. The mapping is then
                // cleared and left out of the records, and the load goes on with the next holder.
                try
                {
                    WatchParam(d);
                }
                catch (const std::exception&)
                {
                    CLOG("common", CLog::kError, "Mapped Param Id not found ", d);
                    SetMapping(h, destSlot, kNoParamId, &family, i);
                    continue;
                }
            }
            // Empty mappings are recorded as well, because the second pass has to reset their
            // parameters and update their labels.
            recorded.push_back({s, d, k});
        }
    }

    // For this reason the macros of all slots are visited, not just those of the working slot. It
    // has to happen before the second pass, which reads the base values and amounts written here.
    if (reason == 4)
        for (std::uint32_t r = 0; r < kSlots; ++r)
            for (std::size_t m = 0; m < mSlots[r].mMacroParams.size(); ++m)
            {
                MappingFamily* macroFamily = FindMacroFamily(r, m);
                if (macroFamily == nullptr)
                    continue;
                for (std::size_t l = 0; l < macroFamily->mHolders.size(); ++l)
                {
                    const std::uint32_t d = GetHolderDestination(
                        macroFamily->mHolders[l], r == 0 ? MappingDefinition::kAnySlot : static_cast<std::int32_t>(r));
                    if (d == kNoParamId || l >= macroFamily->mMinParams.size() || l >= macroFamily->mMaxParams.size())
                        continue;
                    // The minimum is where the destination stands with the macro at its start, so
                    // it serves as the base. The base value parameter is only tested for
                    // existence; its value is not read.
                    if (macroFamily->mBaseValueParams[l] != kNoParamId)
                        SetBaseValue(d, ValueOf(macroFamily->mMinParams[l]));
                    const std::uint32_t amount = macroFamily->mAmounts[l];
                    const float value = ValueOf(amount);
                    // A host state holds the amounts it had, whatever its
                    // range (shown in 0..1) would give: they stay.
                    if (amount != kNoParamId && (value == 0.5f || value == 1.0f) && !preset.IsRestoredFromHostState())
                        Write(kSlotLoadSilent, amount,
                              (ValueOf(macroFamily->mMaxParams[l]) + 1.0f - ValueOf(macroFamily->mMinParams[l])) *
                                  0.5f);
                }
            }

    // Destinations whose value is settled. When several sources share one, the first record does
    // the work for all of them, since the base is computed from the sum of every mapping collected
    // for that destination.
    std::set<std::uint32_t> handled;
    // Sources that got a label, gathered in a set so that the display names are refreshed once per
    // source after the loop.
    std::set<std::uint32_t> touched;
    for (const RecordedMapping& entry : recorded)
    {
        if (entry.mSource == kNoParamId)
            continue;
        // Labels follow every record, also one whose destination was handled before.
        const auto label = [&] {
            UpdateSelectorLabels(entry.mSource, entry.mDestination, static_cast<std::int64_t>(entry.mPosition));
            touched.insert(entry.mSource);
        };
        const auto found = FindMapping(entry.mSource, entry.mPosition);
        // The entry still has an amount parameter while its holder is empty, so its parameters are
        // reset and do not keep the values of an earlier mapping.
        if (found && found->mEntry.mAmountParam != kNoParamId &&
            GetHolderDestination(found->mHolder, MappingDefinition::kAnySlot) == kNoParamId)
            ResetMappingParams(found->mEntry);
        const std::uint32_t d = entry.mDestination;
        if (d == kNoParamId || !handled.insert(d).second)
        {
            label();
            continue;
        }
        const float v = ValueOf(d);
        const std::uint32_t n = found ? found->mEntry.mMinParam : kNoParamId;
        const std::uint32_t m = found ? found->mEntry.mMaxParam : kNoParamId;
        // Having both range parameters means the base can be worked out from the saved range.
        // Without them the base follows from the value alone, in the branches further down.
        if (n != kNoParamId && m != kNoParamId)
        {
            const float low = ValueOf(n);
            const float high = ValueOf(m);
            // The base the range starts from, when it gives the destination's
            // value: then a destination held at a limit keeps the base it was
            // saved with, and the state saves the same again. Otherwise the
            // base follows from the value (it lay outside 0..1 when saved).
            MappingEntryList list;
            CollectMappingsForDestination(d, list);
            const float sum = SumMappingContributions(list, d);
            // Example: a base of 0.8 with a sum of 0.5 is limited to 1.0. A destination saved at
            // 1.0 therefore accepts 0.8 as its base, while 1.0 - 0.5 would give 0.5 and lose the
            // saved one. The small tolerance absorbs float rounding.
            const auto gives = [&](float base) { return std::abs(ClampMappedTotal(base + sum) - v) <= 1e-6f; };
            // A host state's range is as it showed it: its minimum is the base
            // brought into range, its maximum the base plus the amount's span
            // brought into range. A base below 0 or above 1 shows in the
            // maximum alone, so the minimum's base may give the value (a
            // destination held at a limit) and still not the range.
            const bool restored = preset.IsRestoredFromHostState();
            const std::uint32_t amount = found->mEntry.mAmountParam;
            const float span = amount != kNoParamId ? 2.0f * ValueOf(amount) - 1.0f : 0.0f;
            // Asks whether the minimum, taken as base, also explains the maximum. Presets that are
            // not host states, and mappings without an amount, skip this test and count as
            // explained.
            const bool rangeFromLow =
                !restored || amount == kNoParamId || std::abs(ClampMappedTotal(low + span) - high) <= 1e-6f;
            // Example: base -0.2 and amount 0.75, so a span of 0.5, show as minimum 0 and maximum
            // 0.3. From the minimum the maximum would be 0.5, so rangeFromLow is false. Going back
            // from the maximum gives 0.3 - 0.5 = -0.2, which limited to the range is 0 again and
            // matches the minimum.
            const float highBase = high - span;
            if (low < 0.0f || low > 1.0f || high < 0.0f || high > 1.0f)
            {
                // A range end outside 0..1 is not a range as shown, so none of the checks on saved
                // values apply and the low end is used as the base directly.
                SetDestinationBase(static_cast<std::uint32_t>(reason), d, low);
            }
            else if (restored && !rangeFromLow && std::abs(ClampMappedTotal(highBase) - low) <= 1e-6f &&
                     gives(highBase))
            {
                // The base the maximum keeps: the range and the value stay as saved.
                SetBaseValue(d, highBase);
                SyncDirectSources(list, d, ClampMappedTotal(highBase), v);
            }
            else if (rangeFromLow && gives(low))
            {
                // The value as saved, to the last bit, over the saved base.
                SetBaseValue(d, low);
                SyncDirectSources(list, d, low, v);
                // The range parameters are written in this branch because the low end explains
                // them. The two branches for host states leave them untouched.
                SyncRangeParams(list, d, low, v);
            }
            else if (restored)
            {
                // A host state holds the range it showed, which its base no
                // longer gives once the destination met a limit: the base
                // follows from the value, the range stays as saved.
                const float base = v - sum;
                // With a value of 0.9 and a sum of 0.3 the base becomes 0.6. It may fall outside
                // 0..1, so the direct sources get the limited base while the stored one keeps the
                // exact number.
                SetBaseValue(d, base);
                SyncDirectSources(list, d, ClampMappedTotal(base), v);
            }
            else
            {
                OnDestinationChanged(static_cast<std::uint32_t>(reason), d, v);
            }
        }
        else if (!IsMacroSource(d))
        {
            // An ordinary destination without range parameters: the change is handled as if its
            // value had just been set.
            OnDestinationChanged(static_cast<std::uint32_t>(reason), d, v);
        }
        else
        {
            // The destination is itself a macro. Its source takes the macro's base value, and so
            // do the sources mapped to that source, so a chain of controls agrees before the macro
            // passes its value on.
            const float t = GetOrAddBaseValue(d, v);
            Write(kSlotLoadSilent, entry.mSource, t);
            for (const std::uint32_t upstream : ListSourcesMappedTo(entry.mSource))
                Write(kSlotLoadSilent, upstream, t);
            OnMacroEdited(d, v);
        }
        label();
    }
    // Done after the loop, when every label and destination of a source is final.
    for (const std::uint32_t source : touched)
        RefreshDisplayNames(source);
    for (const std::uint32_t id : record.mMacroNameParams)
        OnMacroNameEdited(id);
    // Comes last because the steps above can still change destination values. A hardware source
    // follows its destination only when it has a single one; with none there is no value to take.
    if (const auto hardware = record.mFamilies.find("__HW_Mapped__"); hardware != record.mFamilies.end())
        for (const std::uint32_t s : hardware->second.mSources)
            if (s != kNoParamId)
                if (const auto d = GetSingleMappedParam(s))
                    Write(9, s, ValueOf(*d));
    UpdateSelectorIndicators();
    MarkSnapshotDirty();
    // Only a run for a single macro replaced the working slot, so only that run puts it back.
    if (onlyMacro)
        mWorkingSlot = savedWorking;
}

} // namespace Corvane::WrapperLib
