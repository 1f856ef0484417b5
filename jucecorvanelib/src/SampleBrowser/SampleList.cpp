/*
 * Shows the sample files of one folder as rows, and passes what the user picks, removes or
 * confirms to an owner. Create reads the accepted extensions from the XML, FillItems builds rows
 * from the files that pass them, and LayoutItems places those rows. Clicks and arrow keys both
 * lead to ChooseItem, which informs the owner before it focuses the row. The selection in
 * mSelectedPath and mSelectedIndex is shared by name lookup, key handling and painting. The owner
 * may be null, so each call to it is guarded.
 */
#include "jucecorvanelib/src/SampleBrowser/SampleList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserFiles.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/path/PathTools.h"

#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

bool IsExistingFolder(const std::string& path)
{
    std::error_code error;
    // The overload taking an error code returns false for a missing or unreadable path, where the
    // plain one could throw. The text is read as UTF-8.
    return !path.empty() && std::filesystem::is_directory(std::filesystem::u8path(path), error);
}

// Down wraps round and Up does not. With n = 3, Down from 2 gives 0, Up from 2 gives 1, and Up
// from 0 gives -1, so the first row stays selected.
std::int64_t StepListIndex(std::int64_t k, std::int64_t n, bool down)
{
    if (n <= 0)
        return -1;
    // With nothing selected, or an index left over from a longer list, either direction starts at
    // the first row.
    if (k < 0 || k >= n)
        return 0;
    if (down)
        return (k + 1) % n;
    return k == 0 ? -1 : k - 1;
}

SampleList::SampleList(const std::string& name, DeclarativeUI::UIBuilder& builder)
    : NewSampleBrowserList(name, builder)
{
    RegisterSignal("IsAdditionalElementClick", &mIsAdditionalElementClick);
}

std::unique_ptr<SampleList> SampleList::Create(XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder)
{
    auto list = std::make_unique<SampleList>(name, builder);
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* styleNode = context.GetStyledNode(&node);
    list->ReadCommonAttributes(node, styleNode);
    // This has to follow ReadCommonAttributes, because a height still at zero is taken as not
    // given.
    if (list->mStyle.itemHeight == 0.0f)
        list->mStyle.itemHeight = 30.0f;
    list->mExtensions =
        ParseSampleWildcard(context.ExpandConstants(XMLUtils::GetAttributeOr("wildcard", &node, styleNode, "*.wav")));
    list->SetSampleType(context.ExpandConstants(XMLUtils::GetAttributeOr("sample-type", &node, styleNode, "sample")));
    return list;
}

void SampleList::SelectByName(const std::string& name)
{
    if (name.empty())
    {
        DeselectItem();
        return;
    }
    // The old selection is dropped before the search, so a name that matches no row does not leave
    // the earlier row selected.
    DeselectItem();
    const std::string wanted = ToForwardSlashes(name);
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        NewSampleBrowserItem& item = *mItems[i];
        const std::string file = GetFileNameOfPath(ToForwardSlashes(item.GetItemName()));
        // A row for "Bank/Kick.wav" is compared as "Kick" while extensions are hidden. The
        // comparison is exact, so "kick" does not match it.
        const std::string shown = mStyle.showExtension ? file : RemoveExtension(file);
        if (shown == wanted)
        {
            mSelectedPath = name;
            mSelectedIndex = static_cast<std::int64_t>(i);
            item.SetColours(mStyle.selectedTextColour, mStyle.selectedBorderColour, mStyle.selectedBackgroundColour,
                            mStyle.hoverColour);
        }
        else
            item.SetColours(mStyle.textColour, mStyle.borderColour, mStyle.backgroundColour, mStyle.hoverColour);
        item.Repaint();
    }
}

void SampleList::SetFolder(const std::string& folder, bool force, bool notRemovable, bool defaultRow)
{
    if (!IsExistingFolder(folder))
        return;
    NewSampleBrowserList::SetFolder(folder, force, notRemovable, defaultRow);
}

void SampleList::FillItems(bool notRemovable, bool defaultRow)
{
    mStyle.showExtension = false;
    // Rows are appended in order, so the default row has to be added before the files to end up at
    // index 0. It carries a display name where the others carry a path.
    if (defaultRow)
        InsertItem(std::make_unique<NewSampleBrowserItem>(mDefaultSampleName, true, false, mStyle, true, false, false),
                   mItems.size(), false);
    for (const std::string& file : ListSampleFiles(GetFolder(), mExtensions))
    {
        NewSampleBrowserItem* item = InsertItem(
            std::make_unique<NewSampleBrowserItem>(file, notRemovable, false, mStyle, false, false, false),
            mItems.size(), false);
        item->SetContainer(this);
    }
}

std::uint32_t SampleList::LayoutItems()
{
    mStyle.showExtension = false;
    const int h = static_cast<int>(mStyle.scale * mStyle.itemHeight);
    // The second argument is the width left over after truncating 96.9 percent of it: a width of
    // 300 gives 300 - 290 = 10.
    return PlaceItems(h, getWidth() - static_cast<int>(static_cast<float>(getWidth()) * 0.969f), 0, 0.0f);
}

void SampleList::ChooseItem(NewSampleBrowserItem* item, bool)
{
    if (item == nullptr)
        return;
    if (mOwner != nullptr)
        mOwner->SampleSelected(item->GetItemName(), item->IsEmptyEntry());
    // The owner's callback may have refilled the list and destroyed the row. The pointer is
    // therefore only compared here, and used again only when a current row has that address.
    for (const auto& row : mItems)
        if (row.get() == item)
        {
            RevealAndFocus(*item);
            break;
        }
}

void SampleList::RemoveConfirmed(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->SampleRemoved(name);
}

std::string SampleList::GetRemoveQuestion(const std::string& name) const
{
    const std::string n = RemoveExtension(GetFileNameOfPath(ToForwardSlashes(name)));
    const std::string& t = mSampleType;
    return "Are you sure you want to delete " + t + " " + n + " ? This will affect all presets using this " + t +
           ".\nIf this " + t + " was used in the current preset, it will be removed as well.";
}

bool SampleList::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey)
    {
        const std::int64_t next = StepListIndex(mSelectedIndex, static_cast<std::int64_t>(mItems.size()),
                                                key == juce::KeyPress::downKey);
        // A step of -1 has to yield no item here, which is how Up on the first row leaves
        // everything unchanged.
        if (NewSampleBrowserItem* item = GetItem(next))
        {
            ChooseItem(item, false);
            // Assigned after ChooseItem, so the stepped index replaces whatever the owner's
            // callback left there. The item pointer should not be used at this point, as the
            // callback may have rebuilt the rows.
            mSelectedIndex = next;
        }
        // The key counts as handled even when the selection did not move, so a parent does not act
        // on it as well.
        return true;
    }
    if (key == juce::KeyPress::leftKey)
    {
        if (mOwner != nullptr)
            mOwner->GoToBankList();
        return true;
    }
    if (key == juce::KeyPress::returnKey)
    {
        if (mSelectedIndex != -1 && mOwner != nullptr)
            mOwner->CloseRequested();
        return true;
    }
    return false;
}

void SampleList::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    auto* item = dynamic_cast<NewSampleBrowserItem*>(component);
    // Clicking the row whose name is already the selected path does nothing, so the sample is not
    // loaded again.
    if (item == nullptr || item->GetItemName() == mSelectedPath)
        return;
    if (!item->GetItemName().empty())
        mIsAdditionalElementClick(0);
    ChooseItem(item, false);
}

void SampleList::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (dynamic_cast<NewSampleBrowserItem*>(component) != nullptr && mOwner != nullptr)
        mOwner->CloseRequested();
}

void SampleList::paintOverChildren(juce::Graphics& g)
{
    NewSampleBrowserList::paintOverChildren(g);
    if (mItems.empty())
        return;
    // The inset is truncated to whole pixels, so 0.5 draws no lines at all.
    const int t = static_cast<int>(mStyle.borderInset);
    if (t <= 0)
        return;
    // The cast picks the overload with a 0 to 255 range, making this roughly ten percent opaque. A
    // float argument would be read as 0 to 1.
    const juce::Colour normal = mStyle.textColour.withAlpha(static_cast<juce::uint8>(26));
    const auto n = static_cast<std::int64_t>(mItems.size());
    for (std::int64_t i = 0; i < n; ++i)
    {
        const NewSampleBrowserItem& item = *mItems[static_cast<std::size_t>(i)];
        const bool aroundSelected = mSelectedIndex >= 0 && (i == mSelectedIndex || i == mSelectedIndex + 1);
        g.setColour(aroundSelected ? mStyle.selectedTextColour : normal);
        g.fillRect(item.getX(), item.getY(), item.getWidth(), t);
    }
    const NewSampleBrowserItem& last = *mItems.back();
    // The last row has no successor to draw its lower edge, so that line is added here.
    g.setColour(mSelectedIndex == n - 1 ? mStyle.selectedTextColour : normal);
    g.fillRect(last.getX(), last.getBottom(), last.getWidth(), t);
}

} // namespace Corvane::JuceCorvaneLib
