#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/UndoSystem.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace Corvane::WrapperLib
{

class IUndoRecorderPeer;

/** What enters the undo history, and the history itself. Parameter changes
    pass the descriptor's flags, the change source, the macro echo test and
    the naming rules of some instruments; a preset load becomes one entry
    holding the records before and after it.

    Threads: the message thread, apart from the begin and end of a recorded
    load (the loader's thread too, under the load record's lock) and the
    enabled mark (any thread); the history's own work always runs on the
    message thread (through the peer). It calls the history and its peer
    (the instrument). Not copyable. */
class UndoRecorder
{
public:
    explicit UndoRecorder(IUndoRecorderPeer& peer);
    UndoRecorder(const UndoRecorder&) = delete;
    UndoRecorder& operator=(const UndoRecorder&) = delete;

    /** The history; the recorder's constness is not the history's. */
    UndoSystem& History() const { return *mHistory; }

    /** Switched off with clearHistory, the history is emptied. */
    void SetEnabled(bool enabled, bool clearHistory);
    bool IsEnabled() const { return mEnabled.load(); }
    bool IsRecordable(std::uint32_t source, std::uint32_t id) const;
    /** An edit reported before it is stored: the old value is the current one. */
    void RecordEdit(std::uint32_t source, std::uint32_t id, const ParamValue& oldValue, const ParamValue& newValue);
    /** A change reported after it was applied (the mapping manager): the old
        value is the last one recorded for the parameter, when known. force
        records it whatever IsRecordable says. */
    void RecordParameterChange(std::uint32_t source, std::uint32_t id, const ParamValue& newValue, bool force);

    /** Around a preset load: the load becomes one history entry. Throw
        std::runtime_error without a preset browser controller. */
    void BeginPresetLoad(std::uint32_t part);
    void EndPresetLoad();
    /** The loads ended (any thread): an undo or redo that waited for them
        tries again on the message thread. */
    void ResumeAfterLoads();

private:
    void RecordChange(std::uint32_t source, std::uint32_t id, const ParamValue& currentValue,
                      const ParamValue& newValue, bool force, bool applied);
    /** Names transactions of some instruments; false refuses the change. */
    bool ApplyNamingRules(std::uint32_t source, std::uint32_t id, const ParamValue& value);
    /** Ends the recorded load without an entry, the history as it was. */
    void AbandonLoadRecord();

    IUndoRecorderPeer& mPeer;
    std::unique_ptr<UndoSystem> mHistory;
    std::atomic<bool> mEnabled{true};
    /** Parameters whose next change is the echo of a recorded macro change. */
    std::set<std::uint32_t> mSkipIds;
    /** The last value recorded per parameter saved in presets, by full id
        (slot included). */
    std::map<std::uint32_t, float> mFloatCache;
    std::map<std::uint32_t, std::string> mDataCache;
    /** Guards the recorded load, begun and ended on the loader's thread. */
    std::mutex mLoadRecordMutex;
    bool mLoadRecordInProgress = false;
    std::uint32_t mLoadRecordPart = 0;
    bool mSavedEnabled = true;
    bool mSavedModified = false;
    JuceCorvaneLib::PresetData mLoadRecordBefore;
    std::string mSelectionBefore;
    /** A track's conversion to synthesis forms one named transaction. */
    bool mConversionInProgress = false;
    std::int32_t mConversionVoice = 0;
};

} // namespace Corvane::WrapperLib
