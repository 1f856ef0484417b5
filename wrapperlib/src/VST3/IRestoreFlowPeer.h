#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/VST3/HostStateServices.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Corvane::WrapperLib
{

struct ParamDescriptor;

/** What the restore flow needs of the instrument: the host state's views,
    the preset loader's queue, the application of a record, and the live
    values a save puts the host's waiting values over. Called on the thread
    of the host's state call (the message thread, or a host's own while its
    run loop drives the editor) and on the message thread; never on the
    audio thread. */
class IRestoreFlowPeer
{
public:
    virtual ~IRestoreFlowPeer() = default;

    virtual bool IsOnMessageThread() const = 0;
    virtual HostStateServices Services() = 0;
    virtual bool IsStandaloneHost() const = 0;
    /** The wrapper host that hands the component state apart. */
    virtual bool IsAuWrapperHost() const = 0;
    virtual bool IsProcessingActive() const = 0;
    /** With the engine cache on, or a slot's engine being swapped, only the
        loader may touch the engines. */
    virtual bool LoaderOwnsEngines() const = 0;

    //--- The preset loader (none without a preset manager) -----------------
    virtual bool HasLoader() const = 0;
    /** The loader's worker applies a prepared load or state now. */
    virtual bool IsApplyingPrepared() const = 0;
    virtual bool IsLoadUnderWay() const = 0;
    /** Drops the loads waiting for the worker; how many there were. */
    virtual std::size_t CancelQueuedLoads() = 0;
    /** Queues the host state's application behind the loads, the newest
        state replacing those waiting; shape names the instruments to fade. */
    virtual void QueueApplication(JuceCorvaneLib::PresetData shape) = 0;
    /** Runs the application on this thread beside the load under way. */
    virtual bool ApplyBesideRunningLoad(const std::function<bool()>& apply) = 0;
    /** Runs the application on this thread holding the loader's
        applications, false without running it while a worker's holds them;
        this thread serves no work of the worker's meanwhile. */
    virtual bool ApplyHoldingApplications(const std::function<bool()>& apply) = 0;

    //--- The application ---------------------------------------------------
    /** Posts the host state's application to the message thread. */
    virtual void PostApplication() = 0;
    /** Posts a pass over the host values that waited for the restore. */
    virtual void PostHostValuesPass() = 0;
    /** Applies the record as the plug-in state through the preset manager. */
    virtual bool ApplyStateRecord(const JuceCorvaneLib::PresetData& record) = 0;
    /** A held hardware button belongs to the session the restore replaces. */
    virtual void CancelHardwareLongPress() = 0;
    /** The MIDI controller name the applied values hold ("" for none). */
    virtual std::string SavedMidiControllerName() = 0;
    virtual void SelectMidiControllerByName(const std::string& name) = 0;
    /** A host that listed the parameters before reads the values off their
        defaults now. */
    virtual void AnnounceValuesOffDefaults() = 0;
    virtual void NoteHostStateReceived() = 0;

    //--- The live values ---------------------------------------------------
    /** Visits every parameter the host is told of, under the live values'
        read lock (hosts save from their own threads). */
    virtual void VisitHostParams(const std::function<void(std::uint32_t, const ParamDescriptor&)>& visit) = 0;
    /** The live float value of a parameter; none for data or an absent one. */
    virtual std::optional<float> LiveFloatValue(std::uint32_t id) = 0;
    /** Whether an edit of the parameter marks the current preset modified. */
    virtual bool EditMarksPresetModified(const ParamDescriptor& descriptor) const = 0;
    /** The id of part 0's parameter of that name the host sees (none for an
        internal one); takes no lock. */
    virtual std::optional<std::uint32_t> FindHostParamId(const std::string& name) const = 0;

    /** Writes a debug dump of the state under that file name. */
    virtual void Dump(const std::string& fileName, const std::string& bytes) = 0;
};

} // namespace Corvane::WrapperLib
