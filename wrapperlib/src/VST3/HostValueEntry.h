#pragma once

#include <pluginterfaces/base/funknown.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace Corvane::WrapperLib
{

class BaseController;

/** The host's values on their way in: setParamNormalized's checks, the
    queue of values set from the host's other threads, the hold of those a
    load or restore under way holds back, the road of the MIDI helper
    parameters (controllers, RPN and NRPN, playlist and song selection, the
    assignments and their takeover) and of the other host parameters, and
    the announcement of values off the defaults the host lists (after the
    handler, the first activation and the first set-up).

    Threads: QueueHostValue on any thread, never waiting for the message
    thread; everything else on the message thread. It holds the plug-in
    object (a friend) and calls its host conversation, parameter sets,
    MIDI configuration and preset browser; its header does not include the
    object's. Not copyable. */
class HostValueEntry
{
public:
    explicit HostValueEntry(BaseController& controller) : mController(controller) {}
    HostValueEntry(const HostValueEntry&) = delete;
    HostValueEntry& operator=(const HostValueEntry&) = delete;

    /** A host value on the message thread. holdable: a value a load or
        restore under way holds back waits for it. */
    Steinberg::tresult SetParamNormalizedSteps(std::uint32_t id, double value, bool holdable = true);
    /** A host value from a thread that is not the message thread. */
    Steinberg::tresult QueueHostValue(std::uint32_t id, double value);
    /** A load or restore is under way: held host values wait for its end. */
    bool IsLoadHoldingHostValues();

    /** Tells the host to read every value again when one differs from the
        default it lists; on the message thread, else posted there. */
    void AnnounceValuesOffDefaults();
    /** The first activation and the first set-up each announce once. */
    void AnnounceOnFirstActivation();
    void AnnounceOnFirstSetup();

    /** The ids of the parameters the host is told of. */
    std::vector<std::uint32_t> DeclaredHostParamIds();
    /** The host parameters that navigate the presets: "Previous Preset",
        "Next Preset", "Select Preset Timeout" and the program changes. A
        burst of them ends on the last target without loading every preset
        on the way; none of them waits for a load. */
    std::vector<std::uint32_t> PresetNavigationParamIds();

private:
    /** Whether a host-visible value differs from the default the host lists. */
    bool HasValuesOffDefaults();
    Steinberg::tresult HandleMidiHelperValue(std::uint32_t id, double value, std::uint32_t firstHelper);
    Steinberg::tresult HandleHostValue(std::uint32_t id, double value, std::uint32_t firstHelper);
    /** The helper's own value, on the calling thread. */
    void SetMidiHelperValue(std::uint32_t id, double value);

    BaseController& mController;
    /** The place in the state's order of the last RPN or NRPN byte. */
    std::uint64_t mRpnPlace = 0;
    std::atomic<bool> mActivationAnnounced{false};
    std::atomic<bool> mSetupAnnounced{false};
};

} // namespace Corvane::WrapperLib
