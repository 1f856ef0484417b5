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

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterBrowserViews()
{
    static bool registered = false;
    if (registered)
        return;
    auto& factory = DeclarativeUI::UIBuilder::GetWidgetFactory();
    if (factory.IsFrozen())
    {
        CLOG("gui", CLog::kError, "the browser views were registered after the first GUI build: they stay unknown");
        return;
    }
    registered = true;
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
    factory.Register("presetbrowserresultlist", WidgetRow(&PresetBrowserResultList::Create));
    factory.Register("presetbrowserresultlistheader", WidgetRow(&PresetBrowserResultListHeader::Create));
    factory.Register("droppresetcomponent", WidgetRow(&DropPresetComponent::Create));
    factory.Register("presetbrowser", WidgetRow(&PresetBrowser::Create));
    factory.Register("smartsearchbarpresetbrowser", WidgetRow(&SmartSearchBarPresetBrowser::Create));
    factory.Register("search-result-dialog", WidgetRow(&SearchResultDialog::Create));
    factory.Register("MCBBrowsertextitem", WidgetRow(&MCBBrowserItem::Create));
    factory.Register("MCBBrowserlistcontainer", WidgetRow(&MCBBrowserListContainer::Create));
    factory.Register("MCBItemseparator", WidgetRow(&MCBSeparator::Create));
    factory.Register("browsercombobox", WidgetRow(&BrowserCombobox::Create));
    factory.Register("preset-save-popup", WidgetRow(&PresetSavePopup::Create));
    factory.Register("tagslistcomponent", WidgetRow(&TagsListComponent::Create));
    factory.Register("playlistsmenu", WidgetRow(&PlaylistsMenu::Create));
    factory.Register("newplaylistbutton", WidgetRow(&NewPlaylistButton::Create));
    factory.Register("preset-viewer", WidgetRow(&PresetInfoViewer::Create));
    factory.Register("browser_toolbar_preset", WidgetRow(&BrowserToolbarPreset::Create));
    factory.Register("simple_browser_toolbar_preset", WidgetRow(&SimpleBrowserToolbarPreset::Create));
    factory.Register("newsamplebrowser", WidgetRow(&NewSampleBrowser::Create));
    factory.Register("newsamplebanklist", WidgetRow(&NewSampleBankList::Create));
    factory.Register("newsamplelist", WidgetRow(&NewSampleList::Create));
    factory.Register("samplefolderexplorer", WidgetRow(&SampleFolderExplorer::Create));
    factory.Register("playlistcomponent", WidgetRow(&PlaylistComponent::Create));
    factory.Register("liveplaylistpanel", WidgetRow(&PlaylistLivePanel::Create));
    factory.Register("liveplaylistcomponent", WidgetRow(&PlaylistLiveComponent::Create));
    factory.Register("MCBDispatcher", WidgetRow(&MCBDispatcher::Create));
    factory.Register("MCBFileBrowser", WidgetRow(&MCBFileBrowser::Create));
    factory.Register("MCBToolbarPresetBrowser", WidgetRow(&MCBToolbarBrowser::Create));
    factory.Register("samplebrowser", WidgetRow(&SampleBrowser::Create));
    factory.Register("samplebanklist", WidgetRow(&SampleBankList::Create));
    factory.Register("samplelist", WidgetRow(&SampleList::Create));
}

} // namespace Corvane::JuceCorvaneLib
