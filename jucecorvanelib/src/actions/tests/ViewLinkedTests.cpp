// Linked views built from GUI files: the three modes, the affinities and
// resets of linking and unlinking, preset loads, the external condition,
// the controlled variant and the build errors.

#include "jucecorvanelib/src/actions/ViewLinked.h"
#include "jucecorvanelib/src/actions/tests/LinkingTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Checks how linked views pass an edit of one parameter on to the others in their group. The
// fixture registers three continuous parameters, three discrete ones and a switch, and Build
// creates the link from element text. Tests place start values with Set, then edit a parameter or
// call a slot by name, and compare the resulting values or the writes made by the link. Set goes
// around the link while Edit goes through it, so only the edit under test can cause a write.
const std::string kThree = "<multiple_params param=\"L1\"/><multiple_params param=\"L2\"/>"
                           "<multiple_params param=\"L3\"/>";
const std::string kDiscrete = "<multiple_params param=\"D1\"/><multiple_params param=\"D2\"/>"
                              "<multiple_params param=\"D3\"/>";

class LinkedViews : public LinkingTest
{
protected:
    void SetUp() override
    {
        LinkingTest::SetUp();
        // The last argument is the default value. The three defaults differ from one another, so a
        // reset can be told apart from a copy.
        Param(11, "L1", 0.0f, {}, 0.1f);
        Param(12, "L2", 0.0f, {}, 0.2f);
        Param(13, "L3", 0.0f, {}, 0.3f);
        for (int i = 0; i < 3; ++i)
            Param(21 + i, "D" + std::to_string(i + 1), 0.0f, {"a", "b", "c", "d"});
        Param(30, "Link", 0.0f, {"Off", "On"});
    }
    ViewLinked& Build(const std::string& attributes, const std::string& params = kThree,
                      const std::string& tag = "view_linked", const std::string& extra = {})
    {
        if (!BuildActions("<recorder title=\"r\"/><" + tag + " title=\"V\" " + attributes + ">" + params + "</" + tag +
                          ">" + extra))
            throw std::runtime_error(recording->GetLastError());
        // Drops whatever was written earlier or during the build, so the next TakeWrites holds
        // only what follows.
        TakeWrites();
        return Action<ViewLinked>("V");
    }
    void Set(std::initializer_list<float> values, int first = 11)
    {
        // The values go to consecutive ids straight into the parameter store, without telling the
        // link; the group can thus start in a state that linking would not leave.
        int id = first;
        for (const float value : values)
            reporting.params[id++].value = value;
    }
    std::vector<float> Values(int first = 11) { return {Value(first), Value(first + 1), Value(first + 2)}; }
};

TEST_F(LinkedViews, IncreasingModesKeepTheGroupInOrder)
{
    ViewLinked& increasing = Build("mode=\"increasing\"");
    Set({0.2f, 0.5f, 0.8f});
    // Raising the middle value pushes up the later one that is now below it and leaves the earlier
    // one alone; the edit to 0.1 further down does the reverse.
    Edit(increasing, 12, 0.9f);
    EXPECT_EQ(Values(), (std::vector<float>{0.2f, 0.9f, 0.9f}));
    Set({0.2f, 0.5f, 0.8f});
    Edit(increasing, 12, 0.1f);
    EXPECT_EQ(Values(), (std::vector<float>{0.1f, 0.1f, 0.8f}));

    ViewLinked& discrete = Build("mode=\"discrete-increasing\"", kDiscrete);
    Set({0.5f, 0.0f, 0.75f}, 21);
    // The edited D3 falls to index 1. D1 at 0.5 is index 2 and must come down to 1, while D2 at
    // index 0 is already in order and gets no write.
    Edit(discrete, 23, 0.25f);
    EXPECT_EQ(TakeWrites(), (Writes{"21=0.25"})) << "index 1 of 4 values written as 1 / 4";
}

TEST_F(LinkedViews, NotifiedModeCopiesAmongTheNotifyingParameters)
{
    ViewLinked& link = Build("");
    // The first argument is the position in the group counted from 0, so this silences L2; the
    // second switches its notifying off or on.
    CallSlot<void(int, int)>(link, "Parameter_NotifyIdx", 1, 0);
    Edit(link, 11, 0.7f);
    EXPECT_EQ(TakeWrites(), (Writes{"13=0.7"}));
    Edit(link, 12, 0.3f);
    EXPECT_EQ(TakeWrites(), Writes{}) << "a parameter that does not notify does not drive";
    // Once L2 notifies again it both drives the others and follows them.
    CallSlot<void(int, int)>(link, "Parameter_NotifyIdx", 1, 1);
    Edit(link, 12, 0.4f);
    EXPECT_EQ(TakeWrites(), (Writes{"11=0.4", "13=0.4"}));

    loading.presetLoading = true;
    Edit(link, 11, 0.9f);
    EXPECT_EQ(TakeWrites(), Writes{}) << "nothing follows while a preset loads";
}

TEST_F(LinkedViews, AnUnknownNameKeepsItsPlaceAndIsNeverWritten)
{
    // The unknown name holds position 1, so the index in rst-on-unlink refers to it and L3 stays
    // at position 2.
    ViewLinked& link = Build("start-as-unlinked=\"1\" link-affinity=\"reset\" rst-on-unlink=\"1\"",
                             "<multiple_params param=\"L1\"/><multiple_params param=\"Nowhere\"/>"
                             "<multiple_params param=\"L3\"/>");
    CallSlot<void(int)>(link, "ToggleLinkedViewActive", 1);
    EXPECT_EQ(TakeWrites(), (Writes{"11=0.1", "13=0.3"}));
    Edit(link, 13, 0.6f);
    EXPECT_EQ(TakeWrites(), (Writes{"11=0.6"}));
    // The affinity reset also acts on unlinking, so both known parameters return from 0.6 to their
    // defaults.
    CallSlot<void(int)>(link, "ToggleLinkedViewActive", 0);
    EXPECT_EQ(TakeWrites(), (Writes{"11=0.1", "13=0.3"}));
}

TEST_F(LinkedViews, LinkingGathersTheGroupAndUnlinkingResets)
{
    struct Case
    {
        std::string attributes;
        int on;
        std::vector<float> after;
    };
    // From 0.3, 0.1, 0.6 the group gathers at the lowest or highest value, or at the first one if
    // no affinity is given. In the sixth case L2 keeps 0.1, which is not its default of 0.2, so it
    // shows that only positions 0 and 2 are reset. In the last case the link is already on, so
    // switching it on changes nothing.
    const Case cases[] = {
        {"start-as-unlinked=\"1\" link-affinity=\"min\"", 1, {0.1f, 0.1f, 0.1f}},
        {"start-as-unlinked=\"1\" link-affinity=\"max\"", 1, {0.6f, 0.6f, 0.6f}},
        {"start-as-unlinked=\"1\"", 1, {0.3f, 0.3f, 0.3f}},
        {"start-as-unlinked=\"1\" link-affinity=\"reset\"", 1, {0.1f, 0.2f, 0.3f}},
        {"link-affinity=\"reset\"", 0, {0.1f, 0.2f, 0.3f}},
        {"rst-on-unlink=\"0;2\"", 0, {0.1f, 0.1f, 0.3f}},
        {"rst-on-unlink=\"0;2\"", 1, {0.3f, 0.1f, 0.6f}},
    };
    for (const Case& c : cases)
    {
        ViewLinked& link = Build(c.attributes);
        Set({0.3f, 0.1f, 0.6f});
        CallSlot<void(int)>(link, "ToggleLinkedViewActive", c.on);
        EXPECT_EQ(Values(), c.after) << c.attributes << ", switched to " << c.on;
    }
}

TEST_F(LinkedViews, AnExternalConditionSuspendsTheLink)
{
    ViewLinked& link = Build("ignore-updates-condition=\"1\" idx=\"3\"", kThree, "view_linked",
                             "<connect src=\"V\" signal=\"IsLinkedAlready\" dest=\"r\" slot=\"Log_linked\"/>");
    auto& calls = Action<Recorder>("r").calls;
    // Both directions of the switch send out the link's own idx, 3, which the recorder logs.
    CallSlot<void(int)>(link, "ToggleLinkedViewActive", 0);
    CallSlot<void(int)>(link, "ToggleLinkedViewActive", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"linked 3", "linked 3"}));
    // Drops anything the two switches wrote, so the checks below see only the edits.
    TakeWrites();

    // An answer of 1 for idx 3 suspends the link and 0 resumes it. The answer for idx 2 in between
    // must not resume it, so the edit to 0.6 still writes nothing.
    CallSlot<void(int, int)>(link, "CheckLink", 3, 1);
    Edit(link, 11, 0.5f);
    CallSlot<void(int, int)>(link, "CheckLink", 2, 0);
    Edit(link, 11, 0.6f);
    EXPECT_EQ(TakeWrites(), Writes{}) << "another link's answer changes nothing";
    CallSlot<void(int, int)>(link, "CheckLink", 3, 0);
    Edit(link, 11, 0.7f);
    EXPECT_EQ(TakeWrites(), (Writes{"12=0.7", "13=0.7"}));
}

TEST_F(LinkedViews, TheControlParameterSwitchesTheLinkInANewUndoStep)
{
    struct OrderedUndo : ::Corvane::JuceCorvaneLib::Test::RecordingUndo
    {
        explicit OrderedUndo(std::vector<std::string>& log) : mLog(log) {}
        // Logs into the same list as the parameter edits, so one comparison proves that the flag
        // is cleared before the first linked write.
        void SetLastChangeFlag(bool flag) override { mLog.push_back(flag ? "flag true" : "flag false"); }
        std::vector<std::string>& mLog;
    } ordered(reporting.edits);
    loading.undo = &ordered;

    ViewLinked& link = Build("start-as-unlinked=\"1\" link-affinity=\"min\"", kThree + "<param param=\"Link\"/>",
                             "view_linked_controlled");
    Set({0.3f, 0.1f, 0.6f});
    // Switching to On gathers the group at the minimum, 0.1. L2 already has that value, so only L1
    // and L3 are written.
    Edit(link, 30, 1.0f);
    EXPECT_EQ(reporting.edits, (std::vector<std::string>{"flag false", "11=0.1", "13=0.1"}));
    EXPECT_TRUE(link.IsActive());
    TakeWrites();
    Edit(link, 11, 0.8f);
    EXPECT_EQ(TakeWrites(), (Writes{"12=0.8", "13=0.8"})) << "the control parameter is not linked";
    Edit(link, 30, 0.0f);
    EXPECT_FALSE(link.IsActive());
}

TEST_F(LinkedViews, BuildErrorsStopTheBuild)
{
    struct Case
    {
        std::string element;
        std::string message;
    };
    // Three parameters allow the reset positions 0 to 2, so 3 tests the first position past the
    // end and -1 the one before the start. Mode and affinity names must match exactly, including
    // case: Min is refused where min is accepted.
    const Case cases[] = {
        {"<view_linked title=\"V\" rst-on-unlink=\"5\">" + kThree + "</view_linked>",
         "[ViewLinked] Resettable idx bigger than param list size."},
        {"<view_linked title=\"V\" rst-on-unlink=\"3\">" + kThree + "</view_linked>",
         "[ViewLinked] Resettable idx bigger than param list size."},
        {"<view_linked title=\"V\" rst-on-unlink=\"-1\">" + kThree + "</view_linked>",
         "[ViewLinked] Resettable idx bigger than param list size."},
        {"<view_linked title=\"V\" mode=\"fast\">" + kThree + "</view_linked>", "Unknown mode fast for ViewLinked"},
        {"<view_linked title=\"V\" link-affinity=\"Min\">" + kThree + "</view_linked>",
         "Unknown affinity Min for ViewLinked"},
        {"<view_linked title=\"V\" mode=\"discrete-increasing\">" + kThree + "</view_linked>",
         "Trying to use the discrete inscreasing mode with non discrete parameters"},
        {"<view_linked title=\"V\" ignore-updates-condition=\"1\">" + kThree + "</view_linked>",
         "[ViewLinked] V have ignore-updates-condition attribute set to 1 but no idx is set. "},
        {"<view_linked title=\"V\" start-as-unlinked=\"2\">" + kThree + "</view_linked>",
         "Invalid argument for attribute start-as-unlinked"},
        {"<view_linked_controlled title=\"V\">" + kThree + "</view_linked_controlled>",
         "ViewLinkedControlled requires a paramId"},
    };
    for (const Case& c : cases)
    {
        // Calls BuildActions directly, because Build would turn the expected failure into an
        // exception.
        EXPECT_FALSE(BuildActions(c.element)) << c.element;
        EXPECT_TRUE(FailedWith(c.message)) << c.element;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
