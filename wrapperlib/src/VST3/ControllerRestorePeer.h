/*
 * Implements the restore flow's interface over a reference to the controller and keeps no other
 * state, so each answer reflects the controller at the time of the call. The methods divide into
 * questions about the thread, the host and the loader, and steps that apply, queue or post a
 * restore.
 */
#pragma once

#include "wrapperlib/src/VST3/IRestoreFlowPeer.h"

namespace Corvane::WrapperLib
{

class BaseController;
class PresetManager;

/** The plug-in object as its restore flow sees it. */
class ControllerRestorePeer : public IRestoreFlowPeer
{
public:
    explicit ControllerRestorePeer(BaseController& controller) : mController(controller) {}

    bool IsOnMessageThread() const override;
    HostStateServices Services() override;
    bool IsStandaloneHost() const override;
    bool IsAuWrapperHost() const override;
    bool IsProcessingActive() const override;
    bool LoaderOwnsEngines() const override;
    // Must be true before IsApplyingPrepared, IsLoadUnderWay, CancelQueuedLoads, QueueApplication,
    // ApplyBesideRunningLoad or ApplyHoldingApplications is called: they use the loader without a
    // null test.
    bool HasLoader() const override;
    bool IsApplyingPrepared() const override;
    bool IsLoadUnderWay() const override;
    std::size_t CancelQueuedLoads() override;
    void QueueApplication(JuceCorvaneLib::PresetData shape) override;
    bool ApplyBesideRunningLoad(const std::function<bool()>& apply) override;
    bool ApplyHoldingApplications(const std::function<bool()>& apply) override;
    void PostApplication() override;
    void PostHostValuesPass() override;
    bool ApplyStateRecord(const JuceCorvaneLib::PresetData& record) override;
    void CancelHardwareLongPress() override;
    std::string SavedMidiControllerName() override;
    void SelectMidiControllerByName(const std::string& name) override;
    void AnnounceValuesOffDefaults() override;
    void NoteHostStateReceived() override;
    void VisitHostParams(const std::function<void(std::uint32_t, const ParamDescriptor&)>& visit) override;
    // Without a value when the parameter is missing or not a float, so 0.0 is a real value.
    std::optional<float> LiveFloatValue(std::uint32_t id) override;
    bool EditMarksPresetModified(const ParamDescriptor& descriptor) const override;
    std::optional<std::uint32_t> FindHostParamId(const std::string& name) const override;
    void Dump(const std::string& fileName, const std::string& bytes) override;

private:
    /** The preset manager with its loader; null for another kind or none. */
    PresetManager* Loader() const;

    // Not owned. It must outlive this peer.
    BaseController& mController;
};

} // namespace Corvane::WrapperLib
