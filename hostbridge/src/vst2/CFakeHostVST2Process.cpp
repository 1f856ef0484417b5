// The VST2 host on the audio thread (transport, MIDI input, the effect's
// processReplacing) and the host callback the effect calls.

#include "hostbridge/src/vst2/CFakeHostVST2.h"

#include "basictools/log/CLog.h"
#include "hostbridge/src/HostBridgeConstants.h"
#include "hostbridge/src/IFakeHostOwner.h"
#include "platform/aax/AAX_IMIDINode.h"
#include "platform/aax/AAX_ITransport.h"
#include "platform/aax/HostBridgeAlgorithmContext.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Corvane::HostBridge
{

using namespace Corvane::Vst2;

namespace
{
// Runs one audio block at a time and answers the effect's calls back into the host. Process
// publishes the context, refreshes mTimeInfo from the transport, hands over the MIDI input and
// then calls processReplacing. While that runs, the effect may call HostCallback, which finds the
// host through effect->user and passes the opcode to Answer. Answer then serves the time info
// filled for this block or posts MIDI to the published context's output node. Size requests are
// only stored, for the GUI thread to carry out.
constexpr const char* kFakeHost = "fakehost";
// Divides the transport's tick position into quarter notes: 1440000 ticks give a ppqPos of 1.5.
constexpr double kTicksPerQuarterNote = 960000.0;
// The longest block passed on to the effect: 4096 samples are processed, 4097 are answered with
// silence.
constexpr std::int32_t kMaxBlockSize = 4096;
constexpr std::int32_t kHostVersion = 2400;
// Includes the terminator, so snprintf writes at most 63 characters of the host name into the
// effect's buffer.
constexpr std::size_t kMaxHostTextLength = 64;

/** The bytes a MIDI message has, by its status byte (the effect's events
    do not say). */
std::uint32_t MidiMessageLength(std::uint8_t status)
{
    if (status < 0x80)
        return 4;
    switch (status & 0xF0)
    {
    case 0xC0:
    case 0xD0:
        return 2;
    case 0xF0:
        return status == 0xF1 || status == 0xF3 ? 2 : status == 0xF2 ? 3 : 1;
    default:
        return 3;
    }
}
} // namespace

void CFakeHostVST2::Process(HostBridge_AlgorithmContext* context)
{
    if (mEffect == nullptr || context == nullptr)
        return;
    // Published before the effect runs, so that MIDI it sends from inside processReplacing reaches
    // this block's output node. The release store pairs with the acquire load in PostOutputEvents.
    mLastContext.store(context, std::memory_order_release);
    if (CLog::GetInstance().IsEnabled("process", CLog::kDebug))
        CLOG("process", CLog::kDebug, "VST2> Process Replacing...");
    // A missing length counts as 0; the effect is then still called, with an empty block.
    const std::int32_t length = context->mBufferLength != nullptr ? *context->mBufferLength : 0;
    if (length < 0 || length > kMaxBlockSize)
    {
        // Longer than the effect was told: silence rather than an overrun.
        for (int c = 0; c < 2 && context->mOutputs != nullptr && length > 0; ++c)
            if (context->mOutputs[c] != nullptr)
                std::memset(context->mOutputs[c], 0, static_cast<std::size_t>(length) * sizeof(float));
        return;
    }
    // Time info and events must come before processReplacing: the effect asks for the time during
    // that call and expects the block's events to be there already.
    FillTimeInfo(*context);
    PushInputEvents(*context);
    if (mEffect->processReplacing != nullptr)
        mEffect->processReplacing(mEffect, const_cast<float**>(context->mInputs), const_cast<float**>(context->mOutputs),
                                  length);
}

// mTimeInfo lives on between blocks, so a transport query that fails leaves the previous block's
// value in its field. The flags are rebuilt each time, so the playing flag does not outlast a
// stop.
void CFakeHostVST2::FillTimeInfo(const HostBridge_AlgorithmContext& context)
{
    VstTimeInfo& time = mTimeInfo;
    time.flags = kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid;
    if (context.mSampleRate != nullptr)
        time.sampleRate = static_cast<double>(*context.mSampleRate);
    AAX_ITransport* transport = context.mTransport != nullptr ? context.mTransport->GetTransport() : nullptr;
    if (transport == nullptr)
        return;
    std::int64_t location = 0;
    if (transport->GetCurrentNativeSampleLocation(&location) == AAX_SUCCESS)
        time.samplePos = static_cast<double>(location);
    double tempo = 0.0;
    if (transport->GetCurrentTempo(&tempo) == AAX_SUCCESS)
        time.tempo = tempo;
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
    if (transport->GetCurrentMeter(&numerator, &denominator) == AAX_SUCCESS)
    {
        time.timeSigNumerator = numerator;
        time.timeSigDenominator = denominator;
    }
    std::int64_t ticks = 0;
    if (transport->GetCurrentTickPosition(&ticks) == AAX_SUCCESS)
        time.ppqPos = static_cast<double>(ticks) * (1.0 / kTicksPerQuarterNote);
    bool playing = false;
    transport->IsTransportPlaying(&playing);
    if (playing)
        time.flags |= kVstTransportPlaying;
}

// Packets go to the effect one by one, in stream order, through the single preallocated mEvent.
// Nothing is allocated here on the audio thread, and every field is rewritten so that nothing
// carries over from the packet before.
void CFakeHostVST2::PushInputEvents(const HostBridge_AlgorithmContext& context)
{
    AAX_CMidiStream* stream = context.mMidiInput != nullptr ? context.mMidiInput->GetNodeBuffer() : nullptr;
    if (stream == nullptr || stream->mBuffer == nullptr || mEvent == nullptr)
        return;
    CLog& log = CLog::GetInstance();
    for (std::uint32_t i = 0; i < stream->mBufferSize; ++i)
    {
        const AAX_CMidiPacket& packet = stream->mBuffer[i];
        if (log.IsEnabled("midi", CLog::kDebug))
            CLOG("midi", CLog::kDebug, "VST2 > Push Input Event... NdNode = ", stream->mBufferSize);
        VstMidiEvent& event = *mEvent;
        event.type = kVstMidiType;
        event.byteSize = static_cast<std::int32_t>(sizeof(VstMidiEvent));
        event.deltaFrames = static_cast<std::int32_t>(packet.mTimestamp);
        event.flags = packet.mIsImmediate ? kVstMidiEventIsRealtime : 0;
        event.noteLength = 0;
        event.noteOffset = 0;
        std::memcpy(event.midiData, packet.mData, sizeof(event.midiData));
        event.detune = 0;
        event.noteOffVelocity = static_cast<char>(packet.mData[2]);
        mEvents.numEvents = 1;
        mEvents.events[0] = reinterpret_cast<VstEvent*>(mEvent.get());
        Dispatch(effProcessEvents, 0, 0, &mEvents);
    }
}

void CFakeHostVST2::PostOutputEvents(const VstEvents* events)
{
    // Null until the first Process call; events sent before that are dropped.
    HostBridge_AlgorithmContext* context = mLastContext.load(std::memory_order_acquire);
    AAX_IMIDINode* node = context != nullptr ? context->mMidiOutput : nullptr;
    if (node == nullptr || events == nullptr)
        return;
    for (std::int32_t i = 0; i < events->numEvents; ++i)
    {
        const VstEvent* event = events->events[i];
        if (event == nullptr || event->type != kVstMidiType)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        AAX_CMidiPacket packet;
        // The timestamp is unsigned, so a negative offset is raised to 0; -1 would otherwise
        // become 4294967295.
        packet.mTimestamp = static_cast<std::uint32_t>(midi->deltaFrames > 0 ? midi->deltaFrames : 0);
        std::memcpy(packet.mData, midi->midiData, sizeof(packet.mData));
        packet.mLength = MidiMessageLength(packet.mData[0]);
        packet.mIsImmediate = false;
        node->PostMIDIPacket(&packet);
    }
}

// The opcodes in the first switch need no instance, because an effect may ask for them while its
// entry point is still running and effect->user is not set yet. The others get 0 until a host is
// found there.
VstIntPtr CFakeHostVST2::HostCallback(AEffect* effect, std::int32_t opcode, std::int32_t index, VstIntPtr value,
                                      void* ptr, float opt)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return kHostVersion;
    case audioMasterIdle:
        return 1;
    case audioMasterGetVendorString:
    case audioMasterGetProductString:
        if (ptr != nullptr)
        {
            std::snprintf(static_cast<char*>(ptr), kMaxHostTextLength, "%s", kHostApplicationName);
        }
        return 1;
    default:
        break;
    }
    auto* host = effect != nullptr ? static_cast<CFakeHostVST2*>(effect->user) : nullptr;
    if (host == nullptr)
        return 0;
    // The caller is the effect's own code behind a plain C callback, so a standard exception is
    // logged and turned into 0 before it can unwind through it.
    try
    {
        return host->Answer(opcode, index, value, ptr, opt);
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "VST2 - host callback ", opcode, " failed: ", e.what());
        return 0;
    }
}

VstIntPtr CFakeHostVST2::Answer(std::int32_t opcode, std::int32_t index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
    case audioMasterAutomate:
    {
        CLOG(kFakeHost, CLog::kDebug, "Plugin asked us to automate parameter ", index, " ", opt);
        if (mOwner != nullptr)
        {
            // AAX parameters are addressed by text here: index 7 becomes "7". The longest int32
            // text, -2147483648, takes 11 characters and a terminator, so 16 bytes are enough.
            char id[16];
            std::snprintf(id, sizeof(id), "%d", index);
            if (mOwner->SetParameterNormalizedValue(id, static_cast<double>(opt)) != AAX_SUCCESS)
                mOwner->ReportAssertion(__FILE__, __LINE__, "res == AAX_SUCCESS");
        }
        return 0;
    }
    case audioMasterGetTime:
        // The effect gets a pointer to the live member and not a copy, so this object must outlive
        // the effect's use of it.
        return reinterpret_cast<VstIntPtr>(&mTimeInfo);
    case audioMasterProcessEvents:
        PostOutputEvents(static_cast<const VstEvents*>(ptr));
        return 0;
    case audioMasterSizeWindow:
        CLOG(kFakeHost, CLog::kInfo, "VST2 - staticHostCallback - audioMasterSizeWindow ", CLog::Var("index", index),
             CLog::Var("value", value));
        // Kept for the host's thread: the container belongs to it.
        if (index >= 1 && value >= 1 && value <= INT32_MAX)
            mSizeRequest.store(std::uint64_t{static_cast<std::uint32_t>(index)} << 32 |
                                   static_cast<std::uint32_t>(value),
                               std::memory_order_release);
        return 1;
    case audioMasterGetSampleRate:
        CLOG(kFakeHost, CLog::kWarning, "VST2 - audioMasterGetSampleRate ");
        return static_cast<VstIntPtr>(mTimeInfo.sampleRate);
    default:
        CLOG(kFakeHost, CLog::kDebug, "VST2 - staticHostCallback - .. opcode = ", opcode);
        return 0;
    }
}

} // namespace Corvane::HostBridge
