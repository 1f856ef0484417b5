#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserFiles.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/path/PathTools.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

NewSampleList::NewSampleList(const std::string& name, DeclarativeUI::UIBuilder& builder)
    : NewSampleBrowserList(name, builder)
{
}

std::unique_ptr<NewSampleList> NewSampleList::Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder)
{
    auto list = std::make_unique<NewSampleList>(name, builder);
    const XmlNode* styleNode = builder.GetContext().GetStyledNode(&node);
    list->ReadListAttributes(node, styleNode, XMLUtils::GetAttributeOr("wildcard", &node, styleNode, "*.wav"));
    return list;
}

void NewSampleList::ReadListAttributes(const XmlNode& node, const XmlNode* styleNode, const std::string& wildcard)
{
    DeclarativeUI::SShared& context = mBuilder.GetContext();
    const auto& constants = context.GetDoubleConstants();
    mUseCueItem = XMLUtils::GetBoolAttributeOr("use-cue-item", &node, styleNode, false, constants);
    mHighlightLastLine = XMLUtils::GetBoolAttributeOr("highlight-last-line", &node, styleNode, true, constants);
    mCloseOnItemDoubleClick =
        XMLUtils::GetBoolAttributeOr("close-on-item-double-click", &node, styleNode, false, constants);
    ReadCommonAttributes(node, styleNode);
    if (mStyle.itemHeight == 0.0f)
        mStyle.itemHeight = 30.0f;
    mExtensions = ParseSampleWildcard(context.ExpandConstants(wildcard));
    SetSampleType(context.ExpandConstants(XMLUtils::GetAttributeOr("sample-type", &node, styleNode, "sample")));
}

//--- Selections ------------------------------------------------------------------

void NewSampleList::SelectItemByPath(const std::string& path, bool cue)
{
    if (path.empty())
    {
        DeselectItem();
        return;
    }
    if (!cue)
    {
        mSelectedPath.clear();
        mSelectedIndex = -1;
    }
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        NewSampleBrowserItem& item = *mItems[i];
        const bool match = ToForwardSlashes(item.GetItemName()) == path;
        if (!cue)
        {
            if (match)
            {
                mSelectedPath = path;
                mSelectedIndex = static_cast<std::int64_t>(i);
                item.SetTextColour(mStyle.selectedTextColour);
                item.SetBackgroundColour(mStyle.selectedBackgroundColour);
                item.SetRowHoverColour(mStyle.selectedBackgroundColour);
                if (!mUseCueItem)
                    item.SetBorderColour(mStyle.selectedBorderColour);
            }
            else
            {
                item.SetTextColour(mStyle.textColour);
                item.SetBackgroundColour(mStyle.backgroundColour);
                item.SetRowHoverColour(mStyle.hoverColour);
                if (!mUseCueItem)
                    item.SetBorderColour(mStyle.borderColour);
            }
        }
        else if (match)
        {
            mCuePath = path;
            mCueIndex = static_cast<std::int64_t>(i);
            item.SetBorderColour(mStyle.selectedBorderColour);
        }
        else
            item.SetBorderColour(mStyle.borderColour);
        item.Repaint();
    }
}

std::int64_t NewSampleList::GetSelectedIndex(bool main) const
{
    return main ? mSelectedIndex : mCueIndex;
}

void NewSampleList::SetSelectedIndex(std::int64_t index, bool main)
{
    (main ? mSelectedIndex : mCueIndex) = index;
}

//--- Rows ------------------------------------------------------------------------

void NewSampleList::FillItems(bool readOnly, bool withEmptyEntry)
{
    mStyle.showExtension = false;
    const std::vector<std::string> files = ListSampleFiles(GetFolder(), mExtensions);
    if (withEmptyEntry)
        InsertItem(std::make_unique<NewSampleBrowserItem>(mDefaultEntryName, true, false, mStyle, true, false, false),
                   mItems.size(), false);
    for (const std::string& file : files)
        InsertItem(std::make_unique<NewSampleBrowserItem>(file, readOnly, false, mStyle, false, false, false),
                   mItems.size(), true);
}

std::uint32_t NewSampleList::LayoutItems()
{
    mStyle.showExtension = false;
    const int h = Scaled(mStyle.itemHeight);
    const int px = mStyle.itemPaddingX < 0.0f ? static_cast<int>(static_cast<float>(getWidth()) * 0.031f)
                                              : Scaled(mStyle.itemPaddingX);
    const int py = mStyle.itemPaddingY < 0.0f ? 0 : Scaled(mStyle.itemPaddingY);
    return PlaceItems(h, px, py, 0.0f);
}

void NewSampleList::ChooseItem(NewSampleBrowserItem* item, bool commit)
{
    if (item == nullptr || item->IsFolder())
        return;
    if (mOwner != nullptr)
    {
        if (mUseCueItem && !commit)
            mOwner->SampleCued(item->GetItemName(), item->GetDepth());
        else
            mOwner->SampleSelected(item->GetItemName(), item->IsEmptyEntry(), item->GetDepth());
    }
    RevealAndFocus(*item);
}

void NewSampleList::RemoveConfirmed(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->SampleRemoved(name);
}

std::string NewSampleList::GetRemoveQuestion(const std::string& name) const
{
    const std::string n = RemoveExtension(GetFileNameOfPath(name));
    const std::string& t = mSampleType;
    return "Are you sure you want to delete " + t + " " + n + "? This will affect all presets using this " + t +
           ".\nIf this " + t + " was used in the current preset, it will be removed as well.";
}

//--- Keys and mouse --------------------------------------------------------------

void NewSampleList::StepCue(int delta)
{
    const auto n = static_cast<std::int64_t>(mItems.size());
    const std::int64_t k = GetSelectedIndex(false);
    std::int64_t next = -1;
    if (k == -1)
        next = 0;
    else if (delta < 0)
        next = k == 0 ? -1 : k - 1;
    else
        next = k == 0 ? (n == 1 ? 0 : 1) : (k + 1) % std::max<std::int64_t>(1, n);
    if (NewSampleBrowserItem* item = GetItem(next))
    {
        ChooseItem(item, false);
        SetSelectedIndex(next, false);
    }
}

bool NewSampleList::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey)
    {
        StepCue(key == juce::KeyPress::upKey ? -1 : 1);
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
            mOwner->SampleSelected(mSelectedPath, false, 0);
        return true;
    }
    return false;
}

void NewSampleList::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    auto* item = dynamic_cast<NewSampleBrowserItem*>(component);
    if (item == nullptr || mOwner == nullptr)
        return;
    if (mUseCueItem)
    {
        if (item->IsFolder())
            return;
        mOwner->SampleSelected(item->GetItemName(), item->IsEmptyEntry(), item->GetDepth());
        mOwner->CloseRequested(item->GetItemName());
    }
    else if (mCloseOnItemDoubleClick)
        mOwner->CloseRequested(item->GetItemName());
}

void NewSampleList::paintOverChildren(juce::Graphics& g)
{
    NewSampleBrowserList::paintOverChildren(g);
    if (mItems.empty())
        return;
    const int t = static_cast<int>(mStyle.borderInset);
    if (t <= 0)
        return;
    g.setColour(mStyle.textColour.withAlpha(0.1f));
    for (const auto& item : mItems)
        g.fillRect(item->getX(), item->getY(), item->getWidth(), t);
    const NewSampleBrowserItem& last = *mItems.back();
    if (mHighlightLastLine && mSelectedIndex == static_cast<std::int64_t>(mItems.size()) - 1)
        g.setColour(mStyle.selectedTextColour);
    g.fillRect(last.getX(), last.getBottom(), last.getWidth(), t);
}

} // namespace Corvane::JuceCorvaneLib
