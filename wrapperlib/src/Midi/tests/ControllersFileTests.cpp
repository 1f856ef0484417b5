/*
 * Checks how controller files are read into definitions, and the exact error texts when they are
 * refused. Most tests write small XML files to a temporary folder and run the reader over them
 * with Resolve and DiscreteCount in place of an instrument's parameters. Load turns a failed read
 * into a text that can be compared, so one table can hold good and bad input side by side. The
 * later tests cover includes, the per-instrument file and the controllers file in the resources
 * folder.
 */
#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/Midi/ControllersFileReader.h"

#include "basictools/xml/XmlFiles.h"

#include <gtest/gtest.h>

namespace Corvane::WrapperLib
{
namespace
{

// Knows two parameters; the -1 for any other name is what makes the "Nope" case fail with a bad
// parameter name.
std::int32_t Resolve(const std::string& name)
{
    if (name == "Cutoff")
        return 10;
    if (name == "Mode")
        return 11;
    return -1;
}

// Parameter 11 ("Mode") is a list of three items, which is why its test node below carries three
// value strings. The 0 marks a parameter without a list, such as 10.
std::int32_t DiscreteCount(std::int32_t id)
{
    return id == 11 ? 3 : 0;
}

/** A file with the default controller "K" holding the given controller
    attributes and body. */
std::string File(const std::string& attributes, const std::string& body)
{
    return "<rootnode><defaultcontroller name=\"K\"/><controller name=\"K\" midiname=\"Keys\" " + attributes + ">" +
           body + "</controller></rootnode>";
}

// The outcome of one read: the content, and the exception's message, or "no exception" when
// nothing was thrown.
struct Loaded
{
    ControllersFileContent mContent;
    std::string mError = "no exception";
};

// The default name matters: the expected messages in the table below contain the path of main.xml.
Loaded Load(const Corvane::Test::TempFolder& folder, const std::string& text, const std::string& name = "main.xml")
{
    const std::string path = folder.WriteFile(name, text);
    Loaded loaded;
    XmlDocument document;
    const XmlNode* root = GetXmlRootNode(path, document);
    // Parsing the XML happens before this point, so mError holds what the reader itself throws.
    // The document is a local of this function because the node tree has to stay alive until Read
    // returns.
    loaded.mError = Corvane::Test::MessageOf([&] {
        ControllersFileReader(path, Resolve, DiscreteCount).Read(root, "", loaded.mContent);
    });
    return loaded;
}

TEST(ControllersFile, ReadsControllerOptionsAndFailsWithTheFilesTexts)
{
    Corvane::Test::TempFolder folder;
    const std::string f = folder / "main.xml";
    struct Case
    {
        std::string mAttributes;
        std::string mBody;
        std::string mError;
        std::int32_t mForward;
    };
    // Left without its closing "/>" so that a row can add further attributes, such as onvalue,
    // before ending the node.
    const std::string paramAction = "<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"1\"";
    // The forward mode is compared in the rows that read without an error; in the failing rows its
    // 0 is a filler. Messages are compared whole, so the path prefix, which some errors have and
    // others lack, is part of what is checked.
    const Case cases[] = {
        {"midiforward=\"0\"", "", "no exception", 0},
        {"midiforward=\"1\"", "", "no exception", 1},
        {"midiforward=\"all\"", "", "no exception", 1},
        {"midiforward=\"parts\"", "", "no exception", 2},
        {"midiforward=\"2\"", "", f + ": midiforward: expected (0/1/all/parts), got '2'.", 0},
        {"midiname=\"Two\" inputname=\"In\"", "",
         f + ": K : there must be as much midi input names as output names.(or don't give any input name to use the "
             "same as output).",
         0},
        {"", "<action type=\"lcd\" version=\"2\" init=\"1\"/>", "K: lcd or soft_connect action can't be done at init.",
         0},
        {"", "<action type=\"lcd\" version=\"2\" on_close=\"1\"/>", "no exception", 0},
        {"", paramAction + " onvalue=\"128\"/>", "K: onvalue must be between 0 and 127.", 0},
        // Numbers are their whole text: "12x" was once 12.
        {"", paramAction + " onvalue=\"12x\"/>", "K: Bad onvalue: 12x", 0},
        {"", "<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"1 \"/>", "K: Bad itemid: 1 ", 0},
        {"", "<action type=\"set_value\" version=\"1x\" init=\"1\" itemid=\"1\"/>",
         "K: Bad version for action node: '1x'", 0},
        {"patchid_global=\"0x1G\"", "",
         f + ": K : attribute patchid_global is not a whole number from -2147483648 to 2147483647: \"0x1G\"", 0},
        {"patchid_global=\"0x7F\"", "", "no exception", 0},
        {"", "<actions type=\"set_value\" version=\"1\"><control control=\"128\" itemid=\"2\"/></actions>",
         "K: attribute control is not a whole number from 0 to 127: \"128\"", 0},
        {"", "<action type=\"set_value\" version=\"1\" init=\"1\"><item itemid=\"0\"/></action>",
         "K: cannot have itemid=0. You must use all_items_off='1' (all others items are off)", 0},
        {"", "<action type=\"set_value\" version=\"1\" init=\"1\"><item all_items_off=\"true\"/></action>",
         "K: noitem=1 is the only syntax enabled with attribute all_items_off", 0},
        {"", paramAction + "/>" + paramAction + "/>", "K: param Cutoff has been assigned twice.", 0},
        {"", paramAction + "/><actions type=\"set_value\" version=\"1\"><param param=\"Cutoff\" itemid=\"2\"/></actions>",
         "K: paramid 10 have been assigned two times.", 0},
        {"", "<action type=\"set_value\" version=\"3\" init=\"1\" itemid=\"1\"/>",
         "K: Action 'set_value' not supported by protocol version 3", 0},
        {"", "<action type=\"rpn\" version=\"9\" init=\"1\" itemid=\"1\"/>", "no exception", 0},
        {"", "<action type=\"blink\" version=\"1\" init=\"1\"/>", "K: Unknown midi message type 'blink'", 0},
        {"", "<action type=\"set_value\" version=\"1\" param=\"Nope\" itemid=\"1\"/>", "K: bad parameter name: Nope", 0},
        {"", "<device outputname=\"Out\"/>",
         f + ": K : In device nodes, you must give both outputname and inputname, or just midiname by itself.", 0},
    };
    for (const Case& c : cases)
    {
        // Every row runs through the same expectations, so the trace with the row's XML is what
        // tells which one failed.
        SCOPED_TRACE(c.mAttributes + c.mBody);
        const Loaded loaded = Load(folder, File(c.mAttributes, c.mBody));
        EXPECT_EQ(loaded.mError, c.mError);
        if (c.mError == "no exception")
        {
            EXPECT_EQ(loaded.mContent.mDefinitions.at(0).mForwardMode, c.mForward);
        }
    }
}

TEST(ControllersFile, ReadsValuesItemsAndDevices)
{
    Corvane::Test::TempFolder folder;
    const Loaded loaded = Load(
        folder,
        File("midiname=\"Second\"",
             "<device outputname=\"Out\" inputname=\"In\"/><device midiname=\"Both\"/>"
             "<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"4\" onvalue=\"0x7F\" async=\"1\"/>"
             "<action type=\"set_led\" version=\"1\" init=\"1\" onvalue=\"-3\"><item itemid=\"5\"/>"
             "<item all_items_off=\"1\"/></action>"
             "<actions type=\"set_led_color_string\" version=\"2\">"
             "<param param=\"Mode\" itemid=\"9\"><value string=\"0x0A0B\"/><value string=\"0xABC\"/>"
             "<value string=\"FF0000,3\"/></param></actions>"
             "<actions type=\"set_value\" version=\"1\" index=\"7\"><control control=\"74\" itemid=\"3\"/></actions>"));
    // Stops here on a failed read, as the at() calls below would throw on missing definitions and
    // hide the message.
    ASSERT_EQ(loaded.mError, "no exception");
    const ControllerDefinition& k = loaded.mContent.mDefinitions.at(0);
    // The controller tag carries midiname twice, "Keys" from File and "Second" from the
    // attributes, and both count. The device nodes follow in file order: a lone midiname goes into
    // both lists, while outputname and inputname fill one each. The lists stay the same length, so
    // entry 2 pairs "Out" with "In".
    EXPECT_EQ(k.mOutputNames, (std::vector<std::string>{"Keys", "Second", "Out", "Both"}));
    EXPECT_EQ(k.mInputNames, (std::vector<std::string>{"Keys", "Second", "In", "Both"}));
    const OutputAction& cutoff = k.mParamActions.at(10);
    // Hexadecimal is accepted: 0x7F is 127, the highest onvalue allowed.
    EXPECT_EQ(cutoff.mOnValue, 127);
    EXPECT_TRUE(cutoff.mAsync);
    // A negative onvalue is not refused as 128 is: the -3 in the file is stored as -1.
    EXPECT_EQ(k.mInitActions.at(0).mOnValue, -1);
    // The all_items_off item is stored as id 0, after the 5 that precedes it. That is why a plain
    // itemid of 0 is refused in the table above.
    EXPECT_EQ(k.mInitActions.at(0).mItems, (std::vector<std::int32_t>{5, 0}));
    const OutputAction& mode = k.mParamActions.at(11);
    // A string with 0x is turned into bytes, two digits each, so 0x0A0B gives two bytes. The three
    // digits of 0xABC do not pair up and give an empty string, which still keeps its place in the
    // list. Text without the prefix is kept as written.
    EXPECT_EQ(mode.mValues, (std::vector<std::string>{"\x0A\x0B", "", "FF0000,3"}));
    // The node has no index attribute, and 255 is what the action then holds.
    EXPECT_EQ(mode.mIndex, 255);
    // Control actions are keyed by their control number, 74 here, and have no parameter, hence the
    // -1. The index of 7 is written on the enclosing actions node and reaches the action from
    // there.
    const OutputAction& cc = k.mCCActions.at(74);
    EXPECT_EQ(cc.mParamId, -1);
    EXPECT_TRUE(cc.mOnlyIfChanged);
    EXPECT_EQ(cc.mIndex, 7);
}

TEST(ControllersFile, IncludesAddControllersAndNamesAreListedOnce)
{
    Corvane::Test::TempFolder folder;
    // Defines "K" a second time and adds "L", to show what happens to a name that is in both
    // files.
    folder.WriteFile("inc/other.xml", "<rootnode><defaultcontroller name=\"K\"/>"
                                      "<controller name=\"K\" midiname=\"Included\"/>"
                                      "<controller name=\"L\" midiname=\"Ell\"/></rootnode>");
    const std::string text = "<rootnode><defaultcontroller name=\"K\"/><controller name=\"K\" midiname=\"Main\"/>"
                             "<include controllers=\"inc/other.xml\"/></rootnode>";
    const Loaded loaded = Load(folder, text);
    ASSERT_EQ(loaded.mError, "no exception");
    // Reading keeps both definitions of "K", the main file's first and then the included ones,
    // which makes three. The list of names below drops the repeat and has two.
    ASSERT_EQ(loaded.mContent.mDefinitions.size(), 3u);
    EXPECT_EQ(loaded.mContent.mDefinitions[0].mOutputNames.at(0), "Main");
    EXPECT_EQ(loaded.mContent.mDefinitions[1].mName, "K");
    EXPECT_EQ(ControllersFileReader::ParseControllerNames(folder / "main.xml", ""),
              (std::vector<std::string>{"K", "L"}));
}

TEST(ControllersFile, ThePerInstrumentFileAddsItsControllersWhenItExists)
{
    Corvane::Test::TempFolder folder;
    const std::string main = folder.WriteFile(
        "main.xml", "<rootnode><defaultcontroller name=\"K\"/><controller name=\"K\" midiname=\"M\"/></rootnode>");
    const std::string extra = folder.WriteFile(
        "extra.xml", "<rootnode><defaultcontroller name=\"E\"/><controller name=\"E\" midiname=\"X\"/></rootnode>");
    // The first pass names a file that exists, the second one that does not; a missing
    // per-instrument file is no error and just adds nothing.
    for (const std::string& perInstrument : {extra, folder / "missing.xml"})
    {
        XmlDocument document;
        // Made anew in each pass, so that the size below counts the definitions of a single read.
        ControllersFileContent content;
        ControllersFileReader(main, Resolve, DiscreteCount).Read(GetXmlRootNode(main, document), perInstrument, content);
        EXPECT_EQ(content.mDefinitions.size(), perInstrument == extra ? 2u : 1u);
        // The two counts agree because "K" and "E" differ; with a repeated name the list would be
        // the shorter one.
        EXPECT_EQ(ControllersFileReader::ParseControllerNames(main, perInstrument).size(), content.mDefinitions.size());
    }
}

TEST(ControllersFile, AFileIncludingItselfIsListedOnceWithAWarning)
{
    Corvane::Test::TempFolder folder;
    const std::string path =
        folder.WriteFile("self.xml", "<rootnode><defaultcontroller name=\"K\"/><controller name=\"K\" midiname=\"M\"/>"
                                     "<include controllers=\"self.xml\"/></rootnode>");
    Corvane::Test::CapturingLogSink log;
    CLog::GetInstance().SetCategoryLevel("midi", CLog::kDebug);
    // Following the include would lead back to the same file without end; it has to be skipped for
    // this call to return.
    EXPECT_EQ(ControllersFileReader::ParseControllerNames(path, ""), (std::vector<std::string>{"K"}));
    EXPECT_TRUE(log.Contains("Recursive include skipped: "));
}

TEST(ControllersFile, TheProductFileReadsWithItsParameterNames)
{
    const std::string path = std::string(TRELLION_RESOURCES_DIR) + "/controllers/controllers.prefmidi.xml";
    XmlDocument document;
    const XmlNode* root = GetXmlRootNode(path, document);
    ASSERT_NE(root, nullptr);
    // Each lookup gets a new id, so two parameters of one controller cannot collide and trip the
    // check for a double assignment.
    int next = 100;
    ControllersFileContent content;
    // Every name resolves; each is a list of items, as the lights are.
    ControllersFileReader(path, [&next](const std::string&) { return next++; }, [](std::int32_t) { return 3; })
        .Read(root, "", content);
    // Has to stop the test on a mismatch, as the indices 0 to 3 are used unchecked below.
    ASSERT_EQ(content.mDefinitions.size(), 4u);
    EXPECT_EQ(content.mDefinitions[0].mParamActions.size(), 5u);
    // The keyboards: each its display and its lights (the plug-in's own
    // keyboard tests read this file with the instrument's real names).
    const std::pair<const char*, std::size_t> keyboards[] = {
        {"Tastera mk3", 4}, {"Tastera Essential mk3", 6}, {"Pocketa 3", 1}};
    // Definition 0 was checked above, so keyboard i is found at i + 1.
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(content.mDefinitions[i + 1].mName, keyboards[i].first);
        EXPECT_EQ(content.mDefinitions[i + 1].mParamActions.size(), keyboards[i].second) << keyboards[i].first;
    }
    EXPECT_EQ(content.mDefaultName, "Generic MIDI Controller");
}

} // namespace
} // namespace Corvane::WrapperLib
