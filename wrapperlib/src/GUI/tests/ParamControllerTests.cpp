// The widgets' parameter controller over a recording parameter manager:
// value texts with their unit rules, change notifications and the assign
// overlays, the reserved registrations, the edit protocol and edits from
// other threads.

#include "wrapperlib/src/GUI/tests/GuiTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/MessageThreadRule.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/ThreadRuleListener.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{

// Drives the parameter controller against a fake manager, mostly through a TestWidget that owns
// it. A test fills the descriptor table and the manager first and builds the widget afterwards,
// because a controller signs up for reserved parameters while it is constructed. Outgoing edits
// appear as strings in manager.calls. Incoming changes are pushed with manager.Notify(id, value,
// origin) and show up in the widget's updates when it is refreshed, or in notified when it is only
// told of the value. Tests that need a controller without a full widget, or with a short life,
// construct one directly.
class ParamControllers : public ::testing::Test
{
protected:
    void SetUp() override { juce::MessageManager::getInstance(); }

    // The fixture keeps ownership. Each widget sits on the heap, so a returned reference stays
    // good when the vector grows, until widgets.clear() destroys it.
    TestWidget& Widget(std::vector<int> ids)
    {
        widgets.push_back(std::make_unique<TestWidget>(generator, std::move(ids)));
        return *widgets.back();
    }

    // Members are destroyed in reverse order, so the widgets go first. Their controllers still
    // call the manager as they die, to remove listeners and end open edits, so manager, table and
    // generator must outlive them.
    FakeParamManager manager;
    DescriptorTable table;
    TestGenerator generator{manager, table};
    std::vector<std::unique_ptr<TestWidget>> widgets;
};

TEST_F(ParamControllers, DiscreteIndexStaysInsideTheItems)
{
    table.WithItems(1, {"a", "b", "c", "d"});
    TestWidget& w = Widget({1});
    // The expected indexes fit value * 4 rounded down and capped at 3: 0.249 gives 0.996 and so 0,
    // 0.5 gives 2, and 1.0 gives 4, one past the last item without the cap. Rounding value * 3
    // would turn 0.249 into 1.
    for (const auto& [value, index] : std::vector<std::pair<float, int>>{{1.0f, 3}, {0.249f, 0}, {0.5f, 2}})
    {
        // The widget exists before any value is added, so the index has to be worked out at the
        // call and not kept from construction.
        manager.Add(1, value);
        EXPECT_EQ(w.Controller().GetDiscreteIndex(), index) << value;
    }
}

TEST_F(ParamControllers, InternalParametersReadTheirValues)
{
    // Internal ids have bit 31 set: negative as the widgets' int ids.
    const int internalId = static_cast<int>(0x8000000Bu);
    table.WithItems(internalId, {"75%", "100%"});
    // The manager is given 2147483659 and the widget -2147483637, which are the same 32 bits. Code
    // that took a negative id for "no parameter" would fail here.
    manager.Add(0x8000000Bu, 1.0f);
    TestWidget& w = Widget({internalId});
    EXPECT_EQ(w.Controller().GetValue(), 1.0f);
    EXPECT_EQ(w.Controller().GetValueText(), "100%");

    // Their changes reach the widget too (the editor's page and size follow them).
    manager.Notify(0x8000000Bu, ParamValue(0.0f), 2);
    EXPECT_EQ(w.updates, (std::vector<int>{internalId}));
}

TEST_F(ParamControllers, ValueTextFollowsTheUnitRules)
{
    struct Case
    {
        const char* unit;
        const char* viewText;
        const char* expected;
    };
    // The unit names two scales and the size of the number picks one: 0.5 s is below one second
    // and becomes 500 ms, 12000 Hz becomes 12.00 kHz. In a "prec" suffix the first digit gives the
    // decimals of the first unit and the second digit those of the second, so "s-ms-prec-1-2"
    // shows 2.0 s but 500.00 ms.
    const Case cases[] = {
        {"s-ms", "0.5", "500 ms"},          {"s-ms", "2", "2.00 s"},
        {"s-ms-prec-1-2", "0.5", "500.00 ms"}, {"s-ms-prec-1-2", "2", "2.0 s"},
        {"ms-s", "1500", "1.50 s"},         {"ms-s", "20", "20 ms"},
        {"Hz-kHz", "440", "440.0 Hz"},      {"Hz-kHz", "12000", "12.00 kHz"},
        {"Hz-kHz-prec-0-1", "12000", "12.0 kHz"}, {"dB", "-3.5", "-3.5 dB"},
        {"", "as shown", "as shown"},
    };
    for (const Case& c : cases)
    {
        // The unit is replaced before the pass builds its own widget, so that widget's controller
        // works with the new unit.
        table.Plain(1, "P", c.unit);
        manager.Add(1);
        TestWidget& w = Widget({1});
        // The rules work on the text the widget reports. The parameter's value is the same in each
        // pass and plays no part in the result.
        w.text = c.viewText;
        EXPECT_EQ(w.Controller().GetValueText(), c.expected) << c.unit << " " << c.viewText;
    }

    // For a list parameter the item's text takes the place of a number: 0.5 over three items is
    // index 1, "0", and the unit is appended.
    table.WithItems(2, {"-1", "0", "+1"}, "st");
    manager.Add(2, 0.5f);
    EXPECT_EQ(Widget({2}).Controller().GetValueText(), "0 st");
}

TEST_F(ParamControllers, ValueTextWithoutAWidgetTextIsTheMappingsText)
{
    table.Plain(1, "P", "dB");
    manager.Add(1, 0.25f);
    // The fourth argument is the widget. With null there the controller has nobody to ask for a
    // text, and the result is empty even though value and unit are known.
    JucedGuiParamController alone(manager, 1, nullptr, nullptr, &table.descriptors[1], nullptr, nullptr);
    EXPECT_EQ(alone.GetValueText(), "") << "no widget, no formatter";
    // A widget that leaves its text to the controller gets the plain value
    // (no endless recursion).
    class Delegating : public TestWidget
    {
    public:
        using TestWidget::TestWidget;
        // The base version turns to the controller, which in turn asks its widget, so the
        // controller has to notice the loop and format the value itself.
        std::string GetParamValueText(int id) const override { return IViewControlled::GetParamValueText(id); }
    };
    Delegating delegating(generator, {1});
    // The expected text comes from the same mapping, so this pins where the text comes from and
    // that the unit follows it, not how the number is formatted.
    EXPECT_EQ(delegating.Controller().GetValueText(), delegating.Controller().GetMapping().FormatPlainValue(0.25f, 0) +
                                                          " dB");
}

TEST_F(ParamControllers, ChangesReachTheWidgetByOrigin)
{
    table.Plain(12);
    manager.Add(12);
    TestWidget& w = Widget({12});

    manager.Notify(12, ParamValue(0.4f), FakeParamManager::kToken);
    EXPECT_TRUE(w.updates.empty()) << "its own edits do not come back";
    // Origin 6 hands over id and value without a refresh. The single entry in notified also shows
    // that the controller's own token left nothing there.
    manager.Notify(12, ParamValue(0.4f), 6);
    EXPECT_TRUE(w.updates.empty());
    EXPECT_EQ(w.notified, (std::vector<std::pair<int, float>>{{12, 0.4f}}));
    for (const std::uint32_t origin : {0u, 2u, 5u, 14u})
        manager.Notify(12, ParamValue(0.5f), origin);
    EXPECT_EQ(w.updates, (std::vector<int>{12, 12, 12, 12}));
}

TEST_F(ParamControllers, AssignmentRecordOfTheWrongSizeIsLoggedAndStillApplied)
{
    // The reserved id must be known to the manager before the widgets are made, and so must the
    // kMidiAssignable flag below, which decides whether a controller listens for assignment
    // records at all.
    constexpr std::uint32_t kAssignmentChanged = 2000004;
    manager.AddReserved(true, JucedGuiParamController::kInternalAssignmentChanged, kAssignmentChanged);
    table.Plain(12).mFlags = ParamFlags::kMidiAssignable;
    table.Plain(13).mFlags = ParamFlags::kMidiAssignable;
    manager.Add(12);
    manager.Add(13);
    TestWidget& first = Widget({12});
    TestWidget& second = Widget({13});
    // Creates the overlays that the records are applied to, so it has to come before the first
    // Notify.
    first.InitMidiAssignables(nullptr, &first);
    second.InitMidiAssignables(nullptr, &second);

    Corvane::Test::CapturingLogSink log;
    // Two 32-bit values are 8 bytes where a full record has six, 24 bytes. The leading fields are
    // parameter id and controller number, so a short record still carries enough to be applied.
    const std::array<std::int32_t, 2> shortRecord{-1, 7};
    ParamValue value;
    value.SetData(shortRecord.data(), sizeof shortRecord);
    manager.Notify(kAssignmentChanged, value, 0);

    EXPECT_TRUE(log.Contains("ParamIdMidiAssignmentChanged data value size is wrong for param :2000004, is 8 should "
                             "be :24"));
    for (TestWidget* w : {&first, &second})
    {
        EXPECT_EQ(w->GetMidiAssignable(-1).GetControllerNumber(), 7) << "id -1 reaches every overlay";
        // Fatal on purpose: the next line indexes the vector and must not run on an empty one.
        ASSERT_EQ(w->notified.size(), 1u);
        EXPECT_EQ(w->notified[0].second, -1.0f);
    }

    // A full record: parameter 13, controller 21, channel 3. Only the widget on 13 may take it;
    // the other keeps the 7 from before.
    const std::array<std::int32_t, 6> record{13, 21, 3, 0, 0, 0};
    value.SetData(record.data(), sizeof record);
    manager.Notify(kAssignmentChanged, value, 0);
    EXPECT_EQ(first.GetMidiAssignable(-1).GetControllerNumber(), 7) << "another parameter's record";
    EXPECT_EQ(second.GetMidiAssignable(-1).GetControllerNumber(), 21);
    EXPECT_EQ(second.GetMidiAssignable(-1).GetChannel(), 3);
}

TEST_F(ParamControllers, ReservedRegistrationsFollowTheCapabilitiesAndLeaveInTheSameOrder)
{
    for (std::size_t index : {2u, 3u, 4u})
        manager.AddReserved(true, index, 2000000 + static_cast<std::uint32_t>(index));
    // Reserved index 12 gets id 1012 here and is not the plain parameter 12 added below. "known
    // 12" in the expected lists means the reserved one.
    for (std::size_t index : {12u, 15u, 16u, 43u})
        manager.AddReserved(false, index, 1000 + static_cast<std::uint32_t>(index));
    manager.Add(12);

    struct Case
    {
        const char* what;
        std::uint32_t flags;
        std::uint32_t roles;
        std::uint32_t vstFlags;
        std::vector<std::string> expected;
    };
    // The order inside each list is checked as well as its content. A mappable role and the
    // automation flag lead to the same four entries, while a transfer target listens to index 43
    // alone.
    const std::vector<Case> cases = {
        {"none", 0, 0, 0, {}},
        {"midi", ParamFlags::kMidiAssignable, 0, 0, {"+internal 3", "+internal 4", "+internal 2"}},
        {"mappable", 0, MappingRoles::kMappable, 0, {"+internal 3", "+known 12", "+known 15", "+known 16"}},
        {"automatable", 0, 0, VstFlags::kCanAutomate, {"+internal 3", "+known 12", "+known 15", "+known 16"}},
        {"transfer", ParamFlags::kParamTransferTarget, 0, 0, {"+known 43"}},
    };
    for (const Case& c : cases)
    {
        ParamDescriptor& d = table.Plain(12);
        d.mFlags = c.flags;
        d.mMappingRoles = c.roles;
        d.mVstFlags = c.vstFlags;
        manager.registrations.clear();
        {
            // The inner block ends the controller's life early, so what its destructor does can be
            // checked apart from what its constructor did.
            JucedGuiParamController controller(manager, 12, nullptr, nullptr, &d, nullptr, nullptr);
            EXPECT_EQ(manager.registrations, c.expected) << c.what;
            manager.registrations.clear();
        }
        // Removal runs in the order of registration, not in reverse: "+internal 3" first also
        // means "-internal 3" first.
        std::vector<std::string> removed = c.expected;
        for (std::string& entry : removed)
            entry[0] = '-';
        EXPECT_EQ(manager.registrations, removed) << c.what;
    }
    EXPECT_TRUE(manager.listeners[12].empty());
}

TEST_F(ParamControllers, DescriptorBitsAndThePresetLoadAnswerTheBehaviourQueries)
{
    // Bit 6 and 7 are read as the A/B exclusion and the file-path data marks.
    table.Plain(1).mFlags = ParamFlags::kSavedInPreset | (1u << 7);
    table.Plain(2).mFlags = 1u << 6;
    manager.Add(1);
    manager.Add(2);
    // Busy is constantly true while preset loading follows the flag, so an answer taken from the
    // wrong one of the two shows up.
    struct LoadingPresets : JuceCorvaneLib::IPresetManager
    {
        LoadingPresets() : IPresetManager(nullptr) {}
        bool IsPresetLoading() const override { return loading; }
        bool IsBusyLoading() const override { return true; }
        bool loading = false;
    } presets;
    generator.presetManager = &presets;
    IParameterController& first = Widget({1}).Controller();
    IParameterController& second = Widget({2}).Controller();

    EXPECT_TRUE(first.IsSavedInPreset());
    EXPECT_TRUE(first.IsFilePathData());
    EXPECT_FALSE(first.IsExcludedFromAB());
    EXPECT_FALSE(second.IsSavedInPreset());
    EXPECT_FALSE(second.IsFilePathData());
    EXPECT_TRUE(second.IsExcludedFromAB());
    EXPECT_FALSE(first.IsPresetLoading()) << "another load keeps the controller busy, not preset-loading";
    EXPECT_TRUE(first.IsControllerBusy());
    presets.loading = true;
    EXPECT_TRUE(first.IsPresetLoading());
    // The generator outlives the local presets object, so the pointer is taken back. A controller
    // made without a preset manager has to answer false.
    generator.presetManager = nullptr;
    EXPECT_FALSE(Widget({1}).Controller().IsPresetLoading());
}

TEST_F(ParamControllers, LinkedControllerChangeSetsTheFollowingEntries)
{
    for (const int id : {12, 13, 14, 50})
    {
        table.Plain(id);
        manager.Add(id);
    }
    TestWidget& w = Widget({12, 13, 14});
    // Entries are counted from zero, so 2 means id 14. The first entry is active without a call
    // and 13 stays inactive, which is why 13 is missing from the calls below.
    w.SetParamActive(2, true);
    w.SetMacroController(
        std::make_unique<JucedGuiParamController>(manager, 50, nullptr, &w, &table.descriptors[50], nullptr, nullptr));

    manager.Notify(50, ParamValue(0.7f), 5);
    // The followers are set with origin 2, neither the origin 5 that came in nor the controller's
    // own token.
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"set 2 12 0.7", "set 2 14 0.7"}));
    manager.calls.clear();
    manager.Notify(50, ParamValue(0.7f), 0);
    EXPECT_TRUE(manager.calls.empty()) << "only changes from MIDI controllers follow";
}

TEST_F(ParamControllers, EditGestureReachesTheManagerWithItsToken)
{
    table.Plain(12, "Cutoff");
    manager.Add(12);
    TestWidget& w = Widget({12});
    // The "Gui change" line is written at debug level, so the category must be opened before the
    // edit for the sink to see it.
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kDebug);
    Corvane::Test::CapturingLogSink log;

    JucedGuiParamController& c = w.Controller();
    EXPECT_TRUE(c.BeginEdit());
    // The refresh comes from the true passed here. The manager's own notification could not cause
    // it, since changes with the controller's token are not passed on.
    EXPECT_TRUE(c.OnGuiValueChanged(0.3f, true));
    EXPECT_TRUE(c.EndEdit());
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"begin 13 12", "set 13 12 0.3", "end 13 12"}));
    EXPECT_TRUE(log.Contains("Gui change to 0.3 - update value for parameter Cutoff id:12"));
    EXPECT_EQ(w.updates, (std::vector<int>{12})) << "notify refreshes the widget";

    const std::uint8_t bytes[3] = {1, 2, 3};
    EXPECT_TRUE(c.SetData(bytes, sizeof bytes, false));
    EXPECT_EQ(manager.calls.back(), "set 13 12 data 3");
    EXPECT_EQ(c.GetDataText(), std::string("\x01\x02\x03", 3));
}

TEST_F(ParamControllers, AGestureLeftOpenEndsOnceWithItsControllerAndAnUnbalancedEndIsDropped)
{
    table.Plain(12, "Cutoff");
    table.Plain(14, "Resonance");
    manager.Add(12);
    manager.Add(14);
    TestWidget& w = Widget({12});
    JucedGuiParamController& c = w.Controller();
    EXPECT_FALSE(c.EndEdit()) << "nothing to end";
    EXPECT_TRUE(manager.calls.empty());

    // Retargeted mid-drag: the gesture ends on the parameter it began on.
    c.BeginEdit();
    // Retargeting closes the open gesture before the id changes; an "end" sent afterwards would
    // name 14 and leave 12 open at the host.
    c.Retarget(14, &table.descriptors[14]);
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"begin 13 12", "end 13 12"}));
    EXPECT_EQ(c.GetOpenEdits(), 0);
    manager.calls.clear();

    // Destroyed mid-drag (a GUI rebuilt or taken down): ended once.
    c.BeginEdit();
    // Gestures nest and each begin is passed on. Two begins and one end leave one open, and the
    // destructor sends exactly that one.
    c.BeginEdit();
    EXPECT_TRUE(c.EndEdit());
    widgets.clear();
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"begin 13 14", "begin 13 14", "end 13 14", "end 13 14"}));
}

TEST_F(ParamControllers, ValueFromAnotherThreadRefreshesTheWidgetOnTheMessageThread)
{
    table.Plain(12);
    manager.Add(12);
    TestWidget& w = Widget({12});
    std::thread worker([&w] { w.Controller().OnGuiValueChanged(0.6f, true); });
    // After the join the worker's call is over, but the message loop has not run, so a refresh
    // already present could only have happened on the worker.
    worker.join();
    EXPECT_TRUE(w.updates.empty()) << "nothing runs on the worker";
    ASSERT_TRUE(PumpUntil([&w] { return !w.updates.empty(); }));
    EXPECT_EQ(w.updateThreads[0], std::this_thread::get_id());

    // A refresh posted for a controller that is gone does nothing.
    std::thread late([&w] { w.Controller().OnGuiValueChanged(0.7f, true); });
    late.join();
    // The refresh is posted but not yet run when its controller dies. The loop below then delivers
    // it, and it must not touch the dead widget.
    widgets.clear();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
}

TEST_F(ParamControllers, ANotificationOffTheMessageThreadBreaksTheRuleAndSaysSo)
{
    table.Plain(12);
    manager.Add(12);
    TestWidget& w = Widget({12});
    Corvane::Test::CapturingLogSink log;
    Corvane::Test::AllowThreadRuleBreaches();
    // The count is a running total for the process, so only the difference is meaningful.
    const std::int64_t before = JuceCorvaneLib::DeclarativeUI::MessageThreadRule::GetBreachCount();
    manager.Notify(12, ParamValue(0.3f), 2);
    EXPECT_EQ(JuceCorvaneLib::DeclarativeUI::MessageThreadRule::GetBreachCount(), before) << "on its own thread";

    std::thread worker([&] { manager.Notify(12, ParamValue(0.4f), 2); });
    worker.join();
    EXPECT_EQ(JuceCorvaneLib::DeclarativeUI::MessageThreadRule::GetBreachCount(), before + 1);
    EXPECT_TRUE(log.Contains("GUI called off the message thread: JucedGuiParamController::ParamChangedNotification on thread "));
    // The breach is reported but the change is not dropped: both notifications refreshed the
    // widget, the second without the loop being run.
    EXPECT_EQ(w.updates.size(), 2u);
}

TEST_F(ParamControllers, SelectingForAssignmentFollowsTheMapAssignMode)
{
    manager.AddReserved(false, JucedGuiParamController::kMapAssignModeOn, 1012);
    table.Plain(12).mVstFlags = VstFlags::kCanAutomate;
    table.Plain(50);
    manager.Add(12);
    manager.Add(50);
    TestWidget& w = Widget({12});
    EXPECT_FALSE(w.Controller().SelectForMidiAssignment(true, false));
    EXPECT_EQ(manager.calls.back(), "select 12 1 0");

    // The value is written straight into the fake without a notification, so the controller must
    // read the mode at the moment of the call.
    manager.params[1012].value = ParamValue(1.0f);
    EXPECT_TRUE(w.Controller().SelectForMidiAssignment(false, true)) << "automatable, map-assign mode on";

    w.SetMacroController(
        std::make_unique<JucedGuiParamController>(manager, 50, nullptr, &w, &table.descriptors[50], nullptr, nullptr));
    manager.calls.clear();
    EXPECT_FALSE(w.Controller().SelectForMidiAssignment(false, false));
    EXPECT_TRUE(manager.calls.empty()) << "a linked widget is not selected while mapping";
    manager.params[1012].value = ParamValue(0.0f);
    w.Controller().SelectForMidiAssignment(false, false);
    EXPECT_EQ(manager.calls.back(), "select 50 0 0") << "the linked controller is selected";
}

TEST_F(ParamControllers, OnlyAKnownParameterIsValidAndATakenPressIsTheControllers)
{
    table.WithItems(1, {"a", "b"});
    manager.Add(1);
    EXPECT_TRUE(Widget({1}).Controller().IsValid());
    // Id 7 is in neither the manager nor the table; building the widget must still work and only
    // IsValid() tells.
    EXPECT_FALSE(Widget({7}).Controller().IsValid()) << "an id the manager does not know";
    EXPECT_TRUE(Widget({1}).Controller().IsPressExclusive());
}

} // namespace
} // namespace Corvane::WrapperLib::Test
