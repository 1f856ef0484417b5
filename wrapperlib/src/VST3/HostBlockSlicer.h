#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvane::WrapperLib
{

/** Cuts a host block longer than the engines can render into consecutive
    slices that the controller renders one after the other: each slice's
    channels start at its first frame, its events and parameter points are
    those of its frames with offsets counted from its start (anything before
    the block goes to the first slice, anything after to the last), events
    the plug-in adds go back at host offsets, and the transport moves on.

    Threading: Prepare off the audio thread (the host's processing set-up);
    Slice on the audio thread, which it never makes allocate or lock. The
    slice stays valid until the next Slice. Not copyable: the slice points
    into it. */
class HostBlockSlicer
{
public:
    static constexpr std::size_t kMaxBuses = 8;
    static constexpr std::size_t kMaxChannels = 8;

    HostBlockSlicer();
    HostBlockSlicer(const HostBlockSlicer&) = delete;
    HostBlockSlicer& operator=(const HostBlockSlicer&) = delete;

    /** Room for the changes of that many parameters in one block. */
    void Prepare(std::size_t parameterCount);

    /** Frames [start, start + count) of the host's block. */
    Steinberg::Vst::ProcessData& Slice(Steinberg::Vst::ProcessData& host, std::int32_t start, std::int32_t count);

private:
    /** Whether an offset belongs to the current slice. */
    struct Window
    {
        std::int32_t mStart = 0;
        std::int32_t mEnd = 0;
        bool mFirst = true;
        bool mLast = true;
        bool Holds(std::int32_t offset) const
        {
            return (mFirst || offset >= mStart) && (mLast || offset < mEnd);
        }
    };

    /** The host's input events of the slice. Read in order, each read
        goes on from the last one. */
    class SliceEvents : public Steinberg::Vst::IEventList
    {
    public:
        void Reset(Steinberg::Vst::IEventList* host, const Window& window);

        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::int32 PLUGIN_API getEventCount() override { return mCount; }
        Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
        Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event&) override { return Steinberg::kResultFalse; }

    private:
        Steinberg::Vst::IEventList* mHost = nullptr;
        Window mWindow;
        Steinberg::int32 mCount = 0;
        Steinberg::int32 mCursor = -1;
        Steinberg::int32 mHostCursor = -1;
    };

    /** The host's output event list, at host offsets. */
    class OffsetEvents : public Steinberg::Vst::IEventList
    {
    public:
        void Reset(Steinberg::Vst::IEventList* host, std::int32_t start)
        {
            mHost = host;
            mStart = start;
        }

        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::int32 PLUGIN_API getEventCount() override { return mHost->getEventCount(); }
        Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override
        {
            return mHost->getEvent(index, e);
        }
        Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

    private:
        Steinberg::Vst::IEventList* mHost = nullptr;
        std::int32_t mStart = 0;
    };

    /** One host queue's points in the slice. */
    class SliceQueue : public Steinberg::Vst::IParamValueQueue
    {
    public:
        /** False when the queue has no point in the slice. */
        bool Reset(Steinberg::Vst::IParamValueQueue* host, const Window& window);

        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mHost->getParameterId(); }
        Steinberg::int32 PLUGIN_API getPointCount() override { return mCount; }
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& offset,
                                               Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32, Steinberg::Vst::ParamValue,
                                               Steinberg::int32&) override
        {
            return Steinberg::kResultFalse;
        }

    private:
        Steinberg::Vst::IParamValueQueue* mHost = nullptr;
        Window mWindow;
        Steinberg::int32 mCount = 0;
        Steinberg::int32 mCursor = -1;
        Steinberg::int32 mHostCursor = -1;
    };

    /** The host's queues that have points in the slice. */
    class SliceChanges : public Steinberg::Vst::IParameterChanges
    {
    public:
        void Reserve(std::size_t count);
        void Reset(Steinberg::Vst::IParameterChanges* host, const Window& window);

        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32>(mUsed); }
        Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID&,
                                                                      Steinberg::int32&) override
        {
            return nullptr;
        }

    private:
        std::vector<SliceQueue> mQueues;
        std::size_t mUsed = 0;
    };

    static void SliceBuses(const Steinberg::Vst::AudioBusBuffers* host, Steinberg::int32 count, std::int32_t start,
                           std::array<Steinberg::Vst::AudioBusBuffers, kMaxBuses>& buses,
                           std::array<std::array<Steinberg::Vst::Sample32*, kMaxChannels>, kMaxBuses>& channels);
    void SliceContext(const Steinberg::Vst::ProcessContext& host, std::int32_t start);

    Steinberg::Vst::ProcessData mSlice;
    std::array<Steinberg::Vst::AudioBusBuffers, kMaxBuses> mInputs{};
    std::array<Steinberg::Vst::AudioBusBuffers, kMaxBuses> mOutputs{};
    std::array<std::array<Steinberg::Vst::Sample32*, kMaxChannels>, kMaxBuses> mInputChannels{};
    std::array<std::array<Steinberg::Vst::Sample32*, kMaxChannels>, kMaxBuses> mOutputChannels{};
    Steinberg::Vst::ProcessContext mContext{};
    SliceEvents mInputEvents;
    OffsetEvents mOutputEvents;
    SliceChanges mInputChanges;
};

} // namespace Corvane::WrapperLib
