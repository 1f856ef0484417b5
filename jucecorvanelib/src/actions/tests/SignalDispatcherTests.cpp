// Signal dispatchers built from GUI files and from code, with recording
// targets: the dispatch kinds, placeholders, logic inputs, reindexing, the
// stored values and their re-emission, and the build errors.

#include "jucecorvanelib/src/actions/SignalDispatcher.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Builds signal dispatchers through the GUI builder and in code, feeds their slots with CallSlot
// and checks what reaches the recorders. A test hands one dispatcher element to BuildDispatcher,
// which puts it after the recorders r, a and b and the action mute, then reaches the result
// through D and the recorded calls through Calls. A test that needs another configuration builds
// again, and its expectations then count from the new recorders, which start empty. Log sinks are
// opened before the calls whose messages they must catch.
class Dispatchers : public ActionTest
{
protected:
    /** Recorders r (the source), a and b, then the dispatcher element. */
    bool BuildDispatcher(const std::string& dispatcher)
    {
        // mute can be found by its title but offers no slots, which one row of the build error
        // table relies on. r serves both as the signal source and, in the connection error test,
        // as a target.
        return BuildActions("<recorder title=\"r\"/><recorder title=\"a\"/><recorder title=\"b\"/><silent_action "
                            "title=\"mute\"/>" +
                            dispatcher);
    }
    // Looks the action up again at each use, so after a rebuild it yields the current dispatcher
    // and not the one of the earlier build.
    SignalDispatcher& D() { return Action<SignalDispatcher>("D"); }
    std::vector<std::string>& Calls(const std::string& recorder) { return Action<Recorder>(recorder).calls; }
};

// Covers an int sent to an index fixed in the connection, and a void sent to the index given in
// the call. Indices count from 0 over the target elements, and an empty element takes up an index
// without being connected.
TEST_F(Dispatchers, TransferKindsSendToTheTargetAtAnIndexAndPlaceholdersHoldTheirPlace)
{
    // The kind is the text before the bracket, while the source is connected with the bracketed
    // values: 3 is the int to send and 1 the index. sendInt(0) therefore reaches b as Int(3), and
    // the 0 that was sent is replaced.
    ASSERT_TRUE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"TransfertIntToChildren(3,1)\" "
                                "src=\"r\" signal=\"SendInt\"><target title=\"a\" slot=\"Int\"/><target title=\"b\" "
                                "slot=\"Int\"/></signal_dispatcher>"))
        << recording->GetLastError();
    EXPECT_EQ(D().GetKind(), "TransfertIntToChildren");
    Action<Recorder>("r").sendInt(0);
    EXPECT_TRUE(Calls("a").empty());
    EXPECT_EQ(Calls("b"), (std::vector<std::string>{"Int(3)"})) << "the source is connected with the whole text";

    // Three target elements give the indices 0 to 2: a is 0, the placeholder 1 and b 2.
    ASSERT_TRUE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"TransfertVoidToChildren\"><target "
                                "title=\"a\" slot=\"Void\"/><target/><target title=\"b\" slot=\"Void\"/>"
                                "</signal_dispatcher>"))
        << recording->GetLastError();
    SignalSlotEntry entry;
    // The signal names count the connected targets and not their places: __1 and __2 exist but __3
    // does not, although b sits at index 2.
    EXPECT_TRUE(D().GetSignal("__1", entry));
    EXPECT_TRUE(D().GetSignal("__2", entry));
    EXPECT_FALSE(D().GetSignal("__3", entry)) << "placeholders get no signal";
    Corvane::Test::CapturingLogSink log;
    // An index that falls on a placeholder is valid and does nothing: no call and no log entry,
    // unlike the indices outside the range below.
    CallSlot<void(int)>(D(), "TransfertVoidToChildren", 1);
    EXPECT_EQ(log.Count(), 0);
    CallSlot<void(int)>(D(), "TransfertVoidToChildren", 2);
    EXPECT_EQ(Calls("b"), (std::vector<std::string>{"Void()"}));
    // 3 is the first index past the end and -1 tests the lower bound. Both are logged and not
    // thrown, and the message prints -1 as a signed number, which the reindex kinds do not.
    CallSlot<void(int)>(D(), "TransfertVoidToChildren", 3);
    EXPECT_TRUE(log.Contains("The SignalDispatcher D doesnt have children index 3"));
    CallSlot<void(int)>(D(), "TransfertVoidToChildren", -1);
    EXPECT_TRUE(log.Contains("The SignalDispatcher D doesnt have children index -1"));
    EXPECT_TRUE(Calls("a").empty());
}

// The generated slots, numbered 0 and 1 here, each set one input, and the combined result goes out
// as 1 or 0. Ints such as 5 or 3 count as true, and the Not slots set the same input with the
// negated value.
TEST_F(Dispatchers, LogicKindsSignalWhenTheirResultChanges)
{
    ASSERT_TRUE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"Or\" nb-generated-slots=\"2\">"
                                "<target title=\"a\" slot=\"Int\"/></signal_dispatcher>"))
        << recording->GetLastError();
    // The first 0 gives the result 0, which is sent because no result went out before it. The
    // second 0 changes nothing and is silent. 5 on Or_1 turns the result to 1, and 5 on OrNot_1
    // makes that same input false again, so the result returns to 0.
    CallSlot<void(int)>(D(), "Or_0", 0);
    CallSlot<void(int)>(D(), "Or_0", 0);
    CallSlot<void(int)>(D(), "Or_1", 5);
    CallSlot<void(int)>(D(), "OrNot_1", 5);
    EXPECT_EQ(Action<Recorder>("a").ints, (std::vector<int>{0, 1, 0}));

    ASSERT_TRUE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"Or\" nb-generated-slots=\"2\" "
                                "always-evaluate-and-signal=\"1\"><target title=\"a\" slot=\"Int\"/>"
                                "</signal_dispatcher>"))
        << recording->GetLastError();
    // With always-evaluate-and-signal the comparison with the last result no longer matters, so
    // two equal inputs give two sends of 0.
    CallSlot<void(int)>(D(), "Or_0", 0);
    CallSlot<void(int)>(D(), "Or_0", 0);
    EXPECT_EQ(Action<Recorder>("a").ints, (std::vector<int>{0, 0}));

    // The kind is AndVoid, but its generated slots are still called And_n and AndNot_n.
    ASSERT_TRUE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"AndVoid\" nb-generated-slots=\"2\">"
                                "<target title=\"a\" slot=\"Void\"/></signal_dispatcher>"))
        << recording->GetLastError();
    CallSlot<void(int)>(D(), "And_0", 1);
    EXPECT_TRUE(Calls("a").empty());
    // With And_0 already at 1, the 3 makes both inputs true and sends one Void. The 2 keeps this
    // input true, so the result stays the same and no second call follows.
    CallSlot<void(int)>(D(), "And_1", 3);
    CallSlot<void(int)>(D(), "And_1", 2);
    EXPECT_EQ(Calls("a"), (std::vector<std::string>{"Void()"}));
    CallSlot<void(int)>(D(), "AndNot_0", 1);
    EXPECT_EQ(Calls("a").size(), 1u) << "a false result sends nothing in the void form";
}

// The arguments attribute is a table: the incoming index picks an entry, and that entry replaces
// the index. ReindexInt2 reads the index from the second int and ReindexInt1 from the first; the
// other int passes through unchanged.
TEST_F(Dispatchers, ReindexKindsRewriteTheIndexFromTheArguments)
{
    ASSERT_TRUE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"ReindexInt2\" arguments=\"4,_,0\">"
                                "<target title=\"a\" slot=\"IntInt\"/></signal_dispatcher>"))
        << recording->GetLastError();
    Corvane::Test::CapturingLogSink log;
    // With the table 4,_,0 index 0 becomes 4, index 1 meets the underscore and is dropped without
    // a log entry being expected, and index 2 becomes 0. The 9 is the value and stays as it is.
    CallSlot<void(int, int)>(D(), "ReindexInt2", 9, 0);
    CallSlot<void(int, int)>(D(), "ReindexInt2", 9, 1);
    CallSlot<void(int, int)>(D(), "ReindexInt2", 9, 2);
    EXPECT_EQ(Calls("a"), (std::vector<std::string>{"IntInt(9,4)", "IntInt(9,0)"}));
    CallSlot<void(int, int)>(D(), "ReindexInt2", 9, 3);
    EXPECT_TRUE(log.Contains("Index 3 out of range for SignalDispatcher D in Reindex mode."));
    // The index is handled as an unsigned 64-bit number, so -1 turns into 2^64 - 1, the number in
    // the message, and lies past the end just as 3 does.
    CallSlot<void(int, int)>(D(), "ReindexInt2", 9, -1);
    EXPECT_TRUE(log.Contains("Index 18446744073709551615 out of range for SignalDispatcher D in Reindex mode."));

    ASSERT_TRUE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"ReindexInt1\" arguments=\"7\">"
                                "<target title=\"a\" slot=\"IntInt\"/></signal_dispatcher>"))
        << recording->GetLastError();
    // Here the first int is the index: 0 picks the 7 and the 5 is kept. The table has a single
    // entry, so index 1 is already out of range.
    CallSlot<void(int, int)>(D(), "ReindexInt1", 0, 5);
    EXPECT_EQ(Calls("a"), (std::vector<std::string>{"IntInt(7,5)"}));
    CallSlot<void(int, int)>(D(), "ReindexInt1", 1, 5);
    EXPECT_TRUE(log.Contains("Index 1 out of range for SignalDispatcher D in Reindex_IdxFirst mode."));
}

TEST_F(Dispatchers, SignalAllStoresTheLastValueForReemitEvenWhileDisabled)
{
    ASSERT_TRUE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"SignalAllInt\"><target title=\"a\" "
                                "slot=\"Int\"/><target title=\"b\" slot=\"Int\"/></signal_dispatcher>"))
        << recording->GetLastError();
    // No value has been stored yet, so this Reemit sends nothing; otherwise the expected lists
    // would not start with 3.
    CallSlot<void()>(D(), "Reemit");
    CallSlot<void(int)>(D(), "SignalAllInt", 3);
    // 4 arrives while the dispatcher is disabled: it is stored but not sent. If it were not
    // stored, Reemit would repeat the 3. Enabling alone does not send it either, or 4 would appear
    // twice in the lists.
    CallSlot<void(int)>(D(), "Enable", 0);
    CallSlot<void(int)>(D(), "SignalAllInt", 4);
    CallSlot<void(int)>(D(), "Enable", 1);
    CallSlot<void()>(D(), "Reemit");
    EXPECT_EQ(Action<Recorder>("a").ints, (std::vector<int>{3, 4}));
    EXPECT_EQ(Action<Recorder>("b").ints, (std::vector<int>{3, 4}));
}

TEST_F(Dispatchers, AddIdxAndDropKindsSendToTheFirstTargetOnly)
{
    ASSERT_TRUE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"Double_AddIdx\" "
                                "nb-generated-slots=\"3\"><target title=\"a\" slot=\"DoubleInt\"/></signal_dispatcher>"))
        << recording->GetLastError();
    // The number in the slot's name becomes the last argument, so 0.5 into slot 2 arrives as
    // DoubleInt(0.5,2). Three generated slots are numbered 0 to 2, hence the check that slot 3
    // does not exist.
    CallSlot<void(double)>(D(), "Double_AddIdx_2", 0.5);
    EXPECT_EQ(Calls("a"), (std::vector<std::string>{"DoubleInt(0.5,2)"}));
    SignalSlotEntry entry;
    EXPECT_FALSE(D().GetSlot("Double_AddIdx_3", entry));

    ASSERT_TRUE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"Void_AddIdx\" "
                                "nb-generated-slots=\"3\"/>"))
        << recording->GetLastError();
    // This AddIdx dispatcher was built without a target, and calling its slot must simply return.
    CallSlot<void()>(D(), "Void_AddIdx_1");

    // DropStringInt accepts both a second target and an arguments attribute here. Neither has an
    // effect on the call: the string and the int are thrown away and a alone is told.
    ASSERT_TRUE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"DropStringInt\" arguments=\"x\">"
                                "<target title=\"a\" slot=\"Void\"/><target title=\"b\" slot=\"Void\"/>"
                                "</signal_dispatcher>"))
        << recording->GetLastError();
    CallSlot<void(const std::string&, int)>(D(), "DropStringInt", std::string("t"), 1);
    EXPECT_EQ(Calls("a"), (std::vector<std::string>{"Void()"}));
    EXPECT_TRUE(Calls("b").empty());

    // DropStringInt also builds with no target and its slot can then be called, whereas DropInt
    // without a target is a build error in the table below.
    ASSERT_TRUE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"DropStringInt\"/>"));
    CallSlot<void(const std::string&, int)>(D(), "DropStringInt", std::string("t"), 1);
}

// In code the order is the constructor, then AddTarget once per index, then BuildSlots; the slots
// are called after that.
TEST_F(Dispatchers, CodeBuiltDispatchersWorkWithoutXml)
{
    // An empty element text still builds the recorders, whose addresses the dispatcher is given as
    // targets.
    ASSERT_TRUE(BuildDispatcher({})) << recording->GetLastError();
    SignalDispatcher dispatcher("M_internal_dispatcher", "SignalAllString", 0, {});
    dispatcher.AddTarget(&Action<Recorder>("a"), "a", "Text");
    // A null target with empty names is the code form of an empty target element: BuildSlots
    // accepts it, and the sends go on to the target after it.
    dispatcher.AddTarget(nullptr, {}, {});
    dispatcher.AddTarget(&Action<Recorder>("b"), "b", "Text");
    dispatcher.BuildSlots();
    CallSlot<void(const std::string&)>(dispatcher, "SignalAllString", std::string("x"));
    EXPECT_EQ(Action<Recorder>("a").texts, (std::vector<std::string>{"x"}));
    EXPECT_EQ(Action<Recorder>("b").texts, (std::vector<std::string>{"x"}));

    SignalDispatcher logic("M_internal_dispatcher", "And", 0, {});
    logic.AddTarget(&Action<Recorder>("a"), "a", "Int");
    // With the same last two constructor arguments that SignalAllString accepts, And is refused.
    // The constructor and AddTarget let it pass, so code that builds dispatchers meets the
    // CException at BuildSlots.
    EXPECT_THROW(logic.BuildSlots(), CException);
}

TEST_F(Dispatchers, BuildErrorsStopTheBuild)
{
    struct Case
    {
        std::string dispatcher;
        // The wording is part of the check, including the double space and the empty quotes of the
        // first row.
        std::string message;
    };
    // The rows cover attributes that do not fit the slot kind, a wrong number of targets, and
    // target elements that cannot be resolved. An empty entry as in 1,,2 is an error, since a gap
    // is written as an underscore. -1 is refused as a table entry too, and as a slot count it gets
    // the message that asks for the attribute.
    const Case cases[] = {
        {"<signal_dispatcher title=\"D\" slot_transfered=\"ReindexVoid\" arguments=\"1,,2\"><target title=\"a\" "
         "slot=\"Int\"/></signal_dispatcher>",
         "SignalDispatcher D: bad argument \"\"  for ReindexVoid. Expected integer or \"_\"."},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"ReindexVoid\" arguments=\"-1\"/>",
         "SignalDispatcher D: bad argument \"-1\"  for ReindexVoid. Expected integer or \"_\"."},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"ReindexVoid\"/>",
         "SignalDispatcher D: must have an \"arguments\" attribute for slot ReindexVoid"},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"Void_AddIdx\" nb-generated-slots=\"3\"><target title=\"a\" "
         "slot=\"Int\"/><target title=\"b\" slot=\"Int\"/></signal_dispatcher>",
         "The SignalDispatcher D cannot have more than one child for slot Void_AddIdx"},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"Or\" nb-generated-slots=\"-1\"><target title=\"a\" "
         "slot=\"Int\"/></signal_dispatcher>",
         "SignalDispatcher D: slot Or requires a 'nb-generated-slots' attribute"},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"Or\" nb-generated-slots=\"2\"/>",
         "The SignalDispatcher D must have at least one child for slot Or"},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"DropInt\" nb-generated-slots=\"2\"><target title=\"a\" "
         "slot=\"Void\"/></signal_dispatcher>",
         "SignalDispatcher D: slot DropInt doesn't use 'nb-generated-slots' attribute."},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"DropInt\"/>",
         "The SignalDispatcher D must have exactly one child for slot DropInt"},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"SignalAllInt\" arguments=\"1\"/>",
         "SignalDispatcher D: \"arguments\" are useless for slot SignalAllInt"},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"Broadcast\"/>",
         "The SignalDispatcher D cannot handle slot Broadcast"},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"SignalAllInt\"><foo/></signal_dispatcher>",
         "[SIGNAL DISPATCHER] Unknown node foo"},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"SignalAllInt\"><target slot=\"Int\"/></signal_dispatcher>",
         "SignalDispatcher : a child with no title can't have any attributes"},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"SignalAllInt\"><target title=\"z\" slot=\"Int\"/>"
         "</signal_dispatcher>",
         "The SignalDispatcher target component \"z\" has not been found."},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"SignalAllInt\"><target title=\"mute\" slot=\"Int\"/>"
         "</signal_dispatcher>",
         "The SignalDispatcher target component \"mute\" has no slots."},
        {"<signal_dispatcher title=\"D\" slot_transfered=\"SignalAllInt\"><target title=\"a\"/></signal_dispatcher>",
         "Attribute (slot) required not defined"},
        {"<signal_dispatcher title=\"D\"/>", "Attribute (slot_transfered) required not defined"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildDispatcher(c.dispatcher)) << c.dispatcher;
        EXPECT_TRUE(FailedWith(c.message)) << c.dispatcher;
    }
}

// A target that cannot be connected does not end the work on the others. Nope is no slot of a
// recorder, and Text takes a string while SignalAllInt sends an int; b between them connects.
TEST_F(Dispatchers, EveryFailedTargetConnectionIsLoggedBeforeTheBuildFails)
{
    // The sink must exist before the build, because the messages are written during it.
    Corvane::Test::CapturingLogSink log;
    EXPECT_FALSE(BuildDispatcher("<signal_dispatcher title=\"D\" slot_transfered=\"SignalAllInt\"><target title=\"a\" "
                                 "slot=\"Nope\"/><target title=\"b\" slot=\"Int\"/><target title=\"r\" slot=\"Text\"/>"
                                 "</signal_dispatcher>"));
    // The build error only sums up; which slot of which component failed is found in the log.
    EXPECT_TRUE(FailedWith("SignalDispatcher D: failed to connect to children slots."));
    EXPECT_TRUE(log.Contains("SignalDispatcher D: Can't connect SignalAllInt to slot Nope of component a"));
    EXPECT_TRUE(log.Contains("SignalDispatcher D: Can't connect SignalAllInt to slot Text of component r"));
    EXPECT_FALSE(log.Contains("to slot Int of component b"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
