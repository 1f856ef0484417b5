#pragma once

#include <cstddef>

namespace Corvane::WrapperLib
{

/** The plug-in objects that use the GUI library: the first one to register
    creates the GUI library's desktop and gives it the process-wide look and
    feel, the last one to unregister releases that and the image caches, so
    that the next registration builds them again. Not guarded: instances are initialised and terminated on the
    message thread. */
class GuiRegistration
{
public:
    static void RegisterInstance(const void* instance);
    /** Removes the first entry equal to the instance. */
    static void UnregisterInstance(const void* instance);
    static std::size_t GetRegisteredCount();

    GuiRegistration() = delete;
};

} // namespace Corvane::WrapperLib
