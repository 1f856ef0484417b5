// The parameter signals and slots a bound widget offers to the GUI XML.
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <functional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// This object owns each signal it creates and hands the component a raw pointer, so it must
// outlive any use the component makes of that pointer. False means the name was not taken here or
// that one of the two components is null.
bool IViewControlled::TryRegisterSignal(SmartComponent* component, const std::string& name)
{
    if (mComponent == nullptr || component == nullptr)
        return false;
    if (name == kValueChangedSignal)
    {
        mValueChangedSignal = std::make_unique<boost::signals2::signal<void(double)>>();
        component->RegisterSignal(name, mValueChangedSignal.get());
        return true;
    }
    if (name == kValueChangedWithIdSignal)
    {
        mValueChangedWithIdSignal = std::make_unique<boost::signals2::signal<void(int, float)>>();
        component->RegisterSignal(name, mValueChangedWithIdSignal.get());
        return true;
    }
    if (name == kDiscreteValueChangedSignal)
    {
        mDiscreteValueChangedSignal = std::make_unique<boost::signals2::signal<void(int)>>();
        component->RegisterSignal(name, mDiscreteValueChangedSignal.get());
        return true;
    }
    return false;
}

// Every slot body captures this, so the bound object has to stay alive for as long as the
// component can still invoke the slots.
bool IViewControlled::TryRegisterSlot(SmartComponent* component, const std::string& name)
{
    if (mComponent == nullptr || component == nullptr)
        return false;
    // ResetParam reads a single default, that of the current entry or else the first, and writes
    // it to all active entries. ResetAllParams instead gives each entry its own default.
    if (name == "SwitchParam")
        component->RegisterSlot<void(int)>(name, [this](int index) { SwitchToParam(index); });
    else if (name == "ResetParam")
        component->RegisterSlot<void(const std::string&)>(
            name, [this](const std::string&) { SetValueOnActive(GetParamDefaultValue(-1), true); });
    else if (name == "SetParamValue")
        component->RegisterSlot<void(double)>(
            name, [this](double value) { SetValueOnActive(static_cast<float>(value), true); });
    else if (name == "Parameter_NotifyAll")
        component->RegisterSlot<void()>(name, [this] {
            // Only the active flags change. The current index stays, so look-ups with −1 still
            // address the same parameter while writes through SetValueOnActive now reach every
            // entry that has a controller.
            for (auto& entry : mParams)
                entry->active = true;
        });
    else if (name == "Parameter_NotifyFirst")
        component->RegisterSlot<void()>(name, [this] {
            // Exactly one entry ends up active; an empty list is left as it is.
            for (std::size_t i = 0; i < mParams.size(); ++i)
                mParams[i]->active = i == 0;
        });
    else if (name == "Parameter_NotifyIdx")
        component->RegisterSlot<void(int, int)>(name, [this](int index, int on) { SetParamActive(index, on > 0); });
    else if (name == "SetParamIdForIndex")
        component->RegisterSlot<void(int, int)>(name, [this](int index, int paramId) {
            // The order matters: the entry is rebound first, then the controller flag and the
            // widget's own id list follow, and the view refreshes last so that it reads the new
            // binding. An index out of range leaves the entries alone, yet the later steps still
            // run, so an override of SetParamIdAt needs its own range check.
            SetParamIdForIndex(index, paramId);
            RecomputeHasController();
            SetParamIdAt(index, paramId);
            UpdateViewFromModel(paramId);
        });
    else if (name == "UnselectControllerForAssignment")
        component->RegisterSlot<void()>(name, [this] {
            // The first argument is what separates this slot from the selecting one below: true
            // here, false there. Placeholder entries may have no controller and are skipped.
            for (auto& entry : mParams)
                if (entry->controller != nullptr)
                    entry->controller->SelectForMidiAssignment(true, true);
        });
    else if (name == "SelectControllerForAssignment")
        component->RegisterSlot<void()>(name, [this] {
            for (auto& entry : mParams)
                if (entry->controller != nullptr)
                    entry->controller->SelectForMidiAssignment(false, true);
        });
    else
        return false;
    return true;
}

void IViewControlled::EmitValueChanged(double value)
{
    // The signal is null until the GUI XML registers it, so widgets can emit unconditionally.
    if (mValueChangedSignal != nullptr)
        (*mValueChangedSignal)(value);
}

void IViewControlled::EmitValueChangedWithParamId(int paramId, float value)
{
    if (mValueChangedWithIdSignal != nullptr)
        (*mValueChangedWithIdSignal)(paramId, value);
}

void IViewControlled::EmitDiscreteValueChanged(int index)
{
    if (mDiscreteValueChangedSignal != nullptr)
        (*mDiscreteValueChangedSignal)(index);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
