#pragma once

#include <pluginterfaces/base/funknown.h>

#include <cstdint>

namespace Corvane::WrapperLib
{

/** The instance's file writes as the project's own hosts (its bundle tests)
    make them fail, asked through the controller's queryInterface: what the
    user is told of a full disk, shown without filling one. Any thread. The
    id is the project's own. */
class IFileWriteProbe : public Steinberg::FUnknown
{
public:
    /** Every whole-file write of the module (presets, tags, playlists)
        fails from now on with that error number, as a full disk fails it
        (ENOSPC); 0 writes again. */
    virtual void PLUGIN_API SetFileWriteFault(std::int32_t error) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IFileWriteProbe, 0x6F1D2B93, 0x4A7E4C21, 0xB38C5E06, 0x92D4A17B)

} // namespace Corvane::WrapperLib
