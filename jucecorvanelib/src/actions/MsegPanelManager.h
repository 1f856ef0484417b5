#pragma once

#include "jucecorvanelib/src/actions/EnvelopePanelManager.h"

namespace Corvane::JuceCorvaneLib
{

/** The action "msegpanelmanager": the panel manager with two panels chosen
    by whether the edited envelope's parameter is on, and up to two preset
    components shown with the panel of the same index. Message thread
    only. */
class MsegPanelManager : public EnvelopePanelManager
{
public:
    static constexpr std::size_t kPanels = 2;

    static std::unique_ptr<MsegPanelManager> Create(XmlNode& node, const std::string& title,
                                                    DeclarativeUI::SShared& context);

    MsegPanelManager(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<int>& paramIds, int envelopeCount);

    /** Throws past two presets. */
    void AddPreset(DeclarativeUI::SmartComponent* preset);

protected:
    int ReadPanel(int paramId) const override;
    void ShowPanel(int panel) override;

private:
    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> mPresets;
};

} // namespace Corvane::JuceCorvaneLib
