/*
 * Keeps a tree in which each node owns its children and knows its parent, its index there and its
 * depth, and offers search, stepping and regrouping over it. AddChild sets all three; Detach
 * clears the first two and leaves an empty slot, which RemoveEmptyChildren later closes. Names are
 * indexed on demand: AddChild just appends, and IndexPendingNames must run before a child is taken
 * out, moved or renamed, because mIndexedCount takes the front slots as already entered.
 * ApplyRelocations and RegroupByPrefix move nodes through RelocateChild.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/MCBTreeNode.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <map>

namespace Corvane::JuceCorvaneLib
{

// Both path and mName come from name, so path must be declared before mName, or it would read a
// string already moved from.
MCBTreeNode::MCBTreeNode(std::string name, bool isLeaf)
    : path(std::filesystem::u8path(name)), mName(std::move(name)), mIsLeaf(isLeaf)
{
}

MCBTreeNode::MCBTreeNode(std::string name, const std::string& pathText, bool isLeaf)
    : path(std::filesystem::u8path(pathText)), mName(std::move(name)), mIsLeaf(isLeaf)
{
}

MCBTreeNode::~MCBTreeNode() = default;

std::string MCBTreeNode::GetFullPath(bool) const
{
    std::string own = path.u8string();
    return mParent != nullptr ? mParent->GetFullPath(false) + own : own;
}

MCBTreeNode* MCBTreeNode::GetChild(std::uint64_t index) const
{
    // Indexes follow the list order except while slots are empty.
    if (index < mChildren.size() && mChildren[index] && mChildren[index]->mIndexInParent == index)
        return mChildren[index].get();
    // Needed after RemoveChildAt has hit an emptied slot: the later indexes drop by one while
    // their slots stay where they are.
    for (const auto& child : mChildren)
        if (child && child->mIndexInParent == index)
            return child.get();
    return nullptr;
}

MCBTreeNode* MCBTreeNode::GetChildByName(std::string_view name) const
{
    IndexPendingNames();
    if (!mChildrenByName)
        return nullptr;
    // Where siblings share a name, this is the last one entered.
    auto found = mChildrenByName->find(std::string(name));
    return found == mChildrenByName->end() ? nullptr : found->second.node;
}

// Enters the children behind the first mIndexedCount slots. With 100 entered and 3 added since, it
// handles positions 100 to 102 and sets the count to 103.
void MCBTreeNode::IndexPendingNames() const
{
    if (mIndexedCount >= mChildren.size())
        return;
    if (!mChildrenByName)
        mChildrenByName = std::make_unique<NameIndex>();
    mChildrenByName->reserve(mChildrenByName->size() + (mChildren.size() - mIndexedCount));
    // Appended children sit at the end in the order they came: entering
    // them now gives the index that entering each on arrival would have.
    for (std::size_t i = mIndexedCount; i < mChildren.size(); ++i)
        if (mChildren[i])
        {
            // A repeated name keeps one entry: node moves on to the later child and count tells
            // how many share it.
            NameEntry& entry = (*mChildrenByName)[std::string(mChildren[i]->GetName())];
            entry.node = mChildren[i].get();
            ++entry.count;
        }
    mIndexedCount = mChildren.size();
}

// Appends the child and returns a pointer that survives growth of the list, since the list holds
// pointers to the nodes. Null is refused.
MCBTreeNode* MCBTreeNode::AddChild(std::unique_ptr<MCBTreeNode> child)
{
    if (!child)
        return nullptr;
    child->mParent = this;
    child->mIndexInParent = mChildren.size();
    // The whole subtree is shifted: a child of depth 3 put under a node of depth -1 moves by -3
    // and ends at 0.
    if (child->mDepth != mDepth + 1)
        child->ShiftDepth(mDepth + 1 - child->mDepth);
    // Entered in the name index on the next lookup (IndexPendingNames).
    mChildren.push_back(std::move(child));
    // Reported once the child is attached: the logger may be set to throw on
    // assertions, and the child must not be lost with the exception.
    if (IsLeaf())
        CLog::GetInstance().AssertFailed("!IsLeaf()", __FILE__, __LINE__, "gui",
                                         "MCBTreeNode::AddChild: node cannot be a leaf (dangles the unique_ptr)");
    return mChildren.back().get();
}

void MCBTreeNode::RemoveChildAt(std::uint64_t index)
{
    if (index >= mChildren.size())
        return;
    // Must come before the erase: the count set below would otherwise mark names as entered that
    // were not.
    IndexPendingNames();
    auto slot = std::find_if(mChildren.begin(), mChildren.end(),
                             [index](const auto& child) { return child && child->mIndexInParent == index; });
    if (slot != mChildren.end())
    {
        ForgetName(slot->get());
        mChildren.erase(slot);
        mIndexedCount = mChildren.size();
    }
    for (auto& child : mChildren)
        if (child && child->mIndexInParent && *child->mIndexInParent >= index)
            child->mIndexInParent = *child->mIndexInParent - 1;
}

void MCBTreeNode::ClearChildren()
{
    mChildren.clear();
    mChildrenByName.reset();
    // With the old count left standing, IndexPendingNames would take new children for entered ones
    // and lookups would miss them.
    mIndexedCount = 0;
}

// Drops empty slots and folders without children, among the direct children only. A folder that
// still has emptied slots counts as filled, so callers work from the inside outwards.
void MCBTreeNode::RemoveEmptyChildren()
{
    IndexPendingNames();
    std::vector<std::unique_ptr<MCBTreeNode>> kept;
    kept.reserve(mChildren.size());
    for (auto& child : mChildren)
    {
        if (!child)
            continue;
        if (!child->IsLeaf() && child->mChildren.empty())
        {
            ForgetName(child.get());
            continue;
        }
        kept.push_back(std::move(child));
    }
    mChildren = std::move(kept);
    mIndexedCount = mChildren.size();
    Renumber();
}

// The root gives an empty path, as does a node below one without an index. The third child of the
// root's second child gives {1, 2}.
std::vector<std::uint64_t> MCBTreeNode::GetIndexPath() const
{
    std::vector<std::uint64_t> indexes;
    for (const MCBTreeNode* node = this; node->mParent != nullptr; node = node->mParent)
    {
        if (!node->mIndexInParent)
            return {};
        indexes.push_back(*node->mIndexInParent);
    }
    std::reverse(indexes.begin(), indexes.end());
    return indexes;
}

// Climbs until the parent is the root. A node without a parent returns itself.
MCBTreeNode* MCBTreeNode::GetTopLevelAncestor()
{
    MCBTreeNode* node = this;
    while (node->mParent != nullptr && node->mParent->mParent != nullptr)
        node = node->mParent;
    return node;
}

bool MCBTreeNode::IsAncestorOf(const MCBTreeNode* node) const
{
    for (const MCBTreeNode* up = node != nullptr ? node->mParent : nullptr; up != nullptr; up = up->mParent)
        if (up == this)
            return true;
    return false;
}

MCBTreeNode* MCBTreeNode::FindByPath(std::string_view pathText)
{
    MCBTreeNode* node = this;
    for (std::string_view part : stlutils::SplitView(pathText, "/"))
    {
        node = node->GetChildByName(part);
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

MCBTreeNode* MCBTreeNode::FindOrCreatePath(std::string_view pathText)
{
    MCBTreeNode* node = this;
    for (std::string_view part : stlutils::SplitView(pathText, "/"))
    {
        MCBTreeNode* next = node->GetChildByName(part);
        // The new folder gets an empty path, so it groups nodes without adding to the base
        // GetFullPath.
        if (next == nullptr)
            next = node->AddChild(std::make_unique<MCBTreeNode>(std::string(part), std::string(), false));
        node = next;
    }
    return node;
}

// Searches depth first, testing a child before its descendants. The node itself is not tested, and
// the predicate must not add or remove children during the walk.
MCBTreeNode* MCBTreeNode::FindFirstIf(const Predicate& predicate)
{
    for (auto& child : mChildren)
    {
        if (!child)
            continue;
        if (predicate(child.get()))
            return child.get();
        if (MCBTreeNode* found = child->FindFirstIf(predicate))
            return found;
    }
    return nullptr;
}

void MCBTreeNode::FindAllIf(std::vector<MCBTreeNode*>& found, const Predicate& predicate)
{
    for (auto& child : mChildren)
    {
        if (!child)
            continue;
        if (predicate(child.get()))
            found.push_back(child.get());
        child->FindAllIf(found, predicate);
    }
}

MCBTreeNode* MCBTreeNode::FindLeafByName(std::string_view displayName)
{
    return FindFirstIf([displayName](MCBTreeNode* node) {
        return node->IsLeaf() && node->GetDisplayName() == displayName;
    });
}

MCBTreeNode* MCBTreeNode::FirstLeaf()
{
    if (IsLeaf())
        return this;
    return FindFirstIf([](MCBTreeNode* node) { return node->IsLeaf(); });
}

void MCBTreeNode::CollectLeaves(std::vector<MCBTreeNode*>& leaves)
{
    if (IsLeaf())
    {
        leaves.push_back(this);
        return;
    }
    for (auto& child : mChildren)
        if (child)
            child->CollectLeaves(leaves);
}

// Duplicates stay: a folder and a leaf inside it yield that leaf twice.
std::vector<MCBTreeNode*> MCBTreeNode::CollectLeavesOf(const std::vector<MCBTreeNode*>& nodes)
{
    std::vector<MCBTreeNode*> leaves;
    for (MCBTreeNode* node : nodes)
        if (node != nullptr)
            node->CollectLeaves(leaves);
    return leaves;
}

void MCBTreeNode::ForEach(const Visitor& visitor)
{
    // The visitor must not destroy the node it gets, because the node's children are walked after
    // the call.
    visitor(this);
    // The visitor may restructure the children: walk by position.
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i])
            mChildren[i]->ForEach(visitor);
}

MCBTreeNode* MCBTreeNode::StepForward(bool wrap)
{
    return StepImpl(true, wrap);
}

MCBTreeNode* MCBTreeNode::StepBackward(bool wrap)
{
    return StepImpl(false, wrap);
}

// Goes down along the first or last child until it meets the depth, a leaf or a childless folder.
// With alwaysFromRoot a root gives way to its child whatever the depth; if it has none, GetChild
// returns null and so does this.
MCBTreeNode* MCBTreeNode::DescendTowards(bool forward, std::int64_t depth, bool alwaysFromRoot)
{
    MCBTreeNode* node = this;
    while (node != nullptr
           && ((alwaysFromRoot && node->mParent == nullptr)
               || (!node->IsLeaf() && !node->mChildren.empty() && node->mDepth < depth)))
        node = node->GetChild(forward ? 0 : node->mChildren.size() - 1);
    return node;
}

MCBTreeNode* MCBTreeNode::StepImpl(bool forward, bool wrap)
{
    if (mParent == nullptr)
        return nullptr;
    if (mIndexInParent)
    {
        const std::uint64_t i = *mIndexInParent;
        const std::uint64_t n = mParent->IsLeaf() ? 0 : mParent->mChildren.size();
        std::optional<std::uint64_t> candidate;
        if (forward)
        {
            if (i + 1 < n)
                candidate = i + 1;
            else if (wrap)
                candidate = 0;
        }
        else if (i >= 1)
            candidate = i - 1;
        else if (wrap && n > 0)
            candidate = n - 1;
        // Unselectable siblings are passed over; the scan is bounded by the
        // sibling count so a ring of empty folders cannot recurse forever.
        for (std::uint64_t tries = 0; candidate && tries < n; ++tries)
        {
            // With wrap the last of the n tries reaches this node again, so a sole selectable
            // child steps to itself.
            MCBTreeNode* sibling = mParent->GetChild(*candidate);
            if (sibling == nullptr)
                break;
            if (sibling->IsSelectable())
                return sibling;
            if (forward)
                candidate = *candidate + 1 < n ? std::optional<std::uint64_t>(*candidate + 1)
                                               : (wrap ? std::optional<std::uint64_t>(0) : std::nullopt);
            else
                candidate = *candidate >= 1 ? std::optional<std::uint64_t>(*candidate - 1)
                                            : (wrap ? std::optional<std::uint64_t>(n - 1) : std::nullopt);
        }
    }
    // With no sibling to go to, the nearest ancestor that can step does so, and the walk goes down
    // again to this node's depth: from the last file of one folder to the first of the next.
    for (MCBTreeNode* ancestor = mParent; ancestor != nullptr; ancestor = ancestor->mParent)
        if (MCBTreeNode* next = ancestor->StepImpl(forward, wrap))
            return next->DescendTowards(forward, mDepth, false);
    return mParent->DescendTowards(forward, mDepth, true);
}

MCBTreeNode* MCBTreeNode::Step(MCBTreeNode* node, std::uint64_t count, int direction, bool wrap, bool descend)
{
    // A direction other than 1 means backward.
    const bool forward = direction == 1;
    for (std::uint64_t i = 0; i < count && node != nullptr; ++i)
    {
        MCBTreeNode* next = forward ? node->StepForward(wrap) : node->StepBackward(wrap);
        // Where no step is possible, the node reached so far is kept.
        if (next == nullptr)
            break;
        node = next;
    }
    if (node == nullptr || !descend || node->IsLeaf())
        return node;
    // Follows the side of travel, first children forward and last ones backward, to a leaf or a
    // childless folder. A node of depth -1, such as the toolbar browser's root, is returned as it
    // is.
    while (!node->IsLeaf() && !node->mChildren.empty() && node->mDepth != -1)
    {
        node = node->GetChild(forward ? 0 : node->mChildren.size() - 1);
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

MCBTreeNode* MCBTreeNode::RelocateChild(MCBTreeNode* destinationRoot, MCBTreeNode* source,
                                        const std::string& destination, const std::string& childName)
{
    if (destinationRoot == nullptr || source == nullptr)
        return nullptr;
    // This destination removes the child: it is destroyed, not moved, and the result is null.
    if (destination == kLegacyDestination)
    {
        MCBTreeNode* child = source->GetChildByName(childName);
        if (child != nullptr && child->mIndexInParent)
            source->RemoveChildAt(*child->mIndexInParent);
        return nullptr;
    }
    MCBTreeNode* target = destinationRoot->FindOrCreatePath(destination);
    MCBTreeNode* child = source->GetChildByName(childName);
    // A node moved into its own subtree would own itself and leave the tree.
    if (child == nullptr || target == child || child->IsAncestorOf(target))
        return nullptr;
    // Leaves an empty slot in source, which the callers close with RemoveEmptyChildren.
    std::unique_ptr<MCBTreeNode> moved = source->Detach(child);
    // The child's path was relative to source, so source's path goes in front: "Drums" and "Kick"
    // give "Drums/Kick". hasAbsolutePath then tells the file node's GetFullPath to stop here and
    // leave out the new parents.
    if (!childName.empty() && source->mParent != nullptr)
        moved->path = source->path / moved->path;
    moved->hasAbsolutePath = true;
    return target->AddChild(std::move(moved));
}

void MCBTreeNode::ApplyRelocations(MCBTreeNode* root, const RuleGroups& groups)
{
    if (root == nullptr || root->IsLeaf())
        return;
    for (const RuleGroup& group : groups)
    {
        MCBTreeNode* source = group.source == kRootSource ? root : root->FindByPath(group.source);
        if (source == nullptr)
            continue;
        for (const auto& [name, destination] : group.rules)
        {
            if (!name.empty() && name.back() == '*')
            {
                const std::string folderPath = name.size() < 2 ? name : name.substr(0, name.size() - 2);
                MCBTreeNode* folder = root->FindByPath(folderPath);
                if (folder == nullptr)
                    continue;
                // Names are collected first, because moving children empties the slots and may add
                // new ones.
                std::vector<std::string> names;
                for (const auto& child : folder->mChildren)
                    if (child)
                        names.emplace_back(child->GetName());
                for (const std::string& childName : names)
                    RelocateChild(source, folder, destination, childName);
                folder->RemoveEmptyChildren();
            }
            else
                RelocateChild(root, source, destination, name);
        }
        source->RemoveEmptyChildren();
    }
    root->RemoveEmptyChildren();
}

void MCBTreeNode::RegroupByPrefix(const RuleGroups& groups)
{
    if (IsLeaf())
        return;
    for (const RuleGroup& group : groups)
    {
        MCBTreeNode* source = FindByPath(group.source);
        if (source == nullptr)
            continue;
        for (const auto& [destination, prefix] : group.rules)
        {
            std::vector<std::string> names;
            for (const auto& child : source->mChildren)
                if (child && child->GetName().substr(0, prefix.size()) == prefix)
                    names.emplace_back(child->GetName());
            for (const std::string& name : names)
            {
                // The prefix and the one character after it are cut: with "FX", "FX Riser" becomes
                // "Riser". Rename goes through the new parent, whose name index must follow.
                MCBTreeNode* moved = RelocateChild(this, source, destination, name);
                // Nothing would remain of a name equal to its prefix: it stays.
                if (moved != nullptr && moved->mParent != nullptr && name.size() > prefix.size() + 1)
                    moved->mParent->Rename(moved, name.substr(prefix.size() + 1));
            }
            source->RemoveEmptyChildren();
        }
    }
}

// Turns a leaf "Bass - Sub" into a leaf "Sub" in a group "Bass", for the separator " - ". The
// first separator counts: "A - B - C" gives "B - C" in "A".
void MCBTreeNode::GroupLeavesBySeparator(const std::string& separator, MCBTreeNode* node)
{
    if (node == nullptr || separator.empty())
        return;
    std::map<std::string, std::vector<std::unique_ptr<MCBTreeNode>>> groups;
    for (std::size_t i = 0; i < node->mChildren.size(); ++i)
    {
        MCBTreeNode* child = node->mChildren[i].get();
        if (child == nullptr || !child->IsLeaf())
            continue;
        const std::string name(child->GetName());
        const std::size_t at = name.find(separator);
        if (at == std::string::npos)
            continue;
        // The slot stays, emptied, so the loop index holds. The leaf is renamed after Detach,
        // which needs the old name to clear the index.
        std::unique_ptr<MCBTreeNode> leaf = node->Detach(child);
        leaf->mName = name.substr(at + separator.size());
        leaf->mDepth = node->mDepth + 2;
        groups[name.substr(0, at)].push_back(std::move(leaf));
    }
    if (groups.empty())
        return;
    node->RemoveEmptyChildren();
    for (auto& [groupName, leaves] : groups)
    {
        MCBTreeNode* group = node->GetChildByName(groupName);
        // A leaf of the group's name stays beside a group node of its own.
        if (group == nullptr || group->IsLeaf())
        {
            auto made = std::make_unique<MCBTreeNode>(groupName, std::string(), false);
            made->mDepth = node->mDepth + 1;
            for (auto& leaf : leaves)
                made->AddChild(std::move(leaf));
            node->AddChild(std::move(made));
            continue;
        }
        // The new leaves' paths do not include the group's path. It is therefore moved down into
        // the old children, "Drums" and "Kick.wav" giving "Drums/Kick.wav", and cleared on the
        // group.
        if (!group->path.empty())
        {
            for (auto& child : group->mChildren)
                if (child)
                    child->path = std::filesystem::u8path(group->path.u8string() + "/" + child->path.u8string());
            group->path.clear();
        }
        for (auto& leaf : leaves)
            group->AddChild(std::move(leaf));
    }
}

void MCBTreeNode::ShiftDepth(std::int64_t delta)
{
    mDepth += delta;
    for (auto& child : mChildren)
        if (child)
            child->ShiftDepth(delta);
}

// Takes a direct child out and hands over ownership; null if it is not one. Siblings keep their
// slots and indexes.
std::unique_ptr<MCBTreeNode> MCBTreeNode::Detach(MCBTreeNode* child)
{
    IndexPendingNames();
    for (auto& slot : mChildren)
        if (slot.get() == child)
        {
            ForgetName(child);
            std::unique_ptr<MCBTreeNode> taken = std::move(slot);
            taken->mParent = nullptr;
            taken->mIndexInParent.reset();
            return taken;
        }
    return nullptr;
}

void MCBTreeNode::EnterName(MCBTreeNode* child)
{
    if (!mChildrenByName)
        mChildrenByName = std::make_unique<NameIndex>();
    NameEntry& entry = (*mChildrenByName)[std::string(child->GetName())];
    entry.node = child;
    ++entry.count;
}

// Call it while the child still has the name it was entered under. Of two attached children "Pad",
// count 2, forgetting the later one leaves count 1 and the entry on the earlier.
void MCBTreeNode::ForgetName(MCBTreeNode* child)
{
    if (!mChildrenByName)
        return;
    auto found = mChildrenByName->find(std::string(child->GetName()));
    if (found == mChildrenByName->end())
        return;
    NameEntry& entry = found->second;
    if (entry.count <= 1)
    {
        if (entry.node == child)
            mChildrenByName->erase(found);
        return;
    }
    --entry.count;
    if (entry.node != child)
        return;
    // The key goes to the last attached of the children that keep the name.
    entry.node = nullptr;
    for (auto slot = mChildren.rbegin(); slot != mChildren.rend(); ++slot)
        if (*slot && slot->get() != child && (*slot)->GetName() == child->GetName())
        {
            entry.node = slot->get();
            break;
        }
    if (entry.node == nullptr)
        mChildrenByName->erase(found);
}

// The old name is forgotten before the change and the new one entered after it. If a sibling
// already has the new name, lookups now find this child.
void MCBTreeNode::Rename(MCBTreeNode* child, std::string name)
{
    IndexPendingNames();
    ForgetName(child);
    child->mName = std::move(name);
    EnterName(child);
}

void MCBTreeNode::SortChildren(const std::function<bool(const MCBTreeNode&, const MCBTreeNode&)>& less)
{
    // Pending names are entered in arrival order before the order changes.
    IndexPendingNames();
    // Empty slots go last and are kept: removal renumbers them away.
    std::stable_sort(mChildren.begin(), mChildren.end(), [&less](const auto& a, const auto& b) {
        // Two empty slots compare equal, as the sort requires of its order.
        if (!a || !b)
            return a && !b;
        return less(*a, *b);
    });
    std::uint64_t index = 0;
    for (auto& child : mChildren)
        if (child)
            child->mIndexInParent = index++;
}

// Needs a list without empty slots, which RemoveEmptyChildren has just built.
void MCBTreeNode::Renumber()
{
    std::uint64_t index = 0;
    for (auto& child : mChildren)
        child->mIndexInParent = index++;
}

} // namespace Corvane::JuceCorvaneLib
