#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <functional>
#include <string>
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
    virtual std::string GetFirstDraggedPresetPath() = 0;
    /** The dragged presets read from their files; unreadable ones are left out. */
    virtual std::vector<DraggedPreset> GetDraggedPresets() = 0;
    virtual int GetNbDraggedPresets() = 0;

    /** The number a drop target counts: the prepared list's when it is used. */
    int CountDraggedPresets() { return usePrepared ? static_cast<int>(prepared.size()) : GetNbDraggedPresets(); }

    /** Run once, on the message thread, after the drag ends; empty for none. */
    std::function<void()> dropAction;
    std::vector<DraggedPreset> prepared;
    bool usePrepared = false;
};

} // namespace Corvane::JuceCorvaneLib
