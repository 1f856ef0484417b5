#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IAudioMappingManager.h"
#include "wrapperlib/src/Macros/IParamMappingManager.h"
#include "wrapperlib/src/Macros/MappingDefinition.h"
#include "wrapperlib/src/Macros/MappingEntry.h"
#include "wrapperlib/src/Macros/MappingSlot.h"
#include "wrapperlib/src/Macros/MappingSnapshot.h"
#include "wrapperlib/src/Macros/ParamMappingInstrumentData.h"
#include "wrapperlib/src/Params/IParamListener.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

class BaseController;
class IMacroPanel;
class IMidiConfigManager;
class InstrumentParamDescProxy;

/** The macro mapping manager: lets a source parameter (a macro, a hardware
    control's parameter or a forwarding parameter) drive destination
    parameters. Mappings live in ordinary parameters declared by the content
    description; the manager keeps an index over them per slot (the slots in
    service, and the ones being built until SwapSlot puts them in service),
    and the read-only mapping configuration with its default rules.

    Owned by the controller. Runs on the message thread; SwapSlot and
    ClearSlot called from another thread are posted there through the
    controller's message queue, so the index never changes under a reader of
    the message thread. The audio thread reads none of these records.

    Files by duty: ParamMappingMgr.cpp (construction, Init, the slot's macros
    and sources, the controller-facing interface), ParamMappingMgrLifecycle.cpp
    (swap, clear, Term, selectors), ParamMappingMgrConfig.cpp (the mapping
    configuration files), ParamMappingMgrCurves.cpp (storing a mapping,
    inserting curve points, writing a rule's curve and range). */
class ParamMappingMgr : public IParamListener, public IParamMappingManager, public IAudioMappingManager
{
public:
    /** Slots of the plug-in: 0 the main layer, 1 and 2 the parts. */
    static constexpr std::size_t kSlots = 3;

    ParamMappingMgr(BaseController& controller, IMidiConfigManager& midiConfig,
                    const InstrumentParamDescProxy& descriptorProxy);
    ~ParamMappingMgr() override;

    ParamMappingMgr(const ParamMappingMgr&) = delete;
    ParamMappingMgr& operator=(const ParamMappingMgr&) = delete;

    //--- Lifecycle (ParamMappingMgr.cpp, ParamMappingMgrLifecycle.cpp)
    /** Binds the preset manager, reads the configuration and indexes the
        macros, names and sources of slot 0 (in the record being built); joins
        the reserved parameters the manager follows. A second call returns
        true at once. The result is LoadConfig's. */
    bool Init(IPresetManager* presetManager, std::int32_t instrumentId);
    /** The slot's macros and their name parameters; false (logged) when the
        counts disagree with each other or with `expected`. */
    bool InitMacroParameters(MappingSlot& record, std::uint32_t slot, std::int32_t instrumentId, std::size_t expected);
    /** The slot's sources, each with the definition its "mapping_param" names. */
    void InitMappableParameters(MappingSlot& record, std::uint32_t slot, std::int32_t instrumentId,
                                const std::vector<MappingDefinition>& definitions);
    /** Releases the three slots and the reserved registrations; Init may run again. */
    void Term();
    /** A parameter selector shows a source of slot 0; an unknown name is logged. */
    void RecordParamSelector(const std::string& paramName, IMappingSelector* selector);
    /** Removes every listing of the selector under the named source of slot 0. */
    void UnregisterParamSelector(const std::string& paramName, IMappingSelector* selector);
    /** Whether the manager restores, reloads, or watches the id in the current slot. */
    bool IsWatchedOrReloading(std::uint32_t id) const;
    /** The macro panel while one exists; null when it goes. */
    void SetMacroPanel(IMacroPanel* panel) { mMacroPanel = panel; }
    IMacroPanel* GetMacroPanel() const { return mMacroPanel; }
    /** The source owning a holder of the slot being built: among the
        record's sources first, then among those of the other slots in
        service; −1 when none does. */
    std::uint32_t FindHolderOwner(const MappingSlot& record, std::uint32_t slot, std::string_view holderName) const;

    //--- The mapping configuration (ParamMappingMgrConfig.cpp)
    /** Reads "mapping.pref.xml" of the resources folder (and, for the
        preset-player types 1, 50 and 60, each instrument's own file); true
        when read, or when the file is absent. A failure is logged and what
        was read stays. Once read, the configuration is kept: a later call
        reads nothing and answers true. */
    bool LoadConfig();
    /** Reads the children of "rootnode" or of a "block". */
    bool LoadMappedParams(const XmlNode& parent, const std::string& prefix, std::int32_t blockIndex);
    /** Reads the "slot" children of a "param" into the definition's pages. */
    bool LoadSlotRules(const XmlNode& param, MappingDefinition& definition);
    const std::vector<MappingDefinition>& GetDefinitions() const { return mDefinitions; }
    /** The first definition of that name, or null. */
    const MappingDefinition* FindDefinition(std::string_view name) const;
    /** Empty lists and records for types beyond 104. */
    const std::vector<DefaultMacro>& GetDefaultMacros(std::int32_t type) const;
    const ParamMappingInstrumentData& GetInstrumentData(std::int32_t type) const;

    //--- Storing mappings and writing curves (ParamMappingMgrCurves.cpp)
    /** Stores one mapping: the holder's 4 data bytes (origin 2), the family's
        cached destination at the position (the index, else the holder's
        position), and the mappings-edited and mappings-changed marks. slot is
        the holder's destination slot (0 and −2 store the id as it is); a
        destination of another slot than that one (and than 0) is refused and
        logged. */
    void SetMapping(std::uint32_t holderId, std::int32_t slot, std::uint32_t destination, MappingFamily* family,
                    std::optional<std::size_t> index = std::nullopt);
    /** Adds the point (x, y) to a curve, splitting its one segment when it
        has exactly one; false when the point already lies on the curve, and
        false (logged, nothing written) when the curve has too few points. */
    bool InsertCurvePoint(const MappingCurveRef& curve, float x, float y);
    /** Writes a resolved rule's curve into a mapping's curve parameters and
        its range (widened to hold the destination's value `current`) into
        the minimum and maximum parameters; origin 8. */
    void WriteRuleCurve(const MappingCurveRef& curve, std::uint32_t minParam, std::uint32_t maxParam,
                        const MappingCurveSpec& spec, float current);
    /** A rule's destination and curve for the live values of a slot whose
        instrument is `type`. */
    ResolvedDestRule ResolveDestRule(const MappingDestRule& rule, std::int32_t type, std::uint32_t slot) const;
    /** The signed 32-bit integer a holder's bytes hold; −1 for an absent id
        or fewer than 4 bytes. */
    std::int32_t ReadHolderValue(std::uint32_t holderId) const;

    //--- State
    const MappingSlot& GetSlot(std::uint32_t slot) const { return mSlots.at(slot); }
    const MappingSlot& GetPendingSlot(std::uint32_t slot) const { return mPendingSlots.at(slot); }
    const std::vector<std::string>& GetControllerNames() const { return mControllerNames; }
    const std::vector<std::pair<std::uint32_t, float>>& GetBaseValues() const { return mBaseValues; }
    /** Set to 1 by every mapping change; read and reset by the audio side. */
    std::uint8_t GetMappingsChanged() const { return mMappingsChanged.load(); }
    std::int32_t GetCurrentSlot() const { return mCurrentSlot; }
    std::int32_t GetWorkingSlot() const { return mWorkingSlot; }
    IPresetManager* GetPresetManager() const { return mPresetManager; }
    BaseController& GetController() const { return mController; }
    bool IsMappingInProgress() const { return mMappingInProgress; }
    std::uint32_t GetMapAssignSource() const { return mMapAssignSource; }
    std::int32_t GetSelectedPart() const { return mSelectedPart; }
    /** A reserved parameter's value; none when the instrument lacks it. */
    std::optional<float> GetWellKnownValue(std::string_view name) const;
    /** Whether the id is a macro ("mappable", "nb_mapping" above 1). */
    bool IsMacroParam(std::uint32_t id) const { return IsMacroSource(id); }
    /** The first destination of mapping n of a source, or none. */
    std::optional<std::uint32_t> GetMappedDestination(std::uint32_t source, std::uint64_t n) const
    {
        return FindMappedParam(source, n);
    }

    //--- IParamMappingManager
    void SetControllerNames(const std::vector<std::string>& names) override { mControllerNames = names; }
    /** Init. */
    bool BindToPresetManager(IPresetManager& presetManager, std::int32_t instrumentId) override;
    void InitializeSlot(std::uint32_t slot, std::int32_t instrumentId) override;
    /** Exchanges the slot's index in service with the one built for it, whole. */
    void SwapSlot(std::uint32_t slot) override;
    bool ClearSlot(std::uint32_t slot, bool releaseMacroDestinations) override;
    /** Term. */
    void ReleaseSlots() override { Term(); }
    void SetReady(bool ready) override { mReloadEnabled = ready; }
    /** ReloadMappings (0, none). */
    void RefreshCurrentPage() override;
    bool IsSuspended() const override { return false; }
    bool IsLoading() const override { return mReloadingMappings; }
    bool IsSlotTransferSelected(std::uint32_t part) const override { return IsSlotButtonHeld(part); }
    bool AreMappingsEdited() const override { return mMappingsEdited.load(); }
    /** The edit road's step for a mappable source. */
    void OnSourceChanged(std::uint32_t origin, std::uint32_t id, const ParamValue& value, bool single) override;
    /** The edit road's step for an amount, curve, minimum or maximum parameter. */
    void OnDestinationChanged(std::uint32_t origin, std::uint32_t id) override;
    /** FindMappedParamByName with slot selector 1 for part mappings, else 0. */
    std::optional<std::uint32_t> FindLinkedParam(const std::string& name, std::int32_t index,
                                                 bool partMappings) const override;
    /** SetDestinationBase: the edit road's step for a base-value parameter. */
    void ApplyToLinkedParam(std::uint32_t origin, std::uint32_t id, const ParamValue& value) override;
    /** OnMacroNameEdited. */
    void OnPageParamChanged(std::uint32_t id) override;
    /** The mappings ending on the destination: (source, amount parameter). */
    std::vector<MappedDestination> CollectMappingsForSource(std::uint32_t id) const override;
    std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t id) const override;
    bool CanEditMappedParam(std::uint32_t id) const override;
    bool IsSlotButtonHeld(std::uint32_t slot) const override { return slot < kSlots && mSlots[slot].mHwButtonHeld; }
    bool WasToggledDuringHold(std::uint32_t part, std::uint32_t id) const override;
    void AddToggledDuringHold(std::uint32_t part, std::uint32_t id) override;
    void SetUsedDuringHold() override { mOtherHardwareAction = true; }
    bool IsAssignModeOn() const override { return mMappingInProgress; }
    /** SetParamMapping of the map-assign source, or AssignMainParam. */
    void AssignToCurrentTarget(std::uint32_t id) override;
    std::int32_t GetCurrentMappingSlot() const override { return mCurrentSlot; }
    void ProcessHwSelectSlotEvent(std::int32_t current, std::int32_t next) override
    {
        SelectSlotFromHardware(current, next);
    }
    bool GetMappedParam(std::uint32_t source, std::uint32_t& target, std::uint32_t index) const override;
    std::vector<std::uint32_t> GetMappingSources(std::uint32_t slot) const override;

    //--- IParamListener
    /** The reserved parameters of the pages and modes, then watched
        destinations and holders (ParamMappingMgrPages.cpp). */
    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    //--- IAudioMappingManager (audio thread; ParamMappingMgrAudio.cpp)
    /** Reserves the working bases; the constructor calls it too. */
    void PrepareForProcessing() override;
    /** Takes the newest published snapshot; true when it or the mappings changed. */
    bool TakeMappingsChanged() noexcept override;
    /** CopyBaseValues: the snapshot's bases. */
    void CopySourceList(MappedChangeList& sources) override;
    /** PropagateSourceOnAudioThread over the snapshot. */
    void ComputeMappedChanges(std::uint32_t sourceId, float value, const ParameterMirrors& mirrors,
                              MappedChangeList& changes, const MappedChangeList& sources, MappingScratchMap& mapA,
                              MappingScratchMap& mapB) override;
    std::optional<std::uint32_t> GetMappedParam(std::uint32_t sourceId, std::uint32_t index) override;
    /** CollectMappingsForDestination as snapshot entry indexes. */
    void CollectMappingsForSource(std::uint32_t destinationId, MappingCollection& collection) override;
    float SumMappingContributions(const MappingCollection& collection, std::uint32_t destinationId) override;

    //--- Lookups (ParamMappingMgrPropagation.cpp)
    /** A holder's destination: −1, the stored id (slot −2), or stored + slot × 1,000,000. */
    std::uint32_t GetHolderDestination(std::uint32_t holderId, std::int32_t slot) const;
    std::optional<std::uint32_t> GetNthDestination(std::uint32_t source, const SourceInfo& info,
                                                   std::uint64_t n) const;
    std::optional<std::uint32_t> FindMappedParam(std::uint32_t source, std::uint64_t n = 0) const;
    std::optional<std::uint32_t> FindMappedParamByName(const std::string& sourceName, std::uint64_t n,
                                                       std::int32_t slotSelector) const;
    /** Appends every mapping ending on the destination; a full list is logged. */
    void CollectMappingsForDestination(std::uint32_t destination, MappingEntryList& list) const;
    float EvaluateMappingContribution(const MappingEntry& entry, std::uint32_t destination) const;
    float SumMappingContributions(const MappingEntryList& list, std::uint32_t destination) const;
    float GetOrAddBaseValue(std::uint32_t id, float fallback);
    void SetBaseValue(std::uint32_t id, float base);

    //--- Editor propagation (ParamMappingMgrPropagation.cpp)
    void SetDestinationBase(std::uint32_t origin, std::uint32_t destination, float base);
    void OnDestinationChanged(std::uint32_t origin, std::uint32_t destination, float value);
    void OnSingleSourceEdited(std::uint32_t origin, std::uint32_t source, float value);
    void OnMacroEdited(std::uint32_t source, float value);
    void OnMappingRangeParamEdited(std::uint32_t origin, std::uint32_t edited);
    void ApplyInstrumentLinks(std::uint32_t destination);

    //--- Edits and queries (ParamMappingMgrEdits.cpp)
    struct FoundMapping
    {
        std::uint32_t mHolder = kNoParamId;
        MappingEntry mEntry;
        MappingFamily* mFamily = nullptr;
        std::size_t mIndex = 0;
    };
    std::optional<FoundMapping> FindMapping(std::uint32_t source, std::uint64_t n);
    /** Maps, re-maps or unmaps (destination −1) mapping n of a source, with an undo entry. */
    void SetParamMapping(std::uint32_t source, std::uint32_t destination, std::int64_t n);
    void ResetMappingParams(const MappingEntry& entry);
    void FitMappingToCurrentValue(std::int32_t macroIndex, std::int64_t n);
    /** Maps the parameter to the first free trailing holder of the edited macro. */
    void AssignMainParam(std::uint32_t parameter);
    void WatchParam(std::uint32_t parameter);
    std::vector<std::uint32_t> ListSourcesMappedTo(std::uint32_t destination) const;
    std::optional<std::uint32_t> GetTotalValueParamOfSource(std::uint32_t source) const;
    bool IsParamMappedToMultiple(std::uint32_t source) const;
    std::optional<std::int32_t> GetMacroNumber(std::uint32_t parameter) const;
    MappingFamily* FindMacroFamily(std::uint32_t slot, std::size_t macroIndex);
    std::int32_t GetEditedMacroIndex() const;
    void SetEditedMacroIndex(std::int32_t index);
    void OnMacroNameEdited(std::uint32_t parameter);
    bool MacroHasMappings(std::size_t macroIndex) override;

    //--- Defaults, repairs, names and listings (ParamMappingMgrDefaults.cpp)
    /** Fills the macros (all, or one) from the parts' hardware mappings:
        mode 1 or 2 always from that part, any mode for a macro without a
        mapping in slot 0; false for an index beyond the macros. */
    bool GenerateDefaultMacros(std::int32_t mode, std::optional<std::int32_t> macroIndex);
    /** The parameter a macro takes by default in the working slot's part, or −1. */
    std::uint32_t FindDefaultMacroDestination(std::size_t macroIndex);
    /** Re-makes the macro's mappings whose range lies out of bounds; true when any did. */
    bool RepairMacroMappings(std::uint32_t slot, std::size_t macroIndex);
    /** Maps by names (the destination followed `depth` single mappings);
        whether the destination name resolved. */
    bool MapByNames(const std::string& sourceName, const std::string& destinationName, std::int64_t n,
                    std::int32_t depth);
    std::uint32_t SelectMapAssignSource(std::uint32_t parameter);
    /** Always −1. */
    std::int32_t SelectMapAssignSourceByName(const std::string& name);
    /** One destination a parameter selector offers. */
    struct SelectableDestination
    {
        /** The popup's submenu: 0 main, 1 and 2 the parts. */
        std::int32_t mSubmenu = 0;
        std::string mName;
        std::string mLabel;
    };
    /** The destinations the working page offers the named source of slot 0. */
    std::vector<SelectableDestination> ListSelectableDestinations(const std::string& sourceName,
                                                                  bool withPrefix) const;
    struct SlotMappingRow
    {
        std::uint32_t mSource = kNoParamId;
        std::uint32_t mDestination = kNoParamId;
        std::uint32_t mSecondDestination = kNoParamId;
        std::int32_t mIndex = 0;
    };
    /** The working slot's mappings, family by family ("__Mapped__" left out). */
    std::vector<SlotMappingRow> ListSlotMappings() const;
    /** Debug output of a parameter's single mappings on the standard output. */
    void DumpParamMapping(std::uint32_t id) const;

    //--- Names and selector texts (ParamMappingMgrNames.cpp)
    /** The name shown for a parameter and the slot prefix of the destination
        a source forwards to; throws out_of_range for a slot without
        instrument data. */
    void ResolveDisplayName(std::uint32_t parameter, std::string& name, std::string& prefix) const;
    /** "" for −1; the prefix is left out of an empty name. */
    std::string GetDisplayName(std::uint32_t parameter, bool withPrefix) const;
    /** Gives the parameter, and the direct sources mapped to it, their names. */
    void RefreshDisplayNames(std::uint32_t parameter);
    /** The selectors of a source show mapping n's destination (the macro's
        name for all mappings of a macro). */
    void UpdateSelectorLabels(std::uint32_t source, std::uint32_t destination, std::int64_t n);
    /** "SetAssociatedMacroDefined" for a parameter of more than one mapping:
        whether one of its holders holds a destination. */
    void UpdateSelectorActiveState(IMappingSelector& selector, std::uint32_t parameter);
    /** The working slot's selectors: discretisation, bipolar and click state
        of the sources a MIDI controller drives. */
    void UpdateSelectorIndicators();
    /** A macro of the current slot maps an internal parameter. */
    bool HasMappingToInternalParam();

    //--- Slots (ParamMappingMgrSlotLoad.cpp)
    /** Builds the slot's index in the pending record; throws on an unknown
        family or inconsistent curve lists (the pending record is then empty). */
    bool InitializeSlot(std::uint32_t slot, std::int32_t instrumentType, std::int32_t contextInstrument);
    void LoadCurrentSlot(std::int32_t reason, bool reloadMappings, bool reloadMacros, bool reloadOddPositions,
                         std::uint32_t slot, std::optional<std::int32_t> onlyMacro);
    /** The slot-0 reset of a preset load: bases emptied, caches marked stale,
        slot 0's cached destinations −1. */
    void ResetForPresetLoad();

    //--- Pages and hardware (ParamMappingMgrPages.cpp)
    void SetMappingMode(bool on);
    void SetSplitPointMode(bool on) override;
    void SetCurrentMapAssignTarget(std::uint32_t id);
    void NotifyMacroAssignedParamIdChanged(std::uint32_t id, bool flag);
    bool SelectSlotFromHardware(std::int32_t currentPage, std::int32_t index);
    void ReloadMappings(std::int32_t part, const std::function<void()>& callback);
    struct ReloadFlags
    {
        bool mMappings = false;
        bool mMacros = false;
        bool mOddPositions = false;
    };
    ReloadFlags ComputeSlotReloadFlags(const JuceCorvaneLib::PresetData& preset, std::int32_t part,
                                       std::uint32_t slot, bool& macroData) const;
    static bool PresetHasMacroMappings(const JuceCorvaneLib::PresetData& preset, std::uint32_t slot);
    static bool PresetHasHardwareMappings(const JuceCorvaneLib::PresetData& preset, std::uint32_t slot);
    std::int32_t GetCurrentMappingPage(std::int32_t pageType) const;
    void SetControllerTabLocked(bool locked) { mControllerTabLocked = locked; }
    void SetRestoringState(bool restoring) { mRestoringState = restoring; }

    /** Publishes a snapshot when something changed since the last one
        (message thread); frees the snapshots the audio thread retired. */
    void PublishSnapshot();

private:
    friend class ParamMappingMgrTestAccess;

    /** Slot 0's selectors of a source by name; null when the source has none
        (an unknown name is logged). */
    std::vector<IMappingSelector*>* FindSelectorList(const std::string& paramName);
    /** Removes the first base pair of the id. */
    void RemoveBaseValue(std::uint32_t id);
    /** Whether the source parameter is a macro ("mappable", "nb_mapping" above 1). */
    bool IsMacroSource(std::uint32_t id) const;
    /** The id of a well-known parameter of slot 0, or none. */
    std::optional<std::uint32_t> WellKnownId(std::string_view name) const;
    /** Reads the main file; the caught failure is LoadConfig's. */
    void ReadConfigFiles(const std::string& path);
    /** Appends the "Macro<n>_Mapped" definitions of slot 0's macros. */
    void AddGeneratedMacroDefinitions();
    /** Throws for a keyboard-controller layout the product does not know. */
    void CheckLayoutNames() const;

    BaseController& mController;
    IPresetManager* mPresetManager = nullptr;
    IMidiConfigManager& mMidiConfig;
    const InstrumentParamDescProxy& mDescriptorProxy;
    std::vector<std::string> mControllerNames;
    std::vector<MappingDefinition> mDefinitions;
    IMacroPanel* mMacroPanel = nullptr;
    bool mMappingInProgress = false;
    std::uint32_t mMapAssignSource = kNoParamId;
    std::int32_t mCurrentSlot = 0;
    std::int32_t mSelectedPart = 0;
    std::int32_t mWorkingSlot = 0;
    bool mHwSelectInProgress = false;
    bool mReloadingForControllerName = false;
    /** The keyboard controller's name when the tables were last reloaded. */
    ParamValue mReloadedControllerName;
    bool mControllerTabLocked = false;
    bool mReloadingSlots = false;
    bool mReloadEnabled = false;
    bool mRestoringState = false;
    bool mReloadingMappings = false;
    /** (destination, base value) pairs, at most one per destination. */
    std::vector<std::pair<std::uint32_t, float>> mBaseValues;
    std::array<MappingSlot, kSlots> mSlots;
    std::array<MappingSlot, kSlots> mPendingSlots;
    /** By instrument type, 105 of each. */
    std::vector<std::vector<DefaultMacro>> mDefaultMacros;
    std::vector<ParamMappingInstrumentData> mInstrumentData;
    std::atomic<bool> mMappingsEdited{false};
    std::atomic<std::uint8_t> mMappingsChanged{0};
    bool mBothPartButtonsHeld = false;
    bool mOtherHardwareAction = false;
    std::vector<std::uint32_t> mHwTouchedIds;

    /** The instrument type given to Init. */
    std::int32_t mInstrumentId = 0;
    /** The item count of slot 0's "Macro Edited" when Init ran. A part loaded
        in the background is built while the loading set is current, whose
        slot 0 holds no reserved ids: the count is read once, here. */
    std::size_t mMacroEditedCount = 0;
    /** The configuration was read whole once. */
    bool mConfigRead = false;
    /** The reserved parameters Init joined, for Term. */
    std::vector<std::uint32_t> mReservedRegistrations;
    /** Per part (1, 2): ids whose transfer was toggled during the current hold. */
    std::array<std::set<std::uint32_t>, kSlots> mToggledDuringHold;

    //--- Cycles: the destinations of the cascade in progress (message thread)
    friend class MappingPathStep;
    std::vector<std::uint32_t> mPath;

    //--- The snapshot hand-over
    static constexpr std::size_t kRetiredPlaces = 16;
    /** Published, not yet taken by the audio thread. */
    std::atomic<MappingSnapshot*> mPendingSnapshot{nullptr};
    /** Given back by the audio thread, freed by the next publication. */
    std::array<std::atomic<MappingSnapshot*>, kRetiredPlaces> mRetiredSnapshots{};
    bool mSnapshotDirty = true;

    //--- The audio thread's own state
    MappingSnapshot* mAudioSnapshot = nullptr;
    /** The working copy of the bases during one propagation; reserved by
        PrepareForProcessing, never grown on the audio thread. */
    std::vector<std::pair<std::uint32_t, float>> mAudioBases;
    static constexpr std::size_t kAudioPathDepth = 64;
    std::array<std::uint32_t, kAudioPathDepth> mAudioPath{};
    std::size_t mAudioPathLength = 0;
    const ParameterMirrors* mAudioMirrors = nullptr;

    void MarkSnapshotDirty() { mSnapshotDirty = true; }
    std::unique_ptr<MappingSnapshot> BuildSnapshot() const;
    void FreeRetiredSnapshots();
    void PropagateOnAudioThread(std::uint32_t source, float value, const ParameterMirrors& mirrors,
                                MappedChangeList& changes);
    void ComputeDestinationOnAudioThread(std::uint32_t source, float value, std::uint32_t destination,
                                         const ParameterMirrors& mirrors, MappedChangeList& changes);

    //--- Helpers
    float ValueOf(std::uint32_t id) const;
    /** Writes through IParamManager::SetParamValue; −1 ids are skipped. */
    void Write(std::uint32_t origin, std::uint32_t id, float value);
    /** Writes through SetParamValueFromAnyThread; −1 ids are skipped. */
    void WriteQuiet(std::uint32_t origin, std::uint32_t id, float value);
    bool IsTwoState(std::uint32_t id) const;
    bool IsMappableParam(std::uint32_t id) const;
    std::int32_t FamilySlotOf(const SourceInfo& info) const;
    const SourceInfo* FindSourceInfo(std::uint32_t source) const;
    void SyncDirectSources(const MappingEntryList& list, std::uint32_t destination, float base, float total);
    void SyncRangeParams(const MappingEntryList& list, std::uint32_t destination, float base, float total);
    void RecordUndo(std::uint32_t origin, std::uint32_t id, float value);
    /** The slot's mapped destinations checked: false (logged, unmapped) for an
        id that names no mappable destination. */
    bool IsAcceptableDestination(std::uint32_t id) const;
    void ResolveDisplayName(std::uint32_t parameter, std::string& name, std::string& prefix, std::size_t depth) const;
    void RefreshDisplayNames(std::uint32_t parameter, std::size_t depth);
    /** A data parameter's bytes as text up to the first zero. */
    std::string DataText(std::uint32_t id) const;
    /** The prefix_slot of the destination's slot in the definition of a source mapped to it. */
    std::string SlotPrefixOf(std::uint32_t destination) const;
    /** A holder of the slot's macro family holds a destination. */
    bool HasMacroMapping(std::uint32_t slot, std::size_t macroIndex);
    std::optional<std::uint32_t> ReservedInternalId(std::string_view name, std::uint32_t slot) const;
};

} // namespace Corvane::WrapperLib
