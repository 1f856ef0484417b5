#pragma once

#include "hostbridge/src/HostBridge_Environment.h"
#include "hostbridge/src/IFakeHostOwner.h"
#include "platform/aax/AAX_CEffectParameters.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::HostBridge
{

class CFakeHostVST3;
class HostBridge_Parameters;
class IFakeHost;

/** The private data of field 10: the instance the process procedure serves. */
struct HostBridge_PrivateData
{
    HostBridge_Parameters* mParameters;
};

static_assert(sizeof(HostBridge_PrivateData) == 8, "field 10 is declared with 8 bytes");

/** One AAX instance of the instrument. Its construction finds the plug-in
    module, loads it into an in-process host (IFakeHost) and accepts or
    refuses it by its identity; the instance then mirrors the plug-in's
    parameters as AAX parameters (with the master bypass coupled to the
    plug-in's bypass parameter), saves and restores the plug-in's state as a
    chunk beside the standard controls chunk, and leads the process
    procedure and the GUI object to the host. Without an accepted plug-in it
    stays a working AAX instance with only the master bypass.

    Threads: everything on the host's main thread but the process
    procedure's BeginProcess/EndProcess (audio thread). The two meet in the
    in-process host's own queues, in the plug-in's open gestures and the
    values it reported that the host has not echoed yet (mPlugInEdits,
    mPlugInEchoes, set from the plug-in's message thread) and in two atomic
    flags, mRestoringState and mInProcess (a restore waits for the block in
    flight and keeps the next ones out). */
class HostBridge_Parameters : public AAX_CEffectParameters, public IFakeHostOwner
{
public:
    static constexpr const char* kMasterBypassID = "MasterBypassID";
    /** 'TRL3': the plug-in's state. */
    static const AAX_CTypeID kPlugInChunkID;

    /** The factory the description registers (procedure id 0). */
    static AAX_IEffectParameters* Create();

    /** The product's instance (HostBridge_Environment::Default()). */
    HostBridge_Parameters();
    explicit HostBridge_Parameters(const HostBridge_Environment& environment);
    ~HostBridge_Parameters() override;

    //--- AAX_IEffectParameters (HostBridge_ParametersMirroring.cpp)
    AAX_Result Initialize(AAX_IController* controller) override;
    /** The plug-in goes first: its threads then reach neither this
        instance nor the host's controller. */
    AAX_Result Uninitialize() override;
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source) override;
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t size) override;
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, std::uint32_t size) override;
    /** The 50 ms idle: the VST3 host hands the processor's values to its controller. */
    AAX_Result TimerWakeup() override;

    //--- chunks (HostBridge_ParametersChunks.cpp)
    AAX_Result GetNumberOfChunks(std::int32_t* count) override;
    AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkId) override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkId, std::uint32_t* size) override;
    AAX_Result GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) override;
    AAX_Result SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk) override;

    //--- IFakeHostOwner (and the AAX calls of the same names)
    AAX_IController* GetController() override;
    bool HasParameter(AAX_CParamID id) override;
    AAX_Result TouchParameter(AAX_CParamID id) override;
    AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override;
    AAX_Result ReleaseParameter(AAX_CParamID id) override;
    void SetForwardHostChanges(std::uint32_t id, bool forward) override;
    /** The plug-in renamed parameters: AAX names follow; automatable flags cannot. */
    AAX_Result RefreshParameterInfo() override;
    void ReportAssertion(const char* file, int line, const char* condition) override;

    /** The in-process host, null when none was made or it was refused. */
    IFakeHost* GetFakeHost() const { return mFakeHost.get(); }
    bool IsRestoringState() const { return mRestoringState.load(); }
    /** False while the plug-in's own gesture on the parameter is open. */
    bool GetForwardHostChanges(std::uint32_t id) const;
    /** Whether the host's value is the plug-in's own report of the
        parameter coming back (that report and the older ones are then
        forgotten); any other value forgets the parameter's reports. */
    bool TakePlugInEcho(std::uint32_t id, double value);

    /** Process procedure, audio thread: marks a block in flight; false (and
        no mark) while a state is being restored. */
    bool BeginProcess();
    void EndProcess();

protected:
    AAX_Result EffectInit() override;

private:
    void LogBundleInfo(const std::string& fileExtension) const;
    void CreateHost(const HostBridge_Environment& environment, const std::string& fileExtension);
    void CheckIdentity();
    /** Calls visit(index, name, value, automatable) for each parameter the plug-in publishes. */
    template <typename Visit>
    void ForEachPublishedParameter(Visit&& visit);
    /** The index a plug-in parameter id names ("12" → 12), -1 when it names none. */
    static std::int32_t ParseIndex(AAX_CParamID id);

    std::unique_ptr<IFakeHost> mFakeHost;
    /** The same host when it is the VST3 one (its idle duty, its channel layout). */
    CFakeHostVST3* mVst3Host = nullptr;
    std::atomic<bool> mRestoringState{false};
    mutable std::mutex mPlugInEditsMutex;
    /** One entry per gesture the plug-in opened and has not closed. */
    std::vector<std::uint32_t> mPlugInEdits;
    /** The values the plug-in reported per parameter, oldest first, until
        the host echoes them (a few at most). */
    std::unordered_map<std::uint32_t, std::vector<double>> mPlugInEchoes;
    /** Set on the thread that restores a controls chunk: its values are the
        host's, not the plug-in's reports. */
    inline static thread_local bool sRestoringControls = false;
    std::atomic<bool> mInProcess{false};
};

} // namespace Corvane::HostBridge
