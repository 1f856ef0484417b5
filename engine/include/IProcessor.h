#pragma once

// The boundary between the plug-in and the engine module. Both sides compile
// this one header; they meet only through GetProcessorFactory and the virtual
// tables below, so the order of the virtual functions and the layout of every
// record are part of the binary interface and must not change.

#include <cstddef>
#include <cstdint>

namespace Corvane::Processor
{

// ---------------------------------------------------------------------------
// Records that travel with every engine block.

/** Host time of one block. */
struct TimeInfo
{
    std::uint32_t mOffline = 0; // 1 when the host renders offline
    float mSampleRate = 44100.0f;
    float mTempo = 120.0f; // beats per minute; 120 when the host gives none
    bool mPlaying = false; // the host's transport runs
};
static_assert(sizeof(TimeInfo) == 16, "TimeInfo layout");

/** One parameter change, in either direction. */
struct ParameterPacket
{
    static constexpr std::uint32_t kNoParameter = 0xFFFFFFFFu;

    std::uint32_t mId = kNoParameter; // engine parameter index (plus the host's id offset)
    std::int32_t mOffset = 0;         // sample position inside the block
    float mValue = 0.0f;              // normalised 0..1
};
static_assert(sizeof(ParameterPacket) == 12, "ParameterPacket layout");

/** One data-parameter change: a block of bytes owned by whoever filled the list. */
struct DataPacket
{
    std::uint32_t mId = 0;
    std::uint32_t mSize = 0; // bytes
    const void* mData = nullptr;
};
static_assert(sizeof(DataPacket) == 8 + sizeof(void*), "DataPacket layout");

/** One MIDI channel message with its sample offset. */
struct CorvaneMIDIPacket
{
    std::uint8_t mStatus = 0; // message type in the high nibble, channel in the low nibble
    std::uint8_t mData1 = 0;  // note number
    std::uint8_t mData2 = 0;  // velocity or pressure, 0..127
    std::uint8_t mZero = 0;
    std::int32_t mOffset = 0;    // sample offset in the block
    std::int32_t mByteCount = 0; // MIDI bytes: 3 for channel messages
    std::int32_t mReserved = 0;
};
static_assert(sizeof(CorvaneMIDIPacket) == 16, "CorvaneMIDIPacket layout");

/** A per-slot MIDI output buffer. */
struct SlotMidiOutput
{
    std::uint32_t mCount = 0;
    CorvaneMIDIPacket* mEvents = nullptr;
};

/** The record one block of work passes through. Every interface version uses
    this record; an engine reads only the fields of its version (extended time
    and position from 3, aux inputs from 4, slot MIDI outputs from 6). Each list
    is a count followed by a pointer to its first element; each channel group
    is a pointer to an array of sample-array pointers (followed by its count
    where one goes with it). */
struct ProcessData
{
    TimeInfo mBasicTime; // versions below 3
    float** mOutputs = nullptr;
    float** mInputs = nullptr;
    std::uint32_t mInputCount = 0;
    std::uint32_t mOutputCount = 0;
    std::uint32_t mFrameCount = 0;

    std::uint32_t mMidiInCount = 0;
    CorvaneMIDIPacket* mMidiIn = nullptr;
    std::uint32_t mParametersInCount = 0;
    ParameterPacket* mParametersIn = nullptr;
    std::uint32_t mDataInCount = 0;
    DataPacket* mDataIn = nullptr;
    std::uint32_t mParametersOutCount = 0;
    ParameterPacket* mParametersOut = nullptr;
    std::uint32_t mDataOutCount = 0;
    DataPacket* mDataOut = nullptr;
    std::uint32_t mMidiOutCount = 0;
    CorvaneMIDIPacket* mMidiOut = nullptr;

    float** mFeedback = nullptr; // blocks of 4096 floats the host keeps between blocks
    std::uint32_t mFeedbackCount = 0;

    TimeInfo mExtendedTime; // versions 3 and above
    float mPosition = 0.0f; // quarter notes at the block's first sample

    float** mAuxInputs = nullptr; // versions 4 and above
    std::uint32_t mAuxInputCount = 0;

    SlotMidiOutput** mSlotMidiOutputs = nullptr; // versions 6 and above
    std::uint32_t mSlotMidiOutputCount = 0;

    std::uint32_t mJumpOffset = 0;  // sample at which the position jumps, 0 when it does not
    float mJumpPosition = 0.0f;     // the position at that sample
};

// ---------------------------------------------------------------------------
// Engine description.

/** Engine information record. Which fields a host may read grows with
    mInfoVersion. */
struct Info
{
    std::uint32_t mParameterNumber = 0;
    std::uint32_t mOutputChannelNumber = 0;
    std::uint32_t mInputChannelNumber = 0;
    std::uint32_t mFeedbackChannelNumber = 0; // from version 2
    std::uint32_t mBlockSize = 0;             // from version 2; also the base latency
    std::uint32_t mInfoVersion = 0;           // from version 2
    std::uint32_t mAuxInputChannelNumber = 0; // from version 4
    bool mMidiOutputFlag = false;             // from version 5
    std::uint32_t mSlotMidiOutputNumber = 0;  // from version 6
};
static_assert(sizeof(Info) == 36, "Info layout");

/** The polymorphic information record of versions 6 and above: a virtual
    destructor, the Info fields, then the supported sample rates. */
struct Info_V6 : Info
{
    virtual ~Info_V6() = default;

    float mSampleRateMin = 44100.0f;
    float mSampleRateMax = 384000.0f;
};

/** One engine parameter as GetParameterInfoAndId describes it. The host
    presets every field; the engine writes the name and, for a data
    parameter, the type and the size. */
struct ParameterInfo
{
    static constexpr std::int32_t kTypeData = 0;
    static constexpr std::int32_t kTypeValue = 1;
    static constexpr std::size_t kNameSize = 256;

    char mName[kNameSize] = {};
    float mMinValue = 0.0f;
    float mMaxValue = 1.0f;
    std::int32_t mValueCount = 0; // discrete engine values, 0 = continuous
    std::int32_t mReserved = 0;
    std::int32_t mType = kTypeValue;
    std::int64_t mDataSize = 0; // bytes of a data parameter
};
static_assert(sizeof(ParameterInfo) == 288, "ParameterInfo layout");

// ---------------------------------------------------------------------------
// Interfaces.

/** What the host gives the engine to call back. The engine may call it from
    any thread. */
class IProcessorHandler
{
public:
    /** A message for the host's log; type 1 warning, 2 error, others notice. */
    virtual void Log(const char* text, std::int32_t type) = 0;
    /** A block of bytes the host writes into a dump file. */
    virtual void DumpData(const void* data, std::uint32_t size) = 0;
    virtual ~IProcessorHandler() = default;
};

/** One engine instance. The virtual functions are listed in slot order. The
    host may call a slot only when the engine's information version has it
    (GetLatency from 4, the cache calls from 6, the loading calls from 7). */
class IProcessor
{
public:
    virtual Info& GetInfo() = 0;
    /** Version-1 block processing. */
    virtual bool Process(ProcessData* data) = 0;
    virtual bool SetSampleRate(float* sampleRate) = 0;
    virtual bool Init(IProcessorHandler* handler) = 0;
    virtual bool Terminate() = 0;
    virtual bool GetParameter(std::uint32_t index, float& value) = 0;
    virtual bool SetParameter(std::uint32_t index, float value) = 0;
    /** With data null only *size is written (the parameter's byte size). */
    virtual bool GetDataParameter(std::uint32_t index, void* data, std::uint32_t* size) = 0;
    virtual bool SetDataParameter(std::uint32_t index, const void* data, std::uint32_t* size) = 0;
    /** id = index; writes the name and, for a data parameter, type and size. */
    virtual bool GetParameterInfoAndId(std::uint32_t index, std::uint32_t& id, ParameterInfo& info) = 0;
    virtual ~IProcessor() = default;
    virtual bool Process_V2(ProcessData* data) = 0;
    virtual bool Process_V3(ProcessData* data) = 0;
    virtual bool Process_V4(ProcessData* data) = 0;
    virtual bool Process_V6(ProcessData* data) = 0;
    virtual bool Process_V8(ProcessData* data) = 0;
    virtual bool ProcessMidiEvent(const CorvaneMIDIPacket* packet) = 0;
    virtual bool BeginParameterChanges() = 0;
    virtual bool EndParameterChanges() = 0;
    /** The packets the engine reported since the last call. */
    virtual bool GetOutputParameterChanges(ParameterPacket** packets, std::uint32_t* count) = 0;
    /** Data packets owned by the engine, valid until the next call. */
    virtual bool GetOutputDataParameterChanges(DataPacket** packets, std::uint32_t* count) = 0;
    /** At most 128 pending events; the call resets the count; false when none. */
    virtual bool GetOutputMidiEvents(CorvaneMIDIPacket** events, std::uint32_t* count) = 0;
    virtual std::uint32_t GetBlockSize(float sampleRate) = 0;
    virtual std::uint32_t GetLatency() = 0;
    virtual void EnterCache() = 0;
    virtual void LeaveCache() = 0;
    virtual Info_V6& GetInfo_V6() = 0;
    virtual Info_V6& GetInfo_V9() = 0;
    virtual bool IsLoading() = 0;
    virtual void ProcessWhileLoading() = 0;

    // The information records of each version. The host writes its own copy
    // back into the record of the engine's version when it sets processing up.
    Info mInfoV3;
    Info mInfoV4;
    Info mInfoV5;
    Info_V6 mInfoV6;

    IProcessor(const IProcessor&) = delete;
    IProcessor& operator=(const IProcessor&) = delete;

protected:
    IProcessor() = default;
};

/** Creates engine instances. The three texts follow the virtual table pointer,
    NUL-terminated. */
class IProcessorFactory
{
public:
    static constexpr std::size_t kTextSize = 256;

    /** The highest IProcessor version the module implements. */
    virtual std::uint32_t GetInterfaceVersion() = 0;
    /** A new processor owned by the caller, deleted through its virtual destructor. */
    virtual IProcessor* CreateProcessor() = 0;
    virtual ~IProcessorFactory() = default;

    char mVersion[kTextSize] = {};
    char mVendor[kTextSize] = {};
    char mProductName[kTextSize] = {};
};

/** The module's exports: each returns a new factory owned by the caller, or null. */
using GetProcessorFactoryFunction = IProcessorFactory* (*)();
constexpr const char* kGetProcessorFactoryName = "GetProcessorFactory";
/** Optional export; the engine module does not have it. */
constexpr const char* kGetPreProcessorFactoryName = "GetPreProcessorFactory";

} // namespace Corvane::Processor
