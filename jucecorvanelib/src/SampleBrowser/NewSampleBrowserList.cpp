#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

NewSampleBrowserList::NewSampleBrowserList(const std::string& name, DeclarativeUI::UIBuilder& builder)
    : SmartComponent(name), mBuilder(builder)
{
    // Colours arrive as colour expressions of this build's constants.
    const auto colourSlot = [this](juce::Colour ListItemStyle::*field) {
        return std::function<void(const std::string&)>([this, field](const std::string& text) {
            mStyle.*field = ZColour::ParseColourExpression(mBuilder.GetContext(), text);
        });
    };
    RegisterSlot<void(const std::string&)>("SetTextColorSelected", colourSlot(&ListItemStyle::selectedTextColour));
    RegisterSlot<void(const std::string&)>("SetBorderColorSelected", colourSlot(&ListItemStyle::selectedBorderColour));
    RegisterSlot<void(const std::string&)>("SetBgColorSelected", colourSlot(&ListItemStyle::selectedBackgroundColour));
}

NewSampleBrowserList::~NewSampleBrowserList()
{
    for (auto& item : mItems)
    {
        item->RemoveListener(this);
        removeChildComponent(item.get());
    }
}

void NewSampleBrowserList::ReadCommonAttributes(const XmlNode& node, const XmlNode* styleNode)
{
    DeclarativeUI::SShared& context = mBuilder.GetContext();
    const auto colour = [&](const char* name, juce::Colour& field) {
        if (const XmlAttribute* attribute = XMLUtils::FindAttribute(name, &node, styleNode))
            field = ZColour::GetColourFromAttribute(attribute, context);
    };
    colour("text-color-selected", mStyle.selectedTextColour);
    colour("border-color-selected", mStyle.selectedBorderColour);
    colour("bg-color-selected", mStyle.selectedBackgroundColour);
    const auto& constants = context.GetDoubleConstants();
    constexpr double kMax = 1.0e6;
    const auto number = [&](const char* name, float fallback) {
        return static_cast<float>(
            XMLUtils::GetComputedAttributeOr(name, &node, styleNode, fallback, constants, kMax));
    };
    mStyle.itemHeight = number("item-height", mStyle.itemHeight);
    mStyle.itemPaddingX = number("item-padding-x", -1.0f);
    mStyle.itemPaddingY = number("item-padding-y", -1.0f);
    mStyle.displayIcon = XMLUtils::GetBoolAttributeOr("display-icon", &node, styleNode, true, constants);
    mStyle.fontSize = number("fontsize", 14.0f);
    mStyle.sampleIcon =
        context.ExpandConstants(XMLUtils::GetAttributeOr("sample-icon", &node, styleNode, mStyle.sampleIcon));
    mStyle.folderIcon =
        context.ExpandConstants(XMLUtils::GetAttributeOr("folder-icon", &node, styleNode, mStyle.folderIcon));
    // The row glyphs are characters of the icon font.
    try
    {
        mStyle.iconFont = ZFont::GetInstance().GetFont(kIconFontFile);
    }
    catch (const std::exception& error)
    {
        mStyle.iconFont.reset();
        CLOG("sample", CLog::kWarning, "[SampleBrowser] ", getName().toStdString(), ": no icon font: ", error.what());
    }
}

NewSampleBrowserItem* NewSampleBrowserList::GetItem(std::int64_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mItems.size())
        return nullptr;
    return mItems[static_cast<std::size_t>(index)].get();
}

//--- Selection -------------------------------------------------------------------

void NewSampleBrowserList::SelectItemByPath(const std::string& path)
{
    if (path.empty())
    {
        DeselectItem();
        return;
    }
    mSelectedPath.clear();
    mSelectedIndex = -1;
    const std::string wanted = ToForwardSlashes(path);
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        NewSampleBrowserItem& item = *mItems[i];
        if (mSelectedIndex == -1 && ToForwardSlashes(item.GetItemName()) == wanted)
        {
            mSelectedPath = item.GetItemName();
            mSelectedIndex = static_cast<std::int64_t>(i);
            item.SetColours(mStyle.selectedTextColour, mStyle.selectedBorderColour, mStyle.selectedBackgroundColour,
                            mStyle.selectedBackgroundColour);
        }
        else
            item.SetColours(mStyle.textColour, mStyle.borderColour, mStyle.backgroundColour, mStyle.hoverColour);
        item.Repaint();
    }
}

std::int64_t NewSampleBrowserList::GetSelectedIndex(bool) const
{
    return mSelectedIndex;
}

void NewSampleBrowserList::SetSelectedIndex(std::int64_t index, bool)
{
    mSelectedIndex = index;
}

void NewSampleBrowserList::DeselectItem()
{
    if (NewSampleBrowserItem* item = GetItem(mSelectedIndex))
        item->SetColours(mStyle.textColour, mStyle.borderColour, mStyle.backgroundColour, mStyle.hoverColour);
    mSelectedIndex = -1;
    mSelectedPath.clear();
    Repaint();
}

void NewSampleBrowserList::SelectRelative(std::int32_t delta, bool commit, bool main)
{
    const auto n = static_cast<std::int64_t>(mItems.size());
    if (n == 0)
        return;
    const std::int64_t k = GetSelectedIndex(main);
    std::int64_t next = -1;
    if (k == -1)
        next = delta > 0 ? delta - 1 : 0;
    else if (k == 0)
        next = delta == n ? n - 1 : delta;
    else if (k + delta >= 0)
        next = (k + delta) % n;
    if (NewSampleBrowserItem* item = GetItem(next))
    {
        ChooseItem(item, commit);
        SetSelectedIndex(next, commit);
    }
}

//--- Rows ------------------------------------------------------------------------

void NewSampleBrowserList::SetFolder(const std::string& path, bool force, bool a, bool b)
{
    if (path == mFolder && !force)
        return;
    mFolder = path;
    while (!mItems.empty())
        DestroyItem(mItems.size() - 1);
    if (!CanFill(path))
        return;
    FillItems(a, b);
    ResizeToItems();
}

bool NewSampleBrowserList::CanFill(const std::string& folder) const
{
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::u8path(folder), error);
}

NewSampleBrowserItem* NewSampleBrowserList::InsertItem(std::unique_ptr<NewSampleBrowserItem> item, std::size_t index,
                                                       bool removable)
{
    NewSampleBrowserItem* raw = item.get();
    index = std::min(index, mItems.size());
    mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    raw->setVisible(true);
    addAndMakeVisible(raw);
    raw->AddListener(this);
    if (removable)
        raw->SetContainer(this);
    return raw;
}

void NewSampleBrowserList::DestroyItem(std::size_t index)
{
    if (index >= mItems.size())
        return;
    NewSampleBrowserItem* item = mItems[index].get();
    ItemRemoved(item);
    item->RemoveListener(this);
    removeChildComponent(item);
    mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
}

void NewSampleBrowserList::ResizeToItems()
{
    mUpdating = true;
    const std::uint32_t height = LayoutItems();
    setBounds(getX(), getY(), getWidth(), static_cast<int>(height));
    mUpdating = false;
}

std::uint32_t NewSampleBrowserList::PlaceItems(int rowHeight, int paddingX, int paddingY, float indent)
{
    const int pitch = rowHeight + paddingY;
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        NewSampleBrowserItem& item = *mItems[i];
        const int x = static_cast<int>(static_cast<float>(item.GetDepth()) * indent);
        item.setBounds(x, pitch * static_cast<int>(i), getWidth() - x - paddingX, rowHeight);
        item.ApplyStyle(mStyle);
    }
    return static_cast<std::uint32_t>(std::max(0, pitch * static_cast<int>(mItems.size() + 1)));
}

void NewSampleBrowserList::RevealAndFocus(const NewSampleBrowserItem& item)
{
    if (mZoomableParent != nullptr)
        mZoomableParent->AutoScroll(item.getX(), item.getY() + item.getHeight() / 2, item.getHeight() / 2,
                                    getHeight());
    if (!hasKeyboardFocus(false))
    {
        mWantedFocus = getWantsKeyboardFocus() && isEnabled();
        setWantsKeyboardFocus(true);
        grabKeyboardFocus();
    }
}

//--- Removal ---------------------------------------------------------------------

void NewSampleBrowserList::RequestRemove(NewSampleBrowserItem* item)
{
    if (item == nullptr || mMessagePopup == nullptr)
        return;
    const std::string name = item->GetItemName();
    mMessagePopup->SetKind(IMessagePopup::kDelete);
    mMessagePopup->ShowMessage(GetRemoveQuestion(name));
    if (mMessagePopup->GetButtonSlot(0).button != nullptr)
        mMessagePopup->SetButton(0, "Ok", [this, name] {
            RemoveConfirmed(name);
            return true;
        });
    if (mMessagePopup->GetButtonSlot(1).button != nullptr)
        mMessagePopup->SetButton(1, "Cancel", [] { return true; });
    mMessagePopup->Show();
}

//--- Component -------------------------------------------------------------------

void NewSampleBrowserList::InitAfterAllGUILoaded()
{
    mMessagePopup = dynamic_cast<MessagePopup*>(mBuilder.FindComponent("MessagePopup"));
    if (mMessagePopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
    juce::Component* parent = getParentComponent();
    while (parent != nullptr && dynamic_cast<SmartComponent*>(parent) == nullptr)
        parent = parent->getParentComponent();
    mZoomableParent = dynamic_cast<ZoomableComponent*>(parent);
    if (mZoomableParent == nullptr)
        throw std::runtime_error("Parent of SampleBrowserList \"" + getName().toStdString() +
                                 "\" should be a zoomablecomponent");
}

bool NewSampleBrowserList::HasTextColourInChain(const TextDrawable& text)
{
    for (const IDrawable* drawable = &text; drawable != nullptr; drawable = drawable->GetParent())
        if (const auto* part = dynamic_cast<const TextDrawable*>(drawable); part != nullptr && part->HasOwnColour())
            return true;
    return false;
}

void NewSampleBrowserList::TakeStyleFromDrawable()
{
    // The whole font (name, style, spacing); the rows set their own size.
    mStyle.font = GetTextDrawable().GetFont();
    // In pixels: the relative bounds are fractions of the list.
    mStyle.textX = static_cast<int>(GetTextDrawable().GetDrawingBounds().getX());
    mStyle.borderInset = GetInheritedBorderEnabled() && GetInheritedBorderOffset() <= 0.0f
                             ? std::max(0.1f, GetBorder().GetInheritedThickness())
                             : 0.0f;
    mStyle.cornerSize = GetInheritedRoundedCornersSize();
    mStyle.scale = GetScale();
}

void NewSampleBrowserList::UpdateAfterChildrenLoading()
{
    const int justification = GetTextDrawable().GetInheritedJustification();
    mStyle.justification = justification != 0 ? justification : 36;
    // A text colour set nowhere keeps the style's white: the inherited query
    // would answer transparent, and the rows' names would not show.
    if (HasTextColourInChain(GetTextDrawable()))
        mStyle.textColour = GetTextDrawable().GetInheritedTextColour();
    // Only a hover colour of the list's own: the hover drawable would
    // otherwise inherit the list's background.
    const FilledDrawable& hoverBackground = GetHoverDrawable().GetBackground();
    const juce::Colour hover = hoverBackground.GetInheritedColour();
    mStyle.hoverColour = !hoverBackground.HasOwnColour() || hover.isTransparent()
                             ? juce::Colour(ListItemStyle::kNoColour)
                             : hover;
    mStyle.borderColour = GetBorder().GetInheritedColour();
    mStyle.backgroundColour = GetBackground().GetInheritedColour();
    TakeStyleFromDrawable();
}

void NewSampleBrowserList::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (mUpdating)
        return;
    TakeStyleFromDrawable();
    (void)LayoutItems();
}

void NewSampleBrowserList::NotifyVisibilityChanged(bool showing)
{
    if (mZoomableParent != nullptr && GetItem(mSelectedIndex) != nullptr)
    {
        const int h = mItems.front()->getHeight();
        mZoomableParent->AutoScroll(0, h * static_cast<int>(mSelectedIndex), 3 * h,
                                    std::numeric_limits<std::int32_t>::max());
    }
    SmartComponent::NotifyVisibilityChanged(showing);
}

void NewSampleBrowserList::focusLost(FocusChangeType)
{
    setWantsKeyboardFocus(mWantedFocus);
}

void NewSampleBrowserList::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    auto* item = dynamic_cast<NewSampleBrowserItem*>(component);
    if (item != nullptr && item->GetItemName() != mSelectedPath)
        ChooseItem(item, false);
}

} // namespace Corvane::JuceCorvaneLib
