/*
 * Assigns nodes to groups through their discrete parameters and keeps the outlines and the
 * listeners of the signals in step. Create resolves each node's parameter and components, and the
 * constructor subscribes to those components and publishes the slots. A group change arrives
 * either as a model update, which restyles the node and recounts, or as a click, which writes the
 * parameter. The parameters hold the groups; the per-group counts serve only to tell which groups
 * are empty.
 */
#include "jucecorvanelib/src/actions/GroupDispatcher.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

std::unique_ptr<GroupDispatcher> GroupDispatcher::Create(XmlNode& node, const std::string& title,
                                                         DeclarativeUI::SShared& context)
{
    std::vector<GroupNode> nodes;
    std::vector<int> ids;
    // The components are looked up by name in the context, so they must have been built before
    // this element is read. An error throws before the dispatcher exists, so no listener has been
    // attached by then.
    for (XmlNode* child = node.first_node("node"); child != nullptr; child = child->next_sibling("node"))
    {
        const XmlAttribute* nameAttribute = XMLUtils::FindAttribute("name", child, nullptr);
        const std::string name =
            nameAttribute != nullptr ? context.ExpandConstants(XMLUtils::ValueOf(*nameAttribute)) : std::string();
        const std::string missing = "[Group Dispatcher] " + title + " : The node " + name + " does not have a parameter ";
        if (XMLUtils::FindAttribute("param", child, nullptr) == nullptr)
            CORVANE_THROW(missing);
        const DeclarativeUI::ParametersAttributes parameters(*child, title, context, "param");
        if (parameters.paramIndex == -1)
            CORVANE_THROW(missing);
        GroupNode group;
        group.paramId = parameters.paramIndex;
        for (XmlNode* item = child->first_node("component"); item != nullptr; item = item->next_sibling("component"))
        {
            const std::string componentName = context.GetRequiredAttribute("name", item, nullptr, {});
            const auto found = context.components.find(componentName);
            if (found == context.components.end() || found->second == nullptr)
                CORVANE_THROW("[Group Dispatcher] " + title + " : Child component " + componentName + " of node " +
                              name + " does not exist.");
            group.components.emplace_back(found->second);
        }
        // The ids go to the base class while the nodes go to the dispatcher; both lists are filled
        // together, one entry for each node.
        ids.push_back(group.paramId);
        nodes.push_back(std::move(group));
    }
    return std::make_unique<GroupDispatcher>(title, context.controllerGenerator, ids, std::move(nodes));
}

GroupDispatcher::GroupDispatcher(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& paramIds, std::vector<GroupNode> nodes)
    : ISmartComponentListener(title), IViewControlled(generator, paramIds, nullptr), mNodes(std::move(nodes))
{
    for (GroupNode& node : mNodes)
        for (auto& component : node.components)
            if (component != nullptr)
                component->AddListener(this);
    RegisterSignal("GroupChanged", &mGroupChanged);
    RegisterSignal("SelectGroup", &mSelectGroup);
    RegisterSignal("GroupIsNonEmpty", &mGroupIsNonEmpty);
    RegisterSignal("GroupIsEmpty", &mGroupIsEmpty);
    RegisterSlot<void(int)>("CurrentGroupNumberChanged", [this](int group) {
        mCurrentGroup = group;
        RefreshAll();
    });
    RegisterSlot<void()>("ClearGroup", [this] { ClearGroup(mCurrentGroup); });
    RegisterSlot<void(int)>("ClearGroupInt", [this](int group) { ClearGroup(group); });
    RegisterSlot<void(int)>("EditModeChanged", [this](int on) {
        mEditMode = on != 0;
        if (!mEditMode)
            RefreshAll();
    });
    RegisterSlot<void(int)>("RefreshGroup", [this](int node) {
        // A node number outside the list is ignored. The sign is tested before the cast, which
        // would turn a negative number into a huge one.
        if (node >= 0 && static_cast<std::size_t>(node) < mNodes.size())
            mGroupChanged(node, GetGroup(static_cast<std::size_t>(node)));
    });
    RegisterSlot<void()>("RefreshEmptyness", [this] { Recount(); });
}

int GroupDispatcher::GetGroup(std::size_t node) const
{
    const int group = GetParameterController(mNodes[node].paramId).GetDiscreteIndex();
    // An index of 7 reads as 0, so the result can index mCounts and kColours without a further
    // check.
    return group >= 0 && group < kGroups ? group : 0;
}

void GroupDispatcher::WriteGroup(std::size_t node, int group)
{
    SetParamDiscreteIndex(mNodes[node].paramId, group, true);
}

void GroupDispatcher::SetLook(SmartComponent& component, int group)
{
    // Group 0 has no fixed colour: UngroupedColour picks it by edit mode, so the look of an
    // ungrouped node depends on mEditMode at the time of the call.
    component.SetBorderColour(group != 0 ? juce::Colour(kColours[static_cast<std::size_t>(group)]) : UngroupedColour());
    component.GetBorder().SetDashLength(group != 0 ? kGroupedDash : kUngroupedDash);
    component.repaint();
}

void GroupDispatcher::UpdateViewFromModel(int paramId)
{
    for (std::size_t i = 0; i < mNodes.size(); ++i)
    {
        // Ids that belong to no node fall through without effect; the search ends at the first
        // node that has the id.
        if (mNodes[i].paramId != paramId)
            continue;
        const int group = GetGroup(i);
        for (auto& component : mNodes[i].components)
            if (component != nullptr)
                SetLook(*component, group);
        mGroupChanged(static_cast<int>(i), group);
        Recount();
        return;
    }
}

void GroupDispatcher::Recount()
{
    for (int g = 1; g < kGroups; ++g)
        mCounts[static_cast<std::size_t>(g)] = 0;
    for (std::size_t i = 0; i < mNodes.size(); ++i)
        ++mCounts[static_cast<std::size_t>(GetGroup(i))];
    // Reports each of the groups 1 to 4 on every call, changed or not, so a listener gets the full
    // state. Nodes in groups 1, 1 and 3 give non-empty for 1 and 3, and empty for 2 and 4.
    for (int g = 1; g < kGroups; ++g)
    {
        if (mCounts[static_cast<std::size_t>(g)] != 0)
            mGroupIsNonEmpty(g);
        else
            mGroupIsEmpty(g);
    }
}

void GroupDispatcher::onSmartComponentClicked(SmartComponent* clicked, const juce::MouseEvent&)
{
    if (clicked == nullptr)
        return;
    const juce::String name = clicked->getName();
    for (std::size_t i = 0; i < mNodes.size(); ++i)
    {
        // Matches by component name and not by pointer, so a clicked component stands for the
        // first node holding one of the same name.
        const bool holds = std::any_of(mNodes[i].components.begin(), mNodes[i].components.end(), [&](const auto& c) {
            return c != nullptr && c->getName() == name;
        });
        if (!holds)
            continue;
        // Read before the write, which replaces it. With current group 2, a node in group 1 moves
        // to 2, and a node already in 2 goes back to 0.
        const int old = GetGroup(i);
        WriteGroup(i, old != mCurrentGroup ? mCurrentGroup : 0);
        // Read back so that what follows uses the group the parameter really holds, not the one
        // requested.
        const int now = GetGroup(i);
        if (mCounts[static_cast<std::size_t>(now)] == 0)
            mGroupIsNonEmpty(now);
        ++mCounts[static_cast<std::size_t>(now)];
        // The first test stops the decrement for a node that was in no group, so GroupIsEmpty is
        // not sent for 0 here.
        if (old >= 1 && --mCounts[static_cast<std::size_t>(old)] == 0)
            mGroupIsEmpty(old);
        return;
    }
}

void GroupDispatcher::RefreshAll()
{
    for (std::size_t i = 0; i < mNodes.size(); ++i)
    {
        const int group = GetGroup(i);
        for (auto& component : mNodes[i].components)
        {
            if (component == nullptr)
                continue;
            component->setEnabled(mEditMode);
            // In edit mode the component takes the clicks itself and its children get none, so the
            // click reaches this listener. Outside edit mode it is the other way round.
            component->setInterceptsMouseClicks(mEditMode, !mEditMode);
            component->GetBorder().SetDashLength(kGroupedDash);
            // Only ungrouped nodes are recoloured, since their colour depends on edit mode; a
            // grouped one keeps the border colour it has, which SetLook assigns.
            if (group == 0)
            {
                component->SetBorderColour(UngroupedColour());
                component->GetBorder().SetDashLength(kUngroupedDash);
            }
            component->repaint();
        }
    }
}

void GroupDispatcher::ClearGroup(int group)
{
    // Compares the raw index, so clearing group 0 does not touch a node whose index lies outside
    // the groups.
    for (std::size_t i = 0; i < mNodes.size(); ++i)
        if (GetParameterController(mNodes[i].paramId).GetDiscreteIndex() == group)
            WriteGroup(i, 0);
    // The group comes from a slot and may be any integer; the test protects the array, while the
    // signals below go out regardless.
    if (group >= 0 && group < kGroups)
        mCounts[static_cast<std::size_t>(group)] = 0;
    mGroupIsEmpty(group);
    // Only asks for group 0: mCurrentGroup changes when "CurrentGroupNumberChanged" is called.
    mSelectGroup(0);
}

} // namespace Corvane::JuceCorvaneLib
