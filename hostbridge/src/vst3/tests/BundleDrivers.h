/*
 * Drives one plug-in bundle along two paths with identical input, so that their output and cost
 * can be compared. A caller makes the notes and changes of a block, by PhraseBlock or by itself,
 * hands them to a driver's Process and reads the left and right buffers before the next call
 * overwrites them. Each driver counts its own sample position from 0, and TicksAt turns it into
 * the musical time for both. The two therefore agree only if they get the same blocks in the same
 * order.
 */
#pragma once

// The product's bundle played two ways with the same blocks: directly
// through its VST3 interfaces (the test host of the plug-in's own tests,
// named as the bridge so that both take the bridge's bus layout) and
// through the bridge's in-process host from AAX-shaped blocks. 48 kHz,
// 64-sample blocks, a transport playing at 120 BPM in 4/4.

#include "hostbridge/src/vst3/CFakeHostVST3.h"
#include "hostbridge/src/vst3/tests/FakeHostTestSupport.h"
#include "platform/vst3/hosting/EventList.h"
#include "platform/vst3/hosting/HostProcessData.h"
#include "platform/vst3/hosting/ParameterChanges.h"
#include "plugin/tests/TestHost.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::HostBridge::Test
{

constexpr double kBundleRate = 48000.0;
constexpr std::int32_t kBundleBlock = 64;
constexpr double kBundleTempo = 120.0;
constexpr std::int32_t kMaxBlock = 4096;

// A note on or off; offset counts samples from the start of the block, not of the phrase.
struct NoteAt
{
    bool on;
    std::uint8_t pitch;
    std::uint8_t velocity;
    std::int32_t offset;
};

// One parameter change in the normalised range of VST3, 0 to 1. It carries no offset, as both
// drivers apply it to the block as a whole.
struct ChangeAt
{
    Steinberg::Vst::ParamID id;
    double value;
};

/** A parameter title of ASCII letters as text. */
inline std::string Title(const Steinberg::Vst::String128 title)
{
    std::string text;
    // The bound of 128 ends the loop even for a title that fills the array without a terminator.
    for (int i = 0; i < 128 && title[i] != 0; ++i)
        text.push_back(static_cast<char>(title[i]));
    return text;
}

/** Ticks (960000 per quarter note) at a sample position of the playing transport. */
inline std::int64_t TicksAt(std::int64_t samples)
{
    // One block of 64 samples at 48 kHz and 120 BPM is 2560 ticks, and 24000 samples are 960000.
    // Rounding rather than truncating keeps a product just below a whole tick from losing one.
    return std::llround(static_cast<double>(samples) / kBundleRate * kBundleTempo / 60.0 * 960000.0);
}

/** C4 velocity 100 for 0.5 s, E4 from 1 s, "Volume" (4) to 0.25 at block 300. */
inline void PhraseBlock(int block, std::vector<NoteAt>& notes, std::vector<ChangeAt>& changes)
{
    // Both vectors are emptied first, so a caller can reuse them and keep their capacity.
    notes.clear();
    changes.clear();
    const std::int64_t start = static_cast<std::int64_t>(block) * kBundleBlock;
    // Adds a note only to the block that contains its sample, with the offset worked out here.
    // Sample 24000 is 375 * 64, so the note off lands in block 375 at offset 0; the second note
    // starts block 750.
    const auto at = [&](std::int64_t sample, NoteAt note) {
        if (sample >= start && sample < start + kBundleBlock)
        {
            note.offset = static_cast<std::int32_t>(sample - start);
            notes.push_back(note);
        }
    };
    at(0, NoteAt{true, 60, 100, 0});
    at(24000, NoteAt{false, 60, 0, 0});
    at(48000, NoteAt{true, 64, 100, 0});
    // Block 300 begins at sample 19200, 0.4 s in, while the first note is still held, so the
    // change is audible in a sounding note.
    if (block == 300)
        changes.push_back(ChangeAt{4, 0.25});
}

/** The bundle through its VST3 interfaces, set up as the bridge sets it up. */
class DirectInstrument
{
public:
    // Any failed step returns early and leaves mReady false, so callers must check IsReady before
    // using the instance. The destructor copes with each of these partial states.
    explicit DirectInstrument(Corvane::Test::TestHost& host)
    {
        using namespace Steinberg;
        using namespace Steinberg::Vst;
        // The name must be set before initialize, since the plug-in chooses its bus layout by it.
        host.SetHostName(u"Corvane ZAD Ezuvoda");
        IPluginFactory* factory = host.GetPluginFactory();
        PClassInfo info;
        if (factory == nullptr || factory->getClassInfo(0, &info) != kResultOk ||
            factory->createInstance(info.cid, IComponent::iid, reinterpret_cast<void**>(&mComponent)) != kResultOk)
            return;
        factory->release();
        // Both interfaces are queried from the component itself; a plug-in with a separate
        // controller object would stop at the check below.
        mProcessor = FUnknownPtr<IAudioProcessor>(mComponent);
        mController = FUnknownPtr<IEditController>(mComponent);
        if (!mProcessor || !mController ||
            mComponent->initialize(static_cast<IHostApplication*>(&host.GetHostApplication())) != kResultOk)
            return;
        mInitialised = true;

        // A buffer size of 0 asks for the bus structures without sample memory, because Process
        // points the channels at this class's own buffers.
        mData.prepare(*mComponent, 0, kSample32);
        mData.processContext = &mContext;
        for (const BusDirection direction : {kInput, kOutput})
            for (int32 i = 0; i < mComponent->getBusCount(kAudio, direction); ++i)
            {
                BusInfo bus{};
                if (mComponent->getBusInfo(kAudio, direction, i, bus) != kResultOk)
                    continue;
                // Main buses and all inputs are switched on; other outputs that are active by
                // default are switched off.
                if (bus.busType == kMain || direction == kInput)
                    mComponent->activateBus(kAudio, direction, i, true);
                else if ((bus.flags & BusInfo::kDefaultActive) != 0)
                    mComponent->activateBus(kAudio, direction, i, false);
                mMain[direction].push_back(bus.busType == kMain);
            }
        // Room for every parameter is reserved up front, so that blocks need not grow the queues.
        const int32 count = mController->getParameterCount();
        mChanges.setMaxParameters(count);
        mOutputChanges.setMaxParameters(count);
        mEvents.setMaxSize(2048);
        mSilence.assign(kMaxBlock, 0.0f);
        mScratch.assign(kMaxBlock, 0.0f);
        mLeft.assign(kMaxBlock, 0.0f);
        mRight.assign(kMaxBlock, 0.0f);

        // VST3 allows setupProcessing only while the component is inactive, hence the order of
        // setActive, setup, setActive and setProcessing.
        mComponent->setActive(false);
        ProcessSetup setup{kRealtime, kSample32, kMaxBlock, kBundleRate};
        mReady = mProcessor->setupProcessing(setup) == kResultOk;
        mComponent->setActive(true);
        mProcessor->setProcessing(true);
    }
    // Undoes the setup in reverse. Without a component there is nothing to undo, and without a
    // successful initialize only the references are given back.
    ~DirectInstrument()
    {
        if (mComponent == nullptr)
            return;
        if (mInitialised)
        {
            mProcessor->setProcessing(false);
            mComponent->setActive(false);
            mData.unprepare();
            mComponent->terminate();
        }
        mProcessor = nullptr;
        mController = nullptr;
        mComponent->release();
    }
    // mComponent is an owned raw reference, which a copy would release a second time.
    DirectInstrument(const DirectInstrument&) = delete;
    DirectInstrument& operator=(const DirectInstrument&) = delete;

    bool IsReady() const { return mReady; }
    // Valid only once IsReady is true, as the pointer is dereferenced unchecked.
    Steinberg::Vst::IEditController& Controller() { return *mController; }

    /** One block of the playing transport with these notes and (offset 0) changes. */
    bool Process(const std::vector<NoteAt>& notes, const std::vector<ChangeAt>& changes)
    {
        using namespace Steinberg;
        using namespace Steinberg::Vst;
        mContext = ProcessContext{};
        mContext.state = ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid |
                         ProcessContext::kTimeSigValid | ProcessContext::kPlaying;
        mContext.sampleRate = kBundleRate;
        mContext.tempo = kBundleTempo;
        mContext.timeSigNumerator = 4;
        mContext.timeSigDenominator = 4;
        mContext.projectTimeSamples = mPosition;
        // Written as the same multiplication as in FillProcessContext, since a division could
        // differ in the last bit and the two paths are compared.
        mContext.projectTimeMusic = static_cast<double>(TicksAt(mPosition)) * (1.0 / 960000.0);

        mEvents.clear();
        for (const NoteAt& note : notes)
        {
            Event e{};
            e.sampleOffset = note.offset;
            // Velocity 100 becomes about 0.787. The factor is rounded to float first, so the
            // result can differ slightly from a division by 127.
            const float velocity = static_cast<float>(note.velocity) * static_cast<float>(1.0 / 127.0);
            if (note.on)
            {
                e.type = Event::kNoteOnEvent;
                e.noteOn.pitch = note.pitch;
                e.noteOn.velocity = velocity;
                // An id of -1 means none, so the note off is matched by pitch.
                e.noteOn.noteId = -1;
            }
            else
            {
                e.type = Event::kNoteOffEvent;
                e.noteOff.pitch = note.pitch;
                e.noteOff.velocity = velocity;
                e.noteOff.noteId = -1;
            }
            mEvents.addEvent(e);
        }
        mChanges.clearQueue();
        for (const ChangeAt& change : changes)
        {
            int32 index = 0;
            if (IParamValueQueue* queue = mChanges.addParameterData(change.id, index))
                queue->addPoint(0, change.value, index);
        }

        // Main inputs read silence and the others get null pointers, the same picture as
        // AssignBuffers gives with no auxiliary input connected.
        for (int32 b = 0; b < mData.numInputs; ++b)
            for (int32 c = 0; c < mData.inputs[b].numChannels; ++c)
                mData.inputs[b].channelBuffers32[c] = mMain[kInput][static_cast<std::size_t>(b)] ? mSilence.data() : nullptr;
        // Only the first two channels of a main output are kept; the rest share the scratch
        // buffer.
        for (int32 b = 0; b < mData.numOutputs; ++b)
            for (int32 c = 0; c < mData.outputs[b].numChannels; ++c)
                mData.outputs[b].channelBuffers32[c] =
                    mMain[kOutput][static_cast<std::size_t>(b)] && c < 2 ? (c == 0 ? mLeft.data() : mRight.data())
                                                                       : mScratch.data();
        mData.processMode = kRealtime;
        mData.numSamples = kBundleBlock;
        mData.inputEvents = &mEvents;
        mData.inputParameterChanges = &mChanges;
        mOutputChanges.clearQueue();
        mData.outputParameterChanges = &mOutputChanges;
        // The position moves on even if process fails: the second block starts at sample 64
        // whatever the first returned.
        mPosition += kBundleBlock;
        return mProcessor->process(mData) == kResultOk;
    }
    const float* Left() const { return mLeft.data(); }
    const float* Right() const { return mRight.data(); }

private:
    Steinberg::Vst::IComponent* mComponent = nullptr;
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> mProcessor;
    Steinberg::FUnknownPtr<Steinberg::Vst::IEditController> mController;
    bool mInitialised = false;
    bool mReady = false;
    Steinberg::Vst::HostProcessData mData;
    Steinberg::Vst::ProcessContext mContext{};
    Steinberg::Vst::ParameterChanges mChanges;
    Steinberg::Vst::ParameterChanges mOutputChanges;
    Steinberg::Vst::EventList mEvents;
    // Indexed by bus direction, then by bus: whether that bus is a main one. Filled in the
    // constructor and read for each block.
    std::vector<bool> mMain[2];
    std::vector<float> mSilence;
    std::vector<float> mScratch;
    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::int64_t mPosition = 0;
};

/** The bundle through the bridge's in-process host, opened as the bridge opens it. */
class BridgeInstrument
{
public:
    // A bundle that fails to load is not reported here; callers can test Host().GetLoader() for
    // null. The length, rate and tempo set below stay for the driver's life, while Process updates
    // only positions and notes.
    explicit BridgeInstrument(const std::string& bundle) : mHost(&mOwner, bundle)
    {
        mHost.Init();
        mHost.Setup();
        mBlock.mLength = kBundleBlock;
        mBlock.mSampleRate = static_cast<AAX_CSampleRate>(kBundleRate);
        mBlock.mTransport.mTempo = kBundleTempo;
        mBlock.mTransport.mPlaying = true;
    }
    ~BridgeInstrument() { mHost.Quit(); }
    BridgeInstrument(const BridgeInstrument&) = delete;
    BridgeInstrument& operator=(const BridgeInstrument&) = delete;

    CFakeHostVST3& Host() { return mHost; }
    RecordingOwner& Owner() { return mOwner; }
    AaxBlock& Block() { return mBlock; }

    void Process(const std::vector<NoteAt>& notes, const std::vector<ChangeAt>& changes)
    {
        // Changes are handed over before the block is processed, so that they take effect in it
        // and not in the next.
        for (const ChangeAt& change : changes)
            mHost.AddInputChangeForProcessing(change.id, change.value);
        mBlock.mMidi.mPackets.clear();
        // Notes travel as raw MIDI on the first channel, with the sample offset as the packet's
        // timestamp.
        for (const NoteAt& note : notes)
            mBlock.mMidi.Add(note.on ? 0x90 : 0x80, note.pitch, note.velocity, static_cast<std::uint32_t>(note.offset));
        mBlock.mTransport.mSampleLocation = mPosition;
        mBlock.mTransport.mTicks = TicksAt(mPosition);
        mBlock.mTransport.mTicksAtLocation = TicksAt(mPosition);
        mHost.Process(mBlock.Context());
        mPosition += kBundleBlock;
    }
    const float* Left() const { return mBlock.mOut[0].data(); }
    const float* Right() const { return mBlock.mOut[1].data(); }

private:
    // Declared before mHost, which takes its address: the owner is built first and destroyed last.
    RecordingOwner mOwner;
    CFakeHostVST3 mHost;
    AaxBlock mBlock;
    std::int64_t mPosition = 0;
};

} // namespace Corvane::HostBridge::Test
