#pragma once

// The test module loaded and configured before a host loads it, and a
// fixture holding one in-process host over it.

#include "hostbridge/src/vst3/CFakeHostVST3.h"
#include "hostbridge/src/vst3/tests/FakeHostTestSupport.h"
#include "hostbridge/src/vst3/tests/TestModule/TestModuleRecord.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

#ifndef FAKEHOST_TEST_MODULE
#error "FAKEHOST_TEST_MODULE must name the built test module"
#endif

namespace Corvane::HostBridge::Test
{

/** The test program's own reference to the test module: the host then
    loads the same module, and its record outlives the host. */
class TestModuleHandle
{
public:
    TestModuleHandle()
    {
        mHandle = ::dlopen(FAKEHOST_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (mHandle == nullptr)
            throw std::runtime_error(std::string("cannot load the test module: ") + ::dlerror());
        const auto record = reinterpret_cast<RecordFunction>(::dlsym(mHandle, "TestModule_Record"));
        mRecord = record();
        *mRecord = TestModuleRecord{};
    }
    ~TestModuleHandle()
    {
        for (int& fd : mRecord->pipe)
            if (fd >= 0)
            {
                ::close(fd);
                fd = -1;
            }
        ::dlclose(mHandle);
    }
    TestModuleHandle(const TestModuleHandle&) = delete;
    TestModuleHandle& operator=(const TestModuleHandle&) = delete;

    static std::string Path() { return FAKEHOST_TEST_MODULE; }
    void* Symbol(const char* name) const { return ::dlsym(mHandle, name); }
    TestModuleRecord& Record() { return *mRecord; }

private:
    void* mHandle = nullptr;
    TestModuleRecord* mRecord = nullptr;
};

class FakeHostTest : public ::testing::Test
{
protected:
    void TearDown() override { Close(); }

    TestModuleRecord& Record() { return mModule.Record(); }
    TestModuleConfig& Config() { return mModule.Record().config; }

    /** Loads the test module as the bridge does: construction, Init, the AAX
        parameters of the published indices, Setup. */
    CFakeHostVST3& Open()
    {
        mHost = std::make_unique<CFakeHostVST3>(&mOwner, TestModuleHandle::Path());
        mHost->Init();
        for (std::int32_t i = 0; i < mHost->GetParameterCount(); ++i)
        {
            std::string name;
            float value = 0.0f;
            bool automatable = false;
            if (mHost->GetParameterInfo(i, name, value, automatable))
                mOwner.mParameters.insert(std::to_string(i));
        }
        mHost->Setup();
        return *mHost;
    }
    void Close()
    {
        if (mHost == nullptr)
            return;
        mHost->Quit();
        mHost.reset();
    }
    void Block(AaxBlock& block) { mHost->Process(block.Context()); }
    CVST3Loader& Harness() { return *mHost->GetLoader(); }

    TestModuleHandle mModule;
    RecordingOwner mOwner;
    std::unique_ptr<CFakeHostVST3> mHost;
};

} // namespace Corvane::HostBridge::Test
