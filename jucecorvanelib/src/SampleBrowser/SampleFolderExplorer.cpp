/*
 * Shows a folder tree as one flat list of rows, each row carrying its depth. Opening a folder
 * inserts its contents right after its row, and closing it removes the deeper rows that follow, so
 * row order and depths together are the tree. ChooseItem marks a folder row with a request,
 * ApplyExpandRequests carries it out and ResizeToItems then adapts the size. mOpenChain remembers
 * the folder names down to the last one opened, so FillItems can open that branch again after the
 * rows are rebuilt.
 */
#include "jucecorvanelib/src/SampleBrowser/SampleFolderExplorer.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserFiles.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "basictools/path/PathTools.h"
#include "basictools/stl/StlUtils.h"

namespace Corvane::JuceCorvaneLib
{

SampleFolderExplorer::SampleFolderExplorer(const std::string& name, DeclarativeUI::UIBuilder& builder, float indent)
    : NewSampleList(name, builder), mIndent(indent)
{
}

std::unique_ptr<SampleFolderExplorer> SampleFolderExplorer::Create(XmlNode& node, const std::string& name,
                                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    // The indent belongs to the element itself, never to its style.
    const auto indent = static_cast<float>(XMLUtils::GetComputedAttributeOr(
        "folder-item-offsetx", &node, nullptr, 20.0, context.GetDoubleConstants(), 1.0e6));
    // Unlike the indent, the wildcard may come from the style as well; "*.wav" applies when
    // neither gives one.
    const XmlNode* styleNode = context.GetStyledNode(&node);
    const std::string wildcard = XMLUtils::GetAttributeOr("wildcard", &node, styleNode, "*.wav");
    auto explorer = std::make_unique<SampleFolderExplorer>(name, builder, indent);
    explorer->ReadListAttributes(node, styleNode, wildcard);
    return explorer;
}

//--- Rows ------------------------------------------------------------------------

void SampleFolderExplorer::FillItems(bool readOnly, bool)
{
    mStyle.showExtension = false;
    // The top level must be in place first, because the restore step looks for the open folders
    // among the existing rows.
    AddFolderContents(GetFolder(), 0, 0, readOnly);
    RestoreExpandedFolders();
}

void SampleFolderExplorer::AddFolderContents(const std::string& folder, std::size_t index, std::int64_t depth,
                                             bool readOnly)
{
    const FolderContents contents = ListFolderContents(folder, mExtensions);
    // index advances across both loops, so the rows form one unbroken block, folders before files.
    // Inserted at 3, two folders and one file take rows 3, 4 and 5.
    for (const std::string& path : contents.folders)
        InsertEntry(path, index++, true, depth, readOnly);
    for (const std::string& path : contents.files)
        InsertEntry(path, index++, false, depth, readOnly);
}

void SampleFolderExplorer::InsertEntry(const std::string& path, std::size_t index, bool folder, std::int64_t depth,
                                       bool readOnly)
{
    auto item = std::make_unique<NewSampleBrowserItem>(path, readOnly, !mUserFolderView, mStyle, false, folder,
                                                       mUserFolderView);
    item->SetDepth(depth);
    InsertItem(std::move(item), index, true);
}

void SampleFolderExplorer::RestoreExpandedFolders()
{
    std::size_t c = 0;
    // One forward pass is enough, since the children are inserted at i + 1 and come up next. With
    // the chain "Drums", "Kicks", the "Drums" row is opened first and "Kicks" is then found among
    // the rows below it. A name that is gone from the disk leaves the rest of the chain unopened.
    for (std::size_t i = 0; i < mItems.size() && c < mOpenChain.size(); ++i)
    {
        NewSampleBrowserItem& item = *mItems[i];
        if (!item.IsFolder() || GetFileNameOfPath(item.GetItemName()) != mOpenChain[c])
            continue;
        item.SetFolderMarker(true);
        AddFolderContents(item.GetItemName(), i + 1, item.GetDepth() + 1, false);
        ++c;
    }
}

void SampleFolderExplorer::ApplyExpandRequests()
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        NewSampleBrowserItem& item = *mItems[i];
        if (item.expandRequested)
        {
            item.expandRequested = false;
            AddFolderContents(item.GetItemName(), i + 1, item.GetDepth() + 1, false);
            item.SetFolderMarker(true);
        }
        else if (item.collapseRequested)
        {
            item.collapseRequested = false;
            // Descendants are the following rows that are deeper than this one: after a row of
            // depth 0, depths 1, 2, 1, 0 lose the first three. DestroyItem shifts the rest up, so
            // the index stays at i + 1.
            while (i + 1 < mItems.size() && mItems[i + 1]->GetDepth() > item.GetDepth())
                DestroyItem(i + 1);
            item.SetFolderMarker(false);
        }
    }
}

std::uint32_t SampleFolderExplorer::LayoutItems()
{
    mStyle.showExtension = false;
    const int h = Scaled(mStyle.itemHeight);
    // A negative padding means unset: the horizontal one then becomes 3.1 % of the width, cut to
    // whole pixels (400 gives 12), and the vertical one 0.
    const int px = mStyle.itemPaddingX < 0.0f ? static_cast<int>(static_cast<float>(getWidth()) * 0.031f)
                                              : Scaled(mStyle.itemPaddingX);
    const int py = mStyle.itemPaddingY < 0.0f ? 0 : Scaled(mStyle.itemPaddingY);
    return PlaceItems(h, px, py, mIndent);
}

//--- Choices ---------------------------------------------------------------------

void SampleFolderExplorer::MoveCursorTo(const NewSampleBrowserItem& item)
{
    const std::string name = item.GetItemName();
    // Rows are matched by their full path, as equal file names can occur in different folders.
    // Without a match the cursor stays where it was.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i]->GetItemName() == name)
        {
            mCursor = static_cast<std::int64_t>(i);
            return;
        }
}

void SampleFolderExplorer::RecordExpandedChain(const NewSampleBrowserItem& item)
{
    mOpenChain.clear();
    const std::string name = item.GetItemName();
    // Cuts the shown folder off the front: with "/u/User" shown, "/u/User/Drums/Kicks" leaves
    // "/Drums/Kicks" and the chain becomes "Drums", "Kicks".
    const std::string relative = name.size() > GetFolder().size() ? name.substr(GetFolder().size()) : std::string();
    // One-character elements (the leading separator among them) are not kept.
    for (const std::string& element : stlutils::Split(relative, "/"))
        if (element.size() > 1)
            mOpenChain.push_back(element);
}

void SampleFolderExplorer::ChooseItem(NewSampleBrowserItem* item, bool commit)
{
    if (item == nullptr)
        return;
    MoveCursorTo(*item);
    // Files go to the base class; what follows concerns folders alone, for which commit has no
    // effect.
    if (!item->IsFolder())
    {
        NewSampleList::ChooseItem(item, commit);
        return;
    }
    RecordExpandedChain(*item);
    if (item->expanded)
    {
        item->collapseRequested = true;
        // The chain was recorded down to this folder, so closing it drops the last name and its
        // parents stay open on the next fill.
        if (!mOpenChain.empty())
            mOpenChain.pop_back();
    }
    else
        item->expandRequested = true;
    // The flags set above do nothing by themselves; this pass changes the rows, and the size can
    // be computed only after it.
    ApplyExpandRequests();
    ResizeToItems();
    if (!hasKeyboardFocus(false))
    {
        setWantsKeyboardFocus(true);
        grabKeyboardFocus();
    }
}

void SampleFolderExplorer::CueRow(std::int64_t index)
{
    NewSampleBrowserItem* item = GetItem(index);
    // Folder rows send no cue, so moving the cursor across them leaves the owner uninformed.
    if (item != nullptr && !item->IsFolder() && mOwner != nullptr)
        mOwner->SampleCued(item->GetItemName(), item->GetDepth());
}

bool SampleFolderExplorer::keyPressed(const juce::KeyPress& key)
{
    NewSampleBrowserItem* current = GetItem(mCursor);
    if (current == nullptr)
        return false;
    const std::int64_t before = mCursor;
    const auto last = static_cast<std::int64_t>(mItems.size()) - 1;
    const auto chooseAtCue = [this](bool commit) {
        // Works on the selected row rather than on mCursor, and falls back to row 0 when the
        // selected index is negative.
        const std::int64_t cue = std::max<std::int64_t>(0, GetSelectedIndex(false));
        if (NewSampleBrowserItem* row = GetItem(cue))
        {
            NewSampleList::ChooseItem(row, commit);
            SetSelectedIndex(cue, commit);
        }
    };
    if (key == juce::KeyPress::upKey)
    {
        // The decrement comes before the call, so the row reached is the one cued. On the first
        // row nothing moves, yet the key still counts as handled.
        if (mCursor > 0)
            CueRow(--mCursor);
    }
    else if (key == juce::KeyPress::downKey)
    {
        if (mCursor < last)
            CueRow(++mCursor);
    }
    else if (key == juce::KeyPress::leftKey)
    {
        // At the top level this leaves for the bank list, even from an open folder. Deeper down it
        // closes an open folder and does nothing on a file or a closed folder.
        if (current->GetDepth() == 0)
        {
            if (mOwner != nullptr)
                mOwner->GoToBankList();
        }
        else if (current->IsFolder() && current->expanded)
            ChooseItem(current, true);
    }
    else if (key == juce::KeyPress::rightKey)
    {
        if (current->IsFolder())
        {
            if (!current->expanded)
                ChooseItem(current, true);
        }
        else
            chooseAtCue(false);
    }
    else if (key == juce::KeyPress::returnKey)
    {
        if (current->IsFolder())
            ChooseItem(current, true);
        else
            chooseAtCue(true);
    }
    else
        return false;

    // Borders change only when the cursor moved: the row left behind gets its normal colour back
    // and the one reached is highlighted.
    if (mCursor != before)
    {
        if (NewSampleBrowserItem* left = GetItem(before))
        {
            left->SetBorderColour(mStyle.borderColour);
            left->Repaint();
        }
        if (NewSampleBrowserItem* reached = GetItem(mCursor))
            reached->SetBorderColour(mStyle.selectedBorderColour);
    }
    if (NewSampleBrowserItem* cursorRow = GetItem(mCursor))
    {
        // Passes the middle of the row and half its height, so the scrolling parent can bring the
        // whole row into view.
        if (GetZoomableParent() != nullptr)
            GetZoomableParent()->AutoScroll(cursorRow->getX(), cursorRow->getY() + cursorRow->getHeight() / 2,
                                            cursorRow->getHeight() / 2, getHeight());
        cursorRow->Repaint();
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
