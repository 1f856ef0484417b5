/*
 * Derives a display name from a file node's name once, in the constructor, and rebuilds its disk
 * path on demand from the paths of its ancestors.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowserTreeNode.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

MCBFileBrowserTreeNode::MCBFileBrowserTreeNode(std::string name, const std::string& pathText, bool isLeaf)
    : MCBTreeNode(std::move(name), pathText, isLeaf)
{
    mDisplayName = std::filesystem::u8path(std::string(GetName())).stem().u8string();
}

MCBFileBrowserTreeNode::~MCBFileBrowserTreeNode() = default;

std::string MCBFileBrowserTreeNode::GetFullPath(bool excludeSelf) const
{
    // Filled from the node upwards, so the join below runs it backwards. The root adds nothing: a
    // top-level node with excludeSelf gives an empty string.
    std::vector<const MCBTreeNode*> chain;
    for (const MCBTreeNode* node = excludeSelf ? GetParent() : this; node != nullptr && node->GetParent() != nullptr;
         node = node->GetParent())
    {
        chain.push_back(node);
        if (node->hasAbsolutePath)
            break;
    }
    std::filesystem::path full;
    for (auto node = chain.rbegin(); node != chain.rend(); ++node)
        full /= (*node)->path;
    return full.u8string();
}

} // namespace Corvane::JuceCorvaneLib
