// The browser base: choosing nodes, stepping through the tree, keys,
// clicks, the random choice and removal.

#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"

#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include "basictools/log/CLog.h"


#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// A negative depth counts as column 0. Without the clamp, -1 cast to unsigned would become a huge
// column index.
std::uint64_t ColumnOf(const MCBTreeNode& node)
{
    return static_cast<std::uint64_t>(std::max<std::int64_t>(0, node.GetDepth()));
}

/** The ancestor of `node` at that depth (the node itself at its own). */
MCBTreeNode* AncestorAtDepth(MCBTreeNode* node, std::int64_t depth)
{
    // Climbs only while the node is deeper than asked, so a node that starts above that depth, or
    // a null one, gives null and not some nearer ancestor.
    while (node != nullptr && node->GetDepth() > depth)
        node = node->GetParent();
    return node != nullptr && node->GetDepth() == depth ? node : nullptr;
}

} // namespace

// Puts the mark on `node` in its own column and fills the column of its children, without emitting
// signals or writing parameters; SelectNode adds those. Which mark moves depends on the mode as
// well as the flag: with mPreSelection on, even `preselect` false moves mPreselectedNode and
// leaves mSelectedNode alone. A node with no index in a parent, such as the root, has no row and
// is ignored.
void IMCBBrowser::RevealNode(MCBTreeNode* node, bool preselect)
{
    if (node == nullptr || !node->GetIndexInParent())
        return;
    const std::uint64_t depth = ColumnOf(*node);
    const auto row = static_cast<std::int64_t>(*node->GetIndexInParent());
    MCBBrowserListContainer* column = GetOrCreateList(depth);
    if (mPreSelection || preselect)
    {
        mPreselectedNode = node;
        column->PreselectRow(row);
    }
    else
    {
        mSelectedNode = node;
        column->SelectRow(row, true);
        column->RepaintRows();
    }
    const std::vector<std::uint64_t> nodePath = node->GetIndexPath();
    const std::vector<std::uint64_t> selectedPath =
        mSelectedNode != nullptr ? mSelectedNode->GetIndexPath() : std::vector<std::uint64_t>{};
    // Compares the two paths over their shared length to learn whether the selection lies below
    // this node. With `node` at {2} and the selection at {2, 5}, the child column gets row 5
    // marked again; with `node` at {3} it keeps no selected row.
    bool onSelectedPath = true;
    for (std::size_t i = 0; i < nodePath.size() && i < selectedPath.size(); ++i)
        onSelectedPath = onSelectedPath && nodePath[i] == selectedPath[i];
    MCBTreeNode* first = node->IsLeaf() ? nullptr : node->GetChild(0);
    if (first != nullptr)
    {
        MCBBrowserListContainer* next = GetOrCreateList(depth + 1);
        next->SetRowCount(node->GetChildCount());
        // The column may have shown another folder's children, so its old selected row is cleared
        // before the right one, if there is one, is set.
        next->SelectRow(MCBBrowserListContainer::kNone, true);
        next->RepaintRows();
        if (onSelectedPath && selectedPath.size() > nodePath.size())
            next->SelectRow(static_cast<std::int64_t>(selectedPath[nodePath.size()]), true);
    }
    if (MCBTreeNode* current = GetCurrentNode())
        mCurrentColumn = ColumnOf(*current);
    // Drops columns that belong to a deeper branch. A leaf at depth 1 keeps columns 0 and 1; a
    // folder at depth 1 that is empty or starts with a leaf keeps column 2 too. A folder that
    // starts with another folder is not cut here.
    if (node->IsLeaf())
        TruncateLists(depth + 1);
    else if (first == nullptr || first->IsLeaf())
        TruncateLists(depth + 2);
}

// The full choice of a node: columns, marks, then signals and parameters. With `preselect` false
// in pre-selection mode both marks end on the node, since RevealNode moves the pre-selected one
// and this method the selected one. Only a leaf is announced; choosing a folder just opens it. A
// null node does nothing, which lets callers pass the first child of an empty folder.
void IMCBBrowser::SelectNode(MCBTreeNode* node, bool preselect)
{
    if (node == nullptr)
        return;
    const std::uint64_t depth = ColumnOf(*node);
    GetOrCreateList(depth);
    RevealNode(node, preselect);
    // RevealNode may leave deeper columns open below a folder of folders, so the count is settled
    // here: a folder with children at depth 0 keeps columns 0 and 1, an empty one keeps column 0.
    TruncateLists(node->IsLeaf() || !node->HasChildren() ? depth + 1 : depth + 2);
    const std::optional<std::uint64_t> index = node->GetIndexInParent();
    if (index)
    {
        const auto row = static_cast<std::int64_t>(*index);
        if (preselect)
        {
            mPreselectedNode = node;
            if (depth < mLists.size())
            {
                mLists[depth]->PreselectRow(row);
                if (IMCBBrowserItem* item = mLists[depth]->GetRow(row))
                    item->OnPreSelected();
            }
        }
        else
        {
            mSelectedNode = node;
            if (depth < mLists.size())
                mLists[depth]->SelectRow(row, true);
            if (node->IsLeaf())
                EmitLeafSignals(*node);
        }
    }
    // The parameters are written for leaves only, for the pre-selected or the selected pair
    // according to the flag. The default entry is stored as an empty path and name.
    if (index && mNotifyParamChange && node->IsLeaf())
    {
        const std::string path = node->isDefault ? std::string() : node->GetFullPath(false);
        const std::string name = node->isDefault ? std::string() : std::string(node->GetDisplayName());
        WriteParam(preselect ? kPreselectedPath : kSelectedPath, path);
        WriteParam(preselect ? kPreselectedName : kSelectedName, name);
    }
    // For a node below the first level, each column on its path marks the row leading to it. A
    // first-level node needs no such pass, as its one row was marked above.
    if (!preselect && node->GetParent() != nullptr && node->GetParent()->GetParent() != nullptr)
    {
        const std::vector<std::uint64_t> path = node->GetIndexPath();
        for (std::size_t i = 0; i < path.size() && i < mLists.size(); ++i)
            mLists[i]->SelectRow(static_cast<std::int64_t>(path[i]), false);
    }
    for (MCBBrowserListContainer* column : mLists)
        column->RepaintRows();
}

// The parent and first-column names go out before the leaf's own name and path. A leaf without a
// parent sends only the last two.
void IMCBBrowser::EmitLeafSignals(MCBTreeNode& leaf)
{
    if (MCBTreeNode* parent = leaf.GetParent())
    {
        EmitNameSignal("ParentItemNameChanged", std::string(parent->GetDisplayName()));
        EmitNameSignal("FirstColumnItemNameChanged", std::string(leaf.GetTopLevelAncestor()->GetDisplayName()));
    }
    EmitNameSignal("ItemNameChanged", std::string(leaf.GetDisplayName()));
    EmitNameSignal("ItemPathChanged", leaf.GetFullPath(false));
}

void IMCBBrowser::KeepInView(MCBBrowserListContainer* column, bool upwards)
{
    if (column == nullptr)
        return;
    column->KeepPreselectedInView(false, upwards);
    column->RepaintRows();
    column->Repaint();
}

// Moves the selected or pre-selected node by `step` places, where the sign gives the direction,
// and returns false with nothing changed when there is no start node or no target. Columns on the
// way to the target are rebuilt first, then SelectNode makes the choice, and last the columns
// below a folder target are opened.
bool IMCBBrowser::Navigate(std::int64_t step, bool usePreselection, bool forceWrap, bool descendToLeaf)
{
    MCBTreeNode* moving = usePreselection ? mPreselectedNode : mSelectedNode;
    if (moving == nullptr)
        return false;
    const auto count = static_cast<std::uint64_t>(step < 0 ? -step : step);
    MCBTreeNode* target =
        MCBTreeNode::Step(moving, count, step >= 0 ? 1 : -1, mUseBrowsingRotation || forceWrap, descendToLeaf);
    if (target == nullptr)
        return false;
    const std::vector<std::uint64_t> from = moving->GetIndexPath();
    const std::vector<std::uint64_t> to = target->GetIndexPath();
    if (to.empty())
        return false;
    // Siblings differ in their last index only: {1, 3} to {1, 4} stays in one column, so the other
    // columns can stay as they are. {1, 3} to {2, 0} changes the parent, and every level has to be
    // rebuilt.
    bool sibling = from.size() == to.size();
    for (std::size_t i = 0; sibling && i + 1 < to.size(); ++i)
        sibling = from[i] == to[i];
    if (!sibling)
    {
        for (std::size_t i = 0; i < to.size(); ++i)
        {
            MCBTreeNode* n = AncestorAtDepth(target, static_cast<std::int64_t>(i));
            if (n == nullptr || n->GetParent() == nullptr)
                break;
            MCBBrowserListContainer* column = GetOrCreateList(i);
            // The row count has to match the new parent before RevealNode marks a row, because the
            // column may still be sized for the old branch.
            column->SetRowCount(n->GetParent()->GetChildCount());
            RevealNode(n, false);
            // The scroll direction is decided per column, not by the sign of the step. Going from
            // {1, 3} to {2, 0}, column 0 moves down (2 after 1) while column 1 moves up (0 after
            // 3).
            const bool upwards = i < from.size() ? to[i] < from[i] : to.size() >= from.size();
            KeepInView(column, upwards);
            // Marks the selected row again where the selection passes through this same column.
            // The shared parent is the test, since an equal depth alone could mean a row of
            // another folder.
            MCBTreeNode* selectedAtLevel = AncestorAtDepth(mSelectedNode, static_cast<std::int64_t>(i));
            if (selectedAtLevel != nullptr && selectedAtLevel->GetParent() == n->GetParent() &&
                selectedAtLevel->GetIndexInParent())
                column->SelectRow(static_cast<std::int64_t>(*selectedAtLevel->GetIndexInParent()), !usePreselection);
        }
        TruncateLists(to.size());
    }
    mCurrentColumn = to.size() - 1;
    SelectNode(target, usePreselection);
    const std::size_t level = to.size() - 1;
    if (level < mLists.size())
        mLists[level]->KeepPreselectedInView(false, level < from.size() && to[level] < from[level]);
    if (!target->IsLeaf() && target->HasChildren())
    {
        MCBTreeNode* last = target;
        // Follows the first children down so that a folder target shows its whole first branch.
        // For a target at depth 0 whose first child is a folder holding leaves, columns 1 and 2
        // are filled and three columns remain. The walk ends at a leaf or an empty folder.
        for (MCBTreeNode* u = target->GetChild(0); u != nullptr; u = u->IsLeaf() ? nullptr : u->GetChild(0))
        {
            MCBBrowserListContainer* column = GetOrCreateList(ColumnOf(*u));
            column->SetRowCount(u->GetParent()->GetChildCount());
            if (mSelectedNode != nullptr && u->GetParent() == mSelectedNode->GetParent() &&
                mSelectedNode->GetIndexInParent())
                column->SelectRow(static_cast<std::int64_t>(*mSelectedNode->GetIndexInParent()), !usePreselection);
            last = u;
            if (u->IsLeaf() || !u->HasChildren())
                break;
        }
        TruncateLists(ColumnOf(*last) + 1);
    }
    else
        TruncateLists(mCurrentColumn + 1);
    return true;
}

// Moves to the parent and hands the keyboard focus to its column. Returns false in the first
// column, so keyPressed reports the left key as unused there.
bool IMCBBrowser::GoBack(bool usePreselection)
{
    MCBTreeNode* node = usePreselection ? mPreselectedNode : mSelectedNode;
    if (node == nullptr || node->GetParent() == nullptr || mCurrentColumn == 0 || mCurrentColumn >= mLists.size() ||
        !node->GetIndexInParent())
        return false;
    MCBBrowserListContainer* column = mLists[mCurrentColumn];
    // Choosing a parent with children keeps this column open, so the row being left is put back to
    // its normal look here.
    if (IMCBBrowserItem* row = column->GetRow(static_cast<std::int64_t>(*node->GetIndexInParent()));
        row != nullptr && column->GetItemTemplate() != nullptr)
        row->SetState(*column->GetItemTemplate(), IMCBBrowserItem::kNormal);
    column->setWantsKeyboardFocus(false);
    SelectNode(node->GetParent(), usePreselection);
    // mCurrentColumn is read again because SelectNode may have changed it, and the column list may
    // be shorter than before.
    if (mCurrentColumn < mLists.size())
    {
        MCBBrowserListContainer* now = mLists[mCurrentColumn];
        now->setWantsKeyboardFocus(true);
        if (now->isShowing() && !now->hasKeyboardFocus(false))
            now->grabKeyboardFocus();
    }
    return true;
}

// Enters the first child, which needs the child column to be there already. An empty folder is
// refused by the same test: at depth 1 it leaves two columns, and 1 + 1 is not below 2.
bool IMCBBrowser::GoForward(bool usePreselection)
{
    MCBTreeNode* node = usePreselection ? mPreselectedNode : mSelectedNode;
    if (node == nullptr || node->IsLeaf() || mCurrentColumn + 1 >= mLists.size() ||
        node->GetDepth() + 1 >= static_cast<std::int64_t>(mLists.size()))
        return false;
    mLists[mCurrentColumn]->setWantsKeyboardFocus(false);
    SelectNode(node->GetChild(0), usePreselection);
    if (mCurrentColumn < mLists.size())
    {
        MCBBrowserListContainer* now = mLists[mCurrentColumn];
        if (now->isShowing())
            now->grabKeyboardFocus();
        if (now->GetRow(now->GetPreselectedIndex()) != nullptr)
        {
            now->KeepPreselectedInView(true, false);
            now->RepaintRows();
        }
    }
    return true;
}

// Turns the pre-selected leaf into the selected one, or, without pre-selection, chooses the
// selected leaf again so that its signals and parameters are sent. On a folder it does nothing.
void IMCBBrowser::Confirm()
{
    if (mPreSelection && mPreselectedNode != nullptr && mPreselectedNode->IsLeaf())
    {
        mSelectedNode = mPreselectedNode;
        SelectNode(mSelectedNode, false);
    }
    else if (!mPreSelection && mSelectedNode != nullptr && mSelectedNode->IsLeaf())
        SelectNode(mSelectedNode, false);
}

// One action for both kinds of node: a pre-selected folder is entered, a pre-selected leaf is
// confirmed.
void IMCBBrowser::Validate()
{
    if (mPreselectedNode == nullptr || !mPreselectedNode->IsLeaf())
        GoForward(true);
    else
        Confirm();
}

// Return and Escape are handled before the mKeyboardNavigation test, so they still work when the
// arrow keys are turned off. Returning false lets JUCE offer the key to the parent component,
// which also happens when an arrow key has nowhere to go.
bool IMCBBrowser::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey)
    {
        Confirm();
        if (mCloseOnReturn)
            Hide();
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        if (!mCloseOnEscape)
            return false;
        Hide();
        return true;
    }
    if (!mKeyboardNavigation)
        return false;
    if (key == juce::KeyPress::leftKey)
        return GoBack(mPreSelection);
    if (key == juce::KeyPress::rightKey)
        return GoForward(mPreSelection);
    if (key == juce::KeyPress::upKey)
        return Navigate(-1, mPreSelection, false, false);
    if (key == juce::KeyPress::downKey)
        return Navigate(1, mPreSelection, false, false);
    return false;
}

void IMCBBrowser::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e);
    // The true argument counts focus held by a child, so a focused column does not lose it when
    // the mouse enters.
    if (isShowing() && !hasKeyboardFocus(true))
        grabKeyboardFocus();
}

void IMCBBrowser::OnColumnMouseEnter(const juce::MouseEvent&)
{
    if (isShowing() && !hasKeyboardFocus(true))
        grabKeyboardFocus();
}

void IMCBBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    // Every browser hears the GUI root's clicks: a hidden one must not make
    // itself the dispatcher's active browser.
    if (!isShowing())
        return;
    if (!hasKeyboardFocus(true))
        grabKeyboardFocus();
    if (mDispatcher != nullptr)
        mDispatcher->OnBrowserClicked(*this);
}

// Finds the clicked node from column and row, chooses it, and returns whether the current node's
// path has changed. Paths are compared, taken before and after the click.
bool IMCBBrowser::OnItemClicked(std::uint64_t column, std::uint64_t row)
{
    MCBTreeNode* current = GetCurrentNode();
    if (current == nullptr || !mDataTree)
        return false;
    const std::vector<std::uint64_t> oldPath = current->GetIndexPath();
    if (column < mLists.size())
    {
        MCBTreeNode* parent = mDataTree.get();
        // Walks down to the folder shown in the clicked column: along the current path while it
        // lasts, then by first children, as Navigate opens them. With the current node at {2}, a
        // click in column 2 goes through child 2 and its child 0 before taking the row.
        for (std::uint64_t i = 0; i < column && parent != nullptr; ++i)
        {
            if (i < oldPath.size())
                parent = parent->IsLeaf() ? nullptr : parent->GetChild(oldPath[i]);
            else
                parent = !parent->IsLeaf() && parent->HasChildren() ? parent->GetChild(0) : nullptr;
        }
        MCBTreeNode* clicked = parent != nullptr && !parent->IsLeaf() ? parent->GetChild(row) : nullptr;
        if (clicked == nullptr)
            return false;
        // A leaf is selected at once when a click closes the browser or when clicks select.
        // Otherwise the click only pre-selects, provided that mode is on.
        const bool leafClick = mCloseOnClick ? clicked->IsLeaf() : mSelectOnClick && clicked->IsLeaf();
        SelectNode(clicked, !leafClick && mPreSelection);
    }
    if (mSelectOnClick)
        Confirm();
    current = GetCurrentNode();
    if (mCloseOnClick && current != nullptr && current->IsLeaf())
        Hide();
    return current == nullptr || current->GetIndexPath() != oldPath;
}

void IMCBBrowser::OnItemDoubleClicked()
{
    Confirm();
    // In pre-selection mode a double click on a folder leaves the browser open; only a leaf closes
    // it.
    if (mCloseOnDoubleClick && ((mPreselectedNode != nullptr && mPreselectedNode->IsLeaf()) || !mPreSelection))
        Hide();
}

// Draws one leaf from the candidates the rules give, or from the whole tree when they give none.
// With 3 leaves, a random value of 7 picks index 1.
void IMCBBrowser::SelectRandom()
{
    if (GetCurrentNode() == nullptr || !mDataTree)
        return;
    std::vector<MCBTreeNode*> candidates = mRules.ReadRandomCandidates(*mDataTree, mSelectedNode);
    if (candidates.empty())
        candidates.push_back(mDataTree.get());
    const std::vector<MCBTreeNode*> leaves = MCBTreeNode::CollectLeavesOf(candidates);
    // Nothing to draw from: the choice stays.
    if (leaves.empty())
        return;
    MCBTreeNode* leaf = leaves[static_cast<std::size_t>(std::rand()) % leaves.size()];
    // RevealNode puts the leaf on the mark that Confirm reads in the current mode, so this pair
    // works with and without pre-selection.
    RevealNode(leaf, false);
    Confirm();
}

// Removes the entry's data first, then moves the selection off the node, and only then takes the
// node out of the tree. Moving later would leave Navigate starting from a node that is gone.
bool IMCBBrowser::RemoveNode(MCBTreeNode* node)
{
    if (node == nullptr)
        return false;
    // A selection inside the removed folder would point to a node that disappears with it.
    if (node->IsAncestorOf(mSelectedNode))
        mSelectedNode = nullptr;
    if (!RemoveNodeData(node))
        return false;
    if (node == mSelectedNode)
    {
        const std::uint64_t depth = ColumnOf(*node);
        if (node->GetDepth() >= 0 && depth < mLists.size())
        {
            // With other rows in the column the selection goes one forward, wrapping at the end; a
            // sole row steps back instead. If the step finds no other node, the selection is
            // cleared.
            if (mLists[depth]->GetRowCount() > 1)
                Navigate(1, false, true, false);
            else
                Navigate(-1, false, false, false);
            if (mSelectedNode == node)
                mSelectedNode = nullptr;
        }
        else
            mSelectedNode = nullptr;
    }
    const std::vector<std::uint64_t> path = node->GetIndexPath();
    MCBTreeNode* found = NodeAtPath(path);
    if (found != nullptr && found->GetParent() != nullptr && found->GetIndexInParent())
    {
        found->ClearChildren();
        found->GetParent()->RemoveChildAt(*found->GetIndexInParent());
    }
    // The pre-selected mark may still point to the removed node, so it joins the selection before
    // UpdateLists uses the tree again.
    mPreselectedNode = mSelectedNode;
    UpdateLists();
    return true;
}

void IMCBBrowser::ConfirmRemove(MCBTreeNode* node)
{
    if (node == nullptr || mMessagePopup == nullptr)
        return;
    // The user confirms this entry, not its place: a refresh before the
    // answer may put another one there. Gone by then, nothing is removed.
    const std::string key = NodeKey(*node);
    mMessagePopup->SetKind(IMessagePopup::kDelete);
    // The qualified name calls the base class's ShowMessage directly, bypassing any override.
    mMessagePopup->IMessagePopup::ShowMessage("Are you sure you want to remove this file ?");
    // The answer comes after this method has returned, when the browser may have been deleted; the
    // SafePointer is then null. The key is captured by value for the same reason.
    juce::Component::SafePointer<IMCBBrowser> self(this);
    mMessagePopup->SetButton(0, "Ok", [self, key] {
        if (self == nullptr)
            return true;
        if (MCBTreeNode* again = self->FindNodeByKey(key))
            self->RemoveNode(again);
        else
            CLOG("MCBBrowser", CLog::kWarning, "The entry to remove is no longer listed, nothing removed: ", key);
        return true;
    });
    mMessagePopup->SetButton(1, "Cancel", [] { return true; });
    mMessagePopup->Show();
}

// Joins the full path with the chain of names below the root, as in "path (/Bass/Deep)". The same
// path listed under two folders therefore gives two different keys.
std::string IMCBBrowser::NodeKey(const MCBTreeNode& node)
{
    std::string names;
    for (const MCBTreeNode* n = &node; n != nullptr && n->GetParent() != nullptr; n = n->GetParent())
        names = "/" + std::string(n->GetName()) + names;
    return node.GetFullPath(false) + " (" + names + ")";
}

MCBTreeNode* IMCBBrowser::FindNodeByKey(const std::string& key) const
{
    MCBTreeNode* root = mDataTree.get();
    if (root == nullptr)
        return nullptr;
    // The root is skipped because it is no entry of a column. If several nodes share a key, the
    // first one found is returned.
    return root->FindFirstIf([root, &key](MCBTreeNode* n) { return n != root && NodeKey(*n) == key; });
}

void IMCBBrowser::ConfirmRemoveAt(std::uint64_t column, std::uint64_t row)
{
    ConfirmRemove(FindNode(column, row));
}

// The data is refreshed on each showing. Focus is taken last and only if the browser is really on
// screen, since a hidden parent keeps isShowing false even after setVisible.
void IMCBBrowser::Show()
{
    setVisible(true);
    RefreshData();
    setWantsKeyboardFocus(true);
    if (isShowing() && !hasKeyboardFocus(true))
        grabKeyboardFocus();
}

// With a dispatcher, hiding is only requested and the dispatcher decides what happens; without one
// the browser hides itself.
void IMCBBrowser::Hide()
{
    setWantsKeyboardFocus(false);
    if (mDispatcher != nullptr)
        mDispatcher->OnBrowserHideRequested(*this);
    else
        setVisible(false);
}

} // namespace Corvane::JuceCorvaneLib
