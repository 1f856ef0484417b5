#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/SampleBrowser/ListItemStyle.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserItem.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
class UIBuilder;
} // namespace DeclarativeUI
class MessagePopup;
class ZoomableComponent;

/** The common part of the sample browser's lists: one folder shown as a
    column of rows inside a zoomable parent that scrolls it, a selected row
    drawn in the selection colours, clicks and keys passed to the concrete
    list, and removals confirmed in the editor's message popup first.
    Message thread only. */
class NewSampleBrowserList : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public NewSampleBrowserItem::Container
{
public:
    /** The icon font of the rows' glyphs. */
    static constexpr const char* kIconFontFile = "Corvane.ttf";

    NewSampleBrowserList(const std::string& name, DeclarativeUI::UIBuilder& builder);
    ~NewSampleBrowserList() override;

    /** The attributes every list reads: selection colours, item sizes,
        icons and font size. */
    void ReadCommonAttributes(const XmlNode& node, const XmlNode* styleNode);

    virtual void SelectItemByPath(const std::string& path);
    virtual std::int64_t GetSelectedIndex(bool main) const;
    virtual void SetSelectedIndex(std::int64_t index, bool main);
    virtual std::uint32_t LayoutItems() = 0;
    virtual void FillItems(bool a, bool b) = 0;
    virtual void RemoveConfirmed(const std::string& name) = 0;
    virtual void ChooseItem(NewSampleBrowserItem* item, bool commit) = 0;
    virtual std::string GetRemoveQuestion(const std::string& name) const = 0;
    virtual void ItemRemoved(NewSampleBrowserItem*) {}
    /** Whether SetFolder fills rows for the folder: when it is a folder on disk. */
    virtual bool CanFill(const std::string& folder) const;

    void SetFolder(const std::string& path, bool force, bool a, bool b);
    void DeselectItem();
    void SelectRelative(std::int32_t delta, bool commit, bool main);
    void RequestRemove(NewSampleBrowserItem* item) override;

    const std::string& GetFolder() const { return mFolder; }
    const std::string& GetSelectedPath() const { return mSelectedPath; }
    MessagePopup* GetMessagePopup() const { return mMessagePopup; }
    std::size_t GetItemCount() const { return mItems.size(); }
    NewSampleBrowserItem* GetItem(std::int64_t index) const;
    NewSampleBrowserItem* GetSelectedItem() const { return GetItem(mSelectedIndex); }
    const ListItemStyle& GetStyle() const { return mStyle; }
    void SetSampleType(std::string type) { mSampleType = std::move(type); }

    void InitAfterAllGUILoaded() override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void NotifyVisibilityChanged(bool showing) override;
    void paint(juce::Graphics&) override {}
    void focusLost(FocusChangeType cause) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

protected:
    /** Appends or inserts an owned row: visible, a child, listened to, and
        with the list as container when removable. */
    NewSampleBrowserItem* InsertItem(std::unique_ptr<NewSampleBrowserItem> item, std::size_t index, bool removable);
    /** Takes the row out and destroys it. */
    void DestroyItem(std::size_t index);
    void ResizeToItems();
    /** Scrolls the row into view and takes the keyboard focus. */
    void RevealAndFocus(const NewSampleBrowserItem& item);
    /** Places the rows with the given height and padding; the height needed. */
    std::uint32_t PlaceItems(int rowHeight, int paddingX, int paddingY, float indent);
    void TakeStyleFromDrawable();
    /** Whether the text part or one it inherits from sets a colour. */
    static bool HasTextColourInChain(const TextDrawable& text);
    ZoomableComponent* GetZoomableParent() const { return mZoomableParent; }
    int Scaled(float value) const { return static_cast<int>(value * mStyle.scale); }

    std::vector<std::unique_ptr<NewSampleBrowserItem>> mItems;
    ListItemStyle mStyle;
    std::string mSampleType;
    std::string mSelectedPath;
    std::int64_t mSelectedIndex = -1;
    bool mUpdating = false;
    DeclarativeUI::UIBuilder& mBuilder;

private:
    bool mWantedFocus = false;
    std::string mFolder;
    ZoomableComponent* mZoomableParent = nullptr;
    MessagePopup* mMessagePopup = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
