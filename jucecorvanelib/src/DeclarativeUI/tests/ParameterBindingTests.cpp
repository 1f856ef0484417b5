// A widget bound to parameters by id: entries and placeholders, current and
// active entries, rebinding, the edit writes, the learn state that must not
// move, and the parameter signals and slots of the GUI XML.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"

#include <boost/signals2/signal.hpp>

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using Corvane::Test::MessageOf;

/** A bound widget that records its refreshes and emits the value signal. */
class BoundWidget : public SmartComponent, public IViewControlled
{
public:
    // SmartComponent is the first base, so it is already built when IViewControlled receives this.
    // Overrides below are not reached while the bases are constructed, so both records start
    // empty. The name "w" turns up in the expected messages.
    BoundWidget(IParameterControllerGenerator* generator, const std::vector<int>& ids)
        : SmartComponent("w"), IViewControlled(generator, ids, this)
    {
    }
    // Keeps the order of the refreshes, and emits a fixed 0.25 that a connected Probe can
    // recognise.
    void UpdateViewFromModel(int paramId) override
    {
        refreshed.push_back(paramId);
        EmitValueChanged(0.25);
    }
    void SetParamIdAt(int index, int paramId) override { announced.emplace_back(index, paramId); }
    using IViewControlled::HasValueChangedSignal;

    std::vector<int> refreshed;
    std::vector<std::pair<int, int>> announced;
};

/** Emits a text and a double through named signals; records a double slot. */
class Probe : public Signals, public Slots
{
public:
    // The signal is registered by address and the slot captures this, so a Probe has to stay where
    // it was built while connections use it.
    Probe()
    {
        RegisterSignal("Text", &text);
        RegisterSlot<void(double)>("Record", std::function<void(double)>([this](double v) { received.push_back(v); }));
    }
    boost::signals2::signal<void(const std::string&)> text;
    std::vector<double> received;
};

// Runs a slot through its registered name, as a connection from the GUI XML would. The signature
// is spelled out by the caller because the entry is looked up by name only. A missing slot fails
// the test, but ASSERT_TRUE leaves just this helper and the calling test goes on.
template <typename Signature, typename... Arguments>
void CallSlot(SmartComponent& component, const std::string& name, Arguments... arguments)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(component.GetSlot(name, entry)) << name;
    SignalConnector::SlotFunction<Signature>(entry)(arguments...);
}

// One flag an entry, placeholders included, so that a test compares the whole pattern and also
// notices an entry that should have been switched off.
std::vector<bool> ActiveFlags(const IViewControlled& view)
{
    std::vector<bool> flags;
    for (std::size_t i = 0; i < view.GetParamCount(); ++i)
        flags.push_back(view.GetParam(i).active);
    return flags;
}

// The generator belongs to the fixture and the widgets are locals of the test bodies, so it
// outlives the widgets that point to it.
class ParameterBinding : public ::testing::Test
{
protected:
    RecordingGenerator generator;
};

// Id -1 marks a placeholder: it takes up index 0 without a controller, and the active entry
// becomes index 1, the first one with a real id.
TEST_F(ParameterBinding, PlaceholdersKeepPositionsAndOnlyTheFirstBoundIdIsActive)
{
    BoundWidget widget(&generator, {-1, 12, 40});
    ASSERT_EQ(widget.GetParamCount(), 3u);
    EXPECT_EQ(widget.GetParam(0).controller, nullptr);
    EXPECT_EQ(widget.GetParam(0).paramId, -1);
    EXPECT_EQ(ActiveFlags(widget), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(widget.HasController());
    EXPECT_EQ(generator.created, (std::vector<int>{12, 40}));
    EXPECT_EQ(widget.GetParam(1).controller->mView, &widget);
    // Entry 0 does hold id -1, yet looking that id up is an error, since there is no controller to
    // return.
    EXPECT_EQ(MessageOf([&] { widget.GetParameterController(-1); }),
              "An IViewControlled does not have its IParameterController param_id -1");
    EXPECT_EQ(&widget.GetParameterController(40), widget.GetParam(2).controller.get());
    EXPECT_EQ(MessageOf([&] { widget.GetParameterControllerAt(0); }),
              "IViewControlled: does not have a IParameterController at index 0");
    // Index 0 is in range but unbound, index 3 is past the end of three entries; the two cases
    // have different messages.
    EXPECT_EQ(MessageOf([&] { widget.GetParameterControllerAt(3); }),
              "IViewControlled: out of range ParameterController index 3");
}

// An empty list is accepted by the constructor, but a later Init with an empty list is refused, as
// is a null generator when ids are given.
TEST_F(ParameterBinding, EmptyListBindsLaterButAnswersNothing)
{
    BoundWidget widget(&generator, {});
    EXPECT_EQ(widget.GetParamCount(), 0u);
    EXPECT_FALSE(widget.HasController());
    EXPECT_EQ(MessageOf([&] { widget.GetParameterController(-1); }),
              "An IViewControlled does not have its IParameterController param_id -1");
    EXPECT_EQ(MessageOf([&] { widget.GetMidiAssignable(-1); }),
              "Calling GetMidiAssignable on IViewControlled \"w\" with no parameters.");
    EXPECT_EQ(MessageOf([&] { widget.Init({}); }), "Init failed, no param id defined for componentw");
    EXPECT_EQ(MessageOf([] { BoundWidget orphan(nullptr, {3}); }),
              "Init failed, ParameterController Generator is null for component w");
    // Asking for the first entry to be active must do nothing here, as there is no first entry.
    CallSlot<void()>(widget, "Parameter_NotifyFirst");
    EXPECT_EQ(widget.GetParamCount(), 0u);
}

TEST_F(ParameterBinding, SwitchingMakesOneEntryCurrentAndAddressesItWhateverTheId)
{
    BoundWidget widget(&generator, {12, 40, 41});
    // Index 7 of three entries is clamped to 2, the last one, which is refreshed but not made
    // active; -1 is clamped to 0 in the same way.
    widget.SwitchToParam(7);
    EXPECT_EQ(ActiveFlags(widget), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(widget.GetCurrentIndex(), 2);
    EXPECT_EQ(widget.refreshed.back(), 41);
    widget.SwitchToParam(-1);
    EXPECT_EQ(widget.GetCurrentIndex(), 0);

    widget.SwitchToParam(1);
    EXPECT_EQ(ActiveFlags(widget), (std::vector<bool>{false, true, false}));
    // The id passed is 12, but the write goes to 40, because entry 1 is the active one after the
    // switch.
    widget.SetParamNormValue(12, 0.5, true);
    ASSERT_EQ(generator.values.size(), 1u);
    EXPECT_EQ(generator.values[0].paramId, 40);
    EXPECT_FLOAT_EQ(generator.values[0].value, 0.5f);
    EXPECT_TRUE(generator.values[0].notify);

    // Activating another entry moves the current entry to the first active one.
    widget.SetParamActive(0, true);
    EXPECT_EQ(widget.GetCurrentIndex(), 0);
    // An index past the end is ignored rather than clamped, unlike in SwitchToParam.
    widget.SetParamActive(9, true);
    EXPECT_EQ(widget.GetCurrentIndex(), 0);
}

// With the same id bound twice the first index is the answer. A miss does not throw: it writes a
// log line with the list size and returns -1, so callers must check for -1 before using the result
// as an index.
TEST_F(ParameterBinding, LookUpsThatMissLogAndAnswerMinusOne)
{
    BoundWidget widget(&generator, {12, 12});
    EXPECT_EQ(widget.GetParamIdxFromId(12), 0);
    Corvane::Test::CapturingLogSink log;
    EXPECT_EQ(widget.GetParamIdxFromId(99), -1);
    EXPECT_TRUE(log.Contains("Cannot find param id 99 on the parameter controller list (size:2)"));
    EXPECT_EQ(widget.GetParamIdFromIdx(5), -1);
    EXPECT_TRUE(log.Contains("Cannot find index 5 on the parameter controller list (size:2)"));
    EXPECT_EQ(widget.GetParamIdFromIdx(-1), -1);
}

TEST_F(ParameterBinding, WritesReachTheControllerInTheParametersUnits)
{
    generator.params[1].items = {"a", "b", "c", "d", "e"};
    generator.params[2].items = {"only"};
    generator.params[3].data = true;
    generator.params[3].dataSize = 8;
    BoundWidget widget(&generator, {1, 2, 3});

    // A discrete index becomes index / (count - 1): 2 / (5 - 1) = 0.5. The single item of
    // parameter 2 would make that 0 / 0, so it must come out as 0.
    widget.SetParamDiscreteIndex(1, 2, true);
    widget.SetParamDiscreteIndex(2, 0, false);
    ASSERT_EQ(generator.values.size(), 2u);
    EXPECT_FLOAT_EQ(generator.values[0].value, 0.5f);
    EXPECT_FLOAT_EQ(generator.values[1].value, 0.0f);

    // Text is fitted to the parameter's 8 bytes: "abc" is filled up with five zeros, while a
    // longer text is cut after 8 characters and then has no terminating zero.
    widget.SetParamText(3, "abc", true);
    ASSERT_EQ(generator.data.size(), 1u);
    EXPECT_EQ(generator.data[0].bytes, (std::vector<std::uint8_t>{'a', 'b', 'c', 0, 0, 0, 0, 0}));
    widget.SetParamText(3, "far too long a text", false);
    EXPECT_EQ(generator.data[1].bytes, (std::vector<std::uint8_t>{'f', 'a', 'r', ' ', 't', 'o', 'o', ' '}));

    EXPECT_EQ(widget.CheckParamIsDiscrete(1), 5);
    // Parameter 1 was given no name, so the message has nothing between "parameter" and the
    // bracket.
    EXPECT_EQ(MessageOf([&] { widget.CheckParamNbValues(1, 4); }),
              "IViewControlled - The parameter (attached to w) have 5 discrete values but this not match to the "
              "component nb values (4)");
    generator.params[3].name = "Path";
    EXPECT_EQ(MessageOf([&] { widget.CheckParamIsDiscrete(3); }),
              "IViewControlled - The parameter Path(attached to w) should be discrete but isn't, maybe you forgot "
              "to assign an item list for this parameter.");
}

// Controllers hold a plain pointer to the learn state inside an entry. If growing the list or
// rebinding moved an entry, those pointers would dangle, so the addresses are taken first and
// compared after each kind of change.
TEST_F(ParameterBinding, LearnStateStaysInPlaceWhenEntriesAreRebound)
{
    BoundWidget widget(&generator, {12, -1, 40});
    EXPECT_EQ(MessageOf([&] { widget.InitMidiAssignables(nullptr, nullptr); }), "Cannot have a parent null");
    widget.InitMidiAssignables(nullptr, &widget);
    std::vector<const MidiAssignable*> addresses;
    for (std::size_t i = 0; i < widget.GetParamCount(); ++i)
        addresses.push_back(&widget.GetParam(i).midiAssignable);
    IParameterController* moved = widget.GetParam(2).controller.get();

    // Entry 2 already has a controller, which is kept and told its new id. Entry 1 is a
    // placeholder, so it gets a new controller and adds nothing to generator.moved.
    widget.SetParamIdForIndex(2, 77);
    widget.SetParamIdForIndex(1, 5);
    widget.Init({50, 51, 52, 53, 54, 55, 56, 57}); // grows the list
    for (std::size_t i = 0; i < addresses.size(); ++i)
        EXPECT_EQ(&widget.GetParam(i).midiAssignable, addresses[i]);
    ASSERT_EQ(generator.moved.size(), 1u);
    EXPECT_EQ(generator.moved[0], std::make_pair(moved, 77));
    EXPECT_EQ(widget.GetParam(2).controller.get(), moved);
    // The controller made later for entry 1 has to be linked to its learn state as well, not only
    // those present when InitMidiAssignables ran.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(widget.GetParam(i).controller->mMidiAssignable, addresses[i]) << i;
    EXPECT_EQ(widget.GetParam(0).midiAssignable.GetParent(), &widget);

    // Id -1 turns the entry back into a placeholder and drops its controller; indices outside the
    // list, below, are ignored without an error.
    widget.SetParamIdForIndex(0, -1);
    EXPECT_EQ(widget.GetParam(0).controller, nullptr);
    widget.SetParamIdForIndex(-1, 3);
    widget.SetParamIdForIndex(99, 3);
    EXPECT_EQ(widget.GetParam(0).paramId, -1);
}

// The link runs both ways, so the release has to clear the controller and parent in the learn
// state and also the pointer back in each controller. Entry 1 has no controller, hence only 0 and
// 2 are checked for the latter.
TEST_F(ParameterBinding, ReleasedLearnStateNoLongerReachesTheControllers)
{
    BoundWidget widget(&generator, {12, -1, 40});
    widget.InitMidiAssignables(nullptr, &widget);
    widget.ReleaseMidiAssignables();
    for (std::size_t i = 0; i < widget.GetParamCount(); ++i)
    {
        EXPECT_EQ(widget.GetParam(i).midiAssignable.GetController(), nullptr) << i;
        EXPECT_EQ(widget.GetParam(i).midiAssignable.GetParent(), nullptr) << i;
    }
    EXPECT_EQ(widget.GetParam(0).controller->mMidiAssignable, nullptr);
    EXPECT_EQ(widget.GetParam(2).controller->mMidiAssignable, nullptr);
}

TEST_F(ParameterBinding, ReplacingTheListDetachesTheOldControllersAndKeepsTheCurrentId)
{
    BoundWidget widget(&generator, {12, 40});
    // Id 12 was current at index 0 and is found again at index 2, so the current entry follows the
    // id, not the position. Both old controllers are moved to id -1, even though their ids 12 and
    // 40 are in the new list.
    widget.SetParamIds({7, 40, 12});
    ASSERT_EQ(generator.moved.size(), 2u);
    EXPECT_EQ(generator.moved[0].second, -1);
    EXPECT_EQ(generator.moved[1].second, -1);
    EXPECT_EQ(widget.GetCurrentIndex(), 2) << "the old first id 12 is now at index 2";
    EXPECT_EQ(ActiveFlags(widget), (std::vector<bool>{false, false, true}));
    // Id 12 is no longer in the list, so the current entry falls back to index 0.
    widget.SetParamIds({99});
    EXPECT_EQ(widget.GetCurrentIndex(), 0);
}

TEST_F(ParameterBinding, ValueSignalExistsOnlyOnceTheGuiAsksForIt)
{
    BoundWidget widget(&generator, {12});
    // The widget emits here before any signal exists, which must pass without effect; the
    // connection below is what creates the signal. That is why the probe later holds one 0.25
    // although the view was updated twice.
    widget.UpdateViewFromModel(12);
    EXPECT_FALSE(widget.HasValueChangedSignal());

    Probe probe;
    SignalConnector connector(&widget, &probe);
    ASSERT_TRUE(connector.Connect(IViewControlled::kValueChangedSignal, "Record"));
    EXPECT_TRUE(widget.HasValueChangedSignal());
    widget.UpdateViewFromModel(12);
    EXPECT_EQ(probe.received, (std::vector<double>{0.25}));

    SignalSlotEntry entry;
    EXPECT_TRUE(widget.GetSignal(IViewControlled::kValueChangedWithIdSignal, entry));
    EXPECT_TRUE(widget.GetSignal(IViewControlled::kDiscreteValueChangedSignal, entry));
}

TEST_F(ParameterBinding, SlotsDriveTheEntriesAndTheAssignmentSelection)
{
    generator.params[12].defaultValue = 0.75f;
    BoundWidget widget(&generator, {12, 40, -1});

    // Placeholders are made active too, but the reset that follows writes only to the two entries
    // that have a controller.
    CallSlot<void()>(widget, "Parameter_NotifyAll");
    EXPECT_EQ(ActiveFlags(widget), (std::vector<bool>{true, true, true}));
    CallSlot<void(const std::string&)>(widget, "ResetParam", std::string("ignored"));
    ASSERT_EQ(generator.values.size(), 2u);
    EXPECT_EQ(generator.values[1].paramId, 40);
    EXPECT_FLOAT_EQ(generator.values[1].value, 0.75f) << "the first parameter's default on every active entry";

    CallSlot<void()>(widget, "Parameter_NotifyFirst");
    EXPECT_EQ(ActiveFlags(widget), (std::vector<bool>{true, false, false}));
    CallSlot<void(double)>(widget, "SetParamValue", 0.125);
    EXPECT_FLOAT_EQ(generator.values.back().value, 0.125f);

    // Binding a placeholder through the slot also announces the index with its new id and
    // refreshes the view for that id.
    CallSlot<void(int, int)>(widget, "SetParamIdForIndex", 2, 9);
    EXPECT_EQ(widget.GetParam(2).paramId, 9);
    EXPECT_EQ(widget.announced.back(), std::make_pair(2, 9));
    EXPECT_EQ(widget.refreshed.back(), 9);

    CallSlot<void(int)>(widget, "SwitchParam", 1);
    EXPECT_EQ(widget.GetCurrentIndex(), 1);
    CallSlot<void(int, int)>(widget, "Parameter_NotifyIdx", 0, 1);
    EXPECT_EQ(widget.GetCurrentIndex(), 0);

    CallSlot<void()>(widget, "SelectControllerForAssignment");
    CallSlot<void()>(widget, "UnselectControllerForAssignment");
    // Both slots reach all three controllers, including the one just bound at index 2, whichever
    // entry is active. The first flag is false for selecting and true for unselecting.
    EXPECT_EQ(generator.selections, (std::vector<std::pair<bool, bool>>{{false, true},
                                                                       {false, true},
                                                                       {false, true},
                                                                       {true, true},
                                                                       {true, true},
                                                                       {true, true}}));
}

// The reset takes its default from the first entry, here a placeholder, so it fails before
// anything is written to 12. The error must end in the log and not travel through the signal into
// the code that emitted it.
TEST_F(ParameterBinding, ResetOnAPlaceholderIsLoggedAtTheSignalBoundary)
{
    BoundWidget widget(&generator, {-1, 12});
    Probe source;
    SignalConnector connector(&source, &widget);
    ASSERT_TRUE(connector.Connect("Text", "ResetParam"));
    Corvane::Test::CapturingLogSink log;
    EXPECT_NO_THROW(source.text("x"));
    EXPECT_TRUE(log.Contains("An IViewControlled does not have its IParameterController param_id -1"));
    EXPECT_TRUE(generator.values.empty());
}

TEST_F(ParameterBinding, TooltipRecordsNameTheCurrentParameter)
{
    FakeParam& cutoff = generator.params[12];
    cutoff.name = "cutoff";
    cutoff.value = 0.5f;
    cutoff.valueText = "440 Hz";
    cutoff.title = "Cutoff";
    cutoff.infoText = "the filter";
    BoundWidget widget(&generator, {12});
    widget.SetTooltipColour(juce::Colour(0xFF112233u));
    // The list starts with three records and comes back with one: despite its name,
    // AppendParamInfo replaces what was there, and so does AppendPlainParamInfo.
    std::vector<ParamInfo> list(3);
    widget.AppendParamInfo(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].paramId, 12);
    EXPECT_EQ(list[0].name, "Cutoff");
    EXPECT_EQ(list[0].text, "440 Hz");
    EXPECT_EQ(list[0].colour.getARGB(), 0xFF112233u);
    EXPECT_EQ(list[0].value, "0.500000");
    EXPECT_EQ(list[0].paramName, "cutoff");
    EXPECT_FALSE(list[0].shown);

    widget.SetTooltipName("Tone");
    // The plain record describes the widget, not the value: it has id -1, the tooltip name, the
    // parameter's info text, a fully transparent white and no value.
    widget.AppendPlainParamInfo(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].paramId, -1);
    EXPECT_EQ(list[0].name, "Tone");
    EXPECT_EQ(list[0].text, "the filter");
    EXPECT_EQ(list[0].colour.getARGB(), 0x00FFFFFFu);
    EXPECT_TRUE(list[0].value.empty());
}

TEST_F(ParameterBinding, ReinitRefreshesHostIdsBeforeInternalOnes)
{
    // As an int this id is negative (-2147483647), yet it is a real parameter; only -1 marks a
    // placeholder, so a test for "below zero" would wrongly skip it.
    const int internal = static_cast<int>(0x80000001u);
    BoundWidget widget(&generator, {internal, 40, -1, 3});
    widget.refreshed.clear();
    widget.ReinitControllers();
    // Ids are announced in list order with the placeholder at index 2 left out, whereas the
    // refreshes take 3 and 40 first and the internal id last, although it stands first in the
    // list.
    EXPECT_EQ(widget.announced, (std::vector<std::pair<int, int>>{{0, internal}, {1, 40}, {3, 3}}));
    EXPECT_EQ(widget.refreshed, (std::vector<int>{3, 40, internal}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
