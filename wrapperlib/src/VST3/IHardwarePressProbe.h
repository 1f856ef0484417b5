#pragma once

#include <pluginterfaces/base/funknown.h>

#include <cstdint>

namespace Corvane::WrapperLib
{

/** The hardware presses of an instance as the project's own hosts (its bundle
    tests) watch them, asked through the controller's queryInterface: a
    press, hold or browse step may act later through a timer, and a test
    waits for that work to be done or dropped instead of for a time. Message
    thread. The id is the project's own. */
class IHardwarePressProbe : public Steinberg::FUnknown
{
public:
    /** The presses, holds and browse steps whose timer still runs (the
        validate buttons' press timer, the part button's, the hardware's
        browse load). */
    virtual std::int32_t PLUGIN_API GetWaitingPressCount() = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IHardwarePressProbe, 0x6A1F3C27, 0x94B04D5E, 0xB2C871D9, 0x3E05A64B)

} // namespace Corvane::WrapperLib
