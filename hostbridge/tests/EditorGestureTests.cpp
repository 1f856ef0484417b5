// The bundle's editor inside the bridge, opened by the AAX test host in a
// window of a virtual X server without a window manager: a knob dragged with
// the X server's own pointer gives the host its mouse gestures, touch,
// values and release, and a GUI file that does not build shows its error
// box without killing the host. The test process itself prepares nothing
// of the X server: the plug-in must.

#include "hostbridge/tests/BridgeTestSupport.h"

#include "hostbridge/src/CPluginLocator.h"
#include "hostbridge/tests/XWindowContainer.h"
#include "testsupport/FixtureBundle.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace Corvane::HostBridge::Test
{
namespace
{

using Strings = std::vector<std::string>;

// A knob over the product's first filter cutoff, its centre at (130, 130).
constexpr const char* kKnobGui =
    "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"400\" h=\"300\" bg-color=\"FF202020\">"
    "<slider title=\"cutoff\" x=\"100\" y=\"100\" w=\"60\" h=\"60\" param=\"Filter1_Cutoff\"/>"
    "</components></gui>";

/** Turns the editor's timer (which runs the plug-in's loop) until the
    predicate holds; a generous bound, not a timing check. */
bool TurnUntil(AAX_IEffectGUI& gui, Display* display, const std::function<bool()>& predicate)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!predicate())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        ::XSync(display, False);
        gui.TimerWakeup();
    }
    return true;
}

/** The screen's viewable top-level windows. */
std::vector<Window> ViewableTopLevels(Display* display)
{
    std::vector<Window> windows;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (::XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return windows;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (::XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            windows.push_back(children[i]);
    }
    if (children != nullptr)
        ::XFree(children);
    return windows;
}

std::size_t Count(const Strings& lines, const std::string& text)
{
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
}

TEST(BridgeEditorGestures, AKnobDragGivesTheHostTouchValuesAndRelease)
{
    int event = 0, error = 0, major = 0, minor = 0;
    XWindowContainer container(400, 300);
    ASSERT_NE(container.XDisplay(), nullptr);
    ASSERT_TRUE(::XTestQueryExtension(container.XDisplay(), &event, &error, &major, &minor));

    const Corvane::Test::FixtureBundle bundle(TRELLION_PLUGIN_BUNDLE, kKnobGui);
    ScopedHostServices services;
    BridgeInstance bridge(TestEnvironment("vst3", {CPluginLocator::LibraryInBundle(bundle.Bundle())}));
    ASSERT_NE(bridge.Parameters().GetFakeHost(), nullptr);
    // Edits reach the host once the instrument processes.
    RunBlock(BridgeProcess(), {&bridge.Instance()});
    AAX_IEffectGUI* gui = bridge.Instance().OpenGUI(&container);
    ASSERT_NE(gui, nullptr);
    AAX_Point size;
    gui->GetViewSize(&size);
    ASSERT_EQ(size.horz, 400.0f) << "the fixture GUI is shown";

    Display* x = container.XDisplay();
    ::XTestFakeMotionEvent(x, -1, 130, 130, 0);
    for (int i = 0; i < 20; ++i)
    {
        ::XSync(x, False);
        gui->TimerWakeup();
    }
    ::XTestFakeButtonEvent(x, 1, True, 0);
    ASSERT_TRUE(TurnUntil(*gui, x, [&] { return !container.mMouse.empty(); })) << "no press reached the host";
    // Down and to the left (the cutoff starts fully open): whichever axis
    // the knob reads, its value falls.
    for (int step = 1; step <= 20; ++step)
    {
        ::XTestFakeMotionEvent(x, -1, 130 - 2 * step, 130 + 2 * step, 0);
        const std::size_t before = container.mMouse.size();
        TurnUntil(*gui, x, [&] { return container.mMouse.size() > before; });
    }
    ::XTestFakeButtonEvent(x, 1, False, 0);
    ASSERT_TRUE(TurnUntil(*gui, x, [&] { return !container.mMouse.empty() && container.mMouse.back()[0] == 'u'; }));

    const std::string id = container.mMouse.front().substr(5, container.mMouse.front().find(' ', 5) - 5);
    EXPECT_EQ(container.mMouse.front(), "down " + id + " 0");
    EXPECT_GT(Count(container.mMouse, "drag " + id + " 0"), 5u);
    EXPECT_EQ(container.mMouse.back(), "up " + id + " 0");
    EXPECT_EQ(Count(container.mMouse, "down " + id + " 0") + Count(container.mMouse, "up " + id + " 0"), 2u);

    // The plug-in's own edit: one touch, values, one release, in that order.
    const std::vector<std::string> calls = bridge.Instance().Automation().Calls();
    ASSERT_FALSE(calls.empty());
    const auto begin = std::find(calls.begin(), calls.end(), "begin " + id);
    const auto end = std::find(calls.begin(), calls.end(), "end " + id);
    ASSERT_NE(begin, calls.end()) << ::testing::PrintToString(calls);
    ASSERT_NE(end, calls.end()) << ::testing::PrintToString(calls);
    EXPECT_LT(begin, end);
    const auto values = std::count_if(begin, end, [&](const std::string& call) {
        return call.rfind("value " + id + " ", 0) == 0;
    });
    EXPECT_GT(values, 3) << ::testing::PrintToString(Strings(begin, calls.end()));

    bridge.Instance().CloseGUI();
    EXPECT_TRUE(services.Conditions().empty()) << ::testing::PrintToString(services.Conditions());
}

TEST(BridgeEditorGestures, AGuiFileThatDoesNotBuildShowsItsErrorBoxAndTheHostLives)
{
    XWindowContainer container(400, 300);
    ASSERT_NE(container.XDisplay(), nullptr);
    const Corvane::Test::FixtureBundle bundle(
        TRELLION_PLUGIN_BUNDLE, "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">"
                                "<label title=\"neg\" x=\"0\" y=\"0\" w=\"-5\" h=\"5\"/></components></gui>");
    ScopedHostServices services;
    BridgeInstance bridge(TestEnvironment("vst3", {CPluginLocator::LibraryInBundle(bundle.Bundle())}));
    ASSERT_NE(bridge.Parameters().GetFakeHost(), nullptr);
    AAX_IEffectGUI* gui = bridge.Instance().OpenGUI(&container);
    ASSERT_NE(gui, nullptr);
    Display* x = container.XDisplay();
    // The container is the only window of the screen before the editor.
    const auto shown = [&] { return ViewableTopLevels(x).size() >= 2; };
    EXPECT_TRUE(TurnUntil(*gui, x, shown)) << "the error's message box is on the screen";
    for (int i = 0; i < 20; ++i)
        gui->TimerWakeup();
    bridge.Instance().CloseGUI();
    RunBlock(BridgeProcess(), {&bridge.Instance()});
    SUCCEED() << "the host is alive";
}

} // namespace
} // namespace Corvane::HostBridge::Test
