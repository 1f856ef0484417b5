#pragma once

#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/thread/RelaxedAtomic.h"
#include "basictools/version/VersionTriple.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** A mapping or item list that applies from one content version on. */
struct VersionedMappingEntry
{
    VersionTriple mVersion;
    const ItemList* mItemList = nullptr;
    ParamValueMapping mMapping;
};

/** Host-side flags (`mVstFlags`): the VST3 parameter flags and two values of
    the system's own that mark special parameters. */
namespace VstFlags
{
inline constexpr std::uint32_t kCanAutomate = 0x1;
inline constexpr std::uint32_t kReadOnly = 0x2;
/** Not listed by hosts: a retired host id keeps its place. */
inline constexpr std::uint32_t kIsHidden = 0x10;
inline constexpr std::uint32_t kProgramChange = 0x8000;
inline constexpr std::uint32_t kBypass = 0x10000;
/** Exactly this value: a MIDI-CC helper parameter. */
inline constexpr std::uint32_t kMidiCcHelper = 1024;
/** Exactly this value: a meter value (read-only plus 0x800). */
inline constexpr std::uint32_t kMeterValue = 0x802;
} // namespace VstFlags

/** Behaviour flags (`mFlags`), by bit. */
namespace ParamFlags
{
inline constexpr std::uint32_t kSavedInState = 1u << 0;
inline constexpr std::uint32_t kSavedInPreset = 1u << 1;
inline constexpr std::uint32_t kSavedInPrefFile = 1u << 2;
inline constexpr std::uint32_t kNotSetModified = 1u << 3;
inline constexpr std::uint32_t kIgnoreOnLoad = 1u << 4;
inline constexpr std::uint32_t kNoUndo = 1u << 5;
inline constexpr std::uint32_t kAudioSampleObject = 1u << 6;
inline constexpr std::uint32_t kAudioSamplePath = 1u << 7;
inline constexpr std::uint32_t kResetOnLoad = 1u << 8;
inline constexpr std::uint32_t kVariableSize = 1u << 9;
inline constexpr std::uint32_t kOptimizeSave = 1u << 10;
inline constexpr std::uint32_t kOptimizeLoad = 1u << 11;
inline constexpr std::uint32_t kHideOnMono = 1u << 12;
inline constexpr std::uint32_t kHistoryIgnoreFromUI = 1u << 13;
inline constexpr std::uint32_t kHistoryIgnoreFromProcessor = 1u << 14;
inline constexpr std::uint32_t kSavedInPresetIfUserChangeMacro = 1u << 15;
inline constexpr std::uint32_t kMidiAssignable = 1u << 16;
inline constexpr std::uint32_t kRealtimeMidi = 1u << 17;
inline constexpr std::uint32_t kParamTransferTarget = 1u << 18;
/** Left out of the host's MIDI mapping while a single-instrument preset of
    a preset-player product plays and a MIDI configuration assigns the
    parameter; no attribute of the content description sets it yet. */
inline constexpr std::uint32_t kExcludedFromHostMidiMapping = 1u << 19;
/** Lifts kExcludedFromHostMidiMapping. */
inline constexpr std::uint32_t kHostMidiMappingOverride = 1u << 20;
inline constexpr std::uint32_t kDefault = kSavedInState | kSavedInPreset | kMidiAssignable;
} // namespace ParamFlags

/** Macro and modulation mapping roles (`mMappingRoles`), by bit. */
namespace MappingRoles
{
inline constexpr std::uint32_t kMappable = 1u << 0;
inline constexpr std::uint32_t kMapAssignable = 1u << 1;
inline constexpr std::uint32_t kIsMappingParam = 1u << 2;
inline constexpr std::uint32_t kIsMappingAmountParam = 1u << 3;
inline constexpr std::uint32_t kIsMappingAmountEnvParam = 1u << 4;
inline constexpr std::uint32_t kIsMappingBaseValueParam = 1u << 5;
inline constexpr std::uint32_t kIsMappingTotalValueParam = 1u << 6;
inline constexpr std::uint32_t kIsMappingMinValueParam = 1u << 7;
inline constexpr std::uint32_t kIsMappingMaxValueParam = 1u << 8;
inline constexpr std::uint32_t kIsMacroNameParam = 1u << 9;
} // namespace MappingRoles

/** Where value changes of a parameter go (`mTransmission`). */
namespace Transmission
{
inline constexpr std::uint32_t kToProcessor = 0;
inline constexpr std::uint32_t kToPreProcessor = 1;
inline constexpr std::uint32_t kToPreAndProcessor = 2;
inline constexpr std::uint32_t kNotTransmitted = 3;
} // namespace Transmission

/** The static description of one plug-in parameter, as the content
    description declares it and the engine binding completes it. Read-only
    once the instrument's content is read; descriptors never move after that. */
struct ParamDescriptor
{
    ParamDescriptor() = default;
    ParamDescriptor(ParamDescriptor&&) noexcept = default;
    ParamDescriptor& operator=(ParamDescriptor&&) noexcept = default;
    ParamDescriptor(const ParamDescriptor&) = default;
    ParamDescriptor& operator=(const ParamDescriptor&) = default;

    /** The item list, or a shared empty one. */
    const ItemList& GetItemList() const;
    std::size_t GetItemCount() const { return GetItemList().mItems.size(); }
    bool HasFlag(std::uint32_t flag) const { return (mFlags & flag) != 0; }

    std::string mMidiPrefixName;
    std::uint32_t mMappingRoles = 0;
    std::string mMappingParam;
    std::int64_t mNbMapping = 1;
    std::int32_t mMappedSlot = -1;
    std::int32_t mMappingIndex = -1;
    std::string mMappableParam;
    bool mIsList = false;
    bool mIsMidiChannelParam = false;
    float mRpnScaleFactor = 1.0f;
    const ItemList* mItemList = nullptr;
    std::vector<VersionedMappingEntry> mVersionedMappings;
    ParamValue mDefaultValue{0.5f};
    bool mResetable = false;
    float mResetValueNorm = 0.5f;
    std::uint32_t mVstFlags = VstFlags::kCanAutomate;
    std::string mName;
    std::string mDisplayName;
    std::string mShortDisplayName;
    std::string mUnit;
    std::string mTextDesc;
    std::string mParentGroupName;
    std::string mGroupName;
    ParamValueMapping mMapping;
    std::int32_t mSingleId = -1;
    std::uint32_t mFlags = ParamFlags::kDefault;
    bool mEngineListener = false;
    bool mCanLoseMessageFromProcessor = false;
    bool mHasStream = false;
    std::int32_t mStream = -1;
    std::int32_t mProcessorId = -1;
    std::string mProcessorParamName;
    /** Engine ids written by the binding of every engine that plays the
        instrument (always the same ids), while other slots may read them. */
    RelaxedAtomic<std::uint32_t> mEngineParamId{0xffffffffu};
    RelaxedAtomic<std::optional<std::uint32_t>> mPreProcessorParamId;
    std::uint32_t mTransmission = Transmission::kToProcessor;
    /** The master parameter a reversed link drives as 1 − value (none: kNoParamId).
        Written by every load of the actions file that declares the link
        (always the same id) while the audio thread may read it. */
    RelaxedAtomic<std::uint32_t> mInvertedLinkId{0xffffffffu};
    bool mSendToPreproDuringTransition = false;
    bool mTriggerTransition = false;
    bool mUpdatePresetChangeFromEngine = false;
};

} // namespace Corvane::WrapperLib
