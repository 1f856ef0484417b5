#pragma once

#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeNode.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The rewriting rules a browser declares as attributes, applied to its data
    tree right after the tree is built. Three of them and the random
    restriction are read from list files in the resources folder. */
class MCBTreeRules
{
public:
    /** "dummy-item": a "/"-separated path that always exists. */
    std::string defaultPath;
    /** "merge-similar-node-delimiter". */
    std::string groupDelimiter;
    /** "reorder-file": lines "name;source;destination". */
    std::string relocationFile;
    /** "reorder-unlisted-content": the top-level names that stay. */
    std::string unlistedFile;
    /** "unlisted-content-category": where the other top-level nodes go. */
    std::string unlistedCategory;
    /** "regroup-and-rename-file": lines "source;destination;prefix". */
    std::string regroupFile;
    /** "random-restriction-file": lines of top-level names. */
    std::string randomRestrictionFile;
    /** Relocations to "##LEGACY" are skipped while set. */
    bool hideLegacy = false;
    /** The folder list files are read from. */
    std::string resourcesFolder;

    /** The five rules in order, each only when its attribute is set. */
    void Apply(MCBTreeNode& root) const;

    void EnsureDefaultPath(MCBTreeNode& root) const;
    void GroupLeaves(MCBTreeNode& root) const;
    MCBTreeNode::RuleGroups ReadRelocationRules() const;
    MCBTreeNode::RuleGroups ReadUnlistedRules(const MCBTreeNode& root) const;
    MCBTreeNode::RuleGroups ReadRegroupRules() const;
    /** The top-level nodes that bound a random choice made while `selected`
        is chosen; empty when the whole tree is the candidate. */
    std::vector<MCBTreeNode*> ReadRandomCandidates(MCBTreeNode& root, const MCBTreeNode* selected) const;

    /** The list file's path: the resources folder, then the value. */
    std::string ListFilePath(const std::string& value) const;
    /** Calls the handler with every line of the file; a file that cannot be
        opened is logged and gives none. */
    static void ReadLines(const std::string& path, const std::function<void(const std::string&)>& handler);
};

} // namespace Corvane::JuceCorvaneLib
