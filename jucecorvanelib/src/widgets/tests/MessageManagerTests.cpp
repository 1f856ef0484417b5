// The message bar: its label, popup and hold timer as the UI builder makes
// them, and the parameter-bound bar's request and answer over recorded
// parameter controllers. Timers are called directly.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/MessageManagerControlled.h"
#include "jucecorvanelib/src/widgets/scrolling/AutoScrollLabel.h"
#include "jucecorvanelib/src/widgets/scrolling/tests/ScrollingTestSupport.h"
#include "jucecorvanelib/src/widgets/tests/HelpTestSupport.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using JuceCorvaneLib::Test::HelpWidget;
using JuceCorvaneLib::Test::IntSignalRecorder;

// A description record with nothing but its text set, for tests that do not look at the name, id
// or value.
ParamInfo Line(const std::string& text)
{
    ParamInfo line;
    line.text = text;
    return line;
}

// Calls a slot by its name. The signature is spelled out because types deduced from the arguments
// would lose a reference such as const std::string&. A failed assertion leaves only this helper,
// and the calling test goes on.
template <typename Signature, typename... Args>
void CallSlot(SmartComponent& component, const std::string& name, Args... args)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(component.GetSlot(name, entry)) << name;
    SignalConnector::SlotFunction<Signature>(entry)(args...);
}

class MessageBarTest : public BuilderTest
{
protected:
    // Builds a bar among the shared components, together with the toolbar label and a widget to
    // hover. On a failed build it returns null and leaves the pointers unset, so tests assert on
    // the result and print Error().
    MessageManager* BuildBar(const std::string& attributes = {}, const std::string& children = {})
    {
        if (!Build(Gui("<autoscroll-label title=\"Toolbar_bottom_Description\" x=\"0\" y=\"180\" w=\"100\" h=\"20\"/>"
                       "<label title=\"W\" x=\"20\" y=\"20\" w=\"40\" h=\"20\"/>",
                       "<sharedcomponents><messagemanager " + attributes + ">" + children +
                           "</messagemanager></sharedcomponents>")))
            return nullptr;
        bar = dynamic_cast<MessageManager*>(Find("Message Manager"));
        label = dynamic_cast<AutoScrollLabel*>(Find("Toolbar_bottom_Description"));
        widget = Find("W");
        return bar;
    }

    MessageManager* bar = nullptr;
    AutoScrollLabel* label = nullptr;
    SmartComponent* widget = nullptr;
};

TEST_F(MessageBarTest, ADescriptionGoesToTheLabelAndTheSignalAndAHideClearsBoth)
{
    ASSERT_NE(BuildBar(), nullptr) << Error();
    EXPECT_EQ(bar->GetDescriptionLabel(), label);
    EXPECT_EQ(bar->GetTooltipRoot(), &root);
    EXPECT_EQ(bar->GetSmartParent(), &root);
    EXPECT_EQ(bar->GetSettings().showDescription, 0);
    IntSignalRecorder showing(*bar, "is-showing-tooltip");

    bar->SetDescriptionText("Cutoff");
    EXPECT_EQ(label->GetText(), "Cutoff");
    EXPECT_EQ(bar->GetText(), "") << "the label shows it";
    // Take also empties the recorder, so each check sees just the signals sent since the one
    // before.
    EXPECT_EQ(showing.Take(), std::vector<int>{1});
    bar->HideDescription();
    EXPECT_EQ(label->GetText(), "");
    EXPECT_EQ(showing.Take(), std::vector<int>{0});

    CallSlot<void(const std::string&)>(*bar, "show-msg-notif", std::string("From a slot"));
    EXPECT_EQ(label->GetText(), "From a slot");
    // The slot exists and accepts the call, but the label keeps the earlier text.
    CallSlot<void(const std::string&)>(*bar, "show-msg-window", std::string("ignored"));
    EXPECT_EQ(label->GetText(), "From a slot");
    CallSlot<void(int)>(*bar, "ShowDescription", 2);
    EXPECT_EQ(bar->GetSettings().showDescription, 2);
}

TEST_F(MessageBarTest, WithoutTheToolbarLabelTheBarShowsTheTextItself)
{
    // No label with the toolbar's name is in this layout, so the bar has none to pass the text to
    // and keeps it itself.
    ASSERT_TRUE(Build(Gui("<smartcomponent title=\"Bar\" x=\"0\" y=\"0\" w=\"200\" h=\"20\"/>",
                          "<sharedcomponents><messagemanager parent=\"Bar\"/></sharedcomponents>")))
        << Error();
    bar = dynamic_cast<MessageManager*>(Find("Message Manager"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetDescriptionLabel(), nullptr);
    EXPECT_EQ(bar->GetSmartParent(), Find("Bar"));
    bar->SetDescriptionText("Cutoff");
    EXPECT_EQ(bar->GetText(), "Cutoff");
    bar->HideDescription();
    EXPECT_EQ(bar->GetText(), "");
}

TEST_F(MessageBarTest, TheTextAlreadyInTheLabelDoesNotRestartItsScroll)
{
    ASSERT_NE(BuildBar(), nullptr) << Error();
    const std::string text = "A description much longer than its label can show";
    bar->SetDescriptionText(text);
    ASSERT_TRUE(label->NeedsScroll());
    ASSERT_TRUE(label->isTimerRunning()) << "a new text scrolls from its start";
    // Advances the scroll by hand, so the elapsed time is above zero and a restart would be
    // visible.
    for (int i = 0; i < 5; ++i)
        label->timerCallback();
    const float elapsed = label->GetElapsed();
    ASSERT_GT(elapsed, 0.0f);
    bar->SetDescriptionText(text);
    EXPECT_EQ(label->GetElapsed(), elapsed);
    // One more character already counts as a new text and sends the scroll back to its start.
    bar->SetDescriptionText(text + ".");
    EXPECT_EQ(label->GetElapsed(), 0.0f);
}

TEST_F(MessageBarTest, AHeldMessageOutlastsHoverAndItsEndClearsTheLinkedBarToo)
{
    ASSERT_NE(BuildBar(), nullptr) << Error();
    SmartComponent other("other");
    MessageManager linked("linked");
    other.addAndMakeVisible(linked);
    linked.SetDescriptionText("linked text");
    bar->SetDelegate(&linked);
    IntSignalRecorder showing(*bar, "is-showing-tooltip");
    // Attached after the linked bar got its text, so the recorder sees the hide alone.
    IntSignalRecorder linkedShowing(linked, "is-showing-tooltip");

    bar->ShowHeldMessage("\"Move\" Undone !", 2000);
    EXPECT_TRUE(bar->isTimerRunning(MessageManager::kHoldTimer));
    EXPECT_EQ(bar->getTimerInterval(MessageManager::kHoldTimer), 2000);
    // A hover that comes and goes during the hold must change neither the text nor the signal.
    // That is why a single 1 is recorded below.
    bar->SetDescriptionText("Cutoff");
    bar->HideDescription();
    EXPECT_EQ(label->GetText(), "\"Move\" Undone !");
    EXPECT_EQ(showing.Take(), std::vector<int>{1});

    // Stands in for the 2000 ms running out. The callback has to stop its own timer, clear the
    // label and pass the hide on to the linked bar.
    bar->timerCallback(MessageManager::kHoldTimer);
    EXPECT_FALSE(bar->isTimerRunning(MessageManager::kHoldTimer));
    EXPECT_EQ(label->GetText(), "");
    EXPECT_EQ(showing.Take(), std::vector<int>{0});
    EXPECT_EQ(linked.GetDescriptionText(), "");
    EXPECT_EQ(linkedShowing.Take(), std::vector<int>{0});
    // The linked bar is a local and dies before the fixture's bar, which would otherwise keep a
    // pointer to it.
    bar->SetDelegate(nullptr);
}

TEST_F(MessageBarTest, ThePopupOpensAfterItsDelayBesideTheWidgetAndLeavesOnHide)
{
    ASSERT_NE(BuildBar("popup-bg-color=\"FF112233\" popup-text-color=\"FF00FF00\""), nullptr) << Error();
    TooltipComponent& popup = bar->GetPopup();
    EXPECT_EQ(popup.getName(), "Message Manager_Popup");
    widget->GetTooltipSettings().offsetX = 3;

    // No popup has been asked for yet, so these records do not reach it.
    bar->SetDescriptionRecords({Line("no widget hovered")}, widget);
    EXPECT_TRUE(popup.GetCurrentText().empty()) << "nothing pending";

    // A popup needs these calls in order: it is marked as pending, prepared for a widget, and its
    // delay started. Records arriving during the delay are stored without opening it.
    bar->SetPopupPending(true);
    bar->PrepareDescriptionPopup(widget);
    bar->RestartPopupTimer(350);
    bar->SetDescriptionRecords({Line("1.20 kHz")}, widget);
    EXPECT_FALSE(bar->IsPopupShown()) << "still waiting for the delay";
    EXPECT_EQ(popup.GetCurrentText(), "1.20 kHz");

    // Ends the delay. The records that follow replace the stored ones, so the open popup shows the
    // newer text.
    popup.timerCallback();
    bar->SetDescriptionRecords({Line("1.30 kHz")}, widget);
    ASSERT_TRUE(bar->IsPopupShown());
    EXPECT_EQ(popup.getParentComponent(), &root);
    EXPECT_TRUE(popup.isAlwaysOnTop());
    // The widget spans x = 20 to 60, so the popup stands at 60 + 5 + 3 = 68, the last 3 being the
    // widget's own offset.
    EXPECT_EQ(popup.getX(), widget->getRight() + 5 + 3) << "beside the widget";
    EXPECT_EQ(popup.GetText(), "1.30 kHz");
    EXPECT_EQ(popup.GetBackground().GetInheritedColour(), juce::Colour(0xFF112233u));
    EXPECT_EQ(popup.GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xFF00FF00u));

    bar->HideDescription();
    EXPECT_FALSE(popup.isVisible());
    // Hiding also takes the popup out of root, so it must be added again for the next showing.
    EXPECT_EQ(popup.getParentComponent(), nullptr);
}

TEST_F(MessageBarTest, WithBothPopupsOffNoPopupEverOpens)
{
    ASSERT_NE(BuildBar("popup-active=\"false\" text-popup-active=\"false\""), nullptr) << Error();
    bar->SetPopupPending(true);
    bar->PrepareDescriptionPopup(widget);
    // The same pending steps as for a working popup, but with both kinds off the text is not even
    // stored.
    bar->SetDescriptionRecords({Line("1.20 kHz")}, widget);
    EXPECT_FALSE(bar->IsPopupShown());
    EXPECT_TRUE(bar->GetPopup().GetCurrentText().empty());
}

TEST_F(MessageBarTest, BuildErrorsNameTheMissingPiece)
{
    EXPECT_EQ(BuildBar("tooltip-root=\"Nope\""), nullptr);
    EXPECT_NE(Error().find("Mandatory component Nope not found."), std::string::npos) << Error();

    // A plain JUCE component cannot serve as parent. The builder is bypassed to put the bar into
    // one and reach this error.
    juce::Component plain;
    MessageManager orphan("Message Manager");
    plain.addAndMakeVisible(orphan);
    try
    {
        orphan.UpdateAfterChildrenLoading();
        ADD_FAILURE() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_EQ(e.Message(), "The parent component of toplevel Message Manager should be a smartcomponent");
    }
}

TEST_F(MessageBarTest, MultipleParamsMakeTheParameterBoundBar)
{
    // The same tag yields the parameter-bound class once it has multiple_params children, whose
    // order gives the parameter indices.
    ASSERT_NE(BuildBar({}, "<multiple_params param=\"3\"/><multiple_params param=\"4\"/>"), nullptr) << Error();
    auto* controlled = dynamic_cast<MessageManagerControlled*>(bar);
    ASSERT_NE(controlled, nullptr);
    ASSERT_EQ(controlled->GetParamCount(), 2u);
    EXPECT_EQ(controlled->GetParamIdFromIdx(0), 3);
    EXPECT_EQ(controlled->GetParamIdFromIdx(1), 4);
}

// -- The parameter-bound bar -------------------------------------------------------------------

constexpr int kRequest = 10;
// The bar writes the id of the described parameter to kRequest and receives its text through
// kAnswer. The two numbers must match the param attributes in MakeBar.
constexpr int kAnswer = 11;
constexpr int kCutoff = 5;

// Assembles the bar by hand over a generator that records edits, without the UI builder. The
// generator is declared before the knob and the bar, so it is destroyed after both of them.
class DescriptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        generator.params[kRequest] = FakeParam{};
        generator.params[kAnswer] = FakeParam{};
        // The answer is text, so this parameter is marked as data and carries dataText instead of
        // a number.
        generator.params[kAnswer].data = true;
        generator.params[kCutoff] = FakeParam{};
        generator.params[kCutoff].title = "Cutoff";
        generator.params[kCutoff].value = 0.25f;
        editor.setSize(300, 200);
        label.setSize(400, 20);
        editor.addAndMakeVisible(label);
    }
    void TearDown() override
    {
        // The test that builds several bars resets the pointer itself, so it may be null here.
        if (bar != nullptr)
            editor.removeChildComponent(bar.get());
    }
    // Repeats the loading steps in their order. The bar must be a child of the editor before
    // UpdateAfterChildrenLoading, which throws when the parent is no SmartComponent. The label is
    // found through the context's component map, and the final cast throws if the wrong class was
    // made.
    MessageManagerControlled& MakeBar(const std::string& attributes)
    {
        context.controllerGenerator = &generator;
        context.rootComponent = &editor;
        context.components[MessageManager::kDescriptionLabel] = &label;
        document = std::make_unique<XmlDocument>("<messagemanager " + attributes + "><multiple_params param=\"10\"/>" +
                                                     "<multiple_params param=\"11\"/></messagemanager>",
                                                 XmlParseMode::kDefault, "bar.xml");
        bar = MessageManager::Create(*document->Root(), context);
        editor.addAndMakeVisible(*bar);
        bar->UpdateAfterChildrenLoading();
        bar->InitAfterAllGUILoaded();
        return dynamic_cast<MessageManagerControlled&>(*bar);
    }
    // Plays the engine's part: the text is stored first and the bar notified afterwards, because
    // it reads the parameter during the update.
    void Answer(const std::string& text)
    {
        generator.params[kAnswer].dataText = text;
        dynamic_cast<MessageManagerControlled&>(*bar).UpdateViewFromModel(kAnswer);
    }

    RecordingGenerator generator;
    HelpWidget knob{&generator, "knob", kCutoff};
    SmartComponent editor{"editor"};
    AutoScrollLabel label{MessageManager::kDescriptionLabel};
    SShared context;
    std::unique_ptr<XmlDocument> document;
    std::unique_ptr<MessageManager> bar;
};

TEST_F(DescriptionTest, ADescribedWidgetIsRequestedEveryTickWithoutAGestureUntilForgotten)
{
    MessageManagerControlled& m = MakeBar({});
    m.SetDescribedParameter(&knob);
    EXPECT_EQ(m.GetDescribedId(), kCutoff);
    // This mark stands in until the first answer, while the numeric text is available at once from
    // the knob's value 0.25.
    EXPECT_EQ(m.GetValueText(), "waitingforengine");
    EXPECT_EQ(m.GetNumericText(), "0.250000");
    ASSERT_TRUE(m.isTimerRunning(MessageManagerControlled::kRequestTimer));
    EXPECT_EQ(m.getTimerInterval(MessageManagerControlled::kRequestTimer), 20);
    m.timerCallback(MessageManagerControlled::kRequestTimer);
    m.timerCallback(MessageManagerControlled::kRequestTimer);
    // Each tick writes id 5 to parameter 10 again, even though it has not changed. A gesture would
    // add begin and end entries to this list.
    EXPECT_EQ(generator.edits, (std::vector<std::string>{"10=5", "10=5"})) << "no begin or end";

    Answer("12 dB");
    // Hovering the same widget again must not bring back the waiting mark over an answer that is
    // already there.
    m.SetDescribedParameter(&knob);
    EXPECT_EQ(m.GetValueText(), "12 dB") << "the same widget restarts nothing";

    // Null means that nothing is described any more: the id goes to -1, both texts are emptied,
    // the requests stop and the label is cleared.
    m.SetDescribedParameter(nullptr);
    EXPECT_EQ(m.GetDescribedId(), -1);
    EXPECT_EQ(m.GetValueText(), "");
    EXPECT_EQ(m.GetNumericText(), "");
    EXPECT_FALSE(m.isTimerRunning(MessageManagerControlled::kRequestTimer));
    EXPECT_EQ(label.GetText(), "");
}

TEST_F(DescriptionTest, AnAnswerEndingWithTheAtSignIsCompletedByTheNextDescription)
{
    struct Case
    {
        std::string text;
        std::string shown;
    };
    // The closing @ is a join mark and is not shown itself. "12 dB@" followed by "Cutoff" becomes
    // "12 dB, Cutoff", and an empty description leaves two spaces in its place.
    for (const Case& c : {Case{"Cutoff", "12 dB, Cutoff"}, Case{"", "12 dB  "}})
    {
        MessageManagerControlled& m = MakeBar("show-description=\"0\"");
        m.SetDescribedParameter(&knob);
        Answer("12 dB@");
        m.SetDescriptionText(c.text);
        EXPECT_EQ(label.GetText(), c.shown) << c.text;
        EXPECT_EQ(m.GetValueText(), c.shown);
        // The old bar leaves the editor before it is destroyed, and the next pass starts with a
        // new one that holds no earlier answer.
        editor.removeChildComponent(bar.get());
        bar.reset();
    }
}

TEST_F(DescriptionTest, ModeTwoShowsTheAnswerWithTheTextAndNeverTheWaitingMark)
{
    MessageManagerControlled& m = MakeBar("show-description=\"2\"");
    m.SetDescribedParameter(&knob);
    m.SetDescriptionText("x");
    // Without an answer yet, mode 2 leaves the label empty instead of showing the waiting mark or
    // the bare text.
    EXPECT_EQ(label.GetText(), "");
    Answer("12 dB");
    m.ShowHeldMessage("held", 2000);
    m.SetDescriptionText("x");
    // The parts are the parameter's title, the answer and the description in brackets. In this
    // mode they replace even a held message.
    EXPECT_EQ(label.GetText(), "Cutoff: 12 dB [x]") << "shown while a message is held";
}

TEST_F(DescriptionTest, TheAnswerOpensThePopupAndTheLabelKeepsTheNameOnly)
{
    MessageManagerControlled& m = MakeBar({});
    m.SetPopupPending(true);
    m.PrepareDescriptionPopup(&knob);
    m.SetDescribedParameter(&knob);
    // No delay was started here, so the answer opens the popup straight away.
    Answer("12 dB");
    ASSERT_TRUE(m.IsPopupShown());
    ASSERT_EQ(m.GetPopupRecords().size(), 1u);
    const ParamInfo& line = m.GetPopupRecords().front();
    EXPECT_EQ(line.paramId, kCutoff);
    EXPECT_EQ(line.name, "Cutoff");
    EXPECT_EQ(line.text, "12 dB");
    EXPECT_EQ(line.value, "0.250000");
    // The popup already shows the value, so the label is left with the title.
    EXPECT_EQ(label.GetText(), "Cutoff");

    // Later records for the same widget must not push the parameter's own line from the front.
    m.SetDescriptionRecords({Line("other")}, &knob);
    EXPECT_EQ(m.GetPopupRecords().front().text, "12 dB") << "the parameter's line stays";
}

TEST_F(DescriptionTest, WithoutPopupsTheLabelShowsNameAndAnswerButNotOverAHeldNotice)
{
    MessageManagerControlled& m = MakeBar("popup-active=\"false\"");
    m.SetDescribedParameter(&knob);
    Answer("12 dB");
    // With no popup to carry the value, the label shows title and answer together.
    EXPECT_EQ(label.GetText(), "Cutoff: 12 dB");
    EXPECT_FALSE(m.IsPopupShown());

    m.ShowHeldMessage("\"Move\" Undone !", 2000);
    EXPECT_EQ(label.GetText(), "\"Move\" Undone !") << "a notice is no parameter description";
    // Unlike in mode 2, an answer arriving during the hold leaves the notice in place.
    Answer("13 dB");
    EXPECT_EQ(label.GetText(), "\"Move\" Undone !");
}

TEST_F(DescriptionTest, AWidgetDeletedWhileDescribedIsForgottenAtTheNextTick)
{
    MessageManagerControlled& m = MakeBar({});
    auto doomed = std::make_unique<HelpWidget>(&generator, "doomed", kCutoff);
    m.SetDescribedParameter(doomed.get());
    // The widget goes without telling the bar explicitly, while the request timer is still
    // running.
    doomed.reset();
    m.timerCallback(MessageManagerControlled::kRequestTimer);
    EXPECT_EQ(m.GetDescribedId(), -1);
    EXPECT_FALSE(m.isTimerRunning(MessageManagerControlled::kRequestTimer));
    // The tick has to notice the loss before it sends anything, so no request for the vanished
    // widget is recorded.
    EXPECT_TRUE(generator.edits.empty());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
