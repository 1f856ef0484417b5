#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The input end of a patch cable ("cableinput"): a plain widget that names
    the discrete parameter holding the input's connection, the value meaning
    no cable and the value that bypasses the default connection. The cable
    manager listens to it and does the patching. Built from a GUI file it is
    also bound to that parameter, for the parameter's hover help. GUI
    thread only. */
class CableInput : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    explicit CableInput(const std::string& name);
    /** Bound to the parameter (none when the id is negative). */
    CableInput(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~CableInput() override;

    /** The cable manager draws what the parameter says. */
    void UpdateViewFromModel(int) override {}

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::SShared& context);

    std::int32_t GetParamId() const { return mParamId; }
    void SetParamId(std::int32_t id) { mParamId = id; }
    std::int32_t GetNoneIndex() const { return mNoneIndex; }
    void SetNoneIndex(std::int32_t index) { mNoneIndex = index; }
    std::int32_t GetBypassIndex() const { return mBypassIndex; }
    void SetBypassIndex(std::int32_t index) { mBypassIndex = index; }

private:
    std::int32_t mParamId = -1;
    std::int32_t mNoneIndex = -1;
    std::int32_t mBypassIndex = -1;
};

} // namespace Corvane::JuceCorvaneLib
