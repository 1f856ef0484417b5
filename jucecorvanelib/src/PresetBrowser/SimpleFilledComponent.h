/*
 * Keeps a pool of item buttons and turns names coming in, through Fill, AddNames and the selection
 * calls, into item state, layout and outgoing signals. The object is itself the listener for
 * component clicks and focus changes, so input arrives through the same class that holds the
 * selection and page state. Items and separators are each held twice: private vectors own them,
 * while protected vectors of plain pointers give subclasses and callers access. Subclasses change
 * behaviour by overriding the virtual operations and share the protected state, but the signal
 * objects stay private and are reached through Emit and HasSignal.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISimpleFilledAccessibility.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentAH.h"
#include "jucecorvanelib/src/PresetBrowser/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledAttributes.h"

#include <boost/signals2/signal.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// Forward declarations are enough because this header uses both types only by pointer or
// reference. This Button belongs to the enclosing namespace and is a different type from
// juce::Button.
class Button;
class ZoomableComponent;

/** A list of names shown as a pool of toggle buttons, one per name: the
    pool only grows, the selection lives in the items' toggle states. Lays
    its items out as a fixed-column grid (paged by rows, with separators) or
    a wrapped flow of text-sized items, with titles outside the items and
    item images. Reports through signals, driven through slots and the
    virtual operations its variants override.

    Sources: SimpleFilledComponent.cpp (construction, pool, fill, items,
    selection, clicks, signals and slots), SimpleFilledComponentLayout.cpp
    (grid, flow, paging, separators, titles, images),
    SimpleFilledComponentKeys.cpp (keys, focus, accessibility). GUI thread
    only. */
class SimpleFilledComponent : public DeclarativeUI::SmartComponent,
                              public DeclarativeUI::ISmartComponentListener,
                              public ISimpleFilledAccessibility
{
public:
    /** Accessible as a pressable list. */
    class SimpleFilledComponentDefaultAH : public DeclarativeUI::SmartComponentAH
    {
    public:
        // The two handlers differ only in the role passed to the base; the rest of their behaviour
        // comes from SmartComponentAH.
        explicit SimpleFilledComponentDefaultAH(SimpleFilledComponent& view)
            : SmartComponentAH(view, juce::AccessibilityRole::button)
        {
        }
    };
    /** Skipped by screen readers: the items are reached one by one. */
    class SimpleFilledComponentIgnoredAH : public DeclarativeUI::SmartComponentAH
    {
    public:
        explicit SimpleFilledComponentIgnoredAH(SimpleFilledComponent& view)
            : SmartComponentAH(view, juce::AccessibilityRole::ignored)
        {
        }
    };

    // The values count up from 0 and size the signal arrays, so a new id belongs before
    // kSignalCount, which must stay last. With twelve ids the valid indices are 0 to 11, and
    // kSignalCount, 12, is already past the end.
    enum SignalId : int
    {
        kUpdateListenersColor,
        kIsEmpty,
        kReorganized,
        kElementClicked,
        kElementClickedString,
        kLastAdditionalElementClicked,
        kAddOrRemoveNames,
        kSelectedNames,
        kComponentChangedNames,
        kDisablePrevious,
        kDisableNext,
        kHideSeeAll,
        kSignalCount
    };

    // Virtual calls made while this constructor runs reach this class's versions, since a
    // subclass's overrides take effect only once the base is built. Setup that depends on an
    // override has to run later.
    SimpleFilledComponent(const std::string& name, const SmartFilledAttributes& attributes);
    ~SimpleFilledComponent() override;

    /** The creator behind "simplefilledcomponent". Throws CException. */
    static std::unique_ptr<SimpleFilledComponent> Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder);

    // -- Toolkit and widget overrides ------------------------------------------
    bool keyPressed(const juce::KeyPress& key) override;
    // JUCE keeps the handler it gets here, so a later change of the wanted role has no effect
    // until the handler is invalidated and created again.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;

    // -- Item listener ----------------------------------------------------------
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDoubleClicked(SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentFocusGained(SmartComponent* component) override;
    void onSmartComponentFocusLost(SmartComponent* component) override;

    // -- Accessibility settings ---------------------------------------------------
    void SetArrowKeysNavigation(bool on) override;
    // Stored exactly as given, with no separator added. The built-in hints start with a comma and
    // a space, so a replacement text needs its own.
    void SetAccessibilityTitleEnd(const std::string& text) override { mAccessibilityTitleSuffix = text; }

    // -- Own virtual operations ---------------------------------------------------
    virtual std::vector<std::string> GetSelectedNames() const;
    virtual std::vector<std::string> GetAllNames() const;
    virtual bool IsMatching(const std::string& name) const;
    virtual bool IsSelected(const std::string& name) const;
    virtual bool IsItemDisabled(const std::string& name) const;
    virtual void AddAndSelectName(const std::string& name);
    virtual void FocusEdgeItem(bool first);
    virtual void GrabListFocus();
    virtual void Fill(const std::vector<std::string>& names);
    virtual void SetNumberOfItems(std::size_t count);
    /** Throws std::out_of_range for an index outside the pool. */
    virtual void UpdateItem(std::size_t index);
    virtual void HighlightItem(int index);
    virtual void ScrollToItem(int index);
    virtual void Relayout();
    virtual std::string GetAdditionalElementName() const;
    virtual void AddOrRemoveName(bool add, const std::string& name, bool multiple, bool notify);
    virtual void AddNames(const std::vector<std::string>& names, bool multiple, bool notify);
    virtual void ClearSelection(bool refilter);
    virtual juce::Colour GetItemBackgroundColour(std::size_t index, bool selected) const;
    virtual std::string GetItemImage(const std::string& name, bool hover, bool useDefault);
    virtual void PlaceItemExtras(std::size_t index);
    virtual void OnItemUpdated(EditableButton& item, const std::string& name, bool selected, bool matching);

    // -- Other operations ---------------------------------------------------------
    void UpdateSelectedItems(const std::vector<std::string>& names, bool notify);
    /** Throws std::out_of_range for an index outside the pool. */
    void SetItemName(std::size_t index, const std::string& name);
    void ShowOnlySelected(bool on);
    void SetTextColorActive(juce::Colour colour);
    // A set sorts the names and merges duplicates, so its size can be below the number of visible
    // items: A, B, A gives two entries.
    std::set<std::string> GetVisibleNames() const;
    void SetEditableCharacters(const std::string& characters);
    void ClearHighlight();
    void UpdateListenersColor();
    void Scroll(bool next);
    void UpdateSeparators();
    void MoveFocus(bool forward);

    // -- State --------------------------------------------------------------------
    const std::vector<EditableButton*>& GetItems() const { return mItems; }
    // Checks against the pool size, not the shown count, so an item outside the current view is
    // returned too. With three items, index 3 gives null, and so does an int of -1, which converts
    // to a huge unsigned value.
    EditableButton* GetItem(std::size_t index) const { return index < mItems.size() ? mItems[index] : nullptr; }
    // The pool does not shrink for a shorter list, so the size of GetItems() is no substitute for
    // this count.
    std::size_t GetShownCount() const { return mShownCount; }
    std::size_t GetRows() const { return mRows; }
    int GetFirstShownIndex() const { return mFirstShownIndex; }
    std::size_t GetFocusedIndex() const { return mFocusedIndex; }
    const std::vector<SmartComponent*>& GetSeparators() const { return mSeparators; }
    const std::vector<std::unique_ptr<IDrawable>>& GetItemTemplates() const { return mItemTemplates; }
    ZoomableComponent* GetZoomableAncestor() const { return mZoomableAncestor; }
    const SmartFilledAttributes& GetAttributes() const { return mA; }
    bool HasArrowKeysNavigation() const { return mArrowKeyNavigation; }
    void SetTabConsumed(bool consumed) { mTabConsumed = consumed; }
    bool IsGuiLoaded() const { return mGuiLoaded; }
    /** Marks the GUI as built without a builder (views made in code). */
    void SetGuiLoaded(bool loaded) { mGuiLoaded = loaded; }
    // Empty means no bounds are set, which differs from a rectangle of zero size; test before
    // dereferencing.
    const std::optional<juce::Rectangle<int>>& GetTitleBounds() const { return mTitleBounds; }
    const std::optional<juce::Rectangle<int>>& GetElementBounds() const { return mElementBounds; }
    // Uses count because operator[] would insert an empty entry for a missing key, and could not
    // be called from a const method.
    bool IsImageCached(const std::string& key) const { return mImageCache.count(key) != 0; }

protected:
    // The surrounding spaces are part of the name, so a plain "+" does not equal it. Compare it
    // with a std::string; comparing two char pointers would compare addresses.
    static constexpr const char* kAdditionalElement = " + ";

    void Emit(SignalId id);
    void Emit(SignalId id, int value);
    void Emit(SignalId id, const std::string& value);
    void Emit(SignalId id, const std::string& value, int number);
    bool HasSignal(SignalId id) const;
    std::string ItemName(std::size_t index) const;
    std::string TitleName(const std::string& itemName) const;
    void SetupItem(EditableButton& item);
    void ApplyItemStyle(Button& button);
    void ApplyInsetBorderColours(Button& button, juce::Colour colour);
    bool IsInsetByBorder() const;
    float BorderThickness() const;
    juce::Colour ViewTextColour() const;
    int TextWidth(const juce::Font& font, const std::string& text) const;
    int LayoutGrid(int columns);
    int LayoutFlow();
    void UpdateElementAndTitle(std::size_t index, EditableButton& item, bool selected);
    void PlaceTitle(EditableButton& item, SmartComponent& title);
    int IndexOf(const SmartComponent* component) const;
    bool IsLastElement(std::size_t index) const;
    void HideWithChildren(SmartComponent& component, bool visible);
    // Static, so it depends on no member and can be used before the object is fully built.
    static std::vector<std::string> SplitList(const std::string& text);

    // Held by value, so the attributes passed to the constructor need not outlive the view.
    SmartFilledAttributes mA;
    SmartComponent* mMessagePopup = nullptr;
    SmartComponent* mTextInputPopup = nullptr;
    int mEditWidth = 0;
    // JUCE reads the value as ARGB: the leading FF is full alpha, making this opaque white,
    // whereas 0x00FFFFFF would be invisible.
    juce::Colour mEditTextColour{0xFFFFFFFFu};
    bool mMultiSelectByCommand = true;
    bool mTabConsumed = true;
    // Starts at -1, which is no valid index; check the sign before converting it to std::size_t.
    int mFirstShownIndex = -1;
    bool mShowAll = true;
    std::size_t mRows = 0;
    // Mirrors mOwnedItems and must stay in step with it. Growing the vector can invalidate
    // iterators, but the item pointers remain valid because each item is allocated separately.
    std::vector<EditableButton*> mItems;
    std::vector<SmartComponent*> mSeparators;
    int mAccessibilityInsertOffset = 1;
    bool mArrowKeyNavigation = true;
    // Unsigned, so it cannot express "no item". It is 0 even for an empty pool, where GetItem(0)
    // returns null.
    std::size_t mFocusedIndex = 0;
    std::string mArrowKeysHint = ", use arrow keys to navigate through.";
    std::string mTabHint = ", use tab to navigate through.";
    // Must be declared after mArrowKeysHint, because members initialise in declaration order and
    // this one copies it. The copy is independent of later changes to the hint, and its default
    // matches mArrowKeyNavigation starting as true.
    std::string mAccessibilityTitleSuffix = mArrowKeysHint;
    std::size_t mShownCount = 0;
    std::string mEditableCharacters;
    int mEditableMaxLength = 0;
    float mScale = 1.0f;
    bool mGuiLoaded = false;
    bool mLayingOut = false;
    std::optional<juce::Rectangle<int>> mTitleBounds;
    std::optional<juce::Rectangle<int>> mElementBounds;
    std::map<std::string, std::string> mImageCache;
    bool mShowOnlySelected = false;
    std::vector<std::unique_ptr<IDrawable>> mItemTemplates;
    int mHighlightedIndex = -1;
    bool mHasHighlight = false;
    ZoomableComponent* mZoomableAncestor = nullptr;
    /** The selection while a fill renames the items. */
    std::optional<std::set<std::string>> mSelectedDuringFill;

private:
    // Members are destroyed in reverse order: signals first, then separators, then items. The
    // component base outlives them all, so a child can still detach from its parent as it dies. By
    // then mItems holds stale pointers, which its own destructor does not follow.
    std::vector<std::unique_ptr<EditableButton>> mOwnedItems;
    std::vector<std::unique_ptr<SmartComponent>> mOwnedSeparators;
    // One array per payload type, each indexed by SignalId. The entries start null, so one has to
    // be created before it is connected and tested before it is fired.
    std::array<std::unique_ptr<boost::signals2::signal<void()>>, kSignalCount> mVoidSignals;
    std::array<std::unique_ptr<boost::signals2::signal<void(int)>>, kSignalCount> mIntSignals;
    std::array<std::unique_ptr<boost::signals2::signal<void(const std::string&)>>, kSignalCount> mStringSignals;
    // Stands outside the arrays because none of their signatures carries both a string and a
    // number; it also starts null.
    std::unique_ptr<boost::signals2::signal<void(const std::string&, int)>> mAddOrRemoveSignal;
};

} // namespace Corvane::JuceCorvaneLib
