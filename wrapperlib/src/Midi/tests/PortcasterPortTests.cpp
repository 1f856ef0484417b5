// The shared MIDI port library's binding, over two test libraries: one with
// every entry and one lacking "Portcaster_CanSpeak".

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Midi/PortcasterPort.h"
#include "wrapperlib/src/Midi/PortcasterPortFactory.h"
#include "wrapperlib/src/Midi/tests/MidiTestSupport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace Corvane::WrapperLib
{
namespace
{
using Corvane::WrapperLib::Test::FakeOwner;

const std::string kFullLibrary = TRELLION_PORTCASTER_FULL;
const std::string kPartialLibrary = TRELLION_PORTCASTER_PARTIAL;

/** The entries asked for, in order. */
std::vector<std::string>& Lookups()
{
    // Lives for the whole process, so a test has to clear it before relying on its contents.
    static std::vector<std::string> names;
    return names;
}

// Passed to the factory in place of the plain system lookup. The name is recorded before dlsym
// runs, so an entry that cannot be found still appears in the list.
void* CountingLookup(void* module, const char* name)
{
    Lookups().emplace_back(name);
    return ::dlsym(module, name);
}

/** A test entry of the loaded test library. */
template <typename Entry>
Entry TestEntry(const std::string& library, const char* name)
{
    // RTLD_NOLOAD returns a handle only for a library that is already in memory, so the entry
    // belongs to the copy a live factory is using. Calling this with no factory holding the
    // library fails the expectation below.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(handle, nullptr) << library << " is not loaded";
    // The handle's reference is given back right after this lookup. The returned pointer therefore
    // stays valid only while something else keeps the library loaded.
    auto* entry = reinterpret_cast<Entry>(::dlsym(handle, name));
    ::dlclose(handle);
    return entry;
}

std::int32_t Notify(std::int32_t port, bool value)
{
    return TestEntry<std::int32_t (*)(std::int32_t, bool)>(kFullLibrary, "PortcasterTest_Notify")(port, value);
}

// Counts closed ports when closes is true and sent messages when it is false. The counters belong
// to the library, so the tests compare against an earlier reading instead of against zero.
std::int32_t LibraryCount(bool closes)
{
    return TestEntry<std::int32_t (*)(bool)>(kFullLibrary, "PortcasterTest_Count")(closes);
}

template <typename Work>
std::string FailureOf(Work&& work)
{
    return Corvane::Test::MessageOf<std::runtime_error>(std::forward<Work>(work));
}

// Built through the base constructor that takes no library path: it has a lookup function but no
// module to pass to it.
class UnloadedFactory : public PortcasterPortFactory
{
public:
    UnloadedFactory() : PortcasterPortFactory(Notification(), &CountingLookup) {}
};

TEST(PortcasterFactory, AMissingEntryEndsTheBindingAtItsPlaceInTheOrder)
{
    Lookups().clear();
    EXPECT_EQ(FailureOf([] { PortcasterPortFactory factory({}, kPartialLibrary, &CountingLookup); }),
              "Could not locate the function Portcaster_CanSpeak\n");
    // The sixth name is the one the partial library lacks. The list ending there shows that
    // binding stops at the first failure and asks for nothing after it.
    EXPECT_EQ(Lookups(), (std::vector<std::string>{"Portcaster_OpenPort", "Portcaster_IsPortOpened",
                                                    "Portcaster_ClosePort", "Portcaster_SendDataNowToPort",
                                                    "Portcaster_SendSoftDisconnect", "Portcaster_CanSpeak"}));

    Lookups().clear();
    UnloadedFactory unloaded;
    // The message has the same form as for a missing entry, so only the empty lookup list tells
    // the two situations apart.
    EXPECT_EQ(FailureOf([&] { unloaded.LocateFunction("Portcaster_LockPort"); }),
              "Could not locate the function Portcaster_LockPort\n");
    EXPECT_TRUE(Lookups().empty()) << "without a library the system is not asked";

    EXPECT_EQ(FailureOf([] { PortcasterPortFactory factory({}, kFullLibrary + ".missing"); }),
              "Cannot locate the Portcaster shared lib");
}

// Each row runs the whole path from the locator through MakeInstalled to the factory the manager
// ends up with. The log and the warning count show whether a fallback was announced, and the port
// text shows which factory is in use.
TEST(PortcasterFactory, TheManagerFallsBackLoudlyOnlyForAnUnusableInstalledLibrary)
{
    struct Case
    {
        const char* what;
        std::function<std::string()> locator;
        bool errorLogged;
        int warnings;
        std::string portText;
    };
    // Text expected from the library's own factory. The other rows expect the shorter text of the
    // fallback.
    const std::string inUse = "To enjoy full controller integration with feedback, please disable the MIDI Port called "
                              "Keys in the DAW's MIDI Out preferences, then click Retry.";
    // A locator that throws means "not installed" and is passed over quietly. A locator that
    // returns a path which then cannot be bound or loaded must produce one error log and one
    // warning.
    const Case cases[] = {
        {"not installed", [] () -> std::string { throw std::runtime_error("ERROR : unable to find portcaster folder"); },
         false, 0, "Couldn't open port Keys."},
        {"an entry missing", [] { return kPartialLibrary; }, true, 1, "Couldn't open port Keys."},
        {"not loadable", [] { return kFullLibrary + ".missing"; }, true, 1, "Couldn't open port Keys."},
        {"complete", [] { return kFullLibrary; }, false, 0, inUse},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeOwner owner;
        OutputMidiEnvironment environment;
        // Capturing the row by reference is fine because the environment and the manager both end
        // within the same loop pass.
        environment.mMakeLibraryFactory = [&c](std::function<void(std::uint8_t)> notify) {
            return PortcasterPortFactory::MakeInstalled(
                [notify](std::int32_t value) { notify(static_cast<std::uint8_t>(value)); }, c.locator);
        };
        // An empty device list keeps the ports of the machine running the test out of the result.
        environment.mOutputDeviceNames = [] { return std::vector<std::string>(); };
        environment.mManualTimer = true;
        // Has to exist before the manager, so that errors logged during its construction are
        // captured.
        Corvane::Test::CapturingLogSink log;
        OutputMidiManager manager(&owner, environment);
        // Runs the work posted to the owner first, so that a warning delivered that way is
        // counted.
        owner.RunPosted();
        EXPECT_EQ(log.Contains("| midi | error | portcaster.dll not found !"), c.errorLogged);
        EXPECT_EQ(owner.mWarnings, c.warnings);
        EXPECT_EQ(manager.GetPortFactory().GetPortInUseMessage("Keys"), c.portText);
    }
}

TEST(PortcasterFactory, PortsCallTheLibraryWithTheirIdAndNumber)
{
    PortcasterPortFactory factory({}, kFullLibrary);
    EXPECT_EQ(factory.OpenPortByName("Keys"), nullptr) << "the library opens by number only";
    {
        Corvane::Test::CapturingLogSink log;
        // The test library refuses port 3, and the factory must turn that into a null port and a
        // log entry, not an exception.
        EXPECT_EQ(factory.OpenPortByIndex(3), nullptr);
        EXPECT_TRUE(log.Contains("| midi | error | Can't open output midi port 3"));
    }
    // Read only after the factory has loaded the library, since LibraryCount cannot look into one
    // that is not loaded.
    const std::int32_t closes = LibraryCount(true);
    const std::int32_t sends = LibraryCount(false);
    {
        std::unique_ptr<IMidiOutputPort> port = factory.OpenPortByIndex(2);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(static_cast<PortcasterPort&>(*port).GetPortNumber(), 2);
        // An id of 100 or more cannot be mistaken for port number 2, which keeps the two values
        // distinguishable.
        EXPECT_GE(static_cast<PortcasterPort&>(*port).GetId(), 100);
        EXPECT_TRUE(port->LockPort());
        EXPECT_EQ(port->GetLockState(), 2);
        EXPECT_TRUE(port->CanSpeak());
        EXPECT_TRUE(port->SendMessage(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100))));
        juce::MidiBuffer buffer;
        buffer.addEvent(juce::MidiMessage::noteOff(1, 60), 0);
        buffer.addEvent(juce::MidiMessage::controllerEvent(1, 7, 64), 1);
        EXPECT_TRUE(port->SendBlockOfMessagesNow(buffer));
        // One single message plus the two events of the buffer make three sends: a block goes out
        // event by event, not as one call.
        EXPECT_EQ(LibraryCount(false), sends + 3);
        EXPECT_EQ(LibraryCount(true), closes) << "the refused port was not closed";
    }
    // The port was destroyed at the end of the scope above, which must add exactly one close.
    EXPECT_EQ(LibraryCount(true), closes + 1) << "a port closes when it goes";
}

TEST(PortcasterFactory, NotificationsReachTheBrowserAsOneAndZeroOnTheMessageThread)
{
    FakeOwner owner;
    OutputMidiEnvironment environment;
    environment.mMakeLibraryFactory = [](std::function<void(std::uint8_t)> notify) {
        return PortcasterPortFactory::MakeInstalled(
            [notify](std::int32_t value) { notify(static_cast<std::uint8_t>(value)); }, [] { return kFullLibrary; });
    };
    environment.mOutputDeviceNames = [] { return std::vector<std::string>(); };
    environment.mManualTimer = true;
    OutputMidiManager manager(&owner, environment);

    std::unique_ptr<IMidiOutputPort> port = manager.GetPortFactory().OpenPortByIndex(5);
    ASSERT_NE(port, nullptr);
    // The notification travels from the library through the installed factory's callback to the
    // manager's notify function, which may only post it to the owner.
    EXPECT_EQ(Notify(5, true), 1);
    EXPECT_EQ(Notify(5, false), 1);
    EXPECT_TRUE(owner.mFilterModes.empty()) << "nothing runs on the library's thread";
    owner.RunPosted();
    // true arrives as 1 and false as 0, in the order they were sent.
    EXPECT_EQ(owner.mFilterModes, (std::vector<std::int32_t>{1, 0}));

    // A null context, or one whose port is gone, is ignored.
    const auto notifyContext =
        TestEntry<void (*)(Platform::Portcaster::Callback, void*, bool)>(kFullLibrary, "PortcasterTest_NotifyContext");
    // Kept only as an address. After the reset the callback receives a context whose port no
    // longer exists and has to recognise that without reading through it.
    void* gone = port.get();
    port.reset();
    notifyContext(&PortcasterPort::OnLibraryNotification, gone, true);
    notifyContext(&PortcasterPort::OnLibraryNotification, nullptr, true);
    // Runs anything posted by mistake, which would then show up as a third entry.
    owner.RunPosted();
    EXPECT_EQ(owner.mFilterModes, (std::vector<std::int32_t>{1, 0}));

    // A factory without a notification takes them silently.
    PortcasterPortFactory silent({}, kFullLibrary);
    // This second factory shares the library with the manager's factory, which is still alive.
    std::unique_ptr<IMidiOutputPort> quiet = silent.OpenPortByIndex(6);
    ASSERT_NE(quiet, nullptr);
    // The library still reports 1, so the notification is delivered even though the factory has
    // nobody to pass it to.
    EXPECT_EQ(Notify(6, true), 1);
    owner.RunPosted();
    // Still the two earlier entries: port 6 belongs to the silent factory, and its notification
    // must not reach the manager's owner.
    EXPECT_EQ(owner.mFilterModes.size(), 2u);
}

} // namespace
} // namespace Corvane::WrapperLib
