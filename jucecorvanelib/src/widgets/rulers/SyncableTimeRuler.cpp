/*
 * Paints either plain time or the synced grid: a change of the first parameter stores a flag and
 * repaints, and Draw picks the base painter from it.
 */
#include "jucecorvanelib/src/widgets/rulers/SyncableTimeRuler.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

namespace Corvane::JuceCorvaneLib
{

// A missing resolution becomes 0 steps per bar, for which no level is shown; mHasResolution keeps
// it distinct from a declared 0.
SyncableTimeRuler::SyncableTimeRuler(const std::string& name, int rulerHeight, float defaultZoom,
                                     std::optional<int> resolution, int length,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<int>& paramIds)
    : SyncedTimeRuler(name, rulerHeight, defaultZoom, resolution.value_or(0), length),
      IViewControlled(generator, paramIds, this),
      mParamIds(paramIds),
      mHasResolution(resolution.has_value())
{
}

void SyncableTimeRuler::Draw(juce::Graphics& g)
{
    if (DrawsSyncedGrid())
        SyncedTimeRuler::Draw(g);
    else
        TimeRuler::Draw(g);
}

void SyncableTimeRuler::UpdateViewFromModel(int paramId)
{
    // The other parameters never affect the mode.
    if (mParamIds.empty() || paramId != mParamIds.front())
        return;
    mSync = GetParameterController(paramId).GetDiscreteIndex() != 0;
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
