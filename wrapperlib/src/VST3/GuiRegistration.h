#pragma once

#include <cstddef>

namespace Corvane::WrapperLib
{

/** The plug-in objects that use the GUI library. Registering installs the
    editors' factories; the first editor to be built prepares the display:
    the window atoms, the desktop and its process-wide look and feel, so an
    instance no host opens an editor of never reaches an X server. The last
    instance to unregister releases what was prepared and the image caches,
    so that the next editor builds them again. Not guarded: instances are
    initialised, show editors and are terminated on the message thread. */
class GuiRegistration
{
public:
    static void RegisterInstance(const void* instance);
    /** Before an editor is built: prepares the display once for every
        registered instance. */
    static void PrepareForEditor();
    static bool IsPreparedForEditor();
    /** Removes the first entry equal to the instance. */
    static void UnregisterInstance(const void* instance);
    static std::size_t GetRegisteredCount();

    GuiRegistration() = delete;
};

} // namespace Corvane::WrapperLib
