#pragma once

#include <pluginterfaces/base/funknown.h>

#include <cstdint>

namespace Corvane::WrapperLib
{

/** What the module's instances share, asked by the project's own hosts (its
    desktop tests and benchmarks) through the controller's queryInterface.
    Any thread. The id is the project's own. */
class IProcessStatistics : public Steinberg::FUnknown
{
public:
    /** Plug-in objects alive in the module. */
    virtual std::int32_t PLUGIN_API GetSharedContentUsers() = 0;
    /** Content files read since the module was loaded (each read of each file). */
    virtual std::int32_t PLUGIN_API GetContentReads() = 0;
    /** Times the last plug-in object freed the content the instances shared. */
    virtual std::int32_t PLUGIN_API GetSharedContentReleases() = 0;
    /** OpenGL contexts made to learn the editors' renderer since the module
        was loaded. */
    virtual std::int32_t PLUGIN_API GetRendererProbes() = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IProcessStatistics, 0x2B9E4C71, 0x6D0A4F38, 0x9C15E2A4, 0x7F3B8D60)

} // namespace Corvane::WrapperLib
