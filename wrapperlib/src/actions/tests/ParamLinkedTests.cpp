// Linked parameters: equal and complementary members, the link switch,
// one-way groups, what a preset load relays, the edit gestures around
// relayed writes, and the creation rules.

#include "wrapperlib/src/actions/tests/BehaviourTestSupport.h"

#include "wrapperlib/src/actions/ParamLinked.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
// Loads one group into a part slot, writes a member through Put and reads the others back. A group
// passes a write on to its other members, as it is or as 1 - value when just one of the two is
// reversed.
class ParamLinkedTest : public BehaviourTest
{
protected:
    std::string LoadLinks(const std::string& attributes, const std::string& members)
    {
        return LoadPart("<param_linked " + attributes + ">" + members + "</param_linked>");
    }
    // Groups are kept in a list of their own, apart from the other actions of the slot. at(0)
    // throws if no group was made.
    ParamLinked& Linked(std::uint32_t slot = 1) { return *mController.Live(slot).mLinked.at(0); }
    // The vectors are later compared with exact float equality, without the tolerance of
    // EXPECT_FLOAT_EQ.
    std::vector<float> Values(std::initializer_list<const char*> names)
    {
        std::vector<float> values;
        for (const char* name : names)
            values.push_back(Get(name));
        return values;
    }
};

TEST_F(ParamLinkedTest, MembersFollowEachOtherOrTheComplement)
{
    // C drives as master; A and B are reversed, so they follow each other
    // and take C's complement.
    ASSERT_EQ(LoadLinks("", R"(<param name="C" master="1"/><param name="A" reverse="1"/><param name="B" reverse="1"/>)"),
              "");
    Put("A", 0.3f);
    // Between two reversed members the value passes unchanged. Towards C it becomes 1 - 0.3 = 0.7.
    EXPECT_EQ(Values({"A", "B", "C"}), (std::vector<float>{0.3f, 0.3f, 0.7f}));
    Put("C", 0.2f);
    // The same rule from the master's side: both reversed members take 1 - 0.2 = 0.8.
    EXPECT_EQ(Values({"A", "B", "C"}), (std::vector<float>{0.8f, 0.8f, 0.2f}));
    // The reversed members' descriptions name the master, for the engine side.
    EXPECT_EQ(static_cast<std::uint32_t>(mController.GetParameterDescriptor(Id("B")).mInvertedLinkId), Id("C"));
}

TEST_F(ParamLinkedTest, AMemberListedTwiceFollowsItsLastRecord)
{
    ASSERT_EQ(LoadLinks("", R"(<param name="C" master="1"/><param name="B" reverse="1"/>
                               <param name="A"/><param name="A" reverse="1"/>)"),
              "");
    // With the first record of A, B would become 0.7 and C 0.3. The expected values are the other
    // way round, so the later, reversed record is the one in force.
    Put("A", 0.3f);
    EXPECT_FLOAT_EQ(Get("B"), 0.3f) << "A counts as reversed";
    EXPECT_FLOAT_EQ(Get("C"), 0.7f);
}

TEST_F(ParamLinkedTest, TheLinkSwitchStopsTheGroupAndSnapsItBack)
{
    ASSERT_EQ(LoadLinks(R"(link="Link")", R"(<param name="A"/><param name="B"/><param name="C"/>)"), "");
    EXPECT_FALSE(Linked().IsActive());
    // Link still has its starting value of 0, so the write stays with A and the members drift
    // apart.
    Put("A", 0.3f);
    EXPECT_EQ(Values({"A", "B", "C"}), (std::vector<float>{0.3f, 0.0f, 0.0f}));
    Put("Link", 0.6f);
    EXPECT_EQ(Values({"A", "B", "C"}), (std::vector<float>{0.3f, 0.3f, 0.3f})) << "every member takes A's value";
    Put("B", 0.5f);
    EXPECT_EQ(Values({"A", "B", "C"}), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    Put("Link", 0.0f);
    // Changed while the group is off, so B keeps 0.5 until the switch goes on again and brings all
    // three to 0.9.
    Put("A", 0.9f);
    EXPECT_FLOAT_EQ(Get("B"), 0.5f);
    Put("Link", 1.0f);
    EXPECT_EQ(Values({"A", "B", "C"}), (std::vector<float>{0.9f, 0.9f, 0.9f}));
}

TEST_F(ParamLinkedTest, OneWayGroupsFollowOnlyTheirMasters)
{
    ASSERT_EQ(LoadLinks(R"(unidirectional="1")", R"(<param name="A" master="1"/><param name="B"/>)"), "");
    // B is no master, so its change stays local. The next write to A then overrides it.
    Put("B", 0.4f);
    EXPECT_FLOAT_EQ(Get("A"), 0.0f);
    Put("A", 0.6f);
    EXPECT_FLOAT_EQ(Get("B"), 0.6f);
}

TEST_F(ParamLinkedTest, WhileAPresetLoadsOnlyMastersRelayAndTheLinkOnlyChangesState)
{
    ASSERT_EQ(LoadLinks(R"(link="Link")", R"(<param name="A" master="1"/><param name="B"/>)"), "");
    // The mark must be set before Link is written, as it is the state at the moment of the write
    // that prevents the snap.
    mController.SetLoadingMark(true);
    Put("Link", 1.0f);
    EXPECT_TRUE(Linked().IsActive());
    EXPECT_FLOAT_EQ(Get("B"), 0.0f) << "no snap during a load";
    // Outside a load this would reach A, since the group is not one-way. During a load the
    // non-master stays silent, so the order in which a preset writes its members cannot overrule
    // the master.
    Put("B", 0.4f);
    EXPECT_FLOAT_EQ(Get("A"), 0.0f);
    Put("A", 0.7f);
    EXPECT_FLOAT_EQ(Get("B"), 0.7f);
    EXPECT_TRUE(mController.mGestures.empty()) << "no gestures during a load";
    mController.SetLoadingMark(false);
}

TEST_F(ParamLinkedTest, RelayedWritesKeepTheOriginAndAreGesturesOutsideLoads)
{
    ASSERT_EQ(LoadLinks("", R"(<param name="A"/><param name="B"/>)"), "");
    RecordingListener watcher;
    mController.RegisterController(Id("B"), &watcher);
    // Two origins are at work: the gesture around the write to B is reported as kSystem, while the
    // write itself keeps the origin of the edit, so listeners can still tell who caused it.
    Put("A", 0.3f, 1, ParamOrigin::kFirstEditor);
    using G = ActionsController::Gesture;
    // One begin and one end, both for the member that received the value. The member that was
    // edited gets no gesture from the group.
    EXPECT_EQ(mController.mGestures, (std::vector<G>{{true, ParamOrigin::kSystem, Id("B")},
                                                     {false, ParamOrigin::kSystem, Id("B")}}));
    ASSERT_EQ(watcher.mCalls.size(), 1u);
    EXPECT_EQ(watcher.mCalls[0].mOrigin, ParamOrigin::kFirstEditor);

    // Silent writes of the mapping manager are relayed without gestures; an
    // equal value is not written again.
    mController.mGestures.clear();
    Put("A", 0.6f, 1, ParamOrigin::kPresetLoading);
    EXPECT_FLOAT_EQ(Get("B"), 0.6f);
    EXPECT_TRUE(mController.mGestures.empty());
    // B already holds 0.6 from the write before, so the count stays at two: one call for 0.3 and
    // one for 0.6. Skipping equal values also keeps the members from answering each other without
    // end.
    Put("A", 0.6f, 1, ParamOrigin::kFirstEditor);
    EXPECT_EQ(watcher.mCalls.size(), 2u);
}

TEST_F(ParamLinkedTest, AnOmnirackElementMakesNothing)
{
    // Loading succeeds without an error, but no group exists afterwards. The value must be a
    // proper flag, or the load fails.
    EXPECT_EQ(LoadLinks(R"(omnirack="1")", R"(<param name="A"/><param name="B"/>)"), "");
    EXPECT_TRUE(mController.Live(1).mLinked.empty());
    EXPECT_EQ(LoadLinks(R"(omnirack="yes")", R"(<param name="A"/>)"),
              "Invalid argument for attribute omnirack in node param_linked: required one of 0, false, 1, true "
              "instead of : yes");
}

TEST_F(ParamLinkedTest, CreationRules)
{
    struct Case
    {
        const char* attributes;
        const char* members;
        const char* message;
    };
    // Order inside the element counts: in the first case the master C is present but comes after
    // the reversed A, and that is refused. The working groups above list the master first. The
    // refusals of H1 and HAuto concern them as reversed members; a plain H1 is accepted below.
    const Case partCases[] = {
        {"", R"(<param name="A" reverse="1"/><param name="C" master="1"/>)",
         "Reversed ParamLinked must be associated with a master parameter"},
        {"", R"(<param name="A" master="1"/><param name="H1" reverse="1"/>)",
         "Reversed ParamLinked must be used with vst non transmitted to processor only"},
        {"", R"(<param name="A" master="1"/><param name="HAuto" reverse="1"/>)",
         "Reversed ParamLinked must be used with vst non automatable only"},
        {"", "", "[ParamLinked] Found no parameters to link "},
        {"", R"(<param name="A"/><other/>)", "[ParamLinked] Unknown node other"},
        {"", R"(<param/>)", "Attribute (name) required not defined"},
        {"", R"(<param name="Nope"/>)", "[ParamLinked] Unknown param Nope"},
        {R"(link="Data3")", R"(<param name="A"/>)", "[ParamLinked] Link param must be a float param"},
    };
    for (const Case& c : partCases)
    {
        SCOPED_TRACE(c.members);
        EXPECT_EQ(LoadLinks(c.attributes, c.members), c.message);
        EXPECT_TRUE(mController.Live(1).mLinked.empty());
    }
    // Host-visible members of a part slot and reversed ones without a link are fine.
    EXPECT_EQ(LoadLinks("", R"(<param name="H1"/><param name="HNT" master="1"/><param name="A" reverse="1"/>)"), "");

    // The main slot is stricter than a part slot: the same H1 was accepted as a member just above.
    EXPECT_EQ(LoadMain(R"(<param_linked><param name="A"/><param name="H1"/></param_linked>)"),
              "ParamLinked must be used with internal parameters only");
    // A is reversed and has no master either, but the clash with the link switch is what gets
    // reported.
    EXPECT_EQ(LoadMain(R"(<param_linked link="Link"><param name="A" reverse="1"/></param_linked>)"),
              "[ParamLinked] reverse and link_param does not work well together");
    EXPECT_TRUE(mController.Live(0).mLinked.empty());
}

} // namespace
} // namespace Corvane::WrapperLib::Test
