#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{
struct ParamDescriptor;
class ParamValueMapping;
} // namespace Corvane::WrapperLib

namespace Corvane::JuceCorvaneLib
{

class MidiAssignable;

namespace DeclarativeUI
{
class IViewControlled;
}

/** The binding of one widget to one plug-in parameter, as the widget sees it.
    A generator (the UI builder) creates one per widget and parameter; the
    widget's IViewControlled owns it. The plug-in implements it over its
    parameter manager. Message thread only. */
class IParameterController
{
public:
    /** Start and length of a parameter's value bytes; data is null when the
        value holds none. */
    struct DataBytes
    {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
    };

    virtual ~IParameterController() = default;

    /** Normalised value, 0 to 1. */
    virtual float GetValue() const = 0;
    virtual DataBytes GetDataValue() const = 0;
    /** The data bytes as a text of the stored length; "" when there are none. */
    virtual std::string GetDataText() const = 0;
    virtual bool IsDefined() const = 0;
    virtual bool IsDiscrete() const = 0;
    /** Items of the item list; 0 for a continuous parameter. */
    virtual int GetNbItems() const = 0;
    /** The item of the current value: trunc(n × value) limited to 0 .. n − 1;
        0 without items. */
    virtual int GetDiscreteIndex() const = 0;
    virtual float GetPlainValue() const = 0;
    virtual bool IsResetable() const = 0;
    virtual float GetAuxiliaryValue() const = 0;
    /** The engine parameter bound to the parameter, −1 for none. */
    virtual int GetEngineBinding() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetPrefixName() const = 0;
    virtual std::string GetValueText() const = 0;
    virtual const std::string& GetInfoText() const = 0;
    virtual const std::string& GetUnit() const = 0;
    /** The item texts in value order; empty for a continuous parameter. */
    virtual const std::vector<std::string>& GetItems() const = 0;
    virtual const WrapperLib::ParamValueMapping& GetMapping() const = 0;
    virtual bool IsMidiAssignable() const = 0;
    virtual bool IsMappable() const = 0;
    virtual bool IsAutomatableSingleMapping() const = 0;
    virtual bool IsTransferTarget() const = 0;
    virtual bool TestSaveFlags() const = 0;
    virtual bool IsBypass() const = 0;
    /** True for a data (text-valued) parameter. */
    virtual bool IsData() const = 0;
    virtual int GetDataSize() const = 0;
    virtual bool GetFlagBit7() const = 0;
    virtual bool GetFlagBit6() const = 0;
    /** Normalised default value. */
    virtual float GetDefaultValue() const = 0;

    /** A user gesture on the parameter begins / ends. */
    virtual bool BeginEdit() = 0;
    virtual bool EndEdit() = 0;
    /** Makes the parameter the last one selected for MIDI assignment; both
        flags go on unchanged to the plug-in. */
    virtual bool SelectForMidiAssignment(bool first, bool second) = 0;
    /** Writes a normalised value; notify makes it a user edit the host sees. */
    virtual bool OnGuiValueChanged(float value, bool notify) = 0;
    /** Writes the bytes of a data parameter. */
    virtual bool SetData(const std::uint8_t* data, std::size_t size, bool notify) = 0;
    virtual bool IsMidiLearnTarget() const = 0;
    virtual bool ClearMidiLearnSelection() = 0;
    virtual bool ForwardShellQuery1() = 0;
    virtual bool ForwardShellQuery2() = 0;
    /** True while the plug-in reports a load in progress. */
    virtual bool IsControllerBusy() const = 0;
    /** Whether presets store the parameter. */
    virtual bool IsSavedInPreset() const = 0;
    /** Whether the data bytes hold a file path relative to the samples root. */
    virtual bool IsFilePathData() const = 0;
    /** Whether A/B comparisons leave the parameter alone. */
    virtual bool IsExcludedFromAB() const = 0;
    /** True only while the plug-in applies a preset; IsControllerBusy also
        covers the other loads. */
    virtual bool IsPresetLoading() const = 0;
    /** True only while the view is told of a change a widget of an editor
        made (a user's edit), not one of the host, a load, a restore or a
        refresh. */
    virtual bool IsTellingAnEdit() const { return false; }
    /** True while any view is told of a user's edit (of this parameter or
        another): what a view does in reaction to it belongs to that edit. */
    virtual bool IsAnEditBeingTold() const { return false; }

    /** Bound to a parameter the plug-in knows. */
    virtual bool IsValid() const = 0;
    /** A press SelectForMidiAssignment took is the controller's alone: the
        widget must not act on it as well (a combo box opens no menu). */
    virtual bool IsPressExclusive() const = 0;

    /** The bound parameter id; −1 while unbound. */
    int mParamId = -1;
    /** The widget's MIDI learn state for this parameter; not owned. */
    MidiAssignable* mMidiAssignable = nullptr;
    /** The widget to call back on changes; not owned. */
    DeclarativeUI::IViewControlled* mView = nullptr;
    /** The parameter's descriptor; not owned. */
    const WrapperLib::ParamDescriptor* mDescriptor = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
