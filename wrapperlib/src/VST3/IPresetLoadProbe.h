#pragma once

#include "wrapperlib/src/VST3/IPresetLoadObserver.h"

#include <pluginterfaces/base/funknown.h>

#include <cstdint>

namespace Corvane::WrapperLib
{

/** The instance's preset loader as the project's own hosts (its bundle tests)
    watch it, asked through the controller's queryInterface. Any thread. The
    id is the project's own. */
class IPresetLoadProbe : public Steinberg::FUnknown
{
public:
    /** How often the loader made the step since the instance started. */
    virtual std::int64_t PLUGIN_API GetPresetLoadStepCount(IPresetLoadObserver::Step step) = 0;
    /** No preset load or host state is queued, served, applied or being
        finished. */
    virtual Steinberg::TBool PLUGIN_API IsPresetLoaderIdle() = 0;
    /** The observer told of every step from now on (null: none); it must
        stay alive until it is taken away again. */
    virtual void PLUGIN_API SetPresetLoadObserver(IPresetLoadObserver* observer) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IPresetLoadProbe, 0x2E6B9D41, 0x7C3A4F08, 0x9D15A2E7, 0x4B80C63F)

} // namespace Corvane::WrapperLib
