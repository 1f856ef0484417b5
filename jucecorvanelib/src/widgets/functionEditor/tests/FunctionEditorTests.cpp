// The function editor built from GUI snippets: construction errors, the
// data block it loads and stores, its indices, slots and preset path.
#include "jucecorvanelib/src/widgets/functionEditor/tests/FunctionEditorTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"

#include "testsupport/CapturingLogSink.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using ::testing::HasSubstr;

// Supplies a samples root for the preset path test and nothing else: the lookups and sends report
// failure or zero. The id and extension lists are members because their getters return references.
class RootSamplesManager : public ISamplesManager
{
public:
    bool AddSamplesFolder(const std::string&, std::int32_t&) override { return false; }
    std::int32_t ResolveSamplePath(const AudioSample&, std::string&) override { return 0; }
    bool SetSamplesFolder(std::int32_t, const std::string&) override { return false; }
    std::int32_t ResolveAndSendSample(const AudioSample&, std::uint32_t, bool, std::string&) override { return 0; }
    std::int32_t SetSampleFromPath(const std::string&, std::uint32_t, bool) override { return 0; }
    std::int32_t SendSamplePath(const std::string&, std::uint32_t) override { return 0; }
    std::string GetFactorySamplesFolder() const override { return root; }
    std::string GetSamplesFolder() const override { return root; }
    AudioSample GetAudioSample(std::uint32_t) override { return {}; }
    const std::vector<std::uint32_t>& GetSampleParamIds() const override { return ids; }
    const std::vector<std::string>& GetSampleExtensions() const override { return extensions; }
    std::string root;
    std::vector<std::uint32_t> ids;
    std::vector<std::string> extensions;
};

// The normalised level from 0 to 1, as opposed to screenY, which is in pixels.
float Level(const FunctionPoint& p)
{
    return p.y;
}

TEST_F(FunctionEditorTest, ConstructionErrorsNameTheirCause)
{
    struct Case
    {
        std::string attributes;
        bool stereoRoles;
        bool badGridName;
        std::string message;
    };
    // An empty message marks the case that must build. The stereo flag appears once without its
    // two extra roles, where the first missing one is named in the error, and once with them.
    const Case cases[] = {
        {"feedback-type=\"sine\"", false, false, "[FunctionEditor] Unknown feedback type sine"},
        {"stereo-feedback=\"1\"", false, false, "Mandatory param feedback-phase-additional not found "},
        {"", false, true, "grid value name is not a whole number from 0 to 255: \"two\""},
        {"stereo-feedback=\"1\" feedback-type=\"point\"", true, false, ""},
    };
    for (const auto& c : cases)
    {
        // The parameters outlive a build, so those of the previous case are dropped before the
        // next one declares its own.
        generator.params.clear();
        std::vector<int> roles{Role::kFunctionData, Role::kHorizontalGrid};
        if (c.stereoRoles)
            roles.insert(roles.end(), {Role::kFeedbackPhaseAdditional, Role::kFeedbackNextSegmentIndexAdditional});
        DeclareRoles(roles);
        // This has to come after DeclareRoles, which fills in valid grid names, and before
        // BuildEditor, which reads them.
        if (c.badGridName)
            generator.params[IdOf(Role::kHorizontalGrid)].items = {"1", "two"};
        const bool built = BuildEditor(c.attributes);
        if (c.message.empty())
            EXPECT_TRUE(built) << Error();
        else
        {
            EXPECT_FALSE(built) << c.attributes;
            EXPECT_THAT(Error(), HasSubstr(c.message));
        }
    }
}

// Feeds the editor's own output back to it: a block with a count of zero is replaced by the
// default and stored, and the stored default then has to load like any other function.
TEST_F(FunctionEditorTest, AnEmptyBlockGivesTheDefaultFunctionWrittenBackOnce)
{
    DeclareRoles();
    ASSERT_TRUE(BuildEditor()) << Error();
    editor->UpdateViewFromModel(IdOf(Role::kFunctionData));
    ASSERT_EQ(Count(), 1u);
    // The single default point sits at x = 0.5, which is 20 + 0.5 * 360 = 200 on a 400 px wide
    // editor with 20 px margins.
    EXPECT_NEAR(editor->GetPoints()[0].screenX, 200.0f, 1.0f);
    EXPECT_GE(DataWrites(Role::kFunctionData), 1);
    const int writes = DataWrites(Role::kFunctionData);
    // The fake parameter does not take up the editor's write by itself here, so the test copies it
    // in; otherwise the second load would see the empty block again.
    generator.params[IdOf(Role::kFunctionData)].bytes = LastData(Role::kFunctionData);
    editor->UpdateViewFromModel(IdOf(Role::kFunctionData));
    EXPECT_EQ(DataWrites(Role::kFunctionData), writes); // the stored default loads without a write
    const auto records = FunctionDataBlock::Decode(LastData(Role::kFunctionData).data(),
                                                   LastData(Role::kFunctionData).size(), 32);
    // Decode returns a flat list of three floats to a point, so a size of 3 means one point, and
    // its first float is x.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_NEAR(records[0], 0.5f, 0.01f);
}

TEST_F(FunctionEditorTest, LoadingABlockWritesNothingAndTheNextEditWritesTheWholeBlock)
{
    DeclareRoles();
    ASSERT_TRUE(BuildEditor("edge-continuity=\"0\"")) << Error();
    // Drops whatever the build wrote, so that the counts below belong to the load and the click.
    generator.data.clear();
    Load({0.0f, 0.2f, 0.5f, 1.0f, 0.8f, 0.75f});
    EXPECT_EQ(DataWrites(Role::kFunctionData), 0);
    ASSERT_EQ(Count(), 2u);
    // With edge continuity off, no segment leads from the last point back to the first, so the
    // last one is hidden.
    EXPECT_FALSE(editor->GetPoints()[1].segment->isVisible());
    // A stored 0.5 stands for no tension and the scale spans 2000, so 0.75 gives (0.75 - 0.5) *
    // 2000 = 500.
    EXPECT_FLOAT_EQ(editor->GetPoints()[1].GetTension(), 500.0f);
    // The centre of the surface lies between the loaded end points, so the click adds a third
    // point.
    Click(200.0f, 100.0f);
    ASSERT_EQ(DataWrites(Role::kFunctionData), 1);
    const auto block = LastData(Role::kFunctionData);
    ASSERT_EQ(block.size(), FunctionDataBlock::kBlockSize);
    std::uint32_t count = 0;
    std::memcpy(&count, block.data(), 4);
    EXPECT_EQ(count, 3u);
    float y1 = 0.0f;
    // Byte 8 is the y of the first record: four bytes of count, then four of x. The edit must
    // leave the untouched point's level as it was loaded.
    std::memcpy(&y1, block.data() + 8, 4);
    EXPECT_FLOAT_EQ(y1, 0.2f);
}

TEST_F(FunctionEditorTest, OversizedCountsAndBlocksStayWithinTheLimits)
{
    struct Case
    {
        std::string attributes;
        std::uint32_t count;
        std::size_t points;
    };
    // The number of points is the smallest of the declared count, the editor's limit (32 by
    // default) and 72. The count of 4000000000 would overflow 32 bits if it were multiplied by a
    // record size before being limited.
    const Case cases[] = {{"points-limit=\"72\"", 73, 72}, {"", 73, 32}, {"", 4000000000u, 32},
                          {"points-limit=\"100\"", 100, 72}};
    for (const auto& c : cases)
    {
        DeclareRoles();
        ASSERT_TRUE(BuildEditor(c.attributes)) << Error();
        std::vector<float> records;
        for (std::uint32_t i = 0; i < 72; ++i)
            records.insert(records.end(), {static_cast<float>(i) / 72.0f, 0.5f, 0.5f});
        // Load would derive the count from the records, so the block is put together by hand to
        // let the two disagree.
        generator.params[IdOf(Role::kFunctionData)].bytes = FunctionBlock(c.count, records);
        editor->UpdateViewFromModel(IdOf(Role::kFunctionData));
        EXPECT_EQ(Count(), c.points) << c.attributes << " " << c.count;
    }
    // A larger parameter gets exactly its size, zero after the records.
    DeclareRoles();
    // Set after DeclareRoles, which would overwrite it, and before the build. Load still supplies
    // a block of the usual size; it is the written block that must follow this value.
    generator.params[IdOf(Role::kFunctionData)].dataSize = 1000;
    ASSERT_TRUE(BuildEditor()) << Error();
    Load({0.25f, 0.5f, 0.5f});
    Click(300.0f, 60.0f);
    const auto block = LastData(Role::kFunctionData);
    ASSERT_EQ(block.size(), 1000u);
    // Two records, the loaded point and the clicked one, end at byte 4 + 12 * 2 = 28, and from
    // there on the block must be zero.
    for (std::size_t o = 4 + 12 * 2; o < block.size(); ++o)
        ASSERT_EQ(block[o], 0) << o;
}

TEST_F(FunctionEditorTest, IndicesGridAndResetFollowTheirParameters)
{
    DeclareRoles();
    ASSERT_TRUE(BuildEditor("reset-value=\"0.25\"")) << Error();
    editor->SetSustainIndex(5);
    // The parameter has 32 entries, 0 to 31, so index 5 is written as 5 / 31.
    EXPECT_FLOAT_EQ(LastValue(Role::kSustainPoint), 5.0f / 31.0f);
    // The grid comes from the entry's name and not from its position: 0.5 selects entry 7 of 0 to
    // 14, which is named "8".
    SetValue(Role::kHorizontalGrid, 0.5f);
    EXPECT_EQ(editor->GetGridX(), 8u);
    SetValue(Role::kHorizontalGrid, 1.0f);
    EXPECT_EQ(editor->GetGridX(), 32u);

    editor->Reset(true);
    ASSERT_EQ(Count(), 1u);
    EXPECT_NEAR(editor->GetPoints()[0].screenX, 200.0f, 1.0f);
    // The tolerance is one pixel of the 160 px drawing height, 200 less two margins of 20.
    EXPECT_NEAR(Level(editor->GetPoints()[0]), 0.25f, 1.0f / 160.0f);

    DeclareRoles();
    ASSERT_TRUE(BuildEditor("edge-continuity=\"0\" midi-curve=\"1\"")) << Error();
    editor->Reset(true);
    ASSERT_EQ(Count(), 2u);
    // Without edge continuity a reset needs both end points. As a MIDI curve they run from level 0
    // at the left margin, 20, to level 1 at the right one, 400 - 20 = 380, in place of the single
    // centred point.
    EXPECT_FLOAT_EQ(editor->GetPoints()[0].screenX, 20.0f);
    EXPECT_NEAR(Level(editor->GetPoints()[0]), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(editor->GetPoints()[1].screenX, 380.0f);
    EXPECT_NEAR(Level(editor->GetPoints()[1]), 1.0f, 1e-6f);
    EXPECT_FALSE(editor->TryRegisterSlot("Shift"));
}

TEST_F(FunctionEditorTest, PointsLimitStopsAddsAndDoubling)
{
    DeclareRoles();
    ASSERT_TRUE(BuildEditor()) << Error();
    std::vector<float> records;
    for (int i = 0; i < 32; ++i)
        records.insert(records.end(), {static_cast<float>(i) / 32.0f, 0.5f, 0.5f});
    Load(records);
    // The click is clear of the last loaded point, which lies at 20 + 31 / 32 * 360 = 368.75, so
    // it would ask for a new point; at 32 the editor must ignore it.
    Click(390.0f - 3.0f, 30.0f);
    EXPECT_EQ(Count(), 32u);
    // Doubling 17 points would need 34, so the whole operation is refused and not cut off at 32.
    // Sixteen points give exactly 32 and pass.
    records.resize(17 * 3);
    Load(records);
    editor->DoubleCurve();
    EXPECT_EQ(Count(), 17u);
    records.resize(16 * 3);
    Load(records);
    editor->DoubleCurve();
    EXPECT_EQ(Count(), 32u);
}

TEST_F(FunctionEditorTest, EnvelopeModeNeedsItsParametersAndChangesNothingWithout)
{
    DeclareRoles({Role::kFunctionData});
    ASSERT_TRUE(BuildEditor("point-specific-color=\"ff00ff00\"")) << Error();
    // Taken before the attempts so that the checks at the end show a refused mode leaves colour,
    // mode and pins untouched.
    const juce::Colour before = editor->GetSustainColour();
    try
    {
        editor->SetFunctionMode(1);
        FAIL() << "no exception";
    }
    catch (const std::exception& e)
    {
        EXPECT_THAT(e.what(), HasSubstr("[FunctionEditor] Must declare parameter sustain-point to use the envelope mode"));
    }
    EXPECT_THROW(editor->SetFunctionMode(2), std::exception);
    EXPECT_EQ(editor->GetFunctionMode(), 0);
    EXPECT_EQ(editor->GetSustainColour(), before);
    EXPECT_FALSE(editor->GetPin(0).isVisible());
}

// A direct call throws, but a throw inside a signal would reach the emitter and stop the slots
// after it, so the connection has to catch the refusal and log it.
TEST_F(FunctionEditorTest, ARefusedModeFromAConnectedSignalIsLoggedAndTheEmissionGoesOn)
{
    DeclareRoles({Role::kFunctionData});
    ASSERT_TRUE(BuildEditor()) << Error();
    DeclarativeUI::SmartComponent source("Source");
    boost::signals2::signal<void(int)> mode;
    source.RegisterSignal<void(int)>("Mode", &mode);
    DeclarativeUI::SignalSlotEntry signal;
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(source.GetSignal("Mode", signal));
    ASSERT_TRUE(editor->GetSlot("SetFunctionMode", slot));
    ASSERT_TRUE(DeclarativeUI::SignalConnector::Connect<void(int)>(
        &source, editor, signal, slot, DeclarativeUI::SignalConnector::SlotFunction<void(int)>(slot)));
    Corvane::Test::CapturingLogSink log;
    // An exception that escaped the connection would end the test here.
    mode(1);
    EXPECT_TRUE(log.Contains("[FunctionEditor] Must declare parameter sustain-point to use the envelope mode"));
    EXPECT_EQ(editor->GetFunctionMode(), 0);
    mode(0);
    EXPECT_EQ(editor->GetFunctionMode(), 0);
}

TEST_F(FunctionEditorTest, PresetPathStaysInsideItsRoot)
{
    RootSamplesManager samples;
    samples.root = "/data/samples";
    struct Case
    {
        std::string text;
        bool samplePath;
        bool manager;
        std::string written;
    };
    // An empty written field means refusal. Backslashes become slashes, and ".." is resolved
    // before the check, so "presets/../c.xml" is accepted because it ends inside the root while
    // "../x.xml" is not. The 300 characters do not fit the 256 byte parameter, and a sample path
    // needs a samples manager to supply its root.
    const Case cases[] = {
        {"presets/a.xml", false, false, "/data/root/presets/a.xml"},
        {"presets\\b.xml", false, false, "/data/root/presets/b.xml"},
        {"presets/../c.xml", false, false, "/data/root/c.xml"},
        {"../x.xml", false, false, ""},
        {"/etc/passwd", false, false, ""},
        {std::string(300, 'a'), false, false, ""},
        {"kit/s.wav", true, true, "/data/samples/kit/s.wav"},
        {"kit/s.wav", true, false, ""},
    };
    for (const auto& c : cases)
    {
        DeclareRoles();
        ASSERT_TRUE(BuildEditor(c.samplePath ? "is-sample-path=\"1\"" : "")) << Error();
        // Each build makes a new recording builder, so the context has to be set again for each
        // case. This root ends in a slash and the samples root does not; both must join with
        // exactly one.
        recording->GetContext().resourcesFolder = "/data/root/";
        recording->GetContext().samplesManager = c.manager ? &samples : nullptr;
        generator.data.clear();
        Corvane::Test::CapturingLogSink log;
        const bool done = editor->SetCurrentPresetRelativeToPresetRootFolder(c.text);
        EXPECT_EQ(done, !c.written.empty()) << c.text;
        if (c.written.empty())
        {
            EXPECT_EQ(DataWrites(Role::kCurrentPresetPath), 0);
            EXPECT_TRUE(log.Contains("[FunctionEditor] SetCurrentPresetRelativeToPresetRootFolder: refused path"));
            continue;
        }
        const auto bytes = LastData(Role::kCurrentPresetPath);
        ASSERT_EQ(bytes.size(), 256u);
        // The string is read up to the first zero byte, so the stored path must be terminated
        // within the 256 bytes.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), c.written);
    }
    // The manager is a local of this test and is destroyed before TearDown drops the builder, so
    // the context must not keep pointing to it.
    recording->GetContext().samplesManager = nullptr;
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
