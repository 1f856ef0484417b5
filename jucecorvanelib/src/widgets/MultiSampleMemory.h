#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISampleMemory.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** One loaded sample: 0 channels means none. */
struct SampleData
{
    std::int32_t channels = 0;
    float sampleRate = 44100.0f;
    std::uint64_t frames = 0;
    std::vector<float> channel[2];
};

/** The audio of numbered sample slots held for the GUI, and the sets of
    viewers that follow each slot. GUI thread only. */
class MultiSampleMemory : public DeclarativeUI::ISampleMemory
{
public:
    /** Follows one slot of a memory (or every slot with -1) and leaves it
        when destroyed; the memory forgets its listeners when it goes first. */
    class Listener
    {
    public:
        virtual ~Listener();
        virtual void OnSampleChanged(std::int64_t slot) = 0;
        virtual void OnMemoryDestroyed() {}

        std::int64_t listenSlot = -1;
        MultiSampleMemory* memory = nullptr;
    };

    MultiSampleMemory(std::string title, int memoryIndex, std::size_t slotCount);
    /** Every listener of every slot is told, then forgets the memory. */
    ~MultiSampleMemory() override;
    MultiSampleMemory(const MultiSampleMemory&) = delete;
    MultiSampleMemory& operator=(const MultiSampleMemory&) = delete;

    const std::string& GetName() const override { return mTitle; }
    int GetMemoryIndex() const override { return mMemoryIndex; }
    DeclarativeUI::Signals& GetSignals() override { return mSignals; }

    /** A slot below the count, or -1 for all; other indices do nothing. */
    void AddListener(Listener* listener, std::int64_t slot);
    void RemoveListener(Listener* listener, std::int64_t slot);

    virtual const SampleData* GetSample(std::size_t slot) const;
    virtual bool IsSlotEmpty(std::size_t slot) const;
    virtual bool ClearSlot(std::size_t slot);
    virtual SampleData MakeEmptySample() const { return {}; }

    /** Moves the record into the slot; false outside the slots. */
    bool StoreSample(std::size_t slot, SampleData&& sample);
    /** Tells the slot's listeners (and those of every slot), in address order. */
    void NotifySampleChanged(std::size_t slot);
    std::size_t GetSlotCount() const { return mSamples.size(); }

    /** The "listen-slot" attribute of a viewer node: "all" gives -1, other
        text is an expression over the GUI's constants. Throws when missing. */
    static std::int64_t ReadListenSlot(const XmlNode& node, const DeclarativeUI::SShared& context);

private:
    std::string mTitle;
    int mMemoryIndex;
    std::vector<std::set<Listener*>> mListeners;
    std::vector<SampleData> mSamples;
    DeclarativeUI::Signals mSignals;
};

} // namespace Corvane::JuceCorvaneLib
