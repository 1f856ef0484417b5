/*
 * Plays the AAX side for tests of the in-process host: the fakes answer from public fields that a
 * test sets beforehand, and keep what the host calls for the test to read afterwards.
 * RecordingOwner hands out its own FakeController and lists parameter calls as text in the order
 * they came. AaxBlock owns the buffers, nodes and values of a block and puts their addresses into
 * one algorithm context, which the host gets through Context(); FakeTransport is reached through
 * the block's transport node. The fakes take no locks, so a test that uses one from two threads
 * has to order the accesses itself.
 */
#pragma once

// The AAX side as the in-process host's tests play it: an owner with its
// controller, MIDI and transport nodes, one block's algorithm context, a
// view container, and log levels set for a test.

#include "basictools/log/CLog.h"
#include "hostbridge/src/IFakeHostOwner.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IMIDINode.h"
#include "platform/aax/AAX_ITransport.h"
#include "platform/aax/AAX_IViewContainer.h"
#include "platform/aax/HostBridgeAlgorithmContext.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Corvane::HostBridge::Test
{

// The getters answer from the public fields, so a test changes the format or the rate by assigning
// to them between calls.
class FakeController : public AAX_IController
{
public:
    AAX_Result GetSampleRate(AAX_CSampleRate* rate) const override
    {
        *rate = mSampleRate;
        // The rate is written even when mRateResult is an error, so a host that ignores the result
        // would go on with a plausible value.
        return mRateResult;
    }
    AAX_Result SetSignalLatency(std::int32_t samples) override
    {
        mLatency = samples;
        // Counts repeated reports too, which mLatency alone cannot show when the same value comes
        // twice.
        ++mLatencyCalls;
        return AAX_SUCCESS;
    }
    AAX_Result GetSignalLatency(std::int32_t* samples) const override
    {
        *samples = mLatency;
        return AAX_SUCCESS;
    }
    AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override
    {
        *format = mInput;
        return AAX_SUCCESS;
    }
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override
    {
        *format = mOutput;
        return AAX_SUCCESS;
    }

    AAX_CSampleRate mSampleRate = 48000.0f;
    AAX_Result mRateResult = AAX_SUCCESS;
    // -1 means that no latency was reported yet, which keeps a reported latency of 0
    // distinguishable.
    std::int32_t mLatency = -1;
    int mLatencyCalls = 0;
    AAX_EStemFormat mInput = AAX_eStemFormat_Stereo;
    AAX_EStemFormat mOutput = AAX_eStemFormat_Stereo;
};

/** Records what the host asks of its AAX instance, as text lines. */
class RecordingOwner : public IFakeHostOwner
{
public:
    // With mHasController false the host gets null, as from an owner without a controller.
    AAX_IController* GetController() override { return mHasController ? &mController : nullptr; }
    // The set starts empty, so no parameter exists until the test inserts its id as text.
    bool HasParameter(AAX_CParamID id) override { return mParameters.count(id) != 0; }
    AAX_Result TouchParameter(AAX_CParamID id) override
    {
        // An edit of parameter 3 reads "touch 3", "set 3", "release 3", so comparing mCalls checks
        // the order as well as the ids.
        mCalls.push_back(std::string("touch ") + id);
        return AAX_SUCCESS;
    }
    AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override
    {
        mCalls.push_back(std::string("set ") + id);
        // The text line leaves out the value; this map keeps the latest one for each id.
        mValues[id] = value;
        return AAX_SUCCESS;
    }
    AAX_Result ReleaseParameter(AAX_CParamID id) override
    {
        mCalls.push_back(std::string("release ") + id);
        return AAX_SUCCESS;
    }
    void SetForwardHostChanges(std::uint32_t id, bool forward) override
    {
        // One flag serves all ids and holds the latest request; the id itself is found only in the
        // text line.
        mForward = forward;
        mCalls.push_back((forward ? "forward on " : "forward off ") + std::to_string(id));
    }
    AAX_Result RefreshParameterInfo() override
    {
        mCalls.push_back("refresh");
        return AAX_SUCCESS;
    }
    void ReportAssertion(const char*, int, const char* condition) override
    {
        // The source file and line number are dropped, so expectations do not depend on where the
        // assertion stands.
        mCalls.push_back(std::string("assert ") + condition);
    }

    FakeController mController;
    bool mHasController = true;
    /** The AAX parameters that exist ("%d" ids). */
    std::set<std::string> mParameters;
    std::vector<std::string> mCalls;
    std::map<std::string, double> mValues;
    bool mForward = true;
};

class FakeTransport : public AAX_ITransport
{
public:
    AAX_Result GetCurrentTempo(double* tempo) const override
    {
        *tempo = mTempo;
        return AAX_SUCCESS;
    }
    AAX_Result GetCurrentMeter(std::int32_t* numerator, std::int32_t* denominator) const override
    {
        *numerator = mNumerator;
        *denominator = mDenominator;
        return AAX_SUCCESS;
    }
    AAX_Result IsTransportPlaying(bool* playing) const override
    {
        *playing = mPlaying;
        return AAX_SUCCESS;
    }
    AAX_Result GetCurrentNativeSampleLocation(std::int64_t* location) const override
    {
        *location = mSampleLocation;
        return AAX_SUCCESS;
    }
    AAX_Result GetCurrentTickPosition(std::int64_t* ticks) const override
    {
        *ticks = mTicks;
        return AAX_SUCCESS;
    }
    // Knows one location only: with mSampleLocation at 1000, asking for 1000 gives
    // mTicksAtLocation and asking for 1001 gives -1. The result is success in both cases, so a
    // wrong location shows up in the ticks.
    AAX_Result GetCustomTickPosition(std::int64_t* ticks, std::int64_t location) const override
    {
        *ticks = location == mSampleLocation ? mTicksAtLocation : -1;
        return AAX_SUCCESS;
    }

    double mTempo = 120.0;
    std::int32_t mNumerator = 4;
    std::int32_t mDenominator = 4;
    bool mPlaying = false;
    std::int64_t mSampleLocation = 0;
    /** The block's tick position, and the one the transport gives for mSampleLocation. */
    std::int64_t mTicks = 0;
    // Kept apart from mTicks so that a test can give the two different values and see which query
    // the host used.
    std::int64_t mTicksAtLocation = 0;
};

class FakeMidiNode : public AAX_IMIDINode
{
public:
    AAX_CMidiStream* GetNodeBuffer() override
    {
        // The stream is filled anew on each call, so packets added since the last one are
        // included. Its buffer points into mPackets: adding or clearing packets while the host
        // still reads the stream would pull the memory away.
        mStream.mBufferSize = static_cast<std::uint32_t>(mPackets.size());
        mStream.mBuffer = mPackets.empty() ? nullptr : mPackets.data();
        return &mStream;
    }
    AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) override
    {
        // Stores a copy, so the caller's packet need not outlive the call.
        mPosted.push_back(*packet);
        return AAX_SUCCESS;
    }
    AAX_ITransport* GetTransport() override { return mTransport; }

    // Appends a packet without sorting by time, so a test adds packets in the order the host is to
    // see them. The length is 3 for every status, also for messages that use a single data byte.
    void Add(std::uint8_t status, std::uint8_t b1, std::uint8_t b2, std::uint32_t time = 0, bool immediate = false)
    {
        AAX_CMidiPacket packet;
        packet.mTimestamp = time;
        packet.mLength = 3;
        packet.mData[0] = status;
        packet.mData[1] = b1;
        packet.mData[2] = b2;
        packet.mIsImmediate = immediate;
        mPackets.push_back(packet);
    }

    std::vector<AAX_CMidiPacket> mPackets;
    std::vector<AAX_CMidiPacket> mPosted;
    // Null until set; AaxBlock sets it for its transport node and leaves the two MIDI nodes
    // without one.
    AAX_ITransport* mTransport = nullptr;

private:
    // A member, because GetNodeBuffer returns its address.
    AAX_CMidiStream mStream;
};

/** One instance's block: two input and two output channels of up to 4097
    samples (outputs start as a sentinel value), the MIDI input and
    transport nodes, the sample rate and the private-data blocks of fields
    7 and 9, all wired into the algorithm context. */
class AaxBlock
{
public:
    // An output sample that still has this value after a block was not written.
    static constexpr float kSentinel = -7.0f;
    static constexpr std::size_t kCapacity = 4097;

    // The length must not exceed kCapacity, since the buffers hold 4097 samples per channel
    // whatever the length is. Nothing here checks it.
    explicit AaxBlock(std::int32_t length = 64) : mLength(length)
    {
        for (std::size_t c = 0; c < 2; ++c)
        {
            // The vectors get their full size once, as mInputs and mOutputs keep raw pointers into
            // them. Resizing one later could leave its pointer dangling.
            mIn[c].assign(kCapacity, 0.0f);
            mOut[c].assign(kCapacity, kSentinel);
            mInputs[c] = mIn[c].data();
            mOutputs[c] = mOut[c].data();
        }
        mTransportNode.mTransport = &mTransport;
        // The context gets addresses and not values, so a change to mBypass, mSampleRate or
        // mLength is seen by the next block without wiring again.
        mContext.mBypass = &mBypass;
        mContext.mSampleRate = &mSampleRate;
        mContext.mMidiInput = &mMidi;
        mContext.mMidiOutput = &mMidiOut;
        mContext.mTransport = &mTransportNode;
        mContext.mInputs = mInputs.data();
        mContext.mOutputs = mOutputs.data();
        // The auxiliary input and the meter stay unconnected until SetAuxInputIndex and
        // EnableMeter are called.
        mContext.mAuxInput = nullptr;
        mContext.mBufferLength = &mLength;
        mContext.mMeter = nullptr;
    }
    // A copy's context and pointer arrays would still lead into the original's members.
    AaxBlock(const AaxBlock&) = delete;
    AaxBlock& operator=(const AaxBlock&) = delete;

    HostBridge_AlgorithmContext* Context() { return &mContext; }
    /** Field 7 leads to an auxiliary input channel index. */
    void SetAuxInputIndex(std::int32_t index)
    {
        mAuxIndex = index;
        // The context takes an array of pointers here, so the index is reached in two steps; the
        // second entry stays null.
        mAuxBlock[0] = &mAuxIndex;
        mContext.mAuxInput = mAuxBlock.data();
    }
    /** Field 9 leads to a float that receives the meter value. */
    void EnableMeter()
    {
        mMeterBlock[0] = &mMeterValue;
        mContext.mMeter = mMeterBlock.data();
    }
    void FillOutputs(float value)
    {
        for (auto& channel : mOut)
            std::fill(channel.begin(), channel.end(), value);
    }

    std::int32_t mLength;
    std::int32_t mBypass = 0;
    AAX_CSampleRate mSampleRate = 48000.0f;
    FakeMidiNode mMidi;
    FakeMidiNode mMidiOut;
    FakeMidiNode mTransportNode;
    FakeTransport mTransport;
    std::array<std::vector<float>, 2> mIn;
    std::array<std::vector<float>, 2> mOut;
    std::array<float*, 2> mInputs{};
    std::array<float*, 2> mOutputs{};
    std::int32_t mAuxIndex = 0;
    std::array<std::int32_t*, 2> mAuxBlock{};
    // Negative at the start, so a meter value of 0 that the host wrote can be told from none at
    // all.
    float mMeterValue = -1.0f;
    std::array<float*, 2> mMeterBlock{};

private:
    HostBridge_AlgorithmContext mContext;
};

class FakeViewContainer : public AAX_IViewContainer
{
public:
    explicit FakeViewContainer(std::int32_t type = AAX_eViewContainer_Type_X11Window) : mType(type) {}

    std::int32_t GetType() override { return mType; }
    void* GetPtr() override { return mWindow; }
    AAX_Result GetModifiers(std::uint32_t* modifiers) override
    {
        *modifiers = mModifiers;
        return AAX_SUCCESS;
    }
    AAX_Result SetViewSize(AAX_Point& size) override
    {
        mSize = size;
        ++mSizeCalls;
        // Lets a test check on which thread the host resized the view.
        mSizeThread = std::this_thread::get_id();
        return AAX_SUCCESS;
    }
    AAX_Result HandleParameterMouseDown(AAX_CParamID id, std::uint32_t modifiers) override
    {
        return Record("down", id, modifiers);
    }
    AAX_Result HandleParameterMouseDrag(AAX_CParamID id, std::uint32_t modifiers) override
    {
        return Record("drag", id, modifiers);
    }
    AAX_Result HandleParameterMouseUp(AAX_CParamID id, std::uint32_t modifiers) override
    {
        return Record("up", id, modifiers);
    }

    std::int32_t mType;
    void* mWindow = reinterpret_cast<void*>(0x2a00001);
    std::uint32_t mModifiers = 0;
    AAX_Point mSize;
    int mSizeCalls = 0;
    /** The thread of the latest SetViewSize. */
    std::thread::id mSizeThread;
    std::vector<std::string> mMouse;

private:
    AAX_Result Record(const char* kind, AAX_CParamID id, std::uint32_t modifiers)
    {
        // A press on parameter 5 without modifiers gives "down 5 0".
        mMouse.push_back(std::string(kind) + " " + id + " " + std::to_string(modifiers));
        return AAX_SUCCESS;
    }
};

/** Sets category levels for the life of the object. */
class ScopedLogLevels
{
public:
    ScopedLogLevels(std::initializer_list<std::pair<const char*, int>> levels)
    {
        for (const auto& [category, level] : levels)
        {
            // The old level has to be read before the new one is set, or the destructor would
            // restore the new one.
            mLevels.emplace_back(category, CLog::GetInstance().GetCategoryLevel(category));
            CLog::GetInstance().SetCategoryLevel(category, level);
        }
    }
    ~ScopedLogLevels()
    {
        for (const auto& [category, level] : mLevels)
            CLog::GetInstance().SetCategoryLevel(category, level);
    }
    // A copy would restore the levels a second time, possibly over levels set in between.
    ScopedLogLevels(const ScopedLogLevels&) = delete;
    ScopedLogLevels& operator=(const ScopedLogLevels&) = delete;

private:
    // Keeps the category pointers without copying their text, so the names must outlive the
    // object, as string literals do.
    std::vector<std::pair<const char*, int>> mLevels;
};

} // namespace Corvane::HostBridge::Test
