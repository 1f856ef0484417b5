#pragma once

#include "plugin/tests/TestHost.h"
#include "testsupport/Vst3TestQueues.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::Test
{

/** One initialised instance of the instrument in the test host, reached
    through the VST3 interfaces only, and, once processing is set up, played
    block by block into a stereo output. */
class TestInstance
{
public:
    explicit TestInstance(TestHost& host);
    ~TestInstance();
    TestInstance(const TestInstance&) = delete;
    TestInstance& operator=(const TestInstance&) = delete;

    bool Ready() const { return mInitialised && mController; }

    /** The host parameter a host lists under this title. */
    std::optional<Steinberg::Vst::ParamID> FindParameter(const std::string& title) const;
    /** The value text a host shows: the parameter's text and its unit. */
    std::string ValueText(Steinberg::Vst::ParamID id, double normalized) const;

    /** Sets the instrument up at the rate and block size and starts processing. */
    bool StartProcessing(double sampleRate, std::int32_t blockSize,
                         Steinberg::Vst::ProcessModes mode = Steinberg::Vst::kRealtime);
    /** setProcessing(false), then setActive(false): the order hosts stop in. */
    void StopProcessing();
    /** Stops and terminates; the instance is released with this object. */
    void Terminate();
    /** The audio side, for a host's own process calls. */
    Steinberg::Vst::IAudioProcessor& Processor() { return *mProcessor; }
    /** The component's state, as a host saves a project; empty on failure. */
    std::string SaveState();
    /** The state handed to both sides, as a host reopens a project. */
    bool RestoreState(const std::string& state);
    /** One block: the notes start at its first sample (full velocity) and the
        parameter changes apply there. */
    bool Process(const std::vector<std::int16_t>& notes,
                 const std::vector<std::pair<Steinberg::Vst::ParamID, double>>& changes = {});
    const std::vector<float>& Left() const { return mBlock.Left(); }

    Steinberg::Vst::IComponent* mComponent = nullptr;
    Steinberg::FUnknownPtr<Steinberg::Vst::IEditController> mController;

private:
    bool mInitialised = false;
    bool mProcessing = false;
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> mProcessor;
    TestEventList mEvents;
    TestParameterChanges mChanges;
    TestStereoBlock mBlock;
};

} // namespace Corvane::Test
