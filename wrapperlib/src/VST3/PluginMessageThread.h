#pragma once

#include <cstdint>

namespace Corvane::WrapperLib
{

/** The plug-in's own message thread. Hosts on Linux drive a plug-in's GUI
    library only through the editor's run loop; in a host that never opens
    the editor nothing would run the library's dispatch loop, and the
    controllers' timers (the 20 ms drain of engine values, the retirement of
    swapped engines) and posted messages would never run. While the module
    is entered by a host (InitDll or ModuleEntry counted) and no host run
    loop drives the library, this thread runs the dispatch loop and is the
    library's message thread.

    One per process, shared by every instance: the first Acquire (an
    instance's initialize) starts it, the last Release (its terminate) joins
    it, after which the releasing thread is the message thread again; the
    module's last exit joins it too, so it never outlives the module. While
    a host run loop drives the library (BeginHostRunLoop, the editor's run
    loop), the thread is stopped and the host's thread is the message
    thread. All operations are safe from any thread except the message
    thread itself. */
class PluginMessageThread
{
public:
    /** Counts one initialised instance; starts the thread when it is the
        first, the module is entered and no host run loop drives the
        library. Returns once the thread is the message thread. */
    static void Acquire();
    /** Counts one instance less; the last one joins the thread. */
    static void Release();
    /** The module's last exit: joins the thread whatever the counts. */
    static void Shutdown();

    /** The calling thread (a host's run loop) becomes the message thread
        until EndHostRunLoop; the plug-in's own thread stops meanwhile. */
    static void BeginHostRunLoop();
    static void EndHostRunLoop();

    /** The process's exit ends the editors' OpenGL threads, then this
        thread, before the statics made so far go, rather than as the
        module's own statics go. */
    static void StopFirstAtExit();

    static bool IsRunning();
    /** Whether the calling thread may do message-thread work now: it is the
        message thread, or holds the message manager lock (a ScopedLock), so
        the message thread waits; also true before any message manager
        exists. */
    static bool IsOnMessageThread();
    /** Initialised instances counted. */
    static std::int32_t GetInstanceCount();

    /** Holds the GUI library's message manager lock while alive when the
        plug-in's thread runs and the caller is another thread, so that no
        timer or posted message runs meanwhile; does nothing otherwise. Never
        held while a thread waits for the message thread's work. */
    class ScopedLock
    {
    public:
        ScopedLock();
        ~ScopedLock();
        ScopedLock(const ScopedLock&) = delete;
        ScopedLock& operator=(const ScopedLock&) = delete;

    private:
        void* mLock = nullptr;
    };

    /** The thread's name, as the system shows it. */
    static constexpr const char* kThreadName = "TrellionMessage";
};

} // namespace Corvane::WrapperLib
