/*
 * Turns the rule attributes into edits of the data tree and finds the top-level nodes a random
 * choice may draw from. Apply drives the edits: each step works on the tree the previous one left,
 * so their order shapes the result. The rule readers share one path: ListFilePath builds the file
 * name, ReadLines hands over the lines, and a lambda collects what MCBTreeNode then carries out.
 * Nothing is kept between calls, so list files are read again each time.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeRules.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unordered_set>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// Groups keep the order in which their sources first appear, and rules keep line order within a
// group. The returned reference lasts only until the next push_back on groups, so callers use it
// at once.
MCBTreeNode::RuleGroup& GroupOf(MCBTreeNode::RuleGroups& groups, const std::string& source)
{
    auto found = std::find_if(groups.begin(), groups.end(),
                              [&source](const MCBTreeNode::RuleGroup& group) { return group.source == source; });
    if (found != groups.end())
        return *found;
    groups.push_back({source, {}});
    return groups.back();
}

void LogIllFormed(const std::string& path, const std::string& line)
{
    CLOG("gui", CLog::kWarning, "File ", path, " has an ill-formed line: ", line);
}

} // namespace

void MCBTreeRules::Apply(MCBTreeNode& root) const
{
    if (!defaultPath.empty())
        EnsureDefaultPath(root);
    if (!groupDelimiter.empty())
        GroupLeaves(root);
    if (!relocationFile.empty())
        MCBTreeNode::ApplyRelocations(&root, ReadRelocationRules());
    // Read only now because the rules are made from the root's current children, that is, the top
    // level as the relocations left it.
    if (!unlistedFile.empty())
        MCBTreeNode::ApplyRelocations(&root, ReadUnlistedRules(root));
    if (!regroupFile.empty())
        root.RegroupByPrefix(ReadRegroupRules());
}

void MCBTreeRules::EnsureDefaultPath(MCBTreeNode& root) const
{
    const std::vector<std::string> parts = stlutils::Split(defaultPath, "/");
    MCBTreeNode* node = &root;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        MCBTreeNode* child = node->GetChildByName(parts[i]);
        if (child == nullptr)
        {
            // For "A/B/C", missing A and B become folders and C, the last part, a leaf. A part
            // that already exists is reused as it is.
            auto made = std::make_unique<MCBTreeNode>(parts[i], std::string(), i + 1 == parts.size());
            made->SetDepth(node->GetDepth() + 1);
            child = node->AddChild(std::move(made));
        }
        node = child;
    }
    if (node != &root)
        node->isDefault = true;
}

void MCBTreeRules::GroupLeaves(MCBTreeNode& root) const
{
    // The root's own leaves come first. The loop below reads the child count anew on each pass, so
    // children appended meanwhile are covered too.
    MCBTreeNode::GroupLeavesBySeparator(groupDelimiter, &root);
    // Group nodes made on the way are visited and grouped again.
    for (std::size_t i = 0; i < root.GetChildCount(); ++i)
        if (MCBTreeNode* child = root.GetChildren()[i].get())
            child->ForEach([this](MCBTreeNode* node) { MCBTreeNode::GroupLeavesBySeparator(groupDelimiter, node); });
}

MCBTreeNode::RuleGroups MCBTreeRules::ReadRelocationRules() const
{
    MCBTreeNode::RuleGroups groups;
    const std::string path = ListFilePath(relocationFile);
    ReadLines(path, [&](const std::string& line) {
        const std::vector<std::string> parts = stlutils::Split(line, ";");
        if (parts.size() < 3)
        {
            LogIllFormed(path, line);
            return;
        }
        if (hideLegacy && parts[2] == MCBTreeNode::kLegacyDestination)
            return;
        // "Pad;Keys;Soft" adds the rule (Pad, Soft) to the group of source Keys; fields after the
        // third are ignored.
        GroupOf(groups, parts[1]).rules.emplace_back(parts[0], parts[2]);
    });
    return groups;
}

MCBTreeNode::RuleGroups MCBTreeRules::ReadUnlistedRules(const MCBTreeNode& root) const
{
    std::unordered_set<std::string> listed;
    ReadLines(ListFilePath(unlistedFile), [&listed](const std::string& line) { listed.insert(line); });
    MCBTreeNode::RuleGroup group{std::string(), {}};
    for (const auto& child : root.GetChildren())
        if (child && listed.count(std::string(child->GetName())) == 0)
            group.rules.emplace_back(std::string(child->GetName()), unlistedCategory);
    return {group};
}

MCBTreeNode::RuleGroups MCBTreeRules::ReadRegroupRules() const
{
    MCBTreeNode::RuleGroups groups;
    const std::string path = ListFilePath(regroupFile);
    ReadLines(path, [&](const std::string& line) {
        const std::vector<std::string> parts = stlutils::Split(line, ";");
        if (parts.size() != 3)
        {
            LogIllFormed(path, line);
            return;
        }
        // Here the source is the first field: "Keys;Soft;Pad" adds (Soft, Pad) to the group of
        // Keys.
        GroupOf(groups, parts[0]).rules.emplace_back(parts[1], parts[2]);
    });
    return groups;
}

std::vector<MCBTreeNode*> MCBTreeRules::ReadRandomCandidates(MCBTreeNode& root, const MCBTreeNode* selected) const
{
    std::vector<MCBTreeNode*> candidates;
    if (randomRestrictionFile.empty() || selected == nullptr || selected->GetParent() == nullptr)
        return candidates;
    const std::string topName(const_cast<MCBTreeNode*>(selected)->GetTopLevelAncestor()->GetName());
    ReadLines(ListFilePath(randomRestrictionFile), [&](const std::string& line) {
        const std::vector<std::string> parts = stlutils::Split(line, ";");
        // With the line "Bass;Lead" and a selection under Bass, both top-level nodes become
        // candidates; names the root lacks are skipped. A node named on two matching lines is
        // added twice.
        if (std::find(parts.begin(), parts.end(), topName) == parts.end())
            return;
        for (const std::string& part : parts)
            if (MCBTreeNode* top = root.GetChildByName(part))
                candidates.push_back(top);
    });
    return candidates;
}

std::string MCBTreeRules::ListFilePath(const std::string& value) const
{
    return (std::filesystem::u8path(resourcesFolder) / std::filesystem::u8path(value)).u8string();
}

void MCBTreeRules::ReadLines(const std::string& path, const std::function<void(const std::string&)>& handler)
{
    std::ifstream file(std::filesystem::u8path(path));
    if (!file)
    {
        CLOG("gui", CLog::kWarning, "Unable to open file: ", path);
        return;
    }
    std::string line;
    while (std::getline(file, line))
    {
        // A list with CRLF endings can leave a carriage return here, which would stay in the last
        // field and defeat comparisons such as the one with kLegacyDestination.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        handler(line);
    }
}

} // namespace Corvane::JuceCorvaneLib
