#pragma once

#include <pluginterfaces/vst/ivstevents.h>

#include <array>
#include <cstddef>

namespace Corvane::WrapperLib
{

/** The input events of host calls without frames, kept for the next block
    that has frames: there they come before the block's own events, at offset
    0, the note-offs first so a release never waits behind a new note (a
    note-off of a note started in the kept events stays after that note-on).
    As an event list it is the kept events followed by the block's.

    Threading: the audio thread only; nothing here allocates or locks. The
    storage is fixed, as the engines' event lists are; events beyond it are
    dropped. Not copyable. */
class HostEventCarryOver : public Steinberg::Vst::IEventList
{
public:
    static constexpr std::size_t kCapacity = 1024;

    HostEventCarryOver() = default;
    HostEventCarryOver(const HostEventCarryOver&) = delete;
    HostEventCarryOver& operator=(const HostEventCarryOver&) = delete;

    /** Keeps every readable event of the host's list (null: none). */
    void Keep(Steinberg::Vst::IEventList* host);
    bool IsEmpty() const { return mReleaseCount == 0 && mOtherCount == 0; }
    /** The block's own events go after the kept ones. */
    void Attach(Steinberg::Vst::IEventList* block) { mBlock = block; }
    /** Forgets the kept events and the block, once the block has run. */
    void Clear();
    /** Forgets the kept events but the releases of notes they did not
        start: the host stopped, so what they start must not play later,
        while a release still ends a note the engines may hold. */
    void DropAllButReleases();

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event&) override { return Steinberg::kResultFalse; }

private:
    static constexpr std::size_t kChannels = 16;
    static constexpr std::size_t kPitches = 128;

    std::array<Steinberg::Vst::Event, kCapacity> mReleases{};
    std::array<Steinberg::Vst::Event, kCapacity> mOthers{};
    std::size_t mReleaseCount = 0;
    std::size_t mOtherCount = 0;
    /** Notes started in the kept events, by channel and pitch. */
    std::array<std::array<bool, kPitches>, kChannels> mStarted{};
    Steinberg::Vst::IEventList* mBlock = nullptr;
};

} // namespace Corvane::WrapperLib
