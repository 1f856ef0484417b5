/*
 * Checks how MIDI configurations pass between the manager and its XML files: what is written, what
 * is left out and which input is refused. Every test has its own temporary folder, and results are
 * often read back by a second manager over the same folder, so that they come from the file and
 * not from memory. Messages and attributes are compared as exact text, so a new wording or
 * attribute order in the manager needs a change here. A log sink has to exist before the call
 * whose messages it checks.
 */
#include "jucecorvanelib/src/Midi/tests/MidiTestSupport.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{
namespace
{
using MidiTest::MakeConfig;

// The first layout is called Default here but is expected back as Generic.
constexpr const char* kFactoryFile = R"(<?xml version="1.0" encoding="utf-8"?>
<rootnode>
  <midiconfig name="Default" factory="1">
    <assignment controller="74" paramid="3" channel="0" takeover="hook"/>
  </midiconfig>
  <midiconfig name="Tastera" factory="1">
    <assignment controller="20" paramid="4" channel="0"/>
  </midiconfig>
</rootnode>
)";

class MidiConfigFileTest : public ::testing::Test
{
protected:
    MidiConfigFileTest() { mManager = MakeManager(); }

    // Each call gives an independent manager over the same folders with nothing loaded yet, so two
    // of them can act as two running instances or as writer and reader.
    std::unique_ptr<MidiConfigManager> MakeManager() const
    {
        auto manager = std::make_unique<MidiConfigManager>();
        manager->SetFolders(
            MidiConfigManager::Folders{mFolder / "resources", mFolder / "user", mFolder / "shared", ""});
        // Accepts ids 0 to 999; the tests use 5000 and 999999 as ids that fail this check.
        manager->SetParamIdCheck([](std::int32_t id) { return id >= 0 && id < 1000; });
        return manager;
    }
    // Writes to the path that ReloadMIDIConfigs reads as the user file. The body goes inside the
    // root node, and the returned path is the one that messages quote. Loops call this again for
    // each case and rely on the old content being replaced.
    std::string WriteUserFile(const std::string& body) const
    {
        return mFolder.WriteFile("user/tmp/plugin.prefmidi.xml",
                                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"2\">\n" + body +
                                     "</rootnode>\n");
    }
    std::string Read(const std::string& path) const { return Corvane::Test::TempFolder::ReadFile(path); }

    // Declared before the manager, so the folder exists when the constructor builds the manager
    // and is removed after it is gone.
    Corvane::Test::TempFolder mFolder;
    std::unique_ptr<MidiConfigManager> mManager;
};

// Not everything set here is meant to survive. The range, the relative flag and the parameter ids
// come back; the takeover mode, the non-exclusive flag and the two flags passed for controller 12
// return to their defaults.
TEST_F(MidiConfigFileTest, UserFileRoundTripsWhatTheWriterKeeps)
{
    // Each triple is controller, channel and parameter id: {11, 2, 101} puts parameter 101 on
    // controller 11 of channel 2.
    MidiAssignmentConfig mine = MakeConfig("Mine", false, {{10, 0, 100}, {11, 2, 101}});
    // 100 / 127 is a whole step of 1/127, so it is not rounded on the way and is written as
    // 0.787402. The minimum of 0 is left out of the file, which the search for "min=" checks.
    mine.SetControllerMinMax(10, 0, 0.0f, 100.0f / 127);
    mine.SetControllerRelative(11, 2, true);
    mine.SetControllerTakeover(11, 2, kTakeoverScale);
    mine.SetControllerNonExclusive(11, 2, true);
    mine.AssignController(12, 0, 102, true, true);
    mManager->StoreMIDIConfig(MidiConfigKey{"Mine", false}, mine, false);
    MidiAssignmentConfig factory = MakeConfig("Generic", true, {{1, 0, 1}});
    mManager->StoreMIDIConfig(MidiConfigKey{"Generic", true}, factory, false);
    mManager->SetDefaultConfigName(MidiConfigManager::GetMidiControllerIndex("Quillet"), "Mine");
    ASSERT_TRUE(mManager->SaveMIDIConfigs(mManager->GetUserMIDIConfigFilePath(), false));

    const std::string text = Read(mManager->GetUserMIDIConfigFilePath());
    EXPECT_NE(text.find("<rootnode version=\"2\">"), std::string::npos);
    EXPECT_NE(text.find("max=\"0.787402\""), std::string::npos);
    EXPECT_EQ(text.find("min="), std::string::npos);
    EXPECT_EQ(text.find("name=\"Generic\""), std::string::npos); // factory configurations stay out
    EXPECT_NE(text.find("midicontrollername=\"Quillet\" config=\"Mine\""), std::string::npos);

    auto reader = MakeManager();
    ASSERT_TRUE(reader->ReloadMIDIConfigs(true));
    const MidiAssignmentConfig& back = reader->GetMIDIConfig(MidiConfigKey{"Mine", false});
    EXPECT_EQ(back.GetParamForController(10, 0), 100);
    EXPECT_NEAR(back.GetControllerMax(10, 0), 100.0f / 127, 1e-6f);
    EXPECT_TRUE(back.IsControllerRelative(11, 2));
    const MidiAssignmentInfo defaults = back.GetAssignment(12, 0);
    EXPECT_EQ(defaults.paramId, 102);
    EXPECT_FALSE(defaults.ignore);
    EXPECT_FALSE(defaults.onlyIfChanged);
    EXPECT_EQ(back.GetAssignment(11, 2).takeoverMode, kTakeoverNone);
    EXPECT_FALSE(back.IsControllerNonExclusive(11, 2));
    // 13 is the index of Quillet, so the default that was set by controller name has to return in
    // this slot.
    EXPECT_EQ(reader->GetDefaultConfigNames()[13], "Mine");
}

TEST_F(MidiConfigFileTest, FactoryFileNamesItsLayouts)
{
    mFolder.WriteFile("resources/plugin.prefmidi.xml", kFactoryFile);
    ASSERT_TRUE(mManager->ReloadMIDIConfigs(true));
    // The layouts keep the order of the file, and Empty, which the file does not hold, comes last.
    EXPECT_EQ(mManager->GetMIDIConfigNames(true), (std::vector<std::string>{"Generic", "Tastera", "Empty"}));
    EXPECT_EQ(mManager->GetMIDIConfig(MidiConfigKey{"Generic", true}).GetAssignment(74, 0).takeoverMode,
              kTakeoverHook);

    auto other = MakeManager();
    const std::string path = mFolder.WriteFile("bad.xml", R"(<rootnode>
  <midiconfig name="Generic" factory="1"/>
  <midiconfig name="MyLayout" factory="1"/>
  <midiconfig name="Tastera" factory="1"/>
</rootnode>)");
    Corvane::Test::CapturingLogSink log;
    EXPECT_FALSE(other->LoadMIDIConfigs(path, true));
    EXPECT_TRUE(log.Contains("The factory midi config MyLayout is not recognized as one of the expected layout"));
    // Generic stands before the unknown layout and stays loaded, while Tastera after it is never
    // reached. Loading stops at the unknown name without undoing what came before, unlike a
    // malformed number in a user file, which leaves nothing.
    EXPECT_EQ(other->GetMIDIConfigNames(true), (std::vector<std::string>{"Generic"}));
}

TEST_F(MidiConfigFileTest, BadAssignmentsAndFilesGiveTheirMessages)
{
    struct Case
    {
        const char* assignment;
        const char* message;
        // True when the load fails as a whole; false when this assignment is skipped with a
        // message and the rest of the file is kept.
        bool fileFails;
    };
    const std::vector<Case> cases = {
        {R"(<assignment controller="7" paramid="1" channel="0" onlyifchanged="yes"/>)",
         "Invalid argument for attribute onlyifchanged in node assignment: required one of 0, false, 1, true "
         "instead of : yes",
         true},
        {R"(<assignment controller="7" paramid="1" param="Cutoff" channel="0"/>)",
         " Can't have both 'param' and 'paramid' attributes.", false},
        {R"(<assignment controller="7" param="Cutoff" channel="0"/>)",
         "Can't use a param name in that context. Please use paramid instead.", false},
        {R"(<assignment controller="7" paramid="1" channel="0" takeover="fast"/>)", " Unknown takeover mode : fast",
         false},
        {R"(<assignment controller="7" rpn="3" paramid="1" channel="0"/>)",
         " Error : We cannot have CC and RPN/NRPN assigned to the same param", false},
        {R"(<assignment controller="7" paramid="1"/>)", " Error : assignment without valid controller or channel",
         false},
        {R"(<assignment paramid="1" channel="0"/>)", " Error : assignment without valid controller or channel", false},
        {R"(<assignment controller="7" paramid="5000" channel="0"/>)", "Unknown parameter id 5000: assignment skipped",
         false},
    };
    for (const Case& c : cases)
    {
        auto manager = MakeManager();
        // The valid assignment for controller 9 comes after the bad one, so finding it shows that
        // reading went on past the skipped entry.
        const std::string path = WriteUserFile(std::string("<midiconfig name=\"Mine\" factory=\"0\">") +
                                               c.assignment + "<assignment controller=\"9\" paramid=\"2\" channel=\"0\"/>"
                                               "</midiconfig>\n");
        // A new sink for each case, so a message from an earlier case cannot satisfy this one.
        Corvane::Test::CapturingLogSink log;
        const bool ok = manager->LoadMIDIConfigs(path, false);
        EXPECT_EQ(ok, !c.fileFails) << c.assignment;
        EXPECT_TRUE(log.Contains(c.message)) << c.assignment;
        if (c.fileFails)
        {
            EXPECT_TRUE(log.Contains("[XML] Error on parse midi config file " + path + " : "));
            // The valid assignment is lost too: a refused file leaves no configuration at all.
            EXPECT_EQ(manager->GetNbMIDIConfigs(), 0u);
        }
        else
        {
            const MidiAssignmentConfig& mine = manager->GetMIDIConfig(MidiConfigKey{"Mine", false});
            EXPECT_FALSE(mine.HasController(7, 0)) << c.assignment;
            EXPECT_EQ(mine.GetParamForController(9, 0), 2) << c.assignment;
        }
    }

    Corvane::Test::CapturingLogSink log;
    EXPECT_FALSE(mManager->LoadMIDIConfigs(mFolder / "missing.xml", false));
    EXPECT_TRUE(log.Contains(" Error on opening XML file : filename_plug_prefmidi = " + mFolder / "missing.xml"));
}

TEST_F(MidiConfigFileTest, ANumberThatIsNotWholeOrOutOfItsRangeRefusesTheFile)
{
    struct Case
    {
        std::string attributes; // of the first assignment
        std::string message;    // after the file's path
    };
    std::vector<Case> cases;
    // Covers text, trailing characters, an empty value, special and huge floats, a negative,
    // broken hexadecimal and 130, one above the limit. The last value is forty nines, too large
    // for any built-in integer; it needs parentheses, as braces would make a string of two
    // characters.
    for (const std::string& text : {std::string("abc"), std::string("12abc"), std::string(""), std::string("nan"),
                                    std::string("inf"), std::string("1e40"), std::string("-3"), std::string("0x1G"),
                                    std::string("130"), std::string(40, '9')})
        cases.push_back({"controller=\"" + text + "\" paramid=\"1\" channel=\"0\"",
                         "assignment attribute controller is not a whole number from 0 to 129: \"" + text + "\""});
    cases.push_back({R"(controller="7" paramid="1" channel="16")",
                     "assignment attribute channel is not a whole number from 0 to 15: \"16\""});
    // An NRPN number has 14 bits, so the highest is 127 * 128 + 127 = 16383 and 16384 is the first
    // one refused.
    cases.push_back({R"(nrpn="16384" paramid="1" channel="0")",
                     "assignment attribute nrpn is not a whole number from 0 to 16383: \"16384\""});
    // The range starts at -1, so -1 passes this number check; it is the trailing letter that is
    // refused here.
    cases.push_back({R"(controller="7" paramid="1x" channel="0")",
                     "assignment attribute paramid is not a whole number from -1 to 2147483647: \"1x\""});
    // A minimum may have decimals and has no range in its message, but it must be a real number,
    // so "nan" is refused.
    cases.push_back({R"(controller="7" paramid="1" channel="0" min="nan")",
                     "assignment attribute min is not a number: \"nan\""});
    // Read as a whole number of the full int range, unlike onlyifchanged, which takes just 0,
    // false, 1 or true.
    cases.push_back({R"(controller="7" paramid="1" channel="0" isrelative="1.5")",
                     "assignment attribute isrelative is not a whole number from -2147483648 to 2147483647: \"1.5\""});
    for (const Case& c : cases)
    {
        auto manager = MakeManager();
        const std::string path = WriteUserFile("<midiconfig name=\"Mine\" factory=\"0\"><assignment " + c.attributes +
                                               "/><assignment controller=\"9\" paramid=\"2\" channel=\"0\"/>"
                                               "</midiconfig>\n");
        Corvane::Test::CapturingLogSink log;
        EXPECT_FALSE(manager->LoadMIDIConfigs(path, false)) << c.attributes;
        EXPECT_TRUE(log.Contains("[XML] Error on parse midi config file " + path + " : " + c.message))
            << c.attributes;
        EXPECT_EQ(manager->GetNbMIDIConfigs(), 0u) << "nothing of the file is kept; " << c.attributes;
    }
    // Decimal numbers are read with a point whatever the locale.
    auto manager = MakeManager();
    const std::string path = WriteUserFile(R"(<midiconfig name="Mine" factory="0">
<assignment controller="9" paramid="2" channel="0" min="0.25" max="0.5"/></midiconfig>)");
    // Copied into a string because the next setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Returns null and changes nothing where this locale is not installed. The test then still
    // runs, but under the previous locale, and the failure text below says which case it was.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    const bool loaded = manager->LoadMIDIConfigs(path, false);
    // Restored before the assertion, because a failed ASSERT_TRUE leaves the test at once and
    // later tests would run with a decimal comma.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(loaded);
    // Kept in steps of 1/127.
    EXPECT_NEAR(manager->GetMIDIConfig(MidiConfigKey{"Mine", false}).GetAssignment(9, 0).min, 0.25f, 0.5f / 127.0f)
        << (comma ? "under a comma locale" : "no comma locale installed");
}

TEST_F(MidiConfigFileTest, OnlyProductFilesMayInclude)
{
    mFolder.WriteFile("resources/more.xml", R"(<rootnode><midiconfig name="Pocketa" factory="1">
<assignment controller="5" param="Cutoff" channel="0"/></midiconfig></rootnode>)");
    const std::string product = mFolder.WriteFile(
        "resources/controllers.prefmidi.xml", R"(<rootnode><include controllers="more.xml"/></rootnode>)");
    // Maps parameter names to ids, with -1 for an unknown name. With it the included file may use
    // param="Cutoff", which a user file loaded without a resolver may not.
    auto resolver = [](const std::string& name) { return name == "Cutoff" ? 42 : -1; };
    ASSERT_TRUE(mManager->LoadFallbackMIDIConfigs(product, resolver, false));
    EXPECT_TRUE(mManager->IsFallbackMIDIConfigExisting("Pocketa"));
    EXPECT_EQ(mManager->GetMIDIConfigInList(MidiConfigKey{"Pocketa", true}, mManager->GetFallbackList())
                  .GetParamForController(5, 0),
              42);

    // The file exists beside the user file, so the missing Sneaky below shows that the include was
    // not followed, not that its target was absent.
    mFolder.WriteFile("user/tmp/other.xml", R"(<rootnode><midiconfig name="Sneaky" factory="0"/></rootnode>)");
    const std::string user = WriteUserFile(R"(<include controllers="other.xml"/>)");
    Corvane::Test::CapturingLogSink log;
    // An ignored include is logged but does not make the load fail.
    EXPECT_TRUE(mManager->LoadMIDIConfigs(user, false));
    EXPECT_TRUE(log.Contains("include ignored in " + user + ": only product files may include others"));
    EXPECT_FALSE(mManager->IsMIDIConfigExisting(MidiConfigKey{"Sneaky", false}));
}

TEST_F(MidiConfigFileTest, UserControllerFileKeepsOnlyEditableEntries)
{
    // Three kinds of entry: controller 5 may be edited, controller 6 may not, and the NRPN may be
    // edited and carries an attribute that the saved user file leaves out.
    const std::string product = mFolder.WriteFile("resources/controllers.prefmidi.xml", R"(<rootnode>
  <defaultmidiconfig name="Pocketa" factory="1"/>
  <midiconfig name="Pocketa" factory="1" readonly="1">
    <assignment controller="5" paramid="10" channel="0" editable="1"/>
    <assignment controller="6" paramid="11" channel="0"/>
    <assignment nrpn="300" paramid="12" channel="1" editable="1" sendrpnbyaction="1"/>
  </midiconfig>
</rootnode>)");
    ASSERT_TRUE(mManager->LoadFallbackMIDIConfigs(product, {}, false));
    // Comes from the defaultmidiconfig node, as no call here selects a configuration.
    EXPECT_EQ(mManager->GetCurrentFallbackMidiConfigName(), "Pocketa");
    // Moves controller 5 on channel 0 from parameter 10 to 20 in the fallback configuration; the
    // first true selects the fallback side.
    ASSERT_TRUE(mManager->SetMIDICCAssigned(20, 5, 0, true, false));
    ASSERT_TRUE(mManager->SaveMIDIConfigFiles());

    const std::string text = Read(mManager->GetUserControllersMIDIConfigFilePath());
    EXPECT_NE(text.find(R"(<assignment controller="5" paramid="20" channel="0" editable="1"/>)"), std::string::npos);
    EXPECT_EQ(text.find(R"(controller="6")"), std::string::npos);
    // Editable but unchanged, and still written, so the user file holds the editable entries and
    // not just the edited ones.
    EXPECT_NE(text.find(R"(<assignment nrpn="300" paramid="12" channel="1" editable="1"/>)"), std::string::npos);

    auto next = MakeManager();
    ASSERT_TRUE(next->LoadFallbackMIDIConfigs(product, {}, false));
    // Loaded on top of the product file: controller 5 takes the user's 20, while controller 6,
    // missing from the user file, keeps the product's 11. The list still has one entry, so the two
    // Pocketa nodes are merged.
    ASSERT_TRUE(next->LoadFallbackMIDIConfigs(next->GetUserControllersMIDIConfigFilePath(), {}, true));
    EXPECT_EQ(next->GetParamAssignment(5, 0, true).paramId, 20);
    EXPECT_EQ(next->GetParamAssignment(6, 0, true).paramId, 11);
    EXPECT_EQ(next->GetFallbackList().size(), 1u);
}

TEST_F(MidiConfigFileTest, HostStateSelectsAnEqualConfigurationOrInstallsACopy)
{
    MidiAssignmentConfig mine = MakeConfig("Mine", false, {{10, 0, 100}});
    mManager->StoreMIDIConfig(MidiConfigKey{"Mine", false}, mine, false);
    mManager->SetCurrentMidiConfigName(MidiConfigKey{"Mine", false});
    // The state holds the stored configuration unchanged. The cases below pass it back as it is,
    // then with another id, then with an unknown id.
    const std::string state = mManager->GetCurrentMIDIConfigAsXML();
    EXPECT_EQ(state.find("<rootnode version"), std::string::npos);

    // Edits the current configuration and not the stored one. The state still equals the stored
    // one, so restoring it drops controller 11 and clears the modified flag.
    mManager->SetMIDICCAssigned(101, 11, 0, false, false);
    ASSERT_TRUE(mManager->SetCurrentMIDIConfigFromXML(state));
    EXPECT_FALSE(mManager->GetCurrentMIDIConfig(false).IsModified());
    EXPECT_FALSE(mManager->GetParamAssignment(11, 0, false).found);

    std::string changed = state;
    // 13 is the length of paramid="100" with its quotes. If the writer changed that text, find
    // would return npos and replace would throw.
    changed.replace(changed.find("paramid=\"100\""), 13, "paramid=\"102\"");
    ASSERT_TRUE(mManager->SetCurrentMIDIConfigFromXML(changed));
    EXPECT_TRUE(mManager->GetCurrentMIDIConfig(false).IsModified());
    EXPECT_EQ(mManager->GetParamAssignment(10, 0, false).paramId, 102);
    // The differing state became a modified current configuration; the stored Mine keeps parameter
    // 100.
    EXPECT_EQ(mManager->GetMIDIConfig(MidiConfigKey{"Mine", false}).GetParamForController(10, 0), 100);

    std::string unknown = state;
    unknown.replace(unknown.find("paramid=\"100\""), 13, "paramid=\"999999\"");
    // An id that fails the check costs its own assignment, not the whole state, so the call
    // succeeds.
    ASSERT_TRUE(mManager->SetCurrentMIDIConfigFromXML(unknown));
    EXPECT_FALSE(mManager->GetCurrentMIDIConfig(false).HasController(10, 0));

    // Well-formed XML without a configuration is refused in the same way as text that is not XML.
    EXPECT_FALSE(mManager->SetCurrentMIDIConfigFromXML("<rootnode/>"));
    EXPECT_FALSE(mManager->SetCurrentMIDIConfigFromXML("not xml <"));
}

TEST_F(MidiConfigFileTest, ExportAndImport)
{
    MidiAssignmentConfig bass = MakeConfig("Bass", false, {{10, 0, 100}});
    mManager->StoreMIDIConfig(MidiConfigKey{"Bass", false}, bass, false);
    mManager->SetCurrentMidiConfigName(MidiConfigKey{"Bass", false});
    const std::string exported = mFolder / "bass.xml";
    ASSERT_TRUE(mManager->ExportCurrentMIDIConfigOnFile(exported, "Bass"));
    EXPECT_EQ(Read(exported).find("<rootnode version"), std::string::npos);
    EXPECT_NE(Read(exported).find(R"(<midiconfig name="Bass" factory="0">)"), std::string::npos);

    std::string name;
    ASSERT_TRUE(mManager->ImportMIDIConfigFromFile(exported, name));
    // The name Bass is taken, so the import gets a suffix instead of replacing the stored
    // configuration.
    EXPECT_EQ(name, "Bass_1");
    ASSERT_TRUE(mManager->ImportMIDIConfigFromFile(exported, name));
    // Bass and Bass_1 are both taken now. The suffix is added to the last name tried and not
    // counted up, hence Bass_1_1 and not Bass_2.
    EXPECT_EQ(name, "Bass_1_1");
    EXPECT_EQ(mManager->GetMIDIConfig(MidiConfigKey{"Bass_1_1", false}).GetParamForController(10, 0), 100);

    const std::string two = mFolder.WriteFile(
        "two.xml", R"(<rootnode><midiconfig name="A" factory="0"/><midiconfig name="B" factory="0"/></rootnode>)");
    ASSERT_TRUE(mManager->ImportMIDIConfigFromFile(two, name));
    // A file with several configurations has no single name to report. The variable held
    // "Bass_1_1" before, so this also checks that it is cleared.
    EXPECT_EQ(name, "");
    EXPECT_TRUE(mManager->IsMIDIConfigExisting(MidiConfigKey{"A", false}));
    EXPECT_TRUE(mManager->IsMIDIConfigExisting(MidiConfigKey{"B", false}));
}

TEST_F(MidiConfigFileTest, AnUnreadableUserFileSurvivesRenamed)
{
    // The unclosed tag makes the XML malformed, so the reload below fails before the save is
    // tried.
    const std::string path = WriteUserFile("<midiconfig name=\"Lost\"><unclosed></midiconfig>");
    EXPECT_FALSE(mManager->ReloadMIDIConfigs(true));
    ASSERT_TRUE(mManager->SetMIDICCAssigned(1, 10, 0, false, false));
    // The assignment was made in the current configuration, which is separate from the list, so it
    // is copied there before the save.
    mManager->SyncCurrentMIDIConfigToList(false);
    Corvane::Test::CapturingLogSink log;
    // The save targets the file that could not be read. It must succeed and move the old content
    // aside instead of overwriting it.
    ASSERT_TRUE(mManager->SaveMIDIConfigs(path, false));

    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder / "user/tmp"))
    {
        const std::string file = entry.path().filename().string();
        // Tests that the name starts with this text; what follows the dash is left open.
        if (file.rfind("plugin.prefmidi.xml.unreadable-", 0) == 0)
        {
            ++kept;
            EXPECT_NE(Read(entry.path().string()).find("Lost"), std::string::npos);
            EXPECT_TRUE(log.Contains(file));
        }
    }
    // Also guards the checks in the loop, which would not run at all if no renamed file existed.
    EXPECT_EQ(kept, 1);
}

TEST_F(MidiConfigFileTest, TwoInstancesSavingOneFileKeepEachOthersConfigurations)
{
    auto first = MakeManager();
    auto second = MakeManager();
    // No file exists yet, and reloading then counts as success. Both instances start empty, and
    // neither learns of the other's configuration except through the file.
    ASSERT_TRUE(first->ReloadMIDIConfigs(true));
    ASSERT_TRUE(second->ReloadMIDIConfigs(true));
    MidiAssignmentConfig x = MakeConfig("X", false, {{1, 0, 1}});
    MidiAssignmentConfig y = MakeConfig("Y", false, {{2, 0, 2}});
    first->StoreMIDIConfig(MidiConfigKey{"X", false}, x, false);
    second->StoreMIDIConfig(MidiConfigKey{"Y", false}, y, false);
    ASSERT_TRUE(first->SaveMIDIConfigs(first->GetUserMIDIConfigFilePath(), false));
    // The second instance never loaded X, so its save has to take X over from the file instead of
    // writing just its own list.
    ASSERT_TRUE(second->SaveMIDIConfigs(second->GetUserMIDIConfigFilePath(), false));

    auto reader = MakeManager();
    ASSERT_TRUE(reader->ReloadMIDIConfigs(true));
    // The saving instance's own configuration comes first, followed by the one taken over from the
    // file.
    EXPECT_EQ(reader->GetMIDIConfigNames(false), (std::vector<std::string>{"Y", "X"}));

    // A deletion is not undone by the other instance's configurations.
    second->DeleteMIDIConfig(MidiConfigKey{"X", false});
    ASSERT_TRUE(second->SaveMIDIConfigs(second->GetUserMIDIConfigFilePath(), false));
    auto again = MakeManager();
    ASSERT_TRUE(again->ReloadMIDIConfigs(true));
    EXPECT_EQ(again->GetMIDIConfigNames(false), (std::vector<std::string>{"Y"}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
