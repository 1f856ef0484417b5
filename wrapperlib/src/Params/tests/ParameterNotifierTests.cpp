/*
 * Checks how a ParameterNotifier delivers parameter changes to its listeners and keeps the
 * registrations on both sides in step. A registration is active or pending, and a pending one gets
 * no calls until its slot is activated. The difficult cases change the set of listeners from
 * inside a delivery or destroy one side before the other. The later ones treat listeners that
 * belong to the GUI separately: they can be held back, caught up, or have their ids handed to the
 * caller. Most results are read from call counters and from the number of log lines.
 */
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using Corvane::Test::CapturingLogSink;

namespace
{
// Counts its calls and runs an optional action inside OnParamChanged.
class Listener : public IParamListener
{
public:
    explicit Listener(int* destroyed = nullptr) : mDestroyed(destroyed) {}
    // The counter lives outside the object, so deletions can still be counted when the listener is
    // gone.
    ~Listener() override
    {
        if (mDestroyed != nullptr)
            ++*mDestroyed;
    }

    void OnParamChanged(std::uint32_t, const ParamValue&, std::uint32_t) override
    {
        ++calls;
        if (action)
            action();
    }

    int calls = 0;
    // Runs in the middle of a delivery, which lets a test remove or delete listeners while the
    // notifier is still working through them.
    std::function<void()> action;

private:
    int* mDestroyed;
};

constexpr std::uint32_t kId = 12;
// The same local parameter as kId, but in slot 1.
constexpr std::uint32_t kSlot1Id = 1000000u + 12;
} // namespace

TEST(ParameterNotifier, AddingTwiceDeliversOnce)
{
    ParameterNotifier notifier;
    Listener listener;
    notifier.AddListener(kId, &listener, false);
    notifier.AddListener(kId, &listener, false);
    // A null listener is ignored; the deliveries that follow would otherwise call through it.
    notifier.AddListener(kId, nullptr, false);
    notifier.NotifyListeners(kId, ParamValue(0.5f), 3);
    // Nobody listens to this neighbouring id, so the count stays at 1.
    notifier.NotifyListeners(kId + 1, ParamValue(0.5f), 3);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.GetRegistrations().size(), 1u);
    // The listener records the notifier under the parameter id, which is how its destructor can
    // find the registrations to undo.
    EXPECT_EQ(listener.GetRegistrations().at(kId), &notifier);
}

TEST(ParameterNotifier, DeliversValueAndModeWhileFlaggedAsNotifying)
{
    ParameterNotifier notifier;
    // Looks at the notifier from inside the callback, the one moment at which the flag should be
    // set. The value is copied because the argument is a temporary of the notifying call.
    struct Checking : IParamListener
    {
        ParameterNotifier* notifier = nullptr;
        bool sawFlag = false;
        ParamValue value;
        std::uint32_t mode = 0;
        void OnParamChanged(std::uint32_t, const ParamValue& v, std::uint32_t m) override
        {
            sawFlag = notifier->IsNotifying();
            value = v;
            mode = m;
        }
    } listener;
    listener.notifier = &notifier;
    notifier.AddListener(kId, &listener, false);
    notifier.NotifyListeners(kId, ParamValue(0.25f), 5);
    EXPECT_TRUE(listener.sawFlag);
    // The flag must fall again once the delivery is over.
    EXPECT_FALSE(notifier.IsNotifying());
    EXPECT_EQ(listener.value, ParamValue(0.25f));
    EXPECT_EQ(listener.mode, 5u);
}

TEST(ParameterNotifier, ListenerRemovingItselfDuringDelivery)
{
    ParameterNotifier notifier;
    Listener self;
    Listener other;
    // Removes the very entry that is being delivered, so the notifier cannot rely on its list
    // staying unchanged during the loop.
    self.action = [&] { notifier.RemoveListener(kId, &self); };
    notifier.AddListener(kId, &self, false);
    notifier.AddListener(kId, &other, false);
    notifier.NotifyListeners(kId, ParamValue(0.5f), 3);
    // The second round shows that the removal lasts and that the other listener was not skipped in
    // either round: 1 call against 2.
    notifier.NotifyListeners(kId, ParamValue(0.6f), 3);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(other.calls, 2);
    EXPECT_TRUE(self.GetRegistrations().empty());
}

TEST(ParameterNotifier, ListenerDeletedByAnotherDuringDeliveryIsSkipped)
{
    // Whatever the delivery order, no victim is called once deleted (the
    // address sanitizer build would catch the call).
    ParameterNotifier notifier;
    int destroyed = 0;
    std::vector<std::unique_ptr<Listener>> victims;
    // With many victims, some are likely to come after the killer in the delivery, whatever order
    // the notifier uses.
    for (int i = 0; i < 32; ++i)
    {
        victims.push_back(std::make_unique<Listener>(&destroyed));
        notifier.AddListener(kId, victims.back().get(), false);
    }
    int victimCallsBeforeDeletion = 0;
    Listener killer;
    killer.action = [&] {
        // The counters are read first, since they disappear with the victims.
        for (const auto& victim : victims)
            victimCallsBeforeDeletion += victim->calls;
        // Destroys all 32 listeners in the middle of the delivery; their destructors take them out
        // of the notifier that is calling.
        victims.clear();
    };
    notifier.AddListener(kId, &killer, false);
    notifier.NotifyListeners(kId, ParamValue(1.0f), 3);
    EXPECT_EQ(destroyed, 32);
    EXPECT_EQ(killer.calls, 1);
    // The sum depends on the order, from 0 when the killer is called first to 32 when it is called
    // last, so only the upper limit can be checked.
    EXPECT_LE(victimCallsBeforeDeletion, 32);
    // A second round after the deletions finds the killer alone, so entries left over from the
    // victims would show here.
    notifier.NotifyListeners(kId, ParamValue(1.0f), 3);
    EXPECT_EQ(killer.calls, 2);
}

TEST(ParameterNotifier, PendingListenersWaitForTheirSlot)
{
    ParameterNotifier notifier;
    Listener pending;
    Listener active;
    notifier.AddListener(kSlot1Id, &pending, true);
    // Shares the id with the pending listener, which shows that waiting applies to the single
    // registration and not to the id.
    notifier.AddListener(kSlot1Id, &active, false);
    notifier.NotifyListeners(kSlot1Id, ParamValue(0.5f), 3);
    EXPECT_EQ(pending.calls, 0);
    EXPECT_EQ(active.calls, 1);

    notifier.ActivatePendingListeners(0);
    notifier.NotifyListeners(kSlot1Id, ParamValue(0.5f), 3);
    EXPECT_EQ(pending.calls, 0) << "another slot's activation";

    // The slot comes from the id: 1000012 / 1000000 = 1. This activation therefore moves the
    // listener that activating slot 0 left waiting.
    notifier.ActivatePendingListeners(1);
    notifier.NotifyListeners(kSlot1Id, ParamValue(0.5f), 3);
    EXPECT_EQ(pending.calls, 1);
    // The active listener received all three notifications, the pending one just the last.
    EXPECT_EQ(active.calls, 3);
    EXPECT_TRUE(notifier.IsRegistered(kSlot1Id, &pending, false));
    // Activation moves the registration and does not copy it; two entries would mean two calls for
    // one change.
    EXPECT_FALSE(notifier.IsRegistered(kSlot1Id, &pending, true));
}

TEST(ParameterNotifier, PendingListenerCanBeRemoved)
{
    ParameterNotifier notifier;
    CapturingLogSink sink;
    {
        Listener listener;
        notifier.AddListener(kSlot1Id, &listener, true);
    } // its destructor unregisters it
    EXPECT_EQ(sink.Count(), 0);
    // If the pending entry had outlived its listener, it would become active here and the
    // notification would call a destroyed object.
    notifier.ActivatePendingListeners(1);
    notifier.NotifyListeners(kSlot1Id, ParamValue(0.5f), 3);
}

TEST(ParameterNotifier, ClearDetachesEveryListener)
{
    CapturingLogSink sink;
    auto notifier = std::make_unique<ParameterNotifier>();
    auto active = std::make_unique<Listener>();
    auto pending = std::make_unique<Listener>();
    notifier->AddListener(kId, active.get(), false);
    notifier->AddListener(kSlot1Id, pending.get(), true);
    // Clear empties the records kept by the listeners as well, active and pending, so their
    // destructors have nothing left to undo.
    notifier->Clear();
    EXPECT_TRUE(active->GetRegistrations().empty());
    EXPECT_TRUE(pending->GetRegistrations().empty());

    // After Clear, an owner may still remove its listener by hand. That is no mistake and must not
    // produce the warning for unknown listeners.
    notifier->RemoveListener(kId, active.get());
    notifier->NotifyListeners(kId, ParamValue(0.5f), 3);
    EXPECT_EQ(active->calls, 0);
    active.reset();
    EXPECT_EQ(sink.Count(), 0) << "removals are ignored once cleared";

    // The notifier goes first here. The listener may not touch it afterwards, which holds because
    // Clear emptied its registrations.
    notifier.reset(); // a listener outliving its notifier
    pending.reset();
    EXPECT_EQ(sink.Count(), 0);
}

TEST(ParameterNotifier, ClearedNotifierRefusesListenersUntilReset)
{
    ParameterNotifier notifier;
    notifier.Clear();
    CapturingLogSink sink;
    Listener listener;
    // The refusal leaves one log line and no registration on the listener's side, so both sides
    // still agree.
    notifier.AddListener(kId, &listener, false);
    EXPECT_TRUE(listener.GetRegistrations().empty());
    EXPECT_EQ(sink.Count(), 1);

    // Reset makes a cleared notifier accept listeners again.
    notifier.Reset();
    notifier.AddListener(kId, &listener, false);
    notifier.NotifyListeners(kId, ParamValue(0.5f), 3);
    EXPECT_EQ(listener.calls, 1);
}

TEST(ParameterNotifier, RemovingAnUnknownListenerWarnsOnce)
{
    ParameterNotifier notifier;
    Listener registered;
    Listener stranger;
    notifier.AddListener(kId, &registered, false);
    CapturingLogSink sink;
    // Removing a listener that was not added changes nothing and warns once, naming the parameter
    // id.
    notifier.RemoveListener(kId, &stranger);
    ASSERT_EQ(sink.Count(), 1);
    const std::string line = sink.Lines()[0];
    EXPECT_NE(line.find("| internal | warning | Param 12:could not find listener to remove ParameterNotifier.cpp:"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("[RemoveListener] "), std::string::npos);
    notifier.NotifyListeners(kId, ParamValue(0.5f), 3);
    EXPECT_EQ(registered.calls, 1) << "nothing changed";
}

TEST(ParameterNotifier, IdsBeyondSlot2AreRefused)
{
    ParameterNotifier notifier;
    Listener listener;
    CapturingLogSink sink;
    // 3000001 / 1000000 gives slot 3, the first one beyond the slots 0 to 2.
    const std::uint32_t slot3 = 3000000u + 1;
    notifier.AddListener(slot3, &listener, false);
    EXPECT_EQ(sink.Count(), 1);
    EXPECT_TRUE(sink.Contains("| internal | error | "));
    EXPECT_TRUE(listener.GetRegistrations().empty());
    // Notifying or activating the refused slot must do no harm either: no such slot exists to be
    // indexed.
    notifier.NotifyListeners(slot3, ParamValue(0.5f), 3);
    notifier.ActivatePendingListeners(3);
    EXPECT_EQ(listener.calls, 0);
}

namespace
{
// Differs from its base in this one answer, by which the notifier tells widgets from other
// listeners.
class GuiListener : public Listener
{
public:
    bool BelongsToGui() const override { return true; }
};
} // namespace

TEST(ParameterNotifier, HeldGuiListenersMissCallsUntilCaughtUp)
{
    ParameterNotifier notifier;
    Listener engineSide;
    GuiListener widget;
    notifier.AddListener(kId, &engineSide, false);
    notifier.AddListener(kId, &widget, false);
    // The engine side also listens to an id that has no widget, which is needed to see that such a
    // change counts as nothing missed.
    notifier.AddListener(kId + 1, &engineSide, false);

    notifier.HoldGuiListeners(true);
    notifier.NotifyListeners(kId + 1, ParamValue(0.5f), 3);
    EXPECT_FALSE(notifier.TakeMissedGuiCalls()) << "no widget listens to that id";
    notifier.NotifyListeners(kId, ParamValue(0.5f), 3);
    notifier.NotifySlotListeners(0, false, [](std::uint32_t) { return ParamValue(0.5f); }, 3, nullptr);
    // One call for kId + 1, one for kId, and two from the slot refresh, which covers both ids.
    // Holding the widgets does not slow the other listeners down.
    EXPECT_EQ(engineSide.calls, 1 + 1 + 2);
    EXPECT_EQ(widget.calls, 0);
    EXPECT_TRUE(notifier.TakeMissedGuiCalls());
    // Reading the mark clears it, so one catch-up is owed however many calls were missed.
    EXPECT_FALSE(notifier.TakeMissedGuiCalls()) << "asked once";
    EXPECT_TRUE(notifier.IsRegistered(kId, &widget, false));

    // The catch-up reaches the widgets although they are still held, and it leaves out the engine
    // side, which missed nothing.
    notifier.NotifySlotGuiListeners(0, [](std::uint32_t) { return ParamValue(0.5f); }, 3);
    EXPECT_EQ(widget.calls, 1) << "the catch-up calls the widgets only";
    EXPECT_EQ(engineSide.calls, 4);

    // Releasing the hold delivers nothing by itself: the widget's second call comes from the
    // notification after it.
    notifier.HoldGuiListeners(false);
    notifier.NotifyListeners(kId, ParamValue(0.5f), 3);
    EXPECT_EQ(widget.calls, 2);
    EXPECT_EQ(engineSide.calls, 5);
}

TEST(ParameterNotifier, GuiListenersLeaveEveryPartWhenDestroyed)
{
    ParameterNotifier notifier;
    Listener engineSide;
    {
        GuiListener widget;
        notifier.AddListener(kId, &widget, false);
        // The widget is active in slot 0 and pending in slot 1, and its destructor has to leave
        // both places.
        notifier.AddListener(kSlot1Id, &widget, true);
    }
    // A leftover pending entry would be activated here and then called by the slot refresh below,
    // after the widget is gone.
    notifier.ActivatePendingListeners(1);
    notifier.AddListener(kSlot1Id, &engineSide, false);
    CapturingLogSink sink;
    notifier.NotifyListeners(kId, ParamValue(0.5f), 3);
    notifier.NotifySlotListeners(1, false, [](std::uint32_t) { return ParamValue(0.5f); }, 3, nullptr);
    EXPECT_EQ(engineSide.calls, 1);
    EXPECT_EQ(sink.Count(), 0) << "no removal went astray";
}

TEST(ParameterNotifier, ARefreshDeferringTheGuiCallsTheOthersNowAndHandsOverTheWidgetsIds)
{
    ParameterNotifier notifier;
    Listener engineSide;
    GuiListener widget;
    GuiListener other;
    notifier.AddListener(kId, &engineSide, false);
    notifier.AddListener(kId, &widget, false);
    notifier.AddListener(kId + 1, &other, false);
    const auto valueOf = [](std::uint32_t) { return ParamValue(0.5f); };

    std::vector<std::uint32_t> deferred;
    // The refresh calls the engine side at once; for the widgets it hands the ids to the callback,
    // and the caller has to notify them later.
    notifier.NotifySlotListenersDeferringGui(0, valueOf, 4, nullptr,
                                             [&](std::uint32_t id) { deferred.push_back(id); });
    EXPECT_EQ(engineSide.calls, 1);
    EXPECT_EQ(widget.calls + other.calls, 0) << "the widgets wait for the frame";
    // Sorted because the test does not depend on the order in which the ids are handed over.
    std::sort(deferred.begin(), deferred.end());
    EXPECT_EQ(deferred, (std::vector<std::uint32_t>{kId, kId + 1}));

    // Held (the editor hidden): nothing handed over, the catch-up owed.
    deferred.clear();
    notifier.HoldGuiListeners(true);
    notifier.NotifySlotListenersDeferringGui(0, valueOf, 4, nullptr,
                                             [&](std::uint32_t id) { deferred.push_back(id); });
    EXPECT_TRUE(deferred.empty());
    EXPECT_EQ(engineSide.calls, 2);
    // Widgets that are held get neither a call nor an id, so the refresh has to be remembered as
    // missed.
    EXPECT_TRUE(notifier.TakeMissedGuiCalls());
}

TEST(ParameterNotifier, TheWidgetsIdsARefreshHandsOverFollowEveryRegistrationAndRemoval)
{
    ParameterNotifier notifier;
    const auto valueOf = [](std::uint32_t) { return ParamValue(0.5f); };
    // Runs a complete refresh and returns the ids it handed over, sorted for comparison. It can be
    // repeated after each change because no other listeners are registered here.
    const auto handedOver = [&] {
        std::vector<std::uint32_t> ids;
        notifier.NotifySlotListenersDeferringGui(0, valueOf, 4, nullptr, [&](std::uint32_t id) { ids.push_back(id); });
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    GuiListener a;
    GuiListener a2;
    GuiListener b;
    GuiListener pending;
    notifier.AddListener(kId, &a, false);
    // Two widgets on one id: the id is handed over once and must stay until the second of them is
    // removed.
    notifier.AddListener(kId, &a2, false);
    notifier.AddListener(kId + 1, &b, false);
    EXPECT_EQ(handedOver(), (std::vector<std::uint32_t>{kId, kId + 1})) << "each id once";

    notifier.RemoveListener(kId, &a);
    EXPECT_EQ(handedOver(), (std::vector<std::uint32_t>{kId, kId + 1})) << "another widget still shows it";
    notifier.RemoveListener(kId + 1, &b);
    EXPECT_EQ(handedOver(), (std::vector<std::uint32_t>{kId}));
    notifier.AddListener(kId + 1, &b, false);
    notifier.AddListener(kId + 2, &pending, true);
    EXPECT_EQ(handedOver(), (std::vector<std::uint32_t>{kId, kId + 1})) << "a pending widget waits";
    // Activation has to add the ids of the widgets it activates, not just move the registrations.
    notifier.ActivatePendingListeners(0);
    EXPECT_EQ(handedOver(), (std::vector<std::uint32_t>{kId, kId + 1, kId + 2}));
    // Empties the slot but does not close the notifier: the registration that follows is accepted
    // without a Reset, in contrast to Clear.
    notifier.ClearSlot(0, false);
    EXPECT_TRUE(handedOver().empty());
    notifier.AddListener(kId + 3, &b, false);
    EXPECT_EQ(handedOver(), (std::vector<std::uint32_t>{kId + 3}));
}
