#pragma once

// The project's AAX test host: loads an AAX module by absolute path through
// its entry points, takes its description, makes instances from the
// procedures the description handed over and plays them as a host does:
// controller and automation, private data, packets into the data-in port,
// blocks through the process procedure, chunks, the GUI object in a view
// container, timers.

#include "hostbridge/src/vst3/tests/FakeHostTestSupport.h"
#include "hostbridge/tests/AaxRecordingDescription.h"
#include "platform/aax/AAX_ACFEntryPoints.h"
#include "platform/aax/AAX_IAutomationHost.h"
#include "platform/aax/AAX_IEffectGUI.h"
#include "platform/aax/AAX_IEffectParameters.h"
#include "platform/aax/AAX_IPacketSink.h"
#include "platform/aax/AAX_SPlugInChunk.h"
#include "platform/aax/HostBridgeAlgorithmContext.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::HostBridge::Test
{

/** The procedure as the host calls it (the description registers it with this context type). */
using HostBridgeProcessProc = void (*)(HostBridge_AlgorithmContext* const instancesBegin[], const void* instancesEnd);

/** An AAX module loaded with its seven entry points. */
class AaxTestModule
{
public:
    explicit AaxTestModule(const std::string& path);
    ~AaxTestModule();
    AaxTestModule(const AaxTestModule&) = delete;
    AaxTestModule& operator=(const AaxTestModule&) = delete;

    bool IsLoaded() const { return mHandle != nullptr; }
    const std::string& Error() const { return mError; }

    /** ACFStartup, then ACFRegisterPlugin into the collection. */
    AAX_Result Register(AAX_IHostServices& services, RecordingCollection& collection);

    ACFStartupProc mStartup = nullptr;
    ACFShutdownProc mShutdown = nullptr;
    ACFRegisterPluginProc mRegisterPlugin = nullptr;
    ACFRegisterComponentProc mRegisterComponent = nullptr;
    ACFGetClassFactoryProc mGetClassFactory = nullptr;
    ACFCanUnloadNowProc mCanUnloadNow = nullptr;
    ACFGetSDKVersionProc mGetSDKVersion = nullptr;

private:
    void* mHandle = nullptr;
    std::string mError;
    bool mStarted = false;
};

/** The host's automation: records what the plug-in asks and, when told to
    echo, answers each value with UpdateParameterNormalizedValue at once.
    The plug-in asks from its own threads as well as the host's. */
class AaxAutomation : public AAX_IAutomationHost
{
public:
    AAX_Result RequestParameterValue(AAX_CParamID id, double value) override;
    AAX_Result BeginParameterGesture(AAX_CParamID id) override;
    AAX_Result EndParameterGesture(AAX_CParamID id) override;

    /** "value <id> <v>", "begin <id>", "end <id>", oldest first. */
    std::vector<std::string> Calls() const;
    void ClearCalls();

    AAX_IEffectParameters* mParameters = nullptr;
    bool mEcho = true;

private:
    void Record(std::string call);

    mutable std::mutex mCallsMutex;
    std::vector<std::string> mCalls;
};

class AaxController : public FakeController
{
public:
    AAX_IAutomationHost* GetAutomationHost() const override { return mWithAutomation ? mAutomation : nullptr; }

    AAX_IAutomationHost* mAutomation = nullptr;
    bool mWithAutomation = true;
};

/** One instance as the host holds it: its parameters object (owned), the
    controller, its algorithm context with private data blocks and the
    data-in port, and, once opened, its GUI object (owned). */
class AaxTestInstance : public AAX_IPacketSink
{
public:
    /** Takes the parameters object; the component gives the private data fields. */
    AaxTestInstance(AAX_IEffectParameters* parameters, const RecordingComponentDescriptor* component,
                    AAX_IEffectGUI* (*createGUI)() = nullptr);
    /** The effect's own factories and component. */
    explicit AaxTestInstance(const RecordingEffectDescriptor& effect);
    ~AaxTestInstance() override;
    AaxTestInstance(const AaxTestInstance&) = delete;
    AaxTestInstance& operator=(const AaxTestInstance&) = delete;

    /** Initialize with the controller, then ResetFieldData for each private field. */
    AAX_Result Initialize();

    AAX_IEffectParameters& Parameters() { return *mParameters; }
    AaxController& Controller() { return mController; }
    AaxAutomation& Automation() { return mAutomation; }
    AaxBlock& Block() { return mBlock; }
    HostBridge_AlgorithmContext* Context() { return mBlock.Context(); }

    double Value(const std::string& id);
    /** The ids of the instance's parameters, in order. */
    std::vector<std::string> ParameterIds();
    AAX_Result Update(const std::string& id, double value);

    /** The packets of dirty parameters into the data-in port (block thread). */
    void PostPackets();
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, std::uint32_t size) override;

    /** A chunk as the host saves it: size asked, a record of exactly that
        size (at least the header), filled. Empty on failure, the result in `result`. */
    std::vector<char> SaveChunk(AAX_CTypeID id, AAX_Result* result = nullptr);
    AAX_Result LoadChunk(AAX_CTypeID id, const std::vector<char>& record);

    /** Creates and initialises the GUI object when needed, then attaches it to the container. */
    AAX_IEffectGUI* OpenGUI(AAX_IViewContainer* container);
    void CloseGUI();
    AAX_IEffectGUI* GUI() { return mGUI.get(); }

private:
    std::unique_ptr<AAX_IEffectParameters> mParameters;
    const RecordingComponentDescriptor* mComponent;
    AAX_IEffectGUI* (*mCreateGUI)();
    std::unique_ptr<AAX_IEffectGUI> mGUI;
    AaxAutomation mAutomation;
    AaxController mController;
    AaxBlock mBlock;
    /** The private data blocks, 8-byte aligned, by field. */
    std::array<std::vector<std::uint64_t>, eHostBridgeField_Count> mPrivateData;
};

/** One block of the instances through the procedure (their packets first). */
void RunBlock(AAX_CProcessProc process, const std::vector<AaxTestInstance*>& instances);

/** The record's header and data as a chunk. */
inline const AAX_SPlugInChunk* AsChunk(const std::vector<char>& record)
{
    return reinterpret_cast<const AAX_SPlugInChunk*>(record.data());
}

} // namespace Corvane::HostBridge::Test
