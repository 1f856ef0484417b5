#include "wrapperlib/src/Midi/PortcasterPort.h"

#include "wrapperlib/src/Midi/PortcasterPortFactory.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <mutex>
#include <set>

namespace Corvane::WrapperLib
{

namespace
{
/** The ports alive in the process: the library may notify with a context
    whose port is gone. */
struct LivePorts
{
    std::mutex mMutex;
    std::set<const PortcasterPort*> mPorts;
};

LivePorts& Live()
{
    static LivePorts live;
    return live;
}
} // namespace

PortcasterPort::PortcasterPort(std::int32_t portNumber, const PortcasterPortFactory& factory)
    : mPortNumber(portNumber), mFactory(factory)
{
    std::lock_guard<std::mutex> lock(Live().mMutex);
    Live().mPorts.insert(this);
}

PortcasterPort::~PortcasterPort()
{
    {
        // Before the close: a notification that the close triggers finds no port.
        std::lock_guard<std::mutex> lock(Live().mMutex);
        Live().mPorts.erase(this);
    }
    if (mOpened && mPortNumber >= 0)
        mFactory.mClosePort(mId, mPortNumber);
}

void PortcasterPort::OnLibraryNotification(void* context, bool value)
{
    if (context == nullptr)
        return;
    try
    {
        // The lock keeps the port and its factory alive during the call.
        std::lock_guard<std::mutex> lock(Live().mMutex);
        const auto* port = static_cast<const PortcasterPort*>(context);
        if (Live().mPorts.count(port) == 0)
            return;
        const PortcasterPortFactory::Notification& notification = port->mFactory.GetNotification();
        if (notification)
            notification(value ? 1 : 0);
    }
    catch (...)
    {
        // The library's thread must not see an exception.
    }
}

void PortcasterPort::SetOpened(std::int32_t id)
{
    mId = id;
    mOpened = true;
}

bool PortcasterPort::LockPort() { return mFactory.mLockPort(mId, mPortNumber); }

bool PortcasterPort::UnlockPort() { return mFactory.mUnlockPort(mId, mPortNumber); }

bool PortcasterPort::SendMessageNow(const juce::MidiMessage& message)
{
    if (mPortNumber < 0)
        return false;
    return mFactory.mSendDataNow(mId, mPortNumber, message.getRawData(), message.getRawDataSize());
}

bool PortcasterPort::SendBlockOfMessagesNow(const juce::MidiBuffer& buffer)
{
    for (const juce::MidiMessageMetadata metadata : buffer)
        if (!SendMessageNow(metadata.getMessage()))
            return false;
    return true;
}

bool PortcasterPort::SendSoftDisconnect() { return mFactory.mSendSoftDisconnect(mId, mPortNumber); }

bool PortcasterPort::CanSpeak() { return mFactory.mCanSpeak(mId, mPortNumber); }

std::int32_t PortcasterPort::GetLockState() { return mFactory.mGetLockState(mId, mPortNumber); }

} // namespace Corvane::WrapperLib
