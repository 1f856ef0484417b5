/*
 * Adds one step to the base class's timer drain: recorded note activity becomes a parameter
 * change, provided that the activity was reported and the parameter's id is found.
 */
#include "wrapperlib/src/VST3/ControllerProcessDataManager.h"

#include "wrapperlib/src/VST3/BaseController.h"

namespace Corvane::WrapperLib
{

void ControllerProcessDataManager::timerCallback()
{
    ProcessDataManager::timerCallback();
    ReportNoteActivity();
}

void ControllerProcessDataManager::ReportNoteActivity()
{
    if (!mController.TakeNoteActivity())
        return;
    if (const auto id = mController.GetWellKnownParamIdByName("MidiEvent", 0))
        mController.SetParamValueFromAnyThread(5, *id, ParamValue(1.0f));
}

} // namespace Corvane::WrapperLib
