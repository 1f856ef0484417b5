#pragma once

#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeNode.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::MCBFixtures
{

/** A node spec for building small trees in one expression. */
struct NodeSpec
{
    std::string name;
    bool leaf = true;
    std::vector<NodeSpec> children;
};

inline NodeSpec L(std::string name)
{
    return {std::move(name), true, {}};
}

inline NodeSpec F(std::string name, std::initializer_list<NodeSpec> children = {})
{
    return {std::move(name), false, children};
}

inline void AddSpecs(MCBTreeNode& parent, const std::vector<NodeSpec>& specs)
{
    for (const NodeSpec& spec : specs)
    {
        MCBTreeNode* child = parent.AddChild(std::make_unique<MCBTreeNode>(spec.name, spec.leaf));
        AddSpecs(*child, spec.children);
    }
}

/** A root of depth -1 holding the given top-level nodes. */
inline std::unique_ptr<MCBTreeNode> MakeTree(std::initializer_list<NodeSpec> top)
{
    auto root = std::make_unique<MCBTreeNode>("", false);
    root->SetDepth(-1);
    AddSpecs(*root, top);
    return root;
}

/** "a, b{c, d}" in list order; a folder always shows its braces. */
inline std::string Describe(const MCBTreeNode& node)
{
    std::string text;
    for (const auto& child : node.GetChildren())
    {
        if (!child)
            continue;
        if (!text.empty())
            text += ", ";
        text += std::string(child->GetName());
        if (!child->IsLeaf())
            text += "{" + Describe(*child) + "}";
    }
    return text;
}

} // namespace Corvane::JuceCorvaneLib::MCBFixtures
