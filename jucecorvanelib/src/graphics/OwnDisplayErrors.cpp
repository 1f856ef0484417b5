// Kept apart: the X headers the GUI library includes on request define
// macros (None, Status, Bool) that other sources must not see.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "jucecorvanelib/src/graphics/OwnDisplayErrors.h"

#include "basictools/log/CLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace Corvane::JuceCorvaneLib
{

namespace
{
std::mutex gMutex;
bool gInstalled = false;
std::atomic<XErrorHandler> gPrevious{nullptr};
std::atomic<std::int64_t> gDropped{0};

int HandleError(::Display* display, XErrorEvent* event)
{
    const juce::XWindowSystem* windowing = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowing != nullptr && display != nullptr && display == windowing->getDisplay())
    {
        gDropped.fetch_add(1);
        CLOG("gui", CLog::kDebug, "X error ", static_cast<int>(event->error_code), " of request ",
             static_cast<int>(event->request_code), " on resource ", static_cast<unsigned long>(event->resourceid),
             " dropped");
        return 0;
    }
    const XErrorHandler previous = gPrevious.load();
    return previous != nullptr ? previous(display, event) : 0;
}

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);

/** Xlib's own: the library loads it only once it opens its display, and
    keeps it for its own use. This handle is never closed, so that a handler
    left in place never outlives the X library. */
SetErrorHandler FindSetErrorHandler()
{
    static void* const library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    static const auto set =
        library != nullptr ? reinterpret_cast<SetErrorHandler>(::dlsym(library, "XSetErrorHandler")) : nullptr;
    return set;
}
} // namespace

void InstallOwnDisplayErrorHandler()
{
    const std::lock_guard<std::mutex> lock(gMutex);
    if (gInstalled)
        return;
    const SetErrorHandler set = FindSetErrorHandler();
    if (set == nullptr)
        return;
    gPrevious.store(set(HandleError));
    gInstalled = true;
}

void RemoveOwnDisplayErrorHandler()
{
    const std::lock_guard<std::mutex> lock(gMutex);
    if (!gInstalled)
        return;
    gInstalled = false;
    const SetErrorHandler set = FindSetErrorHandler();
    if (set == nullptr)
        return;
    const XErrorHandler current = set(gPrevious.load());
    if (current != HandleError)
    {
        // Another handler came over this one: it stays, and this one stays
        // behind it, since that handler may hand errors on to it.
        set(current);
        gInstalled = true;
    }
}

std::int64_t GetDroppedOwnDisplayErrors()
{
    return gDropped.load();
}

} // namespace Corvane::JuceCorvaneLib
