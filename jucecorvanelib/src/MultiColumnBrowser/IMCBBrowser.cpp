// The browser base: attributes, loading, the data tree, the columns and
// their horizontal scroll, the name signals and the slots.

#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/RequiredChild.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/graphics/Easing.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBSeparator.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/timing/CTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// The name signals this browser emits itself; TryRegisterSignal passes other names to the base
// class. The emitters keep pointers to these literals, which last as long as the program.
const char* const kNameSignals[] = {"ItemNameChanged", "FirstColumnItemNameChanged", "ParentItemNameChanged",
                                    "ItemPathChanged"};

/** The declared parameters bind in declaration order: position i is the
    i-th parameter child, whatever its title. */
DeclarativeUI::ParamListInfo PositionalParams(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context)
{
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    // Names and titles both become positions, so three declared parameters end up as "0", "1" and
    // "2" whatever the markup called them.
    info.titles.clear();
    for (std::size_t i = 0; i < info.names.size(); ++i)
        info.titles.push_back(std::to_string(i));
    info.names = info.titles;
    return info;
}

// Appends the columns depth first. The order matters, because a column's place in the result
// becomes its column index. A column is not searched for further columns inside it.
void CollectColumns(DeclarativeUI::SmartComponent& component, std::vector<MCBBrowserListContainer*>& columns)
{
    for (const auto& child : component.GetNamedChildren())
    {
        if (!child.component)
            continue;
        if (auto* column = dynamic_cast<MCBBrowserListContainer*>(child.component.get()))
        {
            columns.push_back(column);
            continue;
        }
        CollectColumns(*child.component, columns);
        // Content attached to a scroll view is not among the named children, so it is visited
        // separately; it may be a column itself or hold some.
        if (auto* zoomable = dynamic_cast<ZoomableComponent*>(child.component.get()))
            if (DeclarativeUI::SmartComponent* attached = zoomable->GetAttachedComponent())
            {
                if (auto* column = dynamic_cast<MCBBrowserListContainer*>(attached))
                    columns.push_back(column);
                else
                    CollectColumns(*attached, columns);
            }
    }
}

/** A descendant by name, also inside the content of scroll views (which
    takes it out of the named children). */
DeclarativeUI::SmartComponent* FindDescendant(DeclarativeUI::SmartComponent& component, const std::string& name)
{
    // The ordinary search comes first. The loop below repeats it for each child only to reach the
    // content of scroll views at any depth.
    if (DeclarativeUI::SmartComponent* found = component.FindChildRecursive(name, false))
        return found;
    for (const auto& child : component.GetNamedChildren())
    {
        if (!child.component)
            continue;
        if (DeclarativeUI::SmartComponent* found = FindDescendant(*child.component, name))
            return found;
        if (auto* zoomable = dynamic_cast<ZoomableComponent*>(child.component.get()))
            if (DeclarativeUI::SmartComponent* attached = zoomable->GetAttachedComponent())
            {
                // The attached component is nobody's named child, so its own name has to be
                // compared here before its descendants are searched.
                if (attached->getName().toStdString() == name)
                    return attached;
                if (DeclarativeUI::SmartComponent* found = FindDescendant(*attached, name))
                    return found;
            }
    }
    return nullptr;
}

} // namespace

// Reads the attributes and stores names only; the components they refer to do not exist yet and
// are looked up in UpdateAfterChildrenLoading. The base class initialisers use the builder
// parameter because mBuilder is set after them.
IMCBBrowser::IMCBBrowser(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"),
      IViewControlledWithParamList(&builder, this, PositionalParams(node, name, builder.GetContext())),
      mBuilder(builder), mClock([] { return CTiming::SteadyNowNs(); })
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const auto flag = [&](const char* attribute, bool defaultValue) {
        return XMLUtils::GetBoolAttributeOr(attribute, &node, style, defaultValue, constants);
    };
    // Only attributes read with substituted set to true have constants expanded; the others keep
    // their text as written.
    const auto text = [&](const char* attribute, bool substituted, const char* defaultText = "") {
        const std::string value = XMLUtils::GetAttributeOr(attribute, &node, style, defaultText);
        return substituted ? context.ExpandConstants(value) : value;
    };
    mPreSelection = flag("pre-selection", true);
    mSelectOnClick = flag("select-on-click", true);
    mCloseOnClick = flag("close-on-click", true);
    mCloseOnDoubleClick = flag("close-on-double-click", true);
    mCloseOnReturn = flag("close-on-return", true);
    mCloseOnEscape = flag("close-on-escape", true);
    mUseBrowsingRotation = flag("use-browsing-rotation", false);
    mNotifyParamChange = flag("notify-param-change", true);
    mListContainerName = text("list-container", true);
    mListTemplateName = text("list-template", true);
    mItemTemplateName = text("item-template", true);
    mSeparatorTemplateName = text("separator-template", true);
    mZoomableName = text("zoomable-component", true);
    // The default is 250 ms. A negative value becomes 0, which makes ScrollToList jump without
    // animation.
    mAnimationDurationMs = static_cast<std::uint64_t>(std::max(
        0.0, XMLUtils::GetComputedAttributeOr("animation-duration-ms", &node, style, 250.0, constants,
                                              static_cast<double>(std::numeric_limits<std::int64_t>::max()))));
    mEasing = text("easing", true, "InQuad");
    mRules.defaultPath = text("dummy-item", false);
    mRules.groupDelimiter = text("merge-similar-node-delimiter", false);
    mRules.relocationFile = text("reorder-file", true);
    mRules.unlistedFile = text("reorder-unlisted-content", false);
    // The category is required only when unlisted content is asked for, since the rules then need
    // a place to put it.
    if (!mRules.unlistedFile.empty())
        mRules.unlistedCategory = context.GetRequiredAttribute("unlisted-content-category", &node, style, name);
    mRules.regroupFile = text("regroup-and-rename-file", false);
    mRules.randomRestrictionFile = text("random-restriction-file", false);
    mDefaultItem = text("default-item", false);
    mUsesFactoryUserPath = flag("uses-factory-user-path", true);
    mDefaultIsFactory = flag("default-is-factory", true);
    mLeafIconText = text("leaf-icon-text", true);
    mLeafActiveIconText = text("leaf-icon-text-active", true);
    mNodeIconText = text("node-icon-text", true);
    mNodeActiveIconText = text("node-icon-text-active", true);

    // Each emitter looks its signal up when it is called, so a signal registered later still
    // works, and emitting one that nobody registered does nothing.
    for (const char* signal : kNameSignals)
        mNameSignalEmitters[signal] = [this, signal](const std::string& value) {
            const auto found = mNameSignals.find(signal);
            if (found != mNameSignals.end() && found->second)
                (*found->second)(value);
        };
}

IMCBBrowser::~IMCBBrowser()
{
    stopTimer();
    // The columns' rows ask this browser while they go.
    for (MCBBrowserListContainer* column : mLists)
        column->SetOwner(nullptr);
    // Columns already cut from mLists but not yet flushed are found only in this queue.
    for (MCBBrowserListContainer* column : mRemovedLists)
        column->SetOwner(nullptr);
}

// -- Loading ------------------------------------------------------------------------------------

void IMCBBrowser::TakeTemplates()
{
    // An empty name means that no template was declared and gives null; a name that matches
    // nothing throws. A template that is found leaves the component tree and belongs to the
    // browser from then on.
    const auto take = [this](const std::string& name, const char* kind) -> std::unique_ptr<SmartComponent> {
        if (name.empty())
            return nullptr;
        std::unique_ptr<SmartComponent> found(DetachChildRecursive(name, true));
        if (!found)
            CORVANE_THROW("The declared " + std::string(kind) + " template " + name + " could not be found !");
        return found;
    };
    mItemTemplateOwner = take(mItemTemplateName, "item");
    mListTemplateOwner = take(mListTemplateName, "list");
    mSeparatorTemplateOwner = take(mSeparatorTemplateName, "separator");
    // A component of another type leaves the typed pointer null, which the later code treats like
    // an undeclared template.
    mItemTemplate = dynamic_cast<IMCBBrowserItem*>(mItemTemplateOwner.get());
    mListTemplate = dynamic_cast<MCBBrowserListContainer*>(mListTemplateOwner.get());
    mSeparatorTemplate = dynamic_cast<MCBSeparator*>(mSeparatorTemplateOwner.get());
}

// The order of the steps matters. The templates leave the tree before the columns are collected,
// or the list template could be taken for a column. Columns know their owner and index before data
// arrives, and the tree is built before InitSelection picks a node from it.
void IMCBBrowser::UpdateAfterChildrenLoading()
{
    if (!mZoomableName.empty())
        mZoomable = DeclarativeUI::GetRequiredChildAs<ZoomableComponent>(*this, mZoomableName, true);
    mListContainer = mListContainerName.empty() ? nullptr : FindDescendant(*this, mListContainerName);
    TakeTemplates();

    mLists.clear();
    CollectColumns(*this, mLists);
    // Remembers which columns came from the markup: these may be emptied and hidden, but are never
    // deleted by FlushRemovedLists.
    mDeclaredLists = mLists;
    for (std::size_t i = 0; i < mLists.size(); ++i)
    {
        mLists[i]->SetOwner(this);
        mLists[i]->SetColumnIndex(i);
    }
    // Starts at the last declared column: three columns give 2, none gives 0.
    mCurrentColumn = mLists.empty() ? 0 : mLists.size() - 1;

    BuildDataTree();
    InitSelection();
    DistributeRowTemplates();
    DistributeSeparators();
}

// Hands each directly declared child of type Template to the columns it names, then takes it out
// of the tree. One template may serve several columns, and give is called once for each match.
template <typename Template, typename Give>
void IMCBBrowser::DistributeDeclared(Give give)
{
    // Gathered first, because detaching a child while walking GetNamedChildren() would change the
    // list being walked.
    std::vector<Template*> declared;
    for (const auto& child : GetNamedChildren())
        if (auto* typed = dynamic_cast<Template*>(child.component.get()))
            declared.push_back(typed);
    for (Template* source : declared)
    {
        for (const std::string& listName : source->GetListNames())
            for (MCBBrowserListContainer* column : mLists)
                if (column->getName().toStdString() == listName)
                    give(*source, *column);
        // Kept, out of the display: the clones use its children as templates.
        removeChildComponent(source);
        // Detached before it is stored, so that the named children and mDeclaredTemplates do not
        // both hold it.
        DetachNamedChild(source);
        mDeclaredTemplates.emplace_back(source);
    }
}

// Templates declared for a column come first; the browser's default item template then fills only
// the columns still without one. A column with neither is an error, as its rows could not be
// built.
void IMCBBrowser::DistributeRowTemplates()
{
    DistributeDeclared<IMCBBrowserItem>([](IMCBBrowserItem& item, MCBBrowserListContainer& column) {
        std::unique_ptr<IMCBBrowserItem> clone = item.Clone("Template_Item");
        clone->SetupFromTemplate(item, -1, 0, 0);
        column.SetItemTemplate(std::move(clone));
    });
    for (MCBBrowserListContainer* column : mLists)
    {
        if (column->GetItemTemplate() != nullptr)
            continue;
        if (mItemTemplate == nullptr)
            CORVANE_THROW("List " + column->getName().toStdString() +
                          " has no dedicated item template, and there is no default item template in browser");
        std::unique_ptr<IMCBBrowserItem> clone = mItemTemplate->Clone("Template_Item");
        clone->SetupFromTemplate(*mItemTemplate, -1, 0, 0);
        column->SetItemTemplate(std::move(clone));
    }
}

// Unlike rows, separators are optional: a declared column that no separator names simply gets
// none. The browser-wide separator template serves only the columns made by GetOrCreateList.
void IMCBBrowser::DistributeSeparators()
{
    DistributeDeclared<MCBSeparator>([](MCBSeparator& separator, MCBBrowserListContainer& column) {
        std::unique_ptr<MCBSeparator> clone = separator.Clone();
        clone->SetupFromTemplate(separator, -1, 0, 0, -1);
        // One column can hold both kinds, since vertical and horizontal separators go to different
        // places.
        if (clone->IsVertical())
            column.SetColumnSeparatorTemplate(std::move(clone));
        else
            column.SetRowSeparatorTemplate(std::move(clone));
    });
}

void IMCBBrowser::InitAfterAllGUILoaded()
{
    // Looked up only now, as the popup may be loaded after this browser. The pointer is null if
    // there is none of that name and type.
    mMessagePopup = dynamic_cast<MessagePopup*>(mBuilder.FindComponent("MessagePopup"));
    ListenToGuiRoot();
}

void IMCBBrowser::ListenToGuiRoot()
{
    // A click anywhere on the GUI's background gives the shown browser the
    // keyboard focus back.
    DeclarativeUI::SmartComponent* root = mBuilder.GetContext().rootComponent;
    if (root != nullptr && root != this)
        root->AddListener(this);
}

// -- Data -----------------------------------------------------------------------------------------

void IMCBBrowser::RefreshData()
{
    // Both node pointers refer into the tree that is destroyed here, so they are cleared before
    // anything can follow them.
    mDataTree.reset();
    mSelectedNode = nullptr;
    mPreselectedNode = nullptr;
    BuildDataTree();
    InitSelection();
    // InitSelection returns before it cuts any column when there is no node, so only columns
    // queued earlier are dealt with here.
    if (mSelectedNode == nullptr)
    {
        FlushRemovedLists();
        return;
    }
    // The depth is signed; a negative one counts as column 0.
    mCurrentColumn = static_cast<std::uint64_t>(std::max<std::int64_t>(0, mSelectedNode->GetDepth()));
    UpdateLists();
}

// Creates the tree, applies the rules, filters, and calls OnDataTreeBuilt last, so that the hook
// sees the final nodes. Without a tree the hook is not called. Anything that keeps node pointers
// must drop them before a rebuild.
void IMCBBrowser::BuildDataTree()
{
    CreateDataTree();
    if (!mDataTree)
        return;
    mRules.resourcesFolder = Resources::GetInstance().GetResourcesFolder();
    mRules.Apply(*mDataTree);
    if (mNodeFilter)
    {
        // Children before their parent, each removed as RemoveChildAt does.
        std::function<void(MCBTreeNode&)> filter = [&](MCBTreeNode& parent) {
            // Counts down so that a removal moves only children already visited: with three
            // children, removing index 1 shifts the old index 2, which is done. A parent is judged
            // after its own children, so the filter sees what is left of it.
            for (std::size_t i = parent.GetChildCount(); i-- > 0;)
            {
                MCBTreeNode* child = parent.GetChild(i);
                if (child == nullptr)
                    continue;
                filter(*child);
                if (!mNodeFilter(child))
                    parent.RemoveChildAt(i);
            }
        };
        filter(*mDataTree);
    }
    OnDataTreeBuilt();
}

void IMCBBrowser::InitSelection()
{
    mSelectedNode = GetInitialNode();
    if (mPreSelection)
        mPreselectedNode = mSelectedNode;
    if (mSelectedNode == nullptr)
        return;
    // A leaf at depth 2 needs columns 0 to 2, so three are kept. A group at depth 1 also keeps
    // three, because the column after its own shows its children.
    const auto depth = static_cast<std::uint64_t>(std::max<std::int64_t>(0, mSelectedNode->GetDepth()));
    TruncateLists(mSelectedNode->IsLeaf() ? depth + 1 : depth + 2);
}

void IMCBBrowser::UpdateLists()
{
    // Nothing is filled while the browser is hidden.
    if (!IsBrowserShowing())
        return;
    if (!mDataTree || mSelectedNode == nullptr)
    {
        TruncateLists(0);
        for (MCBBrowserListContainer* column : mLists)
            column->RepaintRows();
        return;
    }
    // For a path of 2, 0, 5 column 0 shows the root's children with row 2 selected, column 1 the
    // children of that node with row 0 selected, and so on. The walk starts at the root, which has
    // no column of its own.
    const std::vector<std::uint64_t> path = mSelectedNode->GetIndexPath();
    MCBTreeNode* walked = mDataTree.get();
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        MCBTreeNode* child = walked != nullptr && !walked->IsLeaf() ? walked->GetChild(path[i]) : nullptr;
        MCBBrowserListContainer* column = GetOrCreateList(i);
        // The path no longer fits the tree. Later columns are still created if needed, but their
        // rows and selection are left alone.
        if (child == nullptr)
        {
            walked = nullptr;
            continue;
        }
        // The row count comes before the selection, so that the selected row lies within the
        // column's range.
        column->SetRowCount(walked->GetChildCount());
        column->SelectRow(static_cast<std::int64_t>(path[i]), true);
        if (column->GetRow(static_cast<std::int64_t>(path[i])) != nullptr)
        {
            column->KeepPreselectedInView(true, false);
            column->PreselectRow(static_cast<std::int64_t>(path[i]));
        }
        walked = child;
    }
    for (MCBBrowserListContainer* column : mLists)
        column->RepaintRows();
}

// An empty path gives the root. A path that tries to go through a leaf gives null, and so does any
// path without a tree.
MCBTreeNode* IMCBBrowser::NodeAtPath(const std::vector<std::uint64_t>& path) const
{
    MCBTreeNode* node = mDataTree.get();
    for (std::uint64_t index : path)
    {
        if (node == nullptr || node->IsLeaf())
            return nullptr;
        node = node->GetChild(index);
    }
    return node;
}

// Finds the node behind a cell by following the chosen row of each column to its left. For column
// 2, row 4 it takes the chosen rows of columns 0 and 1, then child 4 of the node reached. Null
// means that a column on the way has no choice or that the way ends at a leaf.
MCBTreeNode* IMCBBrowser::FindNode(std::uint64_t column, std::uint64_t row) const
{
    MCBTreeNode* node = mDataTree.get();
    for (std::uint64_t i = 0; i < column; ++i)
    {
        if (node == nullptr || node->IsLeaf() || i >= mLists.size())
            return nullptr;
        // With pre-selection on, the columns to the right follow the preselected row, not the
        // selected one.
        const std::int64_t chosen = mPreSelection ? mLists[i]->GetPreselectedIndex() : mLists[i]->GetSelectedIndex();
        if (chosen < 0)
            return nullptr;
        node = node->GetChild(static_cast<std::uint64_t>(chosen));
    }
    if (node == nullptr || node->IsLeaf())
        return nullptr;
    return node->GetChild(row);
}

MCBItemInfo IMCBBrowser::GetItemInfo(std::uint64_t column, std::uint64_t row)
{
    // Returned with its default values if the cell has no node, so callers need no null check.
    MCBItemInfo info;
    if (MCBTreeNode* node = FindNode(column, row))
    {
        info.isFactory = node->isFactory;
        info.isLeaf = node->IsLeaf();
        info.displayName = std::string(node->GetDisplayName());
    }
    return info;
}

// -- Columns ----------------------------------------------------------------------------------------

bool IMCBBrowser::IsDeclared(const MCBBrowserListContainer* column) const
{
    return std::find(mDeclaredLists.begin(), mDeclaredLists.end(), column) != mDeclaredLists.end();
}

// Returns the column at this index, cloning as many as are missing. Both templates are checked
// before the first clone, so a missing one throws while mLists is still unchanged.
MCBBrowserListContainer* IMCBBrowser::GetOrCreateList(std::uint64_t column)
{
    if (column < mLists.size())
        return mLists[column];
    const std::string index = std::to_string(column);
    if (mListTemplate == nullptr)
        CORVANE_THROW("New list for index " + index +
                      " requested, but there is no list template (see attribute \"list-template\")");
    if (mItemTemplate == nullptr)
        CORVANE_THROW("New list for index " + index +
                      " requested, but there is no item template (see attribute \"item-template\")");
    // Cut columns stay in the container until they are flushed, so they must go before new ones
    // with the same indices are added.
    if (mListContainer != nullptr)
        FlushRemovedLists();
    // Fills the whole gap: with two columns present, a request for index 4 creates 2, 3 and 4.
    for (std::uint64_t i = mLists.size(); i <= column; ++i)
    {
        std::unique_ptr<ZoomableComponent> cloned = mListTemplate->Clone("List #" + std::to_string(i));
        // A second view of the same object; cloned stays its owner until it is released or moved
        // below, so a throw before that frees the clone.
        auto* created = dynamic_cast<MCBBrowserListContainer*>(cloned.get());
        if (created == nullptr)
            CORVANE_THROW("New list for index " + std::to_string(i) + " could not be cloned");
        std::unique_ptr<IMCBBrowserItem> item = mItemTemplate->Clone("tmp");
        item->CopySettingsFrom(*mItemTemplate);
        item->UpdateAfterChildrenLoading();
        created->SetItemTemplate(std::move(item));
        // The declared separator model serves the cloned columns.
        if (mSeparatorTemplate != nullptr)
        {
            std::unique_ptr<MCBSeparator> separator = mSeparatorTemplate->Clone();
            separator->SetupFromTemplate(*mSeparatorTemplate, -1, 0, 0, -1);
            if (separator->IsVertical())
                created->SetColumnSeparatorTemplate(std::move(separator));
            else
                created->SetRowSeparatorTemplate(std::move(separator));
        }
        // Set before UpdateAfterChildrenLoading, so the column knows its browser and place when it
        // finishes loading.
        created->SetOwner(this);
        created->SetColumnIndex(i);
        created->UpdateAfterChildrenLoading();
        created->SetRowCount(0);
        mLists.push_back(created);
        if (mListContainer != nullptr)
        {
            // The container takes ownership through its named children. It is updated before the
            // scroll view around it, which depends on its content.
            mListContainer->addAndMakeVisible(created);
            mListContainer->AddNamedChild(cloned.release());
            mListContainer->UpdateAfterChildrenLoading();
            if (mZoomable != nullptr)
                mZoomable->UpdateAfterChildrenLoading();
        }
        else
            mUnplacedLists.push_back(std::move(cloned));
    }
    return mLists[column];
}

// Limits the row to its first count columns. The rest are only queued, so they can stay on screen
// while the view scrolls away; FlushRemovedLists empties or deletes them later.
void IMCBBrowser::TruncateLists(std::uint64_t count)
{
    // Kept for FlushRemovedLists, because the limit may rise again before a queued column is dealt
    // with.
    mKeptCount = count;
    bool beyond = false;
    for (std::size_t i = count; i < mLists.size(); ++i)
    {
        beyond = true;
        // The queue must hold a column once only: a second entry would lead to a deleted column
        // being used.
        if (std::find(mRemovedLists.begin(), mRemovedLists.end(), mLists[i]) == mRemovedLists.end())
            mRemovedLists.push_back(mLists[i]);
    }
    std::int64_t target = static_cast<std::int64_t>(count);
    // Without a list template a cut column could not be made again, so mLists is then left at its
    // full length.
    if (beyond && mListTemplate != nullptr)
    {
        // Declared columns stay in the row; they are only emptied and hidden.
        const std::size_t kept = std::max<std::size_t>(count, mDeclaredLists.size());
        // With five columns, three of them declared, and a count of 2, columns 2, 3 and 4 are
        // queued but mLists shrinks only to 3. The scroll target is then 1, the last column kept.
        if (kept < mLists.size())
            mLists.resize(kept);
        target = static_cast<std::int64_t>(count) - 1;
    }
    // A count of 0 with columns to cut gives a target of -1, and the view stays where it is.
    if (target >= 0)
        ScrollToList(static_cast<std::uint64_t>(target));
}

// Finishes what TruncateLists queued. Columns still in the row are hidden at most; the others are
// taken from whichever owner GetOrCreateList gave them, the container or mUnplacedLists, and
// destroyed.
void IMCBBrowser::FlushRemovedLists()
{
    std::vector<MCBBrowserListContainer*> queued;
    // Swapped out first, so that anything queued while this loop runs lands in a fresh list and
    // does not disturb the iteration.
    queued.swap(mRemovedLists);
    for (MCBBrowserListContainer* column : queued)
    {
        const bool listed = std::find(mLists.begin(), mLists.end(), column) != mLists.end();
        if (IsDeclared(column) || listed)
        {
            // Still a column of the row (declared, or never cut): emptied only.
            const auto index = static_cast<std::size_t>(std::find(mLists.begin(), mLists.end(), column) - mLists.begin());
            // A column queued at index 2 may be wanted again by now: if the limit has since risen
            // to 4, it is left as it is.
            if (!listed || index >= mKeptCount)
                column->Hide();
            continue;
        }
        // Cleared first, as the rows would otherwise ask the browser while their column is being
        // destroyed.
        column->SetOwner(nullptr);
        if (mListContainer != nullptr)
        {
            // Taken off the display before the named child is deleted, after which the pointer
            // must not be used.
            mListContainer->removeChildComponent(column);
            mListContainer->DeleteNamedChild(column);
        }
        else
            mUnplacedLists.erase(std::remove_if(mUnplacedLists.begin(), mUnplacedLists.end(),
                                                [column](const auto& owned) { return owned.get() == column; }),
                                 mUnplacedLists.end());
    }
    if (mListContainer != nullptr)
        mListContainer->Repaint();
}

void IMCBBrowser::SetViewX(int x)
{
    if (mZoomable != nullptr)
        mZoomable->GetViewport().setViewPosition(x, 0);
}

void IMCBBrowser::ScrollToList(std::uint64_t column)
{
    // TruncateLists passes the count itself when it cut nothing, which is one past the end if all
    // columns are kept: 3 of 3 becomes index 2.
    if (column == mLists.size() && column > 0)
        column = mLists.size() - 1;
    if (column >= mLists.size() || mZoomable == nullptr)
        return;
    MCBBrowserListContainer* list = mLists[column];
    SmartComponent* content = mZoomable->GetAttachedComponent();
    if (list == nullptr || content == nullptr)
        return;
    const juce::Rectangle<int> area = content->getLocalArea(list, list->getLocalBounds());
    const int viewWidth = mZoomable->getWidth();
    // The smaller value shows the column's right edge without hiding its left one. A column from
    // 400 to 600 in a view 500 wide gives min(400, 100) = 100; one from 400 to 1000 gives min(400,
    // 500) = 400.
    int position = std::min(area.getX(), area.getRight() - viewWidth);
    if (column + 1 < mLists.size())
    {
        MCBBrowserListContainer* next = mLists[column + 1];
        if (next != nullptr && next->isVisible() && next->GetRowCount() > 0)
        {
            const juce::Rectangle<int> nextArea = content->getLocalArea(next, next->getLocalBounds());
            // A filled next column is brought into view as well, as far as this column's left edge
            // allows: if it ends at 800, the example becomes min(400, 300) = 300.
            position = std::min(area.getX(), nextArea.getRight() - viewWidth);
        }
    }
    if (mAnimationDurationMs == 0)
    {
        SetViewX(position);
        return;
    }
    // A running animation only gets the new target and keeps its start and end times, so repeated
    // calls do not prolong it.
    mAnimation.targetOffset = position;
    if (mAnimation.running)
        return;
    const std::int64_t now = mClock();
    mAnimation.startTime = now;
    // The clock counts nanoseconds, so 250 ms adds 250,000,000.
    mAnimation.endTime = now + static_cast<std::int64_t>(mAnimationDurationMs) * 1000000;
    // The content moves left as the view scrolls right: an x of -120 means an offset of 120.
    mAnimation.startOffset = -content->getX();
    mAnimation.running = true;
    startTimer(kAnimationStepMs);
}

void IMCBBrowser::timerCallback()
{
    if (!mAnimation.running)
    {
        stopTimer();
        return;
    }
    const std::int64_t now = mClock();
    if (now >= mAnimation.endTime)
    {
        // Set to the exact target, since the last eased step may have stopped short of it.
        SetViewX(mAnimation.targetOffset);
        mAnimation.running = false;
        stopTimer();
        // Cut columns without a place in the row are deleted only now that the scroll has ended.
        if (mListContainer != nullptr)
            FlushRemovedLists();
        return;
    }
    if (now < mAnimation.startTime)
        return;
    // Nanoseconds become milliseconds and then a fraction: 125 ms into 250 ms gives 0.5. The
    // divisor is not 0, as ScrollToList starts no animation for a duration of 0.
    const double t = static_cast<double>(now - mAnimation.startTime) / 1.0e6 / static_cast<double>(mAnimationDurationMs);
    const double eased = ComputeEasing(static_cast<float>(std::clamp(t, 0.0, 1.0)), GetEasingFromString(mEasing));
    // From 100 to 300, InQuad turns 0.5 into 0.25 and the view goes to 150. The offset is rounded
    // down to whole pixels.
    SetViewX(static_cast<int>(std::floor(mAnimation.startOffset +
                                         eased * (mAnimation.targetOffset - mAnimation.startOffset))));
}

// -- Parameters, signals and slots ------------------------------------------------------------------

bool IMCBBrowser::IsBound(std::size_t position) const
{
    // A position is unbound if fewer parameters were declared or if its id is -1.
    return position < ParamList::ids.size() && ParamList::ids[position] != -1;
}

void IMCBBrowser::WriteParam(std::size_t position, const std::string& text)
{
    if (!IsBound(position))
        return;
    // The text is sent as its bytes, without a terminating zero.
    SetParamData(ParamList::ids[position], std::vector<std::uint8_t>(text.begin(), text.end()), true);
}

void IMCBBrowser::UpdateViewFromModel(int paramId)
{
    // Only the hide-legacy parameter concerns the view here. A change that arrives before there is
    // a tree is ignored.
    if (!IsBound(kHideLegacy) || paramId != ParamList::ids[kHideLegacy] || !mDataTree)
        return;
    mRules.hideLegacy = GetParameterController(paramId).GetPlainValue() > 0.5f;
    // The rules take effect while the tree is built, so the new flag needs a full rebuild, which
    // also starts again from the initial node.
    RefreshData();
}

void IMCBBrowser::EmitNameSignal(const std::string& signal, const std::string& text)
{
    const auto emitter = mNameSignalEmitters.find(signal);
    if (emitter == mNameSignalEmitters.end())
    {
        CLOG("gui", CLog::kError, "Signal not found for browser ", getName().toStdString(), " : ", signal);
        return;
    }
    // The connected slots run first, then the dispatcher, which is told even if nobody registered
    // the signal.
    emitter->second(text);
    if (mDispatcher != nullptr)
        mDispatcher->OnBrowserSignal(*this, signal, text);
}

bool IMCBBrowser::TryRegisterSignal(const std::string& name)
{
    if (mNameSignalEmitters.count(name) != 0)
    {
        auto& signal = mNameSignals[name];
        // The signal is created on the first request; later requests find it and succeed without
        // registering it twice.
        if (!signal)
        {
            signal = std::make_unique<boost::signals2::signal<void(const std::string&)>>();
            RegisterSignal(name, signal.get());
        }
        return true;
    }
    return SmartComponent::TryRegisterSignal(name);
}

std::map<std::string, std::function<void()>> IMCBBrowser::PlainSlots()
{
    // The slots without arguments, shared by RunSlot and TryRegisterSlot so that both know the
    // same names. Next and Previous move the pre-selection only while the browser is visible and a
    // click does not select; NavigateToNext and NavigateToPrevious depend on the pre-selection
    // setting alone.
    return {
        {"OpenBrowser", [this] { Show(); }},
        {"CloseBrowser", [this] { Hide(); }},
        {"ToggleVisibleBrowser", [this] { isVisible() ? Hide() : Show(); }},
        {"RefreshData", [this] { RefreshData(); }},
        {"NavigateToNext", [this] { Navigate(1, mPreSelection, false, false); }},
        {"NavigateToPrevious", [this] { Navigate(-1, mPreSelection, false, false); }},
        {"Next", [this] { Navigate(1, mPreSelection && isVisible() && !mSelectOnClick, false, true); }},
        {"Previous", [this] { Navigate(-1, mPreSelection && isVisible() && !mSelectOnClick, false, true); }},
        {"Back",
         [this] {
             // At the root, or with no current node, there is nowhere to go back to and the slot
             // does nothing.
             if (MCBTreeNode* current = GetCurrentNode(); current != nullptr && current->GetParent() != nullptr)
                 GoBack(mPreSelection);
         }},
        {"Validate", [this] { Validate(); }},
        {"SelectRandom", [this] { SelectRandom(); }},
    };
}

// Runs a slot directly by name. It returns false for a name outside the table, which includes
// SetItemsBGActiveColor because that one needs an argument.
bool IMCBBrowser::RunSlot(const std::string& name)
{
    const std::map<std::string, std::function<void()>> plain = PlainSlots();
    const auto found = plain.find(name);
    if (found == plain.end())
        return false;
    found->second();
    return true;
}

bool IMCBBrowser::TryRegisterSlot(const std::string& name)
{
    const std::map<std::string, std::function<void()>> plain = PlainSlots();
    if (const auto found = plain.find(name); found != plain.end())
    {
        RegisterSlot<void()>(name, found->second);
        return true;
    }
    if (name == "SetItemsBGActiveColor")
    {
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) {
            // Parsed before anything is coloured, so a text that throws leaves the old colours in
            // place.
            const juce::Colour colour = ZColour::ParseHexColourOrThrow(text);
            // The templates are coloured too, so that columns cloned later match those already
            // shown.
            if (mListTemplate != nullptr)
                mListTemplate->SetItemsActiveBackground(colour);
            if (mItemTemplate != nullptr)
                mItemTemplate->SetActiveBackgroundColour(colour);
            for (MCBBrowserListContainer* column : mLists)
            {
                column->SetItemsActiveBackground(colour);
                column->RepaintRows();
            }
        });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

} // namespace Corvane::JuceCorvaneLib
