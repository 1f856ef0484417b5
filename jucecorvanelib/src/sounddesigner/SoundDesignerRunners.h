#pragma once

// The controller's two runners; private to the sound-designer library.

#include "jucecorvanelib/src/Preset/PresetIssue.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

/** The worker of one task: runs the body, logs what escapes it, and marks
    the task finished. */
class SoundDesignerModeController::TaskThread : public juce::Thread
{
public:
    TaskThread(std::function<void()> body, std::atomic<int>& state);
    ~TaskThread() override;
    void run() override;

private:
    std::function<void()> taskBody;
    std::atomic<int>& taskState;
};

/** A fixing run: its own copy of the issues, fixed one per timer tick. */
class SoundDesignerModeController::FixRun : private juce::Timer
{
public:
    FixRun(SoundDesignerModeController& owner, std::vector<PresetIssue> issues);
    ~FixRun() override { stopTimer(); }
    void Start() { startTimer(kFixIntervalMs); }
    void Stop() { stopTimer(); }

    std::vector<PresetIssue> issues;
    std::size_t next = 0;
    bool failed = false;

private:
    void timerCallback() override { controller.StepFixRun(); }
    SoundDesignerModeController& controller;
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
