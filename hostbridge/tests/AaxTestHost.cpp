/*
 * Plays the host's part for a loaded module. A module object resolves the entry points from a
 * shared library and runs startup before registration. An instance then wires a parameters object
 * to its controller and automation, fills the algorithm context, and hands out chunks and the GUI.
 * Initialize has to come before blocks are run, because it sets the context's private data
 * pointers. RunBlock posts each instance's packets and then calls the process procedure once over
 * all the contexts. Recorded automation calls are guarded by a mutex, since they may arrive from
 * several threads.
 */
#include "hostbridge/tests/AaxTestHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace Corvane::HostBridge::Test
{

AaxTestModule::AaxTestModule(const std::string& path)
{
    // RTLD_NOW makes an unresolved symbol fail here rather than at some later call, and RTLD_LOCAL
    // keeps the module's symbols from satisfying those of libraries loaded afterwards.
    mHandle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr)
    {
        // dlerror clears its message when read, so it is called once and the result kept; it may
        // also be null, hence the fallback text.
        const char* error = ::dlerror();
        mError = error != nullptr ? error : "cannot load " + path;
        return;
    }
    // A name the library does not export leaves its pointer null without making the load fail, so
    // IsLoaded says nothing about the entry points; callers test the ones they need.
    const auto get = [this](const char* name) { return ::dlsym(mHandle, name); };
    mStartup = reinterpret_cast<ACFStartupProc>(get("ACFStartup"));
    mShutdown = reinterpret_cast<ACFShutdownProc>(get("ACFShutdown"));
    mRegisterPlugin = reinterpret_cast<ACFRegisterPluginProc>(get("ACFRegisterPlugin"));
    mRegisterComponent = reinterpret_cast<ACFRegisterComponentProc>(get("ACFRegisterComponent"));
    mGetClassFactory = reinterpret_cast<ACFGetClassFactoryProc>(get("ACFGetClassFactory"));
    mCanUnloadNow = reinterpret_cast<ACFCanUnloadNowProc>(get("ACFCanUnloadNow"));
    mGetSDKVersion = reinterpret_cast<ACFGetSDKVersionProc>(get("ACFGetSDKVersion"));
}

AaxTestModule::~AaxTestModule()
{
    // Shutdown is code inside the library, so it runs before dlclose, and only if startup
    // succeeded.
    if (mStarted && mShutdown != nullptr)
        mShutdown();
    if (mHandle != nullptr)
        ::dlclose(mHandle);
}

AAX_Result AaxTestModule::Register(AAX_IHostServices& services, RecordingCollection& collection)
{
    if (mStartup == nullptr || mRegisterPlugin == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    const AAX_Result started = mStartup(&services);
    if (started != AAX_SUCCESS)
        return started;
    // Set before the plug-in is registered, so a module whose registration fails is still shut
    // down by the destructor.
    mStarted = true;
    return mRegisterPlugin(&collection);
}

void AaxAutomation::Record(std::string call)
{
    const std::lock_guard<std::mutex> lock(mCallsMutex);
    mCalls.push_back(std::move(call));
}

std::vector<std::string> AaxAutomation::Calls() const
{
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // recording.
    const std::lock_guard<std::mutex> lock(mCallsMutex);
    return mCalls;
}

void AaxAutomation::ClearCalls()
{
    const std::lock_guard<std::mutex> lock(mCallsMutex);
    mCalls.clear();
}

AAX_Result AaxAutomation::RequestParameterValue(AAX_CParamID id, double value)
{
    // Record has released its lock by the time the echo below runs, so a request made from within
    // the echo can be recorded without deadlock. to_string writes six decimals: id "4" with 0.25
    // gives "value 4 0.250000".
    Record(std::string("value ") + id + " " + std::to_string(value));
    if (mEcho && mParameters != nullptr)
        return mParameters->UpdateParameterNormalizedValue(id, value, AAX_eUpdateSource_Host);
    return AAX_SUCCESS;
}

AAX_Result AaxAutomation::BeginParameterGesture(AAX_CParamID id)
{
    Record(std::string("begin ") + id);
    return AAX_SUCCESS;
}

AAX_Result AaxAutomation::EndParameterGesture(AAX_CParamID id)
{
    Record(std::string("end ") + id);
    return AAX_SUCCESS;
}

AaxTestInstance::AaxTestInstance(AAX_IEffectParameters* parameters, const RecordingComponentDescriptor* component,
                                 AAX_IEffectGUI* (*createGUI)())
    : mParameters(parameters), mComponent(component), mCreateGUI(createGUI)
{
    // These pointers lead to the instance's own members, which stay in place because copying is
    // deleted.
    mAutomation.mParameters = parameters;
    mController.mAutomation = &mAutomation;
}

// An effect without a parameters factory gives a null parameters object, which Initialize reports
// as AAX_ERROR_NULL_OBJECT.
AaxTestInstance::AaxTestInstance(const RecordingEffectDescriptor& effect)
    : AaxTestInstance(effect.mCreateParameters != nullptr ? effect.mCreateParameters() : nullptr, effect.mComponent,
                      effect.mCreateGUI)
{
}

AaxTestInstance::~AaxTestInstance()
{
    // The GUI was initialised with the parameters object, so it is detached and destroyed while
    // that object is still alive and initialised.
    CloseGUI();
    mGUI.reset();
    if (mParameters != nullptr)
        mParameters->Uninitialize();
}

AAX_Result AaxTestInstance::Initialize()
{
    if (mParameters == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    const AAX_Result result = mParameters->Initialize(&mController);
    if (mComponent == nullptr)
        return result;
    HostBridge_AlgorithmContext& context = *mBlock.Context();
    for (const auto& [field, size] : mComponent->mPrivateData)
    {
        // The field indexes the fixed array below, so one outside it is skipped, as is an empty
        // block.
        if (field < 0 || field >= eHostBridgeField_Count || size <= 0)
            continue;
        auto& block = mPrivateData[static_cast<std::size_t>(field)];
        // The size is rounded up to whole 8-byte words: 12 bytes give (12 + 7) / 8 = 2 words. The
        // non-zero fill exposes a parameters object that counts on memory arriving zeroed.
        block.assign((static_cast<std::size_t>(size) + 7) / 8, 0xA5A5A5A5A5A5A5A5ull);
        mParameters->ResetFieldData(field, block.data(), static_cast<std::uint32_t>(size));
        void* data = block.data();
        if (field == eHostBridgeField_AuxInput)
            context.mAuxInput = static_cast<std::int32_t* const*>(data);
        else if (field == eHostBridgeField_Meter)
            context.mMeter = static_cast<float* const*>(data);
        else if (field == eHostBridgeField_PrivateData)
            context.mPrivateData = data;
    }
    return result;
}

double AaxTestInstance::Value(const std::string& id)
{
    // Lies outside the normalised range, so a failed lookup that writes nothing shows up in the
    // caller's comparison.
    double value = -1.0;
    mParameters->GetParameterNormalizedValue(id.c_str(), &value);
    return value;
}

std::vector<std::string> AaxTestInstance::ParameterIds()
{
    std::int32_t count = 0;
    mParameters->GetNumberOfParameters(&count);
    std::vector<std::string> ids;
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::string id;
        mParameters->GetParameterIDFromIndex(i, &id);
        ids.push_back(id);
    }
    return ids;
}

AAX_Result AaxTestInstance::Update(const std::string& id, double value)
{
    return mParameters->UpdateParameterNormalizedValue(id.c_str(), value, AAX_eUpdateSource_Host);
}

void AaxTestInstance::PostPackets()
{
    mParameters->PostDirtyPackets(this);
}

AAX_Result AaxTestInstance::PostPacket(AAX_CFieldIndex field, const void* data, std::uint32_t size)
{
    // The bypass field is the sole data-in port accepted here, and its packet has to be exactly
    // one 32-bit integer.
    if (field != eHostBridgeField_Bypass || size != sizeof(std::int32_t) || data == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    std::memcpy(&mBlock.mBypass, data, sizeof(std::int32_t));
    return AAX_SUCCESS;
}

std::vector<char> AaxTestInstance::SaveChunk(AAX_CTypeID id, AAX_Result* result)
{
    std::uint32_t size = 0;
    AAX_Result status = mParameters->GetChunkSize(id, &size);
    std::vector<char> record;
    if (status == AAX_SUCCESS)
    {
        // The buffer holds at least a header even when a smaller size is reported, because the
        // header fields are written before the data.
        record.assign(std::max<std::size_t>(size, AAX_cPlugInChunkHeaderSize), 0);
        auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
        chunk->fSize = static_cast<std::int32_t>(size);
        chunk->fChunkID = id;
        status = mParameters->GetChunk(id, chunk);
        // The size left in the header by GetChunk decides the final length, so it may differ from
        // the size first reported.
        if (status == AAX_SUCCESS)
            record.resize(std::max<std::size_t>(static_cast<std::size_t>(chunk->fSize), AAX_cPlugInChunkHeaderSize));
    }
    if (status != AAX_SUCCESS)
        record.clear();
    if (result != nullptr)
        *result = status;
    return record;
}

AAX_Result AaxTestInstance::LoadChunk(AAX_CTypeID id, const std::vector<char>& record)
{
    // A record too short to hold a header is passed on as null instead of being read past its end.
    return mParameters->SetChunk(id, record.size() >= AAX_cPlugInChunkHeaderSize ? AsChunk(record) : nullptr);
}

AAX_IEffectGUI* AaxTestInstance::OpenGUI(AAX_IViewContainer* container)
{
    // CloseGUI only detaches the object, so a later opening reuses it and does not initialise it
    // again.
    if (mGUI == nullptr)
    {
        if (mCreateGUI == nullptr)
            return nullptr;
        mGUI.reset(mCreateGUI());
        if (mGUI == nullptr)
            return nullptr;
        mGUI->Initialize(mParameters.get());
    }
    mGUI->SetViewContainer(container);
    return mGUI.get();
}

void AaxTestInstance::CloseGUI()
{
    if (mGUI != nullptr)
        mGUI->SetViewContainer(nullptr);
}

void RunBlock(AAX_CProcessProc process, const std::vector<AaxTestInstance*>& instances)
{
    std::array<HostBridge_AlgorithmContext*, 16> contexts{};
    std::size_t count = 0;
    for (AaxTestInstance* instance : instances)
    {
        // Instances beyond the sixteenth are left out entirely: they neither post packets nor get
        // processed.
        if (count == contexts.size())
            break;
        instance->PostPackets();
        contexts[count++] = instance->Context();
    }
    const auto procedure = reinterpret_cast<HostBridgeProcessProc>(process);
    // The end pointer is one past the last context, so an empty list calls the procedure with
    // begin equal to end.
    procedure(contexts.data(), contexts.data() + count);
}

} // namespace Corvane::HostBridge::Test
