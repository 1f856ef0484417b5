// Actions driven by small XML files: the routing files of the XML data
// loader and the local preset of the local preset resetter.

#include "wrapperlib/src/actions/tests/SamplesTestSupport.h"

#include "basictools/xml/XmlFiles.h"
#include "wrapperlib/src/actions/LocalPresetReseter.h"
#include "wrapperlib/src/actions/XMLDataLoader.h"

namespace Corvane::WrapperLib::Test
{
namespace
{

/** Counts the changes of the parameters it watches. */
class CountingWatcher : public IParamListener
{
public:
    void OnParamChanged(std::uint32_t, const ParamValue&, std::uint32_t) override { ++mChanges; }
    int mChanges = 0;
};

std::string Routing(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<rootnode>" + body + "</rootnode>\n";
}

// Built byte by byte because most masks contain zero bytes, at which a string made from a literal
// would end.
std::string Mask(std::initializer_list<int> bytes)
{
    std::string mask;
    for (const int b : bytes)
        mask.push_back(static_cast<char>(b));
    return mask;
}

class XmlDataLoaderTest : public SamplesTest
{
protected:
    std::string LogText() const
    {
        std::string text;
        for (const std::string& line : mLog.Lines())
            text += line;
        return text;
    }

    /** Four routing files and a loader of "Algo" into "Routing". */
    void LoadFourAlgorithms()
    {
        // The mask holds one bit per pair, at dest * 6 + src - 1. Files one to three set bits 0, 1
        // and 2 of the first byte: 0x01, 0x02 and 0x04. In the fourth, dest 1 with src 1 gives bit
        // 6, which is 0x40 in byte 0, and dest 1 with src 3 gives bit 8, which is 0x01 in byte 1.
        mFolder.WriteFile("algo/r1.xml", Routing(R"(<dest id="0"><src id="1"/></dest>)"));
        mFolder.WriteFile("algo/r2.xml", Routing(R"(<dest id="0"><src id="2"/></dest>)"));
        mFolder.WriteFile("algo/r3.xml", Routing(R"(<dest id="0"><src id="3"/></dest>)"));
        mFolder.WriteFile("algo/r4.xml", Routing(R"(<dest id="1"><src id="1"/><src id="3"/></dest>)"));
        ASSERT_EQ(LoadPart(R"(<xml_data_loader src="Algo" dest="Routing">)"
                           R"(<child path="algo/r1.xml"/><child path="algo/r2.xml"/>)"
                           R"(<child path="algo/r3.xml"/><child path="algo/r4.xml"/></xml_data_loader>)"),
                  "");
    }
};

TEST_F(XmlDataLoaderTest, TheSourceValuePicksTheFileWhoseRoutingIsWritten)
{
    LoadFourAlgorithms();
    CountingWatcher watcher;
    mController.RegisterController(Slot1("Routing"), &watcher);
    struct Case
    {
        float value;
        std::string mask;
    };
    // The file index is the value times the number of files, truncated: 0.74 gives 2.96 and so the
    // third file. Neighbouring rows must pick different files, since each step expects exactly one
    // change of the destination.
    const Case cases[] = {
        {1.0f, Mask({0x40, 0x01, 0, 0, 0, 0})}, // 4 × 1.0 is held at the fourth file
        {0.49f, Mask({0x02, 0, 0, 0, 0, 0})},   // 1.96 truncated: the second
        {0.0f, Mask({0x01, 0, 0, 0, 0, 0})},
        {0.74f, Mask({0x04, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        const int before = watcher.mChanges;
        Set("Algo", c.value);
        EXPECT_EQ(Bytes("Routing"), c.mask);
        EXPECT_EQ(watcher.mChanges, before + 1);
    }
    // The same value again loads nothing.
    Set("Algo", 0.74f);
    // One change for each of the four cases, and none for the repeated 0.74.
    EXPECT_EQ(watcher.mChanges, 4);
}

TEST_F(XmlDataLoaderTest, ARoutingFileThatCannotBeUsedLeavesTheDestination)
{
    LoadFourAlgorithms();
    const std::string second = mFolder / "algo/r2.xml";
    struct Case
    {
        const char* what;
        std::string content; // "" removes the file
        std::string category;
        std::string logged;  // "" for no line
    };
    // A dest or src without an id is passed over silently, while an id that is out of range or not
    // entirely a number is logged with the file's path. Either way the mask of the first file has
    // to survive. The category differs too: a wrong root element is logged under "midi", the other
    // errors under "description".
    const Case cases[] = {
        {"dest without id", Routing(R"(<dest><src id="1"/></dest>)"), "", ""},
        {"src without id", Routing(R"(<dest id="1"><src/></dest>)"), "", ""},
        {"dest above the mask", Routing(R"(<dest id="8"><src id="1"/></dest>)"), "description",
         "[XML] Error on parse XML data file " + second + " : dest id 8 is outside 0..7"},
        {"src outside the mask", Routing(R"(<dest id="0"><src id="7"/></dest>)"), "description",
         "[XML] Error on parse XML data file " + second + " : src id 7 is outside 1..6"},
        {"id not a number", Routing(R"(<dest id="one"><src id="1"/></dest>)"), "description",
         "[XML] Error on parse XML data file " + second + " : dest id is not a number: \"one\""},
        {"id not wholly a number", Routing(R"(<dest id="1"><src id=" 1x"/></dest>)"), "description",
         "[XML] Error on parse XML data file " + second + " : src id is not a number: \" 1x\""},
        {"no rootnode", "<other/>", "midi", " Error on opening XML file : algorithm = " + second},
        {"gone", "", "description", "[XML] Error on parse algorithm file " + second},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Going back to 0 loads the intact first file, so every case starts from the known mask
        // 0x01. The later 0.3 gives 1.2, truncated to 1, and so picks the second file, the one
        // being spoiled.
        Set("Algo", 0.0f);
        ASSERT_EQ(Bytes("Routing"), Mask({0x01, 0, 0, 0, 0, 0}));
        if (c.content.empty())
            std::filesystem::remove(second);
        else
            mFolder.WriteFile("algo/r2.xml", c.content);
        // Cleared after the step back to the first file, so what is counted below comes from the
        // second file alone.
        mLog.Clear();
        Set("Algo", 0.3f);
        EXPECT_EQ(Bytes("Routing"), Mask({0x01, 0, 0, 0, 0, 0}));
        if (c.logged.empty())
        {
            EXPECT_EQ(mLog.Count(), 0);
        }
        else
        {
            // The located form: file, line and function before the text.
            EXPECT_TRUE(mLog.Contains("| " + c.category + " | error | XMLDataLoader.cpp:")) << LogText();
            EXPECT_TRUE(mLog.Contains("] " + c.logged + "\n")) << LogText();
        }
    }
}

TEST_F(XmlDataLoaderTest, TheElementMustGiveOneFoundFilePerValue)
{
    // Empty routings are enough here, because the cases look at the element itself and at whether
    // its files are found.
    mFolder.WriteFile("algo/r1.xml", Routing(""));
    mFolder.WriteFile("algo/r2.xml", Routing(""));
    // Algo3 has three values. The second case lists three children but one names a file that does
    // not exist; it is not counted, so the message again says 2. Each body starts inside the
    // opening tag and brings its own closing bracket.
    const std::pair<std::string, std::string> cases[] = {
        {R"(src="Algo3" dest="Routing"><child path="algo/r1.xml"/><child path="algo/r2.xml"/>)",
         "[XMLDataLoader] Number of child:  2 != Numbers of param values: 3"},
        {R"(src="Algo3" dest="Routing"><child path="algo/r1.xml"/><child path="algo/r2.xml"/>)"
         R"(<child path="algo/none.xml"/>)",
         "[XMLDataLoader] Number of child:  2 != Numbers of param values: 3"},
        {R"(src="A" dest="Routing">)", "[XMLDataLoader] SrcParam must be discrete: A"},
        {R"(src="Algo3" dest="Nope">)", "[XMLDataLoader] unknown parameter: Nope"},
        {R"(src="Algo3" dest="Routing"><file path="algo/r1.xml"/>)", "[XMLDataLoader] Unknown node file"},
        {R"(src="Algo3" dest="Routing"><child/>)", "Attribute (path) required not defined"},
    };
    for (const auto& [body, message] : cases)
    {
        SCOPED_TRACE(body);
        EXPECT_EQ(LoadPart("<xml_data_loader " + body + "</xml_data_loader>"), message);
    }
}

// Tests the resetter through its whole path: a part file creates the action, a local preset file
// is written, and a notification from the preset manager makes the action read that file and write
// its values to A and B. The file is read at the notification, so a test can change it between two
// notifications without loading the action again.
class LocalPresetTest : public SamplesTest
{
protected:
    /** The product's resources lie in "product/res", so local presets in
        "product/resources", both inside the temporary folder. */
    void SetUp() override
    {
        SamplesTest::SetUp();
        Resources::GetInstance().SetResourcesFolder(mFolder / "product/res");
    }
    /** A resetter of "A" and "B" with the enable parameter named. */
    void LoadResetter(const std::string& enable = "Enable")
    {
        ASSERT_EQ(LoadProductPart(R"(<local_preset_reseter path="local/reset.xml" reset-enable-param=")" + enable +
                                  R"("><param name="A"/><param name="B"/></local_preset_reseter>)"),
                  "");
    }
    // Writes the part file into the resources folder set in SetUp and loads it into slot 1,
    // replacing the slot's earlier actions. Returns the error message, which is empty on success.
    std::string LoadProductPart(const std::string& body)
    {
        mFolder.WriteFile("product/res/Part_actions.xml", "<rootnode syntax_version=\"2\">" + body + "</rootnode>");
        return Load(1, "Part");
    }
    void WriteLocalPreset(const std::string& content) { mFolder.WriteFile("product/resources/local/reset.xml", content); }
    void PresetChanged() { mController.GetPresetManager()->NotifyCurrentPresetChanged(); }
    // Expects the resetter to be the first action of slot 1; at() and the reference cast throw
    // when it is not. The reference is good until the slot is loaded again.
    LocalPresetReseter& Resetter() { return dynamic_cast<LocalPresetReseter&>(*mController.Live(1).mActions.at(0)); }
};

TEST_F(LocalPresetTest, TheFilesValuesAreWrittenInOrderWhenTheyMatchTheParameters)
{
    LoadResetter();
    // The switch has to be on, or the notifications below would load nothing.
    Set("Enable", 1.0f);
    struct Case
    {
        const char* what;
        std::string params;
        float a;
        float b;
        std::string logged; // "" for no line
    };
    // Values go to the declared parameters by position: the first param to A, the second to B. The
    // name attribute and other elements are ignored, and 1.5 is written without being limited to
    // 1. A wrong count or a param without a value writes nothing at all, not even the 0.5 before
    // it. Text is read up to where the number ends, so "x" gives 0 and ".75e0abc" gives 0.75.
    const Case cases[] = {
        {"two values", R"(<param value="0.25"/><other/><param name="x" value="1.5"/>)", 0.25f, 1.5f, ""},
        {"three values", R"(<param value="0.5"/><param value="0.5"/><param value="0.5"/>)", 0.0f, 0.0f,
         "Error, the number of params declared does not correspond to the number of parameters in the preset "
         "file"},
        {"no values", "", 0.0f, 0.0f,
         "Error, the number of params declared does not correspond to the number of parameters in the preset "
         "file"},
        {"a param without value", R"(<param value="0.5"/><param/>)", 0.0f, 0.0f, ""},
        {"no number", R"(<param value="x"/><param value=".75e0abc"/>)", 0.0f, 0.75f, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both start from 0, so values left by the previous case cannot pass for a successful
        // load, and an expected 0 means that nothing was written or that 0 was read.
        Set("A", 0.0f);
        Set("B", 0.0f);
        WriteLocalPreset(Routing(c.params));
        mLog.Clear();
        PresetChanged();
        EXPECT_FLOAT_EQ(Value("A"), c.a);
        EXPECT_FLOAT_EQ(Value("B"), c.b);
        if (c.logged.empty())
        {
            // Looks just for lines of the resetter's own category; other lines in the log do not
            // matter here.
            EXPECT_FALSE(mLog.Contains("| LocalPresetReseter |"));
        }
        else
        {
            // The located form: file, line and function before the text.
            EXPECT_TRUE(mLog.Contains("| LocalPresetReseter | error | LocalPresetReseter.cpp:"));
            EXPECT_TRUE(mLog.Contains("] " + c.logged + "\n"));
        }
    }

    EXPECT_EQ(Resetter().GetPresetPath(), mFolder / "product/resources/local/reset.xml");
    // A file with another root element is refused, and the message names the full path.
    WriteLocalPreset("<notrootnode/>");
    mLog.Clear();
    PresetChanged();
    EXPECT_TRUE(mLog.Contains("LocalPresetReseter.cpp:"));
    EXPECT_TRUE(mLog.Contains("]  Error on opening XML file (" + Resetter().GetPresetPath() + ")"));
}

TEST_F(LocalPresetTest, TheEnableParameterAndTheHostStateDecideWhetherItLoads)
{
    WriteLocalPreset(Routing(R"(<param value="0.25"/><param value="0.75"/>)"));
    struct Case
    {
        const char* what;
        const char* enableName;
        float enable;
        bool restoring;
        bool initialised;
        bool loads;
    };
    // The switch counts as on from 0.5, so 0.4 is off. A name that matches no parameter leaves the
    // loading on. While the host restores its state, the switch is overruled both ways: after
    // initialisation nothing loads even at 1, during initialisation the file loads even at 0.
    const Case cases[] = {
        {"enabled", "Enable", 0.5f, false, true, true},
        {"disabled", "Enable", 0.4f, false, true, false},
        {"unknown enable parameter", "Nope", 0.0f, false, true, true},
        {"state restored after initialisation", "Enable", 1.0f, true, true, false},
        {"state restored during initialisation", "Enable", 0.0f, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The name of the enable parameter is part of the element, so each case needs a fresh
        // action.
        LoadResetter(c.enableName);
        Set("Enable", c.enable);
        Set("A", 0.0f);
        mController.SetSettingState(c.restoring);
        mController.mInitialised = c.initialised;
        PresetChanged();
        // Both flags go back before the next case, so that its loading and its writes to Enable
        // and A run in the ordinary state.
        mController.SetSettingState(false);
        mController.mInitialised = false;
        EXPECT_FLOAT_EQ(Value("A"), c.loads ? 0.25f : 0.0f);
    }

    // A reloaded slot leaves the preset manager: nothing reaches the old one.
    ASSERT_EQ(LoadProductPart(""), "");
    // The last case left 0.25 in A. It is set to 0 because the preset file still exists, and a
    // resetter that was still listening would write 0.25 again.
    Set("A", 0.0f);
    PresetChanged();
    EXPECT_FLOAT_EQ(Value("A"), 0.0f);
}

TEST_F(LocalPresetTest, TheFileLiesInTheResourcesFolderOrTheSharedFolder)
{
    // Creates the action directly from a parsed element, with a context whose folder can be chosen
    // freely. The path is worked out at creation and the preset file need not exist.
    const auto pathFor = [&](const std::string& resourcesFolder, const std::string& attributes) {
        auto document = ParseXmlString("<local_preset_reseter " + attributes +
                                       R"( reset-enable-param="Enable"><param name="A"/></local_preset_reseter>)");
        JuceCorvaneLib::DeclarativeUI::SShared context;
        context.resourcesFolder = resourcesFolder;
        context.AddDoubleConstant("SHARED", 1.0, false);
        const auto reseter = LocalPresetReseter::Create(*document->Root(), "local_preset_reseter",
                                                        MakeSlotParamIdResolver(mController, 1), mController,
                                                        context, kSamplesInstrument);
        return reseter->GetPresetPath();
    };
    // The last folder, "res", is replaced by "resources" whether or not a slash follows it, and a
    // backslash in the attribute becomes a slash.
    EXPECT_EQ(pathFor("/product/res/", R"(path="local\reset.xml")"), "/product/resources/local/reset.xml");
    EXPECT_EQ(pathFor("/product/res", R"(path="local\reset.xml")"), "/product/resources/local/reset.xml");

    std::filesystem::create_directories(mFolder / "shared/Corvane/Shared");
    // path-shared is an expression: SHARED is 1 in the context, which switches from the product's
    // folder to the shared one, with a folder for the instrument in between.
    EXPECT_EQ(pathFor("/product/res/", R"(path="reset.xml" path-shared="${SHARED}")"),
              Resources::GetInstance().GetSharedFolder() + "Instrument 15/reset.xml");

    // The parameters are checked when the element is loaded, not when a preset changes. Routing
    // exists but holds bytes, so it is refused as well.
    const std::pair<const char*, const char*> errors[] = {
        {R"(<param name="Nope"/>)", "[LocalPresetReseter] preset parameter not found: Nope"},
        {R"(<param name="Routing"/>)", "[LocalPresetReseter] preset parameters must be floats: Routing"},
    };
    for (const auto& [param, message] : errors)
        EXPECT_EQ(LoadProductPart(std::string(R"(<local_preset_reseter path="x.xml" reset-enable-param="Enable">)") +
                                  param + "</local_preset_reseter>"),
                  message);
    EXPECT_EQ(LoadProductPart(R"(<local_preset_reseter reset-enable-param="Enable"/>)"),
              "local_preset_reseter: Attribute (path) required not defined");
}

} // namespace
} // namespace Corvane::WrapperLib::Test
