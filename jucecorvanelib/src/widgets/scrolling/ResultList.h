/*
 * Keeps the state of a list of rows by index and pulls the text from an ISRows whenever it needs
 * it. Input ends in the virtual RowClicked and Notify methods, which pass it on to the listeners,
 * so a subclass can step in before they hear of it. Setters store their value without a layout or
 * repaint, which makes them fit for setup before loading. After that UpdateAfterChildrenLoading
 * prepares the fonts and UpdateChildrenBounds sets the height and the columns.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentAH.h"
#include "jucecorvanelib/src/widgets/scrolling/CellGlyphCache.h"
#include "jucecorvanelib/src/widgets/scrolling/ISRows.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultListAttributes.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultListColumn.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2.hpp>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}
class ZoomableComponent;

/** A table of text rows in columns with hover, highlight, selection,
    double clicks, arrow keys, a hover marquee for overflowing cells and row
    drags. The base of the editor's result lists: subclasses give the rows
    (themselves, as ISRows) and react to the events. Message thread only. */
class ResultList : public DeclarativeUI::SmartComponent, public juce::MultiTimer
{
public:
    // The callbacks have empty bodies, so a listener overrides just those it needs. Listeners are
    // not owned and must be removed before they are destroyed.
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnRowClicked(int /*row*/, int /*kind*/) {}
        virtual void OnDeleteRequested(const std::vector<int>& /*rows*/) {}
        virtual void OnRowEvent(int, int, bool) {}
        virtual void OnSelectionChanged(const std::vector<int>& /*rows*/) {}
        virtual void OnHoverChanged(int /*row*/) {}
    };

    class ResultListAH : public DeclarativeUI::SmartComponentAH
    {
    public:
        explicit ResultListAH(ResultList& list);

    private:
        ResultList& mList;
    };

    enum Timers
    {
        kClickTimer = 0,
        kMarqueeTimer = 1
    };
    // Passed on to listeners as a plain int, so the values are part of their contract.
    enum ClickKind
    {
        kDoubleClick = 0,
        kClick = 1,
        kRightClick = 2
    };
    // Serves as both the double click limit and the delay of a waiting single click; the two must
    // match, or a click could be reported before its double click arrives.
    static constexpr int kDoubleClickMs = 400;
    // In pixels, and it has to be exceeded: a drag starts at 7.
    static constexpr int kDragStartDistance = 6;
    static constexpr int kMaxDragImageRows = 25;
    static constexpr const char* kIconFont = "fontawesome-webfont.ttf";

    /** firstRowFont: row 0's font; empty for the list's font. */
    ResultList(const std::string& name, const ResultListAttributes& attributes, ISRows* rows,
               const std::string& firstRowFont = {});
    ~ResultList() override;

    /** Reads the style from the node, else its predefined style. Throws
        CException for a missing required attribute. */
    static ResultListAttributes GetResultListAttribute(const XmlNode& node, DeclarativeUI::UIBuilder& builder,
                                                       const std::string& name);

    void AddListener(IListener* listener) { mListeners.insert(listener); }
    void RemoveListener(IListener* listener) { mListeners.erase(listener); }

    // Reached from the mouse, the click timer and the keyboard. An override that does not call
    // this version stops the click from reaching listeners.
    virtual void RowClicked(int kind, int row, int x, juce::ModifierKeys mods);
    // A row that answers false is painted dimmed, with the icon if one is set, and its clicks are
    // not reported.
    virtual bool IsRowClickable(int /*row*/) const { return true; }
    virtual void NotifyDeleteRequested(const std::vector<int>& rows);
    virtual void NotifyRowEvent(int a, int b, bool flag);
    virtual void NotifyRowClicked(int row, int kind);
    virtual void NotifySelectionChanged(const std::vector<int>& rows);
    virtual void NotifyHoverChanged(int row);
    virtual void SetSelection(const std::vector<int>& rows, bool scroll);
    virtual void SetHighlightedRow(int row);
    virtual void UpdateAccessibleTitle(const std::string& text, bool flag);
    virtual int GetColumnTextWidth(int column) const;
    // Called for each row being painted, so it should be quick. Changes show on rows that are
    // neither selected, hovered nor highlighted.
    virtual void AdjustRowColours(juce::Colour& /*primary*/, juce::Colour& /*secondary*/, int /*row*/) {}
    virtual void ResizeToRows();
    virtual int GetDragSourceFlags() const { return 128; }
    // Does nothing here: a subclass that enables dragging must override it to start the actual
    // drag. GetDraggedRows() is already filled when it is called.
    virtual void StartRowDrag(juce::DragAndDropContainer& /*container*/, const juce::Image& /*image*/,
                              juce::Point<int> /*offset*/)
    {
    }

    void AddRowToSelection(int row);
    void RemoveRowFromSelection(int row);
    void SelectRangeTo(int row);
    void SelectFirstRowAndFocus();
    int GetRowAtY(int y) const;
    int GetRowY(int row) const;
    void ScrollToRow(int row);
    int GetFirstVisibleRow() const;
    int GetLastVisibleRow() const;
    void LayoutColumns(int available, int startX);
    /** The image of the dragged rows and its offset from the pointer. */
    juce::Image MakeDragImage(juce::Point<int> mouseDown, juce::Point<int>& offset);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;
    void timerCallback(int timerId) override;

    // Set by subclasses after construction.
    void SetClickMode(int mode) { mClickMode = mode; }
    void SetMultiSelection(bool on) { mMultiSelection = on; }
    void SetSelectionLocked(bool on) { mSelectionLocked = on; }
    void SetDeleteAllowed(bool on) { mDeleteAllowed = on; }
    // Empty rows kept below the data; they add to the height and can be hovered, but hold no text.
    void SetExtraRows(int rows) { mExtraRows = rows; }
    void SetNoScrollOnLayout(bool on) { mNoScrollOnLayout = on; }
    void SetMarqueeEnabled(bool on) { mMarqueeEnabled = on; }
    void SetRightClicksReported(bool on) { mRightClicksReported = on; }
    void SetDragEnabled(bool on) { mDragEnabled = on; }
    // Does not lay the columns out; LayoutColumns has to run afterwards, as it does in
    // UpdateChildrenBounds.
    void SetColumns(std::vector<ResultListColumn> columns) { mColumns = std::move(columns); }

    const std::vector<int>& GetSelection() const { return mSelection; }
    juce::Colour GetTextHoverColour() const { return mTextHoverColour; }
    juce::Colour GetTextActiveColour() const { return mTextActiveColour; }
    // A share of the width after loading; before that it is still the size from the attributes.
    float GetFontSizeRatio() const { return mFontSize; }
    int GetHoveredRow() const { return mHoveredRow; }
    int GetHighlightedRow() const { return mHighlightedRow; }
    const std::vector<ResultListColumn>& GetColumns() const { return mColumns; }
    const std::vector<int>& GetMarqueeOffsets() const { return mMarqueeOffsets; }
    float GetMarqueeElapsed() const { return mMarqueeElapsed; }
    ZoomableComponent* GetContainer() const { return mContainer; }
    bool IsDragging() const { return mDragging; }
    const std::vector<int>& GetDraggedRows() const { return mDraggedRows; }
    /** Row height in pixels at the current width. */
    int GetRowHeightPixels() const;
    bool IsLoaded() const { return mLoaded; }

protected:
    ISRows& Rows() const { return *mRowModel; }
    const std::set<IListener*>& GetListeners() const { return mListeners; }
    // Neither repaints nor tells listeners, so the caller has to refresh the list.
    void ResetHover() { mHoveredRow = -1; }
    bool IsSelected(int row) const;
    /** Clears the selection and selects the row alone, telling listeners. */
    void SelectOnly(int row);
    void StartMarquee();
    void SetMarqueeOffset(int row, int offset);
    void RepaintRow(int row);
    juce::Font RowFont(int row) const;
    void FindContainer();

    boost::signals2::signal<void()> mListChanged;
    boost::signals2::signal<void()> mListDoubleClicked;

private:
    // Ordered by address, so listeners must not depend on the order in which they are called.
    std::set<IListener*> mListeners;
    ISRows* mRowModel = nullptr;
    bool mLoaded = false;
    std::int64_t mLastClickTime = 0;
    int mLastClickedRow = -1;
    // 1 holds a single click back until the double click time is over; other values report it at
    // once.
    int mClickMode = 0;
    // The row whose click waits for the timer, or -1 for none.
    int mPendingRow = -1;
    int mPendingX = 0;
    int mPendingMods = 0;
    juce::Colour mTextHoverColour, mTextActiveColour, mTextGreyColour, mBgHoverColour, mBgActiveColour,
        mBarColour;
    std::string mFont;
    std::string mFirstRowFont;
    juce::Font mListFont, mFirstFont, mIconFontValue;
    float mFontSize = 0.0f;
    float mRowHeight = 0.0f;
    float mPadding = 0.0f;
    bool mMultiSelection = true;
    bool mSelectionLocked = false;
    bool mDeleteAllowed = true;
    // In the order of selection, without following the data: when rows are inserted or removed,
    // the owner has to set it again.
    std::vector<int> mSelection;
    // Can equal the row count while an extra row is hovered, so check it before reading a cell.
    int mHoveredRow = -1;
    // Shown like a hover but set by code; selecting a row clears it.
    int mHighlightedRow = -1;
    int mExtraRows = 1;
    std::vector<ResultListColumn> mColumns;
    ZoomableComponent* mContainer = nullptr;
    bool mNoScrollOnLayout = false;
    bool mMarqueeEnabled = false;
    // Pause and step are in milliseconds, speed in milliseconds per pixel. The pause is used at
    // both ends of the scroll.
    float mMarqueePause = 500.0f;
    float mMarqueeStep = 30.0f;
    float mMarqueeSpeed = 20.0f;
    float mMarqueeDuration = 0.0f;
    // The largest overflow among the columns as a negative number of pixels; 0 when the texts fit.
    int mMarqueeExtent = 0;
    int mMarqueeRow = -1;
    float mMarqueeElapsed = 0.0f;
    // One entry per column, zero or negative. Empty until the first offset is set, which is why
    // Draw checks the size.
    std::vector<int> mMarqueeOffsets;
    CellGlyphCache mCellGlyphs;
    std::string mNonClickableIcon;
    bool mRightClicksReported = false;
    // Sorted copy of the rows in the last drag; it keeps its content after the drag ends.
    std::vector<int> mDraggedRows;
    // Stays true from the start of a drag until the mouse is released over this list's mouseUp.
    bool mDragging = false;
    bool mDragEnabled = false;
};

} // namespace Corvane::JuceCorvaneLib
