/*
 * Connects signals of one owner to slots of another by name and checks what arrives, what is
 * logged and what is recorded. A bare slot name joins equal signatures and passes the emitted
 * values on, while a name with an argument list goes through an adapter that passes the listed
 * values instead. An accepted connection leaves a record in the source owner, and that record can
 * outlive the connection itself. The tests register signals and slots first, then connect, emit
 * through the signal's reference, and compare the recorder's texts and whole log lines.
 */
#include "jucecorvanelib/src/DeclarativeUI/tests/SignalTestOwners.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::CallRecorder;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::LogReader;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::Owner;
using Strings = std::vector<std::string>;

namespace
{
// The bare road and the adapter road both log this same text for an empty callable. Lines are
// compared whole, so the trailing space counts.
constexpr const char* kEmptySlotLine =
    "internal | error | [SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed ";

// GoogleTest builds a new fixture for each test, so the log, the tables and the recorder start
// empty. The log is declared first and so is destroyed last, after the owners and the connector.
class SignalConnectorTest : public ::testing::Test
{
protected:
    // Lists the records of x in the container's own order, not in the order of connection. Owners
    // are left out of the text, so records that differ in their destination alone read the same.
    Strings RecordedSignalNames() const
    {
        Strings names;
        for (const auto& [key, connection] : x.GetConnections())
            names.push_back(key.signalName + "->" + key.slotName);
        return names;
    }

    LogReader log;
    CallRecorder recorder;
    Owner x;
    Owner y;
    // Takes the addresses of x and y, so it is declared after both and is destroyed before them.
    SignalConnector xToY{&x, &y};
};
} // namespace

TEST_F(SignalConnectorTest, ABareSlotNameJoinsEqualSignatures)
{
    auto& changed = x.AddSignal<void(int)>("Changed");
    y.AddSlot("SetValue", recorder.Slot<void(int)>("SetValue"));

    EXPECT_TRUE(xToY.Connect("Changed", "SetValue"));
    changed(5);
    EXPECT_EQ(recorder.calls, Strings{"SetValue(5)"});

    ASSERT_EQ(x.GetConnections().size(), 1U);
    const auto& [key, connection] = *x.GetConnections().begin();
    // An Owner has a Signals part and a Slots part. The key names the source by the first and the
    // destination by the second, hence the casts.
    EXPECT_EQ(key.source, static_cast<Signals*>(&x));
    EXPECT_EQ(key.signalName, "Changed");
    EXPECT_EQ(key.destination, static_cast<Slots*>(&y));
    EXPECT_EQ(key.slotName, "SetValue");
    EXPECT_TRUE(connection.connected());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SignalConnectorTest, RefusedSlotTextsLogTheirReasonAndRecordNothing)
{
    x.AddSignal<void(int)>("Changed");
    y.AddSlot("SetValue", recorder.Slot<void(int)>("SetValue"));
    y.AddSlot("SetDouble", recorder.Slot<void(double)>("SetDouble"));
    y.AddSlot("Set", recorder.Slot<void(const std::string&, int)>("Set"));

    struct Case
    {
        std::string signal;
        std::string slotText;
        // The complete log for the case, in order: where a lookup fails, the table's warning comes
        // before the connector's error.
        Strings lines;
    };
    const Case cases[] = {
        {"Changed", "SetDouble",
         {"description | error | [CheckConnection] The signal type e_void_int is not compatible with the slot "
          "type e_void_double"}},
        // An empty list still takes the adapter road, and fails its count check.
        {"Changed", "SetValue()",
         {"description | error | [ParseAdapterArgs] Bad number of arguments for slot SetValue. Expected 1, got 0."}},
        {"Changed", "SetValue )", {"description | error |  Bad slot name 'SetValue )' : Missing parenthesis."}},
        {"Changed", ")", {"description | error |  Bad slot name ')' : Missing parenthesis."}},
        // Names are never trimmed.
        {"Changed", "SetValue (1)",
         {"internal | warning | [GetSlot] this slot has not been created: SetValue ",
          "description | error | [ConnectWithAdapter] The slot SetValue  does not exist in this component"}},
        // The list runs from the first "(" to the last ")": "f(1)" is its first item.
        {"Changed", "Set(f(1), 2)",
         {"description | error | Bad value f(1) for argument 1 of slot Set: Strings need to be between single "
          "quotes ' or back quotes `."}},
        {"Changed", "Set(1,,2)",
         {"description | error | [TokenizeAdapterArgs] Bad argument list: Set(1,,2): missing argument before "
          "comma."}},
        {"Missing", "SetValue",
         {"internal | warning | [GetSignal] this signal has not been created: Missing",
          "description | error | [CheckConnection] The signal Missing does not exist in this component"}},
        {"Changed", "Unknown",
         {"internal | warning | [GetSlot] this slot has not been created: Unknown",
          "description | error | [CheckConnection] The slot Unknown does not exist in this component"}},
    };
    for (const Case& c : cases)
    {
        // Each case is compared with the whole log, so lines from the case before must go first.
        log.Clear();
        EXPECT_FALSE(xToY.Connect(c.signal, c.slotText)) << c.slotText;
        EXPECT_EQ(log.Lines(), c.lines) << c.slotText;
    }
    // Checked once after the loop: a record left by any one of the refused texts would show here.
    EXPECT_TRUE(x.GetConnections().empty());
}

TEST_F(SignalConnectorTest, CallWithSignatureRefusesAnIndexOutsideTheTable)
{
    bool called = false;
    // The assignment is also the return value, so an operation that runs yields true. The generic
    // parameter lets one lambda serve whatever signature the index selects.
    const auto operation = [&](auto) { return called = true; };
    EXPECT_TRUE(SignalConnector::CallWithSignature(e_void_string_double, operation));
    // Reset, so that the last check on the flag speaks for the two refused indexes and not for the
    // accepted one.
    called = false;
    EXPECT_FALSE(SignalConnector::CallWithSignature(13, operation));
    EXPECT_FALSE(SignalConnector::CallWithSignature(-1, operation));
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Lines(), (Strings{"description | error | [CallWithSignature] This signal type does not exist",
                                    "description | error | [CallWithSignature] This signal type does not exist"}));
}

// The key holds the two owners, the signal name and the slot name without its argument list.
// "Set(1)", "Set(2)" and "Set" therefore all compete for one record.
TEST_F(SignalConnectorTest, OneConnectionPerKeyWhateverTheArguments)
{
    auto& a = x.AddSignal<void(int)>("A");
    y.AddSlot("Set", recorder.Slot<void(int)>("Set"));
    y.AddSlot("Other", recorder.Slot<void(int)>("Other"));

    EXPECT_TRUE(xToY.Connect("A", "Set(1)"));
    EXPECT_FALSE(xToY.Connect("A", "Set(2)"));
    EXPECT_FALSE(xToY.Connect("A", "Set"));
    EXPECT_EQ(log.Lines(), Strings(2, "internal | error | [SignalConnector::Connect] connection already exists A"));
    // One call with 1: the listed value replaces the emitted 9, and the two refused attempts added
    // no further call.
    a(9);
    EXPECT_EQ(recorder.calls, Strings{"Set(1)"});

    // The argument list is not part of the identity.
    EXPECT_TRUE(xToY.Disconnect("A", "Set(2)"));
    EXPECT_TRUE(x.GetConnections().empty());
    a(9);
    EXPECT_EQ(recorder.calls.size(), 1U);
    EXPECT_TRUE(xToY.Connect("A", "Set(2)"));
    a(9);
    EXPECT_EQ(recorder.calls, (Strings{"Set(1)", "Set(2)"}));

    log.Clear();
    // "Other" is registered but not connected, which gives one error. "Nothing" already fails at
    // the slot lookup, which gives a warning and an error, so three lines in all.
    EXPECT_FALSE(xToY.Disconnect("A", "Other"));
    EXPECT_FALSE(xToY.Disconnect("A", "Nothing"));
    EXPECT_EQ(log.Lines(),
              (Strings{"internal | error | [SignalConnector::Disconnect] connection does not exist A",
                       "internal | warning | [GetSlot] this slot has not been created: Nothing",
                       "description | error | [Disconnect] The slot Nothing does not exist in this component"}));
}

TEST_F(SignalConnectorTest, RecordsIterateBySignalNameAndEmissionsFollowConnectionOrder)
{
    Owner z;
    auto& b = x.AddSignal<void(int)>("B");
    x.AddSignal<void(int)>("A");
    for (Owner* owner : {&y, &z})
    {
        // Both owners use the same slot names, so the recorded text carries the owner to tell the
        // calls apart.
        owner->AddSlot("B", recorder.Slot<void(int)>(owner == &y ? "B of Y" : "B of Z"));
        owner->AddSlot("C", recorder.Slot<void(int)>(owner == &y ? "C of Y" : "C of Z"));
    }
    SignalConnector xToZ(&x, &z);

    EXPECT_TRUE(xToY.Connect("B", "C"));
    EXPECT_TRUE(xToZ.Connect("B", "B"));
    EXPECT_TRUE(xToY.Connect("A", "B"));
    EXPECT_TRUE(xToY.Connect("B", "B(7)"));

    b(1);
    // The calls come in the order of the Connect calls, across destinations and across both roads.
    // The A connection stays silent because b alone is emitted, and the adapter passes 7 where the
    // others pass 1.
    EXPECT_EQ(recorder.calls, (Strings{"C of Y(1)", "B of Z(1)", "B of Y(7)"}));
    const Strings names = RecordedSignalNames();
    ASSERT_EQ(names.size(), 4U);
    EXPECT_EQ(names[0], "A->B");
    // The two B->B records differ only in their destination, which is an address. The test
    // therefore counts them and checks a prefix, without fixing an order among the three records
    // of signal B.
    EXPECT_EQ(std::count(names.begin() + 1, names.end(), "B->B"), 2);
    EXPECT_EQ(names.back().substr(0, 3), "B->");
}

TEST_F(SignalConnectorTest, ANullSignalIsRefusedOnBothRoadsWithoutARecord)
{
    // The signature is spelled out because a null pointer gives nothing to deduce it from. The
    // name and type are registered all the same, so the refusal comes when the pointer is taken
    // out of the entry.
    x.RegisterSignal<void(int)>("Null", nullptr);
    y.AddSlot("Set", recorder.Slot<void(int)>("Set"));
    EXPECT_FALSE(xToY.Connect("Null", "Set"));
    EXPECT_FALSE(xToY.Connect("Null", "Set(1)"));
    EXPECT_EQ(log.Lines(),
              Strings(2, "internal | error | [SignalConnector::Connect] any_cast<boost::signals2::signal<??? *> "
                         "failed "));
    EXPECT_TRUE(x.GetConnections().empty());
}

TEST_F(SignalConnectorTest, AStaleRecordIsReusedNotDuplicated)
{
    // The owner remakes its signal object in place: the registered pointer
    // stays valid while the old connections are gone.
    std::optional<boost::signals2::signal<void(int)>> a;
    a.emplace();
    x.RegisterSignal("A", &*a);
    y.AddSlot("Set", recorder.Slot<void(int)>("Set"));

    ASSERT_TRUE(xToY.Connect("A", "Set"));
    // Destroys the first signal together with its connections and builds a new one in the same
    // storage, so the address in the table still fits.
    a.emplace();
    ASSERT_EQ(x.GetConnections().size(), 1U);
    EXPECT_FALSE(x.GetConnections().begin()->second.connected());

    // Same key as the earlier bare "Set", yet accepted: a record blocks a new connection only
    // while its own connection is alive. The record count stays at 1.
    EXPECT_TRUE(xToY.Connect("A", "Set(4)"));
    EXPECT_EQ(x.GetConnections().size(), 1U);
    EXPECT_TRUE(x.GetConnections().begin()->second.connected());
    (*a)(1);
    // Emitting 1 gives a single call with 4, so the bare connection did not come back with the new
    // signal.
    EXPECT_EQ(recorder.calls, Strings{"Set(4)"});
}

TEST_F(SignalConnectorTest, ADestroyedDestinationIsNeverCalled)
{
    auto& a = x.AddSignal<void(int)>("A");
    int calls = 0;
    {
        // The slots touch their owner's memory: a call after its death would
        // be a use after free.
        struct Counter : Owner
        {
            int count = 0;
        };
        auto destination = std::make_unique<Counter>();
        Counter* const d = destination.get();
        destination->AddSlot<void(int)>("Typed", [d, &calls](int) { ++d->count, ++calls; });
        destination->AddSlot<void(double)>("Adapted", [d, &calls](double) { ++d->count, ++calls; });
        // Declared after the destination, so at the end of the block the connector goes first and
        // the slots' owner after it.
        SignalConnector toDestination(&x, destination.get());
        ASSERT_TRUE(toDestination.Connect("A", "Typed"));
        ASSERT_TRUE(toDestination.Connect("A", "Adapted(0.5)"));
        a(1);
        EXPECT_EQ(calls, 2);
    }
    a(2);
    EXPECT_EQ(calls, 2);
    // Both slots have left the signal itself, on the typed and on the adapter road, rather than
    // merely being skipped during the emission.
    EXPECT_EQ(a.num_slots(), 0U);
    // The source keeps both records after the destination's death; they just report that they are
    // no longer connected.
    ASSERT_EQ(x.GetConnections().size(), 2U);
    for (const auto& [key, connection] : x.GetConnections())
        EXPECT_FALSE(connection.connected()) << key.slotName;
}

TEST_F(SignalConnectorTest, AnEmptySlotCallableIsRefusedOnBothRoads)
{
    x.AddSignal<void(int)>("A");
    y.AddSlot<void(int)>("Empty", {});
    SignalSlotEntry entry;
    // Registration and lookup accept an empty callable. It is Connect that refuses it.
    EXPECT_TRUE(y.GetSlot("Empty", entry));

    EXPECT_FALSE(xToY.Connect("A", "Empty"));
    EXPECT_FALSE(xToY.Connect("A", "Empty(1)"));
    EXPECT_EQ(log.Lines(), Strings(2, kEmptySlotLine));
    EXPECT_TRUE(x.GetConnections().empty());
}

TEST_F(SignalConnectorTest, ExceptionsFromSlotsStayInsideTheEmission)
{
    auto& a = x.AddSignal<void(int)>("A");
    y.AddSlot<void(int)>("Std", [](int) { throw std::runtime_error("boom"); });
    // Takes no arguments, so it is connected below as "Own()" with an empty list, which drops the
    // emitted int.
    y.AddSlot<void()>("Own", [] { throw Corvane::CException("bad value", "Widget.cpp", 12); });
    y.AddSlot<void(int)>("Other", [](int) { throw 42; });
    y.AddSlot("Count", recorder.Slot<void(int)>("Count"));
    ASSERT_TRUE(xToY.Connect("A", "Std"));
    ASSERT_TRUE(xToY.Connect("A", "Own()"));
    ASSERT_TRUE(xToY.Connect("A", "Other(3)"));
    // Connected last, so its call proves that the emission went on past all three throwing slots.
    ASSERT_TRUE(xToY.Connect("A", "Count"));

    EXPECT_NO_THROW(a(6));
    EXPECT_EQ(recorder.calls, Strings{"Count(6)"});
    // A standard exception gives its message, a CException also its file and line, and the thrown
    // int, which has no message, is logged as unknown.
    EXPECT_EQ(log.Lines(), (Strings{"internal | error | [Signals] exception in slot Std: boom",
                                    "internal | error | [Signals] exception in slot Own: bad value(Widget.cpp:12)",
                                    "internal | error | [Signals] exception in slot Other: unknown exception"}));
}
