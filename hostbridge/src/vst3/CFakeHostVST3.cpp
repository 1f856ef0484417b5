// The host's module, identity, parameters and the calls it passes to its
// harness.

#include "hostbridge/src/vst3/CFakeHostVST3.h"

#include "basictools/log/CLog.h"
#include "hostbridge/src/HostBridgeConstants.h"

#include <filesystem>
#include <system_error>

namespace Corvane::HostBridge
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Loads a VST3 module, chooses its class and passes later calls on to the harness. The constructor
// goes as far as the factory and the class info; Init then builds mLoader from them, and Quit
// takes it down again. Between those two, processing, parameters and channel mode go through
// mLoader; outside them, calls do nothing or give a fallback answer. The factory and the library
// stay until the destructor, since the harness's objects run code from that library.
constexpr const char* kFakeHost = "fakehost";
constexpr const char* kBundle = "bundle";

/** A fixed-size text field of the SDK as a string (the field may be full, without terminator). */
template <std::size_t N>
std::string FieldText(const char8 (&field)[N])
{
    std::size_t length = 0;
    while (length < N && field[length] != 0)
        ++length;
    return std::string(field, length);
}
} // namespace

// For a folder, "/p/Foo.vst3/" first loses its trailing slash and then gives
// "/p/Foo.vst3/Contents/<arch>/Foo.so". A plain file called Foo.vst3 is not a directory and comes
// back unchanged. The error_code overload makes a failed lookup count as no directory and not
// throw.
std::string CFakeHostVST3::ResolveModulePath(const std::string& path)
{
    std::filesystem::path bundle(path);
    if (!bundle.has_filename())
        bundle = bundle.parent_path();
    std::error_code error;
    if (bundle.extension() != ".vst3" || !std::filesystem::is_directory(bundle, error))
        return path;
    // The suffix is appended and does not replace an extension, so "Foo.1.vst3" keeps its dot and
    // gives "Foo.1.so".
    return (bundle / "Contents" / kBundleArchitecture / bundle.stem()).string() + ".so";
}

// A load that fails does not throw a standard exception to the caller: it is logged and leaves
// mFactory null, which Init and GetVendorString test.
CFakeHostVST3::CFakeHostVST3(IFakeHostOwner* owner, const std::string& modulePath) : IFakeHost(owner)
{
    CLOG(kFakeHost, CLog::kInfo, "CFakeHostVST3::CFakeHostVST3");
    CLOG(kBundle, CLog::kInfo, "Load Bundle ", modulePath);
    try
    {
        if (mModule.Load(ResolveModulePath(modulePath)))
            CLOG("process", CLog::kNotice, "Loaded.");
        else
        {
            CLOG("process", CLog::kNotice, "Library not found - Path = ", modulePath);
            CLOG("process", CLog::kInfo, mModule.GetLastError());
        }

        // The module's entry runs before its factory is asked for.
        using ModuleEntryFunction = bool (*)(void*);
        using GetFactoryFunction = IPluginFactory*(PLUGIN_API*)();
        const auto moduleEntry = mModule.GetFunction<ModuleEntryFunction>("ModuleEntry");
        const auto getFactory = mModule.GetFunction<GetFactoryFunction>("GetPluginFactory");
        // A module without ModuleEntry is accepted, but one that has it must return true.
        // mModuleEntered remembers that, so the destructor calls ModuleExit only after a
        // successful entry.
        if (moduleEntry != nullptr && mModule.IsLoaded())
        {
            mModuleEntered = moduleEntry(mModule.GetHandle());
            if (!mModuleEntered)
                CLOG(kBundle, CLog::kError, "ModuleEntry failed: ", modulePath);
        }
        if (getFactory == nullptr || (moduleEntry != nullptr && !mModuleEntered))
        {
            CLOG_LOCATED(kBundle, CLog::kError, "Invalid Module ", modulePath);
            return;
        }
        mFactory = getFactory();
        if (mFactory == nullptr)
        {
            CLOG_LOCATED(kBundle, CLog::kError, "Invalid Module ", modulePath);
            return;
        }

        // The instrument class; without one the last class examined stays chosen.
        const int32 count = mFactory->countClasses();
        for (int32 i = 0; i < count; ++i)
        {
            // Each pass overwrites mClassInfo, so leaving the loop at a match is what keeps the
            // right class. Init later creates the plug-in from its cid.
            mFactory->getClassInfo(i, &mClassInfo);
            if (FieldText(mClassInfo.category) == kVstAudioEffectClass)
                break;
        }

        IPluginFactory2* factory2 = nullptr;
        // The second interface is optional. Without it mClassInfo2 stays zeroed and
        // GetVendorVersion returns an empty string. The reference a successful query adds is given
        // back by the release below.
        if (mFactory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)) != kResultOk ||
            factory2 == nullptr)
            CLOG(kFakeHost, CLog::kInfo, "VST3 cast to IPluginFactory2 failed...");
        else
        {
            for (int32 i = 0; i < count; ++i)
            {
                factory2->getClassInfo2(i, &mClassInfo2);
                if (FieldText(mClassInfo2.category) == kVstAudioEffectClass)
                    break;
            }
            factory2->release();
        }

        // One more reference, which the harness gives back once it made its objects.
        mFactory->addRef();
        // From here this object answers for two factory references: its own and the harness's. The
        // flag tells the destructor whether the second is still here, as when a plug-in is loaded
        // but Init never runs.
        mFactoryReferenceForHarness = true;
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "CFakeHostVST3: loading ", modulePath, " failed: ", e.what());
    }
}

// The order matters: harness objects first, then the factory, then ModuleExit, and the library
// last. Each earlier step still runs code inside the module, which has to be mapped.
CFakeHostVST3::~CFakeHostVST3()
{
    CLOG(kFakeHost, CLog::kInfo, "CFakeHostVST3::~CFakeHostVST3");
    try
    {
        if (mLoader != nullptr)
        {
            CLOG(kFakeHost, CLog::kWarning, "CFakeHostVST3 destroyed without Quit");
            Quit();
        }
        if (mFactory != nullptr)
        {
            if (mFactoryReferenceForHarness)
                mFactory->release();
            mFactory->release();
            mFactory = nullptr;
        }
        if (mModuleEntered)
        {
            if (const auto moduleExit = mModule.GetFunction<bool (*)()>("ModuleExit"))
                moduleExit();
        }
        mModule.Unload();
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "~CFakeHostVST3 failed: ", e.what());
    }
}

IEditController* CFakeHostVST3::Controller() const
{
    return mLoader != nullptr ? mLoader->GetController() : nullptr;
}

void CFakeHostVST3::Init()
{
    // While a harness exists, a second Init does nothing, so the plug-in's objects are not created
    // twice.
    if (mFactory == nullptr || mLoader != nullptr)
        return;
    try
    {
        // From here the harness is to release the extra reference. Leaving the flag set would make
        // the destructor release it a second time.
        mFactoryReferenceForHarness = false;
        mLoader = std::make_unique<CVST3Loader>(mFactory, mClassInfo.cid, mOwner, &mGuiQueue);
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "CFakeHostVST3::Init failed: ", e.what());
    }
    if (mLoader == nullptr)
    {
        // The assertion may itself throw std::logic_error. It is swallowed so that Init returns
        // normally, with mLoader null and the other methods on their fallback paths.
        try
        {
            CLog::GetInstance().AssertFailed("mVst3Loader!=0", __FILE__, __LINE__, kBundle);
        }
        catch (const std::logic_error&)
        {
        }
    }
}

void CFakeHostVST3::Setup()
{
    if (mLoader != nullptr)
        mLoader->setupProcessing(mOffline != 0);
}

// The editor closes while the controller behind it still exists, then the handler is detached, and
// only then is the harness destroyed. A repeated call finds both pointers null and does no more
// than log.
void CFakeHostVST3::Quit()
{
    CLOG(kFakeHost, CLog::kInfo, "CFakeHostVST3::Quit");
    if (mView != nullptr)
        CloseEditor();
    // Reports the plug-in's threads still send would reach a loader going away.
    if (mLoader != nullptr)
        mLoader->DetachHandler();
    mLoader.reset();
}

std::string CFakeHostVST3::GetVendorString()
{
    PFactoryInfo info;
    if (mFactory == nullptr || mFactory->getFactoryInfo(&info) != kResultOk)
        return {};
    return FieldText(info.vendor);
}

std::string CFakeHostVST3::GetVendorVersion()
{
    return FieldText(mClassInfo2.version);
}

std::int32_t CFakeHostVST3::GetUniqueID()
{
    return 0;
}

std::int32_t CFakeHostVST3::GetParameterCount()
{
    IEditController* controller = Controller();
    // -1 means there is no controller, which a caller can tell from 0, a plug-in without
    // parameters.
    return controller != nullptr ? controller->getParameterCount() : -1;
}

bool CFakeHostVST3::GetParameterInfo(std::int32_t index, std::string& name, float& value, bool& automatable)
{
    if (mLoader == nullptr)
        return false;
    try
    {
        return mLoader->ReadParameterInfo(index, name, value, automatable);
    }
    catch (const std::exception& e)
    {
        CLOG(kFakeHost, CLog::kError, "GetParameterInfo(", index, ") failed: ", e.what());
        return false;
    }
}

// Without a harness the block is left untouched; the output buffers are not cleared here.
void CFakeHostVST3::Process(HostBridge_AlgorithmContext* context)
{
    if (mLoader != nullptr && context != nullptr)
        mLoader->Process(*context);
}

void CFakeHostVST3::SetOfflineMode(bool offline)
{
    // Kept even when no harness exists yet, so a mode chosen before Init still reaches
    // setupProcessing through Setup.
    mOffline = offline ? 1 : 0;
    if (mLoader != nullptr)
        mLoader->SetOfflineMode(offline);
}

void CFakeHostVST3::AddInputChangeForProcessing(std::uint32_t id, double value)
{
    if (mLoader != nullptr)
        mLoader->AddInputChange(id, value, 0);
}

// This reaches the edit controller only; AddInputChangeForProcessing is the way to the harness's
// input changes.
void CFakeHostVST3::SetControllerParameter(std::uint32_t id, double value)
{
    if (IEditController* controller = Controller())
        controller->setParamNormalized(id, value);
}

std::int32_t CFakeHostVST3::GetChannelMode()
{
    // Before Init and after Quit the base class's answer stands in for the harness's.
    return mLoader != nullptr ? mLoader->GetChannelMode() : IFakeHost::GetChannelMode();
}

std::int32_t CFakeHostVST3::GetBypassParameterID()
{
    return mLoader != nullptr ? mLoader->GetBypassParameterID() : IFakeHost::GetBypassParameterID();
}

const std::string& CFakeHostVST3::GetBypassParameterIDString()
{
    return mLoader != nullptr ? mLoader->GetBypassParameterIDString() : IFakeHost::GetBypassParameterIDString();
}

void CFakeHostVST3::onTimer()
{
    if (mLoader != nullptr)
        mLoader->onTimer();
}

void CFakeHostVST3::SetChannelMode(std::int32_t mode)
{
    // Unlike the offline mode, the value is not remembered: a call before Init has no effect, so
    // it belongs after Init.
    if (mLoader != nullptr)
        mLoader->SetChannelMode(mode);
}

} // namespace Corvane::HostBridge
