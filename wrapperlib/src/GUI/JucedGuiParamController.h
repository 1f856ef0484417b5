#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "wrapperlib/src/GUI/GuiParamController.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
}

namespace Corvane::WrapperLib
{

class IMidiAssignmentManager;
class IParamMappingManager;
struct ParamDescriptor;

/** The controller of one parameter-bound widget: the widget's edits go to
    the parameter manager (begin, set, end with the host, undo and engine),
    every other change of the parameter comes back as a refresh of the
    widget, and the widget's assign overlay follows the MIDI-learn, macro
    mapping and parameter-transfer modes. Message thread; a value set from
    another thread is handed to the manager (which posts it) and the widget
    is refreshed on the message thread. */
class JucedGuiParamController : public GuiParamController, public JuceCorvaneLib::IParameterController
{
public:
    // Reserved parameters the overlay follows (index, part 0).
    static constexpr std::size_t kInternalMidiAssign = 2;
    static constexpr std::size_t kInternalSelectedForLearn = 3;
    static constexpr std::size_t kInternalAssignmentChanged = 4;
    static constexpr std::size_t kMapAssignModeOn = 12;
    static constexpr std::size_t kMapAssignTarget = 15;
    static constexpr std::size_t kMacroAssignedChanged = 16;
    static constexpr std::size_t kTransferAssignModeOn = 43;

    JucedGuiParamController(IParamManager& paramManager, int paramId, void* userData,
                            JuceCorvaneLib::DeclarativeUI::IViewControlled* view, const ParamDescriptor* descriptor,
                            IParamMappingManager* mappingManager, JuceCorvaneLib::IPresetManager* presetManager);
    ~JucedGuiParamController() override;

    /** Moves the parameter registration and the descriptor to another id;
        the reserved registrations stay. */
    void Retarget(int paramId, const ParamDescriptor* descriptor);

    //--- GuiParamController
    void ParamChangedNotification(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;
    void OnParamValueChanged(const ParamValue& value) override;
    void OnParamValueUpdated(const ParamValue& value) override;

    //--- IParameterController
    float GetValue() const override;
    DataBytes GetDataValue() const override;
    std::string GetDataText() const override;
    bool IsDefined() const override;
    bool IsDiscrete() const override;
    int GetNbItems() const override;
    int GetDiscreteIndex() const override;
    float GetPlainValue() const override;
    bool IsResetable() const override;
    float GetAuxiliaryValue() const override { return 0.0f; }
    int GetEngineBinding() const override;
    const std::string& GetName() const override;
    std::string GetTitle() const override;
    std::string GetPrefixName() const override;
    /** The value as display text, with the unit rules (s-ms, ms-s, Hz-kHz). */
    std::string GetValueText() const override;
    const std::string& GetInfoText() const override;
    const std::string& GetUnit() const override;
    const std::vector<std::string>& GetItems() const override;
    const ParamValueMapping& GetMapping() const override;
    bool IsMidiAssignable() const override;
    bool IsMappable() const override;
    bool IsAutomatableSingleMapping() const override;
    bool IsTransferTarget() const override;
    bool TestSaveFlags() const override;
    bool IsBypass() const override;
    bool IsData() const override;
    int GetDataSize() const override;
    bool GetFlagBit7() const override;
    bool GetFlagBit6() const override;
    float GetDefaultValue() const override;
    bool BeginEdit() override;
    /** Ends one gesture this controller opened; an end without one is
        dropped (the host would see it unbalanced). */
    bool EndEdit() override;
    /** Ends every gesture still open: a widget destroyed, retargeted or
        taken off the screen mid-drag leaves no parameter touched. */
    void EndOpenEdits();
    int GetOpenEdits() const { return mOpenEdits; }
    bool SelectForMidiAssignment(bool first, bool second) override;
    bool OnGuiValueChanged(float value, bool notify) override;
    bool SetData(const std::uint8_t* data, std::size_t size, bool notify) override;
    bool IsMidiLearnTarget() const override;
    bool ClearMidiLearnSelection() override;
    bool ForwardShellQuery1() override { return false; }
    bool ForwardShellQuery2() override { return false; }
    /** True while the plug-in's preset manager loads. */
    bool IsControllerBusy() const override;
    bool IsSavedInPreset() const override;
    /** Descriptor bit 7. */
    bool IsFilePathData() const override;
    /** Descriptor bit 6. */
    bool IsExcludedFromAB() const override;
    bool IsPresetLoading() const override;
    bool IsTellingAnEdit() const override { return mTellingAnEdit; }
    bool IsAnEditBeingTold() const override { return sEditsBeingTold > 0; }
    /** Bound to an id the parameter manager knows. */
    bool IsValid() const override;
    /** A press taken by MIDI learn or mapping assignment is theirs alone. */
    bool IsPressExclusive() const override { return true; }

    /** Applies the unit rules to a formatter text (the widget's text of the
        value); items are handled by GetValueText. */
    static std::string FormatWithUnit(const std::string& text, const std::string& unit);

    /** The right-click menu's items. */
    static constexpr int kLearnItem = 1;
    static constexpr int kForgetItem = 2;

private:
    const ParamDescriptor& Descriptor() const;
    const ParamValue* FindValue() const;
    bool IsReservedInternal(std::uint32_t id, std::size_t index) const;
    bool IsWellKnown(std::uint32_t id, std::size_t index) const;
    bool IsMapAssignOn() const;
    void UpdateOverlay(std::uint32_t id, const ParamValue& value, bool hasSingleMapping, std::uint32_t singleTarget);
    void ForEachReservedRegistration(bool add);
    /** The widget's refresh after a notified edit: now on the message
        thread, else posted there. */
    void RefreshViewAfterEdit();
    std::string FormatterText() const;
    /** Outside every assign mode a right-click offers learning and
        forgetting the parameter's MIDI controller. */
    bool OffersLearnMenu() const;
    void ShowLearnMenu();
    void OnLearnMenuItem(int item);

    IParamMappingManager* mMappingManager;
    JuceCorvaneLib::IPresetManager* mPresetManager;
    // The descriptor's capabilities at construction: the reserved
    // registrations made then are removed on destruction.
    bool mListensMidi;
    bool mListensMapping;
    bool mListensSingleMapping;
    bool mListensTransfer;
    mutable bool mFormatting = false;
    /** Learn began from the menu: it ends with the first controller learned. */
    bool mLearnFromMenu = false;
    bool mTellingAnEdit = false; // message thread: inside OnParamValueChanged for a widget's edit
    static inline int sEditsBeingTold = 0; // message thread: views inside such a call, over all controllers
    /** Gestures begun and not yet ended. */
    int mOpenEdits = 0;
    /** Expires with the controller: posted refreshes check it. */
    std::shared_ptr<JucedGuiParamController*> mLifetime;
};

} // namespace Corvane::WrapperLib
