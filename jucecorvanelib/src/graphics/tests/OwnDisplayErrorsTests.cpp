// The toolkit's own X errors inside a host: dropped, while the host's
// connection keeps the handler the host installed.

// GoogleTest before Xlib, whose macros (None) its names would meet.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "jucecorvanelib/src/graphics/OwnDisplayErrors.h"

#include "testsupport/XDisplayForJuce.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
int gHostErrors = 0;
/** The host's own handler; without one Xlib's default ends the process. */
int CountHostError(::Display*, XErrorEvent*)
{
    ++gHostErrors;
    return 0;
}
int gLaterErrors = 0;
int CountLaterError(::Display*, XErrorEvent*)
{
    ++gLaterErrors;
    return 0;
}

/** A request about a window that is gone, answered before it returns. */
void AskAboutGoneWindow(::Display* display, ::Window gone)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, gone, &root, &parent, &children, &count) != 0 && children != nullptr)
        XFree(children);
    XSync(display, False);
}

TEST(OwnDisplayErrors, TheToolkitsErrorsAreDroppedAndTheHostsReachItsOwnHandler)
{
    Corvane::Test::PrepareXDisplayForJuce();
    const juce::ScopedJuceInitialiser_GUI toolkit;
    ::Display* own = juce::XWindowSystem::getInstance()->getDisplay();
    ASSERT_NE(own, nullptr);
    ::Display* host = XOpenDisplay(nullptr);
    ASSERT_NE(host, nullptr);
    const XErrorHandler before = XSetErrorHandler(CountHostError);
    // A window of the host's that the host has destroyed.
    const ::Window gone = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(host, gone);
    XSync(host, False);

    InstallOwnDisplayErrorHandler();
    const std::int64_t dropped = GetDroppedOwnDisplayErrors();
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        AskAboutGoneWindow(own, gone);
    }
    EXPECT_EQ(GetDroppedOwnDisplayErrors(), dropped + 1);
    EXPECT_EQ(gHostErrors, 0) << "the toolkit's error reached the host";
    AskAboutGoneWindow(host, gone);
    EXPECT_EQ(gHostErrors, 1) << "the host's error went by its handler";
    EXPECT_EQ(GetDroppedOwnDisplayErrors(), dropped + 1);

    RemoveOwnDisplayErrorHandler();
    EXPECT_EQ(XSetErrorHandler(CountHostError), CountHostError) << "the host's handler is back";

    // A handler the host installs over it stays when it is removed.
    InstallOwnDisplayErrorHandler();
    XSetErrorHandler(CountLaterError);
    RemoveOwnDisplayErrorHandler();
    AskAboutGoneWindow(host, gone);
    EXPECT_EQ(gLaterErrors, 1);
    EXPECT_EQ(gHostErrors, 1);

    XSetErrorHandler(before);
    XCloseDisplay(host);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
