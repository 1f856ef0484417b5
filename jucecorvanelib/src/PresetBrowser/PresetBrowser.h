/*
 * Ties together three flows on one page: component clicks and the Escape key arrive through
 * ISmartComponentListener, row and header events through the two result list interfaces, and the
 * browser controller's requests through IPresetBrowserView. Several of the controller's requests
 * are answered inline by forwarding to a public page method or by firing a signal. Child
 * components are held as SafePointers, so each reads as null once its component is destroyed. The
 * signals are members, and three maps give access to them by name, one map per signature.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/LibraryStateLine.h"
#include "jucecorvanelib/src/PresetBrowser/NavigationButton.h"
#include "jucecorvanelib/src/PresetBrowser/PresetsResultList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetsResultListHeader.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// Declarations are enough here because these classes appear only as pointers, references or
// SafePointer arguments. A source file that calls into one of them has to include that class's own
// header.
class Button;
class IPresetManager;
class MessagePopup;
class PresetBrowserController;
class PresetBrowserResultList;
class PresetBrowserResultListHeader;
class SmartFilledController;
class TextBox;
namespace DeclarativeUI
{
class UIBuilder;
}

/** The "presetbrowser" element: the browser page bound to the preset
    manager's browser controller. It owns no preset data: GUI events become
    controller calls, controller state becomes signals the GUI file routes.

    Files: PresetBrowser.cpp (construction, binding, slots, pages and
    panels), PresetBrowserResults.cpp (rows, selection, header orderings,
    preferences and the current preset). Message thread only. */
class PresetBrowser : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::ISmartComponentListener,
                      public PresetsResultListHeader::IListener,
                      public PresetsResultList::IListener,
                      public IPresetBrowserView
{
public:
    static constexpr const char* kMissingController = "The preset Browser Controller hasn't been created yet";

    /** Throws std::runtime_error when the manager has no browser controller. */
    PresetBrowser(const std::string& name, IPresetManager* presetManager);
    ~PresetBrowser() override;

    /** The creator behind "presetbrowser": a plain component for a builder
        without a preset manager (the widget editor's). */
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);

    //--- Building (PresetBrowser.cpp)
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    /** Throws std::runtime_error when "PRL Body" is missing. */
    void BindChildren();

    //--- Pages and panels (PresetBrowser.cpp)
    virtual void ResetPanels();
    // Virtual, like ResetPanels and AfterSelectionChanged, so a derived page can replace the
    // behaviour while callers keep using the same entry point.
    virtual void ShowBanksPanel(bool banks);
    bool IsAllSoundsSelected() const;
    bool IsLikedSoundsSelected() const;
    void ClearSearchAndActiveFilters();
    void SelectPackInBrowser(const std::string& pack, bool fromSlot);
    void ToggleUserMode(bool on);
    void HandleTabSwitch(int tab);
    /** kind: 0 variations, 1 types, 2 characteristics, 3 packs, 4 designers, 5 artists. */
    void SetFilterVisible(int kind, bool visible);
    void SetCurrentTag(const std::string& tag);

    //--- ISmartComponentListener
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    bool onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* component) override;

    //--- Result list coupling (PresetBrowserResults.cpp)
    void BuildResultRows(std::vector<SBrowserRow>& rows);
    void SyncResultListToCurrentPreset();
    virtual bool AfterSelectionChanged();
    int GetColumn2Type() const;
    void OnRowClicked(int row, int kind) override;
    void OnSelectionChanged(const std::vector<int>& rows) override;
    // The key of each map entry is an int and the value a whole SBrowserRow, so a change of
    // several rows arrives as one call. An unordered_map gives no row order, so code that needs
    // one must sort the keys.
    void OnRowsLiked(const std::unordered_map<int, SBrowserRow>& rows) override;
    void OnColumnTitleChanged(int column, int type, bool refresh) override;
    void OnSortChanged(int column, int column2Type, bool ascending) override;
    void OnFavoritesToggled(bool on, bool refresh) override;
    void OnFeaturedToggled(bool on, bool refresh) override;

    //--- IPresetBrowserView
    IFilterListView* FindFilterListView(const std::string& name) override;
    IActiveFiltersView* FindActiveFiltersView(const std::string& name) override;
    int GetSelectedResultCount() const override;
    void ScrollResultsToTop() override;
    void ShowResults() override;
    // Forwards to the method the page itself uses for this, so a controller request and a page
    // request follow one path.
    void ReselectLoadedPreset() override { SyncResultListToCurrentPreset(); }
    void OnResultSelectionChanged() override;
    void SelectResult(int row, bool scroll) override;
    void SyncSelection() override;
    void UpdateResultCount(int selected, int total) override;
    void SetSecondColumnType(int index) override;
    void SetFavouritesToggle(bool on) override;
    void SetFeaturedToggle(bool on) override;
    // Clears more than its name says: it runs ClearSearchAndActiveFilters, so any change to that
    // method also reaches the controller's callers of this one.
    void ClearSearchBarText() override { ClearSearchAndActiveFilters(); }
    void SetFiltersActive(bool active) override;
    // Ends up in the virtual ResetPanels, so an override of that method in a derived page also
    // decides what happens when the controller ends filter browsing.
    void EndFilterBrowsing() override { ResetPanels(); }
    void FocusSearchBar(bool edit) override;
    void FocusResultList() override;
    void FocusResultListFirstRow(bool load) override;
    void ShowMissingFilesMessage() override;
    // Firing a boost signal runs its connected slots before returning and does nothing when no
    // slot is connected, so the controller may call this before the GUI has any connections.
    void EmitShowHideResultButton(int value) override { mShowHideResultButton(value); }
    void FlashMidiLed() override { mFlashMidiLed(); }
    void EmitSignal(const std::string& name) override;
    void EmitSignal(const std::string& name, const std::string& value) override;
    void EmitSignal(const std::string& name, int value) override;
    bool IsHomePageShown() const override;
    void SetHomePageFlag(bool shown) override { mHomePageReturn = shown; }
    // The test is on a SafePointer: the answer is false before the list is bound and becomes false
    // again if the list component is destroyed while the page lives on.
    bool HasResultList() const override { return mResultList != nullptr; }
    void ResetResultListHeader() override;
    bool IsButtonShownAndOn(const std::string& name) const override;
    INavigationComponent* GetNavigationComponent(int kind) override;
    // The interface demands this method, but this page shows nothing for a hovered or chosen
    // filter item, so the body is empty and the parameters stay unnamed.
    void ShowFilterItemInfo(SmartFilledController&, int, int, const std::string&, const std::string&,
                            const std::string&, const std::string&, float, bool, bool) override
    {
    }

    // Dereferences without a null test. This relies on the constructor, which refuses a manager
    // that has no browser controller.
    PresetBrowserController& GetBrowserController() const { return *mController; }
    void EmitNewPresetToDisplay(const std::string& name, int part) { mNewPresetToDisplay(name, part); }
    PresetBrowserResultList* GetResultList() const;
    PresetBrowserResultListHeader* GetHeader() const;
    // Hands out a reference to the page's own set, not a copy: it follows later changes and must
    // not be kept beyond the page's lifetime.
    const std::unordered_set<Button*>& GetFilterButtons() const { return mFilterButtons; }
    bool IsHomePageReturnPending() const { return mHomePageReturn; }

private:
    void RegisterSignals();
    void RegisterSlots();
    void Refresh();
    void ResetFilterFlags();
    bool IsOn(const juce::Component::SafePointer<Button>& button) const;
    void ShowListSearchAndFilters(bool shown);
    void StorePreference(const std::string& key, float value);
    PresetBrowserModel& Model() const;
    Button* FindButton(const std::string& name, bool listen);

    // A plain pointer: unlike the SafePointers below it does not turn null when its target goes
    // away, so the manager has to outlive this page.
    IPresetManager* mPresetManager;
    PresetBrowserController* mController;
    // Null at first, as is mMessagePopup, because the constructor receives neither. Code that can
    // run before they are set has to test them.
    DeclarativeUI::UIBuilder* mBuilder = nullptr;
    MessagePopup* mMessagePopup = nullptr;

    // SafePointers are used because the children can be deleted independently of this class. Each
    // starts as null and stays so when the GUI has no such component, so test before use.
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mResultList;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mHeader;
    juce::Component::SafePointer<Button> mMessageButton;
    juce::Component::SafePointer<Button> mClearSearchButton;
    juce::Component::SafePointer<TextBox> mSearchBar;
    juce::Component::SafePointer<Button> mLikedButton;
    juce::Component::SafePointer<Button> mAllSoundsButton;
    juce::Component::SafePointer<Button> mBanksButton;
    juce::Component::SafePointer<Button> mHomeButton;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mHomePanel;
    juce::Component::SafePointer<Button> mUserFilterButton;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mCurrentTagTitle;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mTagsList;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mGridFilterPanel;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mAnimatedFilterPanel;
    juce::Component::SafePointer<Button> mVariationsButton;
    juce::Component::SafePointer<Button> mTypesButton;
    juce::Component::SafePointer<Button> mCharacteristicsButton;
    juce::Component::SafePointer<Button> mPacksButton;
    juce::Component::SafePointer<Button> mArtistsButton;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mFilterButtonChild;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSortButtonChild;

    // Raw pointers, which do not become null when a button is destroyed. Looking up an address is
    // fine at any time, but dereferencing an entry requires that the button still exists.
    std::unordered_set<Button*> mFilterButtons;
    // The map owns its navigation objects. A pointer to one of them is valid until its entry is
    // erased or replaced, or the page is destroyed.
    std::map<int, std::unique_ptr<NavigationButton>> mNavigation;
    std::unique_ptr<LibraryStateLine> mLibraryState;
    bool mUpdateGuard = false;
    // Set through SetHomePageFlag and read through IsHomePageReturnPending. IsHomePageShown is a
    // separate question with its own implementation.
    bool mHomePageReturn = false;

    boost::signals2::signal<void(const std::string&, int)> mNewPresetToDisplay;
    boost::signals2::signal<void()> mResultListSelectionChanged;
    boost::signals2::signal<void(int)> mShowHideBanksPanel;
    boost::signals2::signal<void(int)> mShowHideSearchAndFiltersPanel;
    boost::signals2::signal<void(const std::string&)> mSetBankName;
    boost::signals2::signal<void(const std::string&)> mSetBankImage;
    boost::signals2::signal<void()> mCloseFilterPanels;
    boost::signals2::signal<void()> mOpenGuiPageLibrary;
    boost::signals2::signal<void()> mOpenGuiPageExplore;
    boost::signals2::signal<void()> mOpenGuiPageInstrument;
    boost::signals2::signal<void()> mOpenGuiPageLiked;
    boost::signals2::signal<void(int)> mShowHideResultButton;
    boost::signals2::signal<void()> mOpenSidePanelSettings;
    boost::signals2::signal<void()> mCloseSidePanelSettings;
    boost::signals2::signal<void(int)> mHideShowMidiAssignPanel;
    boost::signals2::signal<void(int)> mChangeMidiFocusBtnState;
    boost::signals2::signal<void(const std::string&)> mChangeMidiController;
    boost::signals2::signal<void(int)> mShowLinkMidiControllerBtn;
    boost::signals2::signal<void()> mFlashMidiLed;
    boost::signals2::signal<void(int)> mFiltersActive;
    boost::signals2::signal<void(int)> mFiltersInactive;
    boost::signals2::signal<void()> mResetFilters;
    // The three maps store pointers to signals because boost signals cannot be copied. Each
    // pointer must refer to a signal that lives as long as the map, and the signature picks the
    // map: no argument, an int or a text.
    std::map<std::string, boost::signals2::signal<void()>*> mVoidSignals;
    std::map<std::string, boost::signals2::signal<void(int)>*> mIntSignals;
    std::map<std::string, boost::signals2::signal<void(const std::string&)>*> mTextSignals;
};

} // namespace Corvane::JuceCorvaneLib
