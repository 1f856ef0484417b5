/*
 * Lets a test drive the real bridge code without a real plug-in or audio host. A test builds an
 * environment, if it likes with a maker of fake hosts, and hands it to a bridge instance; the
 * bridge then gets its host from that maker, and the recorded calls land in a journal of plain
 * strings for the test to compare. For the VST2 path the test opens the module first and sets up
 * its record, which a host loading the same library then shares. Objects that replace the host's
 * services or hold the module open let go in their destructors, so declare them before the bridge
 * instance.
 */
#pragma once

// What the bridge's unit tests share: an in-process host whose answers the
// test sets (and which records what the bridge asks of it), the VST2 test
// module held open, environments for an instance, and the host's services
// for the length of a test.

#include "basictools/exception/CException.h"
#include "hostbridge/src/CWrapperGUI.h"
#include "hostbridge/src/HostBridgeConstants.h"
#include "hostbridge/src/HostBridge_AlgorithmProcess.h"
#include "hostbridge/src/HostBridge_Description.h"
#include "hostbridge/src/HostBridge_Environment.h"
#include "hostbridge/src/HostBridge_Parameters.h"
#include "hostbridge/src/IFakeHost.h"
#include "hostbridge/tests/AaxTestHost.h"
#include "hostbridge/tests/Vst2TestModule/Vst2TestModuleRecord.h"
#include "platform/aax/AAX_CHostServices.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef VST2_TEST_MODULE
#error "VST2_TEST_MODULE must name the built VST2 test module"
#endif

namespace Corvane::HostBridge::Test
{

/** A plug-in host of the test's making. */
class FakePluginHost : public IFakeHost
{
public:
    // An entry's position in mParameters is the index the bridge asks for. An entry with
    // `published` false still counts in GetParameterCount, but GetParameterInfo refuses it, which
    // gives a test a hole in the middle of the list.
    struct Parameter
    {
        std::string name;
        float value = 0.0f;
        bool automatable = true;
        bool published = true;
    };

    /** Records into `journal` when given (it may outlive the host), else into mOwnCalls. */
    explicit FakePluginHost(IFakeHostOwner* owner, std::vector<std::string>* journal = nullptr)
        : IFakeHost(owner), mCalls(journal != nullptr ? *journal : mOwnCalls)
    {
    }
    // The body runs before the members are destroyed, so the entry can still go into mOwnCalls. A
    // journal passed in from outside has to exist until this point.
    ~FakePluginHost() override { mCalls.push_back("deleted"); }

    void Init() override { mCalls.push_back("Init"); }
    void Setup() override { mCalls.push_back("Setup"); }
    void Quit() override { mCalls.push_back("Quit"); }
    std::string GetVendorString() override { return mVendor; }
    std::string GetVendorVersion() override { return mVersion; }
    std::int32_t GetUniqueID() override { return mUniqueId; }
    std::int32_t GetParameterCount() override { return static_cast<std::int32_t>(mParameters.size()); }
    bool GetParameterInfo(std::int32_t index, std::string& name, float& value, bool& automatable) override
    {
        // The published flag is read last because the index must be known to be in range first. On
        // refusal the three output arguments keep what the caller put there.
        if (index < 0 || index >= GetParameterCount() || !mParameters[static_cast<std::size_t>(index)].published)
            return false;
        const Parameter& p = mParameters[static_cast<std::size_t>(index)];
        name = p.name;
        value = p.value;
        automatable = p.automatable;
        return true;
    }
    void Process(HostBridge_AlgorithmContext* context) override
    {
        // Counted before anything is thrown, so a block that ends in an exception still shows up
        // in mProcessed.
        mProcessed.fetch_add(1);
        switch (mThrow)
        {
        case Throw::eNone:
            break;
        case Throw::eCException:
            throw CException("boom", __FILE__, __LINE__);
        case Throw::eRuntimeError:
            throw std::runtime_error("runtime trouble");
        // An int is not derived from std::exception, so only a handler for int or a catch-all
        // stops it.
        case Throw::eInt:
            throw 7;
        }
        const std::int32_t length = *context->mBufferLength;
        // Channel mode 0 fills one output, and other modes fill two. Null output pointers are
        // skipped, so a test may leave an output unconnected.
        for (int c = 0; c < (mChannelMode == 0 ? 1 : 2); ++c)
            if (float* out = context->mOutputs[c])
                std::fill(out, out + length, mOutputValue);
    }
    void SetOfflineMode(bool offline) override { mCalls.push_back(offline ? "offline on" : "offline off"); }
    void AddInputChangeForProcessing(std::uint32_t id, double value) override
    {
        // std::to_string writes a double with six decimals, so id 3 with value 0.5 is journaled as
        // "input 3 0.500000"; expectations must spell it that way.
        mCalls.push_back("input " + std::to_string(id) + " " + std::to_string(value));
    }
    void SetControllerParameter(std::uint32_t id, double value) override
    {
        mCalls.push_back("controller " + std::to_string(id) + " " + std::to_string(value));
    }
    void CloseEditor() override { mCalls.push_back("CloseEditor"); }
    void CreateGUI(AAX_IViewContainer*) override { mCalls.push_back("CreateGUI"); }
    void GetViewSize(float& width, float& height) override
    {
        width = 640.0f;
        height = 480.0f;
    }
    std::int32_t TimerWakeup() override
    {
        mCalls.push_back("TimerWakeup");
        return 0;
    }
    void GetState(std::int32_t& ioChunkSize, void* data) override
    {
        // The reported size is the state plus 60: with "abcd" in mState it is 64. A null `data`
        // asks for the size alone. A buffer of 63 gets the needed 64 back in ioChunkSize and no
        // byte written, while one of 64 or more receives the 4 state bytes at its start.
        const auto chunkSize = static_cast<std::int32_t>(mState.size() + 60);
        if (data != nullptr && chunkSize > ioChunkSize)
        {
            ioChunkSize = chunkSize;
            return;
        }
        if (data != nullptr)
            std::memcpy(data, mState.data(), mState.size());
        ioChunkSize = chunkSize;
    }
    void SetState(std::uint32_t chunkSize, const void*) override
    {
        mCalls.push_back("SetState " + std::to_string(chunkSize));
        // The hook runs inside the bridge's own call, after the journal entry, so a test can look
        // at the bridge while a restore is still under way.
        if (mOnSetState)
            mOnSetState();
    }
    std::int32_t GetChannelMode() override { return mChannelMode; }
    std::int32_t GetBypassParameterID() override { return mBypassId; }
    const std::string& GetBypassParameterIDString() override { return mBypassText; }

    enum class Throw
    {
        eNone,
        eCException,
        eRuntimeError,
        eInt
    };

    // With this maker and a unique id of 0 the bridge accepts the host. A test that wants a
    // refusal changes one of the two in FakeHostMaker::mPrepare, before the bridge reads them.
    std::string mVendor = "Corvane";
    std::string mVersion = "1.0.0";
    std::int32_t mUniqueId = 0;
    std::vector<Parameter> mParameters;
    std::vector<std::string> mOwnCalls;
    // Refers to the caller's journal or to mOwnCalls above, fixed at construction. Use this one
    // for reading, since mOwnCalls stays empty when a journal was given.
    std::vector<std::string>& mCalls;
    std::int32_t mChannelMode = 1;
    std::int32_t mBypassId = -1;
    std::string mBypassText;
    std::string mState;
    Throw mThrow = Throw::eNone;
    float mOutputValue = 0.25f;
    std::function<void()> mOnSetState;
    std::atomic<int> mProcessed{0};
};

/** An environment that never configures the logger and finds the plug-in
    only among the given candidates. */
inline HostBridge_Environment TestEnvironment(const std::string& format, std::vector<std::string> candidates,
                                              HostBridge_Environment::MakeHost makeHost = {})
{
    HostBridge_Environment environment;
    environment.format = format;
    environment.candidates = std::move(candidates);
    environment.findLogConfiguration = [](std::string&) { return false; };
    // An empty makeHost selects the product's own factory, so a test that passes none works with
    // real hosts loaded from its candidates.
    environment.makeHost = makeHost ? std::move(makeHost) : &HostBridge_Environment::MakeProductHost;
    return environment;
}

/** Makes FakePluginHosts and keeps the last one for the test to set up
    before the bridge asks it anything. */
class FakeHostMaker
{
public:
    std::function<void(FakePluginHost&)> mPrepare;
    // Not owned: the bridge holds the host and may delete it, even during its own construction
    // when it refuses the plug-in. After that only mJournal may be read.
    FakePluginHost* mLast = nullptr;
    std::vector<std::string> mPaths;
    /** What the hosts were asked, deletion included. */
    std::vector<std::string> mJournal;

    HostBridge_Environment::MakeHost Maker()
    {
        // The function keeps `this`, and the hosts write into mJournal, so the maker must stay
        // where it is and outlive both the environment and the hosts made from it.
        return [this](const std::string&, IFakeHostOwner* owner, const std::string& path) {
            mPaths.push_back(path);
            auto host = std::make_unique<FakePluginHost>(owner, &mJournal);
            // Has to run before the host is returned, because the bridge checks vendor and unique
            // id before it calls Init.
            if (mPrepare)
                mPrepare(*host);
            mLast = host.get();
            return std::unique_ptr<IFakeHost>(std::move(host));
        };
    }
};

/** The host's services of the static bridge for the life of the object. */
class ScopedHostServices
{
public:
    // The initialiser reads the previous services before the body replaces them. Nested objects
    // must end in reverse order, or an older pointer would be put back too early.
    ScopedHostServices() : mPrevious(AAX_CHostServices::Get()) { AAX_CHostServices::Set(&mServices); }
    ~ScopedHostServices() { AAX_CHostServices::Set(mPrevious); }
    ScopedHostServices(const ScopedHostServices&) = delete;
    ScopedHostServices& operator=(const ScopedHostServices&) = delete;

    std::vector<std::string> Conditions() const { return mServices.Conditions(); }
    void Clear() { mServices.Clear(); }

private:
    RecordingHostServices mServices;
    AAX_IHostServices* mPrevious;
};

/** The test program's own reference to the VST2 test module, configured
    before a host loads it. */
class Vst2ModuleHandle
{
public:
    Vst2ModuleHandle()
    {
        // Loading a library that is already open yields the same copy with one more reference.
        // That is why settings made through this handle reach the host that loads the module
        // later, and why the record can still be read after that host has closed it.
        mHandle = ::dlopen(VST2_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (mHandle == nullptr)
            throw std::runtime_error(std::string("cannot load the VST2 test module: ") + ::dlerror());
        mRecord = reinterpret_cast<Vst2RecordFunction>(::dlsym(mHandle, "Vst2TestModule_Record"))();
        mCallHost = reinterpret_cast<Vst2CallHostFunction>(::dlsym(mHandle, "Vst2TestModule_CallHost"));
        // The record lives in the module and could carry counts over from an earlier test. It is
        // destroyed and built again at the same address, so the pointer the module gives out stays
        // valid.
        mRecord->~Vst2TestModuleRecord();
        new (mRecord) Vst2TestModuleRecord{};
    }
    ~Vst2ModuleHandle() { ::dlclose(mHandle); }
    Vst2ModuleHandle(const Vst2ModuleHandle&) = delete;
    Vst2ModuleHandle& operator=(const Vst2ModuleHandle&) = delete;

    static std::string Path() { return VST2_TEST_MODULE; }
    Vst2TestModuleRecord& Record() { return *mRecord; }
    Vst2TestModuleConfig& Config() { return mRecord->config; }
    Vst2::VstIntPtr CallHost(std::int32_t opcode, std::int32_t index = 0, Vst2::VstIntPtr value = 0,
                             void* ptr = nullptr, float opt = 0.0f)
    {
        return mCallHost(opcode, index, value, ptr, opt);
    }
    /** The dispatcher opcodes the effect saw, from the given position on. */
    std::vector<std::int32_t> Opcodes(std::int32_t from = 0) const
    {
        // `from` must not be past the number of recorded opcodes. The end is capped at 256
        // entries: with a count of 300 and `from` 3, the result holds entries 3 to 255, which is
        // 253 of them.
        return std::vector<std::int32_t>(mRecord->opcodes + from, mRecord->opcodes + std::min(mRecord->opcodeCount, 256));
    }

private:
    void* mHandle = nullptr;
    Vst2TestModuleRecord* mRecord = nullptr;
    Vst2CallHostFunction mCallHost = nullptr;
};

/** A bridge instance in the AAX test host: its parameters object made from
    an environment, initialised with the test host's controller and its
    private data. */
class BridgeInstance
{
public:
    // Passing false for `initialise` leaves the instance constructed only, so a test can act
    // before Initialize runs.
    explicit BridgeInstance(const HostBridge_Environment& environment, bool initialise = true)
        : mParameters(new HostBridge_Parameters(environment)), mInstance(mParameters, &Component(), &CWrapperGUI::Create)
    {
        if (initialise)
            mInstance.Initialize();
    }

    HostBridge_Parameters& Parameters() { return *mParameters; }
    AaxTestInstance& Instance() { return mInstance; }
    AaxBlock& Block() { return mInstance.Block(); }

    /** The bridge's fields, as the description declares them. */
    static const RecordingComponentDescriptor& Component();

private:
    // Declared ahead of mInstance because the constructor passes this pointer on to it; members
    // are initialised in declaration order. This class does not delete it.
    HostBridge_Parameters* mParameters;
    AaxTestInstance mInstance;
};

inline const RecordingComponentDescriptor& BridgeInstance::Component()
{
    // Described once, on first use, and shared by the instances in the program. The object is on
    // the heap and deliberately not freed, so it can still be used while other statics are being
    // destroyed.
    static const RecordingComponentDescriptor* const component = [] {
        auto* described = new RecordingComponentDescriptor;
        HostBridge_DescribeAlgorithmComponent(*described);
        return described;
    }();
    return *component;
}

/** The process procedure the description registers. */
inline AAX_CProcessProc BridgeProcess()
{
    return BridgeInstance::Component().mProcess;
}

} // namespace Corvane::HostBridge::Test
