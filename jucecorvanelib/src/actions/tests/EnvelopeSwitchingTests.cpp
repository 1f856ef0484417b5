// The envelope editors' switching built from GUI files: the envelope tabbed
// group with and without its sync parameter, and the envelope and MSEG
// panel managers following the selector and the edited envelope.

#include "jucecorvanelib/src/actions/EnvelopePanelManager.h"
#include "jucecorvanelib/src/actions/EnvelopeTabbedGroup.h"
#include "jucecorvanelib/src/actions/MsegPanelManager.h"
#include "jucecorvanelib/src/actions/tests/LinkingTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Ids of the test parameters. The three envelope ids must stay consecutive, because SetUp derives
// the parameter names from their distance to kEnv1.
constexpr int kType = 80;
constexpr int kSync = 81;
constexpr int kSelector = 82;
constexpr int kEnv1 = 83;
constexpr int kEnv2 = 84;
constexpr int kEnv3 = 85;

// Makes labels titled prefix0, prefix1 and so on; Labels("P", 3) gives P0, P1 and P2. Shown relies
// on the same numbering.
std::string Labels(const std::string& prefix, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<label title=\"" + prefix + std::to_string(i) + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>";
    return text;
}

// Fixture for the tabbed group and both panel managers. Plain labels stand in for editors (E),
// panels (P) and presets (S), and a test reads their visibility as a string of digits. Starting
// values are set before the build, so the first check shows what the build applied.
class EnvelopeSwitching : public LinkingTest
{
protected:
    void SetUp() override
    {
        LinkingTest::SetUp();
        Param(kType, "Type", 0.0f, {"a", "b", "c"});
        Param(kSync, "Sync", 0.0f);
        // Item 0 means no envelope, so the selector's index is one higher than the zero-based
        // envelope. The tests use 0.3, 0.6 and 0.9 for the items 1, 2 and 3.
        Param(kSelector, "Sel", 0.0f, {"none", "1", "2", "3"});
        // For kEnv2 the name is "Env" plus 84 - 83 + 1, so "Env2".
        for (int id : {kEnv1, kEnv2, kEnv3})
            Param(id, "Env" + std::to_string(id - kEnv1 + 1), 0.0f, {"p0", "p1", "p2"});
    }
    // Always creates four editors, three panels and two presets. Tests that list fewer of them in
    // an action can then see that the rest are left alone.
    bool Build(const std::string& actions)
    {
        return BuildActions(actions, {},
                            "<label title=\"Holder\" x=\"0\" y=\"0\" w=\"100\" h=\"100\">" + Labels("E", 4) +
                                "</label>" + Labels("P", 3) + Labels("S", 2));
    }
    /** Which of the named components show, as a string of 0 and 1. */
    std::string Shown(const std::string& prefix, int count) const
    {
        // Digit i belongs to the component prefix + i, so "010" means that only the second one
        // shows.
        std::string text;
        for (int i = 0; i < count; ++i)
            text += Component(prefix + std::to_string(i)).isVisible() ? '1' : '0';
        return text;
    }
    // The order of these elements fixes the editors' indexes: the first one is shown for mode 0.
    static std::string Envelopes(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "<envelope component=\"E" + std::to_string(i) + "\"/>";
        return text;
    }
};

// With synced-param at 0 the group takes a single parameter, and the type's index is the mode.
TEST_F(EnvelopeSwitching, TheTypeShowsItsEditorWithoutSync)
{
    // The middle of three items, index 1, so E1 is the editor shown after the build.
    reporting.params[kType].value = 0.5f;
    ASSERT_TRUE(Build("<env_tabbed_group title=\"T\" param=\"Type\" synced-param=\"0\">" + Envelopes(3) +
                      "</env_tabbed_group>"))
        << recording->GetLastError();
    EXPECT_EQ(Shown("E", 3), "010");
    EnvelopeTabbedGroup& group = Action<EnvelopeTabbedGroup>("T");
    // Moves the type to its last item, so the mode becomes 2 and E2 replaces E1.
    Edit(group, kType, 0.9f);
    EXPECT_EQ(Shown("E", 3), "001");
    EXPECT_EQ(group.GetMode(), 2);
}

// With a sync parameter, the third type has two editors: mode 2 when sync is off and mode 3 when
// it is on. The other types keep one editor each.
TEST_F(EnvelopeSwitching, TheThirdTypeChoosesTheFreeOrTheSyncedEditor)
{
    reporting.params[kType].value = 0.9f;
    // 0.7 counts as on and, further down, 0.2 as off.
    reporting.params[kSync].value = 0.7f;
    // The type has to come first and the sync parameter second.
    ASSERT_TRUE(Build("<env_tabbed_group title=\"T\"><multiple_params param=\"Type\"/><multiple_params "
                      "param=\"Sync\"/>" +
                      Envelopes(4) + "</env_tabbed_group>"))
        << recording->GetLastError();
    EnvelopeTabbedGroup& group = Action<EnvelopeTabbedGroup>("T");
    EXPECT_EQ(Shown("E", 4), "0001");
    EXPECT_EQ(group.GetMode(), 3);
    // The type is still the third one, so switching sync off goes from E3 back to E2.
    Edit(group, kSync, 0.2f);
    EXPECT_EQ(Shown("E", 4), "0010");
    // Away from the third type, the mode is the type's own index again.
    Edit(group, kType, 0.0f);
    EXPECT_EQ(Shown("E", 4), "1000");
    Edit(group, kSync, 0.8f);
    EXPECT_EQ(Shown("E", 4), "1000") << "the sync parameter switches only the third type's editors";
}

// The state asks for mode 3, but the group has only the editors 0 to 2. All three are hidden, and
// E3 shows only because labels start visible and the group does not know it.
TEST_F(EnvelopeSwitching, AMissingFourthEditorIsSkipped)
{
    reporting.params[kType].value = 0.9f;
    reporting.params[kSync].value = 0.7f;
    ASSERT_TRUE(Build("<env_tabbed_group title=\"T\"><multiple_params param=\"Type\"/><multiple_params "
                      "param=\"Sync\"/>" +
                      Envelopes(3) + "</env_tabbed_group>"))
        << recording->GetLastError();
    EXPECT_EQ(Shown("E", 4), "0001") << "E3 is no editor of the group and keeps its state";
}

TEST_F(EnvelopeSwitching, TabbedGroupBuildErrors)
{
    // Without synced-param="0" the group expects two parameters, so one alone is refused even with
    // all four editors listed.
    EXPECT_FALSE(Build("<env_tabbed_group title=\"T\" param=\"Type\">" + Envelopes(4) + "</env_tabbed_group>"));
    EXPECT_TRUE(FailedWith("[Envelope tabbed group] Wrong number of parameters, expected : 2, actual : 1"));
    EXPECT_FALSE(Build("<env_tabbed_group title=\"T\" param=\"Type\" synced-param=\"0\"><envelope "
                       "component=\"X\"/></env_tabbed_group>"));
    EXPECT_TRUE(FailedWith("[EnvTabbedGroup] Component X does not exist."));
}

// The selector comes first, followed by one parameter per envelope in order. This makes four,
// which fits a manager for three envelopes.
const std::string kManagerParams = "<multiple_params param=\"Sel\"/><multiple_params param=\"Env1\"/>"
                                   "<multiple_params param=\"Env2\"/><multiple_params param=\"Env3\"/>";

// Each envelope keeps its own panel index, and the selector decides whose index is shown.
TEST_F(EnvelopeSwitching, ThePanelManagerShowsTheEditedEnvelopesPanel)
{
    reporting.params[kSelector].value = 0.6f; // envelope 2
    reporting.params[kEnv2].value = 0.5f;     // its panel 1
    ASSERT_TRUE(Build("<envelopepanelmanager title=\"M\" nb-env=\"3\">" + kManagerParams +
                      "<panel name=\"P0\"/><panel name=\"P1\"/><panel name=\"P2\"/></envelopepanelmanager>"))
        << recording->GetLastError();
    EnvelopePanelManager& manager = Action<EnvelopePanelManager>("M");
    EXPECT_EQ(Shown("P", 3), "010");
    // The selector's item 2 is envelope 2, which is 1 when counted from zero.
    EXPECT_EQ(manager.GetSelectedEnvelope(), 1);

    // The new index for envelope 1 is stored but not shown, since envelope 2 is selected.
    Edit(manager, kEnv1, 0.9f);
    EXPECT_EQ(Shown("P", 3), "010") << "envelope 1 is not edited";
    Edit(manager, kEnv2, 0.9f);
    EXPECT_EQ(Shown("P", 3), "001");
    // Back to envelope 1, whose stored index is 2. Both envelopes now ask for P2, so the string
    // does not change.
    Edit(manager, kSelector, 0.3f);
    EXPECT_EQ(Shown("P", 3), "001") << "envelope 1's own panel, set while it was not edited";
}

// Three panels are needed and two are given, so the manager changes nothing: all labels keep the
// visibility they started with. The build still succeeds.
TEST_F(EnvelopeSwitching, APanelManagerMissingAPanelShowsNothing)
{
    reporting.params[kSelector].value = 0.3f;
    reporting.params[kEnv1].value = 0.9f;
    ASSERT_TRUE(Build("<envelopepanelmanager title=\"M\" nb-env=\"3\">" + kManagerParams +
                      "<panel name=\"P0\"/><panel name=\"P1\"/></envelopepanelmanager>"))
        << recording->GetLastError();
    EXPECT_EQ(Shown("P", 3), "111");
}

// With two envelopes the selector's useful items are 1 and 2. Item 3 selects no envelope, so no
// panel is hidden or shown.
TEST_F(EnvelopeSwitching, ASelectorBeyondTheEnvelopesDoesNothing)
{
    reporting.params[kSelector].value = 0.9f; // index 3 of 4 items, two envelopes
    ASSERT_TRUE(Build("<envelopepanelmanager title=\"M\" nb-env=\"2\"><multiple_params param=\"Sel\"/>"
                      "<multiple_params param=\"Env1\"/><multiple_params param=\"Env2\"/>"
                      "<panel name=\"P0\"/><panel name=\"P1\"/><panel name=\"P2\"/></envelopepanelmanager>"))
        << recording->GetLastError();
    EXPECT_EQ(Shown("P", 3), "111");
}

// Here the envelope's parameter acts as a switch: off shows panel 0 and preset 0, on shows panel 1
// and preset 1.
TEST_F(EnvelopeSwitching, TheMsegManagerShowsThePanelAndPresetOfTheEnvelopesSwitch)
{
    reporting.params[kSelector].value = 0.3f;
    // On. Only one preset is listed, so S0 is hidden and nothing takes its place.
    reporting.params[kEnv1].value = 1.0f;
    ASSERT_TRUE(Build("<msegpanelmanager title=\"M\" nb-envs=\"3\">" + kManagerParams +
                      "<panel name=\"P0\"/><panel name=\"P1\"/><presets name=\"S0\"/></msegpanelmanager>"))
        << recording->GetLastError();
    EXPECT_EQ(Shown("P", 2), "01");
    EXPECT_EQ(Shown("S", 1), "0");
    // Switching off brings back P0 and S0 together.
    Edit(Action<MsegPanelManager>("M"), kEnv1, 0.0f);
    EXPECT_EQ(Shown("P", 2), "10");
    EXPECT_EQ(Shown("S", 1), "1");
}

// Covers the parameter count, the limits on panels and presets, unknown components and missing
// names.
TEST_F(EnvelopeSwitching, PanelManagerBuildErrors)
{
    // Three panels are the most the envelope manager takes, so its case adds a fourth; for the
    // MSEG manager, with a limit of two, the same three are already too many.
    const std::string three = "<panel name=\"P0\"/><panel name=\"P1\"/><panel name=\"P2\"/>";
    // The expected parameter count is the number of envelopes plus one for the selector: 2 + 1 = 3
    // against the four given.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<envelopepanelmanager title=\"M\" nb-env=\"2\">" + kManagerParams + "</envelopepanelmanager>",
         "[Envelope Panel Manager] Wrong number of parameters, expected : 3, actual : 4"},
        {"<envelopepanelmanager title=\"M\" nb-env=\"3\">" + kManagerParams + three +
             "<panel name=\"S0\"/></envelopepanelmanager>",
         "[Envelope Panel Manager] Trying to have more than 3 panels."},
        {"<envelopepanelmanager title=\"M\" nb-env=\"3\">" + kManagerParams +
             "<panel name=\"Q\"/></envelopepanelmanager>",
         "[Env Panel Manager] Component Q does not exist."},
        {"<envelopepanelmanager title=\"M\" nb-env=\"3\">" + kManagerParams + "<panel/></envelopepanelmanager>",
         "Attribute (name) required not defined"},
        {"<msegpanelmanager title=\"M\" nb-envs=\"3\">" + kManagerParams + three + "</msegpanelmanager>",
         "[Envelope Panel Manager] Trying to have more than 2 panels."},
        {"<msegpanelmanager title=\"M\" nb-envs=\"3\">" + kManagerParams +
             "<presets name=\"S0\"/><presets name=\"S1\"/><presets name=\"P0\"/></msegpanelmanager>",
         "[Envelope Panel Manager] Trying to have more than 2 presets."},
        {"<msegpanelmanager title=\"M\" nb-envs=\"3\">" + kManagerParams +
             "<presets name=\"Q\"/></msegpanelmanager>",
         "[Mseg Panel Manager] Component Q does not exist."},
        {"<msegpanelmanager title=\"M\" nb-envs=\"3\">" + kManagerParams + "<presets/></msegpanelmanager>",
         "Attribute (name) required not defined"},
    };
    for (const auto& [actions, message] : cases)
    {
        EXPECT_FALSE(Build(actions)) << message;
        EXPECT_TRUE(FailedWith(message)) << message;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
