#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct BasicParameterDescriptor;

/** The parameter controller of a widget in a GUI built without the plug-in
    shell: answers from the id's entry of BasicParametersDescriptors (the
    neutral descriptor for an id not in it), writes through the table, and
    keeps its client registered as the entry's listener while bound.
    Queries about the plug-in (engine binding, MIDI learn, host flags, edit
    gestures) answer their neutral value. Message thread only; not copyable. */
class BasicParameterController final : public IParameterController
{
public:
    /** Binds to paramId (−1: unbound) and registers client (may be null). */
    BasicParameterController(int paramId, DeclarativeUI::IViewControlled* client);
    ~BasicParameterController() override;

    BasicParameterController(const BasicParameterController&) = delete;
    BasicParameterController& operator=(const BasicParameterController&) = delete;

    /** Moves the binding (and the client's registration) to paramId; a null
        client keeps the current one. */
    void Rebind(int paramId, DeclarativeUI::IViewControlled* client);

    float GetValue() const override;
    DataBytes GetDataValue() const override;
    std::string GetDataText() const override;
    bool IsDefined() const override;
    bool IsDiscrete() const override;
    int GetNbItems() const override;
    int GetDiscreteIndex() const override;
    float GetPlainValue() const override;
    bool IsResetable() const override { return false; }
    float GetAuxiliaryValue() const override { return 0.0f; }
    int GetEngineBinding() const override { return -1; }
    const std::string& GetName() const override;
    std::string GetTitle() const override;
    std::string GetPrefixName() const override { return {}; }
    /** The item name, or the client's text of the value; then the unit. */
    std::string GetValueText() const override;
    const std::string& GetInfoText() const override;
    const std::string& GetUnit() const override;
    const std::vector<std::string>& GetItems() const override;
    const WrapperLib::ParamValueMapping& GetMapping() const override;
    bool IsMidiAssignable() const override { return false; }
    bool IsMappable() const override { return false; }
    bool IsAutomatableSingleMapping() const override { return false; }
    bool IsTransferTarget() const override { return false; }
    bool TestSaveFlags() const override { return false; }
    bool IsBypass() const override { return false; }
    bool IsData() const override;
    int GetDataSize() const override { return 0; }
    bool GetFlagBit7() const override { return false; }
    bool GetFlagBit6() const override { return false; }
    float GetDefaultValue() const override;

    bool BeginEdit() override { return false; }
    bool EndEdit() override { return false; }
    bool SelectForMidiAssignment(bool, bool) override { return false; }
    /** Stored only for an id in the table; true when stored. */
    bool OnGuiValueChanged(float value, bool notify) override;
    bool SetData(const std::uint8_t* data, std::size_t size, bool notify) override;
    bool IsMidiLearnTarget() const override { return false; }
    bool ClearMidiLearnSelection() override { return false; }
    bool ForwardShellQuery1() override { return false; }
    bool ForwardShellQuery2() override { return false; }
    bool IsControllerBusy() const override { return false; }
    bool IsSavedInPreset() const override { return false; }
    bool IsFilePathData() const override { return false; }
    bool IsExcludedFromAB() const override { return false; }
    bool IsPresetLoading() const override { return false; }

private:
    const BasicParameterDescriptor& Descriptor() const;
    void Register();
    void Unregister();

    // What was registered, so the registration is undone even when a caller
    // changed the public mParamId or mView meanwhile.
    int mRegisteredId = -1;
    DeclarativeUI::IViewControlled* mRegisteredClient = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
