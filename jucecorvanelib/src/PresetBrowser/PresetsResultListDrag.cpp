// The preset result list as a drag source: the drag's start and signals and
// the dragged presets read from their files.

#include "jucecorvanelib/src/PresetBrowser/PresetsResultList.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kReadFlags = PresetData::kReadCheckFileSystem | PresetData::kReadApplyUpdates;
}

void PresetsResultList::StartRowDrag(juce::DragAndDropContainer& container, const juce::Image& image,
                                     juce::Point<int> offset)
{
    const std::vector<int>& dragged = GetDraggedRows();
    // A first row without text in its first column has nothing to drag.
    if (dragged.empty() || GetCellText(dragged.front(), 0).empty())
        return;
    // The list passes itself as the source component, and false keeps the drag within JUCE's own
    // windows here.
    container.startDragging(juce::String(GetDragDescription()), this, juce::ScaledImage(image), false, &offset);
    // The count goes out for any drag, the two single-preset signals just for one row: dragging
    // three rows emits only the list signal, with 3.
    mStartDraggingPresetList(static_cast<int>(dragged.size()));
    if (dragged.size() == 1 && dragged.front() < GetNbRows())
    {
        mStartDraggingPreset();
        mStartDraggingPresetRestricted();
    }
}

std::string PresetsResultList::GetFirstDraggedPresetPath()
{
    const std::vector<int>& dragged = GetDraggedRows();
    if (dragged.empty() || dragged.front() >= GetNbRows())
        return {};
    const PresetListEntry* entry = EntryOf(dragged.front());
    PresetBrowserModel* model = Model();
    if (entry == nullptr || model == nullptr)
        return {};
    // The path is looked up through the preset's identity rather than taken from the entry's
    // filePath.
    return model->GetPresetFilePath(entry->id, false);
}

// Rows without a usable entry and files that cannot be read are left out, so the result can be
// shorter than GetNbDraggedPresets reports.
std::vector<IPresetDragSource::DraggedPreset> PresetsResultList::GetDraggedPresets()
{
    std::vector<DraggedPreset> presets;
    PresetBrowserModel* model = Model();
    if (model == nullptr)
        return presets;
    for (int row : GetDraggedRows())
    {
        const PresetListEntry* entry = EntryOf(row);
        if (entry == nullptr || entry->id.name.empty() || entry->filePath.empty())
            continue;
        const std::string path = model->GetPresetFilePath(entry->id, false);
        DraggedPreset preset;
        // An empty path skips the read but is logged like a failed one.
        if (path.empty() || !PresetData::ReadPresetFile(path, preset, kReadFlags))
        {
            CLOG("internal", CLog::kError, "Preset " + path + " could not be read");
            continue;
        }
        // Set after the read, which fills the same object.
        preset.path = path;
        presets.push_back(std::move(preset));
    }
    return presets;
}

} // namespace Corvane::JuceCorvaneLib
