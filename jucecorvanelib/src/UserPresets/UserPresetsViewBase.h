#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2.hpp>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}
class Button;
class ICablePointer;

/** Base of the user's tag and playlist lists: a column of button rows it
    owns and styles from the GUI file, the selection and the keyboard index,
    separators under the rows, a drag insertion line, an "IsEmpty" signal
    and the GUI's popups. A row whose press asked for a rebuild is kept
    (hidden, detached) until a rebuild with no button down. Message thread. */
class UserPresetsViewBase : public DeclarativeUI::SmartComponent,
                            public PopupsHelper,
                            public DeclarativeUI::ISmartComponentListener,
                            public juce::DragAndDropTarget
{
public:
    static constexpr int kDefaultItemHeight = 85;
    static constexpr int kDraggingLineHeight = 3;

    explicit UserPresetsViewBase(const std::string& name);
    ~UserPresetsViewBase() override;

    /** The list attributes of the node, else of its predefined style; the
        builder is kept until the whole GUI is loaded (popups, minimum
        height component). */
    void ReadAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder);

    virtual void ClearItems();
    virtual void UpdateItemsState();
    virtual bool IsItemActive(int index) const;
    virtual void OnItemClicked(int /*index*/) {}
    virtual void OnItemRightClicked(DeclarativeUI::SmartComponent* /*row*/) {}

    void InitAfterAllGUILoaded() override;
    /** Separators under the visible rows instead of a border. */
    void DrawBorder(juce::Graphics& g) override;

    void itemDragEnter(const SourceDetails&) override {}
    void itemDragMove(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails&) override {}
    bool shouldDrawDragImageWhenOver() override { return true; }

    /** Takes the row: styled, listened to, a hidden child until laid out. */
    void AddItem(std::unique_ptr<Button> row);
    /** Shows the insertion line at y − 1, kept inside the view. */
    void PlaceDraggingLine(int y);
    void HideDraggingLine();

    /** Where the view reads whether a mouse button is down and where the
        pointer is (the toolkit's main mouse source by default). */
    void SetPointer(ICablePointer& pointer) { mPointer = &pointer; }

    int GetItemCount() const { return static_cast<int>(mItems.size()); }
    Button* GetItem(int index) const;
    /** The row's position among the items; -1 for none. */
    int IndexOf(const juce::Component* row) const;
    Button* GetPendingRow() const { return mPendingRow.get(); }
    DeclarativeUI::SmartComponent& GetDraggingLine() { return *mDraggingLine; }
    int GetItemHeight() const { return mItemHeight; }
    float GetItemSpacing() const { return mItemSpacing; }
    int GetCurrentIndex() const { return mCurrentIndex; }
    const std::set<int>& GetSelection() const { return mSelection; }
    juce::Component* GetMinimumHeightComponent() const { return mMinimumHeightComponent; }
    juce::Colour GetSeparatorColour() const { return mSeparatorColour; }
    juce::Colour GetTextGreyColour() const { return mTextGreyColour; }

protected:
    /** Lays the view's item look onto the row. */
    void ApplyItemStyle(Button& row);

    std::vector<std::unique_ptr<Button>> mItems;
    bool mDrawSeparators = true;
    int mSubclassIndex = -1;
    bool mSubclassFlagA = false;
    bool mSubclassFlagB = false;
    std::set<int> mSelection;
    int mCurrentIndex = -1;
    std::unique_ptr<DeclarativeUI::SmartComponent> mDraggingLine;
    juce::Colour mItemHoverColour{0};
    juce::Colour mItemActiveColour{0};
    juce::Colour mTextHoverColour{0};
    juce::Colour mTextActiveColour{0};
    juce::Colour mTextGreyColour{0};
    juce::Colour mSeparatorColour{0};
    int mItemHeight = kDefaultItemHeight;
    float mRoundedCorners = 0.0f;
    float mItemSpacing = 0.0f;
    std::string mMinimumHeightComponentName;
    juce::Component* mMinimumHeightComponent = nullptr;
    boost::signals2::signal<void(int)> mIsEmpty;
    std::unique_ptr<Button> mPendingRow;
    DeclarativeUI::UIBuilder* mBuilder = nullptr;
    ICablePointer* mPointer;
};

} // namespace Corvane::JuceCorvaneLib
