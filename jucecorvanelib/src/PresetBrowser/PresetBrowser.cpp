// The browser page's construction, binding to the controller, its signals
// and slots, the pages, modes and filter panels.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IActiveFilterList.h"
#include "jucecorvanelib/src/PresetBrowser/IFilterListView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultListHeader.h"
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBar.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"
#include "jucecorvanelib/src/graphics/FindDescendantNamed.h"

#include "basictools/log/CLog.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr const char* kUserFilterOn =
    "User Filter: On. Currently filters only the user's presets. Press Enter to filter all presets.";
constexpr const char* kUserFilterOff =
    "User Filter: Off. Currently filters all presets. Press Enter to filter only the user's presets.";

// Runs in the constructor's initializer list, so a null manager or a controller of another type
// throws before any member function uses mController. After construction mController is never
// null, which is why the rest of the page uses it unchecked.
PresetBrowserController* BrowserOf(IPresetManager* manager)
{
    auto* browser =
        manager == nullptr ? nullptr : dynamic_cast<PresetBrowserController*>(manager->FindPresetBrowserController());
    if (browser == nullptr)
        throw std::runtime_error(PresetBrowser::kMissingController);
    return browser;
}
} // namespace

PresetBrowser::PresetBrowser(const std::string& name, IPresetManager* presetManager)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mPresetManager(presetManager),
      mController(BrowserOf(presetManager))
{
    // The children do not exist yet at this point. The slots registered here therefore look up the
    // list, header and buttons when they are called, not when they are registered.
    ResetFilterFlags();
    RegisterSignals();
    RegisterSlots();
}

PresetBrowser::~PresetBrowser()
{
    // These children hold this page as a listener. One that was deleted earlier reads as null
    // through its safe pointer and is skipped; the casts only give the buttons the element type of
    // the list.
    for (DeclarativeUI::SmartComponent* child :
         {static_cast<DeclarativeUI::SmartComponent*>(mMessageButton.getComponent()),
          static_cast<DeclarativeUI::SmartComponent*>(mClearSearchButton.getComponent()), mGridFilterPanel.getComponent(),
          mAnimatedFilterPanel.getComponent(), mFilterButtonChild.getComponent(), mSortButtonChild.getComponent()})
        if (child != nullptr)
            child->RemoveListener(this);
    if (PresetBrowserResultList* list = GetResultList())
        list->RemoveListener(this);
    if (PresetBrowserResultListHeader* header = GetHeader())
        header->RemoveListener(this);
    // The controller outlives the page: it keeps no pointer to this view or
    // to the filter views below it, or its next poll would fill dead views.
    if (mController->GetBrowserView() == this)
    {
        // Clearing the visible state matters to the next page: BindChildren returns at once while
        // the controller still reports a visible browser. The check above keeps a page that was
        // replaced from detaching its successor.
        mController->SetBrowserVisible(false);
        mController->ClearBrowserComponent();
    }
}

std::unique_ptr<DeclarativeUI::SmartComponent> PresetBrowser::Create(XmlNode&, const std::string& name,
                                                                     DeclarativeUI::UIBuilder& builder)
{
    // The page's constructor throws without a manager, so a plain component of the same name takes
    // its place in the layout.
    if (builder.GetPresetManager() == nullptr)
        return std::make_unique<DeclarativeUI::SmartComponent>(name);
    auto view = std::make_unique<PresetBrowser>(name, builder.GetPresetManager());
    view->mBuilder = &builder;
    return view;
}

// Registering makes a signal connectable by name; the three maps below make it emittable by name.
// NewPresetToDisplay carries a text and a number, fits none of the maps, and is emitted only by
// the UpdateResultListToCurrentPreset slot.
void PresetBrowser::RegisterSignals()
{
    RegisterSignal("NewPresetToDisplay", &mNewPresetToDisplay);
    RegisterSignal("ResultListSelectionChanged", &mResultListSelectionChanged);
    RegisterSignal("ShowHideBanksPanel", &mShowHideBanksPanel);
    RegisterSignal("ShowHideSearchAndFiltersPanel", &mShowHideSearchAndFiltersPanel);
    RegisterSignal("SetBankName", &mSetBankName);
    RegisterSignal("SetBankImage", &mSetBankImage);
    RegisterSignal("CloseFilterPanels", &mCloseFilterPanels);
    RegisterSignal("OpenGuiPageLibrary", &mOpenGuiPageLibrary);
    RegisterSignal("OpenGuiPageExplore", &mOpenGuiPageExplore);
    RegisterSignal("OpenGuiPageInstrument", &mOpenGuiPageInstrument);
    RegisterSignal("OpenGuiPageLiked", &mOpenGuiPageLiked);
    RegisterSignal("ShowHideResultButton", &mShowHideResultButton);
    RegisterSignal("OpenSidePanelSettings", &mOpenSidePanelSettings);
    RegisterSignal("CloseSidePanelSettings", &mCloseSidePanelSettings);
    RegisterSignal("HideShowMidiAssignPanel", &mHideShowMidiAssignPanel);
    RegisterSignal("ChangeMidiFocusBtnState", &mChangeMidiFocusBtnState);
    RegisterSignal("ChangeMidiController", &mChangeMidiController);
    RegisterSignal("ShowLinkMidiControllerBtn", &mShowLinkMidiControllerBtn);
    RegisterSignal("FlashMidiLed", &mFlashMidiLed);
    RegisterSignal("FiltersActive", &mFiltersActive);
    RegisterSignal("FiltersInactive", &mFiltersInactive);
    RegisterSignal("ResetFilters", &mResetFilters);

    // What the controller emits by name.
    mVoidSignals = {{"ResultListSelectionChanged", &mResultListSelectionChanged},
                    {"CloseFilterPanels", &mCloseFilterPanels},
                    {"OpenGuiPageLibrary", &mOpenGuiPageLibrary},
                    {"OpenGuiPageExplore", &mOpenGuiPageExplore},
                    {"OpenGuiPageInstrument", &mOpenGuiPageInstrument},
                    {"OpenGuiPageLiked", &mOpenGuiPageLiked},
                    {"OpenSidePanelSettings", &mOpenSidePanelSettings},
                    {"CloseSidePanelSettings", &mCloseSidePanelSettings},
                    {"FlashMidiLed", &mFlashMidiLed},
                    {"ResetFilters", &mResetFilters}};
    // The payload decides the map, and each EmitSignal overload searches just its own.
    // "ShowHideBanksPanel" emitted without a number is not found and only logs a warning.
    mIntSignals = {{"ShowHideBanksPanel", &mShowHideBanksPanel},
                   {"ShowHideSearchAndFiltersPanel", &mShowHideSearchAndFiltersPanel},
                   {"ShowHideResultButton", &mShowHideResultButton},
                   {"HideShowMidiAssignPanel", &mHideShowMidiAssignPanel},
                   {"ChangeMidiFocusBtnState", &mChangeMidiFocusBtnState},
                   {"ShowLinkMidiControllerBtn", &mShowLinkMidiControllerBtn},
                   {"FiltersActive", &mFiltersActive},
                   {"FiltersInactive", &mFiltersInactive}};
    mTextSignals = {{"SetBankName", &mSetBankName},
                    {"SetBankImage", &mSetBankImage},
                    {"ChangeMidiController", &mChangeMidiController}};
}

void PresetBrowser::RegisterSlots()
{
    // The index alone selects the preset; the text argument is ignored.
    RegisterSlot<void(const std::string&, int)>("SetSelectedPreset", [this](const std::string&, int index) {
        mController->LeaveCategoryBrowsing(true);
        mController->LoadResultAtIndex(index);
    });
    RegisterSlot<void()>("ClearAllFilters", [this] {
        mController->LeaveCategoryBrowsing(false);
        mController->ClearAllFilters(true);
        if (PresetBrowserResultList* list = GetResultList())
            list->ScrollToRow(0);
        mController->Announce("Clear all filters");
    });
    // Without a search bar the search text becomes empty. The highlight is dropped after the
    // refresh, because the row it marked may now hold another preset.
    RegisterSlot<void()>("UpdateSearchBar", [this] {
        mController->SetSearchText(mSearchBar != nullptr ? mSearchBar->GetText() : std::string());
        Refresh();
        if (PresetBrowserResultList* list = GetResultList())
            list->SetHighlightedRow(-1);
    });
    // While mUpdateGuard is set, the list is not synchronized and no signal goes out.
    RegisterSlot<void()>("UpdateResultListToCurrentPreset", [this] {
        if (mUpdateGuard)
            return;
        SyncResultListToCurrentPreset();
        mNewPresetToDisplay("", 0);
    });
    RegisterSlot<void(const std::string&)>("SelectPackInBrowser",
                                           [this](const std::string& pack) { SelectPackInBrowser(pack, true); });
    RegisterSlot<void(const std::string&)>("SelectVariation",
                                           [this](const std::string& name) { mController->SelectVariation(name); });
    RegisterSlot<void()>("ScrollToCurrentPresetOnResultList", [this] { SelectResult(Model().currentIndex, true); });
    // Any value above zero turns shuffling on. The refresh applies the new order to the list at
    // once.
    RegisterSlot<void(int)>("SetRandomPresetMode", [this](int value) {
        mController->shuffleResults = value > 0;
        Refresh();
    });
    RegisterSlot<void()>("SwitchToFilterModePreset", [this] { mController->LeaveCategoryBrowsing(true); });
    RegisterSlot<void()>("SetHomeMode", [this] {
        ResetPanels();
        mController->SetBrowseMode(0, true);
    });
    // With the home button on, only the panels are reset and the browse mode stays as it is.
    // Otherwise mode 0 is set with the state of the banks button as second argument, where the
    // home, liked and tags slots pass true.
    RegisterSlot<void()>("SetExploreMode", [this] {
        ResetPanels();
        if (!IsOn(mHomeButton))
            mController->SetBrowseMode(0, IsOn(mBanksButton));
    });
    RegisterSlot<void()>("SetLikedMode", [this] {
        ResetPanels();
        mController->SetBrowseMode(1, true);
    });
    RegisterSlot<void()>("SetTagsMode", [this] {
        ResetPanels();
        mController->SetBrowseMode(2, true);
    });
    RegisterSlot<void(int)>("ToggleUserMode", [this](int on) { ToggleUserMode(on != 0); });
    RegisterSlot<void()>("SelectFirstPreset", [this] {
        mController->LeaveCategoryBrowsing(true);
        mController->LoadResultAtIndex(0);
    });
    RegisterSlot<void()>("FocusResultList", [this] {
        Refresh();
        FocusResultList();
    });
    // mHomePageReturn swallows one focus request. If it is set while the home button is off, the
    // first call only clears it and the second one focuses the bar. A call with the home button on
    // leaves the focus alone and clears the flag too.
    RegisterSlot<void(int)>("FocusSearchBar", [this](int edit) {
        if (!mHomePageReturn && !IsOn(mHomeButton))
            FocusSearchBar(edit != 0);
        else
            mHomePageReturn = false;
    });
    RegisterSlot<void(int)>("HandleTabSwitch", [this](int tab) { HandleTabSwitch(tab); });
    // The position in this array is the kind passed to SetFilterVisible, so the order must match
    // the filters and buttons arrays there: index 3 is packs in all of them. The lambda copies
    // kind, as the loop variable is gone when the slot runs.
    const char* filterSlots[] = {"SetVariationsFilterVisible", "SetTypesFilterVisible",
                                 "SetCharacteristicsFilterVisible", "SetPacksFilterVisible",
                                 "SetDesignersFilterVisible", "SetArtistsFilterVisible"};
    for (int kind = 0; kind < 6; ++kind)
        RegisterSlot<void(int)>(filterSlots[kind], [this, kind](int visible) { SetFilterVisible(kind, visible != 0); });
    RegisterSlot<void(const std::string&)>("SetCurrentTag", [this](const std::string& tag) { SetCurrentTag(tag); });
    RegisterSlot<void(const std::string&)>("SelectMidiController", [this](const std::string& name) {
        if (mPresetManager != nullptr)
            mPresetManager->SelectMidiController(name);
    });
}

//--- Building ------------------------------------------------------------------------

void PresetBrowser::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    for (auto* slot : {&mFilterButtonChild, &mSortButtonChild})
    {
        const char* name = slot == &mFilterButtonChild ? "filter_button" : "sort_button";
        *slot = FindChildRecursive(name, true);
        if (*slot != nullptr)
            (*slot)->AddListener(this);
    }
    // Must come before the header is used: GetHeader reads mHeader, which BindChildren sets.
    BindChildren();
    if (PresetBrowserResultListHeader* header = GetHeader())
        for (std::size_t column = 0; column < 2; ++column)
            header->SetColumnChoice(column, 0);
}

// Returns null both for a missing child and for one that is not a Button. Pass listen only when
// this page must receive the button's clicks or keys, as for the clear and message buttons; the
// others are only queried or changed.
Button* PresetBrowser::FindButton(const std::string& name, bool listen)
{
    auto* button = dynamic_cast<Button*>(FindChildRecursive(name, true));
    if (button != nullptr && listen)
        button->AddListener(this);
    return button;
}

void PresetBrowser::BindChildren()
{
    // The visible state doubles as the mark that a page is bound. It is set near the end of this
    // method, so a repeated call adds no second listener, and an exception for a missing list
    // leaves it unset.
    if (mController->IsBrowserVisible())
        return;
    mClearSearchButton = FindButton("clear_searchbar_button", true);
    auto* list = dynamic_cast<PresetBrowserResultList*>(FindChildRecursive("PRL Body", true));
    // A scrolling container holds the rows as its viewport's content.
    if (list == nullptr)
        list = dynamic_cast<PresetBrowserResultList*>(FindDescendantNamed(*this, "PRL Body"));
    // The result list is the only child the page cannot do without. Any other may be null, and the
    // methods that use them check for it.
    if (list == nullptr)
        throw std::runtime_error("Failed to load mandatory component PRL Body");
    mResultList = list;
    list->AddListener(this);
    auto* header = dynamic_cast<PresetBrowserResultListHeader*>(FindChildRecursive("PRL Header", true));
    mHeader = header;
    if (header != nullptr)
        header->AddListener(this);
    mMessageButton = FindButton("PRL Message", true);
    mSearchBar = dynamic_cast<TextBox*>(FindChildRecursive("searchbar", true));
    mLikedButton = FindButton("Liked Sounds Button", false);
    if (mLikedButton != nullptr)
        mLikedButton->SetAccessibilityTexts("Liked presets", "Opens the liked presets tab", "", false);
    mAllSoundsButton = FindButton("All Sounds Button", false);
    mBanksButton = FindButton("Browser Sound Banks Button", false);
    mHomeButton = FindButton("Home Page Button", false);
    mHomePanel = FindChildRecursive("Home Panel", true);
    mUserFilterButton = FindButton("User Filter Button", false);
    mCurrentTagTitle = FindChildRecursive("Browse Panel Title Current Tag", true);
    mTagsList = FindChildRecursive("Tags List", true);
    // Layouts may have either panel or both. The page listens to them for the escape key, which
    // onSmartComponentEscapeKey accepts from these two only.
    for (auto* panel : {&mGridFilterPanel, &mAnimatedFilterPanel})
    {
        *panel = FindChildRecursive(panel == &mGridFilterPanel ? "Grid Filter Panel" : "Animated Filter Panel", true);
        if (*panel != nullptr)
            (*panel)->AddListener(this);
    }
    mVariationsButton = FindButton("Variations Filter Button", false);
    mTypesButton = FindButton("Types Filter Button", false);
    mCharacteristicsButton = FindButton("Characteristics Filter Button", false);
    mPacksButton = FindButton("Packs Filter Button", false);
    mArtistsButton = FindButton("Artists Filter Button", false);

    // ShowListSearchAndFilters shows and hides exactly the buttons in this set. The artists button
    // joins it only in sound design mode; outside that mode its visibility is left untouched.
    mFilterButtons.clear();
    for (Button* button : {mTypesButton.getComponent(), mVariationsButton.getComponent(),
                           mCharacteristicsButton.getComponent(), mPacksButton.getComponent()})
        if (button != nullptr)
            mFilterButtons.insert(button);
    if (mArtistsButton != nullptr && mPresetManager != nullptr && mPresetManager->IsSoundDesignMode())
        mFilterButtons.insert(mArtistsButton.getComponent());

    // The cached adapters wrap the buttons of an earlier binding. GetNavigationComponent makes new
    // ones on demand.
    mNavigation.clear();
    if (DeclarativeUI::SmartComponent* line = FindChildRecursive("PRL Library State", true))
        mLibraryState = std::make_unique<LibraryStateLine>(*line, [this] { return mController->DescribeLibraryLimit(); });
    // From here on the controller can call back into the page, so the list, header, search bar and
    // buttons are bound first. The final synchronization needs mResultList as well.
    mController->setBrowserComponent(this);
    mController->ApplyResultListPreferences();
    mController->SetBrowserVisible(true);
    SyncResultListToCurrentPreset();
}

void PresetBrowser::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    // The popup and the picture are looked up through the builder, which reaches components
    // outside this page's own children. That is why this waits until the whole GUI is loaded.
    // mBuilder is set by Create and may be null for a page constructed directly.
    if (mBuilder != nullptr)
    {
        mMessagePopup = dynamic_cast<MessagePopup*>(mBuilder->FindComponent("MessagePopup"));
        if (DeclarativeUI::SmartComponent* picture = mBuilder->FindComponent("Info Beauty Shot"))
            picture->SetImage("bg-image",
                              std::string("__SHARED__/images/sb8_images/bmp/__SIZE__/instruments/") + "omnirack" +
                                  ".png",
                              false);
    }
    if (mPresetManager != nullptr)
        mPresetManager->SetBrowserStateParameter(1.0f);
    mController->ApplyFilterEnabledStates();
    ResetFilterFlags();
    // Widgets connected to these signals have received nothing so far. Sending the controller's
    // present state once gives them their starting values.
    mChangeMidiController(mController->GetMidiControllerName());
    mShowLinkMidiControllerBtn(mController->capabilityFlags[7] ? 1 : 0);
    mChangeMidiFocusBtnState(mController->GetMidiFocusState());
}

// Leaves none of the six filters current. SetFilterVisible relies on this to keep at most one
// current: it clears them all and then sets its own. The explicit list type is needed because the
// controllers have different classes.
void PresetBrowser::ResetFilterFlags()
{
    for (SmartFilledController* filter : std::initializer_list<SmartFilledController*>{
             &mController->GetVariationsController(), &mController->GetTypesController(),
             &mController->GetCharacteristicsController(), &mController->GetPacksController(),
             &mController->GetDesignersController(), &mController->GetArtistsController()})
        filter->current = false;
    mController->UpdateSmartFilledMatchingNames();
}

//--- Small helpers -------------------------------------------------------------------

void PresetBrowser::Refresh()
{
    mController->RefreshPresetList(true, true);
}

PresetBrowserModel& PresetBrowser::Model() const
{
    return mController->Model();
}

// Looks at the toggle state only, so a hidden button can still count as on. IsAllSoundsSelected
// and IsLikedSoundsSelected also require the button to be showing.
bool PresetBrowser::IsOn(const juce::Component::SafePointer<Button>& button) const
{
    return button != nullptr && button->GetToggleState();
}

// mResultList is a safe pointer to a base class, hence the cast on each call. The result is null
// before binding and after the list was deleted, so callers must check it every time.
PresetBrowserResultList* PresetBrowser::GetResultList() const
{
    return dynamic_cast<PresetBrowserResultList*>(mResultList.getComponent());
}

PresetBrowserResultListHeader* PresetBrowser::GetHeader() const
{
    return dynamic_cast<PresetBrowserResultListHeader*>(mHeader.getComponent());
}

// Null means that no child has this name or that the one found is not a filter list.
IFilterListView* PresetBrowser::FindFilterListView(const std::string& name)
{
    return dynamic_cast<IFilterListView*>(FindChildRecursive(name, true));
}

IActiveFiltersView* PresetBrowser::FindActiveFiltersView(const std::string& name)
{
    return dynamic_cast<IActiveFiltersView*>(FindChildRecursive(name, true));
}

// An unknown name is not an error for the caller: it is logged and nothing is emitted.
void PresetBrowser::EmitSignal(const std::string& name)
{
    const auto found = mVoidSignals.find(name);
    if (found != mVoidSignals.end())
        (*found->second)();
    else
        CLOG("gui", CLog::kWarning, "[PresetBrowser] no signal ", name);
}

void PresetBrowser::EmitSignal(const std::string& name, const std::string& value)
{
    const auto found = mTextSignals.find(name);
    if (found != mTextSignals.end())
        (*found->second)(value);
    else
        CLOG("gui", CLog::kWarning, "[PresetBrowser] no text signal ", name);
}

void PresetBrowser::EmitSignal(const std::string& name, int value)
{
    const auto found = mIntSignals.find(name);
    if (found != mIntSignals.end())
        (*found->second)(value);
    else
        CLOG("gui", CLog::kWarning, "[PresetBrowser] no number signal ", name);
}

// Two signals with opposite values, so that a widget can be shown by one and another hidden by its
// counterpart: active sends 1 and 0, inactive sends 0 and 1.
void PresetBrowser::SetFiltersActive(bool active)
{
    mFiltersActive(active ? 1 : 0);
    mFiltersInactive(active ? 0 : 1);
}

bool PresetBrowser::IsButtonShownAndOn(const std::string& name) const
{
    // The search is not const, so the constness is cast away for the lookup; the button itself is
    // only read. isShowing also requires every parent to be visible, so a button on a hidden page
    // counts as off.
    const auto* button = dynamic_cast<const Button*>(const_cast<PresetBrowser*>(this)->FindChildRecursive(name, true));
    return button != nullptr && button->isShowing() && button->GetToggleState();
}

// The numbers match NavigationNode::Kind: 3, the sound banks, gives the packs button, and 0, the
// instruments, gives the variations button. Kinds without a button here, such as 2 or 5, give
// null.
INavigationComponent* PresetBrowser::GetNavigationComponent(int kind)
{
    const juce::Component::SafePointer<Button>* button = nullptr;
    switch (kind)
    {
    case 0: button = &mVariationsButton; break;
    case 1: button = &mTypesButton; break;
    case 3: button = &mPacksButton; break;
    case 4: button = &mCharacteristicsButton; break;
    case 7: button = &mLikedButton; break;
    case 11: button = &mArtistsButton; break;
    default: return nullptr;
    }
    if (*button == nullptr)
        return nullptr;
    // One adapter is kept per kind and replaced only when the button behind it has changed. The
    // page owns it: the returned pointer is valid until that replacement, the next binding or the
    // page's end.
    std::unique_ptr<NavigationButton>& adapter = mNavigation[kind];
    if (adapter == nullptr || adapter->GetButton() != button->getComponent())
        adapter = std::make_unique<NavigationButton>(button->getComponent());
    return adapter.get();
}

//--- Pages and panels ----------------------------------------------------------------

void PresetBrowser::ShowBanksPanel(bool banks)
{
    // The banks panel and the search and filters panel exclude each other, so both signals must go
    // out together: true sends 1 and 0, false sends 0 and 1.
    mShowHideBanksPanel(banks ? 1 : 0);
    mShowHideSearchAndFiltersPanel(banks ? 0 : 1);
}

// The common starting state for page and mode changes: search and filters instead of banks, no
// filter panel open, and the result button signalled with 0.
void PresetBrowser::ResetPanels()
{
    ShowBanksPanel(false);
    mCloseFilterPanels();
    mShowHideResultButton(0);
}

bool PresetBrowser::IsAllSoundsSelected() const
{
    return mAllSoundsButton != nullptr && mAllSoundsButton->isShowing() && mAllSoundsButton->GetToggleState();
}

bool PresetBrowser::IsLikedSoundsSelected() const
{
    return mLikedButton != nullptr && mLikedButton->isShowing() && mLikedButton->GetToggleState();
}

// The button's state alone is not enough: the home panel must really be on screen too. Layouts
// without a home page always give false.
bool PresetBrowser::IsHomePageShown() const
{
    return mHomeButton != nullptr && mHomePanel != nullptr && mHomePanel->isShowing() && mHomeButton->GetToggleState();
}

void PresetBrowser::ClearSearchAndActiveFilters()
{
    // A SmartSearchBar has its own way of clearing, so it is tried first; any other text box just
    // gets an empty text.
    if (auto* bar = dynamic_cast<SmartSearchBar*>(mSearchBar.getComponent()))
        bar->ClearSearchBar();
    else if (mSearchBar != nullptr)
        mSearchBar->SetText("");
    mController->GetActiveFilters().Clear();
    mController->GetActiveFilters().Rebuild();
}

void PresetBrowser::FocusSearchBar(bool edit)
{
    // Comes before the check because it asks for the search panel to be shown, which can make the
    // bar visible. A bar that is still not showing cannot take the keyboard focus.
    ResetPanels();
    if (mSearchBar == nullptr || !mSearchBar->isShowing())
        return;
    if (edit)
        mSearchBar->StartEditing();
    else
        mSearchBar->grabKeyboardFocus();
}

void PresetBrowser::FocusResultList()
{
    if (PresetBrowserResultList* list = GetResultList())
        list->ShowAndFocus();
}

void PresetBrowser::FocusResultListFirstRow(bool load)
{
    PresetBrowserResultList* list = GetResultList();
    if (list == nullptr)
        return;
    if (load)
    {
        list->SelectFirstRowAndFocus();
        return;
    }
    // Row 0 exists only in a list with rows. An empty list still takes the focus, so the keyboard
    // lands in the same place either way.
    if (list->GetNbRows() > 0)
        list->SetSelection({0}, true);
    list->grabKeyboardFocus();
}

void PresetBrowser::ShowListSearchAndFilters(bool shown)
{
    if (mResultList != nullptr)
        mResultList->setVisible(shown);
    if (mSearchBar != nullptr)
        mSearchBar->setVisible(shown);
    for (Button* button : mFilterButtons)
        button->setVisible(shown);
}

// Tab numbers depend on the layout, as a home button takes number 0 and shifts the rest by one.
// With home and banks buttons, tab 2 becomes 1 and hides the list; tab 1 becomes 0 and shows it.
// Without a home button, tab 1 is already the banks tab.
void PresetBrowser::HandleTabSwitch(int tab)
{
    if (mHomeButton != nullptr && tab == 0)
    {
        ShowListSearchAndFilters(false);
        // The call above has hidden the search bar along with the list, but the home page keeps
        // it.
        if (mSearchBar != nullptr)
            mSearchBar->setVisible(true);
        return;
    }
    if (mHomeButton != nullptr)
        --tab;
    ShowListSearchAndFilters(!(tab == 1 && mBanksButton != nullptr));
}

// kind must lie in 0 to 5, as it indexes both arrays unchecked; the slots pass just these values.
void PresetBrowser::SetFilterVisible(int kind, bool visible)
{
    SmartFilledController* filters[] = {&mController->GetVariationsController(), &mController->GetTypesController(),
                                        &mController->GetCharacteristicsController(),
                                        &mController->GetPacksController(), &mController->GetDesignersController(),
                                        &mController->GetArtistsController()};
    // Variations and designers move no focus.
    Button* buttons[] = {nullptr, mTypesButton.getComponent(), mCharacteristicsButton.getComponent(),
                         mPacksButton.getComponent(), nullptr, mArtistsButton.getComponent()};
    SmartFilledController& filter = *filters[kind];
    // Read before ResetFilterFlags, which clears it. The views are then filled only when the
    // filter goes from hidden to shown: showing types (kind 1) twice in a row refreshes them once.
    const bool was = filter.current;
    // Opening one filter closes the others' flags. Closing one hands the keyboard focus back to
    // the button that belongs to it, so it is not lost with the panel.
    if (visible)
        ResetFilterFlags();
    else if (buttons[kind] != nullptr)
        buttons[kind]->grabKeyboardFocus();
    filter.current = visible;
    if (!was && visible)
        filter.RefreshViews();
}

void PresetBrowser::ToggleUserMode(bool on)
{
    ResetPanels();
    // Mode 3 lists with the user filter on; turning it off goes back to mode 0, whatever mode was
    // set before. The button's accessibility text follows, so that screen readers announce the new
    // state.
    mController->SetBrowseMode(on ? 3 : 0, true);
    if (mUserFilterButton != nullptr)
        mUserFilterButton->SetAccessibilityTexts(on ? kUserFilterOn : kUserFilterOff, "", "", true);
}

void PresetBrowser::SetCurrentTag(const std::string& tag)
{
    if (mCurrentTagTitle != nullptr)
    {
        // Only the title gets the suffix: "Liked" is shown as "Liked Presets", while the tag list
        // receives the bare name.
        mCurrentTagTitle->SetText(tag == "Liked" ? tag + " Presets" : tag);
        mCurrentTagTitle->repaint();
    }
    if (Model().browseMode == 2)
        Refresh();
    mController->GetTagList().SetCurrentTagName(tag);
}

void PresetBrowser::SelectPackInBrowser(const std::string& pack, bool fromSlot)
{
    mController->LeaveCategoryBrowsing(true);
    PacksController& packs = mController->GetPacksController();
    // With no banks listed, nothing more than leaving category browsing happens.
    if (packs.GetItems().empty())
        return;
    mController->SetBrowseMode(0, false);
    // Must precede the selection below, or it would clear the bank just chosen. The mode is set
    // first so that the selection applies to mode 0.
    mController->ClearAllFilters(false);
    if (fromSlot)
        ResetPanels();
    // An empty name selects no bank at all, which shows the presets of every bank.
    packs.SetSelectedItems(pack.empty() ? std::vector<std::string>{} : std::vector<std::string>{pack}, true);
    // The banks panel appears only for a named bank chosen through the slot. A call from
    // elsewhere, or an empty name, brings up search and filters instead.
    ShowBanksPanel(fromSlot && !pack.empty());
    if (!pack.empty())
    {
        mSetBankName(pack);
        // A bank without an image must not stop the selection: the failure is logged, the name has
        // already been sent, and the list below still gets its title and focus.
        try
        {
            mSetBankImage(mController->GetBankImagePath(pack));
        }
        catch (const std::exception& e)
        {
            CLOG("gui", CLog::kError, "[PresetBrowser] no image for bank ", pack, ": ", e.what());
        }
    }
    if (PresetBrowserResultList* list = GetResultList())
    {
        list->UpdateAccessibleTitle(pack, true);
        list->ShowAndFocus();
    }
}

//--- Clicks and keys -----------------------------------------------------------------

void PresetBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // The null check is needed because a layout without this button makes the lookup return null,
    // which a null component would match. The same holds for the clear button below.
    if (component != nullptr && component == FindChildRecursive("filter_button", true))
    {
        Refresh();
        return;
    }
    if (component != nullptr && component == mClearSearchButton.getComponent() && mResultList != nullptr)
    {
        if (mSearchBar != nullptr)
        {
            mSearchBar->SetCurrentlyEditing(false);
            mSearchBar->FocusEditorAtEnd();
        }
        // Comes last so that the keyboard focus ends on the result list rather than in the search
        // text.
        mResultList->grabKeyboardFocus();
    }
}

bool PresetBrowser::onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* component)
{
    // Returning false leaves the key to other handlers. A null component is refused first, since
    // it would equal a panel the layout lacks.
    if (component == nullptr ||
        (component != mGridFilterPanel.getComponent() && component != mAnimatedFilterPanel.getComponent()))
        return false;
    // Focus goes to the first of these buttons that is on, normally the one that opened the panel.
    // This is done before ResetPanels, whose closing signal may switch the buttons off.
    for (Button* button : {mTypesButton.getComponent(), mVariationsButton.getComponent(),
                           mCharacteristicsButton.getComponent(), mPacksButton.getComponent(),
                           mArtistsButton.getComponent()})
    {
        if (button != nullptr && button->GetToggleState())
        {
            button->grabKeyboardFocus();
            break;
        }
    }
    ResetPanels();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
