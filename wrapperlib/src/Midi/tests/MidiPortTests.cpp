/*
 * Tests the output ports at the edge to JUCE and ALSA: refusals without a device, where ALSA's
 * error lines end up, the logging of sent bytes, and one real trip through a virtual input. The
 * ALSA tests watch two places, the handler installed in the library and file descriptor 2, because
 * its messages could show up in either. The last test needs the ALSA sequencer and is skipped
 * where that is absent; the others are written to pass whatever devices the machine has.
 */
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/Midi/AlsaErrorLog.h"
#include "wrapperlib/src/Midi/JuceMidiOutputPort.h"
#include "wrapperlib/src/Midi/JuceMidiOutputPortFactory.h"
#include "wrapperlib/src/Midi/tests/MidiTestSupport.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

#include <alsa/error.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <sstream>

namespace Corvane::WrapperLib
{
namespace
{

TEST(MidiPorts, JuceFactoryTextsAndRefusals)
{
    JuceMidiOutputPortFactory factory;
    EXPECT_EQ(factory.GetPortInUseMessage("Keys"), "Couldn't open port Keys.");
    Corvane::Test::CapturingLogSink log;
    // The device count is one past the last valid index, so this is refused on a machine with no
    // ports as well as on one with many.
    EXPECT_EQ(factory.OpenPortByIndex(juce::MidiOutput::getAvailableDevices().size()), nullptr);
    EXPECT_TRUE(log.Contains("Couldn't open port"));
}

TEST(MidiPorts, AJucePortWithoutAnOpenOutputRefusesEverything)
{
    JuceMidiOutputPort port(nullptr);
    juce::MidiBuffer buffer;
    buffer.addEvent(juce::MidiMessage::noteOn(1, 60, 0.5f), 0);
    // The names are there for the failure message, since the loop below calls each operation
    // through the same line.
    const std::pair<const char*, std::function<bool()>> operations[] = {
        {"lock", [&port] { return port.LockPort(); }},
        {"unlock", [&port] { return port.UnlockPort(); }},
        {"send", [&port] { return port.SendMessageNow(juce::MidiMessage::noteOn(1, 60, 0.5f)); }},
        {"send block", [&port, &buffer] { return port.SendBlockOfMessagesNow(buffer); }},
        {"soft disconnect", [&port] { return port.SendSoftDisconnect(); }},
        {"can speak", [&port] { return port.CanSpeak(); }},
    };
    for (const auto& [name, operation] : operations)
        EXPECT_FALSE(operation()) << name;
    EXPECT_EQ(port.GetLockState(), 0);
}

int gHostHandlerCalls = 0;
// Has the variadic signature that ALSA expects of an error handler, and just counts its calls.
void HostHandler(const char*, int, const char*, int, const char*, ...)
{
    ++gHostHandlerCalls;
}

/** What the work writes to file descriptor 2. */
std::string StandardErrorOf(const std::function<void()>& work)
{
    const Corvane::Test::TempFolder folder;
    const std::string path = folder / "stderr.txt";
    // Empties the buffer first, so that earlier text goes to the real stderr and is not taken for
    // output of the work.
    std::fflush(stderr);
    // Keeps a second descriptor to the real stderr, which is needed to put it back after the work.
    const int saved = ::dup(2);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    work();
    // Flushed while descriptor 2 is still the file; text left in the buffer would come out on the
    // restored stderr and be missed.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(file);
    ::close(saved);
    return Corvane::Test::TempFolder::ReadFile(path);
}

// Counts a line only when it starts with the prefix that ALSA's default handler prints; the same
// words further along a line do not match.
bool HasAlsaLine(const std::string& text)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ALSA lib", 0) == 0)
            return true;
    return false;
}

TEST(MidiPorts, AlsaErrorsGoToTheLogAndTheHostsHandlerComesBack)
{
    Corvane::Test::CapturingLogSink log;
    CLog::GetInstance().SetCategoryLevel("midi", CLog::kDebug);
    // Installed before the scopes open, so that there is a handler of the host's for the outer one
    // to bring back.
    snd_lib_error_set_handler(&HostHandler);
    gHostHandlerCalls = 0;
    {
        const ScopedAlsaErrorLog outer;
        {
            const ScopedAlsaErrorLog inner;
        }
        // Still ours after a nested one ended.
        snd_lib_error("seq_hw.c", 466, "snd_seq_hw_open", ENOENT, "open %s failed", "/dev/snd/seq");
    }
    // The line is built as file, line number and function, then the formatted text, then the
    // system's text for ENOENT.
    EXPECT_TRUE(log.Contains("ALSA lib seq_hw.c:466:(snd_seq_hw_open) open /dev/snd/seq failed: No such file or directory"));
    EXPECT_EQ(gHostHandlerCalls, 0);
    // snd_lib_error is a global function pointer of the library, so comparing it shows which
    // handler is installed.
    EXPECT_EQ(snd_lib_error, &HostHandler);
    // Null puts ALSA's default handler back, so later tests in this process do not run with the
    // counting one.
    snd_lib_error_set_handler(nullptr);
}

TEST(MidiPorts, APortScanPrintsNothingOfAlsaOnTheTerminal)
{
    JuceMidiOutputPortFactory factory;
    // The returned port is dropped: with or without a device at index 0, the scan is what may
    // print.
    const std::string printed = StandardErrorOf([&] { factory.OpenPortByIndex(0); });
    EXPECT_FALSE(HasAlsaLine(printed)) << printed;
}

TEST(MidiPorts, SendMessageLogsTheBytesAtDebug)
{
    auto sent = std::make_shared<Corvane::WrapperLib::Test::SentLog>();
    Corvane::WrapperLib::Test::CapturePort port(sent, 0);
    Corvane::Test::CapturingLogSink log;
    CLog::GetInstance().SetCategoryLevel("midi", CLog::kDebug);
    const std::uint8_t bytes[] = {0xF0, 0x00, 0x7F, 0xF7};
    EXPECT_TRUE(port.SendMessage(juce::MidiMessage(bytes, 4)));
    // Each byte is logged as two lower-case hex digits and a space, including the one at the end.
    EXPECT_TRUE(log.Contains("f0 00 7f f7 "));
    EXPECT_EQ(sent->Messages().size(), 1u);
}

/** Collects what a virtual MIDI input receives. */
struct Collector : juce::MidiInputCallback
{
    juce::WaitableEvent mReceived;
    std::vector<std::uint8_t> mBytes;
    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message) override
    {
        // Keeps the first message and ignores later ones, so the bytes no longer change once the
        // test has been woken to read them.
        if (!mBytes.empty())
            return;
        mBytes.assign(message.getRawData(), message.getRawData() + message.getRawDataSize());
        mReceived.signal();
    }
};

TEST(MidiPorts, AVirtualInputReceivesASetValueMessage)
{
    if (access("/dev/snd/seq", R_OK | W_OK) != 0)
        GTEST_SKIP() << "ALSA sequencer not available (no /dev/snd/seq): virtual MIDI port test skipped";
    // Declared before the input, and so destroyed after it, as the input calls back into it.
    Collector collector;
    auto input = juce::MidiInput::createNewDevice("Trellion Test Keys", &collector);
    ASSERT_NE(input, nullptr);
    input->start();
    // Listed after the virtual input was created, since it has to be among the devices.
    const auto devices = juce::MidiOutput::getAvailableDevices();
    int index = -1;
    for (int i = 0; i < devices.size(); ++i)
        if (devices[i].name.contains("Trellion Test Keys"))
            index = i;
    ASSERT_GE(index, 0);
    JuceMidiOutputPortFactory factory;
    auto port = factory.OpenPortByIndex(index);
    ASSERT_NE(port, nullptr);
    OutputAction action;
    action.mItemId = 5;
    OutputActionContext context;
    GetOutputActionHandler(action.mType, 1)(*port, action, ParamValue(0.5f), context);
    // Delivery comes on another thread, so the test waits up to five seconds and stops here if
    // nothing arrives.
    ASSERT_TRUE(collector.mReceived.wait(5000));
    EXPECT_EQ(collector.mBytes, (std::vector<std::uint8_t>{0xF0, 0x7D, 0, 0, 0x02, 0x02, 0x03, 0x05, 0x40, 0xF7}));
    input->stop();
}

} // namespace
} // namespace Corvane::WrapperLib
