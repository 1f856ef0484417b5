#pragma once

#include "jucecorvanelib/src/AudioFile/SoundFile.h"
#include "jucecorvanelib/src/DeclarativeUI/ISampleMemory.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class IParameterControllerGenerator;
class SShared;
class SmartComponent;
} // namespace DeclarativeUI
class IMessagePopup;

/** One loaded sample: 0 channels means none. */
struct SampleData
{
    std::int32_t channels = 0;
    float sampleRate = 44100.0f;
    std::uint64_t frames = 0;
    std::vector<float> channel[2];
};

/** The audio of numbered sample slots held for the GUI, and the sets of
    viewers that follow each slot. Each slot's file is named by a data
    parameter ("sample-path-N"); a change of it loads the file or clears the
    slot. GUI thread only; loads are synchronous. */
class MultiSampleMemory : public DeclarativeUI::ISampleMemory, public DeclarativeUI::IViewControlled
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

    /** What the element declares, read by Create. */
    struct Declaration
    {
        std::string title;
        int memoryIndex = 0;
        std::uint64_t maxDurationMs = 60000;
        std::vector<int> paramIds;       // every declared parameter
        std::vector<int> samplePathIds;  // slot 0 first
        std::vector<std::string> titles; // of paramIds
    };

    /** Rates a header may claim; others are refused before any read. */
    static constexpr int kMaxSampleRate = 768000;
    /** The most frames per channel one load reads, whatever the limit says. */
    static constexpr std::uint64_t kMaxFrames = std::uint64_t{1} << 25;

    /** A store of unbound slots (filled through StoreSample). */
    MultiSampleMemory(std::string title, int memoryIndex, std::size_t slotCount);
    /** Bound to the declared parameters; throws CException when a sample
        path parameter is not data. */
    MultiSampleMemory(const Declaration& declaration, DeclarativeUI::IParameterControllerGenerator* generator,
                      DeclarativeUI::SmartComponent* owner);
    /** Every listener of every slot is told, then forgets the memory. */
    ~MultiSampleMemory() override;
    MultiSampleMemory(const MultiSampleMemory&) = delete;
    MultiSampleMemory& operator=(const MultiSampleMemory&) = delete;

    /** "multi_sample_memory": reads "title", the parameters, "memory-index"
        and "max-duration"; throws CException on a missing or bad part. */
    static std::unique_ptr<MultiSampleMemory> Create(XmlNode& node, DeclarativeUI::SShared& context);
    /** The builder's memory maker when no product replaces it. */
    static std::unique_ptr<DeclarativeUI::ISampleMemory> CreateForBuilder(XmlNode& node,
                                                                          DeclarativeUI::SShared& context,
                                                                          bool swappable);

    const std::string& GetName() const override { return mTitle; }
    int GetMemoryIndex() const override { return mMemoryIndex; }
    DeclarativeUI::Signals& GetSignals() override { return mSignals; }

    /** A slot below the count, or -1 for all; other indices do nothing. */
    void AddListener(Listener* listener, std::int64_t slot);
    void RemoveListener(Listener* listener, std::int64_t slot);

    virtual const SampleData* GetSample(std::size_t slot) const;
    virtual bool IsSlotEmpty(std::size_t slot) const;
    /** The last path the slot's parameter gave; empty outside the slots. */
    std::string_view GetSamplePath(std::size_t slot) const;
    /** Loads the file into the slot; a failure keeps the slot's sample and
        shows its text in the GUI's "MessagePopup". */
    virtual bool LoadSampleInSlot(std::size_t slot, const std::string& path);
    virtual bool ClearSlot(std::size_t slot);
    /** Reads a mono or stereo file; `out` changes only on success, and
        `error` is empty when the file merely has another channel count. */
    bool LoadSampleFile(const std::string& path, SampleData& out, std::string& error);
    virtual SampleData MakeEmptySample() const { return {}; }

    void UpdateViewFromModel(int paramId) override;
    /** Loads what each slot's parameter names once the GUI is built. */
    void OnAllGUILoaded() override;

    /** Moves the record into the slot; false outside the slots. */
    bool StoreSample(std::size_t slot, SampleData&& sample);
    /** Tells the slot's listeners (and those of every slot), in address order. */
    void NotifySampleChanged(std::size_t slot);
    std::size_t GetSlotCount() const { return mSamples.size(); }
    std::uint64_t GetMaxDurationMs() const { return mMaxDurationMs; }

    /** The "listen-slot" attribute of a viewer node: "all" gives -1, other
        text is an expression over the GUI's constants. Throws when missing. */
    static std::int64_t ReadListenSlot(const XmlNode& node, const DeclarativeUI::SShared& context);

protected:
    /** Title, parameters, "memory-index", "max-duration" and the numbered
        sample paths; throws the element's messages. */
    static Declaration ReadDeclaration(XmlNode& node, DeclarativeUI::SShared& context, const std::string& owner,
                                       const std::string& tag);
    void EmitHasSample(std::size_t slot);
    /** The slot of a sample path parameter, or the count. */
    std::size_t SlotOfParam(int paramId) const;

private:
    void ShowError(const std::string& text);

    std::string mTitle;
    int mMemoryIndex;
    std::uint64_t mMaxDurationMs = 60000;
    std::uint64_t mMinimumLengthMs = 1;
    std::vector<std::set<Listener*>> mListeners;
    std::vector<SampleData> mSamples;
    std::vector<std::string> mPaths;
    std::vector<int> mSamplePathParams;
    SoundFile mReader;
    DeclarativeUI::SmartComponent* mOwner = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    boost::signals2::signal<void(int, int)> mHasSampleInSlot;
    DeclarativeUI::Signals mSignals;
};

} // namespace Corvane::JuceCorvaneLib
