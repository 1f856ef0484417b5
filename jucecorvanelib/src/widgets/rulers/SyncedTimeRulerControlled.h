#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/rulers/SyncedTimeRuler.h"

namespace Corvane::JuceCorvaneLib
{

/** A synced ruler whose grid follows a sync-rate choice parameter: its
    index picks 32, 24, 16, 12, 8, 6 or 4 steps per bar, and "length" counts
    thirty-second notes. Index 7 and above draw no grid. */
class SyncedTimeRulerControlled : public SyncedTimeRuler, public DeclarativeUI::IViewControlled
{
public:
    SyncedTimeRulerControlled(const std::string& name, int rulerHeight, float defaultZoom, int length,
                              DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    void UpdateViewFromModel(int paramId) override;

    /** Steps per bar of a choice index; −1 (no grid) from index 7 on. */
    static int TicksPerBarOfIndex(int index);

private:
    int mParamId;
};

} // namespace Corvane::JuceCorvaneLib
