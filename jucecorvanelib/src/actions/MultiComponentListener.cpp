/*
 * Reports which of several listed components is the first visible one. Creation expands the node's
 * copies and adds their components in order, registering for each one's notifications. A
 * visibility change triggers a fresh scan of the whole list and at most one signal, so no earlier
 * result is kept.
 */
#include "jucecorvanelib/src/actions/MultiComponentListener.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/AliasMap.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

std::unique_ptr<MultiComponentListener> MultiComponentListener::Create(XmlNode& node, const std::string& title,
                                                                       DeclarativeUI::SShared& context)
{
    auto listener = std::make_unique<MultiComponentListener>(title);
    for (const AliasMap& copy : ReplaceNodeGetListOfAliasMap(node, context))
    {
        // Must come before the children are read, because their "title" attributes are resolved
        // through the context's constants, which differ from copy to copy.
        copy.ApplyToStringConstants(context);
        for (XmlNode* child = XMLUtils::FirstChildElement(*copy.node); child != nullptr;
             child = XMLUtils::NextSiblingElement(*child))
        {
            const std::string_view tag = XMLUtils::NameOf(*child);
            // These tags may stand among the components without being listed; any other unknown
            // tag throws.
            if (tag == "replace" || tag == "group")
                continue;
            if (tag != "smartcomponent")
                CORVANE_THROW("[MultiComponentListener] Unknown node " + std::string(tag));
            const std::string name = context.GetRequiredAttribute("title", child, nullptr, {});
            const auto found = context.components.find(name);
            if (found == context.components.end() || found->second == nullptr)
                CORVANE_THROW("The component " + name + " has not been found.");
            listener->AddComponent(found->second);
        }
    }
    return listener;
}

MultiComponentListener::MultiComponentListener(const std::string& title) : ISmartComponentListener(title)
{
    RegisterSignal("sendfirstvisible", &mSendFirstVisible);
}

// The component must not be null, as it is used at once. Its place in the list is the number later
// sent.
void MultiComponentListener::AddComponent(SmartComponent* component)
{
    mComponents.push_back(component);
    component->AddListener(this);
}

// The arguments are ignored, since a change in one component can alter which is first. With flags
// off, on, on it sends 1, and sends it again if a later change leaves that result the same.
void MultiComponentListener::onSmartComponentShowingChanged(SmartComponent*, bool)
{
    for (std::size_t i = 0; i < mComponents.size(); ++i)
        if (mComponents[i]->isVisible())
        {
            mSendFirstVisible(static_cast<int>(i));
            return;
        }
}

// The list holds raw pointers, so none may outlive its component. Removing just one would also
// shift the positions that receivers rely on; with the list empty, nothing more is sent.
void MultiComponentListener::onSmartComponentDeleted(SmartComponent*)
{
    mComponents.clear();
}

} // namespace Corvane::JuceCorvaneLib
