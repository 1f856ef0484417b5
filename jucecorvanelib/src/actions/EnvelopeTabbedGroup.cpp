#include "jucecorvanelib/src/actions/EnvelopeTabbedGroup.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/ActionParameters.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlAttributes.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

std::unique_ptr<EnvelopeTabbedGroup> EnvelopeTabbedGroup::Create(XmlNode& node, const std::string& title,
                                                                 DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    const std::vector<int> ids = ActionParamList(parameters);
    bool synced = true;
    if (const XmlAttribute* attribute =
            XMLUtils::FindAttribute("synced-param", &node, context.GetStyledNode(&node)))
        synced = GetXmlBoolAttribute(attribute, XMLUtils::NameOf(node));
    CheckParamCount(ids.size(), synced);
    std::vector<SmartComponent*> envelopes;
    for (XmlNode* child = node.first_node("envelope"); child != nullptr; child = child->next_sibling("envelope"))
    {
        const std::string name = context.GetRequiredAttribute("component", child, nullptr, {});
        SmartComponent* found =
            context.rootComponent != nullptr ? context.rootComponent->FindChildRecursive(name, true) : nullptr;
        if (found == nullptr)
            CORVANE_THROW("[EnvTabbedGroup] Component " + name + " does not exist.");
        if (envelopes.size() < kMaxEnvelopes)
            envelopes.push_back(found);
    }
    return std::make_unique<EnvelopeTabbedGroup>(title, context.controllerGenerator, ids, synced,
                                                 std::move(envelopes));
}

void EnvelopeTabbedGroup::CheckParamCount(std::size_t count, bool syncedParam)
{
    const std::size_t expected = syncedParam ? 2 : 1;
    if (count != expected)
        CORVANE_THROW("[Envelope tabbed group] Wrong number of parameters, expected : " + std::to_string(expected) +
                      ", actual : " + std::to_string(count));
}

EnvelopeTabbedGroup::EnvelopeTabbedGroup(const std::string& title,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         const std::vector<int>& paramIds, bool syncedParam,
                                         std::vector<SmartComponent*> envelopes)
    : IViewControlled(generator, paramIds, nullptr), ISmartComponentListener(title), mParamIds(paramIds),
      mSyncedParam(syncedParam)
{
    CheckParamCount(paramIds.size(), syncedParam);
    for (SmartComponent* envelope : envelopes)
        mEnvelopes.emplace_back(envelope);
}

void EnvelopeTabbedGroup::Show(std::size_t envelope, bool shown)
{
    if (envelope >= mEnvelopes.size() || mEnvelopes[envelope] == nullptr)
        return;
    if (shown)
        mEnvelopes[envelope]->Show();
    else
        mEnvelopes[envelope]->Hide();
}

void EnvelopeTabbedGroup::ShowSyncedPair()
{
    Show(2, !mSyncedOn);
    Show(3, mSyncedOn);
}

void EnvelopeTabbedGroup::UpdateViewFromModel(int paramId)
{
    if (paramId == mParamIds[0])
    {
        const int type = GetParameterController(paramId).GetDiscreteIndex();
        if (mSyncedParam && type == 2)
        {
            Show(0, false);
            Show(1, false);
            ShowSyncedPair();
            mMode = mSyncedOn ? 3 : 2;
            return;
        }
        if (mSyncedParam && type > 2)
            return;
        const std::size_t required = mSyncedParam ? 4 : 3;
        for (std::size_t i = 0; i < required; ++i)
            Show(i, static_cast<int>(i) == type);
        mMode = type;
        return;
    }
    if (mSyncedParam && paramId == mParamIds[1])
    {
        mSyncedOn = GetParameterController(paramId).GetValue() >= 0.5f;
        if (mMode >= 2)
            ShowSyncedPair();
    }
}

void EnvelopeTabbedGroup::onAllGUILoaded()
{
    if (mSyncedParam)
        UpdateViewFromModel(mParamIds[1]);
    UpdateViewFromModel(mParamIds[0]);
}

} // namespace Corvane::JuceCorvaneLib
