#pragma once

#include <pluginterfaces/vst/vsttypes.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class AAX_IMIDINode;

namespace Steinberg::Vst
{
class EventList;
class IMidiMapping;
class ParameterChangeTransfer;
class ParameterChanges;
} // namespace Steinberg::Vst

namespace Corvane::HostBridge
{

/** Turns the AAX MIDI packets of a block into what a VST3 plug-in takes:
    notes and poly pressure become events; controllers, channel aftertouch
    and pitch bend become points on the parameters of the plug-in's MIDI
    controller mapping; program changes become points on the channel's
    program-change parameter. Values that reach parameters through
    controllers also go to the GUI parameter queue, so that the editor
    follows them.

    Tables are filled on the GUI thread (the map entries are atomic, since
    the plug-in may announce a new mapping while blocks run); the conversion
    runs on the audio thread, allocates nothing and logs only at debug level.
    Errors on the audio thread are counted and written by the GUI thread
    (TakeChannelEmptyCount, TakeParamNotDefinedCount). */
class CHandleMidi
{
public:
    static constexpr int kChannels = 16;
    /** Controller numbers 0-127, then channel aftertouch and pitch bend. */
    static constexpr int kControllers = 130;
    static constexpr int kAfterTouch = 128;
    static constexpr int kPitchBend = 129;

    /** The queue that hands MIDI-driven values to the edit controller (may be null). */
    explicit CHandleMidi(Steinberg::Vst::ParameterChangeTransfer* guiQueue);
    ~CHandleMidi();

    CHandleMidi(const CHandleMidi&) = delete;
    CHandleMidi& operator=(const CHandleMidi&) = delete;

    /** Reads the plug-in's assignment of every controller of every channel
        (bus 0); the tables exist from the first call on. */
    void ReadMidiMapping(Steinberg::Vst::IMidiMapping& mapping);
    bool HasControllerTables() const { return mTables != nullptr; }
    /** The parameter of a controller number (0-129) on a channel, -1 when unmapped. */
    std::int32_t GetControllerParameter(int channel, int controller) const;

    /** The channel's program-change parameter (-1 for none) and its step count. */
    void SetProgramChangeParameter(int channel, std::int32_t id, std::int32_t stepCount);
    std::int32_t GetProgramChangeParameter(int channel) const;

    /** The conversion of one block's packets (audio thread). Events go to
        `events` when it is set. */
    void PushInputMidiEvents(AAX_IMIDINode* node, Steinberg::Vst::EventList* events,
                             Steinberg::Vst::ParameterChanges& changes);

    /** Controller messages of a channel without tables since the last call. */
    std::uint32_t TakeChannelEmptyCount() { return mChannelEmpty.exchange(0, std::memory_order_relaxed); }
    /** Controller messages of an unmapped controller since the last call. */
    std::uint32_t TakeParamNotDefinedCount() { return mParamNotDefined.exchange(0, std::memory_order_relaxed); }

private:
    using ChannelTable = std::array<std::atomic<std::int32_t>, kControllers>;

    struct ProgramChangeTarget
    {
        std::int32_t id = -1;
        std::int32_t steps = 0;
    };

    /** A point on a mapped controller's parameter and the value for the editor. */
    void AddControllerPoint(std::int32_t id, std::int32_t offset, double value, Steinberg::Vst::ParameterChanges& changes,
                            bool logPoint);

    Steinberg::Vst::ParameterChangeTransfer* mGuiQueue;
    std::unique_ptr<std::array<ChannelTable, kChannels>> mTables;
    std::array<ProgramChangeTarget, kChannels> mPrograms{};
    std::atomic<std::uint32_t> mChannelEmpty{0};
    std::atomic<std::uint32_t> mParamNotDefined{0};
};

} // namespace Corvane::HostBridge
