// Link groups and the master/follower dispatcher built from GUI files:
// copy and offset groups, the modifier bypass and suspension, the family's
// names, relative, kept and absolute following, written or signalled.

#include "jucecorvanelib/src/actions/LinkedComponentParamDispatcher.h"
#include "jucecorvanelib/src/actions/ViewLinkedGroup.h"
#include "jucecorvanelib/src/actions/tests/LinkingTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

class LinkGroups : public LinkingTest
{
protected:
    void SetUp() override
    {
        LinkingTest::SetUp();
        // Registers G1 to G4 under the ids 41 to 44. In the tests an index 0 to 3 means a place in
        // this list, while an edit names the parameter by its id.
        for (int i = 0; i < 4; ++i)
            Param(41 + i, "G" + std::to_string(i + 1));
    }
    // A googletest ASSERT needs a function that returns void, so a failed build throws here. The
    // framework reports the exception, with the builder's message, as the test's failure.
    ViewLinkedGroup& Build(const std::string& attributes)
    {
        if (!BuildActions("<view_linked_group title=\"G\" " + attributes +
                          "><multiple_params param=\"G1\"/><multiple_params param=\"G2\"/>"
                          "<multiple_params param=\"G3\"/><multiple_params param=\"G4\"/></view_linked_group>"))
            throw std::runtime_error(recording->GetLastError());
        return Action<ViewLinkedGroup>("G");
    }
    // The index is the parameter's place in the group's list and the value is the number of the
    // link group it joins; 0 means not linked.
    void Group(ViewLinkedGroup& group, int index, int value)
    {
        CallSlot<void(int, int)>(group, "ChangeGroupValue", index, value);
    }
};

TEST_F(LinkGroups, CopyGroupsTakeTheEditedValue)
{
    ViewLinkedGroup& group = Build("");
    for (int i = 0; i < 3; ++i)
        Group(group, i, 1);
    // Empties the write log, so the next comparison sees just what the edit causes.
    TakeWrites();
    // The edited parameter 41 isn't written back; the new value goes to the other two members of
    // group 1.
    Edit(group, 41, 0.7f);
    EXPECT_EQ(TakeWrites(), (Writes{"42=0.7", "43=0.7"}));
    Edit(group, 44, 0.2f);
    EXPECT_EQ(TakeWrites(), Writes{}) << "group 0 is not linked";

    Group(group, -1, 1);
    Group(group, 4, 1);
    Edit(group, 41, 0.3f);
    EXPECT_EQ(TakeWrites(), (Writes{"42=0.3", "43=0.3"})) << "indexes outside the list change nothing";

    // 5 suspends the links and a single 0 resumes them, so the argument acts as a switch and not
    // as a nesting count.
    CallSlot<void(int)>(group, "SuspendLinks", 5);
    Edit(group, 41, 0.4f);
    EXPECT_EQ(TakeWrites(), Writes{});
    CallSlot<void(int)>(group, "SuspendLinks", 0);
    Edit(group, 41, 0.5f);
    EXPECT_EQ(TakeWrites(), (Writes{"42=0.5", "43=0.5"}));
}

TEST_F(LinkGroups, OffsetGroupsMoveByTheSameAmountFromTheirReferences)
{
    // The start values are set before the build and the linking, so that the offsets are measured
    // from 0.5 and 0.9.
    reporting.params[41].value = 0.5f;
    reporting.params[42].value = 0.9f;
    ViewLinkedGroup& group = Build("mode=\"offset\"");
    Group(group, 0, 2);
    Group(group, 1, 2);
    // Values follow 0.9 + (A - 0.5), limited to 1: A at 0.6 gives 1.0, 0.8 gives 1.2 cut to 1.0,
    // 0.6 gives 1.0 again and 0.4 gives 0.8. Adding each step to the limited value would give 0.8
    // and 0.6 for the last two, so the limit must not move the reference.
    const float steps[] = {0.6f, 0.8f, 0.6f, 0.4f};
    const float expected[] = {1.0f, 1.0f, 1.0f, 0.8f};
    for (int i = 0; i < 4; ++i)
    {
        Edit(group, 41, steps[i]);
        EXPECT_NEAR(Value(42), expected[i], 1e-6f) << "after A := " << steps[i];
    }
}

TEST_F(LinkGroups, AHeldModifierBypassesTheLinkButKeepsTheReference)
{
    reporting.params[41].value = 0.5f;
    reporting.params[42].value = 0.5f;
    ViewLinkedGroup& group = Build("mode=\"offset\" suspend-link=\"shift\"");
    bool shift = true;
    // The source captures the local flag by reference, so changing the flag later acts like
    // pressing or releasing the key.
    group.SetModifierSource([&shift] {
        return juce::ModifierKeys(shift ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys::noModifiers);
    });
    Group(group, 0, 1);
    Group(group, 1, 1);
    TakeWrites();
    Edit(group, 41, 0.6f);
    EXPECT_EQ(TakeWrites(), Writes{});
    shift = false;
    // The bypassed edit moved the reference to 0.6 without moving the partner. This edit adds 0.7
    // - 0.6 = 0.1 to 0.5; with the old reference of 0.5 the result would be 0.7.
    Edit(group, 41, 0.7f);
    EXPECT_NEAR(Value(42), 0.6f, 1e-6f) << "moved by the new difference only";
}

class MasterFollowers : public LinkingTest
{
protected:
    void SetUp() override
    {
        LinkingTest::SetUp();
        // The names run from Slot1_Level to Slot3_Level under the ids 51 to 53, matching the
        // prefix, suffix and count in Build.
        for (int i = 0; i < 3; ++i)
            Param(51 + i, "Slot" + std::to_string(i + 1) + "_Level");
    }
    LinkedComponentParamDispatcher& Build(const std::string& attributes)
    {
        if (!BuildActions("<recorder title=\"r\"/><linkedcompparamdispatcher title=\"P\" param_prefix=\"Slot\" "
                          "param_suffix=\"_Level\" params_count=\"3\" " +
                          attributes +
                          "/><connect src=\"P\" signal=\"lcpd_updateparam\" dest=\"r\" slot=\"IntFloat\"/>"))
            throw std::runtime_error(recording->GetLastError());
        return Action<LinkedComponentParamDispatcher>("P");
    }
    // The index counts from 0 within the family. In these tests status 3 makes a parameter the
    // master, 1 makes it a follower and 0 unlinks it.
    void Status(LinkedComponentParamDispatcher& dispatcher, int index, int status)
    {
        CallSlot<void(int, int)>(dispatcher, "LinkedComponentParamDispatcherStatus", index, status);
    }
    // The value is put into the model directly, so the move itself leaves no write in the log, and
    // then reported to the dispatcher. The id is fixed at 51, so the first parameter must hold the
    // master status for followers to move.
    void MoveMaster(LinkedComponentParamDispatcher& dispatcher, float value)
    {
        reporting.params[51].value = value;
        CallSlot<void(int, float)>(dispatcher, "lcpdParamChanged", 51, value);
    }
};

TEST_F(MasterFollowers, TheFamilyIsNumberedFromOne)
{
    LinkedComponentParamDispatcher& dispatcher = Build("");
    EXPECT_EQ(dispatcher.GetParamIdFromIdx(0), 51);
    EXPECT_EQ(dispatcher.GetParamIdFromIdx(1), 52);
    EXPECT_EQ(dispatcher.GetParamIdFromIdx(2), 53);

    // Slot2_Level disappears before the second build. Its index 1 then answers -1, and giving it
    // the follower status must not lead to a write.
    names.erase("Slot2_Level");
    LinkedComponentParamDispatcher& gap = Build("");
    EXPECT_EQ(gap.GetParamIdFromIdx(1), -1) << "a missing name keeps its place";
    reporting.params[51].value = 0.5f;
    Status(gap, 0, 3);
    Status(gap, 1, 1);
    MoveMaster(gap, 0.7f);
    EXPECT_EQ(TakeWrites(), Writes{}) << "the placeholder never follows";
}

TEST_F(MasterFollowers, FollowersMoveWithTheMaster)
{
    struct Case
    {
        std::string attributes;
        float follower;
    };
    // The master goes from 0.5 to 0.7. With the first two settings the follower keeps its distance
    // and goes from 0.3 to 0.5; with absolute_link it takes the master's 0.7.
    const Case cases[] = {{"", 0.5f}, {"keep_diff=\"1\"", 0.5f}, {"absolute_link=\"1\"", 0.7f}};
    for (const Case& c : cases)
    {
        LinkedComponentParamDispatcher& dispatcher = Build(c.attributes);
        // Values come before the statuses, so the distance between master and follower is measured
        // from these numbers.
        reporting.params[51].value = 0.5f;
        reporting.params[52].value = 0.3f;
        Status(dispatcher, 0, 3);
        Status(dispatcher, 1, 1);
        TakeWrites();
        MoveMaster(dispatcher, 0.7f);
        EXPECT_NEAR(Value(52), c.follower, 1e-6f) << c.attributes;
        ASSERT_EQ(reporting.values.size(), 1u);
        EXPECT_FALSE(reporting.values[0].notify);
    }
}

TEST_F(MasterFollowers, ALimitedFollowerRecordsItsShortenedDistance)
{
    for (const std::string attributes : {"", "keep_diff=\"1\""})
    {
        LinkedComponentParamDispatcher& dispatcher = Build(attributes);
        reporting.params[51].value = 0.5f;
        reporting.params[52].value = 0.8f;
        Status(dispatcher, 0, 3);
        Status(dispatcher, 1, 1);
        MoveMaster(dispatcher, 0.9f);
        EXPECT_EQ(Value(52), 1.0f);
        // The follower should have reached 0.8 + 0.4 = 1.2 but stopped at 1.0. Reporting that
        // value back makes the distance 0.1 instead of 0.3, so the master's return to 0.5 brings
        // it to 0.6 and not to its old 0.8.
        dispatcher.UpdateViewFromModel(52);
        MoveMaster(dispatcher, 0.5f);
        EXPECT_NEAR(Value(52), 0.6f, 1e-6f) << attributes;
    }
}

TEST_F(MasterFollowers, StatusesLinkUnlinkAndChooseTheMaster)
{
    LinkedComponentParamDispatcher& dispatcher = Build("");
    reporting.params[52].value = 0.2f;
    reporting.params[53].value = 0.2f;
    Status(dispatcher, 1, 1);
    Status(dispatcher, 2, 1);
    MoveMaster(dispatcher, 0.9f);
    EXPECT_EQ(TakeWrites(), Writes{}) << "no master yet";

    // The move above left 0.9 in the model. It is put back to 0.5 before the parameter becomes
    // master, so the next move counts as a step of 0.1.
    reporting.params[51].value = 0.5f;
    Status(dispatcher, 0, 3);
    Status(dispatcher, 2, 0);
    // The family has three members, so index 7 is ignored.
    Status(dispatcher, 7, 1);
    MoveMaster(dispatcher, 0.6f);
    // Parameter 52 goes from 0.2 to 0.3. Parameter 53 was unlinked and gets no write.
    EXPECT_EQ(TakeWrites(), (Writes{"52=0.3"}));
    CallSlot<void(int, float)>(dispatcher, "lcpdParamChanged", 52, 0.9f);
    EXPECT_EQ(TakeWrites(), Writes{}) << "only the master drives";
}

TEST_F(MasterFollowers, SignalModeOnlyAnnouncesTheValues)
{
    LinkedComponentParamDispatcher& dispatcher = Build("update-mode=\"signal\"");
    reporting.params[51].value = 0.5f;
    reporting.params[52].value = 0.3f;
    Status(dispatcher, 0, 3);
    Status(dispatcher, 1, 1);
    // The follower's value is worked out as in the writing mode, 0.3 + 0.2 = 0.5, but it leaves
    // through the signal with the parameter's id. Applying it is up to the receiver.
    MoveMaster(dispatcher, 0.7f);
    EXPECT_EQ(TakeWrites(), Writes{});
    EXPECT_EQ(Action<Recorder>("r").calls, (std::vector<std::string>{"IntFloat(52,0.5)"}));
}

TEST_F(MasterFollowers, RequiredAttributes)
{
    // The two builds leave out one required attribute each, the prefix and then the count, so the
    // message has to name the one that is missing.
    EXPECT_FALSE(BuildActions("<linkedcompparamdispatcher title=\"P\" params_count=\"3\"/>"));
    EXPECT_TRUE(FailedWith("[LINKED COMPONENT PARAM DISPATCHER] Missing attribute param_prefix"));
    EXPECT_FALSE(BuildActions("<linkedcompparamdispatcher title=\"P\" param_prefix=\"Slot\"/>"));
    EXPECT_TRUE(FailedWith("[LINKED COMPONENT PARAM DISPATCHER] Missing attribute params_count"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
