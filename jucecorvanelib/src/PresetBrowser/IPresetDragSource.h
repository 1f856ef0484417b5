#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A component that drags presets (the result list, the playlist editor):
    drop targets ask it what is dragged. Message thread only. */
class IPresetDragSource
{
public:
    struct DraggedPreset : PresetData
    {
        std::string path;
    };

    virtual ~IPresetDragSource() = default;

    /** The preset source of a drag; null when something else is dragged. */
    static IPresetDragSource* Of(const juce::DragAndDropTarget::SourceDetails& details)
    {
        return dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
    }

    /** A drop target shows on the dragged component what a drop would do. */
    static void SetCursorOf(const juce::DragAndDropTarget::SourceDetails& details,
                            juce::MouseCursor::StandardCursorType type)
    {
        if (juce::Component* source = details.sourceComponent.get())
            source->setMouseCursor(type);
    }

    virtual std::string GetFirstDraggedPresetPath() = 0;
    /** The dragged presets read from their files; unreadable ones are left out. */
    virtual std::vector<DraggedPreset> GetDraggedPresets() = 0;
    virtual int GetNbDraggedPresets() = 0;

    /** The number a drop target counts: the prepared list's when it is used. */
    int CountDraggedPresets() { return usePrepared ? static_cast<int>(prepared.size()) : GetNbDraggedPresets(); }

    /** What a drop takes: the prepared list, which is used up, else the
        dragged presets read now. */
    std::vector<DraggedPreset> TakeDraggedPresets()
    {
        if (!usePrepared)
            return GetDraggedPresets();
        usePrepared = false;
        return std::exchange(prepared, {});
    }

    /** Run once, on the message thread, after the drag ends; empty for none. */
    std::function<void()> dropAction;
    std::vector<DraggedPreset> prepared;
    bool usePrepared = false;
};

} // namespace Corvane::JuceCorvaneLib
