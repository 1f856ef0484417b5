/*
 * Binds the entries of a shared MIDI port library at run time and opens output ports through them.
 * MakeInstalled finds the library path and calls the loading constructor, which resolves the
 * entries through FindEntry and throws on the first one missing, so a factory built from a path
 * has them all. OpenPortByIndex then creates a PortcasterPort that holds a reference to this
 * factory and calls the bound entries from then on.
 */
#include "wrapperlib/src/Midi/PortcasterPortFactory.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Midi/PortcasterPort.h"

#include <dlfcn.h>

#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace Api = Platform::Portcaster;

namespace
{
void* SystemLookup(void* module, const char* name) { return ::dlsym(module, name); }
} // namespace

// Keeps mLookup non-null by falling back to dlsym. mLibrary is not loaded here, so FindEntry
// throws until the other constructor has loaded it.
PortcasterPortFactory::PortcasterPortFactory(Notification notification, SymbolLookup lookup)
    : mNotification(std::move(notification)), mLookup(lookup != nullptr ? lookup : &SystemLookup)
{
}

PortcasterPortFactory::PortcasterPortFactory(Notification notification, const std::string& libraryPath,
                                             SymbolLookup lookup)
    : PortcasterPortFactory(std::move(notification), lookup)
{
    if (!mLibrary.Load(libraryPath))
    {
        CLOG("midi", CLog::kInfo, "Portcaster library not loaded: ", mLibrary.GetLastError());
        throw std::runtime_error("Cannot locate the Portcaster shared lib");
    }
    CLOG("midi", CLog::kDebug, "Portcaster file loaded succesfully !\n");
    // The order is fixed: the error names the first missing entry.
    mOpenPort = Resolve<Api::OpenPortEntry>(Api::kOpenPort);
    mIsPortOpened = Resolve<Api::IsPortOpenedEntry>(Api::kIsPortOpened);
    mClosePort = LocateFunction(Api::kClosePort);
    mSendDataNow = Resolve<Api::SendDataNowEntry>(Api::kSendDataNowToPort);
    mSendSoftDisconnect = LocateFunction(Api::kSendSoftDisconnect);
    mCanSpeak = LocateFunction(Api::kCanSpeak);
    mGetLockState = Resolve<Api::GetLockStateEntry>(Api::kGetLockState);
    mLockPort = LocateFunction(Api::kLockPort);
    mUnlockPort = LocateFunction(Api::kUnlockPort);
}

PortcasterPortFactory::~PortcasterPortFactory() = default;

std::unique_ptr<IMidiOutputPortFactory> PortcasterPortFactory::MakeInstalled(Notification notification,
                                                                            const std::function<std::string()>& locator)
{
    std::string path;
    try
    {
        path = locator ? locator() : Resources::GetInstance().GetDyLibFullPath(Api::kLibraryBaseName);
    }
    catch (const std::exception& error)
    {
        // The library is optional and no Linux installation ships it.
        CLOG("midi", CLog::kInfo, "No shared MIDI port library: ", error.what());
        return nullptr;
    }
    try
    {
        return std::make_unique<PortcasterPortFactory>(std::move(notification), path);
    }
    catch (const std::exception& error)
    {
        throw PortLibraryUnbound(error.what());
    }
}

void* PortcasterPortFactory::FindEntry(const std::string& name) const
{
    void* module = mLibrary.GetHandle();
    // A null handle must not reach dlsym, where on Linux it stands for the global symbols of the
    // process. It ends in the same error as a missing entry.
    void* address = module != nullptr ? mLookup(module, name.c_str()) : nullptr;
    if (address == nullptr)
        throw std::runtime_error("Could not locate the function " + name + "\n");
    return address;
}

PortcasterPortFactory::PortFunction PortcasterPortFactory::LocateFunction(const std::string& name) const
{
    // Resolved now, not at the first call, so a missing entry throws while binding. The callable
    // keeps a bare address, which is valid only while the library stays loaded.
    const auto entry = Resolve<Api::PortEntry>(name);
    return [entry](std::int32_t id, std::int32_t port) { return entry(id, port); };
}

std::unique_ptr<IMidiOutputPort> PortcasterPortFactory::OpenPortByName(const std::string& /*name*/)
{
    return nullptr;
}

std::unique_ptr<IMidiOutputPort> PortcasterPortFactory::OpenPortByIndex(std::int32_t index)
{
    try
    {
        auto port = std::make_unique<PortcasterPort>(index, *this);
        // The raw pointer stays valid as the library's context after the return, since moving the
        // unique_ptr does not move the port.
        const std::int32_t id = mOpenPort(index, &PortcasterPort::OnLibraryNotification, port.get());
        // Zero is accepted as an id; only negative ones are refusals. The throw destroys the port,
        // whose destructor skips the close because SetOpened was not called.
        if (id < 0)
            throw std::runtime_error("Can't open output midi port " + std::to_string(index));
        port->SetOpened(id);
        return port;
    }
    catch (const std::exception& error)
    {
        CLOG("midi", CLog::kError, error.what());
        return nullptr;
    }
}

std::string PortcasterPortFactory::GetPortInUseMessage(const std::string& name)
{
    return "To enjoy full controller integration with feedback, please disable the MIDI Port called " + name +
           " in the DAW's MIDI Out preferences, then click Retry.";
}

} // namespace Corvane::WrapperLib
