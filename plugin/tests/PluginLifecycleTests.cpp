// The built module loaded, entered, initialised, terminated, left and
// unloaded again and again in one process, as hosts that scan or close
// projects do: its message thread (and every other thread of its) is gone
// each time, and nothing leaks (the sanitizer tree checks at exit).

#include "testsupport/ThreadNames.h"
#include "testsupport/WaitUntil.h"
#include "testsupport/XDisplayForJuce.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

using namespace Steinberg;

namespace
{
/** The threads the module may run; none may outlive an unload. */
const char* const kModuleThreads[] = {"TrellionMessage", "PluginGC", "PresetLoader", "PartWorker", "JUCE Timer"};

std::size_t ModuleThreads()
{
    std::size_t count = 0;
    for (const char* name : kModuleThreads)
        count += Corvane::Test::CountThreadsNamed(name);
    return count;
}

template <typename Function>
Function Symbol(void* handle, const char* name)
{
    return reinterpret_cast<Function>(::dlsym(handle, name));
}

TEST(PluginLifecycle, TwentyLoadsLeaveNoThreadOfTheModuleBehind)
{
    Corvane::Test::PrepareXDisplayForJuce();
    Vst::HostApplication hostApplication;
    ASSERT_EQ(ModuleThreads(), 0u);
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        SCOPED_TRACE(cycle);
        void* handle = ::dlopen(TRELLION_PLUGIN_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << ::dlerror();
        ASSERT_TRUE(Symbol<bool (*)(void*)>(handle, "ModuleEntry")(handle));
        IPluginFactory* factory = Symbol<IPluginFactory* (*)()>(handle, "GetPluginFactory")();
        ASSERT_NE(factory, nullptr);
        PClassInfo info;
        ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
        Vst::IComponent* component = nullptr;
        ASSERT_EQ(factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component)),
                  kResultOk);

        ASSERT_EQ(component->initialize(static_cast<Vst::IHostApplication*>(&hostApplication)), kResultOk);
        // One message thread runs (a thread it just started bears its name
        // for a moment, until that thread names itself).
        EXPECT_TRUE(Corvane::Test::WaitUntil([] { return Corvane::Test::CountThreadsNamed("TrellionMessage") == 1; }))
            << "the host never pumps the library's loop: the module runs its own";
        EXPECT_EQ(component->terminate(), kResultOk);
        EXPECT_EQ(component->release(), 0u);
        factory->release();
        EXPECT_TRUE(Symbol<bool (*)()>(handle, "ModuleExit")());
        EXPECT_EQ(::dlclose(handle), 0);
        EXPECT_EQ(::dlopen(TRELLION_PLUGIN_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module is unmapped";
        // A joined thread leaves the task list a moment after the join.
        EXPECT_TRUE(Corvane::Test::WaitUntil([] { return ModuleThreads() == 0; }));
    }
}
} // namespace
