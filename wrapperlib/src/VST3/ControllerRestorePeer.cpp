/*
 * Answers the restore flow's questions and carries out its steps by forwarding them to the
 * controller, its preset loader, its live parameter set and its message posting. A host state can
 * be applied in two deferred ways: queued with the loader, whose callback then runs
 * ApplyHostState, or posted as a controller message. Lookups that find nothing give an empty
 * string or nullopt rather than an error.
 */
#include "wrapperlib/src/VST3/ControllerRestorePeer.h"

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"
#include "wrapperlib/src/VST3/PresetManager.h"

#include <cstring>
#include <fstream>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kAuWrapperHost = "VST3-AU Wrapper";
constexpr std::uint8_t kAuWrapperHostType = 15;
} // namespace

PresetManager* ControllerRestorePeer::Loader() const
{
    return dynamic_cast<PresetManager*>(mController.mPresetManager.get());
}

bool ControllerRestorePeer::IsOnMessageThread() const
{
    return PluginMessageThread::IsOnMessageThread();
}

HostStateServices ControllerRestorePeer::Services()
{
    return mController.GetHostStateServices();
}

bool ControllerRestorePeer::IsStandaloneHost() const
{
    return mController.IsStandaloneHost();
}

// Name and type code must both match, so a host that shares just one of them with the wrapper is
// not taken for it.
bool ControllerRestorePeer::IsAuWrapperHost() const
{
    return mController.GetHostName() == kAuWrapperHost && mController.DetectHostTypeCode() == kAuWrapperHostType;
}

bool ControllerRestorePeer::IsProcessingActive() const
{
    return mController.IsProcessingActive();
}

// One condition is enough: an engine cache that is on, or a transition kind other than 0. The
// answer is false only with the cache off and kind 0.
bool ControllerRestorePeer::LoaderOwnsEngines() const
{
    return mController.IsEngineCacheOn() || mController.GetEngineTransitionKind() != 0;
}

bool ControllerRestorePeer::HasLoader() const
{
    return Loader() != nullptr;
}

bool ControllerRestorePeer::IsApplyingPrepared() const
{
    return Loader()->GetAsyncLoader().IsApplyingPrepared();
}

bool ControllerRestorePeer::IsLoadUnderWay() const
{
    return Loader()->IsLoadUnderWay();
}

std::size_t ControllerRestorePeer::CancelQueuedLoads()
{
    return Loader()->GetAsyncLoader().CancelQueuedRequests();
}

void ControllerRestorePeer::QueueApplication(JuceCorvaneLib::PresetData shape)
{
    // The callback captures the controller rather than this peer, so the queued work does not
    // depend on the peer still existing. The controller itself must outlive that work.
    BaseController& controller = mController;
    Loader()->GetAsyncLoader().QueueApplication(
        0, std::move(shape), [&controller] { controller.ApplyHostState(); }, true);
}

bool ControllerRestorePeer::ApplyBesideRunningLoad(const std::function<bool()>& apply)
{
    return Loader()->ApplyBesideRunningLoad(apply);
}

bool ControllerRestorePeer::ApplyHoldingApplications(const std::function<bool()>& apply)
{
    return Loader()->ApplyHoldingApplications(apply);
}

void ControllerRestorePeer::PostApplication()
{
    mController.PostControllerMessage(eApplyHostState, 0, 0.0f);
}

void ControllerRestorePeer::PostHostValuesPass()
{
    mController.PostToMessageThread(eApplyHostValues, 0, 0, ParamValue(0.0f));
}

bool ControllerRestorePeer::ApplyStateRecord(const JuceCorvaneLib::PresetData& record)
{
    return mController.ApplyStateRecord(record, true);
}

void ControllerRestorePeer::CancelHardwareLongPress()
{
    mController.GetHardwareCommands().DropPressesOvertakenByRestore();
}

// Empty when the parameter has no id or no data, so a caller cannot tell these cases from a saved
// empty name.
std::string ControllerRestorePeer::SavedMidiControllerName()
{
    const auto id = mController.GetReservedInternalParamIdByName("MidiControllerName");
    if (!id)
        return {};
    const auto [bytes, size] = mController.GetParamDataView(*id);
    if (bytes == nullptr)
        return {};
    const auto* text = static_cast<const char*>(bytes);
    // The data need not end in a zero byte: the length stops at the first zero or at the end of
    // the block. Eight bytes holding "Keys" and four zeros give "Keys"; eight letters without a
    // zero give all eight.
    return std::string(text, strnlen(text, size));
}

void ControllerRestorePeer::SelectMidiControllerByName(const std::string& name)
{
    mController.SelectMidiControllerByName(name);
}

void ControllerRestorePeer::AnnounceValuesOffDefaults()
{
    mController.mValueEntry.AnnounceValuesOffDefaults();
}

void ControllerRestorePeer::NoteHostStateReceived()
{
    mController.mHostStateReceived = true;
}

void ControllerRestorePeer::VisitHostParams(const std::function<void(std::uint32_t, const ParamDescriptor&)>& visit)
{
    // Held until the method returns, so each visit call runs under the read lock. A visitor must
    // not ask for the live set's write lock and should be brief.
    const auto lock = mController.mLiveSet.ReadLock();
    for (const std::uint32_t id : mController.mValueEntry.DeclaredHostParamIds())
        visit(id, mController.GetLiveDescriptor(id));
}

std::optional<float> ControllerRestorePeer::LiveFloatValue(std::uint32_t id)
{
    // The value is copied once, so the type test and the read see the same value even if the
    // parameter changes in between. A missing parameter and a value of another type both end in
    // nullopt.
    if (const BaseParameter* param = FindParam(id, mController.GetLiveSlotData(id)))
        if (const ParamValue current = param->CopyValue(); current.IsFloat())
            return current.GetFloat();
    return std::nullopt;
}

bool ControllerRestorePeer::EditMarksPresetModified(const ParamDescriptor& descriptor) const
{
    return BaseController::EditMarksPresetModified(descriptor);
}

std::optional<std::uint32_t> ControllerRestorePeer::FindHostParamId(const std::string& name) const
{
    // Names are resolved for the instrument in slot 0. An id that belongs to an internal parameter
    // is refused although the name was found, since the host has no such parameter.
    const std::int32_t instrument = mController.mLiveSet.GetSlot(0).mInstrumentId;
    if (const auto id = GetParamIdFromName(instrument, name); id && !InternalParamIds::IsInternalParam(*id))
        return id;
    return std::nullopt;
}

void ControllerRestorePeer::Dump(const std::string& fileName, const std::string& bytes)
{
    // An empty folder turns the dump off. Otherwise the folder and the name are joined as they
    // are, so the folder has to end with its separator: "/tmp/d/" and "a.bin" give "/tmp/d/a.bin".
    // An earlier file of that name is replaced, and a failed write is not reported.
    const std::string folder = mController.GetStateDumpFolder();
    if (folder.empty())
        return;
    std::ofstream out(folder + fileName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace Corvane::WrapperLib
