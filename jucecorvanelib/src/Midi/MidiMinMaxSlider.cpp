/*
 * Edits one end of a MIDI assignment's value range and shows it as parameter text. The manager
 * holds the range; the slider keeps just the value it displays. Reload reads from the manager,
 * SetValue writes to it, and both finish in ShowValue, which updates value, text and picture
 * together.
 */
#include "jucecorvanelib/src/Midi/MidiMinMaxSlider.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentRowCommon.h"

#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/mapping/ValueFormatting.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

MidiMinMaxSlider::MidiMinMaxSlider(const std::string& name, IMidiAssignmentManager& manager,
                                   const IParameterController* parameter, std::int32_t controller,
                                   std::int32_t channel, End end, bool fallback)
    : IUncontrolledSlider(name),
      mManager(manager),
      mParameter(parameter),
      mController(controller),
      mChannel(channel),
      mEnd(end),
      mFallback(fallback)
{
    mVertical = 1;
    Reload();
}

void MidiMinMaxSlider::SetValue(float value)
{
    // The manager takes both ends at once, so the other end is read first and written back
    // unchanged.
    const MidiAssignmentRowCommon::Assignment range =
        MidiAssignmentRowCommon::Read(mManager, mController, mChannel, mFallback);
    // The stored ranges have 7 bits.
    const float v = std::round(value * 127.0f) / 127.0f;
    // Rounding puts 0.5 at 64/127, about 0.504. Min may end up above max; nothing here reorders
    // them.
    const float min = mEnd == kMin ? v : range.min;
    const float max = mEnd == kMax ? v : range.max;
    mManager.SetMIDICCMinMax(min, max, mController, mChannel, mFallback);
    ShowValue(v);
}

void MidiMinMaxSlider::Reload()
{
    const MidiAssignmentRowCommon::Assignment range =
        MidiAssignmentRowCommon::Read(mManager, mController, mChannel, mFallback);
    ShowValue(mEnd == kMin ? range.min : range.max);
}

void MidiMinMaxSlider::Retarget(const IParameterController* parameter, std::int32_t controller,
                                std::int32_t channel)
{
    // The new target must be in place before Reload, which reads the range by pair and formats
    // with mParameter. The end and the bank stay as constructed.
    mParameter = parameter;
    mController = controller;
    mChannel = channel;
    Reload();
}

void MidiMinMaxSlider::ShowValue(float value)
{
    mValue = value;
    SetText(FormatValue(mParameter, value));
    Repaint();
}

std::string MidiMinMaxSlider::FormatValue(const IParameterController* parameter, float value)
{
    if (parameter == nullptr)
        return {};
    const WrapperLib::ParamValueMapping& mapping = parameter->GetMapping();
    return WrapperLib::FormatFloatWithPrecision(mapping.NormalizedToPlain(value), mapping.GetDisplayPrecision())
           + parameter->GetUnit();
}

} // namespace Corvane::JuceCorvaneLib
