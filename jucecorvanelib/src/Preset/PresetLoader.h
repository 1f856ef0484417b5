#pragma once

#include "jucecorvanelib/src/Preset/PresetLoadRequest.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class IPresetParamWrapper;
class PresetData;
enum class ParamSelection : std::uint8_t;

/** What InitPresetToLoad found. */
enum PresetLoadResult : std::int32_t
{
    /** Ready to be applied (or a part was cleared). */
    kPresetReady = 0,
    /** The file of a whole-preset request does not exist. */
    kPresetFileMissing = 1,
    /** The file is unreadable or the preset was refused. */
    kPresetRefused = 2
};

/** Turns one load request into a prepared preset record, checks that this
    instrument may load it, and hands it to its preset manager. This class
    loads synchronously; the plug-in's manager owns a subclass that serves
    requests on a worker thread.

    mRequest and mForbiddenInstruments are written by one
    loading thread at a time; mLoadPending is read by the manager on the
    message thread. */
class PresetLoader
{
public:
    /** The manager owns the loader and outlives it. */
    explicit PresetLoader(IPresetManager* presetManager);
    virtual ~PresetLoader();

    PresetLoader(const PresetLoader&) = delete;
    PresetLoader& operator=(const PresetLoader&) = delete;

    /** Prepares and applies one request on the calling thread, then tells
        its done how it ended. */
    virtual void Load(const PresetLoadRequest& request);
    /** Applies a prepared preset through the manager: 0 on success, else 1. */
    virtual std::int32_t LoadStep(PresetData& preset, const PresetLoadRequest& request);
    virtual void Stop() {}
    /** Whether a request is being applied. */
    virtual bool IsLoading() const { return false; }

    /** Reads the request's file into `preset` and checks it. */
    PresetLoadResult InitPresetToLoad(const PresetLoadRequest& request, PresetData& preset, bool recordUndo);
    /** Hands the preset to the manager; the manager's result, or false for a
        preset without a name or a bank. */
    bool ApplyPresetToLoad(const PresetLoadRequest& request, PresetData& preset);

    /** Tells the manager's listeners how a whole-preset request ended:
        the preparation's result, or refused when the manager did not apply
        a prepared preset. */
    void ReportResult(const PresetLoadRequest& request, PresetLoadResult prepared, bool applied);

    /** The preset's type or one of its parts' is refused. */
    bool HasForbiddenInstrument(const PresetData& preset) const;
    /** The preset's instrument names joined by ", "; "No instrument" without any. */
    static std::string GetInstrumentNames(const PresetData& preset);

    /** Writes the preset's selected parameters through the wrapper, timed
        under "timing". */
    static bool LoadPreset(const PresetData& preset, std::int32_t slot, IPresetParamWrapper& wrapper,
                           ParamSelection selection, std::int32_t async);

    bool IsLoadPending() const { return mLoadPending.load(); }
    /** Clears the pending flag (after a conversion). */
    void ClearLoadPending() { mLoadPending.exchange(false); }
    /** The host state is restored: no pending load, the default request. */
    void ResetRequest();
    const PresetLoadRequest& GetRequest() const { return mRequest; }
    void AddForbiddenInstrument(std::uint32_t instrumentType) { mForbiddenInstruments.insert(instrumentType); }

protected:
    /** What the asker of a synchronous request relies on once its preset
        was handed to the manager: the modified mark when asked for, and the
        browser's notice of the load. Message thread. */
    void FinishSynchronousLoad(const PresetLoadRequest& request);

    PresetLoadRequest mRequest;
    IPresetManager* mPresetManager;
    std::atomic<bool> mLoadPending{false};
    std::set<std::uint32_t> mForbiddenInstruments;
};

} // namespace Corvane::JuceCorvaneLib
