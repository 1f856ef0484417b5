#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/rulers/SyncedTimeRuler.h"

#include <optional>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A ruler that switches between plain time (0..length) and the synced grid
    of its "resolution" as the first of its parameters is off or on. Without
    a resolution it stays plain. */
class SyncableTimeRuler : public SyncedTimeRuler, public DeclarativeUI::IViewControlled
{
public:
    SyncableTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, std::optional<int> resolution,
                      int length, DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<int>& paramIds);

    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;

    bool IsSynced() const { return mSync; }
    /** Whether the synced grid is what Draw paints now. */
    bool DrawsSyncedGrid() const { return mSync && mHasResolution; }

private:
    std::vector<int> mParamIds;
    bool mHasResolution;
    bool mSync = false;
};

} // namespace Corvane::JuceCorvaneLib
