#pragma once

#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBItemInfo.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBSeparator.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IMCBColumnOwner;

/** One column of a multi-column browser ("MCBBrowserlistcontainer"): a
    vertical scrolling list (or a grid with "number-of-column" above 1) of the
    children of one node. Rows are clones of the column's item template, made
    only in a window of about three screens around the visible part, with
    separator clones between them. Message thread only. */
class MCBBrowserListContainer : public ZoomableComponent
{
public:
    static constexpr std::int64_t kNone = -1;

    MCBBrowserListContainer(const std::string& name, DeclarativeUI::UIBuilder* builder);
    ~MCBBrowserListContainer() override;

    static std::unique_ptr<MCBBrowserListContainer> Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder);

    /** Empties the column and gives it n rows. */
    void SetRowCount(std::size_t count);
    /** Makes the missing rows of the window around `first` exist. */
    void EnsureRowsCreated(std::size_t first);
    void SelectRow(std::int64_t index, bool movePreselection);
    void PreselectRow(std::int64_t index);
    /** Scrolls the pre-selected row into view: centred, or with a quarter
        page of margin in the direction of the move. */
    void KeepPreselectedInView(bool centre, bool upwards);
    void RepaintRows();
    /** Row height and row separator height, scaled. */
    int GetRowHeight() const;
    int GetSeparatorHeight() const;

    void AutoScroll(int x, int y, int border, int maximumSpeed) override;
    std::unique_ptr<ZoomableComponent> Clone(const std::string& name) const override;
    void Hide() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void OnVisibleAreaChanged(const juce::Rectangle<int>& area) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    /** The zoomable's layout, then the rows' extent again: the layout would
        give the content the place it had when the column was made. */
    void UpdateChildrenBounds() override;
    bool keyPressed(const juce::KeyPress& key) override;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;

    void SetOwner(IMCBColumnOwner* owner) { mOwner = owner; }
    IMCBColumnOwner* GetOwner() const { return mOwner; }
    void SetColumnIndex(std::uint64_t index) { mColumnIndex = index; }
    std::uint64_t GetColumnIndex() const { return mColumnIndex; }
    std::int64_t GetNumberOfColumns() const { return mNumberOfColumns; }
    void SetItemTemplate(std::unique_ptr<IMCBBrowserItem> item) { mItemTemplate = std::move(item); }
    IMCBBrowserItem* GetItemTemplate() const { return mItemTemplate.get(); }
    void SetRowSeparatorTemplate(std::unique_ptr<MCBSeparator> separator) { mRowSeparator = std::move(separator); }
    void SetColumnSeparatorTemplate(std::unique_ptr<MCBSeparator> separator)
    {
        mColumnSeparator = std::move(separator);
    }
    MCBSeparator* GetRowSeparatorTemplate() const { return mRowSeparator.get(); }
    MCBSeparator* GetColumnSeparatorTemplate() const { return mColumnSeparator.get(); }
    std::size_t GetRowCount() const { return mRows.size(); }
    /** The row component, null while it is not created. */
    IMCBBrowserItem* GetRow(std::int64_t index) const;
    std::int64_t GetSelectedIndex() const { return mSelectedIndex; }
    std::int64_t GetPreselectedIndex() const { return mPreselectedIndex; }
    DeclarativeUI::SmartComponent& GetContent() const { return *mContent; }
    /** The "on" background of the template and of every created row. */
    void SetItemsActiveBackground(juce::Colour colour);

private:
    void ClearRows();
    void CreateRow(std::size_t index, const MCBItemInfo& info);
    void CreateSeparator(std::size_t index);
    int Scaled(int value) const;
    /** Row pitch: row height plus separator height. */
    int Pitch() const { return GetRowHeight() + GetSeparatorHeight(); }

    DeclarativeUI::SmartComponent* mContent = nullptr;
    /** The rows' extent SetRowCount gave the content; empty before. */
    juce::Rectangle<int> mContentBounds;
    IMCBColumnOwner* mOwner = nullptr;
    DeclarativeUI::UIBuilder* mBuilder;
    std::unique_ptr<IMCBBrowserItem> mItemTemplate;
    std::unique_ptr<MCBSeparator> mRowSeparator;
    std::unique_ptr<MCBSeparator> mColumnSeparator;
    std::int64_t mNumberOfColumns = 1;
    std::int64_t mSelectedIndex = kNone;
    std::int64_t mPreselectedIndex = kNone;
    std::uint64_t mColumnIndex = static_cast<std::uint64_t>(-1);
    std::vector<IMCBBrowserItem*> mRows;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mPreSelectedItemText;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mSelectedItemText;
};

} // namespace Corvane::JuceCorvaneLib
