/*
 * Registers names in an owner's signal and slot tables and looks them up again, checking the entry
 * returned and the warnings logged. A lookup reads the table first. If the name is missing, it
 * calls the owner's hook, which may register the name on the spot, and then looks again. Signals
 * and slots sit in separate tables, so one name can stand in both.
 */
#include "jucecorvanelib/src/DeclarativeUI/tests/SignalTestOwners.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::LogReader;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::Owner;
using Strings = std::vector<std::string>;

TEST(SignalTables, ASecondRegistrationKeepsTheFirstEntry)
{
    LogReader log;
    Owner owner;
    auto& first = owner.AddSignal<void(int)>("Changed");
    // The second signal has another signature, so the type of the entry shows which registration
    // was kept.
    owner.AddSignal<void(double)>("Changed");
    owner.AddSlot<void(int)>("Changed", [](int) {});
    owner.AddSlot<void(const std::string&)>("Changed", {});

    SignalSlotEntry entry;
    ASSERT_TRUE(owner.GetSignal("Changed", entry));
    EXPECT_EQ(entry.type, e_void_int);
    EXPECT_EQ(boost::any_cast<boost::signals2::signal<void(int)>*>(entry.holder), &first);
    ASSERT_TRUE(owner.GetSlot("Changed", entry));
    EXPECT_EQ(entry.type, e_void_int);
    // Tests that the function is not empty. The refused second registration passed an empty one,
    // so this shows that the first callable survived.
    EXPECT_TRUE(boost::any_cast<std::function<void(int)>>(entry.holder));

    EXPECT_EQ(log.Lines(), (Strings{"internal | warning | [RegisterSignal] signal is registered for the second time : "
                                    "Changed",
                                    "internal | warning | [RegisterSlot] slot is registered for the second time : "
                                    "Changed"}));
}

TEST(SignalTables, AnUnknownNameAsksTheOwnerOnEveryLookup)
{
    LogReader log;
    Owner owner;
    SignalSlotEntry entry;
    // A marker: a failed lookup must leave the caller's entry as it was.
    entry.name = "untouched";
    EXPECT_FALSE(owner.GetSlot("X", entry));
    EXPECT_FALSE(owner.GetSlot("X", entry));
    // A failure is not remembered, so a name that the owner can supply later still has a chance.
    EXPECT_EQ(owner.trySlotCalls, 2);
    EXPECT_EQ(entry.name, "untouched");
    EXPECT_EQ(log.Lines(), (Strings{"internal | warning | [GetSlot] this slot has not been created: X",
                                    "internal | warning | [GetSlot] this slot has not been created: X"}));
}

TEST(SignalTables, AnOwnerClaimingANameItDidNotRegisterIsAnError)
{
    LogReader log;
    Owner owner;
    // The hooks answer true without registering anything. The lookup checks the table again
    // instead of relying on the answer, and logs an error instead of a warning.
    owner.onTrySignal = [](const std::string&) { return true; };
    owner.onTrySlot = [](const std::string&) { return true; };
    SignalSlotEntry entry;
    EXPECT_FALSE(owner.GetSignal("X", entry));
    EXPECT_FALSE(owner.GetSlot("Y", entry));
    EXPECT_EQ(log.Lines(), (Strings{"internal | error | [GetSignal] SHOULD NEVER HAPPEN - this signal is not "
                                    "registered: X",
                                    "internal | error | [GetSlot] SHOULD NEVER HAPPEN - this slot is not "
                                    "registered: Y"}));
}

TEST(SignalTables, ANameRegisteredOnDemandIsFoundWithoutAskingAgain)
{
    LogReader log;
    Owner owner;
    int received = 0;
    owner.onTrySignal = [&](const std::string& name) {
        // Registers from inside the lookup, so the table changes while GetSignal is still running.
        owner.AddSignal<void(int, float)>(name);
        return true;
    };
    owner.onTrySlot = [&](const std::string& name) {
        owner.AddSlot<void(int)>(name, [&](int value) { received = value; });
        return true;
    };

    SignalSlotEntry first;
    SignalSlotEntry second;
    ASSERT_TRUE(owner.GetSignal("Late", first));
    ASSERT_TRUE(owner.GetSignal("Late", second));
    // The first lookup asked the hook; the second found the entry in the table. Both entries hold
    // the same signal pointer.
    EXPECT_EQ(owner.trySignalCalls, 1);
    EXPECT_EQ(second.type, e_void_int_float);
    EXPECT_EQ(second.name, "Late");
    EXPECT_EQ(boost::any_cast<boost::signals2::signal<void(int, float)>*>(first.holder),
              boost::any_cast<boost::signals2::signal<void(int, float)>*>(second.holder));

    ASSERT_TRUE(owner.GetSlot("Late", first));
    ASSERT_TRUE(owner.GetSlot("Late", second));
    EXPECT_EQ(owner.trySlotCalls, 1);
    boost::any_cast<std::function<void(int)>>(second.holder)(4);
    EXPECT_EQ(received, 4);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SignalTables, NamesAreComparedByteForByte)
{
    LogReader log;
    Owner owner;
    // The empty text is a name like any other, with an entry of its own beside "Set".
    owner.AddSignal<void()>("");
    owner.AddSignal<void(int)>("Set");
    owner.AddSlot<void()>("", {});
    owner.AddSlot<void(double)>("Set", {});

    SignalSlotEntry entry;
    EXPECT_TRUE(owner.GetSignal("", entry));
    EXPECT_EQ(entry.type, e_void_void);
    EXPECT_TRUE(owner.GetSignal("Set", entry));
    EXPECT_EQ(entry.type, e_void_int);
    EXPECT_TRUE(owner.GetSlot("", entry));
    EXPECT_TRUE(owner.GetSlot("Set", entry));
    EXPECT_EQ(entry.type, e_void_double);
    EXPECT_TRUE(log.Lines().empty());

    for (const char* other : {"set", "Set ", " Set"})
    {
        EXPECT_FALSE(owner.GetSignal(other, entry)) << other;
        EXPECT_FALSE(owner.GetSlot(other, entry)) << other;
    }
    // Three near misses, by case, trailing blank and leading blank, each asked of two tables: 3 *
    // 2 = 6 warnings.
    EXPECT_EQ(log.Lines().size(), 6U);
}
