#pragma once

#include "jucecorvanelib/src/PresetBrowser/SaveRequest.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

class IActiveFiltersView;
class IFilterListView;
class INavigationComponent;
class SmartFilledController;

/** The preset browser view as the browser controller drives it: its named
    filter views, its result list with its header, its search bar and its
    signals. The view is a GUI component; the controller keeps a plain
    pointer while it is bound. Message thread. */
class IPresetBrowserView
{
public:
    virtual ~IPresetBrowserView() = default;

    //--- Named children (recursive lookup; null when missing or of another kind)
    virtual IFilterListView* FindFilterListView(const std::string& name) = 0;
    virtual IActiveFiltersView* FindActiveFiltersView(const std::string& name) = 0;

    //--- Result list
    virtual int GetSelectedResultCount() const = 0;
    virtual void ScrollResultsToTop() = 0;
    /** Rebuilds the display rows from the model's result list. */
    virtual void ShowResults() = 0;
    /** Finds the loaded preset in the rows by file path and selects its row. */
    virtual void ReselectLoadedPreset() = 0;
    /** The list's selection changed: the model follows it. */
    virtual void OnResultSelectionChanged() = 0;
    /** Selects one row, or none for -1. */
    virtual void SelectResult(int row, bool scroll) = 0;
    /** Copies the list's selected rows to the model, updates the count
        header and emits the selection signals. */
    virtual void SyncSelection() = 0;
    virtual void UpdateResultCount(int selected, int total) = 0;

    //--- Result list header (each call does nothing while none is bound)
    /** The type of the second column by its index; an unknown index leaves it unset. */
    virtual void SetSecondColumnType(int index) = 0;
    virtual void SetFavouritesToggle(bool on) = 0;
    virtual void SetFeaturedToggle(bool on) = 0;

    //--- Search bar, filter state and signals
    virtual void ClearSearchBarText() = 0;
    /** The two filter-state signals (the value and its negation). */
    virtual void SetFiltersActive(bool active) = 0;
    virtual void EndFilterBrowsing() = 0;
    /** Ends filter browsing, then starts editing the search bar (true) or
        only gives it the keyboard focus, when it is showing. */
    virtual void FocusSearchBar(bool /*edit*/) {}
    /** Shows the result list and gives it the keyboard focus. */
    virtual void FocusResultList() {}
    /** Selects the result list's first row and gives the list the focus;
        with load, as a click on the row (which loads its preset). */
    virtual void FocusResultListFirstRow(bool /*load*/) {}
    /** Tells the user that content files are missing. */
    virtual void ShowMissingFilesMessage() {}
    virtual void EmitShowHideResultButton(int value) = 0;
    virtual void FlashMidiLed() = 0;
    /** A signal of the view without value, with a text or with a number
        ("OpenGuiPageLibrary", "ChangeMidiController", ...). */
    virtual void EmitSignal(const std::string& /*name*/) {}
    virtual void EmitSignal(const std::string& /*name*/, const std::string& /*value*/) {}
    virtual void EmitSignal(const std::string& /*name*/, int /*value*/) {}
    virtual bool IsHomePageShown() const { return false; }
    virtual void SetHomePageFlag(bool /*shown*/) {}
    virtual bool HasResultList() const { return true; }
    virtual void ResetResultListHeader() {}
    /** A named button of the view that is showing and toggled on. */
    virtual bool IsButtonShownAndOn(const std::string& /*name*/) const { return false; }
    /** The component of a navigation category kind (0 instruments, 1 types,
        3 banks, 4 characteristics, 7 liked sounds, 11 artists); null for none. */
    virtual INavigationComponent* GetNavigationComponent(int /*kind*/) { return nullptr; }
    /** The item-information hook; this browser shows nothing. */
    virtual void ShowFilterItemInfo(SmartFilledController& controller, int x, int y, const std::string& name,
                                    const std::string& text, const std::string& description,
                                    const std::string& imagePath, float size, bool firstInRow, bool lastInRow) = 0;
};

/** The browser toolbar as the controller asks it. */
class IBrowserToolbarView
{
public:
    virtual ~IBrowserToolbarView() = default;
    /** Whether one of the toolbar's two pop-up panels exists and is showing. */
    virtual bool IsPopupShowing() const = 0;
    /** The liked button shows the state. */
    virtual void SetLiked(bool /*liked*/) {}
    virtual void HidePopup() {}
    /** Saves the current preset (a "save as" opens the save popup). */
    virtual void Save(const SaveRequest& /*request*/) {}
    /** The file chooser pattern of the import ("*.a;*.b"). */
    virtual void SetImportFilePattern(const std::string& /*pattern*/) {}
    /** Exports one bank. */
    virtual void ExportBank(const std::string& /*bank*/) {}
    /** The browser's current preset (at that path) becomes the toolbar's
        shown choice and is loaded as after a previous/next step. */
    virtual void ShowBrowserChoice(const std::string& /*path*/) {}
};

} // namespace Corvane::JuceCorvaneLib
