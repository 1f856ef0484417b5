// The mini preset manager built from GUI files: what is saved under which
// conditions and how each kind of value is written, the declaration errors,
// loads by key with their codes shown in the message popup, the load
// parameter, reloads, paths it refuses, and a load as one undoable change.

#include "jucecorvanelib/src/actions/MiniPresetManager.h"
#include "jucecorvanelib/src/actions/tests/PresetActionTestSupport.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"

#include "basictools/mapping/PotardMappingFactory.h"
#include "basictools/resources/Resources.h"
#include "basictools/version/Version.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

namespace fs = std::filesystem;

// Keys and values go into the text as they are, without XML escaping, so they must not hold
// quotes, ampersands or angle brackets. The pairs keep their order and may repeat, which a map
// would not allow; several cases rely on one param being read before another.
std::string MiniFile(const std::vector<std::pair<std::string, std::string>>& params)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><instrument_version value=\"1\"/>";
    for (const auto& [key, value] : params)
        text += "<param key=\"" + key + "\" value=\"" + value + "\"/>";
    return text + "</rootnode>";
}

/** "Level" and "Cut" map 0-1 to 0-10; "Cut" is saved only while "Switch"
    shows A or B; "Wave" is discrete, "Blob" 4 bytes of data, "Sample" a
    sample path, "LoadPath" the load parameter, "Loading" the loading flag. */
class MiniPresets : public PresetActionTest
{
protected:
    static constexpr int kSwitch = 2000;
    static constexpr int kLevel = 2001;
    static constexpr int kCut = 2002;
    static constexpr int kWave = 2003;
    static constexpr int kBlob = 2004;
    static constexpr int kSample = 2005;
    static constexpr int kLoad = 2006;
    static constexpr int kLoading = 2007;
    static constexpr int kContinuous = 2008;

    static constexpr const char* kParams =
        "<param key=\"level\" name=\"Level\"/><condition param=\"Switch\" value=\"A\" value2=\"B\">"
        "<param key=\"cut\" name=\"Cut\"/></condition><param key=\"wave\" name=\"Wave\"/>"
        "<param key=\"blob\" name=\"Blob\"/><param key=\"sample\" name=\"Sample\"/>";

    void SetUp() override
    {
        PresetActionTest::SetUp();
        // Level, Cut and Cont share this mapping, so a plain value in a file is ten times the
        // normalised one: 7.5 in the file is 0.75 in the parameter, and the default of 0.5 is
        // saved as 5.
        WrapperLib::ParamValueMapping mapping(MappingTools::CreatePotardMappingFromString("linear"));
        mapping.SetRange(0.0f, 10.0f);
        Add("Switch", kSwitch).items = {"A", "B", "C"};
        for (int id : {kLevel, kCut, kContinuous})
        {
            // Cont has no items, which makes it the continuous parameter that a condition must
            // refuse. The default of 0.5 lets a reset be told apart from the other values the
            // tests put in.
            FakeParam& param = Add(id == kLevel ? "Level" : id == kCut ? "Cut" : "Cont", id);
            param.defaultValue = 0.5f;
            param.resetable = true;
            generator.mappings[id] = mapping;
        }
        Add("Wave", kWave).items = {"Saw", "Square", "Tri"};
        generator.params[kWave].resetable = true;
        FakeParam& blob = Add("Blob", kBlob);
        blob.data = true;
        // The blob has a fixed size of four bytes. A test may hold fewer in it to see how a short
        // value is saved and then filled up by a load.
        blob.dataSize = 4;
        blob.bytes = {1, 2, 3, 4};
        FakeParam& sample = Add("Sample", kSample);
        sample.data = true;
        sample.filePath = true;
        FakeParam& load = Add("LoadPath", kLoad);
        load.data = true;
        Add("Loading", kLoading);
        samples.root = mFolder / "samples/";
    }

    bool BuildMpm(const std::string& attributes = {}, const std::string& params = kParams)
    {
        const bool built = BuildWithSamples(
            "<mini_preset_manager title=\"MPM\" load=\"LoadPath\" preset-loading=\"Loading\" " + attributes + ">" +
                params + "</mini_preset_manager>",
            JuceCorvaneLib::Test::PopupElement("message-popup", "MessagePopup", JuceCorvaneLib::Test::PopupParts("MessagePopup")));
        // Building may write parameters and log lines of its own. Both records are emptied here,
        // so that what a test finds afterwards comes from its own calls.
        ClearWrites();
        log.Clear();
        return built;
    }
    MiniPresetManager& Mpm() { return Action<MiniPresetManager>("MPM"); }
    MessagePopup& Popup() { return dynamic_cast<MessagePopup&>(Component("MessagePopup")); }
    // An empty string means that no popup is visible. The popup stays up after a failure until
    // something hides it, so a test that expects a second message, or none, hides it first;
    // otherwise it would read the earlier text again.
    std::string Shown() { return Popup().isVisible() ? Popup().GetMessageComponent()->GetText() : ""; }
    void Load(const std::string& path) { CallSlot<void(const std::string&)>(Mpm(), "LoadPreset", path); }
    void Save(const std::string& path) { CallSlot<void(const std::string&)>(Mpm(), "SavePreset", path); }
    std::string File(const std::string& name) const { return mFolder / ("mini/" + name); }
    std::string WriteMini(const std::string& name, const std::string& text) { return Write("mini/" + name, text); }
    // Stores the characters without a terminating zero, so the number of bytes is the length of
    // the text.
    void SetBytes(int id, const std::string& text) { generator.params[id].bytes.assign(text.begin(), text.end()); }
};

TEST_F(MiniPresets, ASaveWritesEachKindOfValueAndHonoursTheConditions)
{
    ASSERT_TRUE(BuildMpm()) << BuildMessage();
    generator.params[kLevel].value = 0.25f;
    generator.params[kCut].value = 0.5f;
    generator.params[kWave].value = 0.5f;
    SetBytes(kSample, samples.root + "Kicks/Deep.wav");
    generator.params[kBlob].bytes = {0, 1};

    // Switch has the items A, B and C. 0.0 gives A and 0.5 gives B, the two values the condition
    // names, while 0.9 lands on C and leaves "cut" out of the file.
    const std::vector<std::pair<float, bool>> switchCases{{0.0f, true}, {0.5f, true}, {0.9f, false}};
    for (const auto& [value, withCut] : switchCases)
    {
        generator.params[kSwitch].value = value;
        Save(File("s.mpr"));
        EXPECT_EQ(Shown(), "");
        // Level at 0.25 on a range of 0 to 10 is written as 2.5, with the normalised value beside
        // it. The order of the expected entries is the order of the declarations, with "cut"
        // between "level" and "wave".
        std::vector<std::vector<std::string>> expected{{"key=level", "value=2.500000", "normalized=0.250000"}};
        if (withCut)
            expected.push_back({"key=cut", "value=5.000000", "normalized=0.500000"});
        expected.push_back({"key=wave", "value=Square", "normalized=0.500000"});
        // The two bytes 0 and 1 become "AAE=" in Base64. Data entries carry no normalised value,
        // and the sample is written relative to the samples root, so the file does not depend on
        // where that folder lies.
        expected.push_back({"key=blob", "value=AAE="});
        expected.push_back({"key=sample", "value=Kicks/Deep.wav"});
        EXPECT_EQ(ParamAttributes(File("s.mpr")), expected) << "switch at " << value;
    }
    EXPECT_NE(ReadText(File("s.mpr")).find("<instrument_version value=\"" + std::string(Version::kFullText) + "\"/>"),
              std::string::npos);
}

TEST_F(MiniPresets, DeclarationErrorsStopTheBuild)
{
    // In order: one key for two parameters, a condition on a parameter without items, a value that
    // is not among A, B and C, and an empty first value. The third case also shows that "value1"
    // is accepted in the place of "value".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<param key=\"k\" name=\"Level\"/><param key=\"k\" name=\"Cut\"/>",
         "[MiniPresetManager] Key: k already found. [MPM]"},
        {"<condition param=\"Cont\" value=\"A\"><param key=\"k\" name=\"Level\"/></condition>",
         "[MiniPresetManager] Condition parameter must be discrete: Cont [MPM]"},
        {"<condition param=\"Switch\" value1=\"A\" value2=\"Z\"/>",
         "[MiniPresetManager] Condition value Z not valid for parameter Switch [MPM]"},
        {"<condition param=\"Switch\" value=\"\" value2=\"A\"/>",
         "[MiniPresetManager] Condition values are undefined. Make sure to define them as value=\"MyFirstValue\" (or "
         "value1=\"MyFirstValue\") value2=\"MySecondValue\" etc."},
    };
    for (const auto& [params, message] : cases)
    {
        EXPECT_FALSE(BuildMpm({}, params)) << message;
        EXPECT_TRUE(FailedWith(message));
    }

    // Level is a plain value without data, so it cannot hold a path. This markup is written out
    // because BuildMpm always names LoadPath as the load parameter.
    EXPECT_FALSE(BuildWithSamples("<mini_preset_manager title=\"MPM\" load=\"Level\"><param key=\"k\" "
                                  "name=\"Cut\"/></mini_preset_manager>"));
    EXPECT_TRUE(FailedWith("[MiniPresetManager] Load param should be a data representing a file path. [MPM]"));
}

TEST_F(MiniPresets, ALoadResetsThenSetsValuesByKey)
{
    // The file has a key that nothing declares, which is skipped without a message, and a sample
    // path with a backslash, which arrives as a forward slash behind the samples root. It has no
    // "cut", so that parameter shows what the reset alone does.
    const std::string path = WriteMini(
        "a.mpr", MiniFile({{"level", "7.5"}, {"unknown", "1"}, {"wave", "Tri"}, {"blob", "AAE="}, {"sample", "Kicks\\Deep.wav"}}));
    ASSERT_TRUE(BuildMpm()) << BuildMessage();
    generator.params[kCut].value = 0.9f;
    Load(path);
    EXPECT_EQ(Shown(), "");
    EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.75f);
    EXPECT_FLOAT_EQ(generator.params[kCut].value, 0.5f) << "reset to its default, whatever its condition";
    // Tri is the third of three items, hence 1.0.
    EXPECT_FLOAT_EQ(generator.params[kWave].value, 1.0f);
    // "AAE=" decodes to two bytes, and the parameter takes four, so the rest is filled with zeros.
    EXPECT_EQ(generator.params[kBlob].bytes, (std::vector<std::uint8_t>{0, 1, 0, 0}));
    EXPECT_EQ(Mpm().GetCurrentFile(), path);
    const std::vector<std::uint8_t>& sample = generator.params[kSample].bytes;
    EXPECT_EQ(std::string(sample.begin(), sample.end()), samples.root + "Kicks/Deep.wav");
    for (const ValueWrite& write : generator.values)
        EXPECT_FALSE(write.notify);
    // The loading flag is the first and the last thing written. All other writes fall between the
    // two, so whatever watches the flag can tell them from edits by the user.
    EXPECT_EQ(generator.edits.front(), std::to_string(kLoading) + "=1");
    EXPECT_EQ(generator.edits.back(), std::to_string(kLoading) + "=0");

    // The same path is loaded a second time with new content. This works because the manager was
    // built without dont-reload.
    WriteMini("a.mpr", MiniFile({{"wave", "Nope"}, {"sample", ""}}));
    Load(path);
    EXPECT_FLOAT_EQ(generator.params[kWave].value, 0.0f) << "an unknown item gives the first";
    EXPECT_TRUE(generator.params[kSample].bytes.empty()) << "an empty path is no sample";
    EXPECT_EQ(Shown(), "");
}

TEST_F(MiniPresets, DiscreteValuesComeBackByItemTextAfterTheItemsMove)
{
    ASSERT_TRUE(BuildMpm()) << BuildMessage();
    generator.params[kWave].value = 0.5f; // Square
    Save(File("w.mpr"));
    // Square moves from the second place to the third. The file also holds the normalised 0.5,
    // which would now mean Saw, so a result of 1.0 proves that the item text decides.
    generator.params[kWave].items = {"Tri", "Saw", "Square"};
    Load(File("w.mpr"));
    EXPECT_FLOAT_EQ(generator.params[kWave].value, 1.0f);
}

TEST_F(MiniPresets, FailuresAreShownInTheMessagePopup)
{
    ASSERT_TRUE(BuildMpm()) << BuildMessage();
    // The XML itself is well formed and only a value in it is wrong. That gives the "corrupted"
    // message, while the paths further down give "could not be opened".
    const std::string corrupted = WriteMini("c.mpr", MiniFile({{"level", "loud"}, {"wave", "Tri"}}));
    Load(corrupted);
    EXPECT_EQ(Popup().GetTitleText(), "Error");
    EXPECT_EQ(Shown(), "An error occured when loading file " + corrupted + ". File content is corrupted.");
    EXPECT_TRUE(log.Contains(" cannot decode float value for key level"));

    // Four ways to end up with the same message: content that is no XML, a file that is not there,
    // a relative path, and a path with ".." in it. The last one would resolve to the c.mpr written
    // above, which exists, so it is the spelling that is refused.
    const std::vector<std::string> unopenable{WriteMini("x.mpr", "not xml <"), File("missing.mpr"), "relative.mpr",
                                              mFolder / "mini/../mini/c.mpr"};
    for (const std::string& path : unopenable)
    {
        Popup().setVisible(false);
        Load(path);
        EXPECT_EQ(Shown(), "An error occured when loading file " + path + ". File could not be opened.") << path;
    }

    Popup().setVisible(false);
    Save("../x.mpr");
    EXPECT_EQ(Shown(), "An error occured when saving file ../x.mpr. File could not be written on disk.");
    EXPECT_FALSE(fs::exists(mFolder / "x.mpr"));
    Popup().setVisible(false);
    // Without the refusal this path would resolve to y.mpr directly in the test folder, which is
    // where the next check looks.
    Save(mFolder / "mini/../y.mpr");
    EXPECT_FALSE(fs::exists(mFolder / "y.mpr"));
    EXPECT_NE(Shown(), "");
}

/** Every parameter's value and bytes, to compare a state with a later one. */
std::map<int, std::pair<float, std::vector<std::uint8_t>>> StateOf(const RecordingGenerator& generator)
{
    std::map<int, std::pair<float, std::vector<std::uint8_t>>> state;
    for (const auto& [id, param] : generator.params)
        state[id] = {param.value, param.bytes};
    return state;
}

TEST_F(MiniPresets, ADamagedFileIsRefusedWholeAndChangesNothing)
{
    const std::string good = MiniFile({{"level", "7.5"}, {"wave", "Tri"}, {"sample", "Kicks/Deep.wav"}});
    // One file content with a label for the failure output. "logged" is the text the log must
    // contain, or null where no log line is checked.
    struct Damage
    {
        const char* what;
        std::string text;
        const char* logged;
    };
    // Where a good "wave" stands before the bad entry, a loader that set values while reading
    // would already have moved Wave to 1.0. These cases therefore require the whole file to be
    // checked before the first write. The number cases ask for the full text to be a finite
    // number: 1e40 is above the largest float, about 3.4e38, and "12abc" or " 7.5" would pass a
    // lenient conversion that skips blanks and stops at the first letter.
    const std::vector<Damage> cases{
        {"a word for a number", MiniFile({{"wave", "Tri"}, {"level", "loud"}}),
         " cannot decode float value for key level"},
        {"a number with letters after it", MiniFile({{"level", "12abc"}}), " cannot decode float value for key level"},
        {"an empty number", MiniFile({{"level", ""}}), " cannot decode float value for key level"},
        {"nan", MiniFile({{"level", "nan"}}), " cannot decode float value for key level"},
        {"inf", MiniFile({{"level", "inf"}}), " cannot decode float value for key level"},
        {"beyond a float", MiniFile({{"level", "1e40"}}), " cannot decode float value for key level"},
        {"a blank before the number", MiniFile({{"level", " 7.5"}}), " cannot decode float value for key level"},
        {"above the range", MiniFile({{"wave", "Tri"}, {"level", "10.5"}}),
         " float value 10.5 for key level outside 0 to 10"},
        {"below the range", MiniFile({{"level", "-0.5"}}), " float value -0.5 for key level outside 0 to 10"},
        {"a sample above the root", MiniFile({{"wave", "Tri"}, {"sample", "../../etc/passwd"}}),
         " sample path outside the samples root for key sample"},
        {"an absolute sample path", MiniFile({{"sample", "/etc/passwd"}}),
         " sample path outside the samples root for key sample"},
        {"data that is no Base64", MiniFile({{"blob", "A*=="}}), " cannot decode data for key blob"},
        {"a param without value",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><param key=\"wave\" value=\"Tri\"/>"
         "<param key=\"level\"/></rootnode>",
         " a param node without value"},
        {"a truncated file", good.substr(0, good.size() - 20), nullptr},
    };
    ASSERT_TRUE(BuildMpm()) << BuildMessage();
    for (const Damage& c : cases)
    {
        // Level and Cut start away from their default of 0.5, and Level, Wave, the sample and the
        // blob away from what the files hold. A reset as well as a partial load would thus show in
        // the comparison.
        generator.params[kLevel].value = 0.2f;
        generator.params[kCut].value = 0.9f;
        generator.params[kWave].value = 0.5f;
        SetBytes(kSample, samples.root + "Snares/Tight.wav");
        generator.params[kBlob].bytes = {9, 9, 9, 9};
        const auto before = StateOf(generator);
        Popup().setVisible(false);
        log.Clear();
        const std::string path = WriteMini("damaged.mpr", c.text);
        Load(path);
        EXPECT_EQ(StateOf(generator), before) << c.what << ": nothing reset, nothing set";
        // The label selects the expected message, so it has to stay equal to the text of the last
        // case. Cutting 20 characters removes the closing root tag, which has 11, and 9 more from
        // the sample entry, so the file is no longer XML and fails when it is opened.
        const bool unreadable = std::string(c.what) == "a truncated file";
        EXPECT_EQ(Shown(), "An error occured when loading file " + path +
                               (unreadable ? ". File could not be opened." : ". File content is corrupted."))
            << c.what;
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        }
    }
    // The same path as the refused files, now with the full content. An earlier refusal must leave
    // nothing behind that blocks it.
    WriteMini("damaged.mpr", good);
    Popup().setVisible(false);
    Load(File("damaged.mpr"));
    EXPECT_EQ(Shown(), "");
    EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.75f) << "the mended file loads";
}

TEST_F(MiniPresets, DontReloadReadsTheSameFileOnce)
{
    const std::string path = WriteMini("a.mpr", MiniFile({{"level", "7.5"}}));
    for (const bool once : {true, false})
    {
        ASSERT_TRUE(BuildMpm(once ? "dont-reload=\"1\"" : "")) << BuildMessage();
        Load(path);
        // A value that only a second read of the file can undo. With dont-reload it stays at 0.1,
        // without it the load brings back 0.75.
        generator.params[kLevel].value = 0.1f;
        Load(path);
        EXPECT_FLOAT_EQ(generator.params[kLevel].value, once ? 0.1f : 0.75f) << once;
    }
}

TEST_F(MiniPresets, ARefusedFileIsNotCurrentSoItLoadsOnceMendedEvenWithDontReload)
{
    // Level tells which file was applied last: 0.75 for the first, 0.25 for the second once it is
    // readable. With dont-reload, a refused file recorded as current would make the later request
    // for it a repeat, and it would be skipped.
    const std::string loaded = WriteMini("a.mpr", MiniFile({{"level", "7.5"}}));
    const std::string damaged = WriteMini("b.mpr", MiniFile({{"level", "loud"}}));
    ASSERT_TRUE(BuildMpm("dont-reload=\"1\"")) << BuildMessage();
    Load(loaded);
    Popup().setVisible(false);
    Load(damaged);
    EXPECT_NE(Shown(), "") << "the refusal is shown";
    EXPECT_EQ(Mpm().GetCurrentFile(), loaded) << "the refused file is not the current one";
    EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.75f);

    WriteMini("b.mpr", MiniFile({{"level", "2.5"}}));
    Popup().setVisible(false);
    Load(damaged);
    EXPECT_EQ(Shown(), "");
    EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.25f) << "asked again, the mended file loads";
    EXPECT_EQ(Mpm().GetCurrentFile(), damaged);
}

TEST_F(MiniPresets, TheLoadParameterLoadsItsPathUnlessAPresetIsLoading)
{
    const std::string path = WriteMini("a.mpr", MiniFile({{"level", "7.5"}}));
    const std::string other = WriteMini("b.mpr", MiniFile({{"level", "2.5"}}));
    ASSERT_TRUE(BuildMpm()) << BuildMessage();
    SetBytes(kLoad, path);
    // The manager is told of the change in the way a controller would do it. It then reads the
    // path from the bytes of the parameter.
    Mpm().UpdateViewFromModel(kLoad);
    EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.75f);

    // While a preset is loading, the path is taken over as the current file but not read. The
    // other file would have set Level to 0.25, so an unchanged 0.75 shows that it was left alone.
    generator.params[kLoad].presetLoading = true;
    SetBytes(kLoad, other);
    Mpm().UpdateViewFromModel(kLoad);
    EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.75f);
    EXPECT_EQ(Mpm().GetCurrentFile(), other) << "only remembered";
}

TEST_F(MiniPresets, LoadsFromTheSamplesAndResourcesFolders)
{
    // The two files hold different levels, so each result names the folder that was read: 0.75 for
    // the samples folder and 0.25 for the resources.
    Write("samples/Presets/a.mpr", MiniFile({{"level", "7.5"}}));
    Write("res.mpr", MiniFile({{"level", "2.5"}}));
    ASSERT_TRUE(BuildMpm()) << BuildMessage();
    CallSlot<void(const std::string&)>(Mpm(), "LoadPresetFromSampleFolder", std::string("Presets/a.mpr"));
    EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.75f);
    CallSlot<void(const std::string&)>(Mpm(), "LoadPresetFromResourcesFolder", std::string("res.mpr"));
    EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.25f);
    CallSlot<void(const std::string&)>(Mpm(), "LoadPreset", std::string());
    EXPECT_EQ(Shown(), "") << "an empty path does nothing";
}

TEST_F(MiniPresets, APresetOfTheSampleFolderNeverLeavesItWhateverTheRootsSpelling)
{
    // A file beside the samples folder, and one in a folder whose name the
    // root's is the start of.
    const std::string outside = Write("outside.wav", MiniFile({{"level", "7.5"}}));
    Write("samples2/a.mpr", MiniFile({{"level", "7.5"}}));
    Write("samples/Presets/a.mpr", MiniFile({{"level", "2.5"}}));
    // The root is given with and without its closing slash. Without it, a bare comparison of the
    // first characters would take "samples2/a.mpr" for a path inside "samples". The GUI is built
    // again for each spelling.
    for (const std::string& root : {mFolder / "samples/", mFolder / "samples"})
    {
        samples.root = root;
        ASSERT_TRUE(BuildMpm()) << BuildMessage();
        for (const std::string& text : {std::string("../../outside.wav"), std::string("../outside.wav"), outside,
                                        std::string("Presets/../../outside.wav"), std::string("../samples2/a.mpr"),
                                        std::string("..\\outside.wav")})
        {
            // Both files outside hold 7.5, so reading one of them would turn this 0.1 into 0.75.
            // The file inside holds 2.5 and gives 0.25, which keeps the three outcomes apart.
            generator.params[kLevel].value = 0.1f;
            Popup().setVisible(false);
            log.Clear();
            CallSlot<void(const std::string&)>(Mpm(), "LoadPresetFromSampleFolder", text);
            const std::string label = root + " with " + text;
            EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.1f) << "nothing read; " << label;
            EXPECT_EQ(Shown(), "An error occured when loading file " + text + ". File could not be opened.") << label;
            EXPECT_TRUE(log.Contains(" Sample path outside the samples root: " + text)) << label;
        }
        CallSlot<void(const std::string&)>(Mpm(), "LoadPresetFromSampleFolder", std::string("Presets/a.mpr"));
        EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.25f) << "inside the root; " << root;
        // Both spellings of the root lead to the same current file, with a single slash between
        // folder and path.
        EXPECT_EQ(Mpm().GetCurrentFile(), mFolder / "samples/Presets/a.mpr") << root;
    }
}

TEST_F(MiniPresets, AnUndoableLoadIsOneChangeThatUndoesAndRedoes)
{
    // Comes before the build, so that the manager is made with the history already there.
    UseUndo();
    const std::string path = WriteMini("Bright.mpr", MiniFile({{"level", "7.5"}, {"wave", "Tri"}}));
    ASSERT_TRUE(BuildMpm("undo-redo-transaction=\"1\"")) << BuildMessage();
    generator.params[kLevel].value = 0.2f;
    generator.params[kWave].value = 0.5f;
    // With Switch on C the condition of "cut" does not hold, so the value 0.3 is not kept for the
    // undo. The load still resets the parameter to 0.5, and undoing leaves it at that default.
    generator.params[kSwitch].value = 0.9f; // "cut" is not captured
    generator.params[kCut].value = 0.3f;
    Load(path);
    EXPECT_EQ(undo.Names(), (std::vector<std::string>{"Load Bright"}));
    // The history is switched off for the time of the load and on again after it. The writes of
    // the load add no steps of their own, and the one step left is named after the file without
    // its extension.
    EXPECT_EQ(undo.enabledChanges, (std::vector<bool>{false, true})) << "no entry per parameter";
    EXPECT_TRUE(undo.calls.empty());
    EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.75f);

    undo.Undo();
    EXPECT_TRUE(undo.lastResult);
    EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.2f);
    EXPECT_FLOAT_EQ(generator.params[kWave].value, 0.5f);
    EXPECT_FLOAT_EQ(generator.params[kCut].value, 0.5f) << "reset by the load, not captured";
    undo.Redo();
    EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.75f);
    EXPECT_FLOAT_EQ(generator.params[kWave].value, 1.0f);

    // The refusal has to leave the history as it was in two ways: no second step, and recording
    // switched on again although the load stopped early.
    WriteMini("Damaged.mpr", MiniFile({{"level", "12abc"}}));
    Load(File("Damaged.mpr"));
    EXPECT_EQ(undo.Names(), (std::vector<std::string>{"Load Bright"})) << "a refused load is no step";
    EXPECT_TRUE(undo.IsEnabled());

    // A redo whose file went bad since fails, and says so to the history.
    undo.Undo();
    // The redo reads the file again instead of keeping the loaded values, so a changed file
    // changes its outcome. The redo then reports failure and leaves Level alone.
    WriteMini("Bright.mpr", MiniFile({{"level", "loud"}}));
    generator.params[kLevel].value = 0.2f;
    undo.Redo();
    EXPECT_FALSE(undo.lastResult);
    EXPECT_FLOAT_EQ(generator.params[kLevel].value, 0.2f);

    // The GUI goes while the history still holds the step. The step must notice that its manager
    // is gone and report failure.
    recording.reset();
    undo.Undo();
    EXPECT_FALSE(undo.lastResult) << "the step outlives the GUI and does nothing";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
