#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The output end of a patch cable ("cableoutput"): names the value of the
    cable parameters that selects it and the colour of the cables plugged
    into it. The cable manager listens to it. GUI thread only. */
class CableOutput : public DeclarativeUI::SmartComponent
{
public:
    CableOutput(const std::string& name, std::string outTarget);
    ~CableOutput() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::SShared& context);

    const std::string& GetOutTarget() const { return mOutTarget; }
    juce::Colour GetCableColour() const { return mCableColour; }
    void SetCableColour(juce::Colour colour) { mCableColour = colour; }

private:
    std::string mOutTarget;
    juce::Colour mCableColour{0x00000000u};
};

} // namespace Corvane::JuceCorvaneLib
