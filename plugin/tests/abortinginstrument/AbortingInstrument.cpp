/*
 * Builds an effect with one event input and one stereo output that writes silence until either
 * process mode says offline, then ends the whole process with abort().
 */
#include "plugin/tests/abortinginstrument/AbortingInstrument.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <cstdlib>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Corvane::PluginTests
{

const FUID AbortingInstrument::kClassId(0x41B0C7D2, 0x5E3F4A61, 0x9C28D4B7, 0x0E6A1F35);

FUnknown* AbortingInstrument::Create(void*)
{
    // The effect reaches FUnknown through several interface bases, so the cast names one of them
    // to make the conversion unambiguous.
    return static_cast<IAudioProcessor*>(new AbortingInstrument);
}

tresult PLUGIN_API AbortingInstrument::initialize(FUnknown* context)
{
    // The buses are added only once the base class has initialised.
    const tresult result = SingleComponentEffect::initialize(context);
    if (result != kResultOk)
        return result;
    eventInputs.emplace_back(owned(new EventBus(STR16("Notes"), kMain, BusInfo::kDefaultActive, 16)));
    audioOutputs.emplace_back(
        owned(new AudioBus(STR16("Out"), kMain, BusInfo::kDefaultActive, SpeakerArr::kStereo)));
    return kResultOk;
}

tresult PLUGIN_API AbortingInstrument::setBusArrangements(SpeakerArrangement*, int32 numIns,
                                                          SpeakerArrangement* outputs, int32 numOuts)
{
    // numOuts is tested first, so outputs[0] is read only when there is an output.
    return numIns == 0 && numOuts == 1 && outputs[0] == SpeakerArr::kStereo ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API AbortingInstrument::process(ProcessData& data)
{
    // The host tells an export either in its set-up or in each call.
    if (processSetup.processMode == kOffline || data.processMode == kOffline)
        std::abort();
    for (int32 bus = 0; bus < data.numOutputs; ++bus)
    {
        AudioBusBuffers& out = data.outputs[bus];
        for (int32 channel = 0; channel < out.numChannels; ++channel)
            if (out.channelBuffers32 != nullptr && out.channelBuffers32[channel] != nullptr)
                std::memset(out.channelBuffers32[channel], 0, sizeof(float) * static_cast<size_t>(data.numSamples));
        // One bit per channel marks it silent: two channels give (1 << 2) - 1 = 3.
        out.silenceFlags = (uint64(1) << out.numChannels) - 1;
    }
    return kResultOk;
}

} // namespace Corvane::PluginTests
