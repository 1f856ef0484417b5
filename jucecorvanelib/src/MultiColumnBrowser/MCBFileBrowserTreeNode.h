#pragma once

#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeNode.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** An entry of the file browser: a file or a folder on disk. */
class MCBFileBrowserTreeNode : public MCBTreeNode
{
public:
    MCBFileBrowserTreeNode(std::string name, const std::string& pathText, bool isLeaf);
    ~MCBFileBrowserTreeNode() override;

    /** The file name without folder and extension. */
    std::string_view GetDisplayName() const override { return mDisplayName; }
    /** The paths from the nearest node with an absolute path down, joined
        with "/"; with excludeSelf, the folder that holds this node. */
    std::string GetFullPath(bool excludeSelf = false) const override;

    /** A top-level folder from the user's folder list. */
    bool isUserRoot = false;

private:
    std::string mDisplayName;
};

} // namespace Corvane::JuceCorvaneLib
