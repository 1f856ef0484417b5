#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/actions/DiscreteSignalConverter.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The action "discrete_param_converter": a discrete converter driven by a
    discrete parameter, its item index converted on every change (unless
    "signal_on_param_changed" is 0) and once the GUI is loaded. A "string"
    or "int" table left empty is filled with the item names or indexes.
    Slots added: "SetParamValue" (item), "SetParamValue_<i>" and
    "ConvertAndSignalParam". Message thread only. */
class DiscreteParamConverter : public DeclarativeUI::IViewControlled, public DiscreteSignalConverter
{
public:
    static std::unique_ptr<DiscreteParamConverter> Create(XmlNode& node, const std::string& title,
                                                          DeclarativeUI::SShared& context);

    /** Throws when the parameter is not discrete or its item count differs
        from the table's. */
    DiscreteParamConverter(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                           int paramId, int type, std::vector<DiscreteChildValue> children);

    void SetSignalOnParamChanged(bool on) { mSignalOnParamChanged = on; }

    void UpdateViewFromModel(int paramId) override;
    void onAllGUILoaded() override;

private:
    using DiscreteSignalConverter::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;

    void SetParamValue(int index);

    bool mSignalOnParamChanged = true;
};

} // namespace Corvane::JuceCorvaneLib
