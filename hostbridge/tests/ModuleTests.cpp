// The built bridge module as an AAX host meets it: its exports, its
// description, instances over the product bundle beside it (parameters,
// chunks, bypass), the sound of the whole AAX path against the plug-in
// driven directly, and a steady state that neither allocates, locks nor
// logs on the audio thread.

#include "hostbridge/tests/BridgeBundleSupport.h"

#include "hostbridge/src/vst3/tests/BundleDrivers.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
// After gtest: Xlib defines None.
#include "hostbridge/tests/XWindowContainer.h"
#include <elf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace Corvane::HostBridge::Test
{
namespace
{

using Strings = std::vector<std::string>;
using namespace Steinberg;
using namespace Steinberg::Vst;
constexpr const char* kBypass = "MasterBypassID";
// Chunk ids for the save and restore test. The first is also passed to the module's class factory
// call, which must refuse it.
constexpr AAX_CTypeID kTrl3 = 0x54524C33u;
constexpr AAX_CTypeID kElck = 0x656C636Bu;

/** The names a shared object defines in its dynamic symbol table. */
std::set<std::string> DefinedDynamicSymbols(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    // A file that cannot be opened reads as zero bytes and gives an empty set, so the export test
    // fails on its comparison instead of reading past the buffer.
    if (bytes.size() < sizeof(Elf64_Ehdr))
        return names;
    Elf64_Ehdr header;
    // Copied rather than cast, since a position in a char buffer need not be aligned for the ELF
    // structures. The section headers and symbols below are read the same way.
    std::memcpy(&header, bytes.data(), sizeof(header));
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (std::size_t i = 0; i < sections.size(); ++i)
        std::memcpy(&sections[i], bytes.data() + header.e_shoff + i * header.e_shentsize, sizeof(Elf64_Shdr));
    for (const Elf64_Shdr& section : sections)
    {
        if (section.sh_type != SHT_DYNSYM)
            continue;
        // For a dynamic symbol section, sh_link is the index of its string table. A symbol's
        // st_name is then a byte offset into that table, where a null-terminated name begins.
        const Elf64_Shdr& strings = sections[section.sh_link];
        // Testing the end of the entry, not its start, keeps a cut-off last entry from being read.
        // With 24-byte symbols and a size of 72, the offsets are 0, 24 and 48.
        for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= section.sh_size; offset += sizeof(Elf64_Sym))
        {
            Elf64_Sym symbol;
            std::memcpy(&symbol, bytes.data() + section.sh_offset + offset, sizeof(symbol));
            const int binding = ELF64_ST_BIND(symbol.st_info);
            // An undefined section index marks an import, and local symbols cannot be linked
            // against. What is left are the names other modules can resolve.
            if (symbol.st_shndx != SHN_UNDEF && (binding == STB_GLOBAL || binding == STB_WEAK))
                names.insert(bytes.data() + strings.sh_offset + symbol.st_name);
        }
    }
    return names;
}

// The sets are compared whole, so a stray exported symbol fails the test just as a missing entry
// point does.
TEST(BridgeModule, ExportsOnlyItsSevenEntryPoints)
{
    EXPECT_EQ(DefinedDynamicSymbols(HOSTBRIDGE_MODULE),
              (std::set<std::string>{"ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory",
                                     "ACFCanUnloadNow", "ACFStartup", "ACFShutdown", "ACFGetSDKVersion"}));
}

// The collection and effect descriptors record the calls made on them while the module registers.
// Both lists are compared in order, so an added or moved description call has to be reflected
// here.
TEST(BridgeModule, DescribesTheInstrumentThroughItsEntryPoints)
{
    const RegisteredModule& bridge = BridgeModule();
    ASSERT_EQ(bridge.registered, AAX_SUCCESS);
    EXPECT_EQ(bridge.collection->mCalls,
              (Strings{"effect com.corvane.aax.trellion3", "manufacturer Corvane", "package Trellion 3", "version 1"}));
    EXPECT_EQ(bridge.Effect().mCalls, (Strings{"name Trellion 3", "category 2048", "component", "proc 0", "proc 1"}));
    ASSERT_NE(bridge.Process(), nullptr);
    EXPECT_TRUE(bridge.services->Conditions().empty());
    EXPECT_TRUE(ModuleLogContains("GetEffectDescriptions")) << "its log.conf, found beside it, was applied";

    std::uint64_t version = 0;
    EXPECT_EQ(bridge.module->mGetSDKVersion(&version), AAX_SUCCESS);
    EXPECT_EQ(version, 1u);
    // Starts out non-null, so the null check below proves that the refused call clears the
    // caller's pointer.
    void* factory = &version;
    EXPECT_EQ(bridge.module->mGetClassFactory(kTrl3, &factory), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(factory, nullptr);
    EXPECT_EQ(bridge.module->mRegisterComponent(bridge.collection), AAX_SUCCESS);
}

/** An instance of the registered effect, initialised. */
std::unique_ptr<AaxTestInstance> NewInstance()
{
    auto instance = std::make_unique<AaxTestInstance>(BridgeModule().Effect());
    instance->Initialize();
    return instance;
}

// The module may be unloaded before the instance exists and after it is gone, but not between.
// This relies on no other test leaving an instance alive; they hold theirs in local owners that
// end with the test.
TEST(BridgeModule, AnInstanceHostsTheBundleBesideTheModule)
{
    // Log checks begin at this mark, so lines left by earlier instances cannot satisfy them.
    const std::size_t start = ModuleLogLines().size();
    EXPECT_EQ(BridgeModule().module->mCanUnloadNow(), AAX_SUCCESS);
    auto instance = NewInstance();
    EXPECT_EQ(BridgeModule().module->mCanUnloadNow(), 1) << "an instance lives";
    std::int32_t count = 0;
    instance->Parameters().GetNumberOfParameters(&count);
    // The master bypass exists even without a plug-in, so a count of one would not show that the
    // bundle was loaded.
    EXPECT_GT(count, 1) << "the plug-in was accepted";
    EXPECT_TRUE(ModuleLogContains("Config file : " + BridgeModule().folder + "/log.conf", start));
    EXPECT_TRUE(ModuleLogContains("Load Bundle " + BridgeModule().folder +
                                      "/trellion_plugin.vst3/Contents/x86_64-linux/trellion_plugin.so",
                                  start));
    EXPECT_TRUE(ModuleLogContains("## Vendor   : Corvane", start));

    // A second mark, taken just before destruction, so the destructor's lines must come from this
    // instance.
    const std::size_t before = ModuleLogLines().size();
    instance.reset();
    EXPECT_EQ(BridgeModule().module->mCanUnloadNow(), AAX_SUCCESS);
    for (const char* line : {"[~HostBridge_Parameters]  QUIT OK", "[~HostBridge_Parameters]  DELETE  OK",
                             "[~HostBridge_Parameters]  NULL  OK"})
        EXPECT_TRUE(ModuleLogContains(line, before)) << line;
}

// Compares the bridged instance with a second instance of the same plug-in, driven without the
// bridge. Names, start values and the order of ids are taken from the direct one, so the test
// needs no fixed parameter list.
TEST(BridgeModule, MirrorsTheBundlesPublishedParameters)
{
    auto instance = NewInstance();
    AAX_IEffectParameters& parameters = instance->Parameters();
    DirectInstrument direct(Corvane::Test::TestHost::Instance());
    ASSERT_TRUE(direct.IsReady());
    Strings expected = {kBypass};
    for (int32 i = 0; i < direct.Controller().getParameterCount(); ++i)
    {
        ParameterInfo info{};
        ASSERT_EQ(direct.Controller().getParameterInfo(i, info), kResultOk);
        // Read-only parameters and those with the second flag are not published. The id is the
        // controller's index, not a running count: if index 1 were skipped, the ids would go on
        // from "0" to "2".
        if ((info.flags & (ParameterInfo::kIsReadOnly | 0x400)) != 0)
            continue;
        const std::string id = std::to_string(i);
        expected.push_back(id);
        std::string name;
        parameters.GetParameterName(id.c_str(), &name);
        EXPECT_EQ(name, Title(info.title)) << id;
        EXPECT_NEAR(instance->Value(id), direct.Controller().getParamNormalized(info.id), 1e-6) << id;
        std::int32_t steps = 0;
        parameters.GetParameterNumberOfSteps(id.c_str(), &steps);
        EXPECT_EQ(steps, 50);
    }
    EXPECT_EQ(instance->ParameterIds(), expected);
}

// Saves an edited instance, loads the chunk into a fresh one and saves again. Equal bytes show
// that the state survived the round trip.
TEST(BridgeModule, ThePlugInChunkOfOneInstanceRestoresAnother)
{
    auto source = NewInstance();
    ASSERT_EQ(source->Update("4", 0.25), AAX_SUCCESS);
    AAX_Result result = -1;
    const std::vector<char> saved = source->SaveChunk(kTrl3, &result);
    ASSERT_EQ(result, AAX_SUCCESS);
    ASSERT_GT(AsChunk(saved)->fSize, 60);

    auto target = NewInstance();
    const std::vector<char> before = target->SaveChunk(kTrl3);
    // The fresh instance must differ first. Otherwise the equality after loading would hold even
    // if nothing had been restored.
    EXPECT_NE(before, saved);
    EXPECT_EQ(target->LoadChunk(kTrl3, saved), AAX_SUCCESS);
    EXPECT_EQ(target->SaveChunk(kTrl3), saved) << "what was restored saves the same";
    // The parameter value is read after both chunks are loaded, so this second one must leave
    // parameter 4 at 0.25 too.
    EXPECT_EQ(target->LoadChunk(kElck, source->SaveChunk(kElck)), AAX_SUCCESS);
    EXPECT_DOUBLE_EQ(target->Value("4"), 0.25);
}

TEST(BridgeModule, TheMasterBypassOfTheBundleCopiesTheInputs)
{
    auto instance = NewInstance();
    AaxBlock& block = instance->Block();
    for (std::size_t i = 0; i < 64; ++i)
    {
        // Ramps of opposite sign make silence, a repeated sample or swapped channels visible:
        // sample 10 is 0.1 on the left and -0.1 on the right.
        block.mIn[0][i] = 0.01f * static_cast<float>(i);
        block.mIn[1][i] = -0.01f * static_cast<float>(i);
    }
    instance->Update(kBypass, 1.0);
    RunBlock(BridgeModule().Process(), {instance.get()});
    EXPECT_EQ(block.mBypass, 1);
    // Compared exactly, without a tolerance, because bypass is a copy and not a calculation.
    EXPECT_EQ(std::vector<float>(block.mOut[0].begin(), block.mOut[0].begin() + 64),
              std::vector<float>(block.mIn[0].begin(), block.mIn[0].begin() + 64));
    EXPECT_EQ(std::vector<float>(block.mOut[1].begin(), block.mOut[1].begin() + 64),
              std::vector<float>(block.mIn[1].begin(), block.mIn[1].begin() + 64));
}

TEST(BridgeModule, TheBundlesEditorOpensInTheHostsWindowEachTime)
{
    auto instance = NewInstance();
    XWindowContainer container;
    ASSERT_TRUE(container.IsOpen());
    // Taken before the first opening, so the release check at the end covers both closings. The
    // reopening gets its own mark further down.
    const std::size_t start = ModuleLogLines().size();
    AAX_IEffectGUI* gui = instance->OpenGUI(&container);
    ASSERT_NE(gui, nullptr);
    AAX_Point size;
    size.vert = 3.0f;
    size.horz = 4.0f;
    gui->GetViewSize(&size);
    EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
    EXPECT_FALSE(ModuleLogContains("Standard View not created by Controller", start)) << "the bundle opens its editor";
    EXPECT_GT(size.horz, 0.0f);
    EXPECT_GT(size.vert, 0.0f);
    instance->CloseGUI();
    const std::size_t reopened = ModuleLogLines().size();
    instance->OpenGUI(&container);
    AAX_Point again;
    gui->GetViewSize(&again);
    EXPECT_EQ(again.horz, size.horz) << "a new editor of the same size";
    EXPECT_FALSE(ModuleLogContains("Standard View not created by Controller", reopened));
    instance->CloseGUI();
    EXPECT_FALSE(ModuleLogContains("mView not released", start)) << "each closed view ends with the host's release";
}

/** One block of an instance from notes and AAX parameter changes, at the
    transport position of that block. */
void PlayBlock(AaxTestInstance& instance, int index, const std::vector<NoteAt>& notes,
               const std::vector<ChangeAt>& changes)
{
    // Changes go in through the AAX parameters before the block runs, the way a host sends them.
    // They carry an id and a value but no position within the block.
    for (const ChangeAt& change : changes)
        instance.Update(std::to_string(change.id), change.value);
    AaxBlock& block = instance.Block();
    // The block object lives on between calls, so packets left from the previous one would be
    // played again.
    block.mMidi.mPackets.clear();
    // MIDI status bytes for note on and note off on the first channel; the offset places the note
    // inside the block.
    for (const NoteAt& note : notes)
        block.mMidi.Add(note.on ? 0x90 : 0x80, note.pitch, note.velocity, static_cast<std::uint32_t>(note.offset));
    // Block 0 starts at sample 0 and block 3 at three block lengths. The tick fields are derived
    // from the same position, which keeps the transport consistent.
    const std::int64_t position = static_cast<std::int64_t>(index) * kBundleBlock;
    block.mTransport.mSampleLocation = position;
    block.mTransport.mTicks = TicksAt(position);
    block.mTransport.mTicksAtLocation = TicksAt(position);
    RunBlock(BridgeModule().Process(), {&instance});
}

// Sets what stays the same for a whole run: block length, sample rate, tempo and the playing flag.
// PlayBlock sets the rest for each block.
std::unique_ptr<AaxTestInstance> NewPlayingInstance()
{
    auto instance = NewInstance();
    AaxBlock& block = instance->Block();
    block.mLength = kBundleBlock;
    block.mSampleRate = static_cast<AAX_CSampleRate>(kBundleRate);
    block.mTransport.mTempo = kBundleTempo;
    block.mTransport.mPlaying = true;
    return instance;
}

// Plays the same phrase twice, first through the plug-in alone and then through the whole AAX
// path, and compares the samples. PhraseBlock must give the same notes and changes for the same
// block number, or the two runs would not be comparable.
TEST(BridgeModule, SoundsTheSameAsThePlugInDrivenDirectly)
{
    // Two seconds of sound at 48000 samples per second, rounded down to whole blocks.
    constexpr int kBlocks = 2 * 48000 / kBundleBlock;
    std::vector<float> expected[2];
    std::vector<NoteAt> notes;
    std::vector<ChangeAt> changes;
    {
        // Lives in this inner scope, so the direct instrument is gone before the bridged one is
        // made. Its output stays behind in the expected vectors.
        DirectInstrument direct(Corvane::Test::TestHost::Instance());
        ASSERT_TRUE(direct.IsReady());
        for (int block = 0; block < kBlocks; ++block)
        {
            PhraseBlock(block, notes, changes);
            ASSERT_TRUE(direct.Process(notes, changes));
            expected[0].insert(expected[0].end(), direct.Left(), direct.Left() + kBundleBlock);
            expected[1].insert(expected[1].end(), direct.Right(), direct.Right() + kBundleBlock);
        }
    }
    auto instance = NewPlayingInstance();
    float peak = 0.0f;
    std::size_t differing = 0;
    for (int block = 0; block < kBlocks; ++block)
    {
        PhraseBlock(block, notes, changes);
        PlayBlock(*instance, block, notes, changes);
        for (std::size_t c = 0; c < 2; ++c)
            for (int i = 0; i < kBundleBlock; ++i)
            {
                const float sample = instance->Block().mOut[c][static_cast<std::size_t>(i)];
                const float reference = expected[c][static_cast<std::size_t>(block * kBundleBlock + i)];
                peak = std::max(peak, std::fabs(reference));
                // Differences are counted, not reported one by one, so a mismatch gives a single
                // failure with the number of samples affected.
                differing += std::fabs(sample - reference) > 1e-6f ? 1 : 0;
            }
    }
    // Measured on the reference. Without it, two silent runs would pass as equal.
    EXPECT_GT(peak, 0.01f) << "the phrase sounds";
    EXPECT_EQ(differing, 0u);
}

TEST(BridgeModule, TwoThousandBlocksNeitherAllocateLockNorLog)
{
    auto instance = NewPlayingInstance();
    // Four of the published plug-in parameters (after the master bypass).
    std::vector<ParamID> ids;
    // Index 0 is the master bypass, so the plug-in's own parameters start at 1. The text ids
    // become numbers here because ChangeAt holds numbers.
    for (std::int32_t i = 1; i < 5; ++i)
    {
        std::string id;
        ASSERT_EQ(instance->Parameters().GetParameterIDFromIndex(i, &id), AAX_SUCCESS);
        ids.push_back(static_cast<ParamID>(std::stoi(id)));
    }
    std::vector<NoteAt> notes;
    std::vector<ChangeAt> changes;
    // Fills the input for one block. Note 60 starts in block 0 and is never released, so there is
    // sound throughout; note 72 starts and stops within each block.
    const auto load = [&](int block) {
        notes.clear();
        changes.clear();
        if (block == 0)
            notes.push_back(NoteAt{true, 60, 100, 0});
        notes.push_back(NoteAt{true, 72, 90, 8});
        notes.push_back(NoteAt{false, 72, 0, 40});
        // The value steps through eight levels from 0.4 to 0.575. The first parameter in block 3
        // gets 0.4 + 0.2 * 3 / 8 = 0.475. Consecutive blocks differ, so no change is dropped as
        // equal to the last.
        for (std::size_t i = 0; i < ids.size(); ++i)
            changes.push_back(ChangeAt{ids[i], 0.4 + 0.2 * static_cast<double>((block + static_cast<int>(i)) % 8) / 8.0});
    };
    // A warm-up outside the count, so that work done on first use does not show up as an
    // allocation or lock of the steady state.
    for (int block = 0; block < 100; ++block)
    {
        load(block);
        PlayBlock(*instance, block, notes, changes);
    }
    instance->Parameters().TimerWakeup();

    // Taken after the warm-up and the timer call, so their log lines are not held against the
    // counted blocks.
    const std::size_t logLines = ModuleLogLines().size();
    Corvane::Test::CapturingLogSink log;
    long allocations = 0;
    long locks = 0;
    float peak = 0.0f;
    // Built once, ahead of the loop: a vector made in the call below would allocate inside the
    // counted scope.
    std::vector<AaxTestInstance*> instances = {instance.get()};
    for (int block = 100; block < 2100; ++block)
    {
        // Notes and parameter changes come from the host's other threads: outside the count.
        load(block);
        // Repeats the parameter and note steps of PlayBlock, because calling it would put them in
        // the same scope as the processing.
        for (const ChangeAt& change : changes)
            instance->Update(std::to_string(change.id), change.value);
        AaxBlock& aax = instance->Block();
        aax.mMidi.mPackets.clear();
        for (const NoteAt& note : notes)
            aax.mMidi.Add(note.on ? 0x90 : 0x80, note.pitch, note.velocity, static_cast<std::uint32_t>(note.offset));
        {
            // Counts while it is in scope, so its totals are read before the brace closes. Nothing
            // but the processing call belongs in here.
            Corvane::Test::ScopedCountingThread counting;
            RunBlock(BridgeModule().Process(), instances);
            allocations += counting.Allocations();
            locks += counting.Locks();
        }
        // Looks at the first left sample of each block, which is enough to show over 2000 blocks
        // that the held note is heard.
        peak = std::max(peak, std::fabs(aax.mOut[0][0]));
    }
    EXPECT_GT(peak, 0.0f) << "the held note sounds";
    EXPECT_EQ(allocations, 0);
    // Where locks cannot be counted a zero would prove nothing, so the check is made only if
    // counting works.
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(locks, 0);
    }
    // Two places are checked for log output: the module's own lines and the sink installed in this
    // test.
    EXPECT_EQ(ModuleLogLines().size(), logLines);
    EXPECT_EQ(log.Count(), 0);
    EXPECT_TRUE(BridgeModule().services->Conditions().empty());
}

} // namespace
} // namespace Corvane::HostBridge::Test
