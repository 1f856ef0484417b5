#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/Midi/MidiAssignementCC.h"
#include "jucecorvanelib/src/Midi/MidiAssignementChannel.h"
#include "jucecorvanelib/src/Midi/MidiMinMaxSlider.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** One row of the MIDI assignment list: the parameter, its (controller,
    channel) pair and range, and the row's controls. A placeholder (a learn
    target without controller) has no controls; a stale row (its controller
    was released while it stays shown) has no sliders. Move-only. */
struct MidiAssignmentRow
{
    std::unique_ptr<IParameterController> parameter;
    std::int32_t paramId = -1;
    std::int32_t channel = -1;
    std::int32_t controller = -1;
    float min = 0.0f;
    float max = 0.0f;
    bool stale = false;
    std::unique_ptr<MidiMinMaxSlider> minSlider;
    std::unique_ptr<MidiMinMaxSlider> maxSlider;
    std::unique_ptr<MidiAssignementChannel> channelSelector;
    std::unique_ptr<MidiAssignementCC> controllerBox;

    /** Columns 0..4; throws CException for any other. */
    std::string GetCellText(int column) const;
    /** One of the channel and controller controls runs its own change. */
    bool IsControlEditing() const
    {
        return (channelSelector != nullptr && channelSelector->IsEditing())
               || (controllerBox != nullptr && controllerBox->IsEditing());
    }
    bool HasPair(std::int32_t cc, std::int32_t ch) const { return controller == cc && channel == ch; }
};

} // namespace Corvane::JuceCorvaneLib
