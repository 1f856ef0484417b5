/*
 * Builds and searches the category tree for keyboard controllers. Parents own their children
 * through unique pointers and hand out raw ones, and each child points back to its parent.
 * AddChild does all the insertions: FindOrAddChild calls it only when no child matches, and
 * AddItemsChild after marking this node as a list of items.
 */
#include "jucecorvanelib/src/PresetBrowser/NavigationNode.h"

namespace Corvane::JuceCorvaneLib
{

void NavigationNode::ClearChildren()
{
    // Destroys the whole subtree, so pointers returned earlier by AddChild dangle. mode and
    // selectedIndex keep their values.
    children.clear();
    hasItems = false;
}

NavigationNode* NavigationNode::AddChild(const std::string& childName, std::int32_t childKind,
                                         SmartFilledController* controller, INavigationComponent* childComponent)
{
    auto child = std::make_unique<NavigationNode>();
    child->name = childName;
    child->kind = childKind;
    child->filterController = controller;
    child->component = childComponent;
    child->parent = this;
    children.push_back(std::move(child));
    // Stays valid while the vector grows, since only the unique pointers move.
    return children.back().get();
}

NavigationNode* NavigationNode::FindOrAddChild(const std::string& childName, std::int32_t childKind)
{
    // Name and kind must both match: the same name under another kind gets its own child.
    for (const auto& child : children)
        if (child->kind == childKind && child->name == childName)
            return child.get();
    return AddChild(childName, childKind, nullptr, nullptr);
}

NavigationNode* NavigationNode::AddItemsChild(std::int32_t childKind, std::int32_t itemMode,
                                              SmartFilledController* controller, INavigationComponent* childComponent)
{
    hasItems = true;
    mode = itemMode;
    return AddChild(std::string(), childKind, controller, childComponent);
}

NavigationNode* NavigationNode::ChildAt(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        return nullptr;
    return children[static_cast<std::size_t>(index)].get();
}

std::int32_t NavigationNode::IndexOf(const NavigationNode* child) const
{
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child)
            return static_cast<std::int32_t>(i);
    return -1;
}

void NavigationNode::ForgetComponents()
{
    component = nullptr;
    for (auto& child : children)
        child->ForgetComponents();
}

} // namespace Corvane::JuceCorvaneLib
