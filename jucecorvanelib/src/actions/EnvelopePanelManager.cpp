#include "jucecorvanelib/src/actions/EnvelopePanelManager.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/ActionParameters.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

std::unique_ptr<EnvelopePanelManager> EnvelopePanelManager::Create(XmlNode& node, const std::string& title,
                                                                   DeclarativeUI::SShared& context)
{
    const XmlAttribute* countAttribute = XMLUtils::FindAttribute("nb-env", &node, nullptr);
    // One parameter per envelope.
    const int count = countAttribute != nullptr
                          ? XMLUtils::ReadAttributeInRange<int>(
                                *countAttribute, context.GetDoubleConstants(), 0,
                                DeclarativeUI::ParametersAttributes::MaxParamCount(context))
                          : 0;
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    const std::vector<int> ids = ActionParamList(parameters);
    CheckParamCount(ids.size(), count);
    auto manager = std::make_unique<EnvelopePanelManager>(title, context.controllerGenerator, ids, count);
    for (XmlNode* child = node.first_node("panel"); child != nullptr; child = child->next_sibling("panel"))
    {
        const std::string name = context.GetRequiredAttribute("name", child, nullptr, {});
        const auto found = context.components.find(name);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW("[Env Panel Manager] Component " + name + " does not exist.");
        manager->AddPanel(found->second);
    }
    return manager;
}

void EnvelopePanelManager::CheckParamCount(std::size_t count, int envelopeCount)
{
    if (count != static_cast<std::size_t>(envelopeCount + 1))
        CORVANE_THROW("[Envelope Panel Manager] Wrong number of parameters, expected : " +
                      std::to_string(envelopeCount + 1) + ", actual : " + std::to_string(count));
}

EnvelopePanelManager::EnvelopePanelManager(const std::string& title,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           const std::vector<int>& paramIds, int envelopeCount)
    : EnvelopePanelManager(title, generator, paramIds, envelopeCount, 3)
{
}

EnvelopePanelManager::EnvelopePanelManager(const std::string& title,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           const std::vector<int>& paramIds, int envelopeCount,
                                           std::size_t panelsNeeded)
    : IViewControlled(generator, paramIds, nullptr), ISmartComponentListener(title), mParamIds(paramIds),
      mEnvelopeCount(envelopeCount), mPanelsNeeded(panelsNeeded)
{
    CheckParamCount(paramIds.size(), envelopeCount);
}

void EnvelopePanelManager::AddPanel(SmartComponent* panel)
{
    if (mPanels.size() >= mPanelsNeeded)
        CORVANE_THROW("[Envelope Panel Manager] Trying to have more than " + std::to_string(mPanelsNeeded) +
                      " panels.");
    mPanels.emplace_back(panel);
}

int EnvelopePanelManager::ReadPanel(int paramId) const
{
    return GetParameterController(paramId).GetDiscreteIndex();
}

void EnvelopePanelManager::Show(SmartComponent* component, bool shown)
{
    if (component == nullptr)
        return;
    if (shown)
        component->Show();
    else
        component->Hide();
}

void EnvelopePanelManager::ShowPanel(int panel)
{
    for (std::size_t j = 0; j < mPanels.size(); ++j)
        Show(mPanels[j].getComponent(), static_cast<int>(j) == panel);
}

void EnvelopePanelManager::UpdateViewFromModel(int paramId)
{
    const auto found = std::find(mParamIds.begin(), mParamIds.end(), paramId);
    if (found == mParamIds.end())
        return;
    const int position = static_cast<int>(found - mParamIds.begin());
    int continuing = paramId;
    if (position == 0)
    {
        const int index = GetParameterController(paramId).GetDiscreteIndex();
        // A selector beyond the envelopes names no parameter of this manager.
        if (index < 0 || index > mEnvelopeCount)
            return;
        mSelected = index - 1;
        continuing = mParamIds[static_cast<std::size_t>(index)];
    }
    else if (position > mEnvelopeCount || position != mSelected + 1)
        return;
    const int panel = ReadPanel(continuing);
    if (mPanels.size() != mPanelsNeeded)
        return;
    ShowPanel(panel);
    mShownPanel = panel;
}

void EnvelopePanelManager::onAllGUILoaded()
{
    UpdateViewFromModel(mParamIds[0]);
}

} // namespace Corvane::JuceCorvaneLib
