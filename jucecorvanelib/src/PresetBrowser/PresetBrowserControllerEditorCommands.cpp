// The editor's key commands on the browser: show the browser and edit its
// search, the liked and tag modes by the tags list, and the step through
// the list.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

namespace Corvane::JuceCorvaneLib
{

void PresetBrowserController::OpenBrowser()
{
    if (browserComponent != nullptr)
        browserComponent->EmitSignal("OpenGuiPageLibrary");
}

void PresetBrowserController::FocusSearch()
{
    if (browserComponent != nullptr)
        browserComponent->FocusSearchBar(true);
}

void PresetBrowserController::ShowTagPanel()
{
    tagList->SetCurrentTagName("");
    tagList->HighlightTag("");
}

bool PresetBrowserController::HasTag(int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < model.GetTags(true).size();
}

void PresetBrowserController::SelectTag(int index)
{
    const std::vector<TagRow> tags = model.GetTags(true);
    if (index < 0 || static_cast<std::size_t>(index) >= tags.size())
        return;
    const TagRow& tag = tags[static_cast<std::size_t>(index)];
    tagList->SetCurrentTagName(tag.name);
    tagList->HighlightTag(tag.displayName);
}

void PresetBrowserController::LoadByIndex(bool shift)
{
    if (shift)
        BrowsePrevious(true);
    else
        BrowseNext(true);
}

} // namespace Corvane::JuceCorvaneLib
