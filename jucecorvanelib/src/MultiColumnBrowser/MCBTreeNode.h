#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** One entry of a multi-column browser's data tree. A node's column is its
    depth (a browser's root has depth -1) and its row its index in its parent.
    A node owns its children; everything runs on the message thread. */
class MCBTreeNode
{
public:
    using Predicate = std::function<bool(MCBTreeNode*)>;
    using Visitor = std::function<void(MCBTreeNode*)>;
    /** (first, second): (name, destination) for relocations, (destination,
        prefix) for prefix regrouping. */
    using Rule = std::pair<std::string, std::string>;
    struct RuleGroup
    {
        std::string source;
        std::vector<Rule> rules;
    };
    using RuleGroups = std::vector<RuleGroup>;

    static constexpr const char* kLegacyDestination = "##LEGACY";
    static constexpr const char* kRootSource = "##ROOT";

    MCBTreeNode(std::string name, bool isLeaf);
    MCBTreeNode(std::string name, const std::string& pathText, bool isLeaf);
    virtual ~MCBTreeNode();

    MCBTreeNode(const MCBTreeNode&) = delete;
    MCBTreeNode& operator=(const MCBTreeNode&) = delete;

    virtual std::string_view GetName() const { return mName; }
    virtual std::string_view GetDisplayName() const { return mName; }
    /** The parent's full path followed by the own path text. */
    virtual std::string GetFullPath(bool excludeSelf = false) const;

    bool IsLeaf() const { return mIsLeaf; }
    MCBTreeNode* GetParent() const { return mParent; }
    std::int64_t GetDepth() const { return mDepth; }
    void SetDepth(std::int64_t depth) { mDepth = depth; }
    const std::optional<std::uint64_t>& GetIndexInParent() const { return mIndexInParent; }
    std::size_t GetChildCount() const { return mChildren.size(); }
    bool HasChildren() const { return !mChildren.empty(); }
    /** The child whose index is `index`, or null. */
    MCBTreeNode* GetChild(std::uint64_t index) const;
    /** The child of that name attached last, or null. */
    MCBTreeNode* GetChildByName(std::string_view name) const;
    const std::vector<std::unique_ptr<MCBTreeNode>>& GetChildren() const { return mChildren; }

    /** Attaches at the end and takes ownership; returns the child. */
    MCBTreeNode* AddChild(std::unique_ptr<MCBTreeNode> child);
    /** Room for that many children, before a large fill. */
    void ReserveChildren(std::size_t count) { mChildren.reserve(count); }
    void RemoveChildAt(std::uint64_t index);
    void ClearChildren();
    /** Stable sort of the children, then renumbered in the new order. */
    void SortChildren(const std::function<bool(const MCBTreeNode&, const MCBTreeNode&)>& less);
    /** Drops empty slots and folders without children, then renumbers. */
    void RemoveEmptyChildren();

    /** The indexes from the top level (a child of the root) down to this node. */
    std::vector<std::uint64_t> GetIndexPath() const;
    /** The ancestor whose parent is the root; this node when its parent is. */
    MCBTreeNode* GetTopLevelAncestor();
    /** Whether this node lies strictly above `node`. */
    bool IsAncestorOf(const MCBTreeNode* node) const;

    MCBTreeNode* FindByPath(std::string_view path);
    MCBTreeNode* FindOrCreatePath(std::string_view path);
    MCBTreeNode* FindFirstIf(const Predicate& predicate);
    void FindAllIf(std::vector<MCBTreeNode*>& found, const Predicate& predicate);
    bool AnyOf(const Predicate& predicate) { return FindFirstIf(predicate) != nullptr; }
    MCBTreeNode* FindLeafByName(std::string_view displayName);
    MCBTreeNode* FirstLeaf();
    void CollectLeaves(std::vector<MCBTreeNode*>& leaves);
    static std::vector<MCBTreeNode*> CollectLeavesOf(const std::vector<MCBTreeNode*>& nodes);

    /** Pre-order: this node, then each child's subtree. */
    void ForEach(const Visitor& visitor);

    /** The next or previous selectable node of the same column, or null. */
    MCBTreeNode* StepForward(bool wrap);
    MCBTreeNode* StepBackward(bool wrap);
    /** `count` steps, forward when direction is 1; with descend, then down to a leaf. */
    static MCBTreeNode* Step(MCBTreeNode* node, std::uint64_t count, int direction, bool wrap, bool descend);

    static MCBTreeNode* RelocateChild(MCBTreeNode* destinationRoot, MCBTreeNode* source,
                                      const std::string& destination, const std::string& childName);
    static void ApplyRelocations(MCBTreeNode* root, const RuleGroups& groups);
    void RegroupByPrefix(const RuleGroups& groups);
    static void GroupLeavesBySeparator(const std::string& separator, MCBTreeNode* node);

    /** The own part of the location. */
    std::filesystem::path path;
    /** Building a full path stops at this node. */
    bool hasAbsolutePath = false;
    /** Factory content: protected from removal. */
    bool isFactory = true;
    /** Made by the browser's default path; selecting it stores empty texts. */
    bool isDefault = false;

private:
    struct NameEntry
    {
        MCBTreeNode* node = nullptr;
        std::uint32_t count = 0;
    };

    using NameIndex = std::unordered_map<std::string, NameEntry>;

    bool IsSelectable() const { return mIsLeaf || !mChildren.empty(); }
    /** Enters the children appended since the last lookup or change, in
        their order; every other change of the children calls it first. */
    void IndexPendingNames() const;
    MCBTreeNode* StepImpl(bool forward, bool wrap);
    MCBTreeNode* DescendTowards(bool forward, std::int64_t depth, bool alwaysFromRoot);
    void ShiftDepth(std::int64_t delta);
    /** Takes a child out of its slot (the slot stays empty) and out of the index. */
    std::unique_ptr<MCBTreeNode> Detach(MCBTreeNode* child);
    void EnterName(MCBTreeNode* child);
    /** Forgets `child` under its name; another child of the name keeps the key. */
    void ForgetName(MCBTreeNode* child);
    void Rename(MCBTreeNode* child, std::string name);
    void Renumber();

    std::vector<std::unique_ptr<MCBTreeNode>> mChildren;
    /** The name index of the first mIndexedCount children; the rest were
        appended since and are entered when a lookup or another change needs
        them, so filling a large group hashes nothing. Made on first use: a
        leaf never has one. */
    mutable std::unique_ptr<NameIndex> mChildrenByName;
    mutable std::size_t mIndexedCount = 0;
    std::optional<std::uint64_t> mIndexInParent;
    std::string mName;
    MCBTreeNode* mParent = nullptr;
    std::int64_t mDepth = 0;
    bool mIsLeaf = false;
};

} // namespace Corvane::JuceCorvaneLib
