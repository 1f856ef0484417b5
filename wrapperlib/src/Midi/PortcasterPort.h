#pragma once

#include "wrapperlib/src/Midi/IMidiOutputPort.h"

#include <cstdint>

namespace Corvane::WrapperLib
{

class PortcasterPortFactory;

/** A keyboard output opened through the shared MIDI port library. The
    factory outlives its ports. While a port lives it is known to the
    library's call-back as a live context. */
class PortcasterPort : public IMidiOutputPort
{
public:
    PortcasterPort(std::int32_t portNumber, const PortcasterPortFactory& factory);
    /** Closes the port in the library when it was opened there. */
    ~PortcasterPort() override;

    /** The library's notification about the port given as context: passes
        1 or 0 to the factory's notification. A null context, one that is no
        live port, or an empty notification does nothing; never throws. */
    static void OnLibraryNotification(void* context, bool value);

    /** The library opened the port under that id. */
    void SetOpened(std::int32_t id);

    bool LockPort() override;
    bool UnlockPort() override;
    bool SendMessageNow(const juce::MidiMessage& message) override;
    /** Stops at the first message that fails: false. */
    bool SendBlockOfMessagesNow(const juce::MidiBuffer& buffer) override;
    bool SendSoftDisconnect() override;
    bool CanSpeak() override;
    std::int32_t GetLockState() override;

    std::int32_t GetPortNumber() const { return mPortNumber; }
    std::int32_t GetId() const { return mId; }

private:
    std::int32_t mPortNumber;
    std::int32_t mId = -1;
    const PortcasterPortFactory& mFactory;
    bool mOpened = false;
};

} // namespace Corvane::WrapperLib
