#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/Macros/IParamMappingManager.h"
#include "wrapperlib/src/Macros/MappingDefinition.h"
#include "wrapperlib/src/Macros/MappingSlot.h"
#include "wrapperlib/src/Macros/ParamMappingInstrumentData.h"
#include "wrapperlib/src/Params/IParamListener.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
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
class ParamMappingMgr : public IParamListener, public IParamMappingManager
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
    void RefreshCurrentPage() override {}
    bool IsSuspended() const override { return false; }
    bool IsLoading() const override { return false; }
    bool IsSlotTransferSelected(std::uint32_t) const override { return false; }
    bool AreMappingsEdited() const override { return mMappingsEdited.load(); }
    void OnSourceChanged(std::uint32_t, std::uint32_t, const ParamValue&, bool) override {}
    void OnDestinationChanged(std::uint32_t, std::uint32_t) override {}
    std::optional<std::uint32_t> FindLinkedParam(const std::string&, std::int32_t, bool) const override
    {
        return std::nullopt;
    }
    void ApplyToLinkedParam(std::uint32_t, std::uint32_t, const ParamValue&) override {}
    void OnPageParamChanged(std::uint32_t) override {}
    std::vector<MappingEntry> CollectMappingsForSource(std::uint32_t) const override { return {}; }
    std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t) const override { return std::nullopt; }
    bool IsSlotButtonHeld(std::uint32_t) const override { return false; }
    bool WasToggledDuringHold(std::uint32_t, std::uint32_t) const override { return false; }
    void AddToggledDuringHold(std::uint32_t, std::uint32_t) override {}
    void SetUsedDuringHold() override {}
    bool IsAssignModeOn() const override { return false; }
    void AssignToCurrentTarget(std::uint32_t) override {}
    std::int32_t GetCurrentMappingSlot() const override { return mCurrentSlot; }
    void ProcessHwSelectSlotEvent(std::int32_t, std::int32_t) override {}

    //--- IParamListener
    /** The manager's reaction to the parameters it follows; none yet. */
    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    /** A destination's base follows its new value; none yet. */
    void OnDestinationChanged(std::uint32_t origin, std::uint32_t id, const ParamValue& value);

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
    /** The configuration was read whole once. */
    bool mConfigRead = false;
    /** The reserved parameters Init joined, for Term. */
    std::vector<std::uint32_t> mReservedRegistrations;
};

} // namespace Corvane::WrapperLib
