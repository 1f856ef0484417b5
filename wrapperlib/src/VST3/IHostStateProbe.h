#pragma once

#include <pluginterfaces/base/funknown.h>

#include <cstdint>

namespace Corvane::WrapperLib
{

/** Hears the host read the instrument's state. */
class IHostStateReadObserver
{
public:
    virtual ~IHostStateReadObserver() = default;
    /** A read wrote its bytes; called on the reading thread once the call
        holds no lock of the instrument's. It may hold that thread on
        purpose (a test's latch between the reads of one save). */
    virtual void PLUGIN_API OnHostStateRead() = 0;
};

/** The host state as the project's own hosts (its bundle tests) watch it,
    asked through the controller's queryInterface. Any thread. The id is the
    project's own. */
class IHostStateProbe : public Steinberg::FUnknown
{
public:
    /** The observer told of every read from now on (null: none); it must
        stay alive until it is taken away again. */
    virtual void PLUGIN_API SetHostStateReadObserver(IHostStateReadObserver* observer) = 0;
    /** How many pieces of work handed to the message thread (applications
        among them) waited for a host's save to end, since the instance
        started. */
    virtual std::int64_t PLUGIN_API GetWorkHeldForSaves() = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IHostStateProbe, 0x61C2E8A4, 0x3B7D4F19, 0x8E0A5C73, 0xD24B96F1)

} // namespace Corvane::WrapperLib
