// Running a tutorial built from GUI files: start and close with their
// signals and animators, moving through the steps, the host tutorial's slots
// and the panels the engine needs.

#include "jucecorvanelib/src/Tutorials/tests/TutorialTestSupport.h"

#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"
#include "jucecorvanelib/src/actions/MultipleStepComponentAnimator.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/Button.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Runs tutorials read from XML files inside a small GUI built from strings, and checks what the
// tutorial action shows and signals. The constants are fragments of panel XML that are joined into
// a layout; the fixture's Build places that layout beside an action, an animator and a recorder
// connected to the action's signals. Tutorial files are normally written before Build, because the
// action reads the folder while it is built; the test then drives the action and compares recorded
// calls, step position and component state. A second fixture adds a message popup for launches
// that ask first.
const std::string kMain = "<label title=\"Tutorial_Main\" x=\"0\" y=\"0\" w=\"100\" h=\"100\"/>";
const std::string kTitle = "<label title=\"Tutorial_Title\" x=\"0\" y=\"0\" w=\"100\" h=\"20\"/>";
// The viewport names its own child label as the attached component, so the two titles "TextBox"
// have to stay the same.
const std::string kViewport = "<zoomablecomponent title=\"Tuto Text Viewport\" x=\"0\" y=\"20\" w=\"100\" h=\"80\" "
                              "attached_comp=\"TextBox\"><label title=\"TextBox\" x=\"0\" y=\"0\" w=\"100\" "
                              "h=\"80\"/></zoomablecomponent>";
const std::string kDisplay = "<tuto_text_display title=\"Tutorial_TextDisplay\" x=\"0\" y=\"0\" w=\"100\" h=\"50\"/>";
const std::string kFocus = "<tuto_focus_component title=\"Tutorial_Focus\" x=\"0\" y=\"0\" w=\"300\" h=\"200\"/>";
// The button text "Next" matters: the overlay test expects it to be replaced on the last step and
// to come back afterwards.
const std::string kList = "<tuto-list title=\"Tuto_List\" x=\"0\" y=\"0\" w=\"100\" h=\"10\"/>"
                          "<smartcomponent title=\"tuto_TextBox\" x=\"0\" y=\"0\" w=\"200\" h=\"40\">"
                          "<label title=\"tuto_TextBox_Steps\" x=\"0\" y=\"0\" w=\"40\" h=\"20\"/>"
                          "<button title=\"tuto_TextBox_Next\" text=\"Next\" x=\"50\" y=\"0\" w=\"40\" h=\"20\"/>"
                          "<button title=\"tuto_TextBox_Prev\" x=\"100\" y=\"0\" w=\"40\" h=\"20\"/>"
                          "<button title=\"tuto_TextBox_Close\" x=\"150\" y=\"0\" w=\"40\" h=\"20\"/>"
                          "</smartcomponent>";
// Joined from the strings above, so it has to stay below them: strings at namespace scope in one
// source file are initialised in the order they are defined.
const std::string kPanels = kMain + kTitle + kViewport + kDisplay + kFocus + kList;

/** A screen that calls R's Int slot with its number and shows "Step <n>",
    so the step run and shown are known. */
std::string NumberedScreen(int number, const std::string& value = {})
{
    // NumberedScreen(2) sends 2 and shows "Step 2". NumberedScreen(2, "x") still shows "Step 2"
    // but sends "x", which the Int slot cannot take, so the step fails on its signal.
    return Screen({}, "<signal dest=\"R\" slot=\"Int\" value=\"" +
                          (value.empty() ? std::to_string(number) : value) + "\"/><body style=\"body\" text=\"Step " +
                          std::to_string(number) + "\"/>");
}

// Fixture that builds the action under test with a recorder, and offers short ways to read what
// was signalled and shown. Build has to succeed before R, Animator or ShownText are used, since
// they look up things that it creates.
class TutorialEngine : public TutorialTest
{
protected:
    void SetUp() override
    {
        TutorialTest::SetUp();
        // The name "Host" leads to parameter id 1, the same id under which the generator holds the
        // parameter on the next line and which SetHost updates. All three have to agree.
        names = {{"Host", 1}};
        generator.params[1] = DiscreteParam("Host", {"Ableton Live 11 Suite", "Bitwig Studio"});
    }

    /** The action beside a recorder R that hears its four signals, an
        animator M and the tutorial's panels. */
    TutorialAction* Build(const std::string& panels = kPanels, std::uint32_t flags = 0)
    {
        // The log slots carry a label after the underscore that turns up in the recorded calls.
        // TutoLaunched passes a value and so gives "launched 1" or "launched 0", while the void
        // signals give the bare label, such as "closedVoid".
        const bool built = BuildActions(
            "<recorder title=\"R\"/><tuto_action title=\"Tutorial\" param=\"Host\"/>"
            "<ms-component-animator title=\"M\"><smartcomponent title=\"Anim\"/></ms-component-animator>"
            "<connect src=\"Tutorial\" signal=\"TutoLaunched\" dest=\"R\" slot=\"Log_launched\"/>"
            "<connect src=\"Tutorial\" signal=\"TutoLaunchedVoid\" dest=\"R\" slot=\"LogVoid_launchedVoid\"/>"
            "<connect src=\"Tutorial\" signal=\"TutoClosedVoid\" dest=\"R\" slot=\"LogVoid_closedVoid\"/>"
            "<connect src=\"Tutorial\" signal=\"TutoHelpLaunched\" dest=\"R\" slot=\"LogVoid_help\"/>",
            {}, panels + "<label title=\"Anim\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>", flags);
        // A failed build gives null and keeps its message in lastError, so tests assert on the
        // pointer and print that text. The strict-binding test relies on the same path to read the
        // expected error.
        if (!built)
        {
            lastError = BuildMessage();
            return nullptr;
        }
        return &Action<TutorialAction>("Tutorial");
    }
    Recorder& R() { return Action<Recorder>("R"); }
    std::string ShownText()
    {
        // Looks for the first body item of the step on display. NumberedScreen writes just one
        // body, so this is its "Step n" text; the result is empty when no such item is there.
        SmartComponent* item = Component("Tutorial_TextDisplay").FindChildRecursive("TutoTextDisplay_body_0", false);
        return item != nullptr ? item->GetText() : "";
    }
    MultipleStepComponentAnimator& Animator() { return Action<MultipleStepComponentAnimator>("M"); }
    /** Only the signal calls, in order. */
    std::vector<std::string> Signals()
    {
        std::vector<std::string> signals;
        // Entries with a parenthesis are calls of other kinds and are left out, so a step's own
        // slot calls don't disturb a comparison of launch and close signals.
        for (const std::string& call : R().calls)
            if (call.find('(') == std::string::npos)
                signals.push_back(call);
        return signals;
    }
    void SetHost(TutorialAction& action, int index)
    {
        // The model value is changed first, because the update that follows makes the action take
        // its host from the parameter. Index 0 selects the first choice given in SetUp and 1 the
        // second.
        generator.params[1].value = static_cast<float>(index);
        action.UpdateViewFromModel(1);
    }

    std::string lastError;
};

TEST_F(TutorialEngine, StartEmitsSignalsGoesImmediateAndShowsTheFirstStep)
{
    // The "03_" prefix is there for the title check below: the panel shows "Filters", without the
    // number.
    WriteTutorial("03_Filters.xml", NumberedScreen(1) + NumberedScreen(2) + NumberedScreen(3));
    TutorialAction* action = Build();
    ASSERT_NE(action, nullptr) << lastError;

    ASSERT_TRUE(action->LoadTuto(0));
    // Start and close share one signal with a value, 1 for start and 0 for close, and each is
    // followed by its own void signal. The comparison fixes the order as well as the content.
    EXPECT_EQ(Signals(), (std::vector<std::string>{"launched 1", "launchedVoid"}));
    // The animator is immediate only while the tutorial runs; the check after CloseTuto makes sure
    // that the setting is taken back.
    EXPECT_TRUE(Animator().IsImmediate());
    EXPECT_EQ(action->GetCurrentTutoIndex(), 0);
    EXPECT_EQ(action->GetStepIndex(), 0u);
    EXPECT_EQ(action->GetStepCount(), 3u);
    // Loading runs the first step at once: its signal has already reached the recorder with 1,
    // without any GoToStep.
    EXPECT_EQ(R().ints, (std::vector<int>{1}));
    EXPECT_TRUE(Component("Tutorial_Main").isVisible());
    EXPECT_EQ(Component("Tutorial_Title").GetText(), "Filters");

    // Drops the start signals, so that the next comparison sees only what closing sends.
    R().calls.clear();
    ASSERT_TRUE(action->CloseTuto());
    EXPECT_EQ(Signals(), (std::vector<std::string>{"launched 0", "closedVoid"}));
    EXPECT_FALSE(Animator().IsImmediate());
    EXPECT_EQ(action->GetCurrentTutoIndex(), -1);
    EXPECT_FALSE(Component("Tutorial_Main").isVisible());
    // With one file the sole valid index is 0. Both 1, just past the end, and -1, the value that
    // stands for no running tutorial, are refused.
    EXPECT_FALSE(action->LoadTuto(1)) << "no such tutorial";
    EXPECT_FALSE(action->LoadTuto(-1));
}

TEST_F(TutorialEngine, NextAndPreviousMoveThroughStepsAndCloseAtEitherEnd)
{
    WriteTutorial("t.xml", NumberedScreen(1) + NumberedScreen(2) + NumberedScreen(3));
    TutorialAction* action = Build();
    ASSERT_NE(action, nullptr) << lastError;

    ASSERT_TRUE(action->LoadTuto(0));
    EXPECT_FALSE(action->IsOnLastStep());
    // The argument is a direction and not a step number: 1 goes forward, while 0 and -1 are both
    // used in these tests to go back one step.
    ASSERT_TRUE(action->GoToStep(1));
    ASSERT_TRUE(action->GoToStep(1));
    EXPECT_EQ(action->GetStepIndex(), 2u);
    EXPECT_TRUE(action->IsOnLastStep());
    ASSERT_TRUE(action->GoToStep(-1));
    // Each arrival runs the step's signals again, also when going back. The path 0, 1, 2, 1
    // through the indexes therefore records 1, 2, 3, 2.
    EXPECT_EQ(R().ints, (std::vector<int>{1, 2, 3, 2}));
    // Returns to index 2, the last of three, so that the next forward move runs off the end.
    ASSERT_TRUE(action->GoToStep(1));

    R().calls.clear();
    // Leaving at either end counts as success: the call returns true although no step is shown and
    // the index falls to -1.
    EXPECT_TRUE(action->GoToStep(1)) << "Next on the last step closes";
    EXPECT_EQ(action->GetCurrentTutoIndex(), -1);
    EXPECT_EQ(Signals(), (std::vector<std::string>{"launched 0", "closedVoid"}));

    ASSERT_TRUE(action->LoadTuto(0));
    R().calls.clear();
    EXPECT_TRUE(action->GoToStep(0)) << "Previous on the first step closes";
    EXPECT_EQ(action->GetCurrentTutoIndex(), -1);
    EXPECT_EQ(Signals(), (std::vector<std::string>{"launched 0", "closedVoid"}));
}

TEST_F(TutorialEngine, StepsDriveTheOverlayCounterAndButtons)
{
    // Only the first screen has focus components and a zone. The second has neither, which lets
    // the test see whether the overlay is emptied on a step change.
    WriteTutorial("t.xml", Screen("components=\"Anim;Nope\"", "<zone id=\"1\" x=\"10\" y=\"10\" w=\"50\" h=\"50\"/>") +
                               NumberedScreen(2) + NumberedScreen(3));
    TutorialAction* action = Build();
    ASSERT_NE(action, nullptr) << lastError;
    auto& focus = dynamic_cast<TutoFocusComponent&>(Component("Tutorial_Focus"));
    EXPECT_FALSE(focus.isVisible());

    ASSERT_TRUE(action->LoadTuto(0));
    EXPECT_TRUE(focus.isVisible());
    EXPECT_EQ(Component("tuto_TextBox_Steps").GetText(), "1/3");
    // The list "Anim;Nope" is split at the semicolon. "Nope" matches no component, and the step
    // still succeeds with "Anim" alone in the set.
    EXPECT_EQ(focus.GetFocusComponents(), (std::set<SmartComponent*>{&Component("Anim")})) << "unknown names skipped";
    ASSERT_EQ(focus.GetZones().size(), 1u);
    EXPECT_EQ(focus.GetZones()[0].id, "1");
    EXPECT_FALSE(Component("tuto_TextBox_Prev").isVisible());
    EXPECT_TRUE(Component("tuto_TextBox_Next").isVisible());
    EXPECT_EQ(Component("tuto_TextBox_Next").GetText(), "Next");

    ASSERT_TRUE(action->GoToStep(1));
    EXPECT_EQ(Component("tuto_TextBox_Steps").GetText(), "2/3");
    // Each step replaces the overlay's content. Without that, the component and zone of step 1
    // would still be marked on step 2.
    EXPECT_TRUE(focus.GetFocusComponents().empty());
    EXPECT_TRUE(focus.GetZones().empty());
    EXPECT_TRUE(Component("tuto_TextBox_Prev").isVisible());

    ASSERT_TRUE(action->GoToStep(1));
    EXPECT_EQ(Component("tuto_TextBox_Steps").GetText(), "3/3");
    // On the last step the same button closes the tutorial, so its text changes but it stays
    // visible.
    EXPECT_EQ(Component("tuto_TextBox_Next").GetText(), "Close");
    EXPECT_TRUE(Component("tuto_TextBox_Next").isVisible());
    // Goes back from the last step, to show that the button regains the text it had in the layout.
    ASSERT_TRUE(action->GoToStep(0));
    EXPECT_EQ(Component("tuto_TextBox_Next").GetText(), "Next") << "the saved text comes back";

    ASSERT_TRUE(action->CloseTuto());
    EXPECT_FALSE(focus.isVisible());
    EXPECT_FALSE(Component("Tutorial_Main").isVisible());
}

TEST_F(TutorialEngine, TheProductsFirstPatchTutorialRunsThroughItsSteps)
{
    // Reads the tutorial that ships with the sources, so a change to that file can break this
    // test: its name, its step count, its first page and the component focused in its second step
    // are all checked below.
    const juce::File source(juce::String(TRELLION_SOURCE_DIR) + "/resources/gui_xml/tutorials/Your first patch.xml");
    ASSERT_TRUE(source.existsAsFile());
    Write("gui_xml/tutorials/Your first patch.xml", source.loadFileAsString().toStdString());
    names["EditorPage"] = 2;
    // The parameter starts at 0.5 and the later check wants 0.0, so it can pass only if the
    // tutorial itself changed the page.
    generator.params[2] = DiscreteParam("EditorPage", {"Patch", "Modulation", "Effects", "Presets", "MIDI"}, 0.5f);
    // The extra labels carry titles of real panels. The focus check on the second step needs "Osc
    // 1 Panel" to exist, because unknown names are skipped.
    TutorialAction* action =
        Build(kPanels + "<label title=\"Osc 1 Panel\" x=\"0\" y=\"0\" w=\"50\" h=\"50\"/>"
                        "<label title=\"Filter 1 Panel\" x=\"60\" y=\"0\" w=\"50\" h=\"50\"/>");
    ASSERT_NE(action, nullptr) << lastError;
    ASSERT_EQ(action->GetTutoNames(), (std::vector<std::string>{"Your first patch"}));

    action->LaunchTutoByName("Your first patch");
    ASSERT_EQ(action->GetCurrentTutoIndex(), 0);
    EXPECT_EQ(action->GetStepCount(), 6u);
    EXPECT_FLOAT_EQ(generator.params[2].value, 0.0f) << "the Patch page is shown first";
    auto& focus = dynamic_cast<TutoFocusComponent&>(Component("Tutorial_Focus"));
    EXPECT_TRUE(focus.isVisible());
    ASSERT_TRUE(action->GoToStep(1));
    EXPECT_EQ(focus.GetFocusComponents(), (std::set<SmartComponent*>{&Component("Osc 1 Panel")}));
    // Index 1 has been reached, so four more moves lead to index 5, the last of six steps. The
    // move after the loop then closes the tutorial.
    for (int step = 2; step < 6; ++step)
        ASSERT_TRUE(action->GoToStep(1)) << step;
    EXPECT_EQ(Component("tuto_TextBox_Next").GetText(), "Close");
    ASSERT_TRUE(action->GoToStep(1));
    EXPECT_EQ(action->GetCurrentTutoIndex(), -1);
}

TEST_F(TutorialEngine, FailingStepMovesTheIndexButStopsTheStep)
{
    // The middle step's value "x" is not a whole number, so its signal cannot be delivered, while
    // the steps on both sides work.
    WriteTutorial("t.xml", NumberedScreen(1) + NumberedScreen(2, "x") + NumberedScreen(3));
    TutorialAction* action = Build();
    ASSERT_NE(action, nullptr) << lastError;

    ASSERT_TRUE(action->LoadTuto(0));
    EXPECT_EQ(ShownText(), "Step 1");
    // Signals go out before the screen is shown. When one fails the step ends there, so the text
    // of step 1 stays although the index is already 1.
    EXPECT_FALSE(action->GoToStep(1));
    EXPECT_EQ(ShownText(), "Step 1") << "the failing step shows nothing";
    EXPECT_EQ(action->GetStepIndex(), 1u);
    EXPECT_EQ(action->GetCurrentTutoIndex(), 0) << "the tutorial goes on";
    EXPECT_TRUE(log.Contains("Tutorials - [SendPreSignal] Slot destination doesn't exist pre-signal value is not a "
                             "whole number"));
    // The next move counts from the failed step and reaches index 2. The recorder holds 1 and 3,
    // with nothing from the step between them.
    ASSERT_TRUE(action->GoToStep(1));
    EXPECT_EQ(R().ints, (std::vector<int>{1, 3}));
    EXPECT_EQ(ShownText(), "Step 3");
}

TEST_F(TutorialEngine, TutorialWithoutStepsClosesAtOnce)
{
    // A file whose only screen is skipped keeps the tutorial with no step.
    WriteTutorial("t.xml", "<screen cond=\"next\" skip=\"1\"/>");
    TutorialAction* action = Build();
    ASSERT_NE(action, nullptr) << lastError;
    ASSERT_EQ(action->GetTutorials().size(), 1u);
    // Makes sure that the tutorial is listed with no steps, since a rejected file would make the
    // load below fail for another reason.
    ASSERT_TRUE(action->GetTutorials()[0].steps.empty());
    // Starting succeeds even with nothing to show. The tutorial is opened and closed within this
    // one call, so listeners still get a matching pair of start and close signals.
    EXPECT_TRUE(action->LoadTuto(0));
    EXPECT_EQ(Signals(), (std::vector<std::string>{"launched 1", "launchedVoid", "launched 0", "closedVoid"}));
    EXPECT_EQ(action->GetCurrentTutoIndex(), -1);
}

TEST_F(TutorialEngine, HostTutorialSignalsAndSlots)
{
    // The first file bears the host's name as GetHostName reports it, which is how it becomes the
    // help tutorial. Names are sorted, so it has index 0 and "Other" index 1.
    WriteTutorial("Ableton Live.xml", NumberedScreen(1) + NumberedScreen(2));
    WriteTutorial("Other.xml", NumberedScreen(9));
    TutorialAction* action = Build();
    ASSERT_NE(action, nullptr) << lastError;
    ASSERT_EQ(action->GetTutoNames(), (std::vector<std::string>{"Ableton Live", "Other"}));

    CallSlot<void()>(*action, "CloseTuto");
    EXPECT_TRUE(Signals().empty()) << "CloseTuto before any start does nothing";

    SetHost(*action, 0);
    // The parameter's choice is longer than the reported name: the version and edition words are
    // gone, which lets the name match the tutorial file.
    EXPECT_EQ(action->GetHostName(), "Ableton Live");
    CallSlot<void()>(*action, "LoadTutoHelp");
    // The help slot closes before it starts, even though nothing was running, so the close pair
    // comes first. The help signal comes last, after both start signals.
    EXPECT_EQ(Signals(), (std::vector<std::string>{"launched 0", "closedVoid", "launched 1", "launchedVoid", "help"}));
    EXPECT_EQ(action->GetCurrentTutoIndex(), 0);

    // Moves off the first step, so that a restart by the second LoadTutoHelp would show up as
    // index 0 and not only as extra signals.
    ASSERT_TRUE(action->GoToStep(1));
    R().calls.clear();
    CallSlot<void()>(*action, "LoadTutoHelp");
    EXPECT_TRUE(Signals().empty()) << "already running";
    EXPECT_EQ(action->GetStepIndex(), 1u);

    // With the other tutorial running, CloseTutoHelp has to leave it alone; after tutorial 0 is
    // loaded again the same slot does close it.
    ASSERT_TRUE(action->LoadTuto(1));
    R().calls.clear();
    CallSlot<void()>(*action, "CloseTutoHelp");
    EXPECT_TRUE(Signals().empty()) << "another tutorial runs";
    EXPECT_EQ(action->GetCurrentTutoIndex(), 1);

    ASSERT_TRUE(action->LoadTuto(0));
    CallSlot<void()>(*action, "CloseTutoHelp");
    EXPECT_EQ(action->GetCurrentTutoIndex(), -1);

    R().calls.clear();
    // Nothing runs at this point, yet the slot sends its signals again. It is silent only before
    // the first start, as checked at the top of this test.
    CallSlot<void()>(*action, "CloseTuto");
    EXPECT_EQ(Signals(), (std::vector<std::string>{"launched 0", "closedVoid"})) << "closes again once started";

    SetHost(*action, 1);
    EXPECT_EQ(action->GetHostName(), "Bitwig Studio");
    R().calls.clear();
    // Loads directly and not through a launch, so no close pair comes first. The host is now the
    // second choice, which has no tutorial of its own, and the help signal stays out.
    ASSERT_TRUE(action->LoadTuto(0));
    EXPECT_EQ(Signals(), (std::vector<std::string>{"launched 1", "launchedVoid"})) << "not the host's tutorial";
}

TEST_F(TutorialEngine, StepThatClosesItsOwnTutorialFinishesItsActions)
{
    // The first signal closes the tutorial from within its own step, and the second shows whether
    // the rest of that step still runs afterwards.
    WriteTutorial("t.xml", Screen({}, "<signal dest=\"Tutorial\" slot=\"CloseTuto\" value=\"\"/>"
                                      "<signal dest=\"R\" slot=\"Int\" value=\"5\"/>") +
                               NumberedScreen(2));
    TutorialAction* action = Build();
    ASSERT_NE(action, nullptr) << lastError;
    EXPECT_TRUE(action->LoadTuto(0));
    EXPECT_EQ(action->GetCurrentTutoIndex(), -1);
    EXPECT_EQ(R().ints, (std::vector<int>{5})) << "the step's later signals still go out";
    // The count belongs to the running tutorial and is 0 once it has closed, although the file has
    // two steps.
    EXPECT_EQ(action->GetStepCount(), 0u);
}

// One layout that lacks a needed panel, with the text that has to occur in the build's error
// message.
struct MissingPanelCase
{
    std::string panels;
    std::string message;
};

TEST_F(TutorialEngine, MissingPanelsFailTheStrictBuildAndStopNavigationOtherwise)
{
    WriteTutorial("t.xml", NumberedScreen(1));
    const std::string k = kFocus + kList;
    // Each row but the last leaves out one panel. The last has a component with the viewport's
    // title but of the wrong type, a plain label, and has to fail with the same message as a
    // missing one.
    const std::vector<MissingPanelCase> cases = {
        {kMain + kTitle + kViewport + kDisplay + kList, "TutoFocusComponent Tutorial_Focus not found ."},
        {kTitle + kViewport + kDisplay + k, "Tuto_ Tutorial not found ."},
        {kMain + kTitle + kViewport + kDisplay + kFocus, "Tuto_List not found ."},
        {kMain + kTitle + kViewport + k, "TutoTextDisplay Tutorial_TextDisplay not found."},
        {kMain + kViewport + kDisplay + k, "TutoTitle Tutorial_Title not found."},
        {kMain + kTitle + kDisplay + k, "Tuto Text Viewport from tuto-gui-generated not found."},
        {kMain + kTitle + kDisplay + k + "<label title=\"Tuto Text Viewport\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>",
         "Tuto Text Viewport from tuto-gui-generated not found."},
    };
    for (const MissingPanelCase& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Build(c.panels, UIBuilder::kStrictBinding), nullptr);
        EXPECT_NE(lastError.find(c.message), std::string::npos) << lastError;
    }

    // Without the strict flag the same kind of gap does not stop the build. It shows only on
    // loading, which fails before the step's signal is sent, so the recorder stays empty.
    TutorialAction* tolerant = Build(kMain + kTitle);
    ASSERT_NE(tolerant, nullptr) << lastError;
    EXPECT_FALSE(tolerant->LoadTuto(0)) << "navigation needs the panels";
    EXPECT_TRUE(R().ints.empty());
}

TEST_F(TutorialEngine, GuiLoadReadsTheFolderAgain)
{
    TutorialAction* action = Build();
    ASSERT_NE(action, nullptr) << lastError;
    EXPECT_TRUE(action->GetTutorials().empty());
    // Written after the build on purpose: the action's list is empty until the GUI-loaded call
    // makes it read the folder again.
    WriteTutorial("late.xml", NumberedScreen(1));
    action->onAllGUILoaded();
    EXPECT_EQ(action->GetTutoNames(), (std::vector<std::string>{"late"}));
}

// A popup with the title, message and button children that the tests read, and beside it, outside
// the popup, the preset library button whose toggle state a launch can switch off.
const std::string kPopup =
    "<message-popup title=\"MessagePopup\" x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
    "<smartcomponent title=\"MessagePopup Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
    "<smartcomponent title=\"MessagePopup Message\" x=\"0\" y=\"40\" w=\"300\" h=\"100\"/>"
    "<button title=\"MessagePopup Buttons 1\" x=\"0\" y=\"160\" w=\"90\" h=\"30\"/>"
    "<button title=\"MessagePopup Buttons 2\" x=\"100\" y=\"160\" w=\"90\" h=\"30\"/>"
    "<button title=\"MessagePopup Buttons 3\" x=\"200\" y=\"160\" w=\"90\" h=\"30\"/>"
    "</message-popup>"
    "<button title=\"Toolbar_Preset_Lib\" x=\"0\" y=\"0\" w=\"30\" h=\"30\"/>";

// Adds the popup layout and a way to mark the current preset as changed. Its tests use the
// LaunchTuto calls, which may ask the user first, where the engine tests mostly load directly.
class TutorialLaunch : public TutorialEngine
{
protected:
    TutorialAction* BuildWithPopup()
    {
        WriteTutorial("t.xml", NumberedScreen(1));
        return Build(kPanels + kPopup);
    }
    // The cast to a reference throws std::bad_cast if the component has another type, so a wrong
    // layout ends the test instead of giving a null pointer.
    MessagePopup& Popup() { return dynamic_cast<MessagePopup&>(Component("MessagePopup")); }
    Button& Library() { return dynamic_cast<Button&>(Component("Toolbar_Preset_Lib")); }
    std::string PopupMessage() { return Popup().GetMessageComponent()->GetText(); }
    // Gives the preset store a named current preset and then marks it as modified, the state in
    // which a launch has to warn.
    void MakeUnsaved()
    {
        PresetDataId identity;
        identity.name = "Sketch";
        identity.instrumentType = 1;
        tutorialPresets.SetCurrentPreset(PresetData(identity));
        tutorialPresets.SetModified(true);
    }
};

TEST_F(TutorialLaunch, WithoutUnsavedChangesStartsAtOnce)
{
    TutorialAction* action = BuildWithPopup();
    ASSERT_NE(action, nullptr) << lastError;
    action->LaunchTutoByName("t");
    EXPECT_EQ(action->GetCurrentTutoIndex(), 0);
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_EQ(Signals(), (std::vector<std::string>{"launched 0", "closedVoid", "launched 1", "launchedVoid"}))
        << "a launch always closes first";
}

TEST_F(TutorialLaunch, UnsavedChangesAskFirst)
{
    TutorialAction* action = BuildWithPopup();
    ASSERT_NE(action, nullptr) << lastError;
    MakeUnsaved();
    // Switched on beforehand, so that the test can tell the two answers apart: Cancel leaves the
    // button on, Ok turns it off.
    Library().SetToggleState(true);

    action->LaunchTuto(0);
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitleText(), "Warning");
    EXPECT_EQ(PopupMessage(), "Launching tutorial will override your current preset. Make sure you have saved "
                              "your modifications before continuing.");
    EXPECT_EQ(action->GetCurrentTutoIndex(), -1) << "nothing starts before the answer";
    // Button slots count from 0: Ok is slot 0 and Cancel slot 1. The callback is called directly,
    // in place of a click.
    EXPECT_EQ(Popup().GetButtonSlot(1).button->GetText(), "Cancel");
    ASSERT_TRUE(Popup().GetButtonSlot(1).callback());
    EXPECT_EQ(action->GetCurrentTutoIndex(), -1);
    EXPECT_TRUE(Library().GetToggleState());
    // Cancelling leaves no trace in the recorder, not even the close pair, so the close that
    // precedes a launch also waits for the answer.
    EXPECT_TRUE(R().calls.empty());

    action->LaunchTuto(0);
    EXPECT_EQ(Popup().GetButtonSlot(0).button->GetText(), "Ok");
    ASSERT_TRUE(Popup().GetButtonSlot(0).callback());
    EXPECT_EQ(action->GetCurrentTutoIndex(), 0);
    EXPECT_FALSE(Library().GetToggleState());
    EXPECT_EQ(R().ints, (std::vector<int>{1}));
}

TEST_F(TutorialLaunch, UnknownNameShowsTheErrorPopup)
{
    TutorialAction* action = BuildWithPopup();
    ASSERT_NE(action, nullptr) << lastError;
    // Acknowledging the error also switches the library button off, though no tutorial starts;
    // hence it has to be on first.
    Library().SetToggleState(true);
    action->LaunchTutoByName("Nope");
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitleText(), "Error");
    EXPECT_EQ(PopupMessage(), "Error while loading Tutorial: Nope");
    EXPECT_EQ(Popup().GetButtonSlot(0).button->GetText(), "Ok");
    ASSERT_TRUE(Popup().GetButtonSlot(0).callback());
    EXPECT_FALSE(Library().GetToggleState());
    EXPECT_EQ(action->GetCurrentTutoIndex(), -1);
    EXPECT_TRUE(log.Contains("Tutorials - [GetTutoIdFromName] Couldn't load Tutorial Nope"));
}

TEST_F(TutorialLaunch, PopupIsRequiredWhenItWouldBeShown)
{
    WriteTutorial("t.xml", NumberedScreen(1));
    // Built without the popup layout. The build itself succeeds, since the popup is looked up only
    // when it has to be shown.
    TutorialAction* action = Build();
    ASSERT_NE(action, nullptr) << lastError;
    try
    {
        action->LaunchTutoByName("Nope");
        // Reached only if no exception came. FAIL records the failure and leaves the test, so the
        // second half is not run.
        FAIL() << "no popup";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Mandatory component MessagePopup not found");
    }
    // The warning about unsaved changes needs the popup too, so a valid index throws as well.
    MakeUnsaved();
    EXPECT_THROW(action->LaunchTuto(0), std::runtime_error);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
