#include "jucecorvanelib/src/actions/RelativePositionner.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlAttributes.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{

SmartComponent* FindNamed(const std::string& name, const std::string& title, DeclarativeUI::SShared& context)
{
    const auto found = context.components.find(name);
    if (found == context.components.end() || found->second == nullptr)
        CORVANE_THROW("Component " + name + " not found for Positionner " + title);
    return found->second;
}

int RoundHalfUp(float value)
{
    return static_cast<int>(std::floor(value + 0.5f));
}

} // namespace

RepositionCondition RelativePositionner::GetInfo(XmlNode& node, const std::string& title,
                                                 DeclarativeUI::SShared& context)
{
    RepositionCondition condition;
    bool placing = false;
    if (XMLUtils::FindAttribute("reference_comp", &node, nullptr) != nullptr)
        condition.reference = FindNamed(context.GetRequiredAttribute("reference_comp", &node, nullptr, {}), title,
                                        context);
    if (XMLUtils::FindAttribute("if_comp", &node, nullptr) != nullptr)
        condition.condition = FindNamed(context.GetRequiredAttribute("if_comp", &node, nullptr, {}), title, context);
    if (XMLUtils::FindAttribute("direction", &node, nullptr) != nullptr)
    {
        placing = true;
        const std::string direction = context.GetRequiredAttribute("direction", &node, nullptr, {});
        if (direction == "top")
            condition.direction = RepositionCondition::kTop;
        else if (direction == "bottom")
            condition.direction = RepositionCondition::kBottom;
        else if (direction == "left")
            condition.direction = RepositionCondition::kLeft;
        else if (direction == "right")
            condition.direction = RepositionCondition::kRight;
        else
            CORVANE_THROW("Direction " + direction + " unknown for Positionner " + title);
    }
    if (const XmlAttribute* offset = XMLUtils::FindAttribute("offset", &node, nullptr))
    {
        placing = true;
        condition.offset = XMLUtils::ReadAttributeInRange<float>(*offset, -FLT_MAX, FLT_MAX);
    }
    if (const XmlAttribute* adapt = XMLUtils::FindAttribute("adapt_size", &node, nullptr))
    {
        placing = true;
        condition.adaptSize = GetXmlBoolAttribute(adapt, title);
    }
    if (const XmlAttribute* adapt = XMLUtils::FindAttribute("adapt_visibility", &node, nullptr))
    {
        placing = true;
        condition.adaptVisibility = GetXmlBoolAttribute(adapt, title);
    }
    if (placing && condition.reference == nullptr)
        CORVANE_THROW("reference_comp is mandatory for repositionner " + title);
    return condition;
}

std::unique_ptr<RelativePositionner> RelativePositionner::Create(XmlNode& node, const std::string& title,
                                                                 DeclarativeUI::SShared& context)
{
    SmartComponent* component = FindNamed(context.GetRequiredAttribute("comp", &node, nullptr, {}), title, context);
    std::vector<RepositionCondition> conditions;
    if (node.first_node("condition") == nullptr)
        conditions.push_back(GetInfo(node, title, context));
    for (XmlNode* child = node.first_node("condition"); child != nullptr; child = child->next_sibling("condition"))
        conditions.push_back(GetInfo(*child, title, context));
    return std::make_unique<RelativePositionner>(title, component, std::move(conditions));
}

RelativePositionner::RelativePositionner(const std::string& title, SmartComponent* component,
                                         std::vector<RepositionCondition> conditions)
    : ISmartComponentListener(title), mComponent(component), mConditions(std::move(conditions))
{
    RegisterSlot<void()>("reposition", [this] { Reposition(); });
    for (const RepositionCondition& condition : mConditions)
    {
        if (condition.reference != nullptr)
            condition.reference->AddListener(this);
        if (condition.condition != nullptr)
            condition.condition->AddListener(this);
    }
}

void RelativePositionner::Reposition()
{
    if (mApplying)
        return;
    mApplying = true;
    for (const RepositionCondition& condition : mConditions)
        if (Apply(condition))
            break;
    mApplying = false;
}

bool RelativePositionner::Apply(const RepositionCondition& condition)
{
    if (mInvalid || mComponent == nullptr)
        return false;
    if (condition.condition != nullptr && !condition.condition->GetRequestedVisible())
        return false;
    // A rule without reference has nothing to copy or place against: it
    // wins and changes nothing.
    const SmartComponent* reference = condition.reference;
    if (reference == nullptr)
        return true;
    if (condition.adaptVisibility)
        mComponent->setVisible(reference->GetRequestedVisible());
    if (mInvalid || !mComponent->GetRequestedVisible())
        return true;
    juce::Rectangle<int> bounds = mComponent->getBounds();
    const int w = bounds.getWidth();
    const int h = bounds.getHeight();
    switch (condition.direction)
    {
    case RepositionCondition::kTop:
    case RepositionCondition::kBottom:
        if (condition.adaptSize)
        {
            bounds.setX(reference->getX());
            bounds.setWidth(reference->getWidth());
        }
        bounds.setY(condition.direction == RepositionCondition::kTop
                        ? reference->getY() - h + RoundHalfUp(static_cast<float>(h) * condition.offset)
                        : reference->getBottom() + RoundHalfUp(static_cast<float>(h) * condition.offset));
        bounds.setHeight(h);
        break;
    default:
        if (condition.adaptSize)
        {
            bounds.setY(reference->getY());
            bounds.setHeight(reference->getHeight());
        }
        bounds.setX(condition.direction == RepositionCondition::kLeft
                        ? reference->getX() - w + RoundHalfUp(static_cast<float>(w) * condition.offset)
                        : reference->getRight() + RoundHalfUp(static_cast<float>(w) * condition.offset));
        bounds.setWidth(w);
        break;
    }
    mComponent->setBounds(bounds);
    return true;
}

void RelativePositionner::onSmartComponentDeleted(SmartComponent*)
{
    mConditions.clear();
    mInvalid = true;
}

} // namespace Corvane::JuceCorvaneLib
