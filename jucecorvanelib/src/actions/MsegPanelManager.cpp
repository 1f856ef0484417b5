/*
 * Switches an envelope editor between two panels, and the presets that go with them, according to
 * one parameter per envelope. Creation reads the envelope count and parameter ids, checks them
 * against each other, then registers the named components in document order. The base class drives
 * the switching through two overrides: one turns a parameter value into a panel index, the other
 * extends the panel change to the presets.
 */
#include "jucecorvanelib/src/actions/MsegPanelManager.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/ActionParameters.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

std::unique_ptr<MsegPanelManager> MsegPanelManager::Create(XmlNode& node, const std::string& title,
                                                           DeclarativeUI::SShared& context)
{
    // A missing "nb-envs" gives a count of 0; a present one is read within 0 and the maximum
    // parameter count.
    const XmlAttribute* countAttribute = XMLUtils::FindAttribute("nb-envs", &node, context.GetStyledNode(&node));
    // One parameter per envelope.
    const int count = countAttribute != nullptr
                          ? XMLUtils::ReadAttributeInRange<int>(
                                *countAttribute, context.GetDoubleConstants(), 0,
                                DeclarativeUI::ParametersAttributes::MaxParamCount(context))
                          : 0;
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    const std::vector<int> ids = ActionParamList(parameters);
    // Checked before the manager is built, so a list of ids that does not fit the envelope count
    // is caught before any component is registered.
    CheckParamCount(ids.size(), count);
    auto manager = std::make_unique<MsegPanelManager>(title, context.controllerGenerator, ids, count);
    for (XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string_view tag = XMLUtils::NameOf(*child);
        // Other tags are skipped without an error, whereas a "panel" or "presets" naming an absent
        // component throws.
        if (tag != "panel" && tag != "presets")
            continue;
        const std::string name = context.GetRequiredAttribute("name", child, nullptr, {});
        const auto found = context.components.find(name);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW("[Mseg Panel Manager] Component " + name + " does not exist.");
        if (tag == "panel")
            manager->AddPanel(found->second);
        else
            manager->AddPreset(found->second);
    }
    return manager;
}

MsegPanelManager::MsegPanelManager(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<int>& paramIds, int envelopeCount)
    : EnvelopePanelManager(title, generator, paramIds, envelopeCount, kPanels)
{
}

// The order of calls sets the pairing: the first preset belongs to panel 0, the second to panel 1,
// and a third throws.
void MsegPanelManager::AddPreset(SmartComponent* preset)
{
    if (mPresets.size() >= kPanels)
        CORVANE_THROW("[Envelope Panel Manager] Trying to have more than 2 presets.");
    mPresets.emplace_back(preset);
}

// Any value above zero means on: 0.0 gives panel 0, while 0.3 and 1.0 both give panel 1.
int MsegPanelManager::ReadPanel(int paramId) const
{
    return GetParameterController(paramId).GetValue() > 0.0f ? 1 : 0;
}

// The base call must stay, as it handles the panels themselves. Each preset is then shown or
// hidden by its index, so with a single preset, panel 1 leaves none shown.
void MsegPanelManager::ShowPanel(int panel)
{
    EnvelopePanelManager::ShowPanel(panel);
    for (std::size_t j = 0; j < mPresets.size(); ++j)
        Show(mPresets[j].getComponent(), static_cast<int>(j) == panel);
}

} // namespace Corvane::JuceCorvaneLib
