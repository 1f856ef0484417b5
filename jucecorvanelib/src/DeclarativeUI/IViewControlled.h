#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"

#include <boost/signals2/signal.hpp>

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IMidiConfigManager;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

/** One record of a parameter tooltip or message-bar line. */
struct ParamInfo
{
    std::int32_t paramId = -1;
    std::string name;
    std::string text;
    juce::Colour colour{0x00FFFFFFu};
    std::int32_t flags = 0;
    std::string value;
    std::string paramName;
    /** Marked by compositions that show the record themselves. */
    bool shown = false;
};

/** One bound parameter of a widget. The MIDI learn state lives here and the
    controller points to it, so an entry never moves once created. */
struct ControlledParam
{
    bool active = false;
    std::unique_ptr<IParameterController> controller;
    MidiAssignable midiAssignable;
    std::int32_t paramId = -1;
};

/** Binds a widget (or a non-visual action) to plug-in parameters by id: an
    ordered list of entries, each with its controller from the generator, an
    active flag and its MIDI learn state; id −1 is a placeholder that keeps a
    position. Value writes go to the controllers; the controllers call back
    UpdateViewFromModel on changes. As the component's signal and slot
    listener it adds the parameter signals and slots of the GUI XML.

    Operations taking a parameter id resolve it with GetParameterController:
    −1 means the current parameter, else the first; a widget with a current
    parameter always addresses that one. Message thread only.

    Sources: IViewControlled.cpp (binding and look-ups),
    IViewControlledValues.cpp (values, texts, tooltip records),
    IViewControlledSignals.cpp (the GUI XML signals and slots). */
class IViewControlled : public IRegisterSignalSlotListener
{
public:
    static constexpr const char* kValueChangedSignal = "ParameterValueChanged";
    static constexpr const char* kValueChangedWithIdSignal = "ParameterValueChangedWithParamId";
    static constexpr const char* kDiscreteValueChangedSignal = "DiscreteParameterValueChanged";

    IViewControlled(IParameterControllerGenerator* generator, const std::vector<int>& paramIds,
                    SmartComponent* component);
    IViewControlled(IParameterControllerGenerator* generator, int paramId, SmartComponent* component);
    ~IViewControlled() override;

    IViewControlled(const IViewControlled&) = delete;
    IViewControlled& operator=(const IViewControlled&) = delete;

    // -- Binding (IViewControlled.cpp) -------------------------------------------------------
    /** Appends one entry per id; the first bound id of the call is active.
        Throws without generator or ids. */
    void Init(const std::vector<int>& paramIds);
    /** Replaces every entry and controller, then switches to the entry of the
        old first id (or the first). */
    void SetParamIds(const std::vector<int>& paramIds);
    /** Id of the entry; −1 and an error log when out of range. */
    int GetParamIdFromIdx(int index) const;
    int GetParamIdFromIdx(unsigned index) const;
    /** Index of the first entry with the id; −1 and an error log when none. */
    int GetParamIdxFromId(int paramId) const;
    /** The controller paramId resolves to; throws when there is none. */
    IParameterController& GetParameterController(int paramId) const;
    IParameterController& GetParameterControllerAt(std::size_t index) const;
    /** The entry's learn state, the first entry's when no entry has the id;
        throws on an empty list. */
    MidiAssignable& GetMidiAssignable(int paramId);
    /** The item count; throws when the parameter is continuous. */
    int CheckParamIsDiscrete(int paramId) const;
    void CheckParamNbValues(int paramId, int expected) const;
    /** Rebinds one entry in place; an index out of range does nothing. */
    void SetParamIdForIndex(int index, int paramId);
    /** Makes entry index the only active one and the current one. */
    void SwitchToParam(int index);
    void SetParamActive(int index, bool on);
    void ReinitControllers();
    /** Binds the learn state of every entry that has a controller. */
    void InitMidiAssignables(IMidiConfigManager* midiConfigManager, SmartComponent* parent);
    /** Unbinds every entry's learn state from its controller and manager. */
    void ReleaseMidiAssignables();

    // -- The GUI XML names (IViewControlledSignals.cpp) ----------------------------------------
    bool TryRegisterSignal(SmartComponent* component, const std::string& name) override;
    bool TryRegisterSlot(SmartComponent* component, const std::string& name) override;

    // -- What the widget implements -------------------------------------------------------------
    /** The widget refreshes itself from the parameter. */
    virtual void UpdateViewFromModel(int paramId) = 0;
    /** Value-only notification of the plug-in's controller. */
    virtual void OnParamValueNotified(int /*paramId*/, float /*value*/) {}

    // -- Values and texts (IViewControlledValues.cpp) -------------------------------------------
    virtual int GetParamEngineBinding(int paramId) const;
    virtual std::string GetParamName(int paramId) const;
    virtual std::string GetParamTitle(int paramId) const;
    virtual std::string GetParamValueText(int paramId) const;
    virtual std::string GetParamInfoText(int paramId) const;
    virtual std::vector<std::string> GetParamItems(int paramId) const;
    /** The normalised value with six decimals. */
    virtual std::string GetParamValueString(int paramId) const;
    virtual float GetParamDefaultValue(int paramId) const;
    virtual bool IsParamStepped(int paramId) const;
    virtual int GetNbDiscreteValues(int paramId) const;
    virtual std::vector<std::string> GetActiveParamNames() const;
    virtual std::vector<std::string> GetActiveParamValueTexts() const;
    virtual std::vector<float> GetActiveParamValues() const;
    virtual std::string GetTooltipName(int paramId) const;
    virtual int GetTooltipParamId() const { return -1; }
    virtual void AppendParamInfo(std::vector<ParamInfo>& list) const;
    virtual void AppendPlainParamInfo(std::vector<ParamInfo>& list) const;
    /** Hook: an entry's id changed (parameter lists keep it). */
    virtual void SetParamIdAt(int /*index*/, int /*paramId*/) {}
    virtual void SetDataOnActive(const std::vector<std::uint8_t>& bytes, bool notify);
    virtual bool SetValueOnActive(float value, bool notify);
    virtual void SetParamData(int paramId, const std::vector<std::uint8_t>& bytes, bool notify);
    virtual void SetParamNormValue(int paramId, double value, bool notify);
    /** The text cut or zero-padded to the parameter's data size. */
    virtual void SetParamText(int paramId, const std::string& text, bool notify);
    /** index / (count − 1); 0 for a single item. */
    virtual void SetParamDiscreteIndex(int paramId, int index, bool notify);
    virtual void ResetAllParams(bool notify);

    // -- State -----------------------------------------------------------------------------------
    std::size_t GetParamCount() const { return mParams.size(); }
    const ControlledParam& GetParam(std::size_t index) const { return *mParams[index]; }
    int GetCurrentIndex() const { return mCurrentIndex; }
    bool HasController() const { return mHasController; }
    /** On by default; a behaviour driving several widgets from one gesture
        clears it on those it drives and sets it again when the gesture ends. */
    void SetDriveFlag(bool on) { mDriveFlag = on; }
    bool GetDriveFlag() const { return mDriveFlag; }
    SmartComponent* GetComponent() const { return mComponent; }
    IParameterControllerGenerator* GetGenerator() const { return mGenerator; }

    IParameterController* GetMacroController() const { return mMacroController.get(); }
    void SetMacroController(std::unique_ptr<IParameterController> controller)
    {
        mMacroController = std::move(controller);
    }
    const std::string& GetTooltipNameOverride() const { return mTooltipName; }
    void SetTooltipName(std::string name) { mTooltipName = std::move(name); }
    bool HasParamTooltip() const { return mParamTooltip; }
    void SetParamTooltip(bool on) { mParamTooltip = on; }
    bool HasParamTooltipPopup() const { return mParamTooltipPopup; }
    void SetParamTooltipPopup(bool on) { mParamTooltipPopup = on; }
    bool HasParamTooltipDesc() const { return mParamTooltipDesc; }
    void SetParamTooltipDesc(bool on) { mParamTooltipDesc = on; }
    juce::Colour GetTooltipColour() const { return mTooltipColour; }
    void SetTooltipColour(juce::Colour colour) { mTooltipColour = colour; }

protected:
    /** The three signals exist only once the GUI XML asked for them. */
    void EmitValueChanged(double value);
    void EmitValueChangedWithParamId(int paramId, float value);
    void EmitDiscreteValueChanged(int index);
    bool HasValueChangedSignal() const { return mValueChangedSignal != nullptr; }

private:
    std::string ComponentName() const;
    void RecomputeHasController();
    /** The current entry's id when there is a current entry, else paramId. */
    int ResolveParamId(int paramId) const;
    /** The first entry for −1, else the first with the id; null when none. */
    ControlledParam* FindEntry(int paramId) const;

    std::unique_ptr<boost::signals2::signal<void(double)>> mValueChangedSignal;
    std::unique_ptr<boost::signals2::signal<void(int, float)>> mValueChangedWithIdSignal;
    std::unique_ptr<boost::signals2::signal<void(int)>> mDiscreteValueChangedSignal;
    int mCurrentIndex = -1;
    // One allocation per entry: controllers keep pointers to the entries'
    // learn state, which must not move when the list grows.
    std::vector<std::unique_ptr<ControlledParam>> mParams;
    std::unique_ptr<IParameterController> mMacroController;
    std::string mTooltipName;
    bool mParamTooltip = true;
    bool mParamTooltipPopup = false;
    bool mParamTooltipDesc = true;
    bool mHasController = false;
    bool mDriveFlag = true;
    juce::Colour mTooltipColour{0x00FFFFFFu};
    IParameterControllerGenerator* mGenerator = nullptr;
    SmartComponent* mComponent = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
