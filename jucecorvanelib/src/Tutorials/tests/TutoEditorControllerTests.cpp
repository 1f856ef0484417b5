// The tutorial editor's controller over a tutorial folder in a temporary
// resources tree and presets in a temporary home: loading into steps, step
// operations, selection by clicks, zone anchoring, the tutorial files and
// the spelling of texts.

#include "jucecorvanelib/src/Tutorials/Editor/GetTimeStamp.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"
#include "jucecorvanelib/src/Tutorials/tests/TutoZoneEditorSupport.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"

#include "basictools/xml/XmlFiles.h"

#include <clocale>
#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

namespace fs = std::filesystem;
using TutoEditor::SelectionMode;
using TutoEditor::TutoEditorController;

/** Writes "new" as the current preset, or names a file that is not there. */
class PresetWriter : public TutorialPresetManager
{
public:
    // Returns true in both cases, so with fail set the caller can notice the failure only by the
    // missing file.
    bool WriteCurrentPresetToTempFile(std::string& path) override
    {
        path = folder + "/tmp/current.preset";
        if (!fail)
        {
            fs::create_directories(folder + "/tmp");
            // The unnamed stream is closed at the end of the statement, so the file is complete
            // when the method returns.
            std::ofstream(path) << "new";
        }
        return true;
    }
    std::string folder;
    bool fail = false;
};

// Counts the notifications, to show that a change reached the observers.
class CountingObserver : public TutoEditor::TutoCompObserver
{
public:
    void OnTutoChanged() override { ++count; }
    int count = 0;
};

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk, so contents compare byte for byte.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/** Whether the component paints its highlight. */
bool IsHighlighted(SmartComponent& component)
{
    // The image starts fully transparent and has at least one pixel, also for a component without
    // a size. DrawBorder paints into it alone, and any alpha at the centre, pixel 10, 10 of a 20 x
    // 20 component, counts as a highlight.
    juce::Image image(juce::Image::ARGB, std::max(1, component.getWidth()), std::max(1, component.getHeight()), true);
    juce::Graphics g(image);
    component.DrawBorder(g);
    return image.getPixelAt(component.getWidth() / 2, component.getHeight() / 2).getAlpha() > 0;
}

// Takes the month as std::tm does, counted from 0: 11 is December. tm_year counts from 1900.
std::tm LocalTime(int day, int month, int hour, int minute, int second)
{
    std::tm time{};
    time.tm_mday = day;
    time.tm_mon = month;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_year = 126;
    return time;
}

// A label, two buttons and the zone overlay. The kinds matter: the label can be a focus component
// but cannot fill a slot.
const std::string kComponents =
    "<label title=\"Knob\" x=\"10\" y=\"10\" w=\"20\" h=\"20\"/>"
    "<button title=\"B1\" x=\"40\" y=\"10\" w=\"20\" h=\"20\"/>"
    "<button title=\"B2\" x=\"70\" y=\"10\" w=\"20\" h=\"20\"/>"
    "<tuto_zones_selection title=\"Zones\" x=\"0\" y=\"0\" w=\"300\" h=\"200\"/>";

// Builds a GUI with its tutorials and puts a controller over it. A test writes the tutorial files
// that the engine should list before it calls Open, and loads a tutorial afterwards.
class TutoEditorControllerTest : public TutoZoneEditorTest
{
protected:
    void SetUp() override
    {
        TutoZoneEditorTest::SetUp();
        // Keeps the written preset inside the test's temporary folder.
        writer.folder = mFolder / "written";
    }
    void TearDown() override
    {
        // A test may have made the controller the listener. It is taken off before the controller
        // is destroyed, or the recording would keep a pointer to it.
        if (recording != nullptr)
            recording->SetTutorialEditorListener(nullptr);
        // The controller holds pointers into the GUI, so it goes before the base class tears down.
        controller.reset();
        TutoZoneEditorTest::TearDown();
    }
    // Can be called again within a test to start over with a new controller, as the spelling test
    // does once its dictionaries exist. Returns a reference that ends with the next Open.
    TutoEditorController& Open(const std::string& components = kComponents)
    {
        // The old controller goes first, since it points at the action, overlay and recording of
        // the earlier build.
        controller.reset();
        action = BuildTutorialAction("", components);
        // Thrown because the fatal ASSERT macros need a function that returns void.
        if (action == nullptr)
            throw std::runtime_error(BuildMessage());
        // Null if the recording's zone selection is of another type.
        overlay = dynamic_cast<TutoZoneSelection*>(recording->tutorialZoneSelection);
        // The dictionary path names a folder inside the temporary one, so dictionaries installed
        // on the machine cannot change the results.
        controller = std::make_unique<TutoEditorController>(&writer, action, overlay, recording.get(), false,
                                                            mFolder / "no-system-dictionary");
        controller->InitAfterAllGUILoaded();
        // Added after the initialisation, so notifications sent during it are not counted.
        controller->AddObserver(&observer);
        return *controller;
    }
    // Pairs each title with the step's own index, as in "one#0", so a test sees both the order and
    // whether the indices were renumbered.
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (const auto& step : controller->GetSteps())
            titles.push_back(step->title + "#" + std::to_string(step->index));
        return titles;
    }
    // Reads the titles from the XML document rather than from the steps, to check that both have
    // the same order. Every screen in it needs a title attribute.
    std::vector<std::string> ScreenTitles()
    {
        std::vector<std::string> titles;
        for (XmlNode* s = controller->GetDocument().RootNode()->first_node("screen"); s != nullptr;
             s = s->next_sibling("screen"))
        {
            const XmlAttribute* title = s->first_attribute("title");
            titles.emplace_back(title->value(), title->value_size());
        }
        return titles;
    }
    // Calls the controller's handler directly, without the GUI's event path. Inside the fixture
    // this name hides the free Click function.
    void Click(const std::string& name)
    {
        controller->onSmartComponentClicked(&Component(name), MakeMouseEvent({1, 1, &Component(name), 1, 1, 0}));
    }

    PresetWriter writer;
    CountingObserver observer;
    TutorialAction* action = nullptr;
    TutoZoneSelection* overlay = nullptr;
    // Declared last, so that it is destroyed before the writer and the observer it was given.
    std::unique_ptr<TutoEditorController> controller;
};

TEST_F(TutoEditorControllerTest, AStepThatFailsToReadIsLeftOutAndTheOthersArePositions)
{
    // Gives the engine a valid tutorial to list, which is also the one that an unknown name falls
    // back to below.
    WriteTutorial("Other.xml", Screen("title=\"other\""));
    TutoEditorController& c = Open();
    // Written after the GUI was built: its bad zone would end the tutorials' reading.
    const std::string path = WriteTutorial(
        "Intro.xml", Screen("title=\"one\"", "<zone x=\"1\" y=\"2\" w=\"3\" h=\"4\"/>") +
                         Screen("title=\"two\"", "<zone x=\"abc\" y=\"0\" w=\"1\" h=\"1\"/>") + Screen("title=\"three\""));
    // The editor opens it, to mend it.
    c.LoadTutoFromPath(path);
    EXPECT_TRUE(c.IsTutoOpen());
    // Indices count the steps that were read, not the screens: "three" is the third screen but
    // step 1.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"one#0", "three#1"}));
    EXPECT_TRUE(log.Contains("[LoadTutoFromPath] Failed to load tutorial" + path + " : Unknown constant: abc"));
    ASSERT_NE(c.GetCurrentStep(), nullptr);
    EXPECT_EQ(c.GetCurrentStep()->title, "one");
    ASSERT_EQ(overlay->zones.size(), 1u) << "the overlay shows the current step's zones";
    EXPECT_EQ(c.GetCurrentTutoId(), TutoEditorController::kNoTutorial) << "not one of the listed tutorials";
    EXPECT_GT(observer.count, 0);

    // Takes a step's position, so 1 is "three". That step has no zones, and the overlay is emptied
    // with the change.
    c.SelectStep(1);
    EXPECT_EQ(c.GetCurrentStep()->title, "three");
    EXPECT_TRUE(overlay->zones.empty());

    c.LoadTutoFromName("Missing");
    ASSERT_NE(c.GetCurrentStep(), nullptr);
    EXPECT_EQ(c.GetTutoPath(), action->GetTutorials().front().path) << "an unknown name opens the first tutorial";
}

TEST_F(TutoEditorControllerTest, StepsAreAddedAfterTheCurrentOneAndRemovedByPosition)
{
    WriteTutorial("Intro.xml", Screen("title=\"1\"") + Screen("title=\"2\"") + Screen("title=\"3\""));
    TutoEditorController& c = Open();
    c.LoadTutoFromName("Intro");
    // Stands in for zones drawn by the user. They reach the step when the selection moves away
    // from it.
    overlay->zones = {MakeEditorZone({5, 5, 10, 10})};
    c.SelectStep(1);
    EXPECT_EQ(c.GetSteps()[0]->zones.size(), 1u) << "the overlay's zones go back into the step left";

    // The current step is 1, so the new one goes to position 2 and becomes current, and the old
    // step 2 is renumbered 3. The document gets its screen at the same place.
    c.AddStep();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"1#0", "2#1", "No Title#2", "3#3"}));
    EXPECT_EQ(ScreenTitles(), (std::vector<std::string>{"1", "2", "No Title", "3"}));
    EXPECT_EQ(c.GetCurrentStep()->index, 2);

    // Everything behind the removed step moves down by one: the current step goes from index 2 to
    // 1 and stays current.
    c.RemoveStep(0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"2#0", "No Title#1", "3#2"}));
    EXPECT_EQ(ScreenTitles(), (std::vector<std::string>{"2", "No Title", "3"}));
    EXPECT_EQ(c.GetCurrentStep()->title, "No Title") << "another step's removal keeps the current one";
    c.RemoveStep(1);
    EXPECT_EQ(c.GetCurrentStep()->title, "2") << "the step before the removed current one";

    WriteTutorial("Single.xml", Screen("title=\"only\"", "<zone x=\"1\" y=\"2\" w=\"3\" h=\"4\"/>"));
    // Opened by path, because the file was written after the engine had read the folder.
    c.LoadTutoFromPath(TutorialFolder() + "/Single.xml");
    ASSERT_EQ(overlay->zones.size(), 1u);
    // Removing the last step leaves a tutorial without a current step, and the overlay is emptied
    // with it.
    c.RemoveStep(0);
    EXPECT_EQ(c.GetCurrentStep(), nullptr);
    EXPECT_TRUE(overlay->zones.empty());
    // Adding also works when there is no current step to add after.
    c.AddStep();
    EXPECT_EQ(ScreenTitles(), std::vector<std::string>{"No Title"});
}

TEST_F(TutoEditorControllerTest, ClicksPickComponentsAndFillSlotsWithButtonsOnly)
{
    WriteTutorial("Intro.xml", Screen("components=\"Knob\" listeners=\"Knob;B2\"",
                                      "<signal dest=\"B1\" slot=\"SwitchOff\" value=\"1\"/>"));
    TutoEditorController& c = Open();
    c.LoadTutoFromName("Intro");
    // The reference stays good for the whole test, since no step is removed and nothing is loaded
    // again.
    TutoEditor::StepController& step = *c.GetCurrentStep();
    ASSERT_EQ(c.GetHighlightedComponents().size(), 2u);
    // The signal element put B1 into the first slot when the step was loaded.
    ASSERT_EQ(c.GetSlotComponent(0), &Component("B1"));

    c.SetSelectionMode(SelectionMode::ComponentSelection);
    // Setting the mode is followed by applying it, which is what puts the highlights on the
    // components.
    c.ApplySelectionMode();
    EXPECT_TRUE(IsHighlighted(Component("Knob")));
    // The first click toggles Knob off and takes it out of both lists, leaving B2 as the one
    // listener.
    Click("Knob");
    EXPECT_FALSE(IsHighlighted(Component("Knob")));
    EXPECT_TRUE(step.components.empty());
    EXPECT_EQ(step.listeners, std::vector<std::string>{"B2"});
    Click("Knob");
    EXPECT_TRUE(IsHighlighted(Component("Knob")));
    EXPECT_EQ(step.components, std::vector<std::string>{"Knob"});
    EXPECT_EQ(step.listeners, std::vector<std::string>{"B2"}) << "a second click adds to the components only";

    // A click in the running GUI reaches the editor once it listens to every component.
    recording->SetTutorialEditorListener(&c);
    // Qualified, since the fixture's own Click would go straight to the controller. This one
    // clicks the component itself.
    DeclarativeUI::Test::Click(Component("Knob"));
    EXPECT_TRUE(step.components.empty()) << "the real click toggled it off";
    // Toggles Knob on again, so the slot part starts with it in the components.
    Click("Knob");
    // From here on the controller is called directly again.
    recording->SetTutorialEditorListener(nullptr);

    c.SetSelectionMode(SelectionMode::SlotSelection);
    // Slot 1 is still empty, while B1 sits in slot 0.
    c.SetSelectedSlot(1);
    Click("B1");
    EXPECT_EQ(c.GetComponentSlots().size(), 1u) << "already in slot 0: nothing";
    Click("Knob");
    EXPECT_EQ(c.GetSlotComponent(1), nullptr) << "a label fills no slot";
    // A free button fills the selected slot and gets the state SwitchOn to begin with, in the slot
    // and in the step's states.
    Click("B2");
    EXPECT_EQ(c.GetSlotComponent(1), &Component("B2"));
    EXPECT_EQ(step.componentStates.at("B2"), TutoEditor::kSwitchOn);
    EXPECT_TRUE(IsHighlighted(Component("B2")));
    EXPECT_FALSE(IsHighlighted(Component("B1"))) << "only the selected slot's component";

    // Clicking a button that is in the selected slot removes it. Above, the same button did
    // nothing, because slot 1 was selected then.
    c.SetSelectedSlot(0);
    Click("B1");
    EXPECT_EQ(c.GetSlotComponent(0), nullptr) << "the slot's own button empties it";
    EXPECT_EQ(step.componentStates.count("B1"), 0u);
    // Changes the slot's copy of the state and the step's together. B2 is still found in slot 1
    // after slot 0 was emptied.
    c.SetComponentState("B2", TutoEditor::kSwitchOff);
    EXPECT_EQ(c.GetComponentSlots().at(1).componentState, TutoEditor::kSwitchOff);
    EXPECT_EQ(step.componentStates.at("B2"), TutoEditor::kSwitchOff);
}

TEST_F(TutoEditorControllerTest, EachSelectionModeSetsItsHighlightsAndTheOverlay)
{
    WriteTutorial("Intro.xml", Screen("components=\"Knob\"", "<signal dest=\"B1\" slot=\"SwitchOn\" value=\"1\"/>"
                                                             "<signal dest=\"B2\" slot=\"SwitchOn\" value=\"1\"/>"));
    TutoEditorController& c = Open();
    c.LoadTutoFromName("Intro");
    // Chosen before the modes run, so that slot selection highlights B2 and B1 stays dark in every
    // row.
    c.SetSelectedSlot(1);
    // The rows run on one controller, one after the other, so a row also shows that the highlights
    // and the overlay of the row before were cleared.
    const struct
    {
        SelectionMode mode;
        bool knob, b1, b2, overlayShown;
    } cases[] = {
        {SelectionMode::ComponentSelection, true, false, false, false},
        {SelectionMode::ZoneEditing, false, false, false, true},
        {SelectionMode::SlotSelection, false, false, true, false},
        {SelectionMode::None, false, false, false, false},
    };
    for (const auto& m : cases)
    {
        SCOPED_TRACE(static_cast<int>(m.mode));
        c.SetSelectionMode(m.mode);
        c.ApplySelectionMode();
        EXPECT_EQ(IsHighlighted(Component("Knob")), m.knob);
        EXPECT_EQ(IsHighlighted(Component("B1")), m.b1);
        EXPECT_EQ(IsHighlighted(Component("B2")), m.b2);
        EXPECT_EQ(overlay->isVisible(), m.overlayShown);
    }
}

TEST_F(TutoEditorControllerTest, ZonesAnchorToTheToolbarsTheViewportOrTheirNamedParent)
{
    WriteTutorial("Intro.xml", Screen());
    TutoEditorController& c = Open(kComponents +
                                   "<smartcomponent title=\"Toolbar_Container\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                                   "<smartcomponent title=\"Main Viewport\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                                   "<smartcomponent title=\"Toolbar_bottom_BG\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                                   "<smartcomponent title=\"Keyboard\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>");
    c.LoadTutoFromName("Intro");
    // The layout is set after loading and replaces the 10 x 10 boxes of the XML. The top bar
    // covers y 0 to 60, the viewport 60 to 650 and the bottom bar 650 to 700, with the keyboard at
    // 500 to 600 inside the viewport's range.
    root.setSize(1000, 700);
    Component("Toolbar_Container").setBounds(0, 0, 1000, 60);
    Component("Main Viewport").setBounds(0, 60, 1000, 590);
    Component("Toolbar_bottom_BG").setBounds(0, 650, 1000, 50);
    Component("Keyboard").setBounds(0, 500, 1000, 100);

    // The first three zones find their parent by position, and the offset is the distance from its
    // top: 25 - 0 = 25, 660 - 650 = 10 and 300 - 60 = 240.
    overlay->zones = {MakeEditorZone({10, 25, 50, 20}), MakeEditorZone({10, 660, 50, 30}),
                      MakeEditorZone({10, 300, 50, 30}), MakeEditorZone({10, 520, 50, 30})};
    // The name decides over the position: y 520 lies in the viewport's range, but the offset is
    // taken from the keyboard, 520 - 500 = 20.
    overlay->zones[3].parent = "Keyboard";
    c.AnchorZones();
    const std::vector<TutoZone>& zones = c.GetCurrentStep()->zones;
    ASSERT_EQ(zones.size(), 4u) << "anchored zones go into the step";
    EXPECT_EQ(zones[0].parentComponent, &Component("Toolbar_Container"));
    EXPECT_EQ(zones[0].offsetY, 25);
    EXPECT_EQ(zones[1].parentComponent, &Component("Toolbar_bottom_BG"));
    EXPECT_EQ(zones[1].offsetY, 10);
    EXPECT_EQ(zones[2].parentComponent, &Component("Main Viewport"));
    EXPECT_EQ(zones[2].offsetY, 240);
    EXPECT_EQ(zones[3].parentComponent, &Component("Keyboard"));
    EXPECT_EQ(zones[3].offsetY, 20);

    // The anchors have to reach the file as well; the missing id is written as an empty one.
    ASSERT_TRUE(c.SaveTuto());
    const std::string saved = ReadAll(TutorialFolder() + "/Intro.xml");
    EXPECT_NE(saved.find("<zone x=\"10\" y=\"300\" w=\"50\" h=\"30\" id=\"\" parent=\"Main Viewport\" offset-y=\"240\"/>"),
              std::string::npos)
        << saved;

    // A second controller over the same action, without an overlay and with no tutorial loaded.
    TutoEditorController unbound(&writer, action, nullptr, recording.get(), false);
    unbound.InitAfterAllGUILoaded();
    unbound.AnchorZones();  // without an overlay nothing happens
    EXPECT_EQ(unbound.GetCurrentStep(), nullptr);
}

TEST_F(TutoEditorControllerTest, MigratedZonesReplaceTheStepsZoneElementsInTheDocument)
{
    // The first zone has no h and is not loaded. The second is complete but has its id in front
    // and a separate end tag, so a rewrite of it can be told from the source.
    WriteTutorial("Intro.xml", Screen("title=\"1\"", "<!-- kept --><zone x=\"1\" y=\"2\" w=\"3\"/>"
                                                     "<zone id=\"2\" x=\"10\" y=\"300\" w=\"50\" h=\"30\"></zone>"
                                                     "<body text=\"b\" style=\"body\"/>"));
    // There are no toolbars here. The zone at y 300 lies below the viewport, which ends at 150,
    // and is still anchored to it: 300 - 50 = 250.
    TutoEditorController& c = Open(kComponents + "<smartcomponent title=\"Main Viewport\" x=\"0\" y=\"50\" w=\"300\" h=\"100\"/>");
    c.LoadTutoFromPath(TutorialFolder() + "/Intro.xml");
    c.AnchorZones();
    TutoEditor::StepController& step = *c.GetCurrentStep();
    // Works on the document in memory; the file is written by the save further down.
    c.WriteZoneElements(step);
    std::vector<std::string> zones;
    for (XmlNode* zone = step.element->first_node("zone"); zone != nullptr; zone = zone->next_sibling("zone"))
        zones.push_back(PrintXmlNodeToString(zone));
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0], "<zone x=\"1\" y=\"2\" w=\"3\"/>\n") << "a zone skipped at load keeps its element";
    // The rewritten element has its attributes in the writer's order, with the id behind the size,
    // and comes after the zone that was kept.
    EXPECT_EQ(zones[1], "<zone x=\"10\" y=\"300\" w=\"50\" h=\"30\" id=\"2\" parent=\"Main Viewport\" offset-y=\"250\"/>\n");
    EXPECT_NE(step.element->first_node("body"), nullptr) << "only the zones are rewritten";

    ASSERT_TRUE(c.SaveTuto());
    EXPECT_NE(ReadAll(TutorialFolder() + "/Intro.xml").find("<!-- kept -->"), std::string::npos)
        << "a save keeps the file's comments";
}

TEST_F(TutoEditorControllerTest, DeletedComponentsAreForgottenAndTheEditorLeavesNoHighlight)
{
    WriteTutorial("Intro.xml", Screen("components=\"Knob\"", "<signal dest=\"B1\" slot=\"SwitchOn\" value=\"1\"/>"));
    TutoEditorController& c = Open();
    c.LoadTutoFromPath(TutorialFolder() + "/Intro.xml");
    c.SetSelectionMode(SelectionMode::ComponentSelection);
    c.ApplySelectionMode();
    ASSERT_TRUE(IsHighlighted(Component("Knob")));
    // Called by hand, as the GUI would on a deletion. The component itself still exists, but the
    // slot must no longer point at it.
    c.onSmartComponentDeleted(&Component("B1"));
    EXPECT_EQ(c.GetSlotComponent(0), nullptr);
    // The overlay is a component too, and its deletion clears the controller's pointer to it.
    c.onSmartComponentDeleted(overlay);
    EXPECT_EQ(c.GetZoneOverlay(), nullptr);
    c.SetSelectionMode(SelectionMode::ZoneEditing);
    c.ApplySelectionMode();  // no overlay to show: nothing happens to it
    c.SetSelectionMode(SelectionMode::ComponentSelection);
    c.ApplySelectionMode();
    // Destroying the controller takes away the highlight that component selection had put on Knob.
    controller.reset();
    EXPECT_FALSE(IsHighlighted(Component("Knob")));
}

TEST_F(TutoEditorControllerTest, ANewTutorialIsTheTemplateAndOpens)
{
    WriteTutorial("Intro.xml", Screen("title=\"1\""));
    TutoEditorController& c = Open();
    // With false the new file is the empty template, with true it is a copy of the open tutorial.
    // Either way the new tutorial is opened.
    ASSERT_TRUE(c.CreateTuto("New", false));
    const std::string path = TutorialFolder() + "/New.xml";
    EXPECT_EQ(ReadAll(path), "<rootnode>\n\t<screen cond=\"next\" title=\"Empty Title\">\n\t</screen>\n</rootnode>");
    EXPECT_EQ(c.GetTutoPath(), path);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Empty Title#0"});
    // The lookup by name goes to the engine, which would not know the new file without another
    // reading of the folder.
    EXPECT_NE(action->GetTutoIdFromName("New"), -1) << "the engine read the folder again";
    EXPECT_EQ(c.GetCurrentTutoId(), action->GetTutoIdFromName("New"));

    EXPECT_FALSE(c.CreateTuto("New", false)) << "an existing name";
    // A name that leads out of the tutorials folder is refused, and no file is written there.
    EXPECT_FALSE(c.CreateTuto("../Outside", false)) << "a name stays in the folder";
    EXPECT_FALSE(fs::exists(mFolder / "gui_xml/Outside.xml"));

    // Changed in memory only. That the copy holds it shows that the open steps were written before
    // the copying.
    c.GetCurrentStep()->title = "Changed";
    ASSERT_TRUE(c.CreateTuto("Copy", true));
    EXPECT_NE(ReadAll(TutorialFolder() + "/Copy.xml").find("title=\"Changed\""), std::string::npos)
        << "a duplicate is the saved open tutorial";

    // Deletes the file of the open tutorial, here Copy, and closes it, so no step is left and a
    // save has nothing to write.
    c.DeleteTuto();
    EXPECT_FALSE(fs::exists(TutorialFolder() + "/Copy.xml"));
    EXPECT_FALSE(c.IsTutoOpen());
    EXPECT_TRUE(c.GetSteps().empty());
    EXPECT_FALSE(c.SaveTuto()) << "nothing open";

    c.LoadTutoFromPath(path);
    // The tutorial stays open while its file goes. The save fails instead of creating the file
    // again.
    fs::remove(path);
    EXPECT_FALSE(c.SaveTuto()) << "the file has gone";
    EXPECT_FALSE(fs::exists(path));

    // The whole folder is gone now, and creating a tutorial makes it again.
    fs::remove_all(TutorialFolder());
    ASSERT_TRUE(c.CreateTuto("First", false));
    EXPECT_TRUE(fs::is_regular_file(TutorialFolder() + "/First.xml")) << "a missing folder is created";
}

TEST_F(TutoEditorControllerTest, BackupsMoveTheTutorialsAwayAndBack)
{
    WriteTutorial("a.xml", Screen());
    TutoEditorController& c = Open();
    // A fixed clock makes the backup's name predictable and lets two backups fall into the same
    // second. Month 11 is December.
    c.SetClock([] { return LocalTime(16, 11, 12, 5, 9); });
    // Leaves the folder without an XML file. The text file alone is not worth a backup and stays
    // where it is.
    fs::remove(TutorialFolder() + "/a.xml");
    Write("gui_xml/tutorials/notes.txt", "n");
    EXPECT_EQ(c.BackupTutorials(), "") << "no tutorial: no backup";
    EXPECT_TRUE(fs::exists(TutorialFolder() + "/notes.txt"));

    Write("gui_xml/tutorials/a.xml", "<rootnode/>");
    Write("gui_xml/tutorials/b.xml", "<rootnode/>");
    // Moves the whole content, notes.txt included, and returns the new folder's path with a slash
    // at its end.
    const std::string backup = c.BackupTutorials();
    EXPECT_EQ(backup, mFolder / "gui_xml/tutorials_backup_16-December_12-05-09/");
    for (const char* file : {"a.xml", "b.xml", "notes.txt"})
        EXPECT_TRUE(fs::exists(backup + file)) << file;
    EXPECT_TRUE(fs::is_empty(TutorialFolder())) << "the folder is left without files";

    // A file is needed again, as the first backup emptied the folder. The clock has not moved, so
    // the name is taken and gets the suffix _2.
    Write("gui_xml/tutorials/c.xml", "<rootnode/>");
    EXPECT_EQ(c.BackupTutorials(), mFolder / "gui_xml/tutorials_backup_16-December_12-05-09_2/")
        << "a second backup in the same second";

    // Restoring has to work without a tutorials folder, too. The files are moved back, which is
    // why the backup folder is gone afterwards.
    fs::remove_all(TutorialFolder());
    EXPECT_TRUE(c.RestoreBackup(backup));
    EXPECT_EQ(ReadAll(TutorialFolder() + "/a.xml"), "<rootnode/>");
    EXPECT_TRUE(fs::exists(TutorialFolder() + "/b.xml"));
    EXPECT_FALSE(fs::exists(backup)) << "an emptied backup goes";

    // With no folder there is nothing to back up, but the call still creates it.
    fs::remove_all(TutorialFolder());
    EXPECT_EQ(c.BackupTutorials(), "");
    EXPECT_TRUE(fs::is_directory(TutorialFolder())) << "a missing tutorials folder is created";
}

TEST_F(TutoEditorControllerTest, AnExportHoldsEveryTutorialThePresetsAndTheirZip)
{
    WriteTutorial("a.xml", Screen("title=\"A\""));
    WriteTutorial("b.xml", Screen("title=\"B\""));
    TutoEditorController& c = Open();
    // Month 0 is January, as the folder's name below shows.
    c.SetClock([] { return LocalTime(3, 0, 9, 0, 0); });
    fs::create_directories(c.GetTutoPresetFolder());
    // One preset, to be found under presets/ in the export.
    std::ofstream(c.GetTutoPresetFolder() + "/a_Step1") << "p";
    c.LoadTutoFromPath(TutorialFolder() + "/a.xml");
    const std::string destination = mFolder / "out";
    fs::create_directories(destination);

    // With true the export covers every listed tutorial. It returns the folder, and the zip is
    // created beside it under the same name.
    const std::string folder = c.ExportTutorials(destination, true);
    ASSERT_EQ(folder, destination + "/export_tutorials_03-January_09-00-00");
    std::vector<std::string> files;
    // Paths are taken relative to the export and sorted, because a directory iterator gives its
    // entries in no fixed order.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(files.begin(), files.end());
    // The file names come from the engine's names, so the test does not assume how those relate to
    // "a" and "b".
    const std::vector<std::string> names = action->GetTutoNames();
    ASSERT_EQ(names.size(), 2u);
    std::vector<std::string> expected{names[0] + ".xml", names[1] + ".xml", "presets/a_Step1"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
    ASSERT_TRUE(fs::is_regular_file(folder + ".zip"));
    // A zip holds its entries' names as plain bytes, even when the contents are compressed, so a
    // search of the raw file shows what is in it.
    const std::string zip = ReadAll(folder + ".zip");
    for (const std::string& file : expected)
        EXPECT_NE(zip.find(file), std::string::npos) << file;

    // With false just the open tutorial is written, straight into the destination. Its id is the
    // position of its name in the list.
    const std::string single = c.ExportTutorials(destination, false);
    EXPECT_EQ(single, destination + "/" + names[static_cast<std::size_t>(c.GetCurrentTutoId())] + ".xml");
    EXPECT_NE(ReadAll(single).find("title=\"A\""), std::string::npos);

    // Lies outside the tutorials folder, so it has no id and no listed name to be exported under.
    Write("elsewhere/loose.xml", "<rootnode><screen title=\"L\"/></rootnode>");
    c.LoadTutoFromPath(mFolder / "elsewhere/loose.xml");
    EXPECT_EQ(c.GetCurrentTutoId(), TutoEditorController::kNoTutorial);
    EXPECT_EQ(c.ExportTutorials(destination, false), destination + "/loose.xml") << "named after its file";
}

TEST_F(TutoEditorControllerTest, TheCurrentSoundBecomesTheStepsPresetOrNothingChanges)
{
    WriteTutorial("Intro.xml", Screen("title=\"1\"") + Screen("title=\"2\" preset=\"old\""));
    TutoEditorController& c = Open();
    c.LoadTutoFromPath(TutorialFolder() + "/Intro.xml");
    // Positions count from 0 but preset names from 1: the step at position 1 is saved as
    // Intro_Step2.
    c.SelectStep(1);
    const std::string full = GetInstrumentFullName(kProductInstrumentType, true);
    EXPECT_EQ(c.GetTutoPresetSubPath(), "/" + full + "/Tutorials");
    EXPECT_EQ(fs::path(c.GetTutoPresetFolder()).parent_path().parent_path(),
              fs::path(GetPresetsFolder()).lexically_normal().parent_path());
    // rfind from position 0 tests for a prefix. The assertion ends the test before anything is
    // written if the presets were to land outside the temporary folder.
    ASSERT_EQ(c.GetTutoPresetFolder().rfind(mFolder.Path(), 0), 0u) << "presets in the temporary home";

    ASSERT_TRUE(c.SavePreloadedPreset());
    const std::string target = c.GetTutoPresetFolder() + "/Intro_Step2";
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(c.GetCurrentStep()->preloadedPreset, "/" + full + "/Tutorials/Intro_Step2");
    // The move also matters for the failing part below, which needs the temporary file to be
    // absent.
    EXPECT_FALSE(fs::exists(writer.folder + "/tmp/current.preset")) << "the temporary file is moved";

    // Gives the preset file and the step's path known values, so that any change by the failing
    // save would show.
    std::ofstream(target) << "kept";
    c.GetCurrentStep()->SetPreloadedPreset("before", c.GetDocument());
    // The writer still returns true and names a path, but no file is there, so the failure appears
    // when the controller goes to use it.
    writer.fail = true;
    EXPECT_FALSE(c.SavePreloadedPreset());
    EXPECT_EQ(ReadAll(target), "kept") << "a failed write leaves the old preset";
    EXPECT_EQ(c.GetCurrentStep()->preloadedPreset, "before");
    EXPECT_TRUE(log.Contains("[SavePreloadedPreset] "));
    // Preset files have no extension here, so a leftover with a temporary one would show up.
    for (const fs::directory_entry& entry : fs::directory_iterator(c.GetTutoPresetFolder()))
        EXPECT_EQ(entry.path().extension(), "") << "no partial file is left: " << entry.path();
}

TEST_F(TutoEditorControllerTest, TimeStampsAreEnglishInEveryLocale)
{
    // Copied into a string, because a later setlocale may overwrite the text behind the returned
    // pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // If this locale is not installed, the call changes nothing and the checks run in the current
    // one.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // In German the month would be "Dezember". Day, hour, minute and second are padded to two
    // digits.
    EXPECT_EQ(TutoEditor::GetTimeStamp(LocalTime(16, 11, 12, 5, 9)), "16-December_12-05-09");
    EXPECT_EQ(TutoEditor::GetTimeStamp(LocalTime(1, 2, 0, 0, 0)), "01-March_00-00-00");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(TutoEditorControllerTest, SpellingWarningsNameEachRejectedWordWithItsSuggestions)
{
    WriteTutorial("Intro.xml", Screen());
    {
        // A scope of its own: this controller is opened before any dictionary exists, and the
        // reference ends with the next Open.
        TutoEditorController& c = Open();
        EXPECT_FALSE(c.HasSpellChecker()) << "no dictionary: no checker";
        c.CheckSpelling("Teh cat");
        EXPECT_TRUE(c.GetSpellWarnings().empty());
    }
    // Hunspell's format: the .aff file sets the encoding and the letters to try for suggestions,
    // and a .dic file starts with its number of words. The second .dic adds "cat" to the known
    // words.
    Write("dictionary/en_US.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ\n");
    Write("dictionary/en_US.dic", "2\nThe\ndog\n");
    Write("dictionary/en_US_corvane.dic", "1\ncat\n");
    // Opened again, since the first controller found no dictionary and has no checker.
    TutoEditorController& c = Open();
    ASSERT_TRUE(c.HasSpellChecker());
    // "cat" passes thanks to the added word list. The comma and the full stop are not part of the
    // words, so "dgo." is reported as "dgo".
    c.CheckSpelling("Teh cat, dgo.");
    // A space follows the suggestion, hence the one at the end of each warning.
    EXPECT_EQ(c.GetSpellWarnings(), (std::vector<std::string>{"Teh -> The ", "dgo -> dog "}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
