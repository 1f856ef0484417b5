#pragma once

// What the test module is told before a host loads it and what it records
// while the host drives it. The test program and the module share this
// layout; the module keeps one record (TestModule_Record).

#include <pluginterfaces/base/ftypes.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <cstdint>

namespace Corvane
{
class AAXHostNotifier;
}
namespace Steinberg
{
class IPlugFrame;
class IPlugView;
}

namespace Corvane::HostBridge::Test
{

/** How the module's factory lists its classes. */
enum class FactoryLayout : std::int32_t
{
    /** The instrument (processor and controller in one object), then a helper class. */
    eSingleObject = 0,
    /** A processor class naming a controller class of its own. */
    eSeparateController = 1,
    /** No class of category "Audio Module Class": a helper, then the instrument under another category. */
    eNoAudioModuleClass = 2
};

/** The module's parameters (ids equal indices). */
enum TestParameter : std::int32_t
{
    eGain = 0,         ///< automatable
    eReadOnly = 1,     ///< kIsReadOnly
    ePrivate = 2,      ///< flag 0x400
    eProgram = 3,      ///< kIsProgramChange, 4 steps, unit 1
    eMeter = 4,        ///< flag 0x800
    eCutoff = 5,       ///< controller 74 on channel 0
    ePressure = 6,     ///< channel aftertouch on channel 0
    eBend = 7,         ///< pitch bend on channel 0
    eWide = 8,         ///< a title beyond ASCII
    eOutput = 9,       ///< the processor reports a value every block
    eSpare10 = 10,
    eSpare11 = 11,
    eBypass = 12,      ///< kIsBypass
    eParameterCount = 13
};

struct TestModuleConfig
{
    FactoryLayout layout = FactoryLayout::eSingleObject;
    bool midiMapping = true;
    /** The controller number mapped to "Cutoff" on channel 0 (74 or 75). */
    std::int32_t cutoffController = 74;
    bool programList = true;
    bool moduleEntryFails = false;
    std::int32_t latency = 17;
    /** The state getState writes. */
    std::int32_t stateLength = 0;
    char state[64] = {};
    bool hasView = true;
    /** The view keeps one reference to itself when attached (it is then never freed). */
    bool viewLeaksReference = false;
    /** A parameter whose normalised value reads -1.0 (-1 for none). */
    Steinberg::int32 unsetParameter = -1;
    /** The meter value the processor reports every block (negative: none). */
    double meterOutput = -1.0;
    /** A parameter whose value becomes landingValue right after the host's
        next read of it, as a host value set from another thread would
        (-1 for none). */
    Steinberg::int32 landingParameter = -1;
    double landingValue = 0.0;
};

/** What TestModule_Edit makes the controller tell its component handler. */
enum class EditKind : std::int32_t
{
    eBegin = 0,
    ePerform = 1,
    eEnd = 2,
    eRestart = 3 ///< restartComponent with the id as flags
};

struct RecordedPoint
{
    Steinberg::Vst::ParamID id;
    Steinberg::int32 offset;
    Steinberg::Vst::ParamValue value;
};

struct TestModuleRecord
{
    TestModuleConfig config;

    std::int32_t moduleEntries = 0;
    std::int32_t moduleExits = 0;
    std::int32_t processorsMade = 0;
    std::int32_t controllersMade = 0;
    std::int32_t componentInitialised = 0;
    std::int32_t componentTerminated = 0;
    std::int32_t controllerInitialised = 0;
    std::int32_t controllerTerminated = 0;
    /** The host name the context gave at initialize (UTF-8). */
    char hostName[128] = {};
    std::int32_t connections = 0;

    std::int32_t setProcessingTrue = 0;
    std::int32_t setProcessingFalse = 0;
    std::int32_t setActiveTrue = 0;
    std::int32_t busActivations = 0;
    std::int32_t processMode = -1;
    double sampleRate = 0.0;
    std::int32_t maxSamplesPerBlock = 0;
    Steinberg::uint64 inputArrangement = 0;
    Steinberg::uint64 outputArrangement = 0;

    // The last block.
    std::int32_t processCalls = 0;
    std::int32_t blockProcessMode = -1;
    std::int32_t numSamples = 0;
    bool processing = false;
    Steinberg::Vst::ProcessContext context{};
    std::int32_t eventCount = 0;
    Steinberg::Vst::Event events[16]{};
    std::int32_t pointCount = 0;
    RecordedPoint points[32]{};
    std::int32_t numInputs = 0;
    std::int32_t numOutputs = 0;
    std::int32_t inputChannels[4] = {};
    float* inputBuffers[4][2] = {};
    Steinberg::uint64 inputSilence[4] = {};
    std::int32_t outputChannels[4] = {};
    float* outputBuffers[4][2] = {};

    // The controller side.
    std::int32_t getParamCount = 0;
    std::int32_t setParamCount = 0;
    RecordedPoint setParams[64]{};
    std::int32_t stateSetCount = 0;
    std::int32_t lastStateLength = -1;
    char lastState[64] = {};

    // The editor.
    std::int32_t viewsMade = 0;
    std::int32_t viewsFreed = 0;
    char attachedType[32] = {};
    std::int32_t removedCount = 0;
    Steinberg::IPlugView* view = nullptr;
    Corvane::AAXHostNotifier* notifier = nullptr;
    Steinberg::IPlugFrame* frame = nullptr;
    bool frameIsRunLoop = false;
    /** The pipe whose read end the view registers with the host's run loop. */
    int pipe[2] = {-1, -1};
    std::int32_t fdCalls = 0;
    std::int32_t timerCalls = 0;
};

using RecordFunction = TestModuleRecord* (*)();
/** The plug-in's editor at work: a gesture call or a restart on the host's component handler. */
using EditFunction = Steinberg::tresult (*)(EditKind kind, Steinberg::Vst::ParamID id, double value);

} // namespace Corvane::HostBridge::Test
