/*
 * Lets a parameter choose the grid: its index selects the steps per bar, from which max time and
 * the shown levels follow. The constructor applies the current value at once, replacing the
 * initial 32 steps.
 */
#include "jucecorvanelib/src/widgets/rulers/SyncedTimeRulerControlled.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

#include <algorithm>
#include <array>

namespace Corvane::JuceCorvaneLib
{

SyncedTimeRulerControlled::SyncedTimeRulerControlled(const std::string& name, int rulerHeight, float defaultZoom,
                                                     int length, DeclarativeUI::IParameterControllerGenerator* generator,
                                                     int paramId)
    : SyncedTimeRuler(name, rulerHeight, defaultZoom, 32, length),
      IViewControlled(generator, paramId, this),
      mParamId(paramId)
{
    UpdateViewFromModel(paramId);
    repaint();
}

int SyncedTimeRulerControlled::TicksPerBarOfIndex(int index)
{
    static constexpr std::array<int, 8> kTicks{32, 24, 16, 12, 8, 6, 4, -1};
    // A choice with more entries than the table shows no grid past its end.
    return kTicks[static_cast<std::size_t>(std::clamp(index, 0, 7))];
}

void SyncedTimeRulerControlled::UpdateViewFromModel(int paramId)
{
    const int ticks = TicksPerBarOfIndex(GetParameterController(paramId).GetDiscreteIndex());
    SetTicksPerBar(ticks);
    SetMaxZoom(32);
    // The length counts 32nds of a bar: 64 at 16 steps per bar becomes 32 steps, still two bars.
    SetMaxTime(static_cast<float>((ticks * GetLength()) / 32));
    // Needs the steps per bar and max time set above, so it has to follow them.
    ComputeLevels();
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
