/*
 * Stands in for the real MIDI outputs, so that a test can see what would have been sent. The test
 * hands one shared log to the factory, which passes it on to each port it opens by index. The
 * ports append their messages and events under the log's mutex, and the test reads copies back.
 * Shared ownership keeps the log alive after a port is gone, so its closing can still be checked.
 */
#pragma once

// Output ports that record what they send, and the factory that opens them,
// for tests of the keyboard output from the manager up to the plug-in shell.

#include "wrapperlib/src/Midi/IMidiOutputPortFactory.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** Everything the capture ports of one factory sent, in order. */
struct SentLog
{
    std::mutex mMutex;
    std::vector<std::vector<std::uint8_t>> mMessages;
    std::vector<std::string> mEvents; // "open N", "close N", "unlock N"
    std::atomic<int> mLivePorts{0};

    // Copies under the lock, so the caller can walk the result while a port on another thread goes
    // on appending.
    std::vector<std::vector<std::uint8_t>> Messages()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mMessages;
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEvents;
    }
    // Leaves the live count alone: open ports stay open, and their destructors still have to bring
    // it down.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mMessages.clear();
        mEvents.clear();
    }
};

class CapturePort : public IMidiOutputPort
{
public:
    CapturePort(std::shared_ptr<SentLog> log, int index) : mLog(std::move(log)), mIndex(index)
    {
        // Goes through mLog because the log parameter was moved from in the initialiser list and
        // is null by now.
        ++mLog->mLivePorts;
        std::lock_guard<std::mutex> lock(mLog->mMutex);
        mLog->mEvents.push_back("open " + std::to_string(index));
    }
    ~CapturePort() override
    {
        mAlive = false;
        --mLog->mLivePorts;
        std::lock_guard<std::mutex> lock(mLog->mMutex);
        mLog->mEvents.push_back("close " + std::to_string(mIndex));
    }
    bool LockPort() override { return true; }
    bool UnlockPort() override
    {
        std::lock_guard<std::mutex> lock(mLog->mMutex);
        mLog->mEvents.push_back("unlock " + std::to_string(mIndex));
        return true;
    }
    bool SendMessageNow(const juce::MidiMessage& message) override
    {
        if (!mAlive)
            std::abort(); // a freed port in use
        std::lock_guard<std::mutex> lock(mLog->mMutex);
        mLog->mMessages.emplace_back(message.getRawData(), message.getRawData() + message.getRawDataSize());
        return true;
    }
    // Accepted without an entry in the log; a test that checks bytes has to send through
    // SendMessageNow.
    bool SendBlockOfMessagesNow(const juce::MidiBuffer&) override { return true; }
    bool SendSoftDisconnect() override { return true; }
    bool CanSpeak() override { return true; }
    std::int32_t GetLockState() override { return 2; }

private:
    std::shared_ptr<SentLog> mLog;
    int mIndex;
    volatile bool mAlive = true;
};

class CaptureFactory : public IMidiOutputPortFactory
{
public:
    explicit CaptureFactory(std::shared_ptr<SentLog> log, int refuseIndex = -1)
        : mLog(std::move(log)), mRefuseIndex(refuseIndex)
    {
    }
    std::unique_ptr<IMidiOutputPort> OpenPortByName(const std::string&) override { return nullptr; }
    std::unique_ptr<IMidiOutputPort> OpenPortByIndex(std::int32_t index) override
    {
        // A refusal builds no port, so it adds no open event and the live count stays as it was.
        if (index == mRefuseIndex)
            return nullptr;
        return std::make_unique<CapturePort>(mLog, index);
    }
    std::string GetPortInUseMessage(const std::string& name) override { return name; }

private:
    std::shared_ptr<SentLog> mLog;
    int mRefuseIndex;
};

} // namespace Corvane::WrapperLib::Test
