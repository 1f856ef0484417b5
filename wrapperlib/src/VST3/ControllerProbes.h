#pragma once

#include "wrapperlib/src/VST3/IEditorStatistics.h"
#include "wrapperlib/src/VST3/IEngineValueProbe.h"
#include "wrapperlib/src/VST3/IFileWriteProbe.h"
#include "wrapperlib/src/VST3/IHardwarePressProbe.h"
#include "wrapperlib/src/VST3/IHostStateProbe.h"
#include "wrapperlib/src/VST3/IPresetLoadProbe.h"
#include "wrapperlib/src/VST3/IProcessStatistics.h"

#include <cstdint>

namespace Corvane::WrapperLib
{

class BaseController;

/** What the project's own hosts (its desktop tests and benchmarks) ask an
    instance through its queryInterface: what the editor drew and shows,
    the preset loader's steps, the host's reads of the state, the value
    the engine plays for a parameter, a fault for the file writes, what the
    module's instances share, and the hardware presses still to act.
    Owns the engine value watch only; everything else is read from the
    plug-in object, which answers the interfaces' ids with this object and
    whose reference count it shares. Message thread, apart from the
    counters of the process statistics. */
class ControllerProbes : public IEditorStatistics,
                         public IRepaintStatistics,
                         public IEditorTexts,
                         public IPresetLoadProbe,
                         public IHostStateProbe,
                         public IEngineValueProbe,
                         public IFileWriteProbe,
                         public IProcessStatistics,
                         public IHardwarePressProbe
{
public:
    explicit ControllerProbes(BaseController& controller) : mController(controller) {}
    ControllerProbes(const ControllerProbes&) = delete;
    ControllerProbes& operator=(const ControllerProbes&) = delete;

    /** kResultOk with the interface (and a reference on the plug-in object)
        for one of the probes' ids; kNoInterface otherwise. */
    Steinberg::tresult Answer(const Steinberg::TUID iid, void** obj);

    //--- FUnknown: the plug-in object's
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    //--- IEditorStatistics, IRepaintStatistics, IEditorTexts
    std::int64_t PLUGIN_API GetFramesDrawn() override;
    Rendering PLUGIN_API GetRendering() override;
    void PLUGIN_API GetRenderer(char* text, std::int32_t size) override;
    std::int64_t PLUGIN_API GetCacheBytes() override;
    std::int64_t PLUGIN_API GetFirstFrameTime() override;
    std::int64_t PLUGIN_API GetRepaintedPixels() override;
    void PLUGIN_API GetShownText(const char* componentName, char* text, std::int32_t size) override;
    //--- IPresetLoadProbe
    std::int64_t PLUGIN_API GetPresetLoadStepCount(IPresetLoadObserver::Step step) override;
    Steinberg::TBool PLUGIN_API IsPresetLoaderIdle() override;
    void PLUGIN_API SetPresetLoadObserver(IPresetLoadObserver* observer) override;
    //--- IHostStateProbe
    void PLUGIN_API SetHostStateReadObserver(IHostStateReadObserver* observer) override;
    std::int64_t PLUGIN_API GetWorkHeldForSaves() override;
    //--- IEngineValueProbe
    Steinberg::tresult PLUGIN_API WatchEngineValue(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API GetEngineValue(Steinberg::Vst::ParamID id,
                                                 Steinberg::Vst::ParamValue* value) override;
    //--- IFileWriteProbe
    void PLUGIN_API SetFileWriteFault(std::int32_t error) override;
    //--- IProcessStatistics
    std::int32_t PLUGIN_API GetSharedContentUsers() override;
    std::int32_t PLUGIN_API GetContentReads() override;
    std::int32_t PLUGIN_API GetSharedContentReleases() override;
    std::int32_t PLUGIN_API GetRendererProbes() override;
    //--- IHardwarePressProbe
    std::int32_t PLUGIN_API GetWaitingPressCount() override;

private:
    BaseController& mController;
    /** The parameter the engine value probe watches: its host id, its
        engine's value count and the reads counted before. */
    struct EngineWatch
    {
        Steinberg::Vst::ParamID mId = Steinberg::Vst::kNoParamId;
        std::int32_t mValueCount = 0;
        std::uint64_t mReadsBefore = 0;
    } mEngineWatch;
};

} // namespace Corvane::WrapperLib
