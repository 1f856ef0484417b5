/*
 * Checks when a host notification is passed on, kept or dropped. With a listener attached a send
 * arrives at once; without one, the notifier keeps the latest payload per code for those codes
 * that may wait, and SetListener hands them over in code order, once. DetachListener switches back
 * to keeping. The tests drive a notifier of their own through these steps and compare the recorded
 * codes and raw payload bytes.
 */
#include "wrapperlib/src/VST3/IStandaloneHostListener.h"
#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"
#include "wrapperlib/src/VST3/tests/ControllerFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Corvane::JuceCorvaneLib;

namespace
{
using NotifiedListener = Corvane::WrapperLib::Test::RecordingHostListener;
} // namespace

TEST(StandaloneHostNotifier, KeepsOnlyTheLatestPayloadOfACodeAndDeliversItOnce)
{
    StandaloneHostNotifier notifier;
    NotifiedListener listener;
    notifier.SendFloat(1.0f);
    notifier.SendFloat(2.0f);
    notifier.SetListener(&listener);
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].code, 9);
    EXPECT_EQ(NotifiedListener::As<float>(listener.events[0]), 2.0f);

    // Attaching a second time shows that delivery emptied the store; a payload left there would
    // arrive again as a second event.
    notifier.DetachListener();
    notifier.SetListener(&listener);
    EXPECT_EQ(listener.events.size(), 1u) << "delivered once";
}

TEST(StandaloneHostNotifier, PortNamesAndDroppedCodesAreNotKept)
{
    StandaloneHostNotifier notifier;
    NotifiedListener listener;
    notifier.SendInputPortName("Keyboard Port 1");
    // The last argument does not choose the code: an attached listener gets this call as code 3,
    // which is not kept when nobody listens.
    notifier.SendPair(1, 2, 16);
    const int record = 5;
    notifier.PassRecord(&record, sizeof(record));
    notifier.SetListener(&listener);
    EXPECT_TRUE(listener.events.empty());

    notifier.DetachListener();
    // The empty name is the exception among port names: it waits, and arrives as code 1 without a
    // payload.
    notifier.SendInputPortName("");
    notifier.SetListener(&listener);
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].code, 1);
    EXPECT_FALSE(listener.events[0].hasPayload);
}

TEST(StandaloneHostNotifier, AttachedListenerHearsEverySendAtOnce)
{
    StandaloneHostNotifier notifier;
    NotifiedListener listener;
    notifier.SetListener(&listener);
    notifier.SendInputPortName("In");
    notifier.SendPair(3, 4, 16);
    notifier.SendOpenAllPorts(1, 0);
    notifier.Notify();
    ASSERT_EQ(listener.Codes(), (std::vector<std::int32_t>{1, 3, 8, 0}));
    // The length 3 takes in the literal's closing zero: a name travels with its terminator.
    EXPECT_EQ(std::string(listener.events[0].payload.begin(), listener.events[0].payload.end()),
              std::string("In", 3));
    EXPECT_EQ(listener.events[2].payload, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_FALSE(listener.events[3].hasPayload);
}

TEST(StandaloneHostNotifier, DetachingStoresSendsAgain)
{
    StandaloneHostNotifier notifier;
    NotifiedListener listener;
    notifier.SetListener(&listener);
    notifier.DetachListener();
    // Sent as code 10 before the excluded name's code 5, yet delivered after it, since what waits
    // is ordered by code and not by time.
    notifier.SendInt(7);
    notifier.SendExcludedInputName("Port");
    EXPECT_TRUE(listener.events.empty());
    notifier.SetListener(&listener);
    EXPECT_EQ(listener.Codes(), (std::vector<std::int32_t>{5, 10}));
    EXPECT_EQ(NotifiedListener::As<std::int32_t>(listener.events[1]), 7);
}

TEST(StandaloneHostNotifier, ValuePairSendsCodes17And18)
{
    StandaloneHostNotifier notifier;
    NotifiedListener listener;
    // One call fills two codes, the first value under 17 and the second under 18, so both wait
    // side by side.
    notifier.SendValuePair(48000, 512);
    notifier.SetListener(&listener);
    ASSERT_EQ(listener.Codes(), (std::vector<std::int32_t>{17, 18}));
    EXPECT_EQ(NotifiedListener::As<std::int32_t>(listener.events[0]), 48000);
    EXPECT_EQ(NotifiedListener::As<std::int32_t>(listener.events[1]), 512);
}

TEST(StandaloneHostNotifier, EntryListIsKeptAndDeliveredAsCode13)
{
    StandaloneHostNotifier notifier;
    NotifiedListener listener;
    std::vector<IStandaloneHostNotifier::Entry> entries(2);
    entries[1][0] = 'x';
    // A shorter list first: the count of 2 read below proves that the later list replaced it.
    notifier.SendEntries({IStandaloneHostNotifier::Entry{}});
    notifier.SendEntries(entries);
    notifier.SetListener(&listener);
    ASSERT_EQ(listener.Codes(), (std::vector<std::int32_t>{13}));
    // Mirrors the payload of code 13, which holds a count and the address of the first entry, not
    // the entries themselves. The field order and sizes must match what the notifier sends, as the
    // bytes are read back as this type.
    struct Record
    {
        std::uint64_t count;
        const IStandaloneHostNotifier::Entry* first;
    };
    EXPECT_EQ(NotifiedListener::As<Record>(listener.events[0]).count, 2u);
}
