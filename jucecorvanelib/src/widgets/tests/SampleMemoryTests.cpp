// The sample memories as the UI builder makes them from the shared
// components of a GUI file: their declaration, the files their data
// parameters name (written with libsndfile into the test's folder), the
// errors shown in the GUI's message popup, the notifications and the
// swappable memory's selection.

#include "jucecorvanelib/src/AudioFile/tests/SampleFiles.h"
#include "jucecorvanelib/src/DeclarativeUI/SharedComponentCreators.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/dialogs/tests/MessagePopupInCode.h"
#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"
#include "jucecorvanelib/src/widgets/SwappableSampleMemory.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::RecordingGenerator;

/** The GUI's popup, recording the kinds it is given and how often it opens. */
struct RecordingPopup : NamedMessagePopup
{
    // Stores the kind before passing it on, so the popup still behaves as the real one while a
    // test can check how it was asked to look.
    void SetKind(int kind) override
    {
        kinds.push_back(kind);
        MessagePopup::SetKind(kind);
    }
    void Show() override
    {
        ++shown;
        MessagePopup::Show();
    }
    // Reads the text back from the message component itself, so a test compares what the popup
    // would display and not what was passed to it.
    std::string Message() const { return GetMessageComponent()->GetText(); }

    std::vector<int> kinds;
    // Counts up over the popup's whole life. A test that checks several loads in a row sets it
    // back to 0 before each one.
    int shown = 0;
};

/** Records "HasSampleInSlot" as "slot:has". */
class SlotSignalRecorder : public DeclarativeUI::Slots
{
public:
    // The slot is registered before the connection is made, because the connector is given both
    // ends only by name. A failed connection throws, since GoogleTest's fatal assertions cannot be
    // used in a constructor. The slot captures this, so a recorder must not be copied or moved.
    explicit SlotSignalRecorder(DeclarativeUI::Signals& source)
    {
        RegisterSlot<void(int, int)>("Record", [this](int slot, int has) {
            // The second number is the signal's flag: "0:1" means slot 0 now holds a sample, "1:0"
            // that slot 1 holds none.
            log.push_back(std::to_string(slot) + ":" + std::to_string(has));
        });
        if (!DeclarativeUI::SignalConnector(&source, this).Connect("HasSampleInSlot", "Record"))
            throw std::runtime_error("cannot record HasSampleInSlot");
    }
    std::vector<std::string> log;
};

/** Appends "<name>:<slot>" to a shared log. */
class LoggingListener : public MultiSampleMemory::Listener
{
public:
    // Keeps references to both vectors, so they have to outlive the listener. Several listeners
    // share the same two, which is what makes their relative order visible.
    LoggingListener(std::vector<const void*>& order, std::vector<std::string>& log, std::string name)
        : mOrder(order), mLog(log), mName(std::move(name))
    {
    }
    void OnSampleChanged(std::int64_t slot) override
    {
        // The listener's own address goes into the order log, so a test can compare the sequence
        // of calls with the order of the addresses. The name and slot go into the text log at the
        // same index.
        mOrder.push_back(this);
        mLog.push_back(mName + ":" + std::to_string(slot));
    }

private:
    std::vector<const void*>& mOrder;
    std::vector<std::string>& mLog;
    std::string mName;
};

/** A WAV file of float frames written in one call; fast for long files. */
void WriteLongWav(const std::string& path, int channels, int rate, long frames)
{
    // Zeroed first, because only the channels, the rate and the format are filled in below before
    // libsndfile reads the struct.
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // A fatal assertion only leaves this helper. The calling test is marked as failed but runs on,
    // without a usable file.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // One block holds 48000 frames of every channel, each sample 1000. It is reused for each
    // write, so memory use does not grow with the length of the file.
    std::vector<short> block(static_cast<std::size_t>(channels) * 48000, 1000);
    for (long done = 0; done < frames;)
    {
        // The last block may be shorter. The 4320000 frames of the 90 second file at 48000 Hz take
        // exactly 90 full blocks.
        const long n = std::min<long>(48000, frames - done);
        // The writef form counts frames, not single samples, which is why the block is channels
        // times 48000 long.
        sf_writef_short(file, block.data(), n);
        done += n;
    }
    sf_close(file);
}

/** Rewrites the rate of a canonical WAV header (fmt chunk first). */
void PatchSampleRate(const std::string& path, std::uint32_t rate)
{
    // Opening for both reading and writing keeps the existing content; opening for writing alone
    // would truncate the file and lose the audio.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // The rate sits at byte 24: 12 bytes of RIFF header, 8 of chunk name and size, 2 of format tag
    // and 2 of channel count come before it. With another chunk ahead of the fmt chunk this would
    // overwrite something else.
    file.seekp(24);
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's byte order.
    // 2000000 is 0x1E8480 and becomes 80 84 1E 00.
    const unsigned char bytes[4] = {static_cast<unsigned char>(rate), static_cast<unsigned char>(rate >> 8),
                                    static_cast<unsigned char>(rate >> 16), static_cast<unsigned char>(rate >> 24)};
    file.write(reinterpret_cast<const char*>(bytes), 4);
}

// Builds memories from XML text and drives them through fake parameters: a test sets a value in
// the generator, tells the memory which id changed, then looks at the slots, the popup and the
// signals. Build has to run before anything that uses the recording builder, since that pointer is
// null until then.
class SampleMemoryTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    // These ids index the generator's parameters and are also what the names PATH1, PATH2,
    // SELECTED and GAIN resolve to in Build, so both places have to agree.
    static constexpr int kPath1 = 1;
    static constexpr int kPath2 = 2;
    static constexpr int kSelected = 3;
    static constexpr int kGain = 4;

    // Only the two path parameters are marked as data. Gain stays an ordinary parameter so that a
    // test can offer it as a sample path and see it refused.
    SampleMemoryTest()
    {
        for (const int id : {kPath1, kPath2})
        {
            generator.params[id].name = "Path" + std::to_string(id);
            generator.params[id].data = true;
        }
        generator.params[kSelected].name = "Selected";
        generator.params[kGain].name = "Gain";
    }

    // The maker is reached through a static Get(), so one set elsewhere in the same process could
    // still be there; it is cleared before each test.
    void SetUp() override
    {
        BuilderTest::SetUp();
        // The builder's own memories, as in a product that sets no maker.
        DeclarativeUI::SharedComponentCreators::Get().sampleMemory = nullptr;
    }

    /** Builds the shared components; the first memory or null. */
    MultiSampleMemory* Build(const std::string& memories, bool withPopup = true)
    {
        // The old popup is a child of the root and goes with the other children, so the plain
        // pointer to it is reset at once.
        root.DeleteAllNamedChildren();
        popup = nullptr;
        // Replaces the previous builder and its context. A memory pointer from an earlier Build
        // must not be used after this, which is why tests that build repeatedly take the new
        // result each time.
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        // Resolves the text of the param attributes to the fixture's ids. An element using a
        // further name needs an entry here.
        recording->names = {{"PATH1", kPath1}, {"PATH2", kPath2}, {"SELECTED", kSelected}, {"GAIN", kGain}};
        const std::string path =
            Write("gui_xml/main.xml", DeclarativeUI::Test::Gui({}, "<sharedcomponents>" + memories + "</sharedcomponents>"));
        // The builder is kept after a failure, so Error() can still report why null was returned.
        if (!recording->BuildUI(path))
            return nullptr;
        if (withPopup)
        {
            // The popup joins the root only after the GUI is built, so errors shown while BuildUI
            // runs do not reach it. Ownership passes to the root through release(), and the
            // fixture keeps a plain pointer for its checks.
            auto made = MakeMessagePopupInCode<RecordingPopup>(root);
            popup = made.get();
            root.AddNamedChild(made.release());
        }
        auto& memoriesBuilt = recording->GetContext().sampleMemories;
        // Null also covers a GUI without any memory and a first memory of another type, so a test
        // that expects a failure should check the error text as well.
        return memoriesBuilt.empty() ? nullptr : dynamic_cast<MultiSampleMemory*>(memoriesBuilt.front().get());
    }
    MultiSampleMemory* BuildMulti(const std::string& attributes = {}, bool withPopup = true)
    {
        // Extra attributes land inside the opening tag, after the title and the index. The memory
        // always gets two slots: slot 0 follows PATH1 and slot 1 follows PATH2.
        return Build(R"(<multi_sample_memory title="mem" memory-index="1" )" + attributes +
                         R"(><multiple_params title="sample-path-1" param="PATH1"/>)"
                         R"(<multiple_params title="sample-path-2" param="PATH2"/></multi_sample_memory>)",
                     withPopup);
    }
    SwappableSampleMemory* BuildSwappable()
    {
        // The swappable memory is also a MultiSampleMemory, so Build can return it and this cast
        // narrows it again. A null from a failed build stays null.
        return dynamic_cast<SwappableSampleMemory*>(
            Build(R"(<swappable_sample_memory title="swap" memory-index="2">)"
                  R"(<multiple_params title="sample-path-1" param="PATH1"/>)"
                  R"(<multiple_params title="sample-path-2" param="PATH2"/>)"
                  R"(<multiple_params title="selected-slot" param="SELECTED"/></swappable_sample_memory>)"));
    }
    std::string Error() const { return recording->GetLastError(); }
    /** The parameter now names the path, and the memory hears of it. */
    void SetPath(MultiSampleMemory& memory, int id, const std::string& path)
    {
        // The text has to be in the parameter first: the memory is only told the id and fetches
        // the path itself.
        generator.params[id].dataText = path;
        memory.UpdateViewFromModel(id);
    }
    // Gives a path in the test's folder without creating anything, so it also serves for files
    // that are meant to be absent.
    std::string File(const std::string& name) { return mFolder / name; }

    RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
    // Not owned: the root deletes the popup. Null after a build without one.
    RecordingPopup* popup = nullptr;
};

TEST_F(SampleMemoryTest, TheDeclarationGivesTheSlotsInOrderOrFailsWithTheElementsMessage)
{
    // Numbering follows declaration order: "2" before "1" leaves only "1".
    MultiSampleMemory* memory =
        Build(R"(<multi_sample_memory title="mem" memory-index="3" max-duration="500">)"
              R"(<multiple_params title="sample-path-2" param="PATH2"/>)"
              R"(<multiple_params title="sample-path-1" param="PATH1"/></multi_sample_memory>)");
    ASSERT_NE(memory, nullptr) << Error();
    EXPECT_EQ(memory->GetSlotCount(), 1u);
    EXPECT_EQ(memory->GetMemoryIndex(), 3);
    EXPECT_EQ(memory->GetMaxDurationMs(), 500u);
    EXPECT_EQ(memory->GetName(), "mem");

    struct Case
    {
        std::string element;
        std::string message;
    };
    // Each element breaks one requirement: no sample path, no selected slot, a selected slot
    // without samples, a path parameter that is not data, and no memory index.
    for (const Case& c : std::vector<Case>{
             {R"(<multi_sample_memory title="mem" memory-index="1"><multiple_params title="x" param="PATH1"/>)"
              R"(</multi_sample_memory>)",
              "MultiSampleMemory : multi_sample_memory must declare at least one sample with a multiple_params "
              "titled sample-path-N."},
             {R"(<swappable_sample_memory title="mem" memory-index="1">)"
              R"(<multiple_params title="sample-path-1" param="PATH1"/></swappable_sample_memory>)",
              "SwappableSampleMemory : swappable_sample_memory must declare one selected slot param titled "
              "selected-slotN."},
             {R"(<swappable_sample_memory title="mem" memory-index="1">)"
              R"(<multiple_params title="selected-slot" param="SELECTED"/></swappable_sample_memory>)",
              "SwappableSampleMemory : swappable_sample_memory must declare at least one sample with a "
              "multiple_params titled sample-path-N."},
             {R"(<multi_sample_memory title="mem" memory-index="1">)"
              R"(<multiple_params title="sample-path-1" param="GAIN"/></multi_sample_memory>)",
              "MultiSampleMemory : sample path parameters should all be data."},
             {R"(<multi_sample_memory title="mem"><multiple_params title="sample-path-1" param="PATH1"/>)"
              R"(</multi_sample_memory>)",
              "memory-index"},
         })
    {
        EXPECT_EQ(Build(c.element), nullptr) << c.element;
        // Searches inside the error rather than comparing it whole, so text around the message
        // does not matter. For the last case only the attribute's name has to appear.
        EXPECT_NE(Error().find(c.message), std::string::npos) << Error();
    }
}

TEST_F(SampleMemoryTest, FilesNamedByTheParameterLoadOrShowTheirErrorAndKeepTheSlot)
{
    MultiSampleMemory* memory = BuildMulti();
    ASSERT_NE(memory, nullptr) << Error();

    const std::string good = File("good.wav");
    // At 44100 Hz one millisecond is 44.1 frames, so 45 frames is the shortest file that passes
    // and the 44 of short.wav just miss it. The count of 45 also identifies this sample in the
    // checks after the failed loads.
    Corvane::Test::WriteConstantWav(good, 44100, 45, {0.5f});
    SetPath(*memory, kPath1, good);
    ASSERT_FALSE(memory->IsSlotEmpty(0));
    EXPECT_EQ(memory->GetSample(0)->channels, 1);
    EXPECT_EQ(memory->GetSample(0)->frames, 45u);
    EXPECT_EQ(memory->GetSample(0)->sampleRate, 44100.0f);
    // A mono file leaves the second channel's buffer empty instead of copying the first into it.
    EXPECT_TRUE(memory->GetSample(0)->channel[1].empty());
    EXPECT_EQ(popup->shown, 0);

    const std::string missingText = ". The file may be missing or is not a valid audio file.";
    const std::string shortFile = File("short.wav");
    Corvane::Test::WriteConstantWav(shortFile, 44100, 44, {0.5f});
    const std::string threeChannels = File("three.wav");
    Corvane::Test::WriteConstantWav(threeChannels, 48000, 480, {0.1f, 0.2f, 0.3f});
    const std::string fastRate = File("fast.wav");
    Corvane::Test::WriteConstantWav(fastRate, 48000, 480, {0.1f});
    // The audio data stays valid and only the header's rate is out of range, so the error can come
    // from nothing but the rate.
    PatchSampleRate(fastRate, 2000000);
    const std::string zeroRate = File("zero.wav");
    Corvane::Test::WriteConstantWav(zeroRate, 48000, 480, {0.1f});
    // A rate of 0 is reported with the same text as a file that cannot be opened, not with the
    // text for an unsupported rate.
    PatchSampleRate(zeroRate, 0);
    const std::string fifo = File("pipe.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A directory with an audio file's name exists on disk, so a check for existence alone would
    // let it through.
    mkdir(File("folder.wav").c_str(), 0700);

    struct Case
    {
        std::string path;
        std::string message; // empty: no popup
    };
    for (const Case& c : std::vector<Case>{
             {shortFile, shortFile + " length is less than 1ms."},
             {File("absent.wav"), "An error occured when trying to load the sample " + File("absent.wav") + missingText},
             {File("folder.wav"),
              "An error occured when trying to load the sample " + File("folder.wav") + missingText},
             // Opening a FIFO would block the GUI thread until a writer came.
             {fifo, "An error occured when trying to load the sample " + fifo + missingText},
             {threeChannels, ""},
             {fastRate, fastRate + " has an unsupported sample rate."},
             {zeroRate, "An error occured when trying to load the sample " + zeroRate + missingText},
         })
    {
        // Cleared for each case, so the checks below see only the popup that this path caused.
        popup->kinds.clear();
        popup->shown = 0;
        SetPath(*memory, kPath1, c.path);
        // The slot takes over the new path even though the load failed. Afterwards its path and
        // its sample can therefore belong to different files.
        EXPECT_EQ(memory->GetSamplePath(0), c.path);
        // Fatal on purpose: the next line dereferences the sample.
        ASSERT_FALSE(memory->IsSlotEmpty(0)) << c.path;
        EXPECT_EQ(memory->GetSample(0)->frames, 45u) << "the previous sample stays: " << c.path;
        if (c.message.empty())
        {
            // The file with three channels is turned down without any message, yet the old sample
            // stays just as it does after a reported error.
            EXPECT_EQ(popup->shown, 0) << c.path;
            continue;
        }
        EXPECT_EQ(popup->kinds, std::vector<int>{IMessagePopup::kError}) << c.path;
        EXPECT_EQ(popup->shown, 1) << c.path;
        EXPECT_EQ(popup->Message(), c.message);
        EXPECT_EQ(popup->GetTitleText(), "Error");
    }

    const std::string accented = File("échantillon.wav");
    // Different values per channel show that the interleaved frames are split correctly: the
    // second channel has to start with -0.25.
    Corvane::Test::WriteConstantWav(accented, 48000, 96, {0.25f, -0.25f});
    SetPath(*memory, kPath2, accented);
    ASSERT_FALSE(memory->IsSlotEmpty(1)) << "UTF-8 paths load";
    EXPECT_EQ(memory->GetSample(1)->channels, 2);
    EXPECT_EQ(memory->GetSample(1)->channel[1].front(), -0.25f);
}

TEST_F(SampleMemoryTest, ASampleNamedBeforeTheGuiWasBuiltIsLoadedOnceItIs)
{
    // A preset loaded before the editor opened names the file already.
    const std::string good = File("before.wav");
    Corvane::Test::WriteConstantWav(good, 44100, 45, {0.5f});
    // Set before the build and never announced with UpdateViewFromModel, so the sample can only
    // get into the slot if building the GUI reads the parameters.
    generator.params[kPath2].dataText = good;
    MultiSampleMemory* memory = BuildMulti();
    ASSERT_NE(memory, nullptr) << Error();
    // The first path parameter was left empty, so its slot shows that building loads only what is
    // named.
    EXPECT_TRUE(memory->IsSlotEmpty(0));
    ASSERT_FALSE(memory->IsSlotEmpty(1)) << "loaded when the GUI was built";
    EXPECT_EQ(memory->GetSample(1)->frames, 45u);
    EXPECT_EQ(memory->GetSamplePath(1), good);
}

TEST_F(SampleMemoryTest, TheDurationLimitCutsLongFilesAndZeroReadsThemWhole)
{
    const std::string longFile = File("long.wav");
    // 90 seconds of stereo, longer than the limit that applies without the attribute: 2880000
    // frames at 48000 Hz are 60 seconds. With a limit of 0 all 4320000 frames are expected.
    WriteLongWav(longFile, 2, 48000, 90L * 48000);
    for (const auto& [attributes, frames] :
         std::vector<std::pair<std::string, std::uint64_t>>{{"", 2880000u}, {R"(max-duration="0")", 4320000u}})
    {
        // Each pass builds a new memory, because the limit is an attribute of the element.
        MultiSampleMemory* memory = BuildMulti(attributes);
        ASSERT_NE(memory, nullptr) << Error();
        SetPath(*memory, kPath1, longFile);
        ASSERT_FALSE(memory->IsSlotEmpty(0)) << attributes;
        EXPECT_EQ(memory->GetSample(0)->frames, frames) << attributes;
        // The buffers have to be as long as the reported frame count, so a cut file leaves no
        // unused tail in either channel.
        EXPECT_EQ(memory->GetSample(0)->channel[0].size(), frames);
        EXPECT_EQ(memory->GetSample(0)->channel[1].size(), frames);
    }
}

TEST_F(SampleMemoryTest, PathChangesTellTheSlotsListenersInAddressOrderAndEmitWhetherTheSlotHoldsASample)
{
    MultiSampleMemory* memory = BuildMulti();
    ASSERT_NE(memory, nullptr) << Error();
    SlotSignalRecorder signals(memory->GetSignals());
    std::vector<const void*> order;
    std::vector<std::string> log;
    // Declared after the two logs and so destroyed before them, which the references held by the
    // listeners require.
    std::vector<std::unique_ptr<LoggingListener>> listeners;
    for (const auto& [name, slot] : std::vector<std::pair<std::string, std::int64_t>>{
             {"a0", 0}, {"all", -1}, {"b0", 0}, {"s1", 1}})
    {
        listeners.push_back(std::make_unique<LoggingListener>(order, log, name));
        // The slot and the memory are stored in the listener as well as given to AddListener; keep
        // the two slots equal. A slot of -1 listens to every slot.
        listeners.back()->listenSlot = slot;
        listeners.back()->memory = memory;
        memory->AddListener(listeners.back().get(), slot);
    }

    // An empty path on an empty slot loads nothing and tells nobody.
    SetPath(*memory, kPath1, "");
    EXPECT_TRUE(log.empty());
    // The signal is sent even though nothing was loaded and no listener was called: it reports the
    // state of the slot, not a change.
    EXPECT_EQ(signals.log, std::vector<std::string>{"0:0"});

    const std::string file = File("one.wav");
    Corvane::Test::WriteConstantWav(file, 48000, 480, {0.5f});
    SetPath(*memory, kPath1, file);
    SetPath(*memory, kPath1, file); // the same path reloads and tells again
    // Two loads of three calls each: a0, all and b0 follow slot 0, while s1 follows slot 1 and
    // hears nothing.
    ASSERT_EQ(log.size(), 6u);
    // Each load is a round of its own, so the first three entries and the last three are checked
    // separately; the six together need not be sorted.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.begin() + 3)) << "address order";
    EXPECT_TRUE(std::is_sorted(order.begin() + 3, order.end()));
    std::vector<std::string> firstRound(log.begin(), log.begin() + 3);
    // Which listener has the lowest address depends on the allocator, so the names are sorted
    // before comparing and only the set of callers is fixed.
    std::sort(firstRound.begin(), firstRound.end());
    EXPECT_EQ(firstRound, (std::vector<std::string>{"a0:0", "all:0", "b0:0"}));
    EXPECT_EQ(signals.log, (std::vector<std::string>{"0:0", "0:1", "0:1"}));

    log.clear();
    SetPath(*memory, kPath1, "");
    EXPECT_TRUE(memory->IsSlotEmpty(0));
    EXPECT_EQ(log.size(), 3u) << "clearing a loaded slot tells its listeners";
    EXPECT_EQ(signals.log.back(), "0:0");

    // A failed load tells nobody, and the signal says what the slot holds.
    log.clear();
    SetPath(*memory, kPath2, File("absent.wav"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(signals.log.back(), "1:0");

    // Index 2 is one past the two slots. An index out of range is refused with false, and its path
    // reads as empty.
    EXPECT_FALSE(memory->LoadSampleInSlot(2, file));
    EXPECT_TRUE(memory->GetSamplePath(2).empty());
    EXPECT_FALSE(memory->ClearSlot(2));
}

TEST_F(SampleMemoryTest, WithoutAMessagePopupAFailedLoadOnlyReturnsFalse)
{
    // The fixture's popup pointer is null here, so this test must not look at it.
    MultiSampleMemory* memory = BuildMulti({}, false);
    ASSERT_NE(memory, nullptr) << Error();
    EXPECT_FALSE(memory->LoadSampleInSlot(0, File("absent.wav")));
    EXPECT_TRUE(memory->IsSlotEmpty(0));
}

TEST_F(SampleMemoryTest, TheSwappableMemoryKeepsOnlyTheSelectedSlotLoaded)
{
    SwappableSampleMemory* memory = BuildSwappable();
    ASSERT_NE(memory, nullptr) << Error();
    SlotSignalRecorder signals(memory->GetSignals());
    std::vector<const void*> order;
    std::vector<std::string> log;
    LoggingListener all(order, log, "all");
    all.memory = memory;
    memory->AddListener(&all, -1);

    const std::string first = File("first.wav");
    Corvane::Test::WriteConstantWav(first, 48000, 480, {0.5f});
    const std::string second = File("second.wav");
    Corvane::Test::WriteConstantWav(second, 48000, 960, {0.5f});
    // Slot 0 is the selected one at the start. The first path loads and tells the listener; the
    // second is only remembered, which gives the signal "1:0" and no call to the listener.
    SetPath(*memory, kPath1, first);
    SetPath(*memory, kPath2, second);
    EXPECT_FALSE(memory->IsSlotEmpty(0));
    EXPECT_TRUE(memory->IsSlotEmpty(1)) << "only the selected slot loads";
    EXPECT_EQ(memory->GetSample(1), nullptr);
    EXPECT_EQ(memory->GetSamplePath(1), second);
    EXPECT_EQ(signals.log, (std::vector<std::string>{"0:1", "1:0"}));
    EXPECT_EQ(log, std::vector<std::string>{"all:0"});

    // The current slot or one past the count changes nothing.
    for (const float value : {0.0f, 2.0f, 7.0f})
    {
        // 0 is the slot already selected, 2 is one past the two slots and 7 lies further out. All
        // three have to leave slot 0 selected and loaded.
        generator.params[kSelected].plainValue = value;
        memory->UpdateViewFromModel(kSelected);
        EXPECT_EQ(memory->GetSelectedSlot(), 0u) << value;
        EXPECT_FALSE(memory->IsSlotEmpty(0)) << value;
    }

    // Truncated, 1.9 selects slot 1. Rounded, it would be 2, which is out of range and would be
    // ignored, so the two rules give different results here.
    generator.params[kSelected].plainValue = 1.9f;
    memory->UpdateViewFromModel(kSelected);
    EXPECT_EQ(memory->GetSelectedSlot(), 1u) << "truncated";
    EXPECT_TRUE(memory->IsSlotEmpty(0));
    ASSERT_FALSE(memory->IsSlotEmpty(1));
    // 960 frames identify second.wav: selecting the slot loaded the path remembered earlier,
    // without another path change.
    EXPECT_EQ(memory->GetSample(1)->frames, 960u);
    EXPECT_EQ(log.back(), "all:1");
    EXPECT_EQ(signals.log.size(), 2u) << "no HasSampleInSlot on selection";

    // Back to a slot whose file has gone: the old slot is unloaded anyway.
    std::remove(first.c_str());
    // The selection moves although the load fails, so both slots end up empty and neither sample
    // stays behind.
    generator.params[kSelected].plainValue = 0.0f;
    memory->UpdateViewFromModel(kSelected);
    EXPECT_EQ(memory->GetSelectedSlot(), 0u);
    EXPECT_TRUE(memory->IsSlotEmpty(0));
    EXPECT_TRUE(memory->IsSlotEmpty(1));
    // The only popup of the whole test, since the counter is never reset here.
    EXPECT_EQ(popup->shown, 1);
    // The file exists, so the refusal comes from the selection alone.
    EXPECT_FALSE(memory->LoadSampleInSlot(1, second)) << "not the selected slot";
    EXPECT_FALSE(memory->ClearSlot(1));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
