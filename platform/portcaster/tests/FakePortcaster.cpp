// A shared MIDI port library for tests: ports 0..7 open (port 3 refuses),
// sends are recorded, and a test entry fires the stored call-back of an open
// port from a thread of the library's own, as the real library may.

#include "platform/portcaster/PortcasterApi.h"

#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Corvane::Platform::Portcaster::Callback;

struct Opened
{
    std::int32_t mPort = 0;
    Callback mCallback = nullptr;
    void* mContext = nullptr;
};

std::mutex gMutex;
std::map<std::int32_t, Opened> gOpened;
std::int32_t gNextId = 100;
std::int32_t gSent = 0;
std::int32_t gClosed = 0;
} // namespace

#define PORTCASTER_EXPORT extern "C" __attribute__((visibility("default")))

PORTCASTER_EXPORT std::int32_t Portcaster_OpenPort(std::int32_t port, Callback callback, void* context)
{
    if (port < 0 || port > 7 || port == 3)
        return -1;
    std::lock_guard<std::mutex> lock(gMutex);
    const std::int32_t id = gNextId++;
    gOpened[id] = Opened{port, callback, context};
    return id;
}

PORTCASTER_EXPORT bool Portcaster_IsPortOpened(std::int32_t id)
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gOpened.count(id) != 0;
}

PORTCASTER_EXPORT bool Portcaster_ClosePort(std::int32_t id, std::int32_t)
{
    std::lock_guard<std::mutex> lock(gMutex);
    ++gClosed;
    return gOpened.erase(id) != 0;
}

PORTCASTER_EXPORT bool Portcaster_SendDataNowToPort(std::int32_t id, std::int32_t, const std::uint8_t*,
                                                    std::int32_t count)
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (gOpened.count(id) == 0 || count <= 0)
        return false;
    ++gSent;
    return true;
}

PORTCASTER_EXPORT bool Portcaster_SendSoftDisconnect(std::int32_t id, std::int32_t)
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gOpened.count(id) != 0;
}

#ifndef PORTCASTER_WITHOUT_CAN_SPEAK
PORTCASTER_EXPORT bool Portcaster_CanSpeak(std::int32_t id, std::int32_t)
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gOpened.count(id) != 0;
}
#endif

PORTCASTER_EXPORT std::int32_t Portcaster_GetLockState(std::int32_t id, std::int32_t)
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gOpened.count(id) != 0 ? 2 : 0;
}

PORTCASTER_EXPORT bool Portcaster_LockPort(std::int32_t id, std::int32_t)
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gOpened.count(id) != 0;
}

PORTCASTER_EXPORT bool Portcaster_UnlockPort(std::int32_t id, std::int32_t)
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gOpened.count(id) != 0;
}

//--- Test entries

/** Calls the call-back of every port opened on that port number with the
    value, from a new thread, and waits for it; the count of calls. */
PORTCASTER_EXPORT std::int32_t PortcasterTest_Notify(std::int32_t port, bool value)
{
    std::vector<Opened> targets;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        for (const auto& entry : gOpened)
            if (entry.second.mPort == port)
                targets.push_back(entry.second);
    }
    std::thread library([&targets, value] {
        for (const Opened& target : targets)
            target.mCallback(target.mContext, value);
    });
    library.join();
    return static_cast<std::int32_t>(targets.size());
}

/** Calls a call-back with any context, as a library that kept a stale one. */
PORTCASTER_EXPORT void PortcasterTest_NotifyContext(Callback callback, void* context, bool value)
{
    std::thread library([callback, context, value] { callback(context, value); });
    library.join();
}

/** Sends and closes so far. */
PORTCASTER_EXPORT std::int32_t PortcasterTest_Count(bool closes)
{
    std::lock_guard<std::mutex> lock(gMutex);
    return closes ? gClosed : gSent;
}
