#pragma once

#include "basictools/dylib/DynamicLibrary.h"
#include "platform/portcaster/PortcasterApi.h"
#include "wrapperlib/src/Midi/IMidiOutputPortFactory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Corvane::WrapperLib
{

/** Opens keyboard outputs through the optional shared MIDI port library,
    which lets several plug-in instances share one keyboard port. Built on
    the thread that builds the output manager; the library's notifications
    arrive on a thread of its own. */
class PortcasterPortFactory : public IMidiOutputPortFactory
{
public:
    /** Told 1 or 0 when the library notifies about a port; on the library's
        thread. */
    using Notification = std::function<void(std::int32_t)>;
    /** An entry taking (id, port number). */
    using PortFunction = std::function<bool(std::int32_t, std::int32_t)>;
    /** The system's lookup of an exported entry. */
    using SymbolLookup = void* (*)(void* module, const char* name);

    /** Loads the library at an absolute path and binds its nine entries in
        their fixed order. Throws std::runtime_error "Cannot locate the
        Portcaster shared lib" when it does not load, "Could not locate the
        function <name>\n" for the first missing entry. */
    PortcasterPortFactory(Notification notification, const std::string& libraryPath,
                          SymbolLookup lookup = nullptr);
    ~PortcasterPortFactory() override;

    /** The factory of the installed library, for the output manager: the
        locator gives its absolute path (by default the shared folders'
        "libportcaster.so") or throws when there is none. None when no
        library file is installed (logged only); throws PortLibraryUnbound
        when the file is there but cannot be loaded or bound. */
    static std::unique_ptr<IMidiOutputPortFactory> MakeInstalled(Notification notification,
                                                                 const std::function<std::string()>& locator = {});

    /** The entry of that name as a callable; std::runtime_error "Could not
        locate the function <name>\n" without a library or entry. */
    PortFunction LocateFunction(const std::string& name) const;

    /** The library does not open ports by name: always none. */
    std::unique_ptr<IMidiOutputPort> OpenPortByName(const std::string& name) override;
    /** None (logged) when the library refuses the port. */
    std::unique_ptr<IMidiOutputPort> OpenPortByIndex(std::int32_t index) override;
    std::string GetPortInUseMessage(const std::string& name) override;

    const Notification& GetNotification() const { return mNotification; }

protected:
    /** A factory with no library (checks of the lookup). */
    PortcasterPortFactory(Notification notification, SymbolLookup lookup);

private:
    friend class PortcasterPort;

    /** The address of an entry; throws like LocateFunction. */
    void* FindEntry(const std::string& name) const;
    template <typename Entry>
    Entry Resolve(const std::string& name) const
    {
        return reinterpret_cast<Entry>(FindEntry(name));
    }

    Notification mNotification;
    SymbolLookup mLookup;
    Platform::Portcaster::OpenPortEntry mOpenPort = nullptr;
    Platform::Portcaster::IsPortOpenedEntry mIsPortOpened = nullptr;
    PortFunction mClosePort;
    Platform::Portcaster::SendDataNowEntry mSendDataNow = nullptr;
    PortFunction mSendSoftDisconnect;
    PortFunction mCanSpeak;
    Platform::Portcaster::GetLockStateEntry mGetLockState = nullptr;
    PortFunction mLockPort;
    PortFunction mUnlockPort;
    /** Last member: freed first, before the callables go. */
    DynamicLibrary mLibrary;
};

} // namespace Corvane::WrapperLib
