// The local preset manager built from GUI files: its folders and sorted
// lists, what the reader accepts and the codes it leaves, what a save
// writes and where it may write, deletes, loads as one undo step with their
// signals and defaults, stepping through presets and the name parameters.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/actions/tests/PresetActionTestSupport.h"

#include "basictools/resources/Resources.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <algorithm>
#include <clocale>
#include <filesystem>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

namespace fs = std::filesystem;

using Values = std::vector<std::pair<std::string, std::string>>;

/** A preset file: protection, size (nb-params = the count unless given) and
    "param" elements with the id (none when "") and value given. */
std::string PresetText(const Values& params, const std::string& flag = "User", int nbParams = -1)
{
    // The text goes into the attributes as given, without XML escaping, so ids and values passed
    // here must not hold quotes, ampersands or angle brackets.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>";
    // An empty flag leaves the protection element out altogether, which is how a preset without
    // any protection is made.
    if (!flag.empty())
        text += "<protection flag=\"" + flag + "\"/>";
    // A negative count means the real number of params. Giving 3 with two params yields a file
    // whose size element disagrees with its content, which the reader has to refuse.
    text += "<size nb-params=\"" + std::to_string(nbParams < 0 ? static_cast<int>(params.size()) : nbParams) + "\"/>";
    for (const auto& [id, value] : params)
        text += "<param " + (id.empty() ? std::string() : "id=\"" + id + "\" ") + "value=\"" + value + "\"/>";
    return text + "</rootnode>";
}

/** View VA binds A0-A3, view VB binds B0 and B1; target 0 is VA and the
    4-byte data D, named in Name0; target 1 is VB, the discrete Mode and the
    sample path Path, named in Name1. */
class LocalPresets : public PresetActionTest
{
protected:
    // These are the generator's parameter ids, not the ids found in preset files. A file uses the
    // position inside the target's list: in target 0, A0 to A3 are 0 to 3 and D is 4; in target 1,
    // B0 and B1 are 0 and 1, Mode is 2 and Path is 3.
    static constexpr int kA = 1000;
    static constexpr int kB = 1010;
    static constexpr int kData = 1020;
    static constexpr int kPath = 1021;
    static constexpr int kMode = 1022;
    static constexpr int kName0 = 1030;
    static constexpr int kName1 = 1031;

    // The order of the controlled elements decides the positions used as ids in the files, so
    // reordering them here breaks the literal ids used throughout the tests.
    static constexpr const char* kBlocks =
        "<controlled-block preset-name-param=\"Name0\"><controlled name=\"VA\"/><controlled param=\"D\"/>"
        "</controlled-block><controlled-block preset-name-param=\"Name1\"><controlled name=\"VB\"/>"
        "<controlled param=\"Mode\"/><controlled param=\"Path\"/></controlled-block>";

    void SetUp() override
    {
        PresetActionTest::SetUp();
        for (int i = 0; i < 4; ++i)
        {
            FakeParam& a = Add("A" + std::to_string(i), kA + i);
            // Values 0.1 to 0.4 all differ from the default 0.5, so a test can tell a parameter
            // that was left alone from one that was reset.
            a.value = 0.1f * static_cast<float>(i + 1);
            a.defaultValue = 0.5f;
        }
        for (int i = 0; i < 2; ++i)
            Add("B" + std::to_string(i), kB + i).defaultValue = 0.25f;
        FakeParam& data = Add("D", kData);
        data.data = true;
        // Non-zero bytes make both outcomes visible: data left alone stays 9, while padding or a
        // failed decode shows up as 0.
        data.bytes = {9, 9, 9, 9};
        FakeParam& path = Add("Path", kPath);
        path.data = true;
        path.filePath = true;
        Add("Mode", kMode).items = {"Low", "Mid", "High"};
        for (int id : {kName0, kName1})
        {
            FakeParam& name = Add(id == kName0 ? "Name0" : "Name1", id);
            name.data = true;
            // Name parameters hold a fixed block of eight bytes, so a stored name is expected with
            // trailing zeros up to that size.
            name.bytes.assign(8, 0);
        }
        // Bound to no view and absent from the default blocks; it is there for a target that names
        // a single parameter directly.
        Add("Single", 1040);
        // The trailing slash is kept, which lets tests append a relative path such as
        // Kicks/Deep.wav straight to the root.
        samples.root = mFolder / "samples/";
    }

    std::string Components() const
    {
        // The layout is put together at each build and ends with extraComponents, so a test has to
        // set that field before it calls BuildLpm.
        std::string text = "<bound title=\"VA\" x=\"0\" y=\"0\" w=\"10\" h=\"10\">";
        for (int i = 0; i < 4; ++i)
            text += "<multiple_params param=\"A" + std::to_string(i) + "\"/>";
        return text +
               "</bound><bound title=\"VB\" x=\"20\" y=\"0\" w=\"10\" h=\"10\"><multiple_params param=\"B0\"/>"
               "<multiple_params param=\"B1\"/></bound>"
               "<test_preset_handler title=\"H1\" x=\"0\" y=\"20\" w=\"10\" h=\"10\"/>"
               "<test_preset_handler title=\"H2\" x=\"20\" y=\"20\" w=\"10\" h=\"10\"/>" +
               extraComponents;
    }

    bool BuildLpm(const std::string& attributes = {}, const std::string& blocks = kBlocks)
    {
        // "lp" unless the test gives its own path.
        const std::string path = attributes.find("path=\"") == std::string::npos ? " path=\"lp\"" : "";
        // The recorder is connected to the loading signal, so each emission shows up in Calls() as
        // "loading 1" or "loading 0". Preset files should be on disk before this call, because the
        // manager lists its folders while it is built; files added later need RefreshPresetList.
        const bool built = BuildWithSamples(
            "<localpresetmanager title=\"LPM\" extension=\"lpr\"" + path + " " + attributes + ">" + blocks +
                "</localpresetmanager><recorder title=\"R\"/><connect src=\"LPM\" signal=\"LocalPresetLoading\" "
                "dest=\"R\" slot=\"Log_loading\"/>",
            Components());
        // Writes and log lines caused by the build itself are dropped, so what a test finds
        // afterwards comes from its own calls. BuildMessage can still be read after this.
        ClearWrites();
        log.Clear();
        return built;
    }
    LocalPresetManager& Lpm() { return Action<LocalPresetManager>("LPM"); }
    // Returned by reference so that a test can clear the record between two steps.
    std::vector<std::string>& Calls() { return Action<Recorder>("R").calls; }

    std::string Folder() const { return mFolder / "gui_xml/resources/lp/"; }
    std::string FactoryFile(const std::string& name) const { return Folder() + "Factory/" + name + ".lpr"; }
    std::string UserFile(const std::string& name) const { return Folder() + "User/" + name + ".lpr"; }
    void WriteFactory(const std::string& name, const std::string& text)
    {
        // The name must carry its extension here, unlike in FactoryFile and UserFile, which add
        // it: WriteFactory("A.lpr") creates the file that FactoryFile("A") points to.
        Write("gui_xml/resources/lp/Factory/" + name, text);
    }
    void WriteUser(const std::string& name, const std::string& text) { Write("gui_xml/resources/lp/User/" + name, text); }
    std::string Name(int id) const
    {
        // The whole block is returned, zeros included. A name of one letter in an eight-byte
        // parameter therefore compares equal only to an eight-character string, not to "A".
        const std::vector<std::uint8_t>& bytes = generator.params.at(id).bytes;
        return std::string(bytes.begin(), bytes.end());
    }
    std::vector<std::string> FilesUnder(const std::string& folder) const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), folder).generic_string());
        // Directory iteration has no defined order, so the list is sorted to make two snapshots
        // comparable.
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string extraComponents;
};

TEST_F(LocalPresets, ListsSortByteWiseWithDefaultFirstAndOneSubfolderLevel)
{
    // Three of these probe the filter: x.LPR has the extension in the wrong case, Pads/Soft is one
    // folder down and Pads/Deep/Far is two folders down. The upper-case A against the lower-case b
    // shows the byte order, since A is 0x41 and b is 0x62.
    for (const char* name : {"b.lpr", "Default.lpr", "A.lpr", "x.LPR", "Pads/Soft.lpr", "Pads/Deep/Far.lpr"})
        WriteFactory(name, PresetText({}));
    // A folder whose name ends in the preset extension must not be taken for a preset.
    fs::create_directories(Folder() + "Factory/d.lpr");
    for (const char* name : {"Default.lpr", "C.lpr"})
        WriteUser(name, PresetText({}));

    ASSERT_TRUE(BuildLpm("show-subfolders=\"1\"")) << BuildMessage();
    // Plain byte order would put A before Default; the factory list moves Default to the front.
    EXPECT_EQ(Lpm().GetFactoryList(), (std::vector<std::string>{"Default", "A", "b", "Pads/Soft"}));
    EXPECT_EQ(Lpm().GetUserList(), (std::vector<std::string>{"C", "Default"})) << "no Default rule for users";
    // One index runs over both lists, factory first. With four factory presets, 0 to 3 are factory
    // and 4 is the first user preset, C. The name drops the subfolder while the path keeps it.
    EXPECT_EQ(Lpm().GetPresetNameFromIdx(3), "Soft");
    EXPECT_EQ(Lpm().GetPresetPathFromIdx(3), FactoryFile("Pads/Soft"));
    EXPECT_EQ(Lpm().GetPresetPathFromIdx(4), UserFile("C"));

    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    EXPECT_EQ(Lpm().GetFactoryList(), (std::vector<std::string>{"Default", "A", "b"}));
}

TEST_F(LocalPresets, AnIndexPastTheListsGivesNothingAndCode2)
{
    WriteFactory("A.lpr", PresetText({}));
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    // With one factory preset and no user presets, 1 is the first index out of range.
    EXPECT_EQ(Lpm().GetPresetPathFromIdx(1), "");
    EXPECT_EQ(Lpm().GetPresetNameFromIdx(1), "");
    EXPECT_EQ(Lpm().GetLastError(), 2);
    EXPECT_TRUE(log.Contains(" Preset idx out of bounds."));
}

TEST_F(LocalPresets, FoldersAreMadeBesideTheGuiFileOrInTheSharedFolder)
{
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    EXPECT_TRUE(fs::is_directory(Folder() + "Factory"));
    EXPECT_TRUE(fs::is_directory(Folder() + "User"));

    fs::create_directories(mFolder / "shared/Corvane/Shared");
    ASSERT_TRUE(BuildLpm("path_shared=\"1\"")) << BuildMessage();
    // The empty last element gives the expected path a trailing separator. Path comparison goes
    // element by element, so without it the result would differ from a folder that ends in a
    // slash.
    const fs::path expected =
        fs::path(Resources::GetInstance().GetSharedFolder()) / presets->GetInstrumentFullName(0) / "lp" / "";
    EXPECT_EQ(Lpm().GetPresetFolder(), expected);
    EXPECT_TRUE(fs::is_directory(expected / "Factory"));
    EXPECT_TRUE(fs::is_directory(expected / "User"));
}

TEST_F(LocalPresets, ConfigurationErrorsStopTheBuild)
{
    // The message is taken only when the build fails. If the build succeeded, the string would be
    // empty and the search below would fail, so this line covers both the refusal and its text.
    const std::string missing = BuildLpm("path=\"\"") ? "" : BuildMessage();
    EXPECT_NE(missing.find("Local Preset Manager : The preset path is empty."), std::string::npos) << missing;

    EXPECT_FALSE(BuildLpm({}, "<controlled-block><controlled name=\"VA\" param=\"A0\"/></controlled-block>"));
    EXPECT_TRUE(FailedWith("LPM: controlled can't have both 'name' and 'param' attribute."));
    EXPECT_FALSE(BuildLpm({}, "<controlled-block><controlled/></controlled-block>"));
    EXPECT_TRUE(FailedWith("LPM: controlled requires either 'name' or 'param' attribute."));

    // The attribute takes a comma-separated list. H1 exists, so the error has to name only the
    // entry that could not be found.
    EXPECT_FALSE(BuildLpm("handler=\"H1,Nope\""));
    EXPECT_TRUE(FailedWith("[Local Preset Manager] Mandatory component Nope not found. Must be a GuiHandler."));
    // VA does exist but is an ordinary view, which leads to the wrong type message instead of the
    // not found one.
    EXPECT_FALSE(BuildLpm("handler=\"VA\""));
    EXPECT_TRUE(FailedWith("[Local Preset Manager] Mandatory component VA has wrong type. Must be a GuiHandler."));
}

TEST_F(LocalPresets, TargetsTakeViewsTreesBehavioursAndSingleParameters)
{
    // Tree has a bound view nested inside it, reached through the recursive attribute, while Plain
    // binds nothing and so contributes no parameter.
    extraComponents = "<smartcomponent title=\"Tree\" x=\"0\" y=\"40\" w=\"50\" h=\"50\">"
                      "<bound title=\"Inner\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"><multiple_params param=\"B1\"/>"
                      "</bound></smartcomponent><smartcomponent title=\"Plain\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>";
    ASSERT_TRUE(BuildLpm({}, "<controlled-block><controlled name=\"Tree\" recursive=\"1\"/><controlled "
                             "name=\"Plain\"/><controlled name=\"Ghost\"/><controlled param=\"Single\"/>"
                             "<controlled name=\"VB\"/></controlled-block>"))
        << BuildMessage();
    ASSERT_TRUE(Lpm().InitParamIdsFromTarget(0));
    std::vector<int> ids;
    for (const auto& entry : Lpm().GetWorkingList())
        ids.push_back(entry.paramId);
    // B1 appears twice, once through Tree and once through VB: the list follows the order of the
    // controlled elements and does not merge duplicates.
    EXPECT_EQ(ids, (std::vector<int>{kB + 1, 1040, kB, kB + 1}))
        << "the tree's bound child, the parameter, the view; unbound and unknown names add nothing";

    // There is a single controlled block, so target 1 is the first one out of range.
    EXPECT_FALSE(Lpm().InitParamIdsFromTarget(1));
    EXPECT_EQ(Lpm().GetLastError(), 1);
    EXPECT_TRUE(log.Contains(" Trying to set param ids from an out of bounds target"));
}

TEST_F(LocalPresets, TheWorkingListPutsEachViewsPrioritaryParameterFirstAndDropsUnsavedOnes)
{
    // Set before the build, so that A2 is already marked as not saved when the lists are made.
    generator.params[kA + 2].savedInPreset = false;
    ASSERT_TRUE(BuildLpm("prioritary-param=\"0\"",
                         "<controlled-block><controlled name=\"VA\"/><controlled name=\"VB\"/></controlled-block>"))
        << BuildMessage();
    ASSERT_TRUE(Lpm().InitParamIdsFromTarget(0));
    std::vector<int> ids;
    for (const auto& entry : Lpm().GetWorkingList())
        ids.push_back(entry.paramId);
    // The first parameter of both views moves to the front, with B0 ahead of A0 although VA is
    // listed first. The rest keep their order: A1, A3, then B1, with A2 gone.
    EXPECT_EQ(ids, (std::vector<int>{kB, kA, kA + 1, kA + 3, kB + 1}));
}

TEST_F(LocalPresets, BrokenFilesLeaveTheirCodeAndChangeNothing)
{
    struct Case
    {
        const char* label;
        std::string text;
        int code;
        std::string logLine;
    };
    // Two codes are told apart here: 3 when the text cannot be read as a document with the
    // expected root, and 4 when the root is there but the size element is missing, incomplete or
    // contradicts the params.
    const std::vector<Case> cases{
        {"size says 3, two params", PresetText({{"0", "0.1"}, {"1", "0.2"}}, "User", 3), 4,
         " Invalid preset : inconsistent nb of param between size node and param nodes."},
        {"no size", "<rootnode><param id=\"0\" value=\"1\"/></rootnode>", 4, " Invalid preset : no size node found."},
        {"size without count", "<rootnode><size/></rootnode>", 4, " Invalid preset : invalid size node format."},
        {"not XML", "this is not <xml", 3, " Error on opening XML file (" + FactoryFile("A") + ")"},
        {"no rootnode", "<other/>", 3, " Error on opening XML file (" + FactoryFile("A") + ")"},
    };
    for (const Case& c : cases)
    {
        // The same file is overwritten and the manager rebuilt for each case, so error code, log
        // and recorded signals do not carry over from the case before.
        WriteFactory("A.lpr", c.text);
        ASSERT_TRUE(BuildLpm()) << BuildMessage();
        EXPECT_FALSE(Lpm().LoadPreset(0, 0)) << c.label;
        EXPECT_EQ(Lpm().GetLastError(), c.code) << c.label;
        EXPECT_TRUE(log.Contains(c.logLine)) << c.label;
        EXPECT_TRUE(generator.values.empty() && generator.data.empty()) << c.label;
        // A failed load still sends both signals, so a listener that reacts to the 1 also gets the
        // closing 0.
        EXPECT_EQ(Calls(), (std::vector<std::string>{"loading 1", "loading 0"})) << c.label;
    }

    WriteFactory("A.lpr", PresetText({}));
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    // The index is still in the list, so this does not end with the out of bounds code 2; the
    // failure comes from the reading step and gives 4.
    fs::remove(FactoryFile("A"));
    EXPECT_FALSE(Lpm().LoadPreset(0, 0));
    EXPECT_EQ(Lpm().GetLastError(), 4) << "removed after the list was made";
}

TEST_F(LocalPresets, AValueThatIsNotANumberFromZeroToOneRefusesTheWholeFile)
{
    // The texts cover trailing characters after a valid start (12abc, 0x1G), no digits at all, nan
    // and inf, numbers too large for a float (1e40 and forty nines) and finite numbers outside the
    // range (-3 and 1.5).
    for (const std::string& text : {std::string("abc"), std::string("12abc"), std::string(""), std::string("nan"),
                                    std::string("inf"), std::string("1e40"), std::string("-3"), std::string("0x1G"),
                                    std::string("1.5"), std::string(40, '9')})
    {
        // The valid entry comes first on purpose. A reader that wrote values as it met them would
        // have changed A1 before reaching the bad value of A0, and the check that nothing was
        // written would fail.
        WriteFactory("A.lpr", PresetText({{"1", "0.2"}, {"0", text}}));
        ASSERT_TRUE(BuildLpm()) << BuildMessage();
        EXPECT_FALSE(Lpm().LoadPreset(0, 0)) << text;
        EXPECT_EQ(Lpm().GetLastError(), 4) << text;
        EXPECT_EQ(LocalPresetManager::GetErrorText(Lpm().GetLastError()), "Corrupted file.");
        EXPECT_TRUE(log.Contains(" Invalid preset " + FactoryFile("A") + " : value \"" + text +
                                 "\" of param A0 is not a number from 0 to 1"))
            << text;
        EXPECT_TRUE(generator.values.empty() && generator.data.empty()) << "nothing written before the check; " << text;
    }
}

TEST_F(LocalPresets, ProtectionFlagsAndErrorTexts)
{
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    const auto isFactory = [this](const std::string& flag) {
        // The document is held in a local variable so that its root node stays alive while
        // IsFactory reads it.
        auto document = ParseXmlString(PresetText({}, flag));
        return Lpm().IsFactory(*document->RootNode());
    };
    EXPECT_TRUE(isFactory("Factory"));
    EXPECT_FALSE(isFactory("User"));
    EXPECT_FALSE(isFactory(""));
    // A missing flag counts as User without a warning. Only a text that is present and not
    // recognised is logged, and the match is case-sensitive, as the next lines show. The spelling
    // here has to match the log line.
    EXPECT_FALSE(log.Contains("Unkonwn"));
    EXPECT_FALSE(isFactory("factory"));
    EXPECT_TRUE(log.Contains(" Unkonwn protection flag. Set to User by default"));

    // The position in this list is the error code, so a new code must be added at its own index
    // and the loop bound raised with it.
    const std::vector<std::string> texts{"No error.",
                                         "Could not load/save parameters.",
                                         "File not found.",
                                         "Could not open file.",
                                         "Corrupted file.",
                                         "Could not read file.",
                                         "Preset already existing. Please choose another name.",
                                         "Could not create file.",
                                         "Invalid file name.",
                                         "Could not write in file.",
                                         "Removing factory presets is not allowed."};
    for (int code = 0; code <= 10; ++code)
        EXPECT_EQ(LocalPresetManager::GetErrorText(code), texts[static_cast<std::size_t>(code)]);
    EXPECT_EQ(LocalPresetManager::GetErrorText(11), "");
    EXPECT_EQ(LocalPresetManager::GetErrorText(-1), "");
}

TEST_F(LocalPresets, ALoadSetsWhatTheFileSaysDefaultsTheRestAndKeepsUnmentionedData)
{
    // The target has five entries, so ids -1 and 9 match nothing. They still count for the size
    // element, which says 4 here, and they do not make the load fail.
    WriteFactory("A.lpr", PresetText({{"0", "0.900000"}, {"1", "0.800000"}, {"-1", "0.7"}, {"9", "0.6"}}));
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    ASSERT_TRUE(Lpm().LoadPreset(0, 0));
    // A0 and A1 come from the file; A2 and A3 are not mentioned and take their default of 0.5. D
    // is not mentioned either, but data has no default applied and keeps its bytes.
    EXPECT_EQ(Written(), (std::map<int, float>{{kA, 0.9f}, {kA + 1, 0.8f}, {kA + 2, 0.5f}, {kA + 3, 0.5f}}))
        << "ids outside the working list are skipped; the others get their defaults";
    for (const ValueWrite& write : generator.values)
        EXPECT_TRUE(write.notify);
    EXPECT_EQ(generator.params[kData].bytes, (std::vector<std::uint8_t>{9, 9, 9, 9}));
    EXPECT_EQ(Name(kName0), std::string("A\0\0\0\0\0\0\0", 8));
    ASSERT_FALSE(generator.data.empty());
    EXPECT_FALSE(generator.data.back().notify) << "the name is written without notification";
    EXPECT_EQ(Lpm().GetCurrentNames()[0], "A");
}

TEST_F(LocalPresets, IdsSavedFromShownTargetsOnlyResetOnlyTheMissingEntries)
{
    // Id 1 is left out in the middle, which shows that values are matched by id and not by their
    // place in the file: 0.7 must reach A2 and not A1.
    WriteFactory("A.lpr", PresetText({{"0", "0.9"}, {"2", "0.7"}}));
    ASSERT_TRUE(BuildLpm({}, "<controlled-block><controlled param=\"A0\"/><controlled param=\"A1\"/>"
                             "<controlled param=\"A2\"/></controlled-block>"))
        << BuildMessage();
    ASSERT_TRUE(Lpm().LoadPreset(0, 0));
    EXPECT_EQ(Written(), (std::map<int, float>{{kA, 0.9f}, {kA + 1, 0.5f}, {kA + 2, 0.7f}}));
}

TEST_F(LocalPresets, DataValuesDecodeFromBase64PaddedToTheBlock)
{
    // The text decodes to the two bytes 0 and 1. D is four bytes long, so the rest is filled with
    // zeros and gives 0, 1, 0, 0.
    WriteFactory("Two.lpr", PresetText({{"4", "AAE="}}));
    WriteFactory("Bad.lpr", PresetText({{"0", "0.5"}, {"4", "AA*E"}}));
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    // The list is sorted, so Bad is index 0 and Two is index 1, whatever the order in which they
    // were written.
    ASSERT_TRUE(Lpm().LoadPreset(1, 0)) << "Two";
    EXPECT_EQ(generator.params[kData].bytes, (std::vector<std::uint8_t>{0, 1, 0, 0}));

    // The load above left 0, 1, 0, 0 in D. Setting the nines again makes sure the zeros below come
    // from the second load.
    generator.params[kData].bytes = {9, 9, 9, 9};
    // The asterisk is not a base64 character. Unlike a bad number, this does not refuse the file:
    // the load succeeds, the error is logged and the block becomes all zeros. The index in the log
    // is the place in the file, 1, not the id 4.
    ASSERT_TRUE(Lpm().LoadPreset(0, 0)) << "Bad";
    EXPECT_TRUE(log.Contains(" Error while reading preset (bad data for param index 1 - name D)"));
    EXPECT_EQ(generator.params[kData].bytes, (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST_F(LocalPresets, SamplePathsStayUnderTheSamplesRoot)
{
    // Backslashes are turned into slashes. The refused values leave the root in three ways: by
    // starting with parent steps, by going down one folder and up two, and by being absolute. An
    // empty value just clears the parameter.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Kicks\\Deep.wav", samples.root + "Kicks/Deep.wav"},
        {"", ""},
        {"../../etc/x", ""},
        {"Kicks/../../x", ""},
        {"/etc/passwd", ""},
    };
    for (const auto& [value, expected] : cases)
    {
        WriteFactory("P.lpr", PresetText({{"3", value}}));
        ASSERT_TRUE(BuildLpm()) << BuildMessage();
        // A refused path does not fail the load; the parameter is emptied and the refusal shows
        // only in the log.
        ASSERT_TRUE(Lpm().LoadPreset(0, 1)) << value;
        EXPECT_EQ(Name(kPath), expected) << value;
        // A log line is expected only for a non-empty value that was refused, so the empty path
        // must pass silently.
        EXPECT_EQ(log.Contains(" Sample path outside the samples root: " + value), expected.empty() && !value.empty())
            << value;
    }
    // Cut, it would name another file: refused.
    const std::string longName(300, 'k');
    WriteFactory("P.lpr", PresetText({{"3", longName}}));
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    ASSERT_TRUE(Lpm().LoadPreset(0, 1));
    EXPECT_EQ(Name(kPath), "");
    EXPECT_TRUE(log.Contains(" Sample path longer than 256 bytes, refused: "));
}

TEST_F(LocalPresets, SamplePathsAreWrittenRelativeToTheRootWhateverItsSpelling)
{
    const std::string base = mFolder / "Samples/";
    struct Case
    {
        std::string root;
        std::string sample;
        std::string written;
    };
    // The first two cases differ only in the slash at the end of the root and must give the same
    // result. In the third, the sample sits in a sibling folder whose name starts with the root's
    // name, so comparing the texts alone would wrongly accept it.
    const std::vector<Case> cases{
        {base + "Trellion 3", base + "Trellion 3/Kicks/a.wav", "Kicks/a.wav"},
        {base + "Trellion 3/", base + "Trellion 3/Kicks/a.wav", "Kicks/a.wav"},
        {base + "Trellion 3", base + "Trellion 3 Extra/b.wav", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.root + " " + c.sample);
        samples.root = c.root;
        log.Clear();
        generator.params[kPath].bytes.assign(c.sample.begin(), c.sample.end());
        ASSERT_TRUE(BuildLpm()) << BuildMessage();
        // The last argument is false, so the file S left by the previous round is replaced; with
        // true the second round would stop with code 6.
        ASSERT_TRUE(Lpm().SavePreset("S", 1, false));
        // Path is the fourth entry of target 1, hence index 3, and its value is the last attribute
        // written.
        EXPECT_EQ(ParamAttributes(UserFile("S"))[3].back(), "value=" + c.written);
        EXPECT_EQ(log.Contains(" Sample path outside the samples root: " + c.sample), c.written.empty());
        // The parameter is emptied first, so the path read back below can only come from the saved
        // file.
        generator.params[kPath].bytes.clear();
        const auto& users = Lpm().GetUserList();
        const auto at = std::find(users.begin(), users.end(), "S");
        ASSERT_NE(at, users.end());
        // User presets follow the factory ones in the common index, so the place in the user list
        // is shifted by the number of factory presets.
        ASSERT_TRUE(Lpm().LoadPreset(Lpm().GetFactoryList().size() + static_cast<std::size_t>(at - users.begin()), 1))
            << "the saved preset";
        EXPECT_EQ(Name(kPath), c.written.empty() ? std::string() : c.sample) << "read back";
    }
}

TEST_F(LocalPresets, ASaveWritesTheShownEntriesWithTheirPositionsAsIds)
{
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    // Shortened to two bytes, D is saved as AAE=, which shows that the bytes present are encoded
    // as they are, without filling up to four.
    generator.params[kData].bytes = {0, 1};
    ASSERT_TRUE(Lpm().SavePreset("Mine", 0, true));
    EXPECT_EQ(ParamAttributes(UserFile("Mine")),
              (std::vector<std::vector<std::string>>{{"id=0", "value=0.100000"},
                                                     {"id=1", "value=0.200000"},
                                                     {"id=2", "value=0.300000"},
                                                     {"id=3", "value=0.400000"},
                                                     {"id=4", "value=AAE="}}));
    const std::string text = ReadText(UserFile("Mine"));
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the declaration opens the file.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<protection flag=\"User\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<size nb-params=\"5\"/>"), std::string::npos) << text;
    // The new preset is in the list without a call to RefreshPresetList.
    EXPECT_EQ(Lpm().GetUserList(), (std::vector<std::string>{"Mine"}));
    EXPECT_EQ(Name(kName0), std::string("Mine\0\0\0\0", 8));
    ASSERT_FALSE(generator.data.empty());
    EXPECT_FALSE(generator.data.back().notify);
}

TEST_F(LocalPresets, AVerboseSaveNamesEachParameterAndItsPlainValue)
{
    WrapperLib::ParamValueMapping mapping(MappingTools::CreatePotardMappingFromString("linear"));
    // With a linear mapping from 0 to 10, the stored 0.5 of B0 is shown as 5.000000. The file
    // still carries the unmapped value beside it, which is the one a load needs.
    mapping.SetRange(0.0f, 10.0f);
    generator.mappings[kB] = mapping;
    generator.mappings[kB + 1] = mapping;
    generator.params[kB].value = 0.5f;
    generator.params[kMode].value = 0.1f;
    generator.params[kPath].bytes = {'/', 'e', 't', 'c'};
    ASSERT_TRUE(BuildLpm("verbose-save=\"1\"")) << BuildMessage();
    ASSERT_TRUE(Lpm().SavePreset("V", 1, false));
    // Mode shows the item its value falls on, here Low for 0.1. Path has no mapped value, and its
    // value is empty because /etc lies outside the samples root.
    EXPECT_EQ(ParamAttributes(UserFile("V")),
              (std::vector<std::vector<std::string>>{
                  {"param-name=B0", "mapped-value=5.000000", "id=0", "value=0.500000"},
                  {"param-name=B1", "mapped-value=0.000000", "id=1", "value=0.000000"},
                  {"param-name=Mode", "mapped-value=Low", "id=2", "value=0.100000"},
                  {"param-name=Path", "id=3", "value="}}));
    EXPECT_TRUE(log.Contains(" Sample path outside the samples root: /etc"));

    const std::string inside = samples.root + "Kicks/Deep.wav";
    generator.params[kPath].bytes.assign(inside.begin(), inside.end());
    ASSERT_TRUE(Lpm().SavePreset("V", 1, false));
    EXPECT_EQ(ParamAttributes(UserFile("V"))[3].back(), "value=Kicks/Deep.wav");
}

TEST_F(LocalPresets, NumbersAreWrittenWithAPointUnderACommaLocale)
{
    // The locale applies to the whole process. Under this one the C formatting functions would
    // write 0,500000, and reading 0.250000 would stop at the point.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    generator.params[kA].value = 0.5f;
    const bool saved = Lpm().SavePreset("C", 0, false);
    WriteFactory("F.lpr", PresetText({{"0", "0.250000"}}));
    // The file was added after the build, so the list has to be read again before index 0 means F.
    Lpm().RefreshPresetList();
    const bool loaded = Lpm().LoadPreset(0, 0);
    // The locale is put back before the first assertion that can leave the test, which is why both
    // results are kept in variables. Otherwise a failure would leave the comma locale active for
    // the tests that run after it.
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(saved && loaded);
    EXPECT_EQ(ParamAttributes(UserFile("C"))[0][1], "value=0.500000");
    EXPECT_FLOAT_EQ(generator.params[kA].value, 0.25f);
}

TEST_F(LocalPresets, SaveNamesCannotLeaveTheUserFolder)
{
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    // Every name below would land inside the GUI file's folder if it were let through.
    const std::vector<std::string> before = FilesUnder(mFolder / "gui_xml");
    for (const std::string name : {"", "../../x", "/etc/x", "a\\b", "Pads/../../x", ".."})
    {
        EXPECT_FALSE(Lpm().SavePreset(name, 0, false)) << name;
        EXPECT_EQ(Lpm().GetLastError(), 8) << name;
    }
    EXPECT_EQ(FilesUnder(mFolder / "gui_xml"), before) << "nothing written anywhere";

    // A subfolder in a name is accepted, so this fails with 7, a file that could not be created,
    // and not with 8, an invalid name.
    EXPECT_FALSE(Lpm().SavePreset("Pads/New", 0, false));
    EXPECT_EQ(Lpm().GetLastError(), 7) << "a missing subfolder is not made";
    fs::create_directories(Folder() + "User/Pads");
    EXPECT_TRUE(Lpm().SavePreset("Pads/New", 0, false));
    EXPECT_TRUE(fs::is_regular_file(UserFile("Pads/New")));
}

TEST_F(LocalPresets, AnExistingNameIsKeptOrReplacedAsAsked)
{
    // The content is not a valid preset, so finding it unchanged below proves that the refused
    // save did not touch it.
    WriteUser("A.lpr", "old");
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    EXPECT_FALSE(Lpm().SavePreset("A", 0, true));
    EXPECT_EQ(Lpm().GetLastError(), 6);
    EXPECT_EQ(ReadText(UserFile("A")), "old");
    // A successful save also sets the last error back to 0 after the 6 left by the refusal.
    EXPECT_TRUE(Lpm().SavePreset("A", 0, false));
    EXPECT_EQ(Lpm().GetLastError(), 0);
    EXPECT_EQ(ParamAttributes(UserFile("A")).size(), 5u);
}

TEST_F(LocalPresets, FactoryPresetsAreNeverDeleted)
{
    WriteFactory("F.lpr", PresetText({}, "Factory"));
    // G has no flag and is protected by its folder alone, while P lies in the user folder and is
    // protected by its flag alone. Either of the two is enough to refuse a delete.
    WriteFactory("G.lpr", PresetText({}, ""));
    WriteUser("U.lpr", PresetText({}, "User"));
    WriteUser("P.lpr", PresetText({}, "Factory"));
    WriteUser("Broken.lpr", "not xml <");
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    ASSERT_EQ(Lpm().GetUserList(), (std::vector<std::string>{"Broken", "P", "U"}));
    // The common index is F 0, G 1, Broken 2, P 3 and U 4.
    for (std::uint64_t index : {0u, 1u, 3u})
    {
        EXPECT_FALSE(Lpm().DeletePreset(index)) << index;
        EXPECT_EQ(Lpm().GetLastError(), 10) << index;
    }
    // The flag has to be read before a delete, and this file cannot be parsed, so it is kept and
    // the reading error is reported in place of 10.
    EXPECT_FALSE(Lpm().DeletePreset(2));
    EXPECT_EQ(Lpm().GetLastError(), 3) << "an unreadable file stays";
    EXPECT_EQ(FilesUnder(Folder()),
              (std::vector<std::string>{"Factory/F.lpr", "Factory/G.lpr", "User/Broken.lpr", "User/P.lpr",
                                        "User/U.lpr"}));

    EXPECT_TRUE(Lpm().DeletePreset(4));
    EXPECT_FALSE(fs::exists(UserFile("U")));
    EXPECT_EQ(Lpm().GetUserList(), (std::vector<std::string>{"Broken", "P"}));
    EXPECT_FALSE(Lpm().DeletePreset(9));
    EXPECT_EQ(Lpm().GetLastError(), 2);
}

TEST_F(LocalPresets, EachLoadIsOneNamedUndoStepInsideTheLoadingSignals)
{
    UseUndo();
    WriteFactory("A.lpr", PresetText({{"0", "0.9"}}));
    // The attribute becomes the second argument of Begin: true here, false in the build below that
    // leaves it out.
    ASSERT_TRUE(BuildLpm("reverse-undo=\"1\"")) << BuildMessage();
    ASSERT_TRUE(Lpm().LoadPreset(0, 0));
    EXPECT_EQ(undo.calls, (std::vector<std::string>{"Begin(Load A,true)", "End(false)"}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"loading 1", "loading 0"}));
    EXPECT_FALSE(presets->IsLocalPresetLoading());

    ASSERT_TRUE(BuildLpm("history-description=\"Apply\"")) << BuildMessage();
    // BuildLpm clears the recorded writes and the log, while the undo record still holds the calls
    // of the first load, so it is emptied here.
    undo.calls.clear();
    ASSERT_TRUE(Lpm().LoadPreset(0, 0));
    EXPECT_EQ(undo.calls, (std::vector<std::string>{"Begin(Apply A,false)", "End(false)"}));

    undo.calls.clear();
    EXPECT_FALSE(Lpm().LoadPreset(5, 0));
    EXPECT_TRUE(undo.calls.empty()) << "a failed load opens no transaction";
}

TEST_F(LocalPresets, TheLoadingFlagsAreSetDuringTheLoadAndRefuseNestedLoads)
{
    WriteFactory("A.lpr", PresetText({}));
    WriteFactory("B.lpr", PresetText({}));
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    SignalSlotEntry entry;
    ASSERT_TRUE(Lpm().GetSignal("LocalPresetLoading", entry));
    // The entry holds a pointer to the signal inside a boost any. The cast must name the exact
    // signal type, otherwise it throws.
    auto* signal = boost::any_cast<boost::signals2::signal<void(int)>*>(entry.holder);
    std::vector<std::string> seen;
    signal->connect([&](int on) {
        // The flag is read before the nested attempt, so the text describes the state at the
        // moment of the signal.
        seen.push_back(std::to_string(on) + (presets->IsLocalPresetLoading() ? " flag" : " no flag"));
        seen.push_back(Lpm().LoadPreset(1, 0) ? "nested loaded" : "nested refused");
    });
    EXPECT_TRUE(Lpm().LoadPreset(0, 0));
    // The flag is still set while the closing 0 is sent, so a listener cannot start another load
    // from that signal either. It is cleared only after that.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 flag", "nested refused", "0 flag", "nested refused"}));
    EXPECT_FALSE(presets->IsLocalPresetLoading());
    // Still preset 0: the refused attempts to load preset 1 did not move the current index.
    EXPECT_EQ(Lpm().GetCurrentPreset(), 0u);
}

TEST_F(LocalPresets, SlotsStepThroughThePresetsOfTheCurrentTarget)
{
    for (const char* name : {"A.lpr", "B.lpr", "C.lpr"})
        WriteFactory(name, PresetText({}));
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    // The current index is 0 after the build although nothing was loaded yet, so the first step
    // forward goes to B and not to A.
    CallSlot<void()>(Lpm(), "LoadNext");
    EXPECT_EQ(Lpm().GetCurrentNames()[0], "B");
    CallSlot<void()>(Lpm(), "LoadNext");
    EXPECT_EQ(Lpm().GetCurrentNames()[0], "C");

    ASSERT_TRUE(Lpm().LoadPreset(0, 1));
    // From index 0 the step back wraps to 2, the last of the three presets.
    CallSlot<void()>(Lpm(), "LoadPrevious");
    EXPECT_EQ(Lpm().GetCurrentNames()[1], "C") << "wraps to the last preset, target 1 kept";
    EXPECT_EQ(Lpm().GetCurrentTarget(), 1u);

    Calls().clear();
    // The code is set on purpose. If the two LoadIdx calls below reset or changed the last error,
    // the check after them would notice.
    Lpm().GetPresetPathFromIdx(7); // leaves code 2
    // The values -1 and 3 lie just outside the valid range of 0 to 2. The slot drops them before a
    // load starts, so no loading signals are sent, unlike a load that fails on a bad file.
    CallSlot<void(int)>(Lpm(), "LoadIdx", -1);
    CallSlot<void(int)>(Lpm(), "LoadIdx", 3);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Lpm().GetLastError(), 2) << "unchanged";
    CallSlot<void(int)>(Lpm(), "LoadIdx", 1);
    EXPECT_EQ(Lpm().GetCurrentNames()[1], "B");

    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    CallSlot<void()>(Lpm(), "LoadPrevious");
    EXPECT_EQ(Lpm().GetCurrentPreset(), 2u) << "right after creation the last preset";
}

TEST_F(LocalPresets, WithoutPresetsTheStepsDoNothing)
{
    // No file was written, so both lists are empty and a step has no index to wrap to.
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    CallSlot<void()>(Lpm(), "LoadNext");
    CallSlot<void()>(Lpm(), "LoadPrevious");
    EXPECT_TRUE(Calls().empty());
    // Only targets 0 and 1 exist. The name for target 7 is dropped: the list of names does not
    // grow and no parameter is written.
    Lpm().SetPresetName(7, "X");
    EXPECT_EQ(Lpm().GetCurrentNames().size(), 2u);
    EXPECT_TRUE(generator.data.empty());
}

TEST_F(LocalPresets, ANameParameterChangedFromOutsideReachesEveryHandler)
{
    // Both handlers are named by repeating the attribute, the other accepted form beside the
    // comma-separated list.
    ASSERT_TRUE(BuildLpm("handler=\"H1\" handler=\"H2\"")) << BuildMessage();
    auto& h1 = dynamic_cast<RecordingPresetHandler&>(Component("H1"));
    auto& h2 = dynamic_cast<RecordingPresetHandler&>(Component("H2"));
    EXPECT_EQ(h1.manager, &Lpm());
    // The name ends at the first zero byte, so the x after it must not show up and the handlers
    // get Soft.
    generator.params[kName1].bytes = {'S', 'o', 'f', 't', 0, 'x', 0, 0};
    Lpm().UpdateViewFromModel(kName1);
    // A0 is not a name parameter, so this call must not reach the handlers; the single expected
    // entry below covers that as well.
    Lpm().UpdateViewFromModel(kA);
    const std::vector<std::pair<std::uint64_t, std::string>> expected{{1, "Soft"}};
    EXPECT_EQ(h1.told, expected);
    EXPECT_EQ(h2.told, expected);
    EXPECT_EQ(Lpm().GetCurrentNames()[1], "Soft");

    // This destroys the manager while the handlers live on, so the stored pointer has to be
    // cleared. Lpm() must not be used after this line.
    recording.reset();
    EXPECT_EQ(h1.manager, nullptr) << "the manager's end unbinds its handlers";
}

TEST_F(LocalPresets, LoadsWorkWithoutAnUndoSystem)
{
    WriteFactory("A.lpr", PresetText({{"0", "0.9"}}));
    // UseUndo is not called here, so the load has to write its values without opening a
    // transaction.
    ASSERT_TRUE(BuildLpm()) << BuildMessage();
    EXPECT_TRUE(Lpm().LoadPreset(0, 0));
    EXPECT_FLOAT_EQ(generator.params[kA].value, 0.9f);
    EXPECT_TRUE(undo.calls.empty());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
