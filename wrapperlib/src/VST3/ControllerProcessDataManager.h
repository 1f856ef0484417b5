#pragma once

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

namespace Corvane::WrapperLib
{

class BaseController;

/** The controller's process data manager: its 20 ms drain also turns the
    note activity process recorded into "MidiEvent" = 1.0 (change source 5),
    so the audio thread only sets a byte. Message thread. */
class ControllerProcessDataManager : public ProcessDataManager
{
public:
    explicit ControllerProcessDataManager(BaseController& controller) : mController(controller) {}

    void timerCallback() override;
    /** The note-activity part of the drain. */
    void ReportNoteActivity();

private:
    BaseController& mController;
};

} // namespace Corvane::WrapperLib
