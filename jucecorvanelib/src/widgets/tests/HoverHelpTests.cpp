// Hover help: the text help in a bubble or the message bar, the parameter
// help in the message bar, and the parameter text display. Mouse callbacks
// and timer callbacks are driven directly; the bubble's clock is injected.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/FakeParameterControllers.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/ParamTextDisplay.h"
#include "jucecorvanelib/src/widgets/ParamTooltipManager.h"
#include "jucecorvanelib/src/widgets/TextTooltipManager.h"
#include "jucecorvanelib/src/widgets/tests/HelpTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::SmartComponent;
using DeclarativeUI::Test::EventOn;
using DeclarativeUI::Test::FakeParam;
using DeclarativeUI::Test::RecordingGenerator;
using Strings = std::vector<std::string>;

// -- Text help ------------------------------------------------------------------------------

class TextHelpTest : public ::testing::Test
{
protected:
    // Gives each test one registered widget with a text, and nothing shown yet.
    void SetUp() override
    {
        widget.GetTooltipSettings().text = "Hello";
        manager.Register(&widget, &widget);
    }

    // The order of these members matters: the manager holds a pointer to the bubble, so the bubble
    // is made first and destroyed last, and the widget goes first, while the manager it is
    // registered with still exists.
    RecordingBubble bubble;
    TextTooltipManager manager{&bubble};
    SmartComponent widget{"w"};
};

TEST_F(TextHelpTest, EnteringShowsTheBubbleAtOnceAndAgainAtEveryRefresh)
{
    // The first text appears in the enter call itself, without a tick of the manager's timer.
    widget.mouseEnter(EventOn(widget));
    EXPECT_EQ(bubble.shown, Strings{"Hello"});
    EXPECT_EQ(bubble.lastTarget, &widget);
    EXPECT_EQ(manager.GetCurrent(), &widget);
    EXPECT_EQ(manager.getTimerInterval(), 50);

    // The text is read again at each refresh, and the bubble is shown again even when nothing
    // changed, hence "Changed" twice.
    widget.GetTooltipSettings().text = "Changed";
    manager.timerCallback();
    manager.timerCallback();
    EXPECT_EQ(bubble.shown, (Strings{"Hello", "Changed", "Changed"}));
    EXPECT_TRUE(manager.isTimerRunning());
}

TEST_F(TextHelpTest, LeavingFadesAtTheFirstBubbleTickPastTheExpiry)
{
    widget.mouseEnter(EventOn(widget));
    // The clock is set before the widget is left, because the hide counts from this moment: 1000
    // plus the delay of 50 expires at 1050.
    bubble.now = 1000;
    widget.mouseExit(EventOn(widget));
    EXPECT_EQ(bubble.hides, std::vector<int>{50});
    EXPECT_EQ(manager.GetCurrent(), nullptr);
    EXPECT_FALSE(manager.isTimerRunning());
    ASSERT_TRUE(bubble.IsTicking());

    // 1050 is the expiry itself and still too early; the time must be past it, as 1077 is.
    for (const std::uint32_t now : {1040u, 1050u})
    {
        bubble.now = now;
        bubble.Tick();
        EXPECT_EQ(bubble.fades, 0) << "at " << now;
    }
    bubble.now = 1077;
    bubble.Tick();
    EXPECT_EQ(bubble.fades, 1);
    EXPECT_FALSE(bubble.IsTicking());
    bubble.now = 2000;
    bubble.Tick();
    EXPECT_EQ(bubble.fades, 1) << "one fade per hide";
}

TEST_F(TextHelpTest, AClickOnTheBubbleCancelsAPendingHideAndAZeroDelayFadesAtOnce)
{
    widget.mouseEnter(EventOn(widget));
    widget.mouseExit(EventOn(widget));
    // A press on the bubble drops the hide altogether, so even a tick at 5000, long after the
    // expiry, fades nothing.
    bubble.mouseDown(EventOn(bubble));
    EXPECT_FALSE(bubble.IsHidePending());
    bubble.now = 5000;
    bubble.Tick();
    EXPECT_EQ(bubble.fades, 0);

    // No tick is needed when the delay is zero, and a negative delay is treated the same way;
    // neither leaves a hide pending.
    bubble.HideAfter(0);
    EXPECT_EQ(bubble.fades, 1);
    EXPECT_FALSE(bubble.IsHidePending());
    bubble.HideAfter(-5);
    EXPECT_EQ(bubble.fades, 2);
}

TEST_F(TextHelpTest, AComboboxClickHidesTheBubbleButOnlyClearsTheMessageBar)
{
    DeclarativeUI::Test::FakeGenerator generator;
    generator.itemsByParam[1] = {"A", "B"};
    Combobox combo("combo", &generator, 1);
    combo.GetTooltipSettings().text = "Pick";
    manager.Register(&combo, &combo);
    widget.mouseEnter(EventOn(widget));
    ASSERT_TRUE(bubble.isVisible());
    // The click is handed to the manager directly, so the combobox does not open its own list.
    manager.onSmartComponentClicked(&combo, EventOn(combo));
    EXPECT_FALSE(bubble.isVisible());
    EXPECT_EQ(manager.GetCurrent(), nullptr);
    EXPECT_FALSE(manager.isTimerRunning());

    RecordingBar bar;
    // Made visible here so that the check further down can tell a cleared bar from a hidden one.
    bar.setVisible(true);
    // The widget is now registered with two managers and reports to both; from here on only the
    // bar's record is looked at.
    TextTooltipManager onBar(&bar);
    onBar.Register(&widget, &widget);
    onBar.Register(&combo, &combo);
    widget.mouseEnter(EventOn(widget));
    EXPECT_EQ(bar.Take(), Strings{"text:Hello"});
    onBar.onSmartComponentClicked(&combo, EventOn(combo));
    // The bar records both hide calls and then an empty text, in that order; it stays on screen
    // without help.
    EXPECT_EQ(bar.Take(), (Strings{"hide", "hide", "text:"}));
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.GetText(), "");
    EXPECT_EQ(onBar.GetCurrent(), nullptr);

    // Any other widget shows its help on a click.
    onBar.onSmartComponentClicked(&widget, EventOn(widget));
    EXPECT_EQ(bar.Take(), Strings{"text:Hello"});
}

TEST_F(TextHelpTest, DeletedWidgetsLeaveAndAMissingCurrentIsLoggedAtEveryRefresh)
{
    auto doomed = std::make_unique<SmartComponent>("doomed");
    doomed->GetTooltipSettings().text = "Bye";
    manager.Register(doomed.get(), doomed.get());
    doomed->mouseEnter(EventOn(*doomed));
    // Destroyed while its help is shown: the manager must drop it from the registry, clear the
    // current widget and start the usual hide. The fixture's own widget is the one entry that
    // remains.
    doomed.reset();
    EXPECT_EQ(manager.GetRegistry().size(), 1u);
    EXPECT_EQ(manager.GetCurrent(), nullptr);
    EXPECT_EQ(bubble.hides, std::vector<int>{50});
    // A refresh with no current widget must show nothing, so "Bye" stays the only text.
    manager.timerCallback();
    EXPECT_EQ(bubble.shown, Strings{"Bye"});

    Corvane::Test::CapturingLogSink log;
    SmartComponent stranger("stranger");
    // The stranger was never registered, but the event still makes it the current widget. The line
    // is logged once for the double click and once for the refresh, which gives the count of 2.
    manager.onSmartComponentDoubleClicked(&stranger, EventOn(stranger));
    manager.timerCallback();
    const std::string line = "Component stranger not found in map, should never happen";
    const Strings messages = log.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), line), 2) << ::testing::PrintToString(messages);
    EXPECT_EQ(bubble.shown, Strings{"Bye"});
    EXPECT_TRUE(manager.isTimerRunning()) << "the refresh goes on";
}

TEST_F(TextHelpTest, UnregisteringAnotherWidgetLeavesTheShownHelp)
{
    SmartComponent other("other");
    other.GetTooltipSettings().text = "Other";
    manager.Register(&other, &other);
    widget.mouseEnter(EventOn(widget));
    // Removing a widget that is not the current one must not start a hide; removing the current
    // one below does.
    manager.Unregister(&other);
    EXPECT_TRUE(bubble.hides.empty());
    EXPECT_EQ(manager.GetCurrent(), &widget);
    manager.Unregister(&widget);
    EXPECT_EQ(bubble.hides, std::vector<int>{50});
    EXPECT_TRUE(manager.GetRegistry().empty());
}

TEST_F(TextHelpTest, ADisabledManagerIgnoresEvents)
{
    // Disabling leaves the widget registered, but its events neither show help nor set a current
    // widget.
    manager.SetEnabled(false);
    widget.mouseEnter(EventOn(widget));
    EXPECT_TRUE(bubble.shown.empty());
    EXPECT_EQ(manager.GetCurrent(), nullptr);
}

TEST(TextHelpOnTheBarTest, EnteringSetsTheTextAtOnceAndArmsTheDelayedPopup)
{
    RecordingBar bar;
    SmartComponent editor("editor");
    editor.addChildComponent(bar);
    // The popup for texts is switched on explicitly here; in the combobox test above the bar has
    // it off and records no popup entries.
    bar.GetSettings().textPopupActive = true;
    bar.GetSettings().popupTextColour = juce::Colours::red;
    TextTooltipManager manager(&bar);
    SmartComponent container("container");
    SmartComponent widget("w");
    widget.GetTooltipSettings().text = "Hello";
    widget.GetTooltipSettings().container = &container;
    manager.Register(&widget, &widget);

    widget.mouseEnter(EventOn(widget));
    // The bar's text and the popup's single record are both set during the enter call; only
    // showing the popup waits.
    EXPECT_EQ(bar.Take(), (Strings{"text:Hello", "records:1"}));
    EXPECT_TRUE(bar.IsPopupPending());
    EXPECT_EQ(bar.GetPopupTarget(), &widget);
    EXPECT_TRUE(bar.IsPopupTimerRunning());
    // 350 applies because the widget sets no delay of its own; its delayMs of 120 below takes
    // precedence.
    EXPECT_EQ(bar.GetPopupDelay(), 350);
    EXPECT_FALSE(bar.IsPopupShown()) << "the popup waits for the delay";
    ASSERT_EQ(bar.GetPopupRecords().size(), 1u);
    // A record made from plain text has no parameter, which the id −1 marks.
    EXPECT_EQ(bar.GetPopupRecords()[0].paramId, -1);
    EXPECT_EQ(bar.GetPopupRecords()[0].text, "Hello");
    EXPECT_EQ(bar.GetPopupRecords()[0].colour, juce::Colours::red);
    EXPECT_EQ(bar.lastContainer, &container);

    widget.GetTooltipSettings().delayMs = 120;
    widget.mouseEnter(EventOn(widget));
    EXPECT_EQ(bar.GetPopupDelay(), 120);

    SmartComponent stranger("stranger");
    // Attached as a listener but not registered, so the manager gets its events without finding
    // it. Entering it must still cancel the popup waiting for the earlier widget.
    stranger.AddListener(&manager);
    stranger.mouseEnter(EventOn(stranger));
    EXPECT_FALSE(bar.IsPopupPending());
}

TEST(TextHelpOnTheBarTest, ADelegatingBarPassesTheHelpOn)
{
    RecordingBar delegate;
    MessageManager bar("front");
    // The manager knows the front bar alone; the text has to travel through it to the delegate,
    // leaving the front bar's own description empty.
    bar.SetDelegate(&delegate);
    TextTooltipManager manager(&bar);
    SmartComponent widget("w");
    widget.GetTooltipSettings().text = "Hello";
    manager.Register(&widget, &widget);
    widget.mouseEnter(EventOn(widget));
    EXPECT_EQ(delegate.Take(), Strings{"text:Hello"});
    EXPECT_EQ(bar.GetDescriptionText(), "");
}

// -- Parameter help --------------------------------------------------------------------------

void CallIntSlot(SmartComponent& component, const std::string& name, int value)
{
    // A failed lookup ends only this helper, not the test that called it, though the test is still
    // reported as failed.
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(component.GetSlot(name, entry));
    // The entry is turned back into a callable of the given signature, so the slot must really
    // take a single int.
    DeclarativeUI::SignalConnector::SlotFunction<void(int)>(entry)(value);
}

// One row of the table below. setUp runs once the widget is registered and before the mouse
// enters, and calls is the bar's complete record, so an empty list means that the bar was not
// touched.
struct ParamHelpCase
{
    const char* name;
    bool controlled;
    std::function<void(MessageManager::Settings&, HelpWidget&)> setUp;
    Strings calls;
};

TEST(ParamHelpTest, TheBarTextFollowsTheModeTheBarAndTheWidget)
{
    using Settings = MessageManager::Settings;
    // Mode 0 gives names, mode 1 pairs each name with its alternative text, and mode 2 gives names
    // with values and the alternatives in brackets. A parameter-bound bar in mode 2 gets the
    // alternatives alone plus the described widget. With popup-active off nothing is called, while
    // a binding without help makes the bar hide.
    const std::vector<ParamHelpCase> cases{
        {"names only in mode 0", false, [](Settings& s, HelpWidget&) { s.showDescription = 0; },
         {"text:Cutoff, Amount"}},
        {"mode 2 on a plain bar", false, [](Settings& s, HelpWidget&) { s.showDescription = 2; },
         {"text:Cutoff: 1.20 kHz, Amount: 50 % [alt1, alt2]"}},
        {"mode 2 on a parameter-bound bar", true, [](Settings& s, HelpWidget&) { s.showDescription = 2; },
         {"text:alt1, alt2", "described:knob"}},
        {"mode 1", false, [](Settings& s, HelpWidget&) { s.showDescription = 1; },
         {"text:Cutoff: alt1, Amount: alt2"}},
        {"mode 2 after asking for names only", false,
         [](Settings& s, HelpWidget& w) {
             s.showDescription = 2;
             // The slot belongs to the widget, not the bar: it drops the values from the text, but
             // the brackets of mode 2 stay.
             CallIntSlot(w, "TooltipDisplayOnlyParamName", 1);
         },
         {"text:Cutoff, Amount [alt1, alt2]"}},
        {"popup-active off", false, [](Settings& s, HelpWidget&) { s.popupActive = false; }, {}},
        {"the binding's help switched off", false, [](Settings&, HelpWidget& w) { w.SetParamTooltip(false); },
         {"hide"}},
    };
    for (const ParamHelpCase& c : cases)
    {
        // Everything is made anew for each case, so no setting or recorded call carries over.
        RecordingGenerator generator;
        HelpWidget widget(&generator);
        RecordingBar plain;
        RecordingControlledBar controlled;
        // The casts give both branches one common type; only the chosen bar is handed to the
        // manager, and only its record is compared.
        MessageManager& display =
            c.controlled ? static_cast<MessageManager&>(controlled) : static_cast<MessageManager&>(plain);
        ParamTooltipManager manager(&display);
        manager.Register(&widget, &widget);
        c.setUp(display.GetSettings(), widget);
        widget.mouseEnter(EventOn(widget));
        EXPECT_EQ(c.controlled ? controlled.Take() : plain.Take(), c.calls) << c.name;
    }
}

TEST(ParamHelpTest, ThePopupGetsTheRecordsAndOnlyItWaitsForTheDelay)
{
    RecordingGenerator generator;
    HelpWidget widget(&generator);
    SmartComponent container("container");
    widget.GetTooltipSettings().container = &container;
    widget.GetTooltipSettings().delayMs = 120;
    // The popup is asked for on the widget's side, in addition to what the bar's settings allow.
    widget.SetParamTooltipPopup(true);
    RecordingBar bar;
    bar.GetSettings().showDescription = 1;
    ParamTooltipManager manager(&bar);
    manager.Register(&widget, &widget);

    widget.mouseEnter(EventOn(widget));
    // Two records, one for each of the widget's parameters, reach the bar along with the text.
    EXPECT_EQ(bar.Take(), (Strings{"text:Cutoff: alt1, Amount: alt2", "records:2"}));
    EXPECT_EQ(bar.lastContainer, &container);
    EXPECT_TRUE(bar.IsPopupPending());
    EXPECT_EQ(bar.GetPopupTarget(), &widget);
    EXPECT_EQ(bar.GetPopupDelay(), 120);
    EXPECT_FALSE(bar.IsPopupShown());

    // A drag stops the popup's delay; the refresh keeps the text live.
    widget.mouseDrag(EventOn(widget));
    EXPECT_FALSE(bar.IsPopupTimerRunning());
    // The widget counts how often it is asked for its records, so one refresh must raise the count
    // by exactly one.
    const int fills = widget.fills;
    manager.timerCallback();
    EXPECT_EQ(widget.fills, fills + 1) << "the popup's records refilled";
    EXPECT_EQ(bar.Take(), (Strings{"text:Cutoff: alt1, Amount: alt2", "records:2"}));

    widget.mouseExit(EventOn(widget));
    // Only the last call is checked here, as the exit has to end with the bar hidden.
    EXPECT_EQ(bar.Take().back(), "hide");
    EXPECT_EQ(manager.GetCurrent(), nullptr);
}

TEST(ParamHelpTest, AParameterBoundBarFollowsMovesAndForgetsTheWidgetOnExit)
{
    RecordingGenerator generator;
    HelpWidget knob(&generator, "knob");
    HelpWidget other(&generator, "other");
    RecordingControlledBar bar;
    bar.GetSettings().showDescription = 1;
    ParamTooltipManager manager(&bar);
    manager.Register(&knob, &knob);
    manager.Register(&other, &other);

    // A move by itself does not start help; some widget must have been entered first.
    knob.mouseMove(EventOn(knob));
    EXPECT_TRUE(bar.Take().empty()) << "no current widget yet";
    knob.mouseEnter(EventOn(knob));
    // Discards what the enter recorded, so the next check sees the move alone.
    bar.Take();
    // With help already showing, a move over another registered widget takes it over without an
    // enter event.
    other.mouseMove(EventOn(other));
    EXPECT_EQ(bar.Take(), (Strings{"text:Cutoff: alt1, Amount: alt2", "described:other"}));
    EXPECT_EQ(manager.GetCurrent(), &other);

    // The knob lost its place to the other widget, so its late exit must not clear the help now
    // shown.
    knob.mouseExit(EventOn(knob));
    EXPECT_TRUE(bar.Take().empty()) << "not the current widget";
    other.mouseExit(EventOn(other));
    // A parameter-bound bar is also told that no widget is described any more, besides being
    // hidden.
    EXPECT_EQ(bar.Take(), (Strings{"hide", "described:none"}));
    EXPECT_EQ(manager.GetCurrent(), nullptr);
}

// -- Parameter text ------------------------------------------------------------------------------

TEST(ParamTextDisplayTest, ShowsTheValueTextOrTheDataTextAndFollowsChanges)
{
    RecordingGenerator generator;
    generator.params[3] = FakeParam{};
    generator.params[3].valueText = "1.20 kHz";
    ParamTextDisplay display("text", &generator, 3);
    // The text is fetched explicitly here; later changes arrive through UpdateViewFromModel.
    display.UpdateText();
    EXPECT_EQ(display.GetText(), "1.20 kHz");

    generator.params[3].valueText = "2.00 kHz";
    display.UpdateViewFromModel(3);
    EXPECT_EQ(display.GetText(), "2.00 kHz");

    // Once the parameter is flagged as data, its data text replaces the value text, which still
    // holds "2.00 kHz".
    generator.params[3].data = true;
    generator.params[3].dataText = "preset A";
    display.UpdateViewFromModel(3);
    EXPECT_EQ(display.GetText(), "preset A");
    // An empty data text is shown as empty; the display does not fall back to the value text.
    generator.params[3].dataText.clear();
    display.UpdateViewFromModel(3);
    EXPECT_EQ(display.GetText(), "");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
