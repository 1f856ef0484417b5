#include "wrapperlib/src/VST3/OpenVst2Effects.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/OpenGLExit.h"
#include "jucecorvanelib/src/DeclarativeUI/RendererProbe.h"
#include "wrapperlib/src/VST3/PluginEntryPoints.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <dlfcn.h>

#include <exception>
#include <map>
#include <mutex>

namespace Corvane::WrapperLib
{

namespace
{
using Effects = std::map<const void*, Vst2::AEffect*>;

// Both trivially destructible: no static's destruction takes them away.
std::mutex gMutex;
/** Made with the first effect, freed once none is left. */
Effects* gEffects = nullptr;

/** Never taken under the loader's lock: the unload does not touch it. */
std::mutex gShownMutex;
int gEditorsShown = 0;
/** The module's reference to itself while an editor is shown. */
void* gSelf = nullptr;

void* OpenSelf()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&OpenVst2Effects::EditorShown), &info) == 0 || info.dli_fname == nullptr)
        return nullptr;
    return ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}
} // namespace

void OpenVst2Effects::Add(const void* token, Vst2::AEffect* effect)
{
    const std::lock_guard<std::mutex> lock(gMutex);
    if (gEffects == nullptr)
        gEffects = new Effects;
    gEffects->emplace(token, effect);
}

void OpenVst2Effects::Closed(void* token)
{
    {
        const std::lock_guard<std::mutex> lock(gMutex);
        if (gEffects != nullptr)
        {
            gEffects->erase(token);
            if (gEffects->empty())
            {
                delete gEffects;
                gEffects = nullptr;
            }
        }
    }
    delete static_cast<char*>(token);
    ExitDll();
}

void OpenVst2Effects::EditorShown(void*, bool shown)
{
    if (shown)
    {
        // The graphics driver loads here, on the host's call, rather than on
        // the message thread after it: then the exit's stop, registered
        // after the driver's statics, ends the thread before they go.
        try
        {
            const PluginMessageThread::ScopedLock lock;
            JuceCorvaneLib::DeclarativeUI::RendererProbe::LoadDriver();
            // Made before the exit's stop is registered, so that it goes after it.
            JuceCorvaneLib::DeclarativeUI::OpenGLExit::MakeContextRecord();
        }
        catch (const std::exception& e)
        {
            CLOG("plugin", CLog::kError, "Loading the graphics driver failed: ", e.what());
        }
        PluginMessageThread::StopFirstAtExit();
    }
    const std::lock_guard<std::mutex> lock(gShownMutex);
    if (shown && gEditorsShown++ == 0)
    {
        gSelf = OpenSelf();
        if (gSelf == nullptr)
        {
            const char* error = ::dlerror();
            CLOG("plugin", CLog::kWarning, "The module could not hold itself while its editor is shown: ",
                 error != nullptr ? error : "not found");
        }
    }
    else if (!shown && gEditorsShown > 0 && --gEditorsShown == 0 && gSelf != nullptr)
    {
        // The host holds the module too while it calls it.
        ::dlclose(gSelf);
        gSelf = nullptr;
    }
}

std::size_t OpenVst2Effects::Count()
{
    const std::lock_guard<std::mutex> lock(gMutex);
    return gEffects != nullptr ? gEffects->size() : 0;
}

void OpenVst2Effects::CloseAll()
{
    Effects left;
    {
        const std::lock_guard<std::mutex> lock(gMutex);
        if (gEffects != nullptr)
            left.swap(*gEffects);
    }
    if (left.empty())
        return;
    CLOG("plugin", CLog::kWarning, "The module is unloaded with ", left.size(), " VST2 effect(s) never closed: closing them");
    for (const auto& [token, effect] : left)
    {
        try
        {
            effect->dispatcher(effect, Vst2::effClose, 0, 0, nullptr, 0.0f);
        }
        catch (const std::exception& e)
        {
            CLOG("plugin", CLog::kError, "Closing a VST2 effect at the unload failed: ", e.what());
        }
        catch (...)
        {
            CLOG("plugin", CLog::kError, "Closing a VST2 effect at the unload failed");
        }
    }
}

} // namespace Corvane::WrapperLib
