// The widget base's events, listeners, base signals and base slots, with
// synthetic mouse and key events and counting listeners.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"

#include "basictools/thread/SetThreadName.h"
#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Replaces the URL launcher for one test. */
class UrlSeam
{
public:
    // The launcher is set for the whole class, not for one component, and the lambda holds this
    // object's address. It must therefore be replaced before the object is gone.
    UrlSeam()
    {
        SmartComponent::SetUrlLauncher([this](const std::string& url) { opened.push_back(url); });
    }
    // Puts back a launcher that opens the default browser, so later tests do not write into a
    // destroyed vector.
    ~UrlSeam()
    {
        SmartComponent::SetUrlLauncher([](const std::string& url) {
            juce::URL(juce::String(url)).launchInDefaultBrowser();
        });
    }
    std::vector<std::string> opened;
};

TEST(SmartComponentEventTest, ADisabledComponentStillSignalsButCallsNoListenerAndOpensNoUrl)
{
    UrlSeam urls;
    SmartComponent c("c");
    c.SetUrl("https://example.com/help");
    CountingListener listener;
    c.AddListener(&listener);
    // The recorders are attached before the component is disabled, so each sees the events from
    // the start.
    SignalRecorder down(c, "MouseDown");
    SignalRecorder downVoid(c, "MouseDownVoid");
    SignalRecorder click(c, "MouseClick");

    c.setEnabled(false);
    c.mouseDown(EventOn(c));
    // While disabled, one mouseDown still emits all three signals, MouseClick with the value 1
    // included. The listener and the URL launcher are left out.
    EXPECT_EQ(down.Values(), std::vector<std::string>{"c"});
    EXPECT_EQ(downVoid.Count(), 1u);
    EXPECT_EQ(click.Values(), std::vector<std::string>{"1"});
    EXPECT_EQ(listener.Count("down"), 0);
    EXPECT_TRUE(urls.opened.empty());

    c.setEnabled(true);
    c.mouseDown(EventOn(c));
    // One entry, although mouseDown ran twice: the disabled press opened nothing.
    EXPECT_EQ(urls.opened, std::vector<std::string>{"https://example.com/help"});
    EXPECT_EQ(listener.Count("down"), 1);

    // Lifts the block on listeners while the component stays disabled. The click is reported on
    // mouseUp, not on mouseDown.
    c.SetReactWhenDisabled(true);
    c.setEnabled(false);
    c.mouseUp(EventOn(c));
    EXPECT_EQ(listener.Count("clicked"), 1) << "react-to-mouse-when-disabled";
}

TEST(SmartComponentEventTest, AVetoedShowStillEmitsTheVisibilitySignals)
{
    SmartComponent c("c");
    ASSERT_FALSE(c.isVisible());
    CountingListener veto;
    // This listener's answer is enough to keep the component hidden.
    veto.visibleAnswer = false;
    c.AddListener(&veto);
    SignalRecorder changed(c, "VisibilityChanged");
    SignalRecorder isVisible(c, "IsVisible");
    SignalRecorder switched(c, "SwitchToVisible");

    c.setVisible(true);
    EXPECT_FALSE(c.isVisible());
    // The request is kept apart from the actual state: isVisible stays false, while the requested
    // value and the emitted VisibilityChanged are both true.
    EXPECT_TRUE(c.GetRequestedVisible());
    EXPECT_EQ(changed.Values(), std::vector<std::string>{"1"});
    EXPECT_EQ(isVisible.Count(), 1u);
    EXPECT_EQ(switched.Count(), 1u);
}

TEST(SmartComponentEventTest, KeysAskEveryListener)
{
    SmartComponent c("c");
    CountingListener no("no");
    CountingListener yes("yes");
    yes.escapeAnswer = true;
    c.AddListener(&no);
    c.AddListener(&yes);
    // One listener declines and one accepts. Both being asked once shows that an accepted key does
    // not end the round, and the result is true because one of them took it.
    EXPECT_TRUE(c.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(no.Count("escape"), 1);
    EXPECT_EQ(yes.Count("escape"), 1);

    // With clicks off, Return goes to the listeners as a question of its own. Both decline, so the
    // key is not consumed.
    c.SetReturnKeyClicks(false);
    EXPECT_FALSE(c.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(no.Count("return"), 1);

    // With no listeners to ask, neither Return nor an ordinary letter is consumed.
    SmartComponent alone("alone");
    alone.SetReturnKeyClicks(false);
    EXPECT_FALSE(alone.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_FALSE(alone.keyPressed(juce::KeyPress('a')));

    c.SetReturnKeyClicks(true);
    EXPECT_TRUE(c.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(yes.Count("clicked"), 1) << "Return simulates a click";
    // The simulated click leaves no hover state behind.
    EXPECT_FALSE(c.IsSimulatedHover());
}

TEST(SmartComponentEventTest, ListenersMayLeaveDuringANotification)
{
    SmartComponent c("c");
    auto leaver = std::make_unique<CountingListener>("leaver");
    auto victim = std::make_unique<CountingListener>("victim");
    CountingListener* victimPointer = victim.get();
    // Address order decides who is called first: let both orders happen.
    leaver->onClicked = [&](SmartComponent* component) {
        component->RemoveListener(leaver.get());
        // Destroys the other listener in the middle of the round. If it has not been called yet,
        // the notification must skip it, as its memory is gone; if it has, nothing more may reach
        // it.
        victim.reset();
    };
    c.AddListener(leaver.get());
    c.AddListener(victimPointer);

    c.mouseUp(EventOn(c));
    // The second click shows that the removal lasts: the leaver's count stays at 1.
    c.mouseUp(EventOn(c));
    EXPECT_EQ(leaver->Count("clicked"), 1);
    EXPECT_TRUE(leaver->GetWatchedComponents().empty());
}

TEST(SmartComponentEventTest, ListenersAndComponentsForgetEachOtherOnDestruction)
{
    CountingListener listener;
    {
        SmartComponent c("c");
        c.AddListener(&listener);
        EXPECT_EQ(listener.GetWatchedComponents().size(), 1u);
    }
    // The component dies first here: it tells its listener and leaves the listener's list of
    // watched components.
    EXPECT_EQ(listener.Count("deleted"), 1);
    EXPECT_TRUE(listener.GetWatchedComponents().empty());

    SmartComponent c("c");
    {
        CountingListener shortLived;
        c.AddListener(&shortLived);
    }
    c.mouseUp(EventOn(c)); // would reach a destroyed listener
}

// -- Slots by name ---------------------------------------------------------------

TEST(SmartComponentSlotTest, SlotNamesBecomeAttributeNames)
{
    // A run of capitals counts as one word, and its last capital starts the next word if a small
    // letter follows: "URLPath" splits before the P and gives "url-path", while "ABC" stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"BgColor", "bg-color"}, {"TextColor", "text-color"}, {"URLPath", "url-path"}, {"ABC", "abc"},
        {"Url", "url"},          {"HoverBgColor", "hover-bg-color"},
    };
    for (const auto& [slot, attribute] : cases)
        EXPECT_EQ(SmartComponent::AttributeNameFromSlotName(slot), attribute) << slot;
}

TEST(SmartComponentSlotTest, OnlyKnownNamesBecomeSlots)
{
    SmartComponent c("c");
    auto stack = std::make_unique<ComponentFXStack>();
    // A single effect, so "ActivateComponentFX_1" is the one valid number; 0 and 2 lie just
    // outside the range.
    stack->Append(ComponentFXStack::CreateEffect("drop-shadow", c));
    c.SetFXStack(std::move(stack));
    for (const char* name : {"Set", "Se", "ActivateComponentFX_0", "ActivateComponentFX_2", "Nonsense"})
        EXPECT_FALSE(c.TryRegisterSlot(name)) << name;
    for (const char* name : {"ActivateComponentFX_1", "SetText", "SetBgColor", "SetAttributeInt", "OpenOrClose",
                             "TooltipDisplayOnlyParamName", "SetHoverColor"})
        EXPECT_TRUE(c.TryRegisterSlot(name)) << name;

    // The number in the slot name counts from 1 and the vector from 0, so FX_1 switches the effect
    // at index 0. The argument 0 turns it off.
    SlotFunctionCall<void(int)>(c, "ActivateComponentFX_1", 0);
    EXPECT_FALSE(c.GetFXStack()->GetEffects()[0]->IsOn());
}

/** A widget with a constant attribute, which is never written by name. */
class ConstantWidget : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    const AttributesDescription& GetAttributesDescription() const override
    {
        // Built on the first call and kept for the life of the program, so the returned reference
        // stays valid. It starts from the base description, so attributes such as "w" remain
        // available.
        static const AttributesDescription description = [] {
            AttributesDescription d = SmartComponent::SmartComponentDescription();
            AttributesHolder::AddConstantAttribute(d, "version", 3);
            return d;
        }();
        return description;
    }
};

TEST(SmartComponentSlotTest, RefusedAttributeWritesAreLogged)
{
    Corvane::Test::CapturingLogSink log;
    ConstantWidget c("c");
    // SetAttributeInt receives the attribute name with the call, so a wrong name shows up when the
    // slot runs. In SetVersion and SetNope the attribute is part of the slot name, so the refusal
    // comes at registration.
    SlotFunctionCall<void(const std::string&, int)>(c, "SetAttributeInt", std::string("nope"), 1);
    EXPECT_TRUE(log.Contains("Slot SetAttributeInt: attribute 'nope' not found in component c"));
    SlotFunctionCall<void(const std::string&, int)>(c, "SetAttributeInt", std::string("version"), 1);
    EXPECT_TRUE(log.Contains("Slot SetAttributeInt: attribute 'version' is read only in component c"));
    EXPECT_FALSE(c.TryRegisterSlot("SetVersion"));
    EXPECT_TRUE(log.Contains("Slot SetVersion: attribute 'version' is read only in component 'c'"));
    EXPECT_FALSE(c.TryRegisterSlot("SetNope"));
    EXPECT_TRUE(log.Contains("Slot SetNope: attribute 'nope' not found in component 'c'"));

    // The counterpart to the refusals: a known, writable attribute goes through the same slot and
    // changes the real width.
    SlotFunctionCall<void(const std::string&, int)>(c, "SetAttributeInt", std::string("w"), 42);
    EXPECT_EQ(c.getWidth(), 42);

    SignalSlotEntry entry;
    // This lookup registers SetText on demand, which makes the explicit registration after it the
    // second one.
    ASSERT_TRUE(c.GetSlot("SetText", entry));
    c.RegisterSlot<void(const std::string&)>("SetText", [](const std::string&) {});
    EXPECT_TRUE(log.Contains("[RegisterSlot] slot is registered for the second time : SetText"));
}

TEST(SmartComponentSlotTest, ASetSlotFedByAStringSignalRepaintsInTheNewColour)
{
    struct Source : Signals
    {
        // The member is declared below but is already constructed when the constructor's body
        // runs, so the registered address is that of a finished signal.
        Source() { RegisterSignal("Colour", &colour); }
        boost::signals2::signal<void(const std::string&)> colour;
    } source;
    SmartComponent c("c");
    c.setSize(20, 10);
    SignalConnector connector(&source, &c);
    ASSERT_TRUE(connector.Connect("Colour", "SetBgColor"));
    source.colour("#FF0000");
    // Samples the middle of the 20 by 10 area. The text gives no alpha, and the pixel comes out
    // opaque.
    EXPECT_EQ(PaintOf(c).getPixelAt(10, 5), juce::Colour(0xFFFF0000u));
}

} // namespace
// The cases the test below runs in a process of its own: each breaks the
// GUI's thread rule, once in this process and once as a hosted plug-in
// logs it, and must fail by itself.
TEST(ThreadRuleBreachProbe, DISABLED_AWorkerShowsAComponent)
{
    SmartComponent c("c");
    std::thread worker([&c] {
        // The name has to match the one that ThreadRuleCheck looks for in the output.
        SetThreadName("BreachWorker");
        // The breach itself: the component was made on the test's thread and is shown from this
        // one.
        c.setVisible(true);
    });
    worker.join();
}

TEST(ThreadRuleBreachProbe, DISABLED_AHostedPluginLogsABreach)
{
    const std::filesystem::path logs = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Corvane/probe/logs";
    std::filesystem::create_directories(logs);
    // Appends, so text already in the log stays. The temporary stream closes at the end of the
    // statement, which puts the line in the file before the case ends.
    std::ofstream(logs / "probe.log", std::ios::app)
        << "12 | T4242 | gui | error | GUI called off the message thread: Probe::Show on thread 'HostAudio' (T4242)\n";
}

// The control case: the same call on the test's own thread has to pass, or the failures of the
// other two would prove nothing.
TEST(ThreadRuleBreachProbe, DISABLED_ACaseOnTheMessageThreadPasses)
{
    SmartComponent c("c");
    c.setVisible(true);
}

TEST(ThreadRuleCheck, ABreachFailsTheCaseInWhichItHappensNamingThePlaceAndTheThread)
{
    // The process number is written out because "self" would mean the shell that popen starts, not
    // this test program. The filter picks the probes alone, which keeps the child from running
    // this test again, and 2>&1 brings error output into the one pipe that is read.
    const std::string command = "'/proc/" + std::to_string(::getpid()) +
                                "/exe' --gtest_also_run_disabled_tests --gtest_filter='ThreadRuleBreachProbe.*' 2>&1";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[4096];
    // Reads up to the end of the output before closing, so the child cannot stall on a full pipe.
    // The byte count is passed on because the buffer has no terminating zero.
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, child)) > 0;)
        output.append(buffer, read);
    const int status = ::pclose(child);
    // A GoogleTest program ends with a nonzero status when a case fails. That does not tell which
    // case it was, so the checks below look for each one by name.
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find("[  FAILED  ] ThreadRuleBreachProbe.DISABLED_AWorkerShowsAComponent"), std::string::npos)
        << output;
    EXPECT_NE(output.find("SmartComponent::setVisible on thread 'BreachWorker'"), std::string::npos) << output;
    EXPECT_NE(output.find("[  FAILED  ] ThreadRuleBreachProbe.DISABLED_AHostedPluginLogsABreach"), std::string::npos)
        << output;
    EXPECT_NE(output.find("Probe::Show on thread 'HostAudio'"), std::string::npos) << output;
    EXPECT_NE(output.find("[       OK ] ThreadRuleBreachProbe.DISABLED_ACaseOnTheMessageThreadPasses"),
              std::string::npos)
        << output;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
