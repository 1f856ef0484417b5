/*
 * Answers a request for the furthest last-point position among several envelope editors. The slot
 * and the signal form a question and answer pair: calling the slot computes the maximum over the
 * registered owners and emits it before returning. Nothing is cached, so each answer reflects the
 * editors' state at that moment.
 */
#include "jucecorvanelib/src/actions/MultiEnvAutoZoom.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<MultiEnvAutoZoom> MultiEnvAutoZoom::Create(XmlNode& node, const std::string& title,
                                                           DeclarativeUI::SShared& context)
{
    auto zoom = std::make_unique<MultiEnvAutoZoom>(title);
    for (XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string tag(XMLUtils::NameOf(*child));
        const XmlAttribute* name = XMLUtils::FindAttribute("name", child, nullptr);
        // Stricter than a plain tag filter: any child other than a named "comp" ends creation with
        // an exception.
        if (tag != "comp" || name == nullptr)
            CORVANE_THROW("[MultiEnvAutoZoom] Unknown node " + tag + ", or missing name attribute");
        const std::string componentName(XMLUtils::ValueOf(*name));
        const auto found = context.components.find(componentName);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW("The component " + componentName + " has not been found.");
        // The component map knows only the base type, so the cast proves that the component can
        // give a reference ratio.
        auto* owner = dynamic_cast<DraggablePoint::Owner*>(found->second);
        if (owner == nullptr)
            CORVANE_THROW("[MultiEnvAutoZoom] Node " + tag + " is not a DraggablePoint::Owner");
        zoom->AddOwner(owner);
    }
    return zoom;
}

MultiEnvAutoZoom::MultiEnvAutoZoom(const std::string& title) : ISmartComponentListener(title)
{
    RegisterSignal("SendLastPtPosition", &mSendLastPtPosition);
    // The emission is synchronous, so whoever asks should be connected to the signal before
    // calling the slot.
    RegisterSlot<void()>("LastPtPositionAsked", [this] { mSendLastPtPosition(GetLastPointPosition()); });
}

void MultiEnvAutoZoom::AddOwner(DraggablePoint::Owner* owner)
{
    // Only owners that are components count: those are the editors.
    mOwners.emplace_back(dynamic_cast<DeclarativeUI::SmartComponent*>(owner));
}

// Takes the largest ratio: 0.4 and 0.75 give 0.75. Starting from 0.0 makes that the answer for an
// empty list and the floor for negative ratios.
double MultiEnvAutoZoom::GetLastPointPosition() const
{
    double last = 0.0;
    for (const auto& component : mOwners)
        if (const auto* owner = dynamic_cast<const DraggablePoint::Owner*>(component.getComponent()))
            last = std::max(last, static_cast<double>(owner->GetReferenceRatio()));
    return last;
}

} // namespace Corvane::JuceCorvaneLib
