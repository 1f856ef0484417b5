// The built bundle in a host that never opens its editor (a render server,
// a batch export, a host started over SSH): the instrument initialises,
// plays, saves, restores into a second instance, terminates and leaves the
// module without ever connecting to an X server, with $DISPLAY naming a
// server that stays, one that goes away in the middle, and with $DISPLAY
// unset.
//
// The program counts every connection attempt to a display itself (its own
// connect(), which the libraries the GUI library loads bind to), so that a
// server gone or a real one on display 0 hides nothing. The "server" is a
// listening socket where the X library looks first (the abstract socket of
// the display's number): it counts and closes every connection too, so a
// client that tried fails at once instead of waiting.

#include "plugin/tests/DisplayConnectionCounter.h"
#include "plugin/tests/TestHost.h"
#include "plugin/tests/TestInstance.h"

#include "testsupport/TempFolder.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using Corvane::Test::TestHost;
using Instance = Corvane::Test::TestInstance;
using namespace Steinberg;

namespace
{

/** Counts the clients that connect to display `number`, until closed. */
class CountingDisplay
{
public:
    explicit CountingDisplay(int number)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        // Abstract: a leading zero byte, no file anywhere.
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        mSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (mSocket < 0 || ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(mSocket, 8) != 0 || ::pipe2(mWake, O_CLOEXEC) != 0)
        {
            Close();
            return;
        }
        mThread = std::thread([this] { Serve(); });
    }

    ~CountingDisplay() { Close(); }
    CountingDisplay(const CountingDisplay&) = delete;
    CountingDisplay& operator=(const CountingDisplay&) = delete;

    bool Listening() const { return mSocket >= 0; }
    /** Every client counted before it could read a byte: exact once the
        call that connected has returned. */
    int Clients() const { return mClients.load(); }

    /** The server goes away. */
    void Close()
    {
        if (mThread.joinable())
        {
            const char byte = 0;
            [[maybe_unused]] const auto written = ::write(mWake[1], &byte, 1);
            mThread.join();
        }
        for (int* fd : {&mSocket, &mWake[0], &mWake[1]})
            if (*fd >= 0)
            {
                ::close(*fd);
                *fd = -1;
            }
    }

private:
    void Serve()
    {
        for (;;)
        {
            pollfd fds[2] = {{mSocket, POLLIN, 0}, {mWake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0)
                return;
            if ((fds[0].revents & POLLIN) != 0)
            {
                const int client = ::accept4(mSocket, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0)
                {
                    ++mClients;
                    ::close(client);
                }
            }
        }
    }

    int mSocket = -1;
    int mWake[2] = {-1, -1};
    std::atomic<int> mClients{0};
    std::thread mThread;
};

/** A display number nothing listens on, from a start that differs per process. */
int FreeDisplayNumber()
{
    for (int number = 3000 + static_cast<int>(::getpid() % 4000); number < 9000; ++number)
        if (CountingDisplay(number).Listening())
            return number;
    return -1;
}

/** Blocks of a held note; its peak. */
float Play(Instance& instance, int blocks)
{
    float peak = 0.0f;
    for (int block = 0; block < blocks; ++block)
    {
        EXPECT_TRUE(instance.Process(block == 0 ? std::vector<std::int16_t>{60} : std::vector<std::int16_t>{}));
        for (const float sample : instance.Left())
            peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

struct HeadlessCase
{
    const char* mName;
    /** The display $DISPLAY names; -1 unsets it (the GUI library would then
        try display 0). */
    int mDisplay;
    /** The server goes away after the first instance saved its state. */
    bool mGoesAway;
};

void PrintTo(const HeadlessCase& headless, std::ostream* out)
{
    *out << headless.mName;
}

class PluginHeadless : public ::testing::TestWithParam<HeadlessCase>
{
protected:
    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", (mFolder.Path() + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mFolder.Path() + "/config").c_str(), 1);
    }

    Corvane::Test::TempFolder mFolder;
};

// The counting above only proves something if it sees what the X library does.
TEST(PluginHeadlessCounting, SeesTheConnectionOfALibraryLoadedAtRunTime)
{
    const int number = FreeDisplayNumber();
    ASSERT_GE(number, 0);
    CountingDisplay display(number);
    ASSERT_TRUE(display.Listening());
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(xcb, nullptr) << ::dlerror();
    using Connect = void* (*)(const char*, int*);
    using Disconnect = void (*)(void*);
    const auto connectTo = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    ASSERT_TRUE(connectTo != nullptr && disconnect != nullptr);

    const long before = Corvane::Test::CountedDisplayConnections();
    // The client writes its request to a server that may have closed it
    // already: the write fails, it must not end the program.
    struct sigaction ignore{};
    struct sigaction previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    disconnect(connectTo((":" + std::to_string(number)).c_str(), nullptr));
    ::sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_EQ(Corvane::Test::CountedDisplayConnections() - before, 1);
    EXPECT_EQ(display.Clients(), 1);
    ::dlclose(xcb);
}

TEST_P(PluginHeadless, LivesAndEndsWithoutConnectingToADisplay)
{
    const HeadlessCase& param = GetParam();
    const int number = param.mDisplay >= 0 ? FreeDisplayNumber() : 0;
    ASSERT_GE(number, 0);
    if (param.mDisplay >= 0)
        ::setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    else
        ::unsetenv("DISPLAY");
    CountingDisplay display(number);
    // Display 0 may be a real server on a developer's machine: then only
    // the program's own count tells.
    ASSERT_TRUE(display.Listening() || param.mDisplay < 0);
    const long before = Corvane::Test::CountedDisplayConnections();

    TestHost& host = TestHost::Instance();
    ASSERT_TRUE(host.ModuleEntry());
    {
        Instance source(host);
        ASSERT_TRUE(source.Ready());
        ASSERT_TRUE(source.StartProcessing(48000.0, 256));
        EXPECT_GT(Play(source, 100), 0.01f);
        const std::optional<Vst::ParamID> level = source.FindParameter("Amplifier 1 Level");
        ASSERT_TRUE(level);
        ASSERT_EQ(source.mController->setParamNormalized(*level, 0.3), kResultOk);
        const std::string state = source.SaveState();
        ASSERT_FALSE(state.empty());
        if (param.mGoesAway)
            display.Close();

        Instance target(host);
        ASSERT_TRUE(target.Ready());
        ASSERT_TRUE(target.RestoreState(state));
        EXPECT_NEAR(target.mController->getParamNormalized(*level), 0.3, 1e-6);
        ASSERT_TRUE(target.StartProcessing(48000.0, 256));
        EXPECT_GT(Play(target, 40), 0.001f);
        target.Terminate();
        source.Terminate();
    }
    EXPECT_TRUE(host.ModuleExit());
    EXPECT_EQ(Corvane::Test::CountedDisplayConnections() - before, 0)
        << "the instrument tried to connect to display " << number;
    EXPECT_EQ(display.Clients(), 0) << "the instrument connected to display " << number;
}

INSTANTIATE_TEST_SUITE_P(Displays, PluginHeadless,
                         ::testing::Values(HeadlessCase{"NamedServer", 1, false},
                                           HeadlessCase{"NamedServerGoesAway", 1, true},
                                           HeadlessCase{"Unset", -1, false}),
                         [](const ::testing::TestParamInfo<HeadlessCase>& info) { return info.param.mName; });

} // namespace
