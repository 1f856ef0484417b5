// ParamMappingMgr: construction, Init, the macros, macro names and sources
// of a slot, and the controller-facing answers not built yet.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "wrapperlib/src/Macros/ForEachSlotDescriptor.h"
#include "wrapperlib/src/Macros/MappingNames.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <cstring>
#include <exception>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kMappingCategory = "parameters";
constexpr std::string_view kMacroEditedName = "Macro Edited";
// A starting capacity, not a limit: the vector reserved with it can still grow past 100 pairs.
constexpr std::size_t kBaseValuePlaces = 100;
constexpr std::uint32_t kControllerTabCount = 3;

bool HasRole(const ParamDescriptor& descriptor, std::uint32_t role)
{
    // A mask of several roles would match on any one of its bits, so pass a single role when
    // exactly that role is meant.
    return (descriptor.mMappingRoles & role) != 0;
}

/** Whether the content gives the instrument mapping parameters of its own
    (the framework adds the reserved families' holders to every instrument). */
bool DeclaresOwnMappings(std::int32_t instrumentId)
{
    // The complement leaves each role bit except the two named. A descriptor that is only mappable
    // gives 0 here, while one that also carries another role gives a non-zero result.
    constexpr std::uint32_t kMappingParamRoles = ~(MappingRoles::kMappable | MappingRoles::kMapAssignable);
    bool declares = false;
    // The visitor returns nothing and so cannot end the walk early. The flag therefore latches:
    // once true, later descriptors cannot reset it.
    ForEachSlotDescriptor(instrumentId, 0, [&declares](std::uint32_t, const ParamDescriptor& descriptor) {
        const std::string_view family = GetNameStem(descriptor.mName);
        declares = declares || ((descriptor.mMappingRoles & kMappingParamRoles) != 0 && family != "__Mapped__" &&
                                family != "__HW_Mapped__");
    });
    return declares;
}
} // namespace

// Both per-type tables get their full kTypeCount size here, so an instrument type can index them
// before any configuration is read. The closing virtual call resolves to this class's own
// PrepareForProcessing, as virtual calls in a constructor do.
ParamMappingMgr::ParamMappingMgr(BaseController& controller, IMidiConfigManager& midiConfig,
                                 const InstrumentParamDescProxy& descriptorProxy)
    : mController(controller),
      mMidiConfig(midiConfig),
      mDescriptorProxy(descriptorProxy),
      mDefaultMacros(ParamMappingInstrumentData::kTypeCount),
      mInstrumentData(ParamMappingInstrumentData::kTypeCount)
{
    mBaseValues.reserve(kBaseValuePlaces);
    PrepareForProcessing();
}

ParamMappingMgr::~ParamMappingMgr()
{
    // The audio side has stopped with its owner before the manager goes.
    FreeRetiredSnapshots();
    // A snapshot can sit in three places: retired, published, or held by the audio side. The
    // published one is taken by exchange, but mAudioSnapshot is a plain pointer, so deleting it
    // relies on the audio thread having stopped. A null in either place is harmless to delete.
    delete mPendingSnapshot.exchange(nullptr);
    delete mAudioSnapshot;
}

bool ParamMappingMgr::BindToPresetManager(IPresetManager& presetManager, std::int32_t instrumentId)
{
    return Init(&presetManager, instrumentId);
}

bool ParamMappingMgr::Init(IPresetManager* presetManager, std::int32_t instrumentId)
{
    // A non-null preset manager marks that Init has run. A later call keeps the first binding and
    // instrument id even when its arguments differ.
    if (mPresetManager != nullptr)
        return true;
    mPresetManager = presetManager;
    mInstrumentId = instrumentId;
    for (std::uint32_t slot = 0; slot < kSlots; ++slot)
    {
        // Both records carry the index because a swap exchanges them whole.
        mSlots[slot].mSlotIndex = slot;
        mPendingSlots[slot].mSlotIndex = slot;
    }
    mSlots[0].mInstrumentType = instrumentId;
    mPendingSlots[0].mInstrumentType = instrumentId;

    // Without the "Macro Edited" parameter the count is 0, so the macro check below then expects
    // no macros at all.
    const auto macroEdited = WellKnownId(kMacroEditedName);
    mMacroEditedCount = macroEdited ? mController.GetParameterDescriptor(*macroEdited).GetItemCount() : 0;
    // Order matters from here: the configuration adds generated definitions for slot 0's macros,
    // so the macros come first, and the sources come last because they look up mDefinitions. A
    // macro count mismatch is logged but does not stop Init or change its result.
    InitMacroParameters(mPendingSlots[0], 0, instrumentId, mMacroEditedCount);
    const bool result = LoadConfig();
    InitMappableParameters(mPendingSlots[0], 0, instrumentId, mDefinitions);

    mReservedRegistrations.clear();
    const auto join = [this](std::optional<std::uint32_t> id) {
        if (!id)
            return;
        try
        {
            mController.RegisterController(*id, this);
            // Recorded only after the registration succeeded, so an id whose registration threw
            // never enters the list Term works from.
            mReservedRegistrations.push_back(*id);
        }
        catch (const std::out_of_range&)
        {
            // The instrument lacks the parameter: nothing to follow.
        }
    };
    for (const std::string_view name : {"MIDI Assign", "MidiControllerName"})
        join(mController.GetReservedInternalParamId(FindNameIndex(kReservedInternalParamNames, name), 0));
    for (const std::string_view name : {"MapAssignModeOn", "MapControllerTab", "Macro Edited",
                                        "CurrentMapAssignTargetParamId"})
        join(WellKnownId(name));
    // The tab parameters are taken to have consecutive ids: a first id of 500 joins 500, 501 and
    // 502. Each join handles its own failure, so one missing tab does not keep the others out.
    if (const auto tab = WellKnownId("ControllerTabSelect1"))
        for (std::uint32_t i = 0; i < kControllerTabCount; ++i)
            join(*tab + i);
    return result;
}

// Fills three parallel lists in which position n describes macro n. They end with equal lengths
// even when the result is false, so the record can still be indexed by macro.
bool ParamMappingMgr::InitMacroParameters(MappingSlot& record, std::uint32_t slot, std::int32_t instrumentId,
                                          std::size_t expected)
{
    record.mMacroParams.clear();
    record.mMacroNameParams.clear();
    record.mMacroNames.clear();
    bool anyNameParam = false;
    ForEachSlotDescriptor(instrumentId, slot, [&](std::uint32_t id, const ParamDescriptor& descriptor) {
        if (HasRole(descriptor, MappingRoles::kMappable) && descriptor.mNbMapping > 1)
            record.mMacroParams.push_back(id);
        if (HasRole(descriptor, MappingRoles::kIsMacroNameParam))
        {
            // Names pair with macros purely by the order of the walk: the third name parameter
            // belongs to the third macro.
            record.mMacroNameParams.push_back(id);
            anyNameParam = true;
        }
    });
    const std::size_t macros = record.mMacroParams.size();
    // Having no name parameters at all is accepted: each macro gets kNoParamId and the size check
    // below passes.
    if (!anyNameParam)
        record.mMacroNameParams.assign(macros, kNoParamId);

    bool ok = true;
    if (record.mMacroNameParams.size() != macros)
    {
        CLOG(kMappingCategory, CLog::kError, "There is ", macros, " macro parameters, but there is ",
             record.mMacroNameParams.size(),
             " parameters to give the name of these macros. These numbers should be equal.");
        // With 8 macros and 6 name parameters, the last two macros get kNoParamId; with 10, the
        // last two name parameters are dropped.
        record.mMacroNameParams.resize(macros, kNoParamId);
        ok = false;
    }
    record.mMacroNames.assign(macros, std::string());
    if (macros != expected)
    {
        CLOG(kMappingCategory, CLog::kError, "The parameter ", kMacroEditedName, " has ", expected,
             " macros, but there are actually ", macros,
             " macro parameters defined in the XML.\n[LOG] ## (A macro is a param with mappable=\"1\" and "
             "nb_mapping=\"X\", X > 1)");
        return false;
    }
    return ok;
}

void ParamMappingMgr::InitMappableParameters(MappingSlot& record, std::uint32_t slot, std::int32_t instrumentId,
                                             const std::vector<MappingDefinition>& definitions)
{
    record.mSources.clear();
    record.mSelectors.clear();
    const auto type = static_cast<std::uint32_t>(instrumentId);
    ForEachSlotDescriptor(instrumentId, slot, [&](std::uint32_t id, const ParamDescriptor& descriptor) {
        if (!HasRole(descriptor, MappingRoles::kMappable))
            return;
        const std::string_view stem = GetNameStem(descriptor.mMappingParam);
        const MappingDefinition* definition = nullptr;
        // The first definition with the name wins, so a later duplicate has no effect here.
        for (const MappingDefinition& candidate : definitions)
            if (candidate.mName == stem)
            {
                definition = &candidate;
                break;
            }
        if (definition == nullptr)
        {
            CLOG(kMappingCategory, CLog::kError, "Couldn't find parameter ", stem,
                 " in the list of mapped parameters for instrument ", JuceCorvaneLib::GetInstrumentTypeName(type),
                 ".");
            // The parameter stays out of both mSources and mSelectors, and the walk goes on with
            // the next one.
            return;
        }
        SourceInfo& source = record.mSources[id];
        // Points into the caller's vector. That vector must outlive the record and must not
        // reallocate while the record is in use.
        source.mDefinition = definition;
        source.mName = descriptor.mName;
        source.mMappingParam = descriptor.mMappingParam;
        source.mNbMapping = static_cast<std::uint64_t>(descriptor.mNbMapping);
        // For a part, the slot being indexed wins: slot 2 stores 2 whatever the descriptor says.
        // Only in slot 0 does the descriptor decide, so a mapped slot of 1 there stores 1.
        source.mSlot = slot != 0 ? static_cast<std::int32_t>(slot) : descriptor.mMappedSlot;
        record.mSelectors.try_emplace(id);
    });
    // An effect may have no sources without a message; for other instruments an empty index is
    // logged.
    if (!record.mSources.empty() ||
        JuceCorvaneLib::GetInstrumentTypeEntry(type).category == JuceCorvaneLib::kEffectCategory)
        return;
    // An instrument that declares no mapping of its own has no macros yet: said, but no error.
    const int level = DeclaresOwnMappings(instrumentId) ? CLog::kError : CLog::kInfo;
    CLOG(kMappingCategory, level, "InitMappableParameters : Couldn't find any mappable parameters.");
}

std::uint32_t ParamMappingMgr::FindHolderOwner(const MappingSlot& record, std::uint32_t slot,
                                               std::string_view holderName) const
{
    const auto search = [&](const MappingSlot& candidates) -> std::uint32_t {
        for (const auto& [id, source] : candidates.mSources)
            if (OwnsHolder(source, holderName, slot))
                return id;
        return kNoParamId;
    };
    if (const std::uint32_t owner = search(record); owner != kNoParamId)
        return owner;
    // The record in service for the same slot is skipped, since the one being built is meant to
    // replace it. For slot 1 the search goes through slot 0, then slot 2.
    for (std::uint32_t other = 0; other < kSlots; ++other)
        if (other != slot)
            if (const std::uint32_t owner = search(mSlots[other]); owner != kNoParamId)
                return owner;
    return kNoParamId;
}

ResolvedDestRule ParamMappingMgr::ResolveDestRule(const MappingDestRule& rule, std::int32_t type,
                                                  std::uint32_t slot) const
{
    const ParamMappingInstrumentData::ValueAccess access{mController, mDescriptorProxy};
    return ParamMappingInstrumentData::ResolveDestRule(rule, type, slot, access);
}

std::int32_t ParamMappingMgr::ReadHolderValue(std::uint32_t holderId) const
{
    try
    {
        const void* bytes = nullptr;
        std::size_t size = 0;
        mController.GetParamInterface(holderId).GetValue().GetData(bytes, size);
        // Starting from −1 makes missing or short data read as "no destination". The copy avoids
        // alignment assumptions, and bytes after the first four are ignored.
        std::int32_t value = -1;
        if (bytes != nullptr && size >= sizeof(value))
            std::memcpy(&value, bytes, sizeof(value));
        return value;
    }
    catch (const std::out_of_range&)
    {
        return -1;
    }
}

bool ParamMappingMgr::IsMacroSource(std::uint32_t id) const
{
    // The "no parameter" id is answered before the descriptor lookup. The test below must stay the
    // same as the one in InitMacroParameters, or the two would disagree on what a macro is.
    if (id == kNoParamId)
        return false;
    const ParamDescriptor& descriptor = mController.GetParameterDescriptor(id);
    return HasRole(descriptor, MappingRoles::kMappable) && descriptor.mNbMapping > 1;
}

std::optional<std::uint32_t> ParamMappingMgr::WellKnownId(std::string_view name) const
{
    return mController.GetWellKnownParamId(FindNameIndex(kWellKnownParamNames, name), 0);
}

void ParamMappingMgr::RemoveBaseValue(std::uint32_t id)
{
    for (auto it = mBaseValues.begin(); it != mBaseValues.end(); ++it)
        if (it->first == id)
        {
            // Erasing invalidates the iterator, so the loop must end here. One removal is enough
            // because a destination has at most one pair; an id without a pair changes nothing.
            mBaseValues.erase(it);
            return;
        }
}

} // namespace Corvane::WrapperLib
