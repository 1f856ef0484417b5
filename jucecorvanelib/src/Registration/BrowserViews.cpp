/*
 * Fills the widget factory with the browser views, each element name paired with a creator. Views
 * that depend on the preset library get a creator that looks at the library's state at every build
 * and puts an unavailable view in place of the real one when it cannot work. A layout therefore
 * still builds in full without a controller or a database. Only the outer places carry a message;
 * the views inside them stay blank, so the user reads the explanation once.
 */
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBSeparator.h"
#include "jucecorvanelib/src/PresetBrowser/ActiveFiltersComponent.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserCombobox.h"
#include "jucecorvanelib/src/PresetBrowser/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/EditableSmartFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/DropPresetComponent.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowser.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultListHeader.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfoViewer.h"
#include "jucecorvanelib/src/PresetBrowser/PresetSavePopup.h"
#include "jucecorvanelib/src/PresetBrowser/SearchResultDialog.h"
#include "jucecorvanelib/src/PresetBrowser/SimpleFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledBankImage.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledBankList.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledIcon.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledTypes.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledWithImage.h"
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBar.h"
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBarPresetBrowser.h"
#include "jucecorvanelib/src/UserPresets/NewPlaylistButton.h"
#include "jucecorvanelib/src/UserPresets/PlaylistsMenu.h"
#include "jucecorvanelib/src/UserPresets/TagsListComponent.h"
#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetBrowser/SimpleBrowserToolbarPreset.h"
#include "jucecorvanelib/src/UserPresets/PlaylistComponent.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLiveComponent.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLivePanel.h"

#include "jucecorvanelib/src/SampleBrowser/NewSampleBankList.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowser.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"
#include "jucecorvanelib/src/SampleBrowser/SampleFolderExplorer.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBDispatcher.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowser.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBToolbarBrowser.h"

#include "jucecorvanelib/src/SampleBrowser/SampleBankList.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowser.h"
#include "jucecorvanelib/src/SampleBrowser/SampleList.h"

#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** How the unavailable view of a browser view tells the user the library is
    unavailable: on the browser's own places (its page, the toolbar), or
    not at all (the views inside them). */
enum class Told
{
    // Gets the longer headline, and the reason below it.
    kPage,
    // Gets the short headline with the same reason.
    kBar,
    // Headline and reason both stay empty.
    kBlank,
};

/** Whether a view needs the library's database too (a view that shows
    what it lists), or only the browser controller. */
enum class Needs
{
    // Enough for a view that can be built while the controller has no database, provided it is not
    // inside a listing view.
    kBrowser,
    // Views with this need should also be named in kListingViews, or the views inside them would
    // still be built for real when the database is missing.
    kDatabase,
};

/** The elements of the views that need the database. */
constexpr std::array<std::string_view, 2> kListingViews{"presetbrowser", "liveplaylistpanel"};

/** Whether the element lies inside a view that needs the database. */
bool IsInsideListingView(const XmlNode& node)
{
    // The walk starts at the parent, so a listing view does not count as inside itself: a
    // top-level presetbrowser gives false and keeps its message, while a browsercombobox at any
    // depth below it gives true. Names are compared by their stored length, so no terminating null
    // is needed.
    for (const XmlNode* up = node.parent(); up != nullptr; up = up->parent())
        if (std::find(kListingViews.begin(), kListingViews.end(), std::string_view(up->name(), up->name_size())) !=
            kListingViews.end())
            return true;
    // The root was reached without meeting a listing view.
    return false;
}

/** A row of a view that works only with the preset manager's browser
    controller: while the library cannot be opened (no controller), its
    element builds an unavailable view in its place, so the rest of the editor
    builds. A view that shows what the library lists does so too while the
    library has no database, and the views inside it are blank ones. Without
    a preset manager (the widget editor's builder) the view's own creator
    decides. */
template <typename Create>
DeclarativeUI::WidgetCreator BrowserRow(Create create, Told told, std::vector<std::string> dependents = {},
                                        Needs needs = Needs::kBrowser)
{
    // Everything is captured by value because the creator stays in the factory long after
    // BrowserRow has returned. The library is examined when an element is built, not when its row
    // is registered, so a later build can turn out differently from an earlier one.
    return [create, told, dependents, needs](XmlNode& node, const std::string& name,
                                             DeclarativeUI::UIBuilder& builder,
                                             bool&) -> std::unique_ptr<DeclarativeUI::SmartComponent> {
        IPresetManager* manager = builder.GetPresetManager();
        const IPresetBrowserController* browser = manager != nullptr ? manager->FindPresetBrowserController() : nullptr;
        // True only when there is a controller but no database. With no controller at all this is
        // false, and each view then follows its own told value.
        const bool inside = browser != nullptr && !browser->HasDatabase() && IsInsideListingView(node);
        // With a controller but no database, presetbrowser fails on its need, a preset-save-popup
        // inside it fails on inside, and the same popup elsewhere is built for real. With a
        // database, inside is false and every row works.
        const bool works = browser != nullptr && !inside && (needs == Needs::kBrowser || browser->HasDatabase());
        // Past this test manager is not null, which the call to GetLibraryUnavailable below
        // depends on. The returned unique_ptr hands the created view to the caller.
        if (manager == nullptr || works)
            return std::unique_ptr<DeclarativeUI::SmartComponent>(create(node, name, builder));
        std::string headline;
        std::string reason;
        // Being inside a listing view overrides the row's own told value: a toolbar registered
        // with kBar goes blank there, because the view around it already gives the reason.
        if (told != Told::kBlank && !inside)
        {
            headline = told == Told::kPage ? "The preset library is unavailable" : "Library unavailable";
            reason = manager->GetLibraryUnavailable();
            // The manager may have no reason to give; the user still gets a sentence under the
            // headline.
            if (reason.empty())
                reason = "The preset browser could not be started.";
        }
        auto unavailable = std::make_unique<DeclarativeUI::UnavailableView>(name, headline, reason);
        // Done for blank views as well, since the controls that depend on the view are of no use
        // whether or not it shows a message.
        if (!dependents.empty())
            unavailable->SetDependentControls(builder, dependents);
        return unavailable;
    };
}
} // namespace

void RegisterBrowserViews()
{
    // A plain flag without a lock, which is enough because calls come from the message thread
    // only.
    static bool registered = false;
    if (registered)
        return;
    auto& factory = DeclarativeUI::UIBuilder::GetWidgetFactory();
    // Checked before the flag is set, so a late call leaves it false and each further call logs
    // the error again instead of returning silently.
    if (factory.IsFrozen())
    {
        CLOG("gui", CLog::kError, "the browser views were registered after the first GUI build: they stay unknown");
        return;
    }
    // Set only once the factory is known to accept rows.
    registered = true;
    // Rows made with WidgetRow skip the library check above, so these creators run whatever state
    // the library is in. A view whose creator needs the browser controller belongs in a BrowserRow
    // instead.
    factory.Register("editablebutton", WidgetRow(&EditableButton::Create));
    factory.Register("smartsearchbar", WidgetRow(&SmartSearchBar::Create));
    factory.Register("simplefilledcomponent", WidgetRow(&SimpleFilledComponent::Create));
    factory.Register("smartfilledcomponent", WidgetRow(&SmartFilledComponent::Create));
    factory.Register("editablesmartfilledcomponent", WidgetRow(&EditableSmartFilledComponent::Create));
    factory.Register("smartfilledicon", WidgetRow(&SmartFilledIcon::Create));
    factory.Register("smartfilledwithimage", WidgetRow(&SmartFilledWithImage::Create));
    factory.Register("smartfilledtypes", WidgetRow(&SmartFilledTypes::Create));
    factory.Register("activefilterscomponent", WidgetRow(&ActiveFiltersComponent::Create));
    factory.Register("smartfilledbanklist", WidgetRow(&SmartFilledBankList::Create));
    factory.Register("smartfilledbankimage", WidgetRow(&SmartFilledBankImage::Create));
    // Needs only the controller by default, but inside presetbrowser it still goes blank without a
    // database, through the parent check.
    factory.Register("presetbrowserresultlist", BrowserRow(&PresetBrowserResultList::Create, Told::kBlank));
    factory.Register("presetbrowserresultlistheader", WidgetRow(&PresetBrowserResultListHeader::Create));
    factory.Register("droppresetcomponent", WidgetRow(&DropPresetComponent::Create));
    // This element name also stands in kListingViews; rename both together, or the views inside
    // would no longer go blank.
    factory.Register("presetbrowser", BrowserRow(&PresetBrowser::Create, Told::kPage, {}, Needs::kDatabase));
    factory.Register("smartsearchbarpresetbrowser", BrowserRow(&SmartSearchBarPresetBrowser::Create, Told::kBlank));
    factory.Register("search-result-dialog", BrowserRow(&SearchResultDialog::Create, Told::kBlank));
    factory.Register("MCBBrowsertextitem", WidgetRow(&MCBBrowserItem::Create));
    factory.Register("MCBBrowserlistcontainer", WidgetRow(&MCBBrowserListContainer::Create));
    factory.Register("MCBItemseparator", WidgetRow(&MCBSeparator::Create));
    factory.Register("browsercombobox", BrowserRow(&BrowserCombobox::Create, Told::kBlank));
    factory.Register("preset-save-popup", BrowserRow(&PresetSavePopup::Create, Told::kBlank));
    factory.Register("tagslistcomponent", BrowserRow(&TagsListComponent::Create, Told::kBlank));
    factory.Register("playlistsmenu", BrowserRow(&PlaylistsMenu::Create, Told::kBlank));
    factory.Register("newplaylistbutton", BrowserRow(&NewPlaylistButton::Create, Told::kBlank));
    factory.Register("preset-viewer", BrowserRow(&PresetInfoViewer::Create, Told::kBlank));
    // The toolbars keep working without a database as long as they are outside a listing view;
    // their short message appears only when there is no controller.
    factory.Register("browser_toolbar_preset", BrowserRow(&BrowserToolbarPreset::Create, Told::kBar));
    factory.Register("simple_browser_toolbar_preset", BrowserRow(&SimpleBrowserToolbarPreset::Create, Told::kBar));
    factory.Register("newsamplebrowser", WidgetRow(&NewSampleBrowser::Create));
    factory.Register("newsamplebanklist", WidgetRow(&NewSampleBankList::Create));
    factory.Register("newsamplelist", WidgetRow(&NewSampleList::Create));
    factory.Register("samplefolderexplorer", WidgetRow(&SampleFolderExplorer::Create));
    factory.Register("playlistcomponent", BrowserRow(&PlaylistComponent::Create, Told::kBlank));
    // The stage says why it is empty, and its menu of playlists is off.
    factory.Register("liveplaylistpanel", BrowserRow(&PlaylistLivePanel::Create, Told::kBar,
                                                     {PlaylistLivePanel::kMenuButtonName}, Needs::kDatabase));
    factory.Register("liveplaylistcomponent", WidgetRow(&PlaylistLiveComponent::Create));
    factory.Register("MCBDispatcher", WidgetRow(&MCBDispatcher::Create));
    factory.Register("MCBFileBrowser", WidgetRow(&MCBFileBrowser::Create));
    // Unlike the two MCB rows before it, this one depends on the browser controller.
    factory.Register("MCBToolbarPresetBrowser", BrowserRow(&MCBToolbarBrowser::Create, Told::kBlank));
    factory.Register("samplebrowser", WidgetRow(&SampleBrowser::Create));
    factory.Register("samplebanklist", WidgetRow(&SampleBankList::Create));
    factory.Register("samplelist", WidgetRow(&SampleList::Create));
}

} // namespace Corvane::JuceCorvaneLib
