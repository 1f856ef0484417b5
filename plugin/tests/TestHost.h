#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <string>

namespace Corvane::Test
{

/** A minimal VST3 host for tests: loads the built plug-in module by its
    absolute path, as a host does, and reaches it only through its exported
    entry points and the VST3 interfaces. The module stays loaded for the
    life of the process (hosts rarely unload, and the module's state then
    carries over between tests exactly as in a host). */
class TestHost
{
public:
    /** The module of the build's bundle (trellion_plugin.vst3). */
    static TestHost& Instance();

    explicit TestHost(const std::string& modulePath);
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    /** The module's export, or null. */
    void* Symbol(const char* name) const;
    template <typename Function>
    Function Get(const char* name) const
    {
        return reinterpret_cast<Function>(Symbol(name));
    }

    bool ModuleEntry() const;
    bool ModuleExit() const;
    bool InitDll() const;
    bool ExitDll() const;
    /** A new reference to the module's factory. */
    Steinberg::IPluginFactory* GetPluginFactory() const;

    /** The host context handed to initialize; its name is "Test Host" unless set. */
    Steinberg::Vst::HostApplication& GetHostApplication() { return mHostApplication; }
    void SetHostName(const std::u16string& name) { mHostApplication.mName = name; }
    void* GetHandle() const { return mHandle; }

private:
    class NamedHostApplication : public Steinberg::Vst::HostApplication
    {
    public:
        Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;

        std::u16string mName = u"Test Host";
    };

    void* mHandle = nullptr;
    NamedHostApplication mHostApplication;
};

} // namespace Corvane::Test
