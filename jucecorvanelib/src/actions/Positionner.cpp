#include "jucecorvanelib/src/actions/Positionner.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/PositionnerControlled.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <cfloat>
#include <set>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{

/** One edge of a placed component: the edge itself, else the centre minus
    half the size, else where the component is now. */
float ReadEdge(XmlNode& node, const char* edge, const char* centre, float current, float size,
               DeclarativeUI::SShared& context)
{
    const auto& constants = context.GetDoubleConstants();
    if (XMLUtils::FindAttribute(edge, &node, nullptr) != nullptr)
        return static_cast<float>(XMLUtils::GetComputedAttributeOr(edge, &node, nullptr, 0.0, constants, DBL_MAX));
    if (XMLUtils::FindAttribute(centre, &node, nullptr) != nullptr)
        return static_cast<float>(XMLUtils::GetComputedAttributeOr(centre, &node, nullptr, 0.0, constants, DBL_MAX)) -
               size / 2.0f;
    return current;
}

/** A parent without size at build gives fractions 0 rather than a division by zero. */
float Fraction(float edge, int parentSize)
{
    return parentSize > 0 ? edge / static_cast<float>(parentSize) : 0.0f;
}

} // namespace

std::unique_ptr<Positionner> Positionner::Create(XmlNode& node, const std::string& title,
                                                 DeclarativeUI::SShared& context)
{
    const std::string parentName = context.GetRequiredAttribute("parent", &node, nullptr, {});
    const auto parentFound = context.components.find(parentName);
    if (parentFound == context.components.end() || parentFound->second == nullptr)
        CORVANE_THROW(title + ": Component " + parentName + " not found.");
    SmartComponent* parent = parentFound->second;
    context.GetDoubleConstants()["PW"] = static_cast<double>(parent->getWidth());
    context.GetDoubleConstants()["PH"] = static_cast<double>(parent->getHeight());

    std::vector<PositionnerLayout> layouts;
    for (XmlNode* child = node.first_node("layout"); child != nullptr; child = child->next_sibling("layout"))
    {
        PositionnerLayout layout;
        layout.name = context.GetRequiredAttribute("name", child, nullptr, {});
        if (std::any_of(layouts.begin(), layouts.end(), [&](const auto& l) { return l.name == layout.name; }))
            CORVANE_THROW("[Positionner] " + title + " - layout " + layout.name + " already found");
        std::set<std::string> seen;
        for (XmlNode* item = child->first_node("component"); item != nullptr; item = item->next_sibling("component"))
        {
            PositionnerEntry entry;
            entry.name = context.GetRequiredAttribute("name", item, nullptr, {});
            if (!seen.insert(entry.name).second)
                CORVANE_THROW("[Positionner] " + title + " - layout " + layout.name + " - component " + entry.name +
                              " already found");
            const auto found = context.components.find(entry.name);
            if (found == context.components.end() || found->second == nullptr)
                CORVANE_THROW("Component " + entry.name + " not found for Positionner " + title);
            SmartComponent& component = *found->second;
            entry.component = &component;
            const float left = ReadEdge(*item, "x", "center-x", static_cast<float>(component.getX()),
                                        static_cast<float>(component.getWidth()), context);
            const float top = ReadEdge(*item, "y", "center-y", static_cast<float>(component.getY()),
                                       static_cast<float>(component.getHeight()), context);
            entry.xFraction = Fraction(left, parent->getWidth());
            entry.yFraction = Fraction(top, parent->getHeight());
            if (const XmlAttribute* hide = XMLUtils::FindAttribute("hide", item, nullptr))
                entry.visible = !xml_tools::ReadBoolAttribute(hide, title, context.GetDoubleConstants());
            layout.entries.push_back(std::move(entry));
        }
        layouts.push_back(std::move(layout));
    }

    XmlNode* orderNode = node.first_node("layouts");
    if (orderNode == nullptr)
        CORVANE_THROW("Node (layouts) required not defined ");
    std::vector<std::string> order;
    for (XmlNode* item = orderNode->first_node("item"); item != nullptr; item = item->next_sibling("item"))
        order.push_back(context.GetRequiredAttribute("name", item, nullptr, {}));

    if (XMLUtils::FindAttribute("param", &node, nullptr) == nullptr)
        return std::make_unique<Positionner>(title, std::move(layouts), std::move(order), parent);
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    return std::make_unique<PositionnerControlled>(title, context.controllerGenerator, parameters.paramIndex,
                                                   std::move(layouts), std::move(order), parent);
}

Positionner::Positionner(const std::string& title, std::vector<PositionnerLayout> layouts,
                         std::vector<std::string> order, SmartComponent* parent)
    : ISmartComponentListener(title), mLayouts(std::move(layouts)), mOrder(std::move(order)), mParent(parent)
{
    for (const std::string& name : mOrder)
        if (std::none_of(mLayouts.begin(), mLayouts.end(), [&](const auto& l) { return l.name == name; }))
            CORVANE_THROW("[Positionner] " + title + " - layout " + name + " not found");
    if (mParent != nullptr)
        mParent->AddListener(this);
}

bool Positionner::TryRegisterSlot(const std::string& name)
{
    if (name != "UseLayout")
        return false;
    RegisterSlot<void(int)>("UseLayout", [this](int index) { UseLayout(static_cast<unsigned>(index)); });
    return true;
}

void Positionner::UseLayout(unsigned index)
{
    if (index >= mOrder.size())
        return;
    const auto layout = std::find_if(mLayouts.begin(), mLayouts.end(),
                                     [&](const auto& l) { return l.name == mOrder[index]; });
    if (layout == mLayouts.end())
        return;
    for (const PositionnerEntry& entry : layout->entries)
    {
        SmartComponent* component = entry.component.getComponent();
        if (component == nullptr)
            continue;
        component->setVisible(entry.visible);
        // The component's own parent in the tree, which may differ from the element's.
        juce::Component* parent = component->getParentComponent();
        if (parent == nullptr)
            continue;
        component->setBounds(static_cast<int>(static_cast<float>(parent->getWidth()) * entry.xFraction),
                             static_cast<int>(static_cast<float>(parent->getHeight()) * entry.yFraction),
                             component->getWidth(), component->getHeight());
    }
}

void Positionner::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mParent)
        mParent = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
